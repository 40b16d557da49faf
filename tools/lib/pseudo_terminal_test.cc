// SPDX-License-Identifier: MIT
#include "tools/lib/pseudo_terminal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <string>

#include "tools/lib/process_status.h"
#include "tools/lib/subprocess.h"

namespace cueva::tools {
namespace {

// What the terminal shows until the program ends (at most ten seconds).
std::string ShownUntilTheEnd(PseudoTerminal& terminal, Subprocess& child) {
  std::string shown;
  char buffer[256];
  for (int waits = 0; waits < 1000; ++waits) {
    struct pollfd fd = {terminal.master(), POLLIN, 0};
    if (::poll(&fd, 1, 10) > 0) {
      ssize_t n = ::read(terminal.master(), buffer, sizeof buffer);
      if (n > 0) shown.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (child.Ended()) break;
  }
  return shown;
}

// A shell at the terminal, its controlling terminal, which echoes in
// brackets each line it reads, and says "end" at the end of input.
bool StartEcho(PseudoTerminal& terminal, Subprocess& child) {
  Launch launch;
  launch.command = {"/bin/sh", "-c",
                    "while IFS= read -r l || [ -n \"$l\" ]; do\n"
                    "  echo \"[$l]\"\n"
                    "done\n"
                    "echo end\n"};
  launch.environment = ProcessEnvironment();
  launch.in = launch.out = launch.err = launch.terminal = terminal.slave();
  std::string error;
  EXPECT_TRUE(child.Start(launch, &error)) << error;
  return error.empty();
}

// Lines as a console reads them, never echoed; the end-of-input key; and
// what the modes change of what is typed and shown.
TEST(PseudoTerminal, HandsOverLinesAsAConsoleDoes) {
  struct Case {
    const char* what;
    TerminalModes modes;
    std::string typed;
    std::string shown;
  } cases[] = {
      {"as a console", {}, "uno\rdos\n\x04", "[uno]\r\n[dos]\r\nend\r\n"},
      {"as written and typed",
       {.signal_keys = true, .output_as_written = true, .input_as_typed = true},
       "uno\rdos\n\x04",
       "[uno\rdos]\nend\n"},
      {"the key within a line", {}, "d\x04os\n\x04", "[dos]\r\nend\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PseudoTerminal terminal;
    std::string error;
    ASSERT_TRUE(terminal.Open(c.modes, &error)) << error;
    EXPECT_EQ(terminal.TypeSome(c.typed), static_cast<long>(c.typed.size()));
    Subprocess child;
    if (!StartEcho(terminal, child)) continue;
    EXPECT_EQ(ShownUntilTheEnd(terminal, child), c.shown);
    EXPECT_TRUE(child.ending().exited);
  }
}

// A line typed waits in the terminal until the program reads it; a program
// that has read everything and waits to read is seen waiting for input.
TEST(PseudoTerminal, AProgramWaitingForInput) {
  PseudoTerminal terminal;
  std::string error;
  ASSERT_TRUE(terminal.Open({}, &error)) << error;
  EXPECT_EQ(terminal.TypeSome("uno\n"), 4);
  // The terminal takes what is typed a moment after it was written.
  for (int tries = 0; tries < 100 && terminal.Queued() == 0; ++tries) {
    ::usleep(10000);
  }
  EXPECT_EQ(terminal.Queued(), 4u);
  Subprocess child;
  ASSERT_TRUE(StartEcho(terminal, child));
  bool waiting = false;
  for (int tries = 0; tries < 1000 && !waiting; ++tries) {
    ::usleep(10000);
    waiting = WaitsForInput(child.pid());
  }
  EXPECT_TRUE(waiting);
  EXPECT_EQ(terminal.Queued(), 0u);
  EXPECT_EQ(terminal.TypeSome("dos\n\x04"), 5);
  EXPECT_EQ(ShownUntilTheEnd(terminal, child), "[uno]\r\n[dos]\r\nend\r\n");
}

}  // namespace
}  // namespace cueva::tools
