// SPDX-License-Identifier: MIT
#include "tests/walkthrough.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace cueva::e2e {

namespace {

// What the start pause writes before it waits for its answer.
constexpr std::string_view kStartPause =
    "PAUSE   INICIO   EJECUCION PAUSADA  PARA REANUDAR TECLEA go OTRA ENTRADA "
    "TER-   MINARA CON EL PROGRAMA\n";

}  // namespace

std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps the bytes as they are on every platform, with no line end translated, since
  // callers compare them byte for byte.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // The flush comes before the check because a failed write may show only once the buffered bytes
  // go out; the destructor would swallow that error.
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::string> FilesUnder(const std::filesystem::path& root) {
  std::vector<std::string> files;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(root)) {
    // A symbolic link to a folder counts as a folder here, and the iterator does not follow it by
    // default, so neither it nor its contents are listed.
    if (!entry.is_directory()) {
      files.push_back(std::filesystem::relative(entry.path(), root).string());
    }
  }
  // Directory iteration has no specified order, so the sort is what makes two lists comparable.
  std::sort(files.begin(), files.end());
  return files;
}

::testing::AssertionResult SameBytes(const std::string& actual,
                                     const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  std::vector<std::string_view> got = LinesOf(actual);
  std::vector<std::string_view> want = LinesOf(expected);
  std::size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  auto show = [](const std::vector<std::string_view>& lines, std::size_t at) {
    // PrintToString quotes and escapes the line, so a difference in its line end or in a control
    // character shows.
    return at < lines.size() ? ::testing::PrintToString(std::string(lines[at]))
                             : std::string("(the end)");
  };
  return ::testing::AssertionFailure()
         << "first difference at line " << i + 1 << " of " << want.size()
         << "\n  expected: " << show(want, i)
         << "\n  actual:   " << show(got, i);
}

std::vector<std::string> LineCopies(std::string_view text) {
  std::vector<std::string> lines;
  for (std::string_view line : LinesOf(text)) lines.emplace_back(line);
  return lines;
}

std::string LineRange(const std::vector<std::string>& lines, std::size_t from,
                      std::size_t to) {
  if (from > to || to > lines.size()) {
    ADD_FAILURE() << "lines " << from << " to " << to << " asked of a list of "
                  << lines.size();
    // The end is clamped first, then the start against it: of two lines, 1 to 40 becomes 1 to 2,
    // and 3 to 2 becomes the empty range 2 to 2.
    to = std::min(to, lines.size());
    from = std::min(from, to);
  }
  std::string text;
  for (std::size_t i = from; i < to; ++i) text += lines[i];
  return text;
}

bool TypeLines(ChildProcess& child, const std::vector<std::string>& lines,
               std::size_t from, std::size_t to) {
  for (std::size_t at = from; at < to; at += kLinesPerChunk) {
    std::size_t end = std::min(to, at + kLinesPerChunk);
    if (!child.TypeAndWait(LineRange(lines, at, end))) {
      ADD_FAILURE() << "the game did not read input lines " << at + 1 << " to "
                    << end;
      // Stops at the first unread chunk, so later lines are not typed at a game that no longer
      // reads.
      return false;
    }
  }
  return true;
}

Played PlayLines(ChildOptions options, std::string_view first,
                 const std::vector<std::string>& lines, std::size_t from,
                 std::size_t to, std::string_view last) {
  // Replaces whatever input the caller chose, as the lines are typed at a terminal.
  options.input = Input::kTerminal;
  ChildProcess child(options);
  EXPECT_TRUE(child.WaitUntilBlocked(first));
  // Every chunk but the last leaves the game waiting for its next line; the
  // last one may hold what ends it.
  std::size_t chunked = to - std::min(to - from, kLinesPerChunk);
  TypeLines(child, lines, from, chunked);
  child.Type(LineRange(lines, chunked, to) + std::string(last));
  Ending ending = child.Finish();
  return Played{child.out(), child.err(), ending};
}

Played Play(const std::string& input, ChildOptions options) {
  std::vector<std::string> lines = LineCopies(input);
  return PlayLines(std::move(options), kStartPause, lines, 0, lines.size());
}

}  // namespace cueva::e2e
