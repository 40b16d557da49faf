// SPDX-License-Identifier: MIT
#include "tools/check/diagnostics.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/clean_cave.h"
#include "tools/check/data_check.h"

namespace cueva::tools {
namespace {

using testing::CleanCave;
using testing::Diagnostics;
using testing::LineOf;

// The summary counts both kinds, in the singular for one.
TEST(Diagnostics, ReportFormat) {
  CleanCave cave;
  cave.messages[99] = "SOBRA";
  cave.messages.erase(60);
  std::string data = cave.Text();
  EXPECT_EQ(FormatReport("cueva.dat", CheckData(data)),
            "cueva.dat:" + std::to_string(LineOf(data, "SOBRA")) +
                ": warning: message 99 is never spoken\n"
                "cueva.dat: error: message 60 (NOT_UNDERSTOOD), which the game "
                "speaks to a "
                "command it cannot use, is not defined\n"
                "cueva.dat: 1 error, 1 warning\n");
}

}  // namespace
}  // namespace cueva::tools
