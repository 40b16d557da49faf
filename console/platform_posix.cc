// The platform on a POSIX system.
//
// Interrupt and termination request only record the signal and wake the
// input wait through a pipe; the program then ends the normal way (its line,
// the units closed, standard output written out, status 1) from the read or
// write that noticed it.  So no output that the game has written is lost, and
// the handlers do nothing but async-signal-safe work.  The fault signals
// cannot return to the program: their handler writes its line and the
// buffered output with write(2) and aborts.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "console/platform.h"

namespace cueva {

namespace {

constexpr std::size_t kOutSize = 1 << 16;

// Standard output's buffer, visible to the fault handler.
char g_out[kOutSize];
volatile std::size_t g_out_len = 0;
volatile int g_data_fd = -1;

volatile std::sig_atomic_t g_signal = 0;  // SIGINT or SIGTERM, once arrived
int g_wake[2] = {-1, -1};                 // written by the handler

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

class PosixPlatform final : public Platform {
 public:
  bool StdinIsTerminal() override { return ::isatty(0) == 1; }
  bool StdoutIsTerminal() override { return ::isatty(1) == 1; }

  OpenResult OpenDataFile(const std::string& name,
                          std::string* error) override {
    int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    OpenResult result = OpenResult::kReadWrite;
    if (fd < 0) {
      fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
      result = OpenResult::kReadOnly;
    }
    if (fd < 0) {
      // Never O_TRUNC: a file that exists but cannot be read keeps its bytes.
      fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
      result = OpenResult::kCreated;
    }
    if (fd < 0) {
      *error = std::strerror(errno);
      return OpenResult::kFailed;
    }
    g_data_fd = fd;
    NoteDataKind();
    return result;
  }

  bool ReopenDataFile(const std::string& name) override {
    CloseDataFile();
    int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    g_data_fd = fd;
    NoteDataKind();
    return fd >= 0;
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

  bool OpenConsole() override {
    console_fd_ = ::open("/dev/tty", O_RDONLY | O_CLOEXEC | O_NOCTTY);
    return console_fd_ >= 0;
  }

  void CloseConsole() override {
    if (console_fd_ >= 0) ::close(console_fd_);
    console_fd_ = -1;
  }

  long Read(Source source, char* buffer, std::size_t size) override {
    int fd = source == Source::kStdin     ? 0
             : source == Source::kConsole ? console_fd_
                                          : g_data_fd;
    if (fd < 0) return 0;
    for (;;) {
      if (g_signal != 0) return kInterrupted;
      // A regular file never keeps a read waiting.
      if (source == Source::kDataFile && data_is_regular_) {
        ssize_t n = ::read(fd, buffer, size);
        if (n >= 0) return static_cast<long>(n);
        if (errno == EINTR) continue;
        return 0;
      }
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
    if (g_out_len + bytes.size() > kOutSize) {
      Flush(Sink::kStdout);
      // A flush that a signal cut short is taken up once more, so that these
      // bytes never overtake what is still held.
      if (g_out_len + bytes.size() > kOutSize) Flush(Sink::kStdout);
      if (g_out_len == 0 && bytes.size() > kOutSize) {
        WriteThrough(1, bytes.data(), bytes.size());
        return;
      }
      // Cut short twice, by two signals: the process is ending, and what
      // does not fit is dropped.
      if (g_out_len + bytes.size() > kOutSize) return;
    }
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
    ::signal(SIGPIPE, SIG_IGN);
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
  // Stops early when a signal interrupts a blocked write.
  static std::size_t WriteThrough(int fd, const char* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
      ssize_t n = ::write(fd, bytes + done, size - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        if (g_signal != 0) return done;
      } else {
        return size;
      }
    }
    return done;
  }

  void NoteDataKind() {
    struct stat st;
    data_is_regular_ =
        g_data_fd >= 0 && ::fstat(g_data_fd, &st) == 0 && S_ISREG(st.st_mode);
  }

  int console_fd_ = -1;
  bool data_is_regular_ = false;
};

}  // namespace

Platform& Platform::Default() {
  static PosixPlatform platform;
  return platform;
}

}  // namespace cueva
