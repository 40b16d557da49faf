// SPDX-License-Identifier: MIT
#include "keeping/journal_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keeping/sha256.h"

namespace cueva {
namespace {

const std::string kCave = Sha256Hex("the cave's bytes");
const std::string kHeader = "cueva journal 1 sha256:" + kCave + "\n";

JournalEntry Line(std::string line) {
  return {InputReader::kRecord, std::move(line)};
}
JournalEntry Pause(std::string line) {
  return {InputReader::kPause, std::move(line)};
}

TEST(JournalFormat, HeaderNamesVersionAndCave) {
  EXPECT_EQ(JournalHeader(kCave), kHeader);
}

// The fingerprint a journal names, read from its whole first line alone.
TEST(JournalFormat, FingerprintOfTheFirstLine) {
  struct Case {
    std::string bytes;
    std::string fingerprint;
  } cases[] = {
      {kHeader + "line SI\n", kCave},
      {kHeader.substr(0, kHeader.size() - 1) + "\r\nline SI\n", kCave},
      {kHeader.substr(0, kHeader.size() - 1), ""},  // cut short
      {"cueva journal 2 sha256:" + kCave + "\n", ""},
      {"go\nno\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JournalFingerprint(c.bytes), c.fingerprint) << c.bytes;
  }
}

// How each line is written, and that it reads back as it was.
TEST(JournalFormat, LinesAreWrittenReadablyAndReadBack) {
  struct Case {
    JournalEntry entry;
    std::string written;
  } cases[] = {
      {Line("SI"), "line SI\n"},
      {Line("COGER CANDIL"), "line COGER CANDIL\n"},
      {Line(""), "line\n"},
      {Line("  N"), "line   N\n"},
      {Pause("go"), "pause go\n"},
      {Pause(""), "pause\n"},
      {Pause("G"), "pause G\n"},
      // A blank at the end is escaped, so that editors keep it.
      {Pause("go "), "pause go\\x20\n"},
      {Line("N  S"), "line N  S\n"},
      {Line("a\\b\\"), "line a\\\\b\\\\\n"},
      {Line("\tX\r"), "line \\tX\\r\n"},
      {Line(std::string("\0\x1b\x7f", 3)), "line \\x00\\x1B\\x7F\n"},
      // Code page 850 in UTF-8; the no-break space and the soft hyphen in
      // escapes.
      {Line("PU\xa5"
            "AL \xa8\xa4"),
       "line PU\u00d1AL \u00bf\u00f1\n"},
      {Line("\xff\xf0"), "line \\xFF\\xF0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(JournalLine(c.entry), c.written);
    JournalContents read = ParseJournal(kHeader + c.written, kCave);
    ASSERT_EQ(read.status, JournalContents::Status::kOk);
    EXPECT_EQ(read.entries, std::vector<JournalEntry>{c.entry});
    EXPECT_EQ(read.lines, std::vector<long>{2});
  }
}

// Every byte value survives being written and read.
TEST(JournalFormat, EveryByteReadsBack) {
  std::string all;
  for (int b = 0; b < 256; ++b) {
    if (b != '\n') all += static_cast<char>(b);
  }
  std::string bytes =
      kHeader + JournalLine(Line(all)) + JournalLine(Pause(all));
  JournalContents read = ParseJournal(bytes, kCave);
  ASSERT_EQ(read.status, JournalContents::Status::kOk);
  EXPECT_EQ(read.entries, (std::vector<JournalEntry>{Line(all), Pause(all)}));
  EXPECT_EQ(read.complete, bytes.size());
}

// What a person may do to a journal and still have it read: line ends of
// CR LF, a digest in capitals, the blank after an empty line's tag, an
// escape in small letters.
TEST(JournalFormat, ReadsWhatEditorsLeave) {
  std::string upper = kCave;
  for (char& c : upper) c = static_cast<char>(std::toupper(c));
  struct Case {
    std::string bytes;
    std::vector<JournalEntry> entries;
  } cases[] = {
      {"cueva journal 1 sha256:" + kCave + "\r\npause go\r\nline SI\r\n",
       {Pause("go"), Line("SI")}},
      {"cueva journal 1 sha256:" + upper + "\nline N\n", {Line("N")}},
      {kHeader + "line \n", {Line("")}},
      {kHeader + "line \\xa4\n", {Line("\xa4")}},
      {kHeader + "line a\u00a0b\n",
       {Line("a\xff"
             "b")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    JournalContents read = ParseJournal(c.bytes, kCave);
    ASSERT_EQ(read.status, JournalContents::Status::kOk);
    EXPECT_EQ(read.entries, c.entries);
  }
}

TEST(JournalFormat, RefusesWithTheLineAtFault) {
  using Status = JournalContents::Status;
  const std::string kOther = Sha256Hex("another cave");
  struct Case {
    std::string bytes;
    Status status;
    long line;
    std::string message;
  } cases[] = {
      {"cueva journal 1 sha256:" + kOther + "\nline N\n", Status::kOtherCave, 1,
       "j:1: a journal of another cave: the data file is not the one it was "
       "kept with"},
      {"cueva journal 2 sha256:" + kCave + "\n", Status::kUnknownVersion, 1,
       "j:1: a journal of version 2, and this program reads version 1"},
      {"cueva journal 12 anything\nline N\n", Status::kUnknownVersion, 1,
       "j:1: a journal of version 12, and this program reads version 1"},
      {"Dear diary,\n", Status::kBadLine, 1, "j:1: not a journal"},
      {"cueva journal 1 sha256:" + kCave.substr(1) + "\n", Status::kBadLine, 1,
       "j:1: not a journal"},
      {"cueva journal 1 sha256:" + kCave + "0\n", Status::kBadLine, 1,
       "j:1: not a journal"},
      {"cueva journal 1 md5:" + kCave + "\n", Status::kBadLine, 1,
       "j:1: not a journal"},
      {"\n", Status::kBadLine, 1, "j:1: not a journal"},
      {kHeader + "line N\nlines N\n", Status::kBadLine, 3,
       "j:3: not a line of a journal"},
      {kHeader + "command N\n", Status::kBadLine, 2,
       "j:2: not a line of a journal"},
      {kHeader + "\n", Status::kBadLine, 2, "j:2: not a line of a journal"},
      {kHeader + "line \\q\n", Status::kBadLine, 2,
       "j:2: not a line of a journal"},
      {kHeader + "line \\x4G\n", Status::kBadLine, 2,
       "j:2: not a line of a journal"},
      {kHeader + "line \\x4\n", Status::kBadLine, 2,
       "j:2: not a line of a journal"},
      {kHeader + "line a\\\n", Status::kBadLine, 2,
       "j:2: not a line of a journal"},
      {kHeader + "line a\tb\n", Status::kBadLine, 2,
       "j:2: not a line of a journal"},
      {kHeader + "line \xa4\n", Status::kBadLine, 2,
       "j:2: not a line of a journal"},
      {kHeader + "line \xc3\n", Status::kBadLine, 2,
       "j:2: not a line of a journal"},
      {kHeader + "line 5 \u20ac\n", Status::kBadLine,
       2,  // not in the code page
       "j:2: not a line of a journal"},
      // A last line that no more bytes could make parse is no cut tail.
      {kHeader + "line N\nxyz", Status::kBadLine, 3,
       "j:3: not a line of a journal"},
      {kHeader + "line \\q", Status::kBadLine, 2,
       "j:2: not a line of a journal"},
      {"Dear", Status::kBadLine, 1, "j:1: not a journal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    JournalContents read = ParseJournal(c.bytes, kCave);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.bad_line, c.line);
    EXPECT_TRUE(read.entries.empty());
    EXPECT_EQ(JournalRefusal("j", read), c.message);
  }
}

// A journal cut at any byte reads as its complete lines, and a line
// appended after those makes a journal that reads whole.
TEST(JournalFormat, CutAtEveryByteKeepsTheCompleteLines) {
  const std::vector<JournalEntry> kEntries = {
      Pause("go"), Line("SI"), Line("COGER \\ \xa4\t"), Pause("G"), Pause("go"),
      Line(""),    Line("N ")};
  std::string sample = kHeader;
  std::vector<std::size_t> ends;  // where each entry's line ends
  for (const JournalEntry& e : kEntries) {
    sample += JournalLine(e);
    ends.push_back(sample.size());
  }
  const JournalEntry kNext = Line("MIRAR");
  for (std::size_t cut = 0; cut <= sample.size(); ++cut) {
    SCOPED_TRACE(cut);
    JournalContents read = ParseJournal(sample.substr(0, cut), kCave);
    ASSERT_EQ(read.status, JournalContents::Status::kOk)
        << JournalRefusal("j", read);
    std::size_t whole = 0;
    while (whole < ends.size() && ends[whole] <= cut) ++whole;
    EXPECT_EQ(read.has_header, cut >= kHeader.size());
    EXPECT_EQ(read.complete, whole > 0         ? ends[whole - 1]
                             : read.has_header ? kHeader.size()
                                               : 0u);
    std::vector<JournalEntry> expected(kEntries.begin(),
                                       kEntries.begin() + whole);
    EXPECT_EQ(read.entries, expected);

    // What the journal does on its next line: drop the cut tail, write the
    // first line if it is missing, append.
    std::string next = sample.substr(0, read.complete);
    if (!read.has_header) next += JournalHeader(kCave);
    next += JournalLine(kNext);
    JournalContents after = ParseJournal(next, kCave);
    ASSERT_EQ(after.status, JournalContents::Status::kOk);
    expected.push_back(kNext);
    EXPECT_EQ(after.entries, expected);
    EXPECT_EQ(after.complete, next.size());
  }
}

}  // namespace
}  // namespace cueva
