// SPDX-License-Identifier: MIT
#ifndef DATABASE_DATABASE_H_
#define DATABASE_DATABASE_H_

#include <array>

#include "console/word.h"
#include "database/text_store.h"

namespace cueva {

inline constexpr int kObjects = 100;  // objects 1-100
inline constexpr int kVocabulary =
    1000;  // places 1-1000, the end record included
inline constexpr int kTravel =
    1000;  // entries 1-1000; a data file loads at most 998

// A vocabulary code is kind x 1000 + number: what the word is (a motion, an
// object, a verb or a message; the game pauses with NO NO at a word of any
// other kind) and which one.
inline constexpr int kVocabularyEnd = -1;  // the code of the end record
inline constexpr int kMotionClass = 0;
inline constexpr int kObjectClass = 1;
inline constexpr int kVerbClass = 2;
inline constexpr int kMessageClass = 3;
inline constexpr int kCodesPerClass = 1000;

// A vocabulary code taken apart.  A negative code comes apart as C++
// divides: kind 0 or below, and a number from -999 to 0.
struct WordCode {
  int kind;    // kMotionClass ... kMessageClass, or of no class
  int number;  // 0-999 for a code from 0
};

inline constexpr int EncodeWordCode(int kind, int number) {
  return kind * kCodesPerClass + number;
}

inline constexpr WordCode DecodeWordCode(int code) {
  return {code / kCodesPerClass, code % kCodesPerClass};
}

// A travel entry is destination x 1024 + motion; the last entry of a
// location's list is stored negated.
inline constexpr int kMotionModulus = 1024;

// Everything the loader reads from the data file.  Filled once, never
// changed afterwards.  Index 0 of every table is unused.
struct Database {
  TextStore text;
  // The vocabulary in file order; the end record is stored too.
  std::array<Word, kVocabulary + 1> vword{};
  std::array<int, kVocabulary + 1> vcode{};
  // Travel entries in file order.
  std::array<int, kTravel + 1> trvent{};
  // The place in trvent of a location's first entry; 0: no entries.
  std::array<int, kLocations + 1> trvfirst{};
};

}  // namespace cueva

#endif  // DATABASE_DATABASE_H_
