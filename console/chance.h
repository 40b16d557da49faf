// SPDX-License-Identifier: MIT
#ifndef CONSOLE_CHANCE_H_
#define CONSOLE_CHANCE_H_

#include <cstdint>

namespace cueva {

// The game's only source of chance: the sample generator of the ISO C
// standard, with values 0 to 32767.  It is never seeded, so every run draws
// the same sequence and the same input plays the same game.
//
// The engine asks it only whether a value drawn lies below, at most at or
// above a threshold (Below, AtMost, Above): every draw of chance is one such
// comparison.  A Chooser, when one is set, answers in the sequence's place,
// so that a search can try each outcome of each draw; without one (as in
// the game) the sequence answers.
class Chance {
 public:
  static constexpr std::uint32_t kStartState = 1;
  static constexpr int kMax = 32767;

  // How a draw compares the value drawn with its threshold.
  enum class Comparison {
    kBelow,   // value < threshold
    kAtMost,  // value <= threshold
    kAbove,   // value > threshold
  };

  // Decides draws instead of the sequence, which then is not drawn from.
  class Chooser {
   public:
    // Whether the draw's comparison holds.
    virtual bool Choose(Comparison comparison, float threshold) = 0;

   protected:
    ~Chooser() = default;
  };

  // Whether the next value drawn (`ran`) lies below, at most at, or above
  // `threshold`.
  bool Below(float threshold) { return Draw(Comparison::kBelow, threshold); }
  bool AtMost(float threshold) { return Draw(Comparison::kAtMost, threshold); }
  bool Above(float threshold) { return Draw(Comparison::kAbove, threshold); }

  // The next integer, 0 to kMax.
  int Next() {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ / 65536u) % 32768u);
  }

  // `ran`: the next value as a single-precision number from 0 to 1, both
  // ends included (0 gives 0.0, kMax gives 1.0).
  float ran() { return static_cast<float>(Next()) / static_cast<float>(kMax); }

  // Who decides the draws; nullptr (the start) for the sequence.
  void set_chooser(Chooser* chooser) { chooser_ = chooser; }

  // The sequence's place, to save and restore it: kStartState before the
  // first draw.
  std::uint32_t state() const { return state_; }
  void set_state(std::uint32_t state) { state_ = state; }

 private:
  bool Draw(Comparison comparison, float threshold) {
    if (chooser_ != nullptr) return chooser_->Choose(comparison, threshold);
    float value = ran();
    switch (comparison) {
      case Comparison::kBelow: return value < threshold;
      case Comparison::kAtMost: return value <= threshold;
      case Comparison::kAbove: return value > threshold;
    }
    return false;  // Not reached: every comparison returns.
  }

  std::uint32_t state_ = kStartState;
  Chooser* chooser_ = nullptr;
};

}  // namespace cueva

#endif  // CONSOLE_CHANCE_H_
