// SPDX-License-Identifier: MIT
#include "tools/check/data_check.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/clean_cave.h"

namespace cueva::tools {
namespace {

using testing::CleanCave;

TEST(DataCheck, SmallCaveIsClean) {
  CleanCave cave;
  CheckResult result = CheckData(cave.Text());
  EXPECT_EQ(FormatReport("grudat31.dat", result),
            "grudat31.dat: 0 errors, 0 warnings\n");
}

}  // namespace
}  // namespace cueva::tools
