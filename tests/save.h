// SPDX-License-Identifier: MIT
#ifndef TESTS_SAVE_H_
#define TESTS_SAVE_H_

// The fixture of the tests of a kept game (save_test.cc): a working
// directory with the shipped cave, the walkthrough's whole session kept in
// a journal, how much of its outputs was written when the game waited for
// each line, and what a game resumed after some of its lines shows of
// where it stands.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/child_process.h"

namespace cueva::e2e {

// A fresh working directory with the shipped cave, removed with all it
// holds; the journal and the transcript go in it too.
class Dir {
 public:
  Dir();

  std::filesystem::path operator/(std::string_view name) const {
    return temp_.path() / name;
  }
  std::string path() const { return temp_.path().string(); }

  // The game with `args`, the player's terminal for standard input,
  // standard output `output`.
  ChildOptions Options(std::vector<std::string> args,
                       Output output = Output::kPipe) const;

 private:
  TempDir temp_;
};

// The last line of a game kept in `journal`, played with --save and what
// `rest` adds.
std::string KeptIn(std::string_view journal, std::string_view rest = "");
// The last line of every game kept in game.jnl.
extern const std::string kKept;

// What PlayLines waits for on standard error before it types: nothing in
// particular, only the game waiting for input, wherever a resumed game
// stands.
inline constexpr std::string_view kStarted = "";

// The walkthrough, its outputs, and the journal of the whole session.
struct Walkthrough {
  std::vector<std::string> lines;
  std::string out;
  std::string err;
  std::string journal;
};

// The whole session, played once (with --save) the first time it is asked
// for.
const Walkthrough& Whole();

// How much of the session's outputs was written when the game waited for a
// line.
struct Written {
  std::size_t out = 0;
  std::size_t err = 0;
};

// What was written when the game waited for line j + 1 (counted from 1),
// having read j lines.
Written Waiting(std::size_t j);

// What a game resumed after k lines of the walkthrough shows of where it
// stands, as the terminal showed it, when the whole session wrote `out`:
// the last lines it read, each typed line followed by what it made the game
// write (line j, from 1, what lies between Waiting(j - 1) and Waiting(j)),
// beginning at the latest line from which on that text holds at least 20
// lines and which is no pause's answer (the pause is shown with it), else
// at the start, with what the game wrote before line 1.
struct View {
  std::size_t first = 0;  // the first line shown; 0: from the start
  std::string out;        // what it shows on standard output
  Written from;           // where in the session's outputs it begins
};
View ViewAt(std::size_t k, const std::string& out, const std::string& err);

// What a game resumed after k lines writes, when the whole session wrote
// `out` and `err`: where it stands, then what the session wrote after it
// read line k, and the line that says the game is kept in game.jnl.
Played ResumedAfter(std::size_t k, const std::string& out,
                    const std::string& err);

// The journal of the session's first k lines.
std::string JournalOf(std::size_t k);

// The line (from 1) of the walkthrough's n-th "go": the answer to its n-th
// pause.
std::size_t Go(std::size_t n);

}  // namespace cueva::e2e

#endif  // TESTS_SAVE_H_
