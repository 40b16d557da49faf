// SPDX-License-Identifier: MIT
// The platform on a POSIX system.
//
// Interrupt and termination request only record the signal and wake the
// input wait through a pipe; the program then ends the normal way (its line,
// the units closed, standard output written out, status 1) from the read or
// write that noticed it.  So no output that the game has written is lost, and
// the handlers do nothing but async-signal-safe work.  The fault signals
// cannot return to the program: their handler writes its line and the
// buffered output with write(2) and aborts.
//
// The ending that a request starts must not wait for ever on a reader that
// takes nothing: from its first write on, a timer interrupts whatever write
// is still blocked kEndingSeconds later, and what the streams have not taken
// by then is dropped.

#include "console/platform_posix.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "console/platform.h"

namespace cueva {

namespace {

constexpr std::size_t kOutSize = 1 << 16;

// How long the ending of an interrupt or termination request may spend
// writing, and how often the timer fires once that time is up.
constexpr int kEndingSeconds = 2;
constexpr int kLateTickMicroseconds = 20000;

// Standard output's buffer, visible to the fault handler.
char g_out[kOutSize];
volatile std::size_t g_out_len = 0;
volatile int g_data_fd = -1;

volatile std::sig_atomic_t g_signal = 0;  // SIGINT or SIGTERM, once arrived
int g_wake[2] = {-1, -1};                 // written by the handler
volatile std::sig_atomic_t g_out_of_time = 0;  // the ending's time is up
bool g_ending_timed = false;  // the ending's timer runs (not seen by handlers)

void WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
}

void OnRequest(int sig) {
  int saved = errno;
  if (g_signal == 0) g_signal = sig;  // the first request decides the ending
  if (g_wake[1] >= 0) {
    char byte = 0;
    [[maybe_unused]] ssize_t n = ::write(g_wake[1], &byte, 1);
  }
  errno = saved;
}

void OnDeadline(int /*sig*/) { g_out_of_time = 1; }

void OnFault(int sig) {
  const char* line = sig == SIGFPE ? "Floating Exception\n" : "IOT Trap\n";
  WriteAll(2, line, std::strlen(line));
  WriteAll(1, g_out, g_out_len);
  if (g_data_fd >= 0) ::close(g_data_fd);
  ::signal(SIGABRT, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGABRT);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  std::abort();
}

void Handle(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read or write returns
  sigaction(sig, &action, nullptr);
}

// Starts the ending's timer, once.  It goes on firing after the time is up,
// so that a write begun just after the last look at g_out_of_time is cut
// short too.
void StartEndingClock() {
  if (g_ending_timed) return;
  g_ending_timed = true;
  Handle(SIGALRM, OnDeadline);
  struct itimerval timer {};
  timer.it_value.tv_sec = kEndingSeconds;
  timer.it_interval.tv_usec = kLateTickMicroseconds;
  setitimer(ITIMER_REAL, &timer, nullptr);
}

bool IsRegularFile(int fd) {
  struct stat st;
  return fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// Opens an existing file to be read, for reading only.  The game never
// writes it; a file that may be opened for reading and writing may be opened
// for reading only as well; and a FIFO must be (a reader that also held its
// writing end would never see its end), which opening a regular file for
// reading and writing would have to tell apart with a look before the open,
// one more call.  Sets *regular to whether it opened a regular file.
// Returns -1, with errno set, when it is refused, and when an interrupt or
// termination request cuts short the wait for a FIFO's writer.
int OpenToRead(const char* name, bool* regular) {
  int fd;
  do {
    fd = ::open(name, O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR && g_signal == 0);
  *regular = IsRegularFile(fd);
  return fd;
}

// Whether the name is a regular file itself, not a symbolic link to one.
// Keeps errno.
bool IsPlainFile(const char* name) {
  int saved = errno;
  struct stat st;
  bool plain = ::lstat(name, &st) == 0 && S_ISREG(st.st_mode);
  errno = saved;
  return plain;
}

class PosixPlatform final : public Platform {
 public:
  // Asked once each: nothing in the process moves another stream onto
  // descriptor 0 or 1.
  bool StdinIsTerminal() override { return IsTerminal(0, stdin_terminal_); }
  bool StdoutIsTerminal() override { return IsTerminal(1, stdout_terminal_); }

  // A standard stream that the process was started without is opened on the
  // null device before anything else is opened, so that nothing opened later
  // (the wake-up pipe, the data file) takes its place.  open() takes the
  // lowest free descriptor, which is the one missing.
  PosixPlatform() {
    for (int fd = 0; fd <= 2; ++fd) {
      if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
        ::open("/dev/null", O_RDWR);
      }
    }
    stdin_is_regular_ = IsRegularFile(0);
  }

  OpenResult OpenDataFile(const std::string& name,
                          std::string* error) override {
    OpenResult result = OpenResult::kReadOnly;
    int fd = OpenToRead(name.c_str(), &data_is_regular_);
    if (fd < 0 && g_signal == 0) {
      // Created only as a new regular file of the working directory: never
      // through a symbolic link, never over an existing file.
      fd = ::open(name.c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      // A regular file that exists but cannot be read is opened for writing
      // only, as a new one would be, so that the first read reports it; it
      // is never cut.
      if (fd < 0 && errno == EEXIST && IsPlainFile(name.c_str())) {
        fd = ::open(name.c_str(),
                    O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      }
      result = OpenResult::kCreated;
    }
    if (fd < 0) {
      *error = std::strerror(errno);
      return OpenResult::kFailed;
    }
    g_data_fd = fd;
    return result;
  }

  bool ReopenDataFile(const std::string& name) override {
    CloseDataFile();
    g_data_fd = OpenToRead(name.c_str(), &data_is_regular_);
    return g_data_fd >= 0;
  }

  void CloseDataFile() override {
    if (g_data_fd >= 0) ::close(g_data_fd);
    g_data_fd = -1;
  }

  bool CanReadFile(const std::string& name, std::string* error) override {
    // Without waiting for a writer, should it be a named pipe.
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
      *error = std::strerror(errno);
      return false;
    }
    struct stat st;
    int failure = ::fstat(fd, &st) != 0 ? errno : 0;
    if (failure == 0 && S_ISDIR(st.st_mode)) failure = EISDIR;
    ::close(fd);
    if (failure != 0) *error = std::strerror(failure);
    return failure == 0;
  }

  std::optional<std::string> Environment(const std::string& name) override {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return value;
  }

  std::string ProgramFile() override {
    std::string path(256, '\0');
    for (;;) {
      ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
      if (n < 0) return "";
      if (static_cast<std::size_t>(n) < path.size()) {
        path.resize(static_cast<std::size_t>(n));
        return path;
      }
      path.resize(path.size() * 2);
    }
  }

  PathKind KindOf(const std::string& path) override {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
      return errno == ENOENT || errno == ENOTDIR ? PathKind::kNone
                                                 : PathKind::kOther;
    }
    if (::stat(path.c_str(), &st) != 0) return PathKind::kOther;
    if (S_ISREG(st.st_mode)) return PathKind::kRegular;
    if (S_ISDIR(st.st_mode)) return PathKind::kDirectory;
    return PathKind::kOther;
  }

  bool MakeDirectories(const std::string& path, std::string* error) override {
    // From the top down; one that is there already stays as it is.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
      std::string dir = path.substr(0, end);
      if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        *error = std::strerror(errno);
        return false;
      }
      if (end == std::string::npos) break;
    }
    struct stat st;
    int failure = ::stat(path.c_str(), &st) != 0 ? errno
                  : S_ISDIR(st.st_mode)          ? 0
                                                 : ENOTDIR;
    if (failure != 0) *error = std::strerror(failure);
    return failure == 0;
  }

  RenameResult RenameNew(const std::string& from, const std::string& to,
                         std::string* error) override {
    int done = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                           RENAME_NOREPLACE);
    // A file system that cannot rename so: a new link refuses a name that
    // is taken just as well.
    if (done != 0 && errno == EINVAL) {
      done = ::link(from.c_str(), to.c_str());
      if (done == 0) ::unlink(from.c_str());
    }
    if (done == 0) return RenameResult::kRenamed;
    if (errno == ENOENT) return RenameResult::kMissing;
    if (errno == EEXIST) return RenameResult::kTaken;
    *error = std::strerror(errno);
    return RenameResult::kFailed;
  }

  LocalTime Now() override {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
            tm.tm_hour,        tm.tm_min,     tm.tm_sec};
  }

  std::string LocaleCharset() override { return cueva::LocaleCharset(); }

  // The files that keep a game are file_store_posix.cc's.
  std::unique_ptr<Store> OpenJournalFile(const std::string& path,
                                         std::string* bytes,
                                         std::string* error) override {
    return cueva::OpenJournalFile(path, bytes, error);
  }
  bool CanAppendToFile(const std::string& path, std::string* error) override {
    return cueva::CanAppendToFile(path, error);
  }
  std::unique_ptr<Store> OpenTranscriptFile(const std::string& path,
                                            std::string* error) override {
    return cueva::OpenTranscriptFile(path, error);
  }
  bool SameFile(const std::string& a, const std::string& b) override {
    return cueva::SameFile(a, b);
  }
  FileRead ReadRegularFile(const std::string& path,
                           std::string* bytes) override {
    return cueva::ReadRegularFile(path, bytes);
  }

  bool OpenConsole() override {
    console_fd_ = ::open("/dev/tty", O_RDONLY | O_CLOEXEC | O_NOCTTY);
    return console_fd_ >= 0;
  }

  void CloseConsole() override {
    if (console_fd_ >= 0) ::close(console_fd_);
    console_fd_ = -1;
  }

  long Read(Source source, char* buffer, std::size_t size) override {
    int fd = g_data_fd;
    bool regular = data_is_regular_;
    if (source == Source::kStdin) {
      fd = 0;
      regular = stdin_is_regular_;
    } else if (source == Source::kConsole) {
      fd = console_fd_;
      regular = false;  // the terminal device
    }
    if (fd < 0) return 0;
    // A regular file never keeps a read waiting.
    if (regular) {
      for (;;) {
        if (g_signal != 0) return kInterrupted;
        ssize_t n = ::read(fd, buffer, size);
        if (n >= 0) return static_cast<long>(n);
        if (errno != EINTR) return 0;
      }
    }
    // The player's input may keep us waiting: what the game has written goes
    // out first, so that whoever reads it has it all.
    if (source != Source::kDataFile) Flush(Sink::kStdout);
    for (;;) {
      if (g_signal != 0) return kInterrupted;
      // Wait for input or for a signal; the wake pipe closes the gap between
      // testing g_signal and blocking in read.
      struct pollfd fds[2] = {{fd, POLLIN, 0}, {g_wake[0], POLLIN, 0}};
      int ready = ::poll(fds, g_wake[0] >= 0 ? 2 : 1, -1);
      if (ready < 0 && errno != EINTR) return 0;
      if (g_signal != 0) return kInterrupted;
      if (ready <= 0) continue;
      ssize_t n = ::read(fd, buffer, size);
      if (n >= 0) return static_cast<long>(n);
      if (errno != EINTR && errno != EAGAIN) return 0;
    }
  }

  void Write(Sink sink, std::string_view bytes) override {
    if (sink == Sink::kStderr) {
      WriteThrough(2, bytes.data(), bytes.size());
      return;
    }
    if (g_out_len + bytes.size() > kOutSize && g_signal == 0) {
      Flush(Sink::kStdout);
      if (g_out_len == 0 && bytes.size() > kOutSize) {
        WriteThrough(1, bytes.data(), bytes.size());
        return;
      }
    }
    // A request cut the flush short, or came before it: the process is
    // ending, so this write does not wait on the stream, and what does not
    // fit is dropped.  What fits never overtakes what is still held.
    if (g_out_len + bytes.size() > kOutSize) return;
    std::memcpy(g_out + g_out_len, bytes.data(), bytes.size());
    g_out_len = g_out_len + bytes.size();
  }

  void Flush(Sink sink) override {
    if (sink == Sink::kStderr) return;
    std::size_t done = WriteThrough(1, g_out, g_out_len);
    std::size_t left = g_out_len - done;
    std::memmove(g_out, g_out + done, left);
    g_out_len = left;
  }

  void InstallSignalHandlers() override {
    if (::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0)
      g_wake[0] = g_wake[1] = -1;
    struct sigaction old {};
    sigaction(SIGINT, nullptr, &old);
    if (old.sa_handler != SIG_IGN) Handle(SIGINT, OnRequest);
    Handle(SIGTERM, OnRequest);
    Handle(SIGFPE, OnFault);
    Handle(SIGABRT, OnFault);
    // A closed pipe and a file grown to its size limit fail the write
    // instead of ending the process.
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGXFSZ, SIG_IGN);
  }

  Signal PendingSignal() override {
    switch (g_signal) {
      case 0: return Signal::kNone;
      case SIGINT: return Signal::kInterrupt;
      default: return Signal::kTerminate;
    }
  }

  [[noreturn]] void Exit(int status) override { std::exit(status); }

  [[noreturn]] void Abort() override {
    ::signal(SIGABRT, SIG_DFL);
    std::abort();
  }

 private:
  // Writes what the stream takes and returns how much that was.  A refused
  // write (a closed pipe, a full disk) drops the rest: the game goes on.
  // Stops early when a request interrupts a blocked write, so that the caller
  // can end the process; once the ending has begun, its writes go on until
  // its time is up.
  static std::size_t WriteThrough(int fd, const char* bytes, std::size_t size) {
    bool ending = g_signal != 0;
    if (ending) StartEndingClock();
    std::size_t done = 0;
    while (done < size) {
      if (ending && g_out_of_time != 0) return done;
      ssize_t n = ::write(fd, bytes + done, size - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        if (!ending && g_signal != 0) return done;
      } else {
        return size;
      }
    }
    return done;
  }

  // Whether descriptor fd is a terminal, asked of the system the first time.
  static bool IsTerminal(int fd, std::optional<bool>& known) {
    if (!known) known = ::isatty(fd) == 1;
    return *known;
  }

  std::optional<bool> stdin_terminal_;
  std::optional<bool> stdout_terminal_;
  int console_fd_ = -1;
  bool data_is_regular_ = false;
  bool stdin_is_regular_ = false;
};

}  // namespace

std::string LocaleCharset() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  std::string saved = current != nullptr ? current : "C";
  // A locale that is not installed leaves the current one in place.
  std::setlocale(LC_CTYPE, "");
  std::string charset = nl_langinfo(CODESET);
  std::setlocale(LC_CTYPE, saved.c_str());
  return charset;
}

Platform& Platform::Default() {
  static PosixPlatform platform;
  return platform;
}

}  // namespace cueva
