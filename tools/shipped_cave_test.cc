// The shipped cave's own rules, beyond what any data file must obey (the
// checker's run on it is a test of its own): it reads well on an 80-column
// console in any code page.

#include <gtest/gtest.h>

#include <string>

#include "tools/cave_file.h"

namespace cueva::tools {
namespace {

CaveFile Shipped() {
  std::string bytes, error;
  EXPECT_TRUE(ReadWholeFile(CUEVA_SHIPPED_CAVE, &bytes, &error)) << error;
  return ReadCave(std::move(bytes));
}

// Upper-case Spanish in plain ASCII, lines of at most 72 columns: every text
// line of the store, as the game prints it.
TEST(ShippedCave, TextIsUpperCaseAsciiOfAtMost72Columns) {
  CaveFile cave = Shipped();
  ASSERT_EQ(cave.outcome, LoadOutcome::kComplete);
  const TextStore& t = cave.db->text;
  int lines = 0;
  for (int k = 1; k <= kTextLines && t.txtlen[k] > 0; ++k, ++lines) {
    std::string line(t.txtbuf[k].data(), static_cast<std::size_t>(t.txtlen[k]));
    SCOPED_TRACE("text line " + std::to_string(k) + ": " + line);
    EXPECT_LE(t.txtlen[k], 72);
    for (char c : line) {
      EXPECT_TRUE(c >= ' ' && c <= '~' && !(c >= 'a' && c <= 'z'))
          << "byte " << static_cast<int>(static_cast<unsigned char>(c));
    }
  }
  EXPECT_GT(lines, 400);  // the whole store was looked at, not an empty one
}

}  // namespace
}  // namespace cueva::tools
