// SPDX-License-Identifier: MIT
#ifndef CONSOLE_CHANCE_H_
#define CONSOLE_CHANCE_H_

#include <cstdint>

namespace cueva {

// The game's only source of chance: the sample generator of the ISO C
// standard, with values 0 to 32767.  It is never seeded, so every run draws
// the same sequence and the same input plays the same game.
class Chance {
 public:
  static constexpr std::uint32_t kStartState = 1;
  static constexpr int kMax = 32767;

  // The next integer, 0 to kMax.
  int Next() {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ / 65536u) % 32768u);
  }

  // `ran`: the next value as a single-precision number from 0 to 1, both
  // ends included (0 gives 0.0, kMax gives 1.0).
  float ran() { return static_cast<float>(Next()) / static_cast<float>(kMax); }

 private:
  std::uint32_t state_ = kStartState;
};

}  // namespace cueva

#endif  // CONSOLE_CHANCE_H_
