// SPDX-License-Identifier: MIT
#ifndef TOOLS_REPLAY_REPLAY_TERMINAL_H_
#define TOOLS_REPLAY_REPLAY_TERMINAL_H_

// A script played to a program at a pseudo-terminal of its own
// (tools/lib/pseudo_terminal.h), as a player plays it at a console: its
// standard input, output and error all on the terminal, and the script's
// lines typed one by one, each when the program waits for it.  What the
// terminal shows is kept as the transcript, each typed line echoed where it
// was typed.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tools/lib/subprocess.h"

namespace cueva::tools {

// What a play gave.
struct TerminalRun {
  // What the terminal shows: the program's output as it wrote it (no line
  // end is turned into a carriage return and a line feed), and after each
  // wait the line typed to end it.
  std::string transcript;
  std::size_t lines_typed = 0;
  // The script was used up while the program waited for a line: it was given
  // the end of input (as a console's end-of-input key gives it).
  bool input_ended = false;
  // The program wrote more than the transcript keeps: it ends at the limit,
  // and what came after was read and dropped.
  bool cut = false;
  // The lines of the script (from 1) that were longer than the terminal
  // takes: it handed over their first kLongestLine bytes and their line
  // end, as a console does, and the transcript shows them so.
  std::vector<std::size_t> long_lines;
  // How the program ended: timed_out when it neither waited nor ended in
  // time, and was killed.
  Ending ending;
  std::string error;  // the run itself failed (a terminal, the start): why
};

// The most bytes of a line, its line end left out, that the terminal hands
// over (Linux's line buffer holds 4096, the line end included).
inline constexpr std::size_t kLongestLine = 4095;

// The most bytes of the program's output a transcript keeps by default.
inline constexpr std::size_t kMostTranscript = std::size_t{16} << 20;

// Runs `command` (a program, found on PATH when its name has no slash, and
// its arguments) with `environment` added to this process's, at a terminal
// that does not echo, and types each line of `script` (a line end included)
// when the program sleeps waiting to read, having read everything that the
// terminal handed over of the lines typed before.  A line with the
// end-of-input character (Ctrl-D) in it gives the end of input there: the
// terminal hands over what comes before it, not the character itself.
// Each wait, and the typing of each line, lasts at most `timeout`, however
// much the program writes meanwhile; at most `most_bytes` of what it writes
// are kept.
TerminalRun PlayAtTerminal(const std::vector<std::string>& command,
                           const std::vector<std::string>& environment,
                           const std::string& script,
                           std::chrono::milliseconds timeout,
                           std::size_t most_bytes = kMostTranscript);

// What the terminal hands over of `line` (a line end included, when it has
// one): the end-of-input characters taken out, and past kLongestLine bytes
// only the line end.
std::string DeliveredPart(std::string_view line);

}  // namespace cueva::tools

#endif  // TOOLS_REPLAY_REPLAY_TERMINAL_H_
