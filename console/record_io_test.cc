// SPDX-License-Identifier: MIT
#include "console/record_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "testing/fake_platform.h"
#include "testing/reports.h"
#include "testing/test_util.h"

namespace cueva {
namespace {

using testing::RunToEnd;

// The record layer on the fake platform, standard units connected.
struct Layer {
  FakePlatform platform;
  RecordIo io{platform};

  Layer() { io.ConnectStandardUnits(); }

  void OpenData(std::string bytes) {
    platform.data_file = std::move(bytes);
    io.OpenDataFile("grudat31.dat");
  }
};

// What every read fills: twelve integers at most, 100 characters at most.
struct Fields {
  std::array<int, 12> ints{};
  std::array<char, 100> chars{};

  std::string Chars(std::size_t n) const {
    return std::string(chars.data(), n);
  }
};

void ReadInto(RecordIo& io, int unit, const InLayout& layout, Fields& f) {
  io.Read(unit, layout, f.ints.data(), f.chars.data());
}

using testing::OpenReport;
using testing::ReadReport;
constexpr std::string_view kData = testing::kDataUnitName;
constexpr std::string_view kStdin = testing::kStdinUnitName;

// The integer field rule, read with "(12I7)" so that the second field shows
// where the first one ended.  The line is followed by a line feed.
struct IntCase {
  std::string_view line;
  int first;
  int second;
  bool fails;
};

const IntCase kIntCases[] = {
    {"      5", 5, 0, false},
    {"5      ", 5, 0, false},
    {"5", 5, 0, false},
    {"  1 2  ", 12, 0, false},
    {"1  2   ", 12, 0, false},
    {"+12", 12, 0, false},
    {"0000012", 12, 0, false},
    {"-  3", -3, 0, false},
    {"  -12  ", -12, 0, false},
    {"9999999", 9999999, 0, false},
    {"-999999", -999999, 0, false},
    {"", 0, 0, false},
    {"       ", 0, 0, false},
    {"-", 0, 0, false},
    {"+      7", 0, 7, false},
    {"12,34", 12, 34, false},
    {",5", 0, 5, false},
    {"  ,    9", 0, 9, false},
    {"123456789", 1234567, 89, false},
    {"      1      2", 1, 2, false},
    {"5\r", 5, 0, false},  // CR LF: the carriage return is dropped
    {"5-", 0, 0, true},
    {"3.0", 0, 0, true},
    {".", 0, 0, true},
    {"\t5", 0, 0, true},
    {"  x", 0, 0, true},
    {"+-3", 0, 0, true},
    {"12a4567", 0, 0, true},
    {"5\r7", 0, 0, true},  // a lone carriage return is an ordinary byte
    {"      1      x", 0, 0, true},
};

// A record is read from the buffer as a whole line when it fits there, and
// byte by byte from the stream when it does not: blanks past the buffer's
// size send each case down the second way too, where the rule must read the
// same.
constexpr std::size_t kLongerThanBuffer = 5000;

TEST(RecordIo, IntegerFieldRule) {
  for (bool whole_line : {true, false})
    for (const IntCase& c : kIntCases) {
      SCOPED_TRACE(::testing::PrintToString(std::string(c.line)) +
                   (whole_line ? " as a whole line" : " byte by byte"));
      Layer layer;
      std::string line(c.line);
      if (!whole_line) {
        // Blanks after the fields, and before a carriage return that ends
        // the line, read as the line end reads.
        bool cr = line.ends_with('\r');
        if (cr) line.pop_back();
        line.resize(kLongerThanBuffer, ' ');
        if (cr) line += '\r';
      }
      layer.OpenData(line + "\n");
      Fields f;
      auto ended =
          RunToEnd([&] { ReadInto(layer.io, kDataUnit, kTravelLayout, f); });
      if (c.fails) {
        ASSERT_TRUE(ended);
        EXPECT_TRUE(ended->aborted);
        EXPECT_EQ(
            layer.platform.err,
            ReadReport("fmt: read unexpected character", kData, "(12I7)"));
      } else {
        ASSERT_FALSE(ended) << layer.platform.err;
        EXPECT_EQ(f.ints[0], c.first);
        EXPECT_EQ(f.ints[1], c.second);
        for (std::size_t i = 2; i < 12; ++i) EXPECT_EQ(f.ints[i], 0);
      }
    }
}

// Each record is one line: what lies beyond the layout is skipped with its
// line end, and the next read begins on the next line.
TEST(RecordIo, ReadSkipsRestOfLine) {
  Layer layer;
  layer.OpenData("      4 and anything, even x.\n     -3\r\n");
  Fields f;
  ReadInto(layer.io, kDataUnit, kSectionLayout, f);
  EXPECT_EQ(f.ints[0], 4);
  ReadInto(layer.io, kDataUnit, kSectionLayout, f);
  EXPECT_EQ(f.ints[0], -3);
  EXPECT_EQ(layer.io.data_line(), 2);
}

// TryRead returns the failure instead of ending the process, and writes no
// report; after an unexpected character SkipRecord goes on with the next
// line, and the end of the file is then met at the start of a read.
TEST(RecordIo, TryReadReturnsTheFailure) {
  Layer layer;
  layer.OpenData("      1    2.0      3\n      4\n      5");
  Fields f;
  auto& io = layer.io;
  EXPECT_EQ(io.TryRead(kDataUnit, kTravelLayout, f.ints.data(), nullptr),
            ReadResult::kUnexpected);
  EXPECT_EQ(f.ints[0], 1);
  io.SkipRecord(kDataUnit);
  EXPECT_EQ(io.TryRead(kDataUnit, kSectionLayout, f.ints.data(), nullptr),
            ReadResult::kOk);
  EXPECT_EQ(f.ints[0], 4);
  EXPECT_EQ(io.data_line(), 2);
  EXPECT_EQ(io.TryRead(kDataUnit, kSectionLayout, f.ints.data(), nullptr),
            ReadResult::kOk);
  EXPECT_EQ(f.ints[0], 5);
  EXPECT_EQ(io.TryRead(kDataUnit, kSectionLayout, f.ints.data(), nullptr),
            ReadResult::kEndAtStart);

  Layer short_record;
  short_record.OpenData("     1");
  EXPECT_EQ(short_record.io.TryRead(kDataUnit, kSectionLayout, f.ints.data(),
                                    nullptr),
            ReadResult::kEndInField);
  EXPECT_EQ(layer.platform.err, "");
  EXPECT_EQ(short_record.platform.err, "");
}

// How the end of the data file meets a read: two reads of the layout, the
// file ending as given.  An empty `first` means the first read succeeds.
struct EndCase {
  std::string_view bytes;
  const InLayout* layout;
  std::string_view first;
  std::string_view second;
};

const EndCase kEndCases[] = {
    // Complete fields before the end: accepted, then the read cannot begin.
    {"      0", &kSectionLayout, "", "read start: end of file"},
    {"   1001LAMPA", &kWordLayout, "", "read start: end of file"},
    // With its line end, the next read begins and meets the end in a field.
    {"      0\n", &kSectionLayout, "", "fmt: end of file"},
    // The end inside a field, also after a digit that completed the value.
    {"0", &kSectionLayout, "fmt: end of file", ""},
    {"     -", &kSectionLayout, "fmt: end of file", ""},
    {"   1001LAMP", &kWordLayout, "fmt: end of file", ""},
    {"      3", &kTextLayout, "fmt: end of file", ""},
    {"", &kSectionLayout, "fmt: end of file", ""},
    // A character the rule refuses fails at once, whatever follows it.
    {"x", &kSectionLayout, "fmt: read unexpected character", ""},
    // After the first column a refused character does not end the field: it
    // is read to its end, and the end of the file inside it is what fails.
    {"  12x4", &kSectionLayout, "fmt: end of file", ""},
};

TEST(RecordIo, EndOfDataFile) {
  for (const EndCase& c : kEndCases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.bytes)));
    Layer layer;
    layer.OpenData(std::string(c.bytes));
    Fields f;
    auto ended = RunToEnd([&] {
      ReadInto(layer.io, kDataUnit, *c.layout, f);
      if (c.first.empty()) {
        EXPECT_EQ(layer.platform.err, "");
        ReadInto(layer.io, kDataUnit, *c.layout, f);
      }
    });
    ASSERT_TRUE(ended);
    EXPECT_TRUE(ended->aborted);
    std::string_view failure = c.first.empty() ? c.second : c.first;
    EXPECT_EQ(layer.platform.err, ReadReport(failure, kData, c.layout->text));
  }
}

// The same for command lines: a last line without a line end is carried out
// only when it fills the 20 columns of "(4A5)".
TEST(RecordIo, EndOfStandardInput) {
  struct Case {
    std::string_view input;
    int reads;  // how many lines are read before the failure
    std::string_view failure;
  } cases[] = {
      {"", 0, "fmt: end of file"},
      {"mira", 0, "fmt: end of file"},
      {"nineteen characters", 0, "fmt: end of file"},
      {"twenty characters!!!", 1, "read start: end of file"},
      {"a line of more than twenty", 1, "read start: end of file"},
      {"norte\n", 1, "fmt: end of file"},
      {"norte\nmira", 1, "fmt: end of file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.input)));
    Layer layer;
    layer.platform.stdin_bytes = c.input;
    Fields f;
    int reads = 0;
    auto ended = RunToEnd([&] {
      for (;;) {
        ReadInto(layer.io, kInputUnit, kCommandLayout, f);
        ++reads;
      }
    });
    ASSERT_TRUE(ended);
    EXPECT_TRUE(ended->aborted);
    EXPECT_EQ(reads, c.reads);
    EXPECT_EQ(layer.platform.err, ReadReport(c.failure, kStdin, "(4A5)"));
  }
}

// Character fields take the bytes as they are; columns beyond the line end
// read as blanks.
TEST(RecordIo, CharacterFieldRule) {
  struct Case {
    std::string_view line;
    std::string_view items;  // the 20 characters of "(4A5)"
  } cases[] = {
      {"ab, \tXyZ!", "ab, \tXyZ!           "},
      {"dos tres", "dos tres            "},
      {"", "                    "},
      {"a\rb", "a\rb                 "},
      {"\xA4\xA5 x\x1A", "\xA4\xA5 x\x1A               "},
      {"columns one to twenty, not more", "columns one to twent"},
  };
  for (bool whole_line : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::PrintToString(std::string(c.line)) +
                   (whole_line ? " as a whole line" : " byte by byte"));
      Layer layer;
      std::string line(c.line);
      if (!whole_line) {
        // Blanks up to column 20 read as the line end reads; what follows
        // them is skipped.
        line.resize(std::max<std::size_t>(line.size(), 20), ' ');
        line.resize(std::max(line.size(), kLongerThanBuffer), '.');
      }
      layer.platform.stdin_bytes = line + "\nnext\n";
      Fields f;
      ReadInto(layer.io, kInputUnit, kCommandLayout, f);
      EXPECT_EQ(f.Chars(20), c.items);
      ReadInto(layer.io, kInputUnit, kCommandLayout, f);
      EXPECT_EQ(f.Chars(20), "next                ");
    }
}

// A line end met by a field ends every later field of the record too.
TEST(RecordIo, LineEndMeetsFields) {
  Layer layer;
  layer.OpenData(
      "      7\n"
      "     12thirteen text\n"
      "     30" +
      std::string(100, 'x') + "beyond\n");
  Fields f;
  ReadInto(layer.io, kDataUnit, kWordLayout, f);
  EXPECT_EQ(f.ints[0], 7);
  EXPECT_EQ(f.Chars(5), "     ");
  ReadInto(layer.io, kDataUnit, kTextLayout, f);
  EXPECT_EQ(f.ints[0], 12);
  EXPECT_EQ(f.Chars(100), "thirteen text" + std::string(87, ' '));
  ReadInto(layer.io, kDataUnit, kTextLayout, f);
  EXPECT_EQ(f.ints[0], 30);
  EXPECT_EQ(f.Chars(100), std::string(100, 'x'));
}

// Output layouts: every write ends at least one record; a layout ending in
// "/" adds an empty one.
TEST(RecordIo, OutputLayouts) {
  auto word = [](std::string_view w) { return OutItem{0, w}; };
  auto count = [](int n) { return OutItem{n, {}}; };
  const std::string kWhatToDo = " \xA8QUE QUIERES QUE HAGA CON :     ";
  // "(4A1)": fields that the items may not fill.
  constexpr OutPiece kFourChars[] = {{OutPiece::kChars, 1, {}},
                                     {OutPiece::kChars, 1, {}},
                                     {OutPiece::kChars, 1, {}},
                                     {OutPiece::kChars, 1, {}}};
  struct Case {
    std::string_view name;
    OutLayout layout;
    std::vector<OutItem> items;
    std::string expected;
  } cases[] = {
      {"(/)", kBlankPairLayout, {}, "\n\n"},
      {"(4A1) 3 items", kFourChars, {word("a"), word(" "), word("c")}, "a c\n"},
      {"(4A1) no items", kFourChars, {}, "\n"},
      {"dwarves 2",
       kDwarfCountLayout,
       {count(2)},
       " AHORA HAY  2 AMENAZANTES ENANOS PEQUENOS EN LA        SALA CONTIGO "
       ".\n\n"},
      {"dwarves 100",
       kDwarfCountLayout,
       {count(100)},
       " AHORA HAY ** AMENAZANTES ENANOS PEQUENOS EN LA        SALA CONTIGO "
       ".\n\n"},
      {"knives 3",
       kKnivesLayout,
       {count(3)},
       "  3 DE ELLOS TE TIRAN CUCHILLOS!\n\n"},
      {"knives 12",
       kKnivesLayout,
       {count(12)},
       " 12 DE ELLOS TE TIRAN CUCHILLOS!\n\n"},
      {"hits 0", kHitsLayout, {count(0)}, "  0 TE ALCANZAN    .\n\n"},
      {"hits -5", kHitsLayout, {count(-5)}, " -5 TE ALCANZAN    .\n\n"},
      {"hits -10", kHitsLayout, {count(-10)}, " ** TE ALCANZAN    .\n\n"},
      {"hits 99", kHitsLayout, {count(99)}, " 99 TE ALCANZAN    .\n\n"},
      {"what", kWhatLayout, {word("ZUFR ")}, "  ZUFR  QUE ?\n\n"},
      {"what long",
       kWhatLongLayout,
       {word("MURCI"), word("ELAGO")},
       " MURCIELAGO QUE ?\n\n"},
      {"not here",
       kNotHereLayout,
       {word("LAMPA")},
       "YO NO VEO LAMPA AQUI.\n\n"},
      {"not here long",
       kNotHereLongLayout,
       {word("LINTE"), word("RNA  ")},
       "YO NO VEO LINTERNA   AQUI.\n\n"},
      {"what to do",
       kWhatToDoLayout,
       {word("COGE ")},
       kWhatToDo + "COGE ?\n\n"},
      {"what to do long",
       kWhatToDoLongLayout,
       {word("ENCIE"), word("NDE  ")},
       kWhatToDo + "ENCIENDE  ?\n\n"},
      // Items used up: the layout is finished up to its next field.
      {"dwarves, no count", kDwarfCountLayout, {}, " AHORA HAY \n"},
      {"what long, one word", kWhatLongLayout, {word("MURCI")}, " MURCI\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Layer layer;
    layer.io.Write(c.layout, c.items);
    layer.io.CloseAll();
    EXPECT_EQ(layer.platform.out, c.expected);
  }
}

// "(100A)" writes exactly the characters it is given, bytes of value 0
// included, and nothing pads the record.
TEST(RecordIo, LineLayoutWritesItsCharacters) {
  Layer layer;
  layer.io.WriteLine("abc");
  layer.io.WriteLine("");
  layer.io.WriteLine(std::string_view("a\0b  ", 5));
  layer.io.WriteLine(std::string(100, '#'));
  layer.io.CloseAll();
  EXPECT_EQ(layer.platform.out, "abc\n\n" + std::string("a\0b  \n", 6) +
                                    std::string(100, '#') + "\n");
}

// Standard output is flushed at every record end while it is a terminal, and
// otherwise only when the units are closed.
TEST(RecordIo, FlushesStdoutOnlyWhenTerminal) {
  for (bool terminal : {true, false}) {
    SCOPED_TRACE(terminal);
    FakePlatform platform;
    platform.stdout_terminal = terminal;
    RecordIo io(platform);
    io.ConnectStandardUnits();
    io.WriteLine("uno");
    EXPECT_EQ(platform.out, terminal ? "uno\n" : "");
    io.WriteBlankPair();
    EXPECT_EQ(platform.out, terminal ? "uno\n\n\n" : "");
    io.CloseAll();
    EXPECT_EQ(platform.out, "uno\n\n\n");
  }
}

// The fatal report ends the process through Abort, after the units are
// closed: the data file is closed and buffered output is written out.
TEST(RecordIo, FatalReportClosesUnitsAndAborts) {
  struct Case {
    std::string_view name;
    std::optional<std::string> data;
    bool readable;
    std::string report;
  } cases[] = {
      {"empty data file", "", true,
       ReadReport("fmt: end of file", kData, "(I7)")},
      {"missing data file", std::nullopt, true,
       ReadReport("fmt: end of file", kData, "(I7)")},
      {"unreadable data file", "      0\n", false,
       ReadReport("read start: can't read file", kData, "(I7)")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Layer layer;
    layer.platform.data_file = c.data;
    layer.platform.data_readable = c.readable;
    layer.io.WriteLine("antes");
    layer.io.OpenDataFile("grudat31.dat");
    EXPECT_TRUE(layer.platform.data_open);
    Fields f;
    auto ended =
        RunToEnd([&] { ReadInto(layer.io, kDataUnit, kSectionLayout, f); });
    ASSERT_TRUE(ended);
    EXPECT_TRUE(ended->aborted);
    EXPECT_EQ(layer.platform.err, c.report);
    EXPECT_EQ(layer.platform.out, "antes\n");
    EXPECT_FALSE(layer.platform.data_open);
    EXPECT_EQ(layer.platform.data_file, c.data ? *c.data : "");
  }
}

// A data file that can be neither opened nor created: the system's text, no
// layout line, and the operation of an open.  Trailing blanks of the name
// are not part of it.
TEST(RecordIo, OpenFailure) {
  Layer layer;
  layer.platform.data_creatable = false;
  layer.io.WriteLine("antes");
  auto ended = RunToEnd([&] { layer.io.OpenDataFile("grudat31.dat   "); });
  ASSERT_TRUE(ended);
  EXPECT_TRUE(ended->aborted);
  EXPECT_EQ(layer.platform.err, OpenReport("Permission denied"));
  EXPECT_EQ(layer.platform.out, "antes\n");
}

// An interrupt or termination request noticed by a read ends the process
// normally: its line, the units closed, status 1.
TEST(RecordIo, SignalDuringReadEndsNormally) {
  for (Signal signal : {Signal::kInterrupt, Signal::kTerminate}) {
    Layer layer;
    layer.platform.stdin_bytes = "norte\nsur\n";
    layer.platform.signal_at_stdin = 6;
    layer.platform.signal_kind = signal;
    layer.io.WriteLine("antes");
    Fields f;
    ReadInto(layer.io, kInputUnit, kCommandLayout, f);
    auto ended =
        RunToEnd([&] { ReadInto(layer.io, kInputUnit, kCommandLayout, f); });
    ASSERT_TRUE(ended);
    EXPECT_FALSE(ended->aborted);
    EXPECT_EQ(ended->status, 1);
    EXPECT_EQ(layer.platform.err,
              signal == Signal::kInterrupt ? "Interrupt\n" : "Killed\n");
    EXPECT_EQ(layer.platform.out, "antes\n");
  }
}

// Reads of one record must not depend on how the stream hands its bytes
// over, CR LF pairs split between two reads included.
TEST(RecordIo, ReadsAcrossSmallChunks) {
  Layer layer;
  layer.platform.read_chunk = 1;
  layer.OpenData("      5\r\n     12uno\r\n\r\n      7");
  Fields f;
  ReadInto(layer.io, kDataUnit, kSectionLayout, f);
  EXPECT_EQ(f.ints[0], 5);
  ReadInto(layer.io, kDataUnit, kTextLayout, f);
  EXPECT_EQ(f.ints[0], 12);
  EXPECT_EQ(f.Chars(4), "uno ");
  ReadInto(layer.io, kDataUnit, kSectionLayout, f);
  EXPECT_EQ(f.ints[0], 0);
  ReadInto(layer.io, kDataUnit, kSectionLayout, f);
  EXPECT_EQ(f.ints[0], 7);
  EXPECT_EQ(layer.io.data_line(), 4);
}

}  // namespace
}  // namespace cueva
