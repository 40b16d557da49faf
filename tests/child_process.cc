// SPDX-License-Identifier: MIT
#include "tests/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>
#include <system_error>

#include "tools/lib/process_status.h"

namespace cueva::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// A failure of the harness itself, not of the program under test.
void Check(bool ok, const char* what) {
  if (!ok) throw std::system_error(errno, std::generic_category(), what);
}
void Check(bool ok, const std::string& error) {
  if (!ok) throw std::runtime_error(error);
}

// Resetting the caller's variable to -1 makes a second call harmless: the destructor can close
// streams that Drain has already closed.
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Drain reads until nothing is left, so on a blocking descriptor its last read would hang while
// the child is alive but silent.
void SetNonBlocking(int fd) {
  int flags = ::fcntl(fd, F_GETFL);
  Check(flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0, "fcntl");
}

// Appends what `fd` holds to `to`; closes it at its end.
void Drain(int& fd, std::string& to) {
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      to.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // Empty for now but still open: the descriptor stays valid for the next Pump.
    if (n < 0 && errno == EAGAIN) return;
    CloseFd(fd);  // the end of the stream (or EIO on a terminal)
    return;
  }
}

// A file holding `bytes`, opened for reading and writing at its start and
// already unlinked, so that the working directory holds only what the test
// put there.
int UnlinkedFile(const std::string& directory, const std::string& bytes) {
  std::string path = directory + "/.stream-XXXXXX";
  // mkstemp replaces the X's in place, so `path` holds the real name that unlink needs below.
  int fd = ::mkstemp(path.data());
  Check(fd >= 0, "mkstemp");
  Check(::write(fd, bytes.data(), bytes.size()) ==
            static_cast<ssize_t>(bytes.size()),
        "write stream file");
  // The write left the offset at the end, and the child inherits that offset: without the seek it
  // would read end of file at once.
  Check(::lseek(fd, 0, SEEK_SET) == 0, "lseek");
  Check(::unlink(path.c_str()) == 0, "unlink");
  return fd;
}

// Makes the pipe as large as kFullPipeFill, and fills it with '#'.
void FillPipe(int fd) {
  Check(::fcntl(fd, F_SETPIPE_SZ, static_cast<int>(kFullPipeFill)) ==
            static_cast<int>(kFullPipeFill),
        "F_SETPIPE_SZ");
  std::string fill(kFullPipeFill, '#');
  Check(::write(fd, fill.data(), fill.size()) ==
            static_cast<ssize_t>(fill.size()),
        "fill pipe");
}

// What the file holds, from its start.
std::string FileBytes(int fd) {
  std::string bytes;
  char buffer[4096];
  for (off_t at = 0;;) {
    // pread takes its own offset, because the descriptor shares its file position with the child's
    // standard output, which stands wherever the child's writes left it.
    ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    Check(n >= 0, "pread");
    if (n == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
}

// Whether an environment entry NAME=VALUE sets a variable that the test's
// own environment does not pass on: the locale's, the places of the home,
// and the terminal's type (which turns the line editor on).
bool IsWithheld(std::string_view entry) {
  std::string_view name = entry.substr(0, entry.find('='));
  return name == "LANG" || name == "LANGUAGE" || name.starts_with("LC_") ||
         name == "HOME" || name == "XDG_DATA_HOME" || name == "TERM";
}

// The test's environment without the variables withheld, and the child's
// own added.
std::vector<std::string> ChildEnvironment(const ChildOptions& options,
                                          const std::string& home) {
  std::vector<std::string> entries;
  for (std::string& entry : tools::ProcessEnvironment()) {
    if (!IsWithheld(entry)) entries.push_back(std::move(entry));
  }
  entries.insert(entries.end(), options.locale.begin(), options.locale.end());
  entries.push_back("HOME=" + home);
  entries.insert(entries.end(), options.environment.begin(),
                 options.environment.end());
  return entries;
}

namespace fs = std::filesystem;

constexpr fs::perms kEveryoneEnters =
    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
    fs::perms::others_read | fs::perms::others_exec;

// The program that an unprivileged child of root runs: a copy in a folder
// of the temporary directory that every user may enter, made once for each
// program and removed when the tests end.
const std::string& ReachableCopy(const std::string& program) {
  static TempDir dir("cueva-programs");
  static std::map<std::string, std::string> copies;
  auto [at, made] = copies.try_emplace(program);
  if (made) {
    fs::permissions(dir.path(), kEveryoneEnters);
    fs::path copy = dir.path() / fs::path(program).filename();
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
    fs::permissions(copy, kEveryoneEnters);
    at->second = copy.string();
  }
  return at->second;
}

// How the probe's child ended (its exit status).
enum ProbeEnd {
  kProbeMade = 0,         // the locked file could not be read
  kProbeNoNobody = 1,     // root could not become nobody
  kProbeNoEntry = 2,      // the folder in the temporary directory is closed
  kProbeReadsLocked = 3,  // the locked file was read all the same
};

struct Probe {
  std::string no_unprivileged_child;
  std::string no_privileged_child;
};

// How the probe's child ends, in a folder that every user may enter that
// holds `locked`, a file whose mode lets no one read it: dropping its
// privileges as an unprivileged child of root does, it enters the folder
// and opens the file.  -1 when it did not end by exit.
int ProbeChildEnd(const fs::path& folder) {
  pid_t pid = ::fork();
  Check(pid >= 0, "fork");
  if (pid == 0) {  // only async-signal-safe calls from here
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 ||
         ::setuid(kNobody) != 0)) {
      ::_exit(kProbeNoNobody);
    }
    if (::chdir(folder.c_str()) != 0) ::_exit(kProbeNoEntry);
    int child_fd = ::open("locked", O_RDONLY);
    ::_exit(child_fd >= 0 ? kProbeReadsLocked : kProbeMade);
  }
  int status = 0;
  Check(::waitpid(pid, &status, 0) == pid, "waitpid");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Why the probe's child that ended so shows that an unprivileged child is
// not held to a file's mode here; empty when it is.
std::string UnprivilegedProblem(int end) {
  const std::string who = ::geteuid() == 0
                              ? "nobody (uid 65534)"
                              : "uid " + std::to_string(::geteuid());
  switch (end) {
    case kProbeMade: return "";
    case kProbeNoNobody:
      return "these tests run as root, and a child cannot become nobody (uid "
             "65534)";
    case kProbeNoEntry:
      return who + " cannot enter a folder of the temporary directory " +
             fs::temp_directory_path().string() +
             " (TMPDIR may name one that every user enters)";
    case kProbeReadsLocked: return who + " reads a file whose mode forbids it";
    default: return "the probe of file modes did not end";
  }
}

// Tries, once, what the tests that hang on a file's mode need: a file whose
// mode lets no one read it, in a folder of the temporary directory that
// every user may enter, opened by this process, and by a child that drops
// its privileges as an unprivileged child of root does.
Probe RunProbe() {
  TempDir dir("cueva-probe");
  fs::permissions(dir.path(), kEveryoneEnters);
  const fs::path locked = dir.path() / "locked";
  std::ofstream(locked) << "locked\n";
  fs::permissions(locked, fs::perms::none);

  Probe probe;
  int fd = ::open(locked.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
  } else {
    probe.no_privileged_child =
        "only root reads a file whose mode forbids it, and these tests run as "
        "uid " +
        std::to_string(::geteuid());
  }
  probe.no_unprivileged_child = UnprivilegedProblem(ProbeChildEnd(dir.path()));
  return probe;
}

const Probe& Probed() {
  static const Probe probe = RunProbe();
  return probe;
}

// What the child of `options` is started with, but for its terminal and
// its streams.  A child that `drops` its privileges becomes nobody, and
// runs a copy of the program that it can reach.
tools::Launch LaunchOf(const ChildOptions& options, const std::string& home,
                       bool drops) {
  tools::Launch launch;
  launch.command = options.wrapper;
  launch.command.push_back(drops ? ReachableCopy(options.program)
                                 : options.program);
  launch.command.insert(launch.command.end(), options.args.begin(),
                        options.args.end());
  launch.environment = ChildEnvironment(options, home);
  launch.directory = options.directory;
  launch.closed_streams = options.closed_streams;
  launch.ignore_interrupt = options.ignore_interrupt;
  launch.no_core_file = true;
  launch.max_file_size = options.max_file_size;
  if (drops) launch.user = kNobody;
  return launch;
}

::testing::AssertionResult HowItEnded(const Ending& e) {
  if (e.timed_out) return ::testing::AssertionFailure() << "timed out";
  return ::testing::AssertionFailure() << "exited " << e.exited << " status "
                                       << e.status << " signal " << e.signal;
}

}  // namespace

ChildProcess::ChildProcess(const ChildOptions& options)
    : timeout_(options.timeout.count() > 0 ? options.timeout : kTimeout) {
  tools::TerminalModes modes;
  modes.output_as_written = options.output == Output::kTerminal;
  std::string error;
  Check(terminal_.Open(modes, &error), error);
  const bool drops = options.unprivileged && ::geteuid() == 0;
  std::string home = options.home;
  if (home.empty()) {
    home_.emplace("cueva-home");
    home = home_->path().string();
    // A child that drops its privileges owns its home all the same.
    if (drops) Check(::chown(home.c_str(), kNobody, kNobody) == 0, "chown");
  }
  tools::Launch launch = LaunchOf(options, home, drops);
  if (options.input != Input::kFileNoTerminal) {
    launch.terminal = terminal_.slave();
  }
  MakeStreams(options, launch);
  bool started = child_.Start(launch, &error);
  // The child has its own copies of its ends of the streams.
  if (launch.in != terminal_.slave()) ::close(launch.in);
  if (launch.err >= 0) ::close(launch.err);
  if (launch.out != terminal_.slave() && launch.out != out_file_) {
    ::close(launch.out);
  }
  Check(started, error);
  if (out_fd_ >= 0) SetNonBlocking(out_fd_);
  SetNonBlocking(err_fd_);
}

void ChildProcess::MakeStreams(const ChildOptions& options,
                               tools::Launch& launch) {
  int out_pipe[2];
  int err_pipe[2];
  Check(::pipe2(out_pipe, O_CLOEXEC) == 0, "pipe");
  Check(::pipe2(err_pipe, O_CLOEXEC) == 0, "pipe");
  launch.in = options.input == Input::kTerminal
                  ? terminal_.slave()
                  : UnlinkedFile(options.directory, options.stdin_file);
  launch.out = out_pipe[1];
  launch.err = err_pipe[1];
  out_fd_ = out_pipe[0];
  err_fd_ = err_pipe[0];
  switch (options.output) {
    case Output::kPipe: break;
    // A closed pipe has no reader from the start, so the child's first
    // write meets it closed.
    case Output::kClosedPipe: CloseFd(out_fd_); break;
    case Output::kTerminal:
      launch.out = terminal_.slave();
      ::close(out_pipe[1]);
      CloseFd(out_fd_);
      break;
    case Output::kFile:
      out_file_ = UnlinkedFile(options.directory, "");
      launch.out = out_file_;
      ::close(out_pipe[1]);
      CloseFd(out_fd_);
      break;
    case Output::kFullPipe:
    case Output::kStuckPipe:
      FillPipe(out_pipe[1]);
      never_read_ = options.output == Output::kStuckPipe;
      hold_out_ = true;
      break;
  }
}

ChildProcess::~ChildProcess() {
  child_.Abandon();
  CloseFd(out_fd_);
  CloseFd(out_file_);
  CloseFd(err_fd_);
}

void ChildProcess::Type(std::string_view bytes) {
  Check(terminal_.TypeSome(bytes) == static_cast<long>(bytes.size()),
        "write to terminal");
}

bool ChildProcess::TypeAndWait(std::string_view bytes) {
  long before = tools::BytesReadBy(pid());
  Type(bytes);
  Clock::time_point deadline = Clock::now() + timeout_;
  while (Clock::now() < deadline) {
    Pump(1);
    if (tools::BytesReadBy(pid()) >= before + static_cast<long>(bytes.size()) &&
        State() == 'S') {
      Pump(0);  // a pipe holds at once what was written to it
      return true;
    }
  }
  return false;
}

void ChildProcess::Signal(int sig) { Check(::kill(pid(), sig) == 0, "kill"); }

void ChildProcess::Pump(int timeout_ms) {
  struct pollfd fds[3];
  int* owners[3];
  std::string* sinks[3];
  nfds_t n = 0;
  auto add = [&](int& fd, std::string& sink) {
    if (fd < 0) return;
    fds[n] = {fd, POLLIN, 0};
    owners[n] = &fd;
    sinks[n] = &sink;
    ++n;
  };
  int master = terminal_.master();
  if (!hold_out_) add(out_fd_, out_);
  add(err_fd_, err_);
  add(master, shown_);
  if (::poll(fds, n, timeout_ms) <= 0) return;
  for (nfds_t i = 0; i < n; ++i) {
    if (fds[i].revents != 0) Drain(*owners[i], *sinks[i]);
  }
}

char ChildProcess::State() const { return tools::SchedulerState(pid()); }

bool ChildProcess::WaitUntilBlocked(std::string_view text) {
  Clock::time_point deadline = Clock::now() + timeout_;
  while (Clock::now() < deadline) {
    Pump(5);
    // The text is looked for first, so the sleep is observed after the child wrote it.
    if (err_.find(text) != std::string::npos && State() == 'S') {
      Pump(0);  // a pipe holds at once what was written to it
      return true;
    }
  }
  return false;
}

bool ChildProcess::WaitUntilSignalTaken() {
  Clock::time_point deadline = Clock::now() + timeout_;
  while (Clock::now() < deadline) {
    Pump(1);
    // Once nothing is pending the child has run its handler, so a sleep seen
    // after that is a new one.
    if (!tools::SignalPending(pid()) && State() == 'S') return true;
  }
  return false;
}

bool ChildProcess::WaitForTerminal(std::string_view text) {
  Clock::time_point deadline = Clock::now() + timeout_;
  while (Clock::now() < deadline) {
    Pump(5);
    if (shown_.find(text) != std::string::npos) return true;
  }
  return false;
}

Ending ChildProcess::Finish() {
  hold_out_ = never_read_;
  Clock::time_point deadline = Clock::now() + timeout_;
  while (!child_.Ended() || (out_fd_ >= 0 && !never_read_) || err_fd_ >= 0) {
    if (Clock::now() >= deadline) {
      child_.Abandon();
      return child_.ending();
    }
    Pump(5);
  }
  Pump(0);  // what the terminal still holds
  if (out_file_ >= 0) out_ = FileBytes(out_file_);
  return child_.ending();
}

const std::string& WhyNoUnprivilegedChild() {
  return Probed().no_unprivileged_child;
}

const std::string& WhyNoPrivilegedChild() {
  return Probed().no_privileged_child;
}

::testing::AssertionResult ExitedWith(const Ending& e, int status) {
  // A time-out is ruled out first, since its Ending carries default values in the other fields.
  if (!e.timed_out && e.exited && e.status == status) {
    return ::testing::AssertionSuccess();
  }
  return HowItEnded(e);
}

::testing::AssertionResult KilledBy(const Ending& e, int sig) {
  if (!e.timed_out && !e.exited && e.signal == sig) {
    return ::testing::AssertionSuccess();
  }
  return HowItEnded(e);
}

Played RunToEnd(ChildOptions options) {
  options.input = Input::kFileNoTerminal;
  ChildProcess child(options);
  Ending ending = child.Finish();
  return {child.out(), child.err(), ending};
}

}  // namespace cueva::e2e
