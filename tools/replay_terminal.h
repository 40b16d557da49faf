// SPDX-License-Identifier: MIT
#ifndef TOOLS_REPLAY_TERMINAL_H_
#define TOOLS_REPLAY_TERMINAL_H_

// A program played at a pseudo-terminal of its own, as a player plays it at
// a console: its standard input, output and error all on the terminal, and
// a script's lines typed one by one, each when the program waits for it.
// What the terminal shows is kept as the transcript, each typed line
// echoed where it was typed.

#include <chrono>
#include <string>
#include <vector>

namespace cueva::tools {

struct TerminalRun {
  // What the terminal shows: the program's output as it wrote it (no line
  // end is turned into a carriage return and a line feed), and after each
  // wait the line typed to end it.
  std::string transcript;
  std::size_t lines_typed = 0;
  // The script was used up while the program waited for a line: it was given
  // the end of input (as a console's end-of-input key gives it).
  bool input_ended = false;
  bool timed_out = false;  // it neither waited nor ended: it was killed
  bool exited = false;     // by exit, with `status`
  int status = -1;
  int signal = 0;     // the signal that ended it, when not exited
  std::string error;  // the run itself failed (a terminal, the start): why
};

// Runs `command` (a program, found on PATH when its name has no slash, and
// its arguments) with `environment` added to this process's, at a terminal
// that does not echo, and types each line of `script` (a line end included)
// when the program sleeps waiting to read, having read everything typed
// before.  A line with the end-of-input character (Ctrl-D) in it gives the
// end of input there.  Each wait lasts at most `timeout`.
TerminalRun PlayAtTerminal(const std::vector<std::string>& command,
                           const std::vector<std::string>& environment,
                           const std::string& script,
                           std::chrono::milliseconds timeout);

}  // namespace cueva::tools

#endif  // TOOLS_REPLAY_TERMINAL_H_
