// SPDX-License-Identifier: MIT
#ifndef CONSOLE_INPUT_OBSERVER_H_
#define CONSOLE_INPUT_OBSERVER_H_

#include <string_view>

namespace cueva {

// Which reader of the program took a line from the player.
enum class InputReader {
  kRecord,  // a command line or a yes/no answer, read on unit 5
  kPause,   // a pause answer, from standard input or the console device
};

// Hears of every line the program reads from the player, as soon as the
// program has read it and before the game acts on it.  The journal and the
// transcript listen here; a game that keeps neither has no observer, and the
// record layer and the pause then tell no one.
class InputObserver {
 public:
  virtual ~InputObserver() = default;

  // `line` is what the reader took, without its line end: a whole record of
  // unit 5 (a carriage return right before the line feed dropped), or the
  // bytes of a pause answer up to the one that decided it ("go" for a pause
  // that goes on; "G" for an answer typed "GO"; empty for an empty line).
  virtual void LineTaken(InputReader reader, std::string_view line) = 0;
};

}  // namespace cueva

#endif  // CONSOLE_INPUT_OBSERVER_H_
