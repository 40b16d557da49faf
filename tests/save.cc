// SPDX-License-Identifier: MIT
#include "tests/save.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "testing/test_util.h"
#include "tests/walkthrough.h"

namespace cueva::e2e {

namespace {

namespace fs = std::filesystem;
using cueva::testing::kEndOfInput;
using cueva::testing::KeptLine;
using cueva::testing::kPausePrompt;

const fs::path kRecord = CUEVA_WALKTHROUGH;

// At the least, the lines of the game's text on standard output that a
// resumed game shows of where it stands.
constexpr long kShownLines = 20;

}  // namespace

// The cave's bytes, not a copy of the file, which would keep the mode of a
// read-only source tree.
Dir::Dir() : temp_("cueva-save") {
  WriteFile(temp_.path() / "grudat31.dat", ReadFile(CUEVA_CAVE));
}

ChildOptions Dir::Options(std::vector<std::string> args, Output output) const {
  ChildOptions options;
  options.program = CUEVA_BINARY;
  options.args = std::move(args);
  options.directory = path();
  options.input = Input::kTerminal;
  options.output = output;
  return options;
}

std::string KeptIn(std::string_view journal, std::string_view rest) {
  return KeptLine(journal, std::string(CUEVA_BINARY) + " --save " +
                               std::string(journal) + std::string(rest));
}
const std::string kKept = KeptIn("game.jnl");

const Walkthrough& Whole() {
  static const Walkthrough* whole = [] {
    auto* w = new Walkthrough{LineCopies(ReadFile(kRecord / "input.txt")),
                              ReadFile(kRecord / "expected-stdout.txt"),
                              ReadFile(kRecord / "expected-stderr.txt"), ""};
    Dir dir;
    Played run = PlayLines(dir.Options({"--save", "game.jnl"}), kStarted,
                           w->lines, 0, w->lines.size());
    // Keeping the game changes nothing of what the game writes; a line
    // after it says that the game is kept.
    EXPECT_TRUE(ExitedWith(run.ending, 0));
    EXPECT_TRUE(SameBytes(run.out, w->out)) << "standard output";
    EXPECT_TRUE(SameBytes(run.err, w->err + kKept)) << "standard error";
    w->journal = ReadFile(dir / "game.jnl");
    return w;
  }();
  return *whole;
}

Written Waiting(std::size_t j) {
  static std::map<std::size_t, Written> known;
  if (auto it = known.find(j); it != known.end()) return it->second;
  // The session's first j lines, then the end of input where line j + 1
  // would be: the fatal report of a command line, or STOP at a pause.
  Dir dir;
  Played run =
      PlayLines(dir.Options({}), kStarted, Whole().lines, 0, j, "\x04");
  std::string err = run.err;
  if (err.ends_with(kEndOfInput)) {
    err.resize(err.size() - kEndOfInput.size());
  } else {
    EXPECT_TRUE(err.ends_with("STOP\n")) << err;
    err.resize(err.size() - 5);
  }
  return known[j] = Written{run.out.size(), err.size()};
}

View ViewAt(std::size_t k, const std::string& out, const std::string& err) {
  const std::vector<std::string>& lines = Whole().lines;
  View view;
  if (k == 0) return view;  // nothing replayed, nothing shown
  // What line j made the game write; line 0: what it wrote before line 1.
  auto wrote = [&](std::size_t j) {
    std::size_t from = j == 0 ? 0 : Waiting(j - 1).out;
    return out.substr(from, Waiting(j).out - from);
  };
  auto answers_pause = [&](std::size_t j) {
    return err.substr(0, Waiting(j - 1).err).ends_with(kPausePrompt);
  };
  view.first = k;
  long shown = 0;
  for (std::size_t j = k;; --j) {
    std::string text = wrote(j);
    shown += static_cast<long>(std::count(text.begin(), text.end(), '\n'));
    view.out.insert(0, (j == 0 ? "" : lines[j - 1]) + text);
    view.first = j;
    if (j == 0 || (shown >= kShownLines && !answers_pause(j))) break;
  }
  if (view.first > 0) view.from = Waiting(view.first - 1);
  return view;
}

Played ResumedAfter(std::size_t k, const std::string& out,
                    const std::string& err) {
  View view = ViewAt(k, out, err);
  std::size_t rest = k == 0 ? 0 : Waiting(k).out;
  return Played{
      view.out + out.substr(rest), err.substr(view.from.err) + kKept, {}};
}

std::string JournalOf(std::size_t k) {
  std::vector<std::string> lines = LineCopies(Whole().journal);
  return LineRange(lines, 0, k + 1);
}

std::size_t Go(std::size_t n) {
  const std::vector<std::string>& lines = Whole().lines;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == "go\n" && --n == 0) return i + 1;
  }
  throw std::runtime_error("the walkthrough has fewer pauses");
}

}  // namespace cueva::e2e
