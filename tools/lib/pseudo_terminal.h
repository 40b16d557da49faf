// SPDX-License-Identifier: MIT
#ifndef TOOLS_LIB_PSEUDO_TERMINAL_H_
#define TOOLS_LIB_PSEUDO_TERMINAL_H_

// A pseudo-terminal, the console at which a harness plays a program as a
// player would: this process types at its master side and reads there what
// the terminal shows; the program (a Subprocess, subprocess.h) gets the
// slave side.  cueva-replay, the end-to-end tests and the benchmark's runner
// all play programs at one.

#include <cstddef>
#include <string>
#include <string_view>

namespace cueva::tools {

// The terminal's end-of-input key (VEOF): typed at the start of a line it
// gives the program the end of input; after some bytes it hands those over
// without a line end.
inline constexpr char kEndOfInputKey = 0x04;

// How the terminal treats what is typed and what the program writes.  Every
// terminal reads lines as a console does (ICANON, kEndOfInputKey) and never
// echoes: what is typed belongs to the one who types it.
struct TerminalModes {
  // Ctrl-C, Ctrl-\ and Ctrl-Z typed send their signals, and Ctrl-V quotes
  // (ISIG, IEXTEN).
  bool signal_keys = true;
  // What the program writes is shown as written: no line feed becomes a
  // carriage return and a line feed (no OPOST).
  bool output_as_written = false;
  // What is typed is handed over as typed: no carriage return becomes a
  // line feed, no flow control keys (no ICRNL, INLCR, IGNCR, IXON, IXOFF,
  // ISTRIP).
  bool input_as_typed = false;
};

class PseudoTerminal {
 public:
  PseudoTerminal() = default;
  ~PseudoTerminal();  // closes both sides
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // Opens a new terminal in `modes`, its master side not blocking.  False,
  // with *error saying why, when none can be had.
  bool Open(const TerminalModes& modes, std::string* error);

  // Where this process types and reads what the terminal shows.
  int master() const { return master_; }
  // The program's side.  It stays open as long as this does, so that what
  // is typed waits for the program to read it, and the terminal outlives
  // the program.
  int slave() const { return slave_; }
  // The file of the slave side (/dev/pts/N).
  const std::string& name() const { return name_; }

  // Types as much of `bytes` as the terminal takes without waiting, and
  // returns how much that was: 0 when its input queue is full, -1 (with
  // errno) when it cannot be written at all.  Its caller decides how long
  // to wait for the rest, and reads what the program writes meanwhile.
  long TypeSome(std::string_view bytes);

  // How many typed bytes wait in the terminal for the program to read them.
  std::size_t Queued() const;

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string name_;
};

}  // namespace cueva::tools

#endif  // TOOLS_LIB_PSEUDO_TERMINAL_H_
