// SPDX-License-Identifier: MIT
#ifndef TOOLS_LIB_SUBPROCESS_H_
#define TOOLS_LIB_SUBPROCESS_H_

// A program started as a child process in a session of its own, on the
// streams its harness gives it, most often a pseudo-terminal's
// (pseudo_terminal.h) that becomes its controlling terminal, as a player's
// shell starts it at a console; and how it ended.

#include <sys/types.h>

#include <string>
#include <vector>

struct rusage;

namespace cueva::tools {

// What a child is started with.
struct Launch {
  // The program and its arguments; a program named without a slash is
  // looked for on this process's PATH.
  std::vector<std::string> command;
  // Its whole environment, NAME=VALUE (ProcessEnvironment() for this
  // process's).
  std::vector<std::string> environment;
  // Its working directory; empty: this process's.
  std::string directory;
  // Its standard input, output and error, descriptors of this process; -1
  // for /dev/null.
  int in = -1;
  int out = -1;
  int err = -1;
  // The terminal (its slave side) that becomes its controlling terminal;
  // -1 for none.
  int terminal = -1;
  // Standard streams (0, 1, 2) it starts without, as a shell's `<&-`
  // leaves them.
  std::vector<int> closed_streams;
  bool ignore_interrupt = false;  // it starts with SIGINT ignored
  bool no_core_file = false;      // a crash of it writes no core file
  // The limit on the size of a file it writes (`ulimit -f`), in bytes;
  // negative: none.
  long max_file_size = -1;
  // The user it runs as, with the group of the same number and no others
  // (as root may have it); negative: this process's.
  int user = -1;
};

// How a child ended.
struct Ending {
  bool exited = false;  // by exit, with `status`
  int status = -1;
  int signal = 0;  // the signal that ended it, when not exited
  // Its harness stopped waiting for it, and killed it (Subprocess::Abandon).
  bool timed_out = false;
};

// One child.  Whatever signals this process ignores or blocks, the child
// starts with every signal at its default and none blocked (but SIGINT, as
// Launch says).  The destructor kills and reaps a child that still runs.
class Subprocess {
 public:
  Subprocess() = default;
  ~Subprocess();
  Subprocess(const Subprocess&) = delete;
  Subprocess& operator=(const Subprocess&) = delete;

  // Starts the program of `launch`.  False, with *error saying what failed
  // ("PROGRAM: No such file or directory", "cannot enter DIRECTORY: ..."),
  // when the child did not get as far as running it; the child has then
  // ended and been reaped.
  bool Start(const Launch& launch, std::string* error);

  pid_t pid() const { return pid_; }

  // Whether it has ended, reaping it when it has; never waits.
  bool Ended();

  // Waits for it to end; with `usage`, stores there what it used.
  void Wait(struct rusage* usage = nullptr);

  // Kills it and reaps it, if it still runs: its harness has stopped
  // waiting for it.  Its ending then says timed_out, and nothing else.
  void Abandon();

  // How it ended, once Ended or Wait has seen it end.
  const Ending& ending() const { return ending_; }

 private:
  void Reaped(int status);

  pid_t pid_ = -1;
  bool reaped_ = false;
  Ending ending_;
};

// This process's environment, NAME=VALUE.
std::vector<std::string> ProcessEnvironment();

}  // namespace cueva::tools

#endif  // TOOLS_LIB_SUBPROCESS_H_
