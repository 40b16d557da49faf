// SPDX-License-Identifier: MIT
#ifndef TESTS_CHILD_PROCESS_H_
#define TESTS_CHILD_PROCESS_H_

// Runs a program as a child process the way a player's shell would, with
// its standard streams and its terminal under the test's control: standard
// output and standard error are pipes the test reads, and a pseudo-terminal
// (echo off) stands for the console the player types at.  The terminal and
// the child are the tools' own (tools/lib/pseudo_terminal.h,
// tools/lib/subprocess.h), which cueva-replay plays its games with.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/lib/pseudo_terminal.h"
#include "tools/lib/subprocess.h"
#include "tools/lib/temp_dir.h"

namespace cueva::e2e {

using tools::Ending;
using tools::TempDir;

// Where standard input comes from, and whether the child has a console.
enum class Input {
  kTerminal,         // the pseudo-terminal, also the controlling terminal
  kFileWithConsole,  // a file; the pseudo-terminal is the controlling terminal
  kFileNoTerminal,   // a file; no controlling terminal at all
};

enum class Output {
  kPipe,        // a pipe the test reads
  kClosedPipe,  // a pipe whose reading end is closed before the child writes
  kTerminal,    // the pseudo-terminal, written through unchanged
  // A pipe already full when the child starts (the test wrote kFullPipeFill
  // bytes of '#' into it, which out() then begins with), and read only once
  // Finish waits for the end: the child's first write to it blocks.
  kFullPipe,
  // The same full pipe, never read: its reading end stays open until the
  // child has ended, so that every write to it blocks.  out() stays empty.
  kStuckPipe,
  // A regular file, which out() shows once Finish has waited for the end.
  kFile,
};

inline constexpr std::size_t kFullPipeFill = 4096;

struct ChildOptions {
  std::string program;
  std::vector<std::string> args;  // the program's arguments
  // A command that runs the program, such as valgrind with its options:
  // the program and its arguments follow it.  Empty: the program alone.
  std::vector<std::string> wrapper;
  std::string directory;  // the working directory
  Input input = Input::kTerminal;
  std::string stdin_file;  // what the file holds, for the file inputs
  Output output = Output::kPipe;
  bool ignore_interrupt = false;  // start with SIGINT ignored
  // Standard streams (0, 1, 2) the child starts without, as a shell's `<&-`
  // leaves them.
  std::vector<int> closed_streams;
  // The limit on the size of a file the child writes (`ulimit -f`), in
  // bytes; negative: none.
  long max_file_size = -1;
  // Run as the user "nobody" (65534) when the test runs as root, so that
  // file permissions hold for the child; it then runs a copy of `program`
  // from a folder that every user can reach, since the build folder may lie
  // in one that only its owner enters.  A test checks first that this can
  // be done here (WhyNoUnprivilegedChild).
  bool unprivileged = false;
  // How long each wait for the child lasts (ChildProcess::kTimeout when 0).
  std::chrono::seconds timeout{0};
  // The child's locale variables, NAME=VALUE ("LC_ALL=C.UTF-8").  Those of
  // the test's own environment (LANG, LANGUAGE, LC_*) are not passed on, so
  // that without these the child runs in the C locale wherever the tests
  // run.
  std::vector<std::string> locale;
  // The child's home directory, HOME.  Empty: a fresh empty directory of
  // the child's own, removed with the ChildProcess, so that no child keeps
  // anything in the home of whoever runs the tests.  The test's own HOME
  // and XDG_DATA_HOME are not passed on.
  std::string home;
  // Variables NAME=VALUE set for the child besides those ("XDG_DATA_HOME=").
  // The test's own TERM is not passed on either: a child without one has no
  // line editor, wherever the tests run.
  std::vector<std::string> environment;
};

inline constexpr int kNobody = 65534;

// Why a child run with `unprivileged` cannot be held to the mode of a file
// on this machine, as a sentence for a skipped test; empty when it can: the
// tests run as an ordinary user whom the modes hold, or as root that can
// become nobody, who then reaches the temporary directory.
const std::string& WhyNoUnprivilegedChild();

// Why a child run without `unprivileged` does not read a file whose mode
// forbids it, as root's child does; empty when it does.
const std::string& WhyNoPrivilegedChild();

// Whether the child exited with `status`; else a failure that says how it
// ended.
::testing::AssertionResult ExitedWith(const Ending& e, int status);
// Whether the signal `sig` ended the child; else how it ended.
::testing::AssertionResult KilledBy(const Ending& e, int sig);

// One child process.  Every wait has a deadline; a child that overruns it is
// killed and the wait reports it.  The destructor kills a child still running.
class ChildProcess {
 public:
  static constexpr std::chrono::seconds kTimeout{10};

  explicit ChildProcess(const ChildOptions& options);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return child_.pid(); }

  // Types the bytes at the terminal.
  void Type(std::string_view bytes);

  // Types the bytes while the child waits for input, then waits until it has
  // read them all and sleeps again.  False on timeout.
  bool TypeAndWait(std::string_view bytes);

  // Waits until standard error holds `text` and the child then sleeps
  // (blocked waiting for input); what it wrote before that has been read.
  // False on timeout.
  bool WaitUntilBlocked(std::string_view text);

  // Waits until the child has taken every signal sent to it and sleeps
  // again.  False on timeout.
  bool WaitUntilSignalTaken();

  // Waits until the terminal shows `text`.  False on timeout.
  bool WaitForTerminal(std::string_view text);

  // Sends the signal to the child.
  void Signal(int sig);

  // Waits for the child to end and for its output streams to close.
  Ending Finish();

  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }
  // What the child wrote on the terminal (only with Output::kTerminal).
  const std::string& terminal() const { return shown_; }

 private:
  // The child's standard streams, made ready before it starts: where its
  // input comes from and where its output goes, as ChildOptions asks.
  void MakeStreams(const ChildOptions& options, tools::Launch& launch);
  // Reads what the streams hold, waiting at most `timeout_ms` for something.
  void Pump(int timeout_ms);
  // The state letter of /proc/PID/stat ('S' while sleeping), or 0.
  char State() const;

  std::chrono::seconds timeout_;
  std::optional<TempDir> home_;  // the fresh home, when ChildOptions has none
  tools::PseudoTerminal terminal_;
  tools::Subprocess child_;
  int out_fd_ = -1;
  int err_fd_ = -1;
  std::string out_;
  std::string err_;
  std::string shown_;      // what the terminal showed
  int out_file_ = -1;      // Output::kFile
  bool hold_out_ = false;  // Output::kFullPipe until Finish; kStuckPipe always
  bool never_read_ = false;  // Output::kStuckPipe
};

// What one run of a program wrote, and how it ended.
struct Played {
  std::string out;
  std::string err;
  Ending ending;
};

// Runs the program of `options` to its end as a script runs it: its
// standard input a file (options.stdin_file), no terminal at all.
Played RunToEnd(ChildOptions options);

}  // namespace cueva::e2e

#endif  // TESTS_CHILD_PROCESS_H_
