// SPDX-License-Identifier: MIT
#include "database/loader.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "testing/fake_platform.h"
#include "testing/reports.h"
#include "testing/test_util.h"

namespace cueva {

// The name of a way of reading records, for the tests' parameters.
void PrintTo(RecordPath path, std::ostream* out) {
  *out << (path == RecordPath::kFast ? "kFast" : "kGeneral");
}

namespace {

using testing::DataText;
using testing::RunToEnd;

const std::string kResumed(testing::kPauseResumed);

// The notice and the prompt of a pause.
std::string Pause(std::string_view text) {
  return testing::PauseNotice(text) + std::string(testing::kPausePrompt);
}

// The fatal report of a failed read of the data file.
std::string ReadReport(std::string_view failure, std::string_view layout) {
  return testing::ReadReport(failure, testing::kDataUnitName, layout);
}

// One run of the loader on the fake platform, reading its records the way
// given.  Standard output is a terminal, so what speak prints is at once in
// platform.out.
struct Loaded {
  FakePlatform platform;
  RecordIo io{platform};
  std::unique_ptr<Database> db = std::make_unique<Database>();
  std::optional<ProcessEnded> ended;  // nullopt: loaddata returned

  // Loads `data`, answering pauses with `answers`.
  Loaded(RecordPath path, std::optional<std::string> data,
         std::string answers = "") {
    platform.data_file = std::move(data);
    platform.stdin_bytes = std::move(answers);
    platform.stdin_terminal = true;
    platform.stdout_terminal = true;
    io.ConnectStandardUnits();
    ended = RunToEnd([&] { loaddata(io, *db, kDataFileName, path); });
  }
  Loaded(RecordPath path, const DataText& data) : Loaded(path, data.str()) {}

  // Loading returned, and wrote nothing.
  ::testing::AssertionResult Clean() const {
    if (ended || !platform.err.empty()) {
      return ::testing::AssertionFailure() << "loading ended: " << platform.err;
    }
    return ::testing::AssertionSuccess();
  }

  std::string Spoken(int message) {
    platform.out.clear();
    speak(io, db->text, message);
    return platform.out;
  }

  std::string Line(int k) const {
    auto i = static_cast<std::size_t>(k);
    return std::string(db->text.txtbuf[i].data(),
                       static_cast<std::size_t>(db->text.txtlen[i]));
  }
};

// Every loader test runs on both ways of reading records: each must load
// what the test expects.
class Loader : public ::testing::TestWithParam<RecordPath> {};

std::string PathName(const ::testing::TestParamInfo<RecordPath>& param) {
  return param.param == RecordPath::kFast ? "Fast" : "General";
}
INSTANTIATE_TEST_SUITE_P(BothPaths, Loader,
                         ::testing::Values(RecordPath::kFast,
                                           RecordPath::kGeneral),
                         PathName);

// Which index table a section fills; every number but 1 to 6 reads as the
// short descriptions.
TEST_P(Loader, SectionNumberChoosesTable) {
  struct Case {
    int section;
    char table;  // m msgstart, l roomlong, s roomshort, o objtext
  } cases[] = {{1, 'l'}, {2, 's'},  {5, 'o'},  {6, 'm'},
               {7, 's'}, {-1, 's'}, {-5, 's'}, {99, 's'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    Loaded run(GetParam(),
               DataText().Section(c.section).Text(3, "TRES").End().Section(0));
    ASSERT_TRUE(run.Clean());
    const TextStore& t = run.db->text;
    EXPECT_EQ(t.msgstart[3], c.table == 'm' ? 1 : 0);
    EXPECT_EQ(t.roomlong[3], c.table == 'l' ? 1 : 0);
    EXPECT_EQ(t.roomshort[3], c.table == 's' ? 1 : 0);
    EXPECT_EQ(t.objtext[3], c.table == 'o' ? 1 : 0);
    EXPECT_EQ(run.Line(1), "TRES");
  }
}

// Loading ends at the section-0 record, which a blank record is too; what
// follows it is never read.
TEST_P(Loader, EndsAtSectionZero) {
  for (std::string_view end : {"      0", "       ", "", "0"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(end)));
    Loaded run(GetParam(),
               DataText().Section(6).Text(1, "UNO").End().Raw(end).Raw(
                   "not a number"));
    ASSERT_TRUE(run.Clean());
    EXPECT_EQ(run.Spoken(1), "UNO\n\n\n");
  }
}

// Entries 3, 4, 3: the second line of 3 is chained to the line just before
// it, which is message 4's.
TEST_P(Loader, RepeatedEntryChainsToLineBefore) {
  Loaded run(GetParam(), DataText()
                             .Section(6)
                             .Text(3, "TRES")
                             .Text(4, "CUATRO")
                             .Text(3, "TRES OTRA VEZ")
                             .End()
                             .Section(0));
  ASSERT_TRUE(run.Clean());
  EXPECT_EQ(run.Spoken(3), "TRES\n\n\n");
  EXPECT_EQ(run.Spoken(4), "CUATRO\nTRES OTRA VEZ\n\n\n");
}

// A later section with an entry number already given keeps the first line
// of that entry and chains its line to the one stored before it.
TEST_P(Loader, LaterSectionRepeatingEntry) {
  Loaded run(GetParam(), DataText()
                             .Section(2)
                             .Text(8, "CORTA")
                             .Text(9, "NUEVE")
                             .End()
                             .Section(7)
                             .Text(8, "SIETE")
                             .End()
                             .Section(0));
  ASSERT_TRUE(run.Clean());
  EXPECT_EQ(run.db->text.roomshort[8], 1);
  EXPECT_EQ(run.db->text.roomshort[9], 2);
  EXPECT_EQ(run.db->text.txtmore[2], 3);
  EXPECT_EQ(run.db->text.txtmore[1], 0);
}

// A line's length is the column of its last non-blank character within the
// 100 text columns; blanks before the text are kept, bytes beyond column 107
// are not read.
TEST_P(Loader, TextLineLength) {
  Loaded run(GetParam(), DataText()
                             .Section(6)
                             .Text(1, "TRECE LETRAS.")
                             .Text(2, "      SEIS BLANCOS ANTES   ")
                             .Text(3, std::string(99, 'x') + "y" + "MAS ALLA")
                             .Text(4, std::string(99, ' ') + "z")
                             .Text(5, "AB\rCD")
                             .End()
                             .Section(0));
  ASSERT_TRUE(run.Clean());
  const TextStore& t = run.db->text;
  EXPECT_EQ(t.txtlen[1], 13);
  EXPECT_EQ(run.Line(2), "      SEIS BLANCOS ANTES");
  EXPECT_EQ(run.Line(3), std::string(99, 'x') + "y");
  EXPECT_EQ(t.txtlen[4], 100);
  EXPECT_EQ(run.Line(5), "AB\rCD");  // a carriage return alone is text
  EXPECT_EQ(run.Spoken(2), "      SEIS BLANCOS ANTES\n\n\n");
}

// Object descriptions: 1-199 name one state, 201-300 both states at once.
TEST_P(Loader, ObjectDescriptionNumbers) {
  Loaded run(GetParam(), DataText()
                             .Section(5)
                             .Text(205, "AMBOS ESTADOS")
                             .Text(105, "ESTADO UNO")
                             .Text(6, "SEIS CERO")
                             .Text(106, "SEIS UNO")
                             .Text(300, "CIEN")
                             .End()
                             .Section(0));
  ASSERT_TRUE(run.Clean());
  const TextStore& t = run.db->text;
  EXPECT_EQ(t.objtext[5], 1);
  EXPECT_EQ(t.objtext[105], 1);
  EXPECT_EQ(t.txtmore[1], 2);  // 105 found its slot taken: a second line
  EXPECT_EQ(t.objtext[6], 3);
  EXPECT_EQ(t.objtext[106], 4);
  EXPECT_EQ(t.txtmore[3], 0);
  EXPECT_EQ(t.objtext[100], 5);
  EXPECT_EQ(t.objtext[200], 5);
}

TEST_P(Loader, ObjectStateOneOnly) {
  Loaded run(GetParam(),
             DataText().Section(5).Text(105, "SOLO UNO").End().Section(0));
  ASSERT_TRUE(run.Clean());
  EXPECT_EQ(run.db->text.objtext[5], 0);
  EXPECT_EQ(run.db->text.objtext[105], 1);
}

int Entry(int destination, int motion) {
  return destination * kMotionModulus + motion;
}

// Travel records of one location extend its list; only the last entry of a
// list is negative.
TEST_P(Loader, TravelRecordsOfOneLocation) {
  Loaded run(
      GetParam(),
      DataText()
          .Section(3)
          .Travel(5, 2, {10, 11})
          .Travel(5, 7, {12})
          .Travel(9, 313, {1, 0, 5000})  // after the first 0, nothing counts
          .End()
          .Section(0));
  ASSERT_TRUE(run.Clean());
  const Database& d = *run.db;
  EXPECT_EQ(d.trvfirst[5], 1);
  EXPECT_EQ(d.trvent[1], Entry(2, 10));
  EXPECT_EQ(d.trvent[2], Entry(2, 11));
  EXPECT_EQ(d.trvent[3], -Entry(7, 12));
  EXPECT_EQ(d.trvfirst[9], 4);
  EXPECT_EQ(d.trvent[4], -Entry(313, 1));
  EXPECT_EQ(d.trvent[5], 0);
}

// Locations 5, 6, 5: the third record takes the end mark off 6's list,
// which runs on into it; 5's list keeps only the first record's entries.
TEST_P(Loader, TravelRecordsOutOfOrder) {
  Loaded run(GetParam(), DataText()
                             .Section(3)
                             .Travel(5, 2, {10, 11})
                             .Travel(6, 3, {20})
                             .Travel(5, 4, {30, 31})
                             .End()
                             .Section(0));
  ASSERT_TRUE(run.Clean());
  const Database& d = *run.db;
  EXPECT_EQ(d.trvfirst[5], 1);
  EXPECT_EQ(d.trvfirst[6], 3);
  const int expected[] = {0,
                          Entry(2, 10),
                          -Entry(2, 11),
                          Entry(3, 20),
                          Entry(4, 30),
                          -Entry(4, 31)};
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(d.trvent[i], expected[i]) << i;
}

// A record without motions for a location that has entries changes nothing:
// the sign of the entry before it is turned twice.
TEST_P(Loader, TravelRecordWithoutMotions) {
  Loaded run(GetParam(), DataText()
                             .Section(3)
                             .Travel(5, 2, {10})
                             .Travel(5, 9, {0, 44})
                             .Travel(6, 3, {20})
                             .End()
                             .Section(0));
  ASSERT_TRUE(run.Clean());
  EXPECT_EQ(run.db->trvent[1], -Entry(2, 10));
  EXPECT_EQ(run.db->trvent[2], -Entry(3, 20));
  EXPECT_EQ(run.db->trvfirst[6], 2);
}

// The fill counter starts again at 1 with the travel section, so text after
// it is stored after the last travel entry.
TEST_P(Loader, TextAfterTravelSection) {
  Loaded run(GetParam(), DataText()
                             .Section(6)
                             .Text(1, "ANTES")
                             .End()
                             .Section(3)
                             .Travel(1, 2, {3, 4, 5})
                             .End()
                             .Section(6)
                             .Text(2, "DESPUES")
                             .End()
                             .Section(0));
  ASSERT_TRUE(run.Clean());
  EXPECT_EQ(run.db->text.msgstart[1], 1);
  EXPECT_EQ(run.db->text.msgstart[2], 4);
  EXPECT_EQ(run.Spoken(2), "DESPUES\n\n\n");
}

// A data file with the lines of a long description and of everything else.
DataText Lines(int before_travel, int travel_entries, int after_travel) {
  DataText data;
  if (before_travel > 0) {
    data.Section(1);
    for (int i = 1; i <= before_travel; ++i)
      data.Text(1, "LINEA " + std::to_string(i));
    data.End();
  }
  if (travel_entries > 0) {
    data.Section(3);
    for (int loc = 1; travel_entries > 0; ++loc) {
      int n = std::min(travel_entries, 10);
      std::string line = testing::I7(loc) + testing::I7(2);
      for (int m = 1; m <= n; ++m) line += testing::I7(m);
      data.Raw(line);
      travel_entries -= n;
    }
    data.End();
  }
  if (after_travel > 0) {
    data.Section(2);
    for (int i = 1; i <= after_travel; ++i)
      data.Text(1, "CORTA " + std::to_string(i));
    data.End();
  }
  return data;
}

// The store is full right after its 999th line, even when that line is the
// last one of the file; after "go" nothing more is read.  Travel entries
// count against the lines of text sections after them.
TEST_P(Loader, TextStoreFull) {
  struct Case {
    int before, travel, after;
    bool full;
  } cases[] = {
      {998, 0, 0, false}, {999, 0, 0, true},   {10, 0, 988, false},
      {10, 0, 989, true}, {0, 10, 988, false}, {0, 10, 989, true},
      {0, 998, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.before << " " << c.travel << " " << c.after);
    // The line after the last text line would fail if it were read.
    std::string data = Lines(c.before, c.travel, c.after).str();
    if (c.full) {
      data.resize(data.size() - 8);  // drop the last section's end record
      data += "not a number\n";
    } else {
      data += "      0\n";
    }
    Loaded run(GetParam(), data, "go\n");
    ASSERT_FALSE(run.ended) << run.platform.err;
    EXPECT_EQ(run.platform.err,
              c.full ? Pause("DEMASI. LINEAS") + kResumed : "");
    EXPECT_EQ(run.platform.stdin_taken(), c.full ? 3u : 0u);
    EXPECT_EQ(run.db->text.txtlen[999] != 0, c.full);
    EXPECT_EQ(run.db->text.txtlen[1000], 0);
  }
}

TEST_P(Loader, TextStoreFullAnsweredOtherwise) {
  Loaded run(GetParam(), Lines(999, 0, 0).str(), "no\n");
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.ended->status, 0);
  EXPECT_EQ(run.platform.err, Pause("DEMASI. LINEAS") + "STOP\n");
}

// 998 travel entries load; storing a 999th stops the program without a
// word, before that record's end mark is set.
TEST_P(Loader, TravelTableFull) {
  Loaded fits(GetParam(), Lines(0, 998, 0).Section(0));
  ASSERT_TRUE(fits.Clean());
  EXPECT_EQ(fits.db->trvent[998], -Entry(2, 8));

  Loaded full(GetParam(), Lines(0, 999, 0).Section(0));
  ASSERT_TRUE(full.ended);
  EXPECT_FALSE(full.ended->aborted);
  EXPECT_EQ(full.ended->status, 0);
  EXPECT_EQ(full.platform.err, "");
  EXPECT_EQ(full.platform.out, "");
  EXPECT_EQ(full.db->trvent[999], Entry(2, 9));
  EXPECT_FALSE(full.platform.data_open);
}

DataText Words(int count) {
  DataText data;
  data.Section(4);
  for (int i = 1; i <= count; ++i)
    data.Word(EncodeWordCode(kMessageClass, i % 100),
              testing::Numbered("W", i));
  return data;
}

// 999 words and the end record fit; 1000 words without it give the pause,
// and after "go" the rest of the file is left unread.
TEST_P(Loader, VocabularyFull) {
  Loaded fits(
      GetParam(),
      Words(999).Word(-1, "").Section(6).Text(1, "UNO").End().Section(0));
  ASSERT_TRUE(fits.Clean());
  EXPECT_EQ(fits.db->vcode[999], 3099);
  EXPECT_EQ(View(fits.db->vword[999]), "W999 ");
  EXPECT_EQ(fits.db->vcode[1000], -1);
  EXPECT_EQ(fits.Spoken(1), "UNO\n\n\n");

  Loaded full(
      GetParam(),
      Words(1000).Word(-1, "").Section(6).Text(1, "UNO").End().Section(0).str(),
      "go\n");
  ASSERT_FALSE(full.ended) << full.platform.err;
  EXPECT_EQ(full.platform.err, Pause("DEMAS.PALABRAS") + kResumed);
  EXPECT_EQ(View(full.db->vword[1000]), "W1000");
  EXPECT_EQ(full.db->text.msgstart[1], 0);

  Loaded stopped(GetParam(), Words(1000).str(), "GO\n");
  ASSERT_TRUE(stopped.ended);
  EXPECT_EQ(stopped.ended->status, 0);
  EXPECT_EQ(stopped.platform.err, Pause("DEMAS.PALABRAS") + "STOP\n");
}

// After "go" to the full vocabulary the game begins, without the sections
// after it: the instructions question that follows is never printed.
TEST(GameLoad, StartsAfterFullVocabulary) {
  testing::GameRun run(Words(1000)
                           .Section(6)
                           .Text(65, "QUIERES INSTRUCCIONES?")
                           .End()
                           .Section(0)
                           .str(),
                       "go\ngo\nno\n");
  ProcessEnded ended = run.Run();
  EXPECT_TRUE(ended.aborted);
  EXPECT_EQ(run.err(), Pause("DEMAS.PALABRAS") + kResumed + Pause(" INICIO  ") +
                           kResumed + testing::kEndOfInput);
  EXPECT_EQ(run.out(), "");
}

// A text line whose 100 text columns are blank stops the program at once,
// without a word; nothing after it is read.
TEST_P(Loader, BlankTextLineStopsSilently) {
  // Only the 100 text columns count: text beyond them is not looked at.
  const std::string kTexts[] = {"", "      ", std::string(100, ' ') + "x"};
  for (const std::string& text : kTexts) {
    SCOPED_TRACE(text);
    Loaded run(
        GetParam(),
        DataText().Section(6).Text(1, "UNO").Text(2, text).Raw("not a number"));
    ASSERT_TRUE(run.ended);
    EXPECT_FALSE(run.ended->aborted);
    EXPECT_EQ(run.ended->status, 0);
    EXPECT_EQ(run.platform.err, "");
    EXPECT_EQ(run.platform.out, "");
  }
}

// Line ends of CR LF read exactly like line feeds alone.
TEST_P(Loader, CrLfReadsLikeLf) {
  DataText data = DataText()
                      .Section(1)
                      .Text(1, "LARGA")
                      .Text(1, "  SEGUNDA  ")
                      .End()
                      .Section(2)
                      .Text(1, "CORTA")
                      .End()
                      .Section(5)
                      .Text(201, "OBJETO")
                      .End()
                      .Section(3)
                      .Travel(1, 2, {3, 4})
                      .Travel(2, 1, {5})
                      .End()
                      .Section(4)
                      .Word(2001, "COGE")
                      .Word(1001, "LAMPA")
                      .Word(-1, "")
                      .Section(6)
                      .Text(65, "QUIERES?")
                      .End()
                      .Section(0);
  Loaded lf_run(GetParam(), data);
  ASSERT_TRUE(lf_run.Clean());
  const Database* lf = lf_run.db.get();

  std::string crlf;
  for (char c : data.str()) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  Loaded run(GetParam(), crlf);
  ASSERT_TRUE(run.Clean());
  EXPECT_EQ(run.db->text.txtbuf, lf->text.txtbuf);
  EXPECT_EQ(run.db->text.txtlen, lf->text.txtlen);
  EXPECT_EQ(run.db->text.txtmore, lf->text.txtmore);
  EXPECT_EQ(run.db->text.msgstart, lf->text.msgstart);
  EXPECT_EQ(run.db->text.roomlong, lf->text.roomlong);
  EXPECT_EQ(run.db->text.roomshort, lf->text.roomshort);
  EXPECT_EQ(run.db->text.objtext, lf->text.objtext);
  EXPECT_EQ(run.db->vword, lf->vword);
  EXPECT_EQ(run.db->vcode, lf->vcode);
  EXPECT_EQ(run.db->trvent, lf->trvent);
  EXPECT_EQ(run.db->trvfirst, lf->trvfirst);
  EXPECT_EQ(lf->text.txtlen[2], 9);
  EXPECT_EQ(lf->vcode[3], -1);
}

// The record layer's failures, as the loader meets them.
TEST_P(Loader, FatalReports) {
  struct Case {
    std::string_view name;
    std::optional<std::string> data;
    std::string report;
  } cases[] = {
      {"missing", std::nullopt, ReadReport("fmt: end of file", "(I7)")},
      {"empty", "", ReadReport("fmt: end of file", "(I7)")},
      {"ends in a text section", DataText().Section(6).Text(1, "UNO").str(),
       ReadReport("fmt: end of file", "(1I7,100A)")},
      {"ends in the vocabulary", DataText().Section(4).Word(2001, "COGE").str(),
       ReadReport("fmt: end of file", "(I7,A5)")},
      {"ends inside a travel record", "      3\n      5      2     1",
       ReadReport("fmt: end of file", "(12I7)")},
      {"ends before section 0", DataText().Section(6).End().str(),
       ReadReport("fmt: end of file", "(I7)")},
      {"section record without line end", "      6",
       ReadReport("read start: end of file", "(1I7,100A)")},
      {"end record without line end",
       "      6\n     -1" + std::string(100, ' '),
       ReadReport("read start: end of file", "(I7)")},
      {"end record short of its layout", "      6\n     -1",
       ReadReport("fmt: end of file", "(1I7,100A)")},
      {"final 0 alone without line end", "0",
       ReadReport("fmt: end of file", "(I7)")},
      {"point in a travel field", "      3\n      5    2.0",
       ReadReport("fmt: read unexpected character", "(12I7)")},
      {"letter in an entry number", "      6\n     1x UNO\n",
       ReadReport("fmt: read unexpected character", "(1I7,100A)")},
      {"tab in a section number", "\t     6\n",
       ReadReport("fmt: read unexpected character", "(I7)")},
      {"sign after a digit in a code", "      4\n   20-1COGE\n",
       ReadReport("fmt: read unexpected character", "(I7,A5)")},
      // Binary junk: the first integer field that meets it fails.
      {"bytes 0 for a section number", std::string(64, '\0') + "\n",
       ReadReport("fmt: read unexpected character", "(I7)")},
      {"a byte above 127 in a travel field",
       "      3\n" + testing::I7(1) + "     2\x80" + testing::I7(3) + "\n",
       ReadReport("fmt: read unexpected character", "(12I7)")},
      {"a text line longer than the buffer without a line end",
       "      6\n     65" + std::string(5000, '\x9b'),
       ReadReport("read start: end of file", "(1I7,100A)")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Loaded run(GetParam(), c.data);
    ASSERT_TRUE(run.ended);
    EXPECT_TRUE(run.ended->aborted);
    EXPECT_EQ(run.platform.err, c.report);
    EXPECT_EQ(run.platform.data_file, c.data ? *c.data : "");  // created empty
  }
}

// A final section record of six blanks and 0 needs no line end.
TEST_P(Loader, FinalZeroWithoutLineEnd) {
  Loaded run(GetParam(),
             DataText().Section(6).Text(1, "UNO").End().str() + "      0");
  EXPECT_TRUE(run.Clean());
  EXPECT_EQ(run.Spoken(1), "UNO\n\n\n");
}

// Data that would reach outside the tables or lead nowhere: one line naming
// the file and the line, status 2.
TEST_P(Loader, RejectsBadData) {
  struct Case {
    std::string data;
    std::string message;
  } cases[] = {
      {DataText().Section(6).Text(1, "UNO").Text(0, "CERO").str(),
       "grudat31.dat:3: message number 0 outside 1 to 100"},
      {DataText().Section(6).Text(101, "X").str(),
       "grudat31.dat:2: message number 101 outside 1 to 100"},
      {DataText().Section(6).Text(-2, "X").str(),
       "grudat31.dat:2: message number -2 outside 1 to 100"},
      {DataText().Section(1).Text(301, "X").str(),
       "grudat31.dat:2: location 301 outside 1 to 300"},
      {DataText().Section(2).Text(0, "X").str(),
       "grudat31.dat:2: location 0 outside 1 to 300"},
      {DataText().Section(-5).Text(301, "X").str(),
       "grudat31.dat:2: location 301 outside 1 to 300"},
      {DataText().Section(5).Text(200, "X").str(),
       "grudat31.dat:2: object description number 200 names no object"},
      {DataText().Section(5).Text(301, "X").str(),
       "grudat31.dat:2: object description number 301 outside 1 to 300"},
      {DataText().Section(5).Text(0, "X").str(),
       "grudat31.dat:2: object description number 0 outside 1 to 300"},
      {DataText().Section(3).Travel(1, 2, {3}).Travel(300, 2, {3}).str(),
       "grudat31.dat:3: travel location 300 outside 1 to 299"},
      {DataText().Section(3).Travel(0, 2, {3}).str(),
       "grudat31.dat:2: travel location 0 outside 1 to 299"},
      {DataText().Section(3).Travel(-2, 2, {3}).str(),
       "grudat31.dat:2: travel location -2 outside 1 to 299"},
      {DataText().Section(3).Travel(1, 314, {3}).str(),
       "grudat31.dat:2: destination 314 outside 1 to 313"},
      {DataText().Section(3).Travel(1, 0, {3}).str(),
       "grudat31.dat:2: destination 0 outside 1 to 313"},
      {DataText().Section(3).Travel(1, 2, {3, 1024}).str(),
       "grudat31.dat:2: motion number 1024 outside 1 to 1023"},
      {DataText().Section(3).Travel(1, 2, {-3}).str(),
       "grudat31.dat:2: motion number -3 outside 1 to 1023"},
      {DataText().Section(3).Travel(1, 2, {3}).Travel(4, 2, {0}).str(),
       "grudat31.dat:3: travel record without motions for a location without "
       "entries"},
      {DataText()
           .Section(3)
           .End()
           .Section(6)
           .Text(1, "X")
           .End()
           .Section(3)
           .str(),
       "grudat31.dat:6: a second travel section"},
      {DataText()
           .Section(6)
           .Text(1, "UNO")
           .End()
           .Section(3)
           .End()
           .Section(6)
           .Text(1, "OTRA")
           .str(),
       "grudat31.dat:7: line continues an entry but no line comes before it"},
      {DataText().Section(4).Word(2001, "COGE").Word(-2, "X").str(),
       "grudat31.dat:3: negative vocabulary code -2"},
      {DataText().Section(4).Word(1000, "NADA").str(),
       "grudat31.dat:2: object word number 0 outside 1 to 100"},
      {DataText().Section(4).Word(1101, "MUCHO").str(),
       "grudat31.dat:2: object word number 101 outside 1 to 100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Loaded run(GetParam(), c.data + "not a number\n");
    ASSERT_TRUE(run.ended);
    EXPECT_FALSE(run.ended->aborted);
    EXPECT_EQ(run.ended->status, 2);
    EXPECT_EQ(run.platform.err, c.message + "\n");
    EXPECT_EQ(run.platform.out, "");
  }
}

// Records written in other shapes than the shipped cave's: numbers left
// aligned or with blanks among their digits, plus signs, commas that end a
// field early (the next one begins right after), a CR LF line end.
TEST_P(Loader, RecordsOfOtherShapes) {
  Loaded run(GetParam(), std::string("   6  \n"
                                     "+3     TRES\n"
                                     "  1 2  DOCE\n"
                                     "65,SESENTA Y CINCO\n"
                                     "  -  1\r\n"
                                     "3\n"
                                     "1,2,2,29\n"
                                     "      2      1 4\n"
                                     "-1\n"
                                     "      4\n"
                                     "2001,COGER\n"
                                     "+1001  LAMPA\n"
                                     "     -1\n"
                                     "0\n"));
  ASSERT_TRUE(run.Clean());
  const Database& d = *run.db;
  EXPECT_EQ(run.Spoken(3), "TRES\n\n\n");
  EXPECT_EQ(run.Spoken(12), "DOCE\n\n\n");
  EXPECT_EQ(run.Spoken(65), "SESENTA Y CINCO\n\n\n");
  EXPECT_EQ(d.trvfirst[1], 1);
  EXPECT_EQ(d.trvent[1], Entry(2, 2));
  EXPECT_EQ(d.trvent[2], -Entry(2, 29));
  EXPECT_EQ(d.trvfirst[2], 3);
  EXPECT_EQ(d.trvent[3], -Entry(1, 4));
  EXPECT_EQ(d.vcode[1], 2001);
  EXPECT_EQ(View(d.vword[1]), "COGER");
  EXPECT_EQ(d.vcode[2], 1001);
  EXPECT_EQ(View(d.vword[2]), "LAMPA");
}

// The limits themselves are accepted.
TEST_P(Loader, AcceptsDataAtTheLimits) {
  Loaded run(GetParam(), DataText()
                             .Section(6)
                             .Text(1, "M1")
                             .Text(100, "M100")
                             .End()
                             .Section(1)
                             .Text(300, "L300")
                             .End()
                             .Section(5)
                             .Text(199, "O199")
                             .Text(201, "O201")
                             .End()
                             .Section(3)
                             .Travel(299, 313, {1023, 1})
                             .Travel(1, 1, {1})
                             .End()
                             .Section(4)
                             .Word(1100, "CIEN")
                             .Word(1001, "UNO")
                             .Word(2016, "VERBO")
                             .Word(-1, "")
                             .Section(0));
  ASSERT_TRUE(run.Clean());
  EXPECT_EQ(run.db->text.msgstart[100], 2);
  EXPECT_EQ(run.db->text.roomlong[300], 3);
  EXPECT_EQ(run.db->text.objtext[199], 4);
  EXPECT_EQ(run.db->trvent[1], Entry(313, 1023));
  EXPECT_EQ(run.db->vcode[1], 1100);
}

}  // namespace
}  // namespace cueva
