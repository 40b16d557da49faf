// SPDX-License-Identifier: MIT
#include "tools/build/skeleton.h"

#include <gtest/gtest.h>

#include "tools/build/cave_source.h"
#include "tools/check/data_check.h"

namespace cueva::tools {
namespace {

// The skeleton compiles, and the checker passes it without an error or a
// warning.
TEST(Skeleton, ChecksClean) {
  Compiled c = CompileSource(SkeletonSource());
  ASSERT_TRUE(c.ok) << FormatDiagnostics("cueva.cave", c.diagnostics);
  EXPECT_EQ(FormatReport("grudat31.dat", CheckData(DataFileOf(c.cave))),
            "grudat31.dat: 0 errors, 0 warnings\n");
}

}  // namespace
}  // namespace cueva::tools
