// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <thread>

#include "tools/lib/cave_file.h"
#include "tools/replay/process_status.h"
#include "tools/replay/replay_terminal.h"

extern char** environ;

namespace cueva::tools {

namespace {

using Clock = std::chrono::steady_clock;

// Written to the terminal by this process once the program waits or has
// ended: when it comes back out, everything the program wrote before it has
// come out too, whatever the terminal's own delays.
constexpr std::string_view kSync = "\x01\x02cueva-replay\x02\x01";

constexpr char kEndOfInput = 0x04;  // the terminal's VEOF

class Terminal {
 public:
  ~Terminal() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      int status;
      ::waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
    if (mark_ >= 0) ::close(mark_);
  }

  explicit Terminal(std::size_t most_bytes) : most_bytes_(most_bytes) {}

  bool Open(std::string* error) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
      *error = std::string("no pseudo-terminal: ") + std::strerror(errno);
      return false;
    }
    const char* name = ::ptsname(master_);
    slave_ = name == nullptr ? -1 : ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The sync mark is written without waiting: a program that floods the
    // terminal fills it, and only this process empties it.
    mark_ = name == nullptr
                ? -1
                : ::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    struct termios mode;
    if (slave_ < 0 || mark_ < 0 || ::tcgetattr(slave_, &mode) != 0) {
      *error = std::string("no pseudo-terminal: ") + std::strerror(errno);
      return false;
    }
    // Lines as a console reads them, but nothing else: no echo, no signal
    // keys, no flow control, no carriage returns made or taken.
    mode.c_lflag &=
        ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL | ISIG | IEXTEN);
    mode.c_lflag |= ICANON;
    mode.c_iflag &=
        ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP);
    mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    mode.c_cc[VEOF] = kEndOfInput;
    if (::tcsetattr(slave_, TCSANOW, &mode) != 0) {
      *error = std::string("the terminal's modes: ") + std::strerror(errno);
      return false;
    }
    int flags = ::fcntl(master_, F_GETFL);
    ::fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    return true;
  }

  bool Start(const std::vector<std::string>& command,
             const std::vector<std::string>& environment, std::string* error) {
    // Everything the child needs is made before the fork.
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_words;
    for (char** e = environ; *e != nullptr; ++e) {
      std::string_view entry(*e);
      bool replaced = false;
      for (const std::string& mine : environment) {
        std::string_view key =
            std::string_view(mine).substr(0, mine.find('=') + 1);
        replaced |= entry.starts_with(key);
      }
      if (!replaced) env_words.emplace_back(entry);
    }
    env_words.insert(env_words.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (std::string& e : env_words) envp.push_back(e.data());
    envp.push_back(nullptr);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
      *error = std::strerror(errno);
      return false;
    }
    pid_ = ::fork();
    if (pid_ < 0) {
      *error = std::string("cannot start: ") + std::strerror(errno);
      return false;
    }
    if (pid_ == 0) {
      ::close(report[0]);
      ::setsid();
      if (::ioctl(slave_, TIOCSCTTY, 0) != 0 || ::dup2(slave_, 0) < 0 ||
          ::dup2(slave_, 1) < 0 || ::dup2(slave_, 2) < 0) {
        ::_exit(126);
      }
      for (int sig = 1; sig < NSIG; ++sig) ::signal(sig, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      ::execvpe(argv[0], argv.data(), envp.data());
      int e = errno;
      ssize_t ignored = ::write(report[1], &e, sizeof e);
      (void)ignored;
      ::_exit(127);
    }
    ::close(report[1]);
    int e = 0;
    ssize_t n = ::read(report[0], &e, sizeof e);
    ::close(report[0]);
    if (n == static_cast<ssize_t>(sizeof e)) {
      *error = command[0] + ": " + std::strerror(e);
      int status;
      ::waitpid(pid_, &status, 0);
      reaped_ = true;
      return false;
    }
    return true;
  }

  // Types the bytes, reading what the program writes meanwhile.  False when
  // the terminal still had not taken them all by the deadline.
  bool Type(std::string_view bytes, Clock::time_point deadline) {
    while (!bytes.empty()) {
      ssize_t n = ::write(master_, bytes.data(), bytes.size());
      if (n > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(n));
      } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
        return true;
      } else if (Clock::now() >= deadline) {
        return false;
      } else {
        Drain(1);
      }
    }
    return true;
  }

  // Reads what the terminal holds, waiting at most `timeout_ms` for it, and
  // at most a chunk of it, so that a caller waiting for something else
  // comes back to its clock however fast the program writes.  Past the
  // limit, what is read is dropped.
  void Drain(int timeout_ms) {
    struct pollfd fd = {master_, POLLIN, 0};
    if (::poll(&fd, 1, timeout_ms) <= 0) return;
    char buffer[4096];
    for (int chunks = 0; chunks < 16; ++chunks) {
      ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) return;
      auto got = static_cast<std::size_t>(n);
      std::size_t room = most_bytes_ - kept_;
      if (got > room) cut_ = true;
      pending_.append(buffer, std::min(got, room));
      kept_ += std::min(got, room);
    }
  }

  // Everything written so far, once the sync mark has come back out; when
  // the transcript is cut, what was kept.
  std::string Collect() {
    std::string_view mark = kSync;
    Clock::time_point end = Clock::now() + std::chrono::seconds(5);
    while (!cut_ && Clock::now() < end) {
      if (!mark.empty()) {
        ssize_t n = ::write(mark_, mark.data(), mark.size());
        if (n > 0) mark.remove_prefix(static_cast<std::size_t>(n));
      }
      std::size_t at = pending_.find(kSync);
      if (mark.empty() && at != std::string::npos) {
        std::string out = pending_.substr(0, at);
        pending_.erase(0, at + kSync.size());
        kept_ -= kSync.size();
        return out;
      }
      Drain(10);
    }
    std::string out;
    out.swap(pending_);
    return out;
  }

  // Waits until the program sleeps having read at least `read` bytes, or
  // ends; or sleeps a while with nothing left for it at the terminal, in
  // case the terminal handed over less than foreseen.  False on timeout.
  bool Wait(long read, Clock::time_point deadline) {
    Clock::time_point starved{};
    while (Clock::now() < deadline) {
      Drain(2);
      if (Ended()) return true;
      if (!Waiting()) {
        starved = {};
        continue;
      }
      if (BytesRead() >= read) {
        // Asleep and quiet for a moment: waiting for input, not for the
        // terminal to take what it writes.
        Drain(5);
        if (BytesRead() >= read && Waiting() && !Ended()) return true;
      } else if (Queued() == 0) {
        if (starved == Clock::time_point{}) starved = Clock::now();
        if (Clock::now() - starved > std::chrono::milliseconds(200)) {
          return true;
        }
      } else {
        starved = {};
      }
    }
    return false;
  }

  // Waits until the program ends.  False on timeout.
  bool WaitForEnd(Clock::time_point deadline) {
    while (Clock::now() < deadline) {
      Drain(2);
      if (Ended()) return true;
    }
    return false;
  }

  bool Ended() {
    if (reaped_) return true;
    int status;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
    reaped_ = true;
    exited_ = WIFEXITED(status);
    status_ = exited_ ? WEXITSTATUS(status) : -1;
    signal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return true;
  }

  void Kill() {
    if (reaped_) return;
    ::kill(pid_, SIGKILL);
    int status;
    ::waitpid(pid_, &status, 0);
    reaped_ = true;
  }

  long BytesRead() const { return BytesReadBy(pid_); }

  bool cut() const { return cut_; }

  bool exited() const { return exited_; }
  int status() const { return status_; }
  int signal() const { return signal_; }

 private:
  // Sleeping, and (where the system tells) in a wait for input.
  // The bytes the terminal holds for the program to read.
  int Queued() const {
    int n = 0;
    return ::ioctl(slave_, FIONREAD, &n) == 0 ? n : 0;
  }

  bool Waiting() const {
    if (SchedulerState(pid_) != 'S') return false;
    std::ifstream wchan("/proc/" + std::to_string(pid_) + "/wchan");
    std::string where;
    wchan >> where;
    // A terminal's own wait serves its reads and its writes alike: only a
    // read is a wait for input (a shell's `read` waits so).
    if (where == "wait_woken") return BlockedInCall(pid_) == SYS_read;
    return where.empty() || where == "0" ||
           where.find("poll") != std::string::npos ||
           where.find("read") != std::string::npos ||
           where.find("select") != std::string::npos;
  }

  int master_ = -1;
  int slave_ = -1;  // kept open past the child's end
  int mark_ = -1;   // the slave again, not blocking: for the sync mark
  pid_t pid_ = -1;
  bool reaped_ = false;
  bool exited_ = false;
  int status_ = -1;
  int signal_ = 0;
  std::string pending_;
  std::size_t most_bytes_;
  std::size_t kept_ = 0;  // bytes of output kept: pending_ and collected
  bool cut_ = false;
};

}  // namespace

std::string DeliveredPart(std::string_view line) {
  std::string part;
  std::size_t held = 0;  // bytes the line buffer holds, the line end aside
  for (char c : line) {
    if (c == kEndOfInput) continue;
    if (c == '\n' || held < kLongestLine) part += c;
    held += c != '\n';
  }
  return part;
}

TerminalRun PlayAtTerminal(const std::vector<std::string>& command,
                           const std::vector<std::string>& environment,
                           const std::string& script,
                           std::chrono::milliseconds timeout,
                           std::size_t most_bytes) {
  TerminalRun run;
  Terminal t(most_bytes);
  if (!t.Open(&run.error) || !t.Start(command, environment, &run.error)) {
    return run;
  }
  std::vector<std::string_view> lines = LinesOf(script);
  long read = 0;
  auto give_up = [&] {
    run.transcript += t.Collect();
    t.Kill();
    run.timed_out = true;
    run.cut = t.cut();
    return run;
  };
  for (;;) {
    if (!t.Wait(read, Clock::now() + timeout)) return give_up();
    run.transcript += t.Collect();
    if (t.Ended()) break;
    long before = t.BytesRead();
    if (run.lines_typed < lines.size()) {
      std::string line(lines[run.lines_typed++]);
      std::string delivered = DeliveredPart(line);
      // The terminal drops the bytes of a line past its buffer's room: the
      // transcript shows what it took.
      if (std::count(line.begin(), line.end(), kEndOfInput) + delivered.size() <
          line.size()) {
        run.long_lines.push_back(run.lines_typed);
        if (!t.cut()) run.transcript += delivered;
      } else if (!t.cut()) {
        run.transcript += line;  // past the cut, nothing more is kept
      }
      // A last line without its line end is handed over by the end-of-input
      // key, as a console does.
      if (!line.ends_with('\n')) line += kEndOfInput;
      if (!t.Type(line, Clock::now() + timeout)) return give_up();
      read = before + static_cast<long>(delivered.size());
    } else {
      // The end of input ends the game: its next read of a line fails.
      run.input_ended = true;
      if (!t.Type(std::string(1, kEndOfInput), Clock::now() + timeout) ||
          !t.WaitForEnd(Clock::now() + timeout)) {
        return give_up();
      }
      run.transcript += t.Collect();
      break;
    }
  }
  run.exited = t.exited();
  run.status = t.status();
  run.signal = t.signal();
  run.cut = t.cut();
  return run;
}

}  // namespace cueva::tools
