// SPDX-License-Identifier: MIT
#include "tests/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>
#include <system_error>

#include "tests/temp_dir.h"
#include "tools/replay/process_status.h"

namespace cueva::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// A failure of the harness itself, not of the program under test.
void Check(bool ok, const char* what) {
  if (!ok) throw std::system_error(errno, std::generic_category(), what);
}

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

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
  int fd = ::mkstemp(path.data());
  Check(fd >= 0, "mkstemp");
  Check(::write(fd, bytes.data(), bytes.size()) ==
            static_cast<ssize_t>(bytes.size()),
        "write stream file");
  Check(::lseek(fd, 0, SEEK_SET) == 0, "lseek");
  Check(::unlink(path.c_str()) == 0, "unlink");
  return fd;
}

// What the file holds, from its start.
std::string FileBytes(int fd) {
  std::string bytes;
  char buffer[4096];
  for (off_t at = 0;;) {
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
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!IsWithheld(*entry)) entries.emplace_back(*entry);
  }
  entries.insert(entries.end(), options.locale.begin(), options.locale.end());
  entries.push_back("HOME=" + home);
  entries.insert(entries.end(), options.environment.begin(),
                 options.environment.end());
  return entries;
}

// Pointers to the strings, ended by a null pointer, as exec takes them.
std::vector<char*> ExecList(std::vector<std::string>& words) {
  std::vector<char*> list;
  for (std::string& word : words) list.push_back(word.data());
  list.push_back(nullptr);
  return list;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void RunChild(const ChildOptions& options, char* const* argv,
                           char* const* envp, int stdin_fd, int slave,
                           int out_fd, int err_write) {
  ::setsid();
  if (options.input != Input::kFileNoTerminal) {
    if (::ioctl(slave, TIOCSCTTY, 0) != 0) ::_exit(126);
  }
  if (::dup2(stdin_fd, 0) < 0 || ::dup2(out_fd, 1) < 0 ||
      ::dup2(err_write, 2) < 0) {
    ::_exit(126);
  }
  for (int fd : options.closed_streams) ::close(fd);
  if (options.unprivileged && ::geteuid() == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 ||
        ::setuid(kNobody) != 0) {
      ::_exit(126);
    }
  }
  if (::chdir(options.directory.c_str()) != 0) ::_exit(126);
  struct rlimit no_core = {0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
  if (options.max_file_size >= 0) {
    rlim_t size = static_cast<rlim_t>(options.max_file_size);
    struct rlimit file_size = {size, size};
    if (::setrlimit(RLIMIT_FSIZE, &file_size) != 0) ::_exit(126);
  }
  for (int sig = 1; sig < NSIG; ++sig) ::signal(sig, SIG_DFL);
  if (options.ignore_interrupt) ::signal(SIGINT, SIG_IGN);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execve(argv[0], argv, envp);
  ::_exit(127);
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
  const std::string uid = std::to_string(::geteuid());
  int fd = ::open(locked.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
  } else {
    probe.no_privileged_child =
        "only root reads a file whose mode forbids it, and these tests run as "
        "uid " +
        uid;
  }

  pid_t pid = ::fork();
  Check(pid >= 0, "fork");
  if (pid == 0) {  // only async-signal-safe calls from here
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 ||
         ::setuid(kNobody) != 0)) {
      ::_exit(kProbeNoNobody);
    }
    if (::chdir(dir.path().c_str()) != 0) ::_exit(kProbeNoEntry);
    int child_fd = ::open("locked", O_RDONLY);
    ::_exit(child_fd >= 0 ? kProbeReadsLocked : kProbeMade);
  }
  int status = 0;
  Check(::waitpid(pid, &status, 0) == pid, "waitpid");
  const std::string who =
      ::geteuid() == 0 ? "nobody (uid 65534)" : "uid " + uid;
  switch (WIFEXITED(status) ? WEXITSTATUS(status) : -1) {
    case kProbeMade: break;
    case kProbeNoNobody:
      probe.no_unprivileged_child =
          "these tests run as root, and a child cannot become nobody (uid "
          "65534)";
      break;
    case kProbeNoEntry:
      probe.no_unprivileged_child =
          who + " cannot enter a folder of the temporary directory " +
          fs::temp_directory_path().string() +
          " (TMPDIR may name one that every user enters)";
      break;
    case kProbeReadsLocked:
      probe.no_unprivileged_child = who + " reads a file whose mode forbids it";
      break;
    default:
      probe.no_unprivileged_child = "the probe of file modes did not end";
  }
  return probe;
}

const Probe& Probed() {
  static const Probe probe = RunProbe();
  return probe;
}

::testing::AssertionResult HowItEnded(const Ending& e) {
  if (e.timed_out) return ::testing::AssertionFailure() << "timed out";
  return ::testing::AssertionFailure() << "exited " << e.exited << " status "
                                       << e.status << " signal " << e.signal;
}

}  // namespace

ChildProcess::ChildProcess(const ChildOptions& options)
    : timeout_(options.timeout.count() > 0 ? options.timeout : kTimeout) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  Check(master_ >= 0, "posix_openpt");
  Check(::grantpt(master_) == 0 && ::unlockpt(master_) == 0, "grantpt");
  const char* name = ::ptsname(master_);
  Check(name != nullptr, "ptsname");
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  Check(slave_ >= 0, "open slave");
  struct termios mode;
  Check(::tcgetattr(slave_, &mode) == 0, "tcgetattr");
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
  if (options.output == Output::kTerminal) {
    mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  }
  Check(::tcsetattr(slave_, TCSANOW, &mode) == 0, "tcsetattr");

  int out_pipe[2];
  int err_pipe[2];
  Check(::pipe2(out_pipe, O_CLOEXEC) == 0, "pipe");
  Check(::pipe2(err_pipe, O_CLOEXEC) == 0, "pipe");
  int stdin_fd = options.input == Input::kTerminal
                     ? slave_
                     : UnlinkedFile(options.directory, options.stdin_file);
  int child_out = out_pipe[1];
  if (options.output == Output::kTerminal) child_out = slave_;
  if (options.output == Output::kFile) {
    out_file_ = UnlinkedFile(options.directory, "");
    child_out = out_file_;
  }

  if (options.output == Output::kFullPipe ||
      options.output == Output::kStuckPipe) {
    Check(::fcntl(out_pipe[1], F_SETPIPE_SZ, static_cast<int>(kFullPipeFill)) ==
              static_cast<int>(kFullPipeFill),
          "F_SETPIPE_SZ");
    std::string fill(kFullPipeFill, '#');
    Check(::write(out_pipe[1], fill.data(), fill.size()) ==
              static_cast<ssize_t>(fill.size()),
          "fill pipe");
  }

  // The command line and the environment are built before the fork: the
  // child may only make async-signal-safe calls.
  std::vector<std::string> words = options.wrapper;
  words.push_back(options.unprivileged && ::geteuid() == 0
                      ? ReachableCopy(options.program)
                      : options.program);
  words.insert(words.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv = ExecList(words);
  std::string home = options.home;
  if (home.empty()) {
    home_.emplace("cueva-home");
    home = home_->path().string();
    // A child that drops its privileges owns its home all the same.
    if (options.unprivileged && ::geteuid() == 0) {
      Check(::chown(home.c_str(), kNobody, kNobody) == 0, "chown home");
    }
  }
  std::vector<std::string> environment = ChildEnvironment(options, home);
  std::vector<char*> envp = ExecList(environment);

  pid_ = ::fork();
  Check(pid_ >= 0, "fork");
  if (pid_ == 0) {
    RunChild(options, argv.data(), envp.data(), stdin_fd, slave_, child_out,
             err_pipe[1]);
  }
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  if (stdin_fd != slave_) ::close(stdin_fd);
  out_fd_ = out_pipe[0];
  err_fd_ = err_pipe[0];
  // A closed pipe has no reader from the start, so the child's first write
  // meets it closed; a child writing to the terminal or a file does not write
  // to the pipe at all.
  if (options.output == Output::kClosedPipe ||
      options.output == Output::kTerminal || options.output == Output::kFile) {
    CloseFd(out_fd_);
  }
  never_read_ = options.output == Output::kStuckPipe;
  hold_out_ = options.output == Output::kFullPipe || never_read_;
  if (out_fd_ >= 0) SetNonBlocking(out_fd_);
  SetNonBlocking(err_fd_);
  SetNonBlocking(master_);
}

ChildProcess::~ChildProcess() {
  if (!reaped_) Kill();
  CloseFd(out_fd_);
  CloseFd(out_file_);
  CloseFd(err_fd_);
  CloseFd(slave_);
  CloseFd(master_);
}

void ChildProcess::Type(std::string_view bytes) {
  Check(::write(master_, bytes.data(), bytes.size()) ==
            static_cast<ssize_t>(bytes.size()),
        "write to terminal");
}

bool ChildProcess::TypeAndWait(std::string_view bytes) {
  long before = BytesRead();
  Type(bytes);
  Clock::time_point deadline = Clock::now() + timeout_;
  while (Clock::now() < deadline) {
    Pump(1);
    if (BytesRead() >= before + static_cast<long>(bytes.size()) &&
        State() == 'S') {
      Pump(0);  // a pipe holds at once what was written to it
      return true;
    }
  }
  return false;
}

void ChildProcess::Signal(int sig) { Check(::kill(pid_, sig) == 0, "kill"); }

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
  if (!hold_out_) add(out_fd_, out_);
  add(err_fd_, err_);
  add(master_, terminal_);
  if (::poll(fds, n, timeout_ms) <= 0) return;
  for (nfds_t i = 0; i < n; ++i) {
    if (fds[i].revents != 0) Drain(*owners[i], *sinks[i]);
  }
}

char ChildProcess::State() const { return tools::SchedulerState(pid_); }

bool ChildProcess::WaitUntilBlocked(std::string_view text) {
  Clock::time_point deadline = Clock::now() + timeout_;
  while (Clock::now() < deadline) {
    Pump(5);
    if (err_.find(text) != std::string::npos && State() == 'S') {
      Pump(0);  // a pipe holds at once what was written to it
      return true;
    }
  }
  return false;
}

bool ChildProcess::SignalPending() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("SigPnd:") || line.starts_with("ShdPnd:")) {
      if (line.find_first_not_of("0\t ", 7) != std::string::npos) return true;
    }
  }
  return false;
}

long ChildProcess::BytesRead() const { return tools::BytesReadBy(pid_); }

bool ChildProcess::WaitUntilSignalTaken() {
  Clock::time_point deadline = Clock::now() + timeout_;
  while (Clock::now() < deadline) {
    Pump(1);
    // Once nothing is pending the child has run its handler, so a sleep seen
    // after that is a new one.
    if (!SignalPending() && State() == 'S') return true;
  }
  return false;
}

bool ChildProcess::WaitForTerminal(std::string_view text) {
  Clock::time_point deadline = Clock::now() + timeout_;
  while (Clock::now() < deadline) {
    Pump(5);
    if (terminal_.find(text) != std::string::npos) return true;
  }
  return false;
}

Ending ChildProcess::Finish() {
  hold_out_ = never_read_;
  Clock::time_point deadline = Clock::now() + timeout_;
  while (!reaped_ || (out_fd_ >= 0 && !never_read_) || err_fd_ >= 0) {
    if (Clock::now() >= deadline) {
      Kill();
      ending_ = Ending{};
      ending_.timed_out = true;
      return ending_;
    }
    Pump(5);
    if (!reaped_) {
      int status;
      pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        reaped_ = true;
        ending_.exited = WIFEXITED(status);
        ending_.status = ending_.exited ? WEXITSTATUS(status) : -1;
        ending_.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
      }
    }
  }
  Pump(0);  // what the terminal still holds
  if (out_file_ >= 0) out_ = FileBytes(out_file_);
  return ending_;
}

void ChildProcess::Kill() {
  if (reaped_ || pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status;
  ::waitpid(pid_, &status, 0);
  reaped_ = true;
}

const std::string& WhyNoUnprivilegedChild() {
  return Probed().no_unprivileged_child;
}

const std::string& WhyNoPrivilegedChild() {
  return Probed().no_privileged_child;
}

::testing::AssertionResult ExitedWith(const Ending& e, int status) {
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

}  // namespace cueva::e2e
