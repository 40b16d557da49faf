// SPDX-License-Identifier: MIT
#ifndef DATABASE_TEXT_STORE_H_
#define DATABASE_TEXT_STORE_H_

#include <array>

#include "console/record_io.h"

namespace cueva {

inline constexpr int kTextLines =
    1000;  // lines 1-1000; a data file fills at most 999
inline constexpr int kTextWidth = 100;    // characters per line
inline constexpr int kMessages = 100;     // messages 1-100
inline constexpr int kLocations = 300;    // locations 1-300
inline constexpr int kObjectTexts = 200;  // object + 100 x state, 1-200

// The number of an object's text in a state (0 or 1).
constexpr int ObjectText(int object, int state) {
  return state == 0 ? object : object + 100;
}

// Every text the game prints from the data file: fixed-width lines, and the
// index tables that lead from a message, a location or an object state to the
// first line of its entry.  In every index table 0 means "no entry".
// Index 0 of every table is unused.
struct TextStore {
  // The 100 text columns of line k, blanks included.
  std::array<std::array<char, kTextWidth>, kTextLines + 1> txtbuf{};
  // How many characters of line k are printed (up to its last non-blank).
  std::array<int, kTextLines + 1> txtlen{};
  // 0: the entry ends with line k; otherwise line k + 1 goes on with it.
  std::array<int, kTextLines + 1> txtmore{};

  std::array<int, kMessages + 1> msgstart{};
  std::array<int, kLocations + 1> roomlong{};
  std::array<int, kLocations + 1> roomshort{};
  std::array<int, kObjectTexts + 1> objtext{};
};

// Prints the entry that begins at line k: each line up to its last non-blank
// character, then two empty lines.  k = 0 prints nothing at all.
void showtext(RecordIo& io, const TextStore& store, int k);

// Prints message n.  A message the data file does not define, message 0 and
// numbers outside 1-100 print nothing.
void speak(RecordIo& io, const TextStore& store, int n);

}  // namespace cueva

#endif  // DATABASE_TEXT_STORE_H_
