// SPDX-License-Identifier: MIT
#ifndef TOOLS_REPLAY_REPLAY_H_
#define TOOLS_REPLAY_REPLAY_H_

// The command cueva-replay: a cave played at a terminal with a script of
// lines, its transcript shown, kept, or held against one kept before.

#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>

#include "tools/replay/replay_terminal.h"

namespace cueva::tools {

// How long cueva-replay waits for the game each time, and how much of what
// the game writes it keeps.
struct ReplayLimits {
  std::chrono::milliseconds wait{std::chrono::seconds(30)};
  std::size_t most_bytes = kMostTranscript;
};

// Runs cueva-replay with the command line; returns the exit status.
int ReplayCommand(int argc, char** argv, std::ostream& out, std::ostream& err,
                  const ReplayLimits& limits = {});

// The differences between two transcripts, line by line, as `diff -u`
// shows them: hunks of the lines that differ with three lines around them,
// "-" before a line of `expected`, "+" before one of `actual`.  Where the
// parts between the lines both begin and end with are too long to compare
// line by line (their line counts multiplied above four million), those
// parts are shown whole, all taken out and then all put in.  Empty when they
// are the same.
std::string Differences(const std::string& expected, const std::string& actual,
                        const std::string& expected_name,
                        const std::string& actual_name);

}  // namespace cueva::tools

#endif  // TOOLS_REPLAY_REPLAY_H_
