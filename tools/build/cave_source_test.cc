// SPDX-License-Identifier: MIT
#include "tools/build/cave_source.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/lib/cave_file.h"

namespace cueva::tools {
namespace {

// A compilation reports every error it finds, whichever pass finds it,
// each at its place.
TEST(CaveSource, ErrorsAreReportedFirstCauseFirst) {
  // A text whose one line cannot be read is not reported empty as well.
  Compiled text =
      CompileSource("location sala = 40\n  long: Una sala \xE2\x82\xAC.\n");
  EXPECT_EQ(FormatDiagnostics("cueva.cave", text.diagnostics),
            "cueva.cave:2:18: error: \"\xE2\x82\xAC\" is not in code page 850, "
            "which the game speaks\n");

  Compiled c = CompileSource(
      "location b\n  N -> nada\nvocabulary\n  verb FLY: X\nmessage 9: x\n");
  EXPECT_EQ(FormatDiagnostics("cueva.cave", c.diagnostics),
            "cueva.cave:2:3: error: no motion named N: the vocabulary "
            "declares motions (motion N: WORDS)\n"
            "cueva.cave:2:8: error: no location named nada\n"
            "cueva.cave:4:8: error: \"FLY\" is no verb: a verb is named "
            "TAKE, DROP, ... or numbered\n"
            "cueva.cave:5:9: error: a name for the message is missing (\"9\" "
            "is none)\n");
}

// The shipped cave is built from its source.
TEST(CaveSource, ShippedCaveIsBuiltFromItsSource) {
  std::string source, data, error;
  ASSERT_TRUE(ReadWholeFile(CUEVA_SHIPPED_SOURCE, &source, &error)) << error;
  ASSERT_TRUE(ReadWholeFile(CUEVA_SHIPPED_CAVE, &data, &error)) << error;
  Compiled c = CompileSource(source);
  ASSERT_TRUE(c.ok) << FormatDiagnostics("cueva.cave", c.diagnostics);
  EXPECT_TRUE(DataFileOf(c.cave) == data)
      << "data/grudat31.dat is not what data/cueva.cave compiles to: "
         "build/cueva-build data/cueva.cave -o data/grudat31.dat";
}

}  // namespace
}  // namespace cueva::tools
