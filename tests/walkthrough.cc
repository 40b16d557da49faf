#include "tests/walkthrough.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace cueva::e2e {

namespace {

// What the start pause writes before it waits for its answer.
constexpr std::string_view kStartPause =
    "PAUSE   INICIO   EJECUCION PAUSADA  PARA REANUDAR TECLEA go OTRA ENTRADA "
    "TER-   MINARA CON EL PROGRAMA\n";

}  // namespace

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

::testing::AssertionResult SameBytes(const std::string& actual,
                                     const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  std::vector<std::string_view> got = LinesOf(actual);
  std::vector<std::string_view> want = LinesOf(expected);
  std::size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  auto show = [](const std::vector<std::string_view>& lines, std::size_t at) {
    return at < lines.size() ? ::testing::PrintToString(std::string(lines[at]))
                             : std::string("(the end)");
  };
  return ::testing::AssertionFailure()
         << "first difference at line " << i + 1 << " of " << want.size()
         << "\n  expected: " << show(want, i)
         << "\n  actual:   " << show(got, i);
}

Played Play(const std::string& input, ChildOptions options) {
  std::vector<std::string_view> lines = LinesOf(input);
  options.input = Input::kTerminal;
  ChildProcess child(options);
  EXPECT_TRUE(child.WaitUntilBlocked(kStartPause));
  // Every chunk but the last leaves the game waiting for its next line; the
  // last one holds the answer that ends it.
  std::size_t next = 0;
  while (lines.size() - next > kLinesPerChunk) {
    std::string chunk;
    for (std::size_t i = next; i < next + kLinesPerChunk; ++i) {
      chunk += lines[i];
    }
    if (!child.TypeAndWait(chunk)) {
      ADD_FAILURE() << "the game did not read input lines " << next + 1
                    << " to " << next + kLinesPerChunk;
      break;
    }
    next += kLinesPerChunk;
  }
  std::string last;
  for (std::size_t i = next; i < lines.size(); ++i) last += lines[i];
  child.Type(last);
  Ending ending = child.Finish();
  return Played{child.out(), child.err(), ending};
}

}  // namespace cueva::e2e
