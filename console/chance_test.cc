// SPDX-License-Identifier: MIT
#include "console/chance.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace cueva {
namespace {

// The published first values of the ISO C sample generator from state 1.
TEST(Chance, FirstValuesOfSampleGenerator) {
  const int kExpected[] = {16838, 5758,  10113, 17515, 31051,
                           5627,  23010, 7419,  16212, 4086};
  Chance chance;
  for (int expected : kExpected) EXPECT_EQ(chance.Next(), expected);
}

// `ran` is the integer divided by 32767: both ends of [0, 1] are reached
// exactly.  Two sources drawn in step show the integer behind each value.
TEST(Chance, RanIsDrawDividedByMax) {
  Chance ints;
  Chance reals;
  bool seen_zero = false;
  bool seen_max = false;
  for (int i = 0; i < (1 << 20) && !(seen_zero && seen_max); ++i) {
    int n = ints.Next();
    float r = reals.ran();
    ASSERT_GE(n, 0);
    ASSERT_LE(n, Chance::kMax);
    ASSERT_EQ(r, static_cast<float>(n / 32767.0)) << "n = " << n;
    if (n == 0) {
      seen_zero = true;
      EXPECT_EQ(r, 0.0f);
    }
    if (n == Chance::kMax) {
      seen_max = true;
      EXPECT_EQ(r, 1.0f);
    }
  }
  EXPECT_TRUE(seen_zero);
  EXPECT_TRUE(seen_max);
}

// Each comparison is the one of `ran` with the threshold, drawn from the same
// place of the sequence; a threshold on a value that the sequence reaches
// shows that below and at most differ exactly there.
TEST(Chance, ComparisonsDrawOneValueEach) {
  const float kThresholds[] = {0.05f, 0.25f, 0.5f, 0.8f,
                               static_cast<float>(5758) / Chance::kMax};
  for (float threshold : kThresholds) {
    Chance values, below, at_most, above;
    for (int i = 0; i < 1000; ++i) {
      float r = values.ran();
      ASSERT_EQ(below.Below(threshold), r < threshold) << i;
      ASSERT_EQ(at_most.AtMost(threshold), r <= threshold) << i;
      ASSERT_EQ(above.Above(threshold), r > threshold) << i;
    }
    EXPECT_EQ(below.state(), values.state());
    EXPECT_EQ(at_most.state(), values.state());
    EXPECT_EQ(above.state(), values.state());
  }
}

// A chooser decides every draw, is told its comparison and threshold, and
// the sequence stays where it was; without it again, the sequence goes on.
TEST(Chance, ChooserDecidesInsteadOfTheSequence) {
  struct Recorder final : Chance::Chooser {
    bool Choose(Chance::Comparison comparison, float threshold) override {
      seen.push_back({comparison, threshold});
      return answer;
    }
    bool answer = true;
    std::vector<std::pair<Chance::Comparison, float>> seen;
  } recorder;
  Chance chance;
  chance.Next();
  std::uint32_t place = chance.state();
  chance.set_chooser(&recorder);
  EXPECT_TRUE(chance.Below(0.0f));
  recorder.answer = false;
  EXPECT_FALSE(chance.Above(0.0f));
  EXPECT_FALSE(chance.AtMost(1.0f));
  using C = Chance::Comparison;
  EXPECT_EQ(recorder.seen,
            (std::vector<std::pair<C, float>>{
                {C::kBelow, 0.0f}, {C::kAbove, 0.0f}, {C::kAtMost, 1.0f}}));
  EXPECT_EQ(chance.state(), place);
  chance.set_chooser(nullptr);
  EXPECT_EQ(chance.Next(), 5758);  // the second value of the sequence
}

}  // namespace
}  // namespace cueva
