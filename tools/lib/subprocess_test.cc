// SPDX-License-Identifier: MIT
#include "tools/lib/subprocess.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "tools/lib/temp_dir.h"

namespace cueva::tools {
namespace {

// A shell running `script`, in this process's environment.
Launch Shell(const std::string& script) {
  Launch launch;
  launch.command = {"/bin/sh", "-c", script};
  launch.environment = ProcessEnvironment();
  return launch;
}

// How the child of `launch` ended; a failure when it did not start.
Ending EndOf(const Launch& launch) {
  Subprocess child;
  std::string error;
  EXPECT_TRUE(child.Start(launch, &error)) << error;
  child.Wait();
  return child.ending();
}

TEST(Subprocess, EndsAsItsProgramEnds) {
  Ending status = EndOf(Shell("exit 3"));
  EXPECT_TRUE(status.exited);
  EXPECT_EQ(status.status, 3);
  Ending signal = EndOf(Shell("kill -TERM $$"));
  EXPECT_FALSE(signal.exited);
  EXPECT_EQ(signal.signal, SIGTERM);
  EXPECT_FALSE(signal.timed_out);
}

// A child that does not get as far as its program says why, and has ended.
TEST(Subprocess, SaysWhyItDidNotStart) {
  struct Case {
    Launch launch;
    std::string error;  // the start of it
  };
  Launch missing = Shell("");
  missing.command = {"/nonexistent/cueva"};
  Launch on_path = Shell("");
  on_path.command = {"cueva-not-on-any-path"};
  Launch elsewhere = Shell("exit 0");
  elsewhere.directory = "/nonexistent";
  const Case cases[] = {
      {missing, "/nonexistent/cueva: No such file or directory"},
      {on_path, "cueva-not-on-any-path: No such file or directory"},
      {elsewhere, "cannot enter /nonexistent: No such file or directory"},
  };
  // A program is looked for on this process's PATH: one empty directory
  // there, so that the answer does not depend on the PATH (as the user
  // nobody, a directory of root's on it is refused, not missing).
  TempDir empty("cueva-path");
  const char* old_path = ::getenv("PATH");
  std::string kept = old_path != nullptr ? old_path : "";
  ::setenv("PATH", empty.path().c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    Subprocess child;
    std::string error;
    EXPECT_FALSE(child.Start(c.launch, &error));
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(child.Ended());
  }
  if (old_path != nullptr) {
    ::setenv("PATH", kept.c_str(), 1);
  } else {
    ::unsetenv("PATH");
  }
}

// Whatever this process ignores or blocks, the child starts with every
// signal at its default, but SIGINT when it is to ignore it.
TEST(Subprocess, StartsWithTheSignalsAtTheirDefault) {
  struct sigaction ignore = {}, old_int, old_term;
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGINT, &ignore, &old_int);
  ::sigaction(SIGTERM, &ignore, &old_term);
  sigset_t blocked, old_mask;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  ::sigprocmask(SIG_BLOCK, &blocked, &old_mask);

  Ending interrupted = EndOf(Shell("kill -INT $$; exit 7"));
  Ending terminated = EndOf(Shell("kill -TERM $$; exit 7"));
  Ending signalled = EndOf(Shell("kill -USR1 $$; exit 7"));
  Launch ignoring = Shell("kill -INT $$; exit 7");
  ignoring.ignore_interrupt = true;
  Ending ignored = EndOf(ignoring);

  ::sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  ::sigaction(SIGTERM, &old_term, nullptr);
  ::sigaction(SIGINT, &old_int, nullptr);
  EXPECT_EQ(interrupted.signal, SIGINT);
  EXPECT_EQ(terminated.signal, SIGTERM);
  EXPECT_EQ(signalled.signal, SIGUSR1);
  EXPECT_TRUE(ignored.exited);
  EXPECT_EQ(ignored.status, 7);
}

// Abandoned, a child that would run on is killed at once, and says so.
TEST(Subprocess, AbandonedItIsKilled) {
  Subprocess child;
  std::string error;
  ASSERT_TRUE(child.Start(Shell("exec sleep 60"), &error)) << error;
  EXPECT_FALSE(child.Ended());
  auto before = std::chrono::steady_clock::now();
  child.Abandon();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
  EXPECT_TRUE(child.Ended());
  EXPECT_TRUE(child.ending().timed_out);
  EXPECT_FALSE(child.ending().exited);
}

}  // namespace
}  // namespace cueva::tools
