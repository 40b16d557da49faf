// SPDX-License-Identifier: MIT
#ifndef TOOLS_SOLVE_SCRIPT_PLAY_H_
#define TOOLS_SOLVE_SCRIPT_PLAY_H_

// A script played by the game's own engine in-process, on the cave's own
// database, line after line as cueva-replay types them: the check that
// every script cueva-solve writes wins as it says.  Chance is the game's
// own sequence, or, for a script that wins only with luck, the outcomes of
// its draws in order.

#include <optional>
#include <string>
#include <vector>

#include "database/database.h"
#include "tools/solve/move_runner.h"

namespace cueva::solve {

struct Played {
  // The line (from 0) after which the goal was reached; -1: never.
  int goal_line = -1;
  // The lines the game read; the program's end, when it ended.
  std::size_t lines_read = 0;
  std::optional<int> ended;
  // After the last line the game waited for a pause answer (else for a
  // line, or it ended, or ran past its bounds).
  bool pause_next = false;
  // With a codec: the state the game waited in for a command line after
  // the last line, packed; empty otherwise.
  std::vector<std::uint64_t> key;
};

// Plays `lines` from the program's start.  `draws`, when given, decide the
// draws of chance in order (a draw past them does not hold).
Played PlayScript(const Database& db, const std::vector<std::string>& lines,
                  Goal goal, const std::vector<bool>* draws = nullptr,
                  const StateCodec* codec = nullptr);

}  // namespace cueva::solve

#endif  // TOOLS_SOLVE_SCRIPT_PLAY_H_
