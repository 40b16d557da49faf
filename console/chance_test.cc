// SPDX-License-Identifier: MIT
#include "console/chance.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace cueva
