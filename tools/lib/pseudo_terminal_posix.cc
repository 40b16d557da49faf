// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/lib/pseudo_terminal.h"

namespace cueva::tools {

namespace {

// The terminal's modes for `modes`: lines as a console reads them, no echo.
void SetModes(const TerminalModes& modes, struct termios& t) {
  // Flags not named here keep the values that Open read from the new terminal with tcgetattr.
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
  t.c_lflag |= ICANON;
  t.c_cc[VEOF] = kEndOfInputKey;
  if (!modes.signal_keys) t.c_lflag &= ~static_cast<tcflag_t>(ISIG | IEXTEN);
  if (modes.output_as_written) t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  if (modes.input_as_typed) {
    t.c_iflag &=
        ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP);
  }
}

}  // namespace

PseudoTerminal::~PseudoTerminal() {
  // A side still at -1 was never opened, so an Open that failed halfway leaves just what it got to
  // be closed here.
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

bool PseudoTerminal::Open(const TerminalModes& modes, std::string* error) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  const char* name = nullptr;
  if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) {
    name = ::ptsname(master_);
  }
  if (name != nullptr) {
    // ptsname may return a static buffer that a later call overwrites, hence the copy.
    name_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  struct termios t;
  // A slave_ below 0 stands for a failure of any step so far, since each step runs only when the
  // one before it succeeded.
  if (slave_ < 0 || ::tcgetattr(slave_, &t) != 0) {
    *error = std::string("no pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  SetModes(modes, t);
  // F_SETFL replaces the whole set of status flags, so O_NONBLOCK is added to those read. TypeSome
  // needs it: with the input queue full, write then fails with EAGAIN instead of blocking.
  int flags = ::fcntl(master_, F_GETFL);
  if (::tcsetattr(slave_, TCSANOW, &t) != 0 || flags < 0 ||
      ::fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0) {
    *error = std::string("the terminal's modes: ") + std::strerror(errno);
    return false;
  }
  return true;
}

long PseudoTerminal::TypeSome(std::string_view bytes) {
  for (;;) {
    ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n >= 0) return n;
    if (errno == EAGAIN) return 0;
    if (errno != EINTR) return -1;
  }
}

std::size_t PseudoTerminal::Queued() const {
  int n = 0;
  // A failed ioctl gives 0 too, the same as an empty queue.
  return ::ioctl(slave_, FIONREAD, &n) == 0 && n > 0
             ? static_cast<std::size_t>(n)
             : 0;
}

}  // namespace cueva::tools
