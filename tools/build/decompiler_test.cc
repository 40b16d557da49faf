// SPDX-License-Identifier: MIT
#include "tools/build/decompiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/test_util.h"

namespace cueva::tools {
namespace {

// Message 1 in two lines, the travel section, and the long descriptions
// with no entry but their end record, `long_end`: before the travel section
// or after it.
std::string Cave(bool long_after_travel, const std::string& long_end) {
  testing::DataText data;
  data.Section(6).Text(1, "UNO").Text(1, "DOS").End();
  if (!long_after_travel) data.Section(1).Raw(long_end);
  data.Section(3).Travel(1, 1, {2}).End();
  if (long_after_travel) data.Section(1).Raw(long_end);
  return data.Section(0).str();
}

// The travel section starts the store's lines again from the first, so a
// text section after it is read over the lines stored before: its end
// record, read into the next free line and not stored, leaves that line's
// length as it was with other bytes in it.  Message 1's second line is then
// printed blank, or ending in blanks, which a source cannot say: it is left
// out, or cut, and a note says so.
TEST(Decompiler, NotesALineATextAfterTheTravelSectionFallsOn) {
  struct Case {
    const char* what;
    std::string data;
    std::vector<std::string> text;  // message 1 decompiled
    std::vector<std::string> notes;
  };
  const std::string kNote =
      "message 1 has a line that the game prints blank or ending in blanks, "
      "since a text after the travel section falls on it: it is left out, or "
      "cut, in the source";
  const Case kCases[] = {
      {"no text after the travel section",
       Cave(false, testing::I7(-1)),
       {"UNO", "DOS"},
       {}},
      {"a line printed blank", Cave(true, testing::I7(-1)), {"UNO"}, {kNote}},
      {"a line printed with a blank at its end",
       Cave(true, testing::I7(-1) + "XY"),
       {"UNO", "XY"},
       {kNote}},
  };
  for (const Case& c : kCases) {
    Decompiled d = Decompile(c.data);
    ASSERT_TRUE(d.ok) << c.what << ": " << d.error;
    ASSERT_EQ(d.cave.messages.size(), 1u) << c.what;
    EXPECT_EQ(d.cave.messages[0].text, c.text) << c.what;
    EXPECT_EQ(d.notes, c.notes) << c.what;
  }
}

}  // namespace
}  // namespace cueva::tools
