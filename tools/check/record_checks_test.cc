// SPDX-License-Identifier: MIT
// The checks of single records, through the whole checker: each case is
// the clean cave with one record changed.

#include "tools/check/record_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testing/clean_cave.h"
#include "testing/test_util.h"

namespace cueva::tools {
namespace {

using testing::At;
using testing::CleanCave;
using testing::DataText;
using testing::Diagnostics;
using testing::I7;
using testing::LineAt;
using testing::LineOf;
using testing::Lines;
using testing::OfWorld;
using testing::RecordLine;
using testing::TextLines;
using testing::TravelEntries;

// What the game rejects while loading, each with its line; the record is
// left out and the check goes on.
TEST(RecordChecks, RejectionsOfTheLoader) {
  struct Case {
    std::string CleanCave::*where;
    std::string records;
    int at;  // the record at fault, from 0
    std::string message;
  } cases[] = {
      {&CleanCave::before_travel,
       I7(6) + "\n" + I7(150) + "CIENTO CINCUENTA\n" + I7(-1) + "\n", 1,
       "error: message number 150 outside 1 to 100"},
      {&CleanCave::before_travel,
       I7(1) + "\n" + I7(0) + "NINGUNA\n" + I7(-1) + "\n", 1,
       "error: location 0 outside 1 to 300"},
      {&CleanCave::before_travel,
       I7(5) + "\n" + I7(200) + "NADIE\n" + I7(-1) + "\n", 1,
       "error: object description number 200 names no object"},
      {&CleanCave::more_words, I7(1101) + "MUCHO\n", 0,
       "error: object word number 101 outside 1 to 100"},
      {&CleanCave::more_words, I7(-7) + "MENOS\n", 0,
       "error: negative vocabulary code -7"},
      {&CleanCave::at_end, I7(3) + "\n" + I7(-1) + "\n", 0,
       "error: a second travel section"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    CleanCave cave;
    cave.*c.where = c.records;
    std::string data = cave.Text();
    long line = LineAt(data, data.rfind(c.records)) + c.at;
    EXPECT_EQ(Diagnostics(data), Lines{At(line, c.message)});
  }
}

// Travel records the game rejects: the record is left out, so that the
// entries it would have given are missing too.
TEST(RecordChecks, RejectedTravelRecords) {
  struct Case {
    std::vector<int> fields;
    std::string message;
  } cases[] = {
      {{62, 314, 5}, "error: destination 314 outside 1 to 313"},
      {{62, 0, 5}, "error: destination 0 outside 1 to 313"},
      {{62, 1, 5, 1024}, "error: motion number 1024 outside 1 to 1023"},
      {{300, 1, 5}, "error: travel location 300 outside 1 to 299"},
      {{50, 1, 0, 5},
       "error: travel record without motions for a location without entries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    CleanCave cave;
    std::vector<int> motions(c.fields.begin() + 2, c.fields.end());
    cave.travel.push_back({c.fields[0], c.fields[1], motions});
    std::string data = cave.Text();
    std::string record = I7(c.fields[0]) + I7(c.fields[1]);
    for (int m : motions) record += I7(m);
    EXPECT_EQ(Diagnostics(data),
              Lines{At(RecordLine(data, record + "\n"), c.message)});
  }
}

// A blank text line: the game stops there without a word.
TEST(RecordChecks, BlankTextLine) {
  CleanCave cave;
  cave.at_end = I7(6) + "\n" + I7(99) + "\n" + I7(-1) + "\n";
  std::string data = cave.Text();
  EXPECT_EQ(Diagnostics(data),
            Lines{At(RecordLine(data, I7(99) + "\n"),
                     "error: text line blank in all its 100 text columns: the "
                     "game stops here without a word")});
}

// The record layer's failures, with the line the game would end on.  A bad
// integer field leaves its record out; the end of the file ends the check.
TEST(RecordChecks, ReadFailures) {
  CleanCave cave;
  cave.at_end = I7(6) + "\n" + "     9x MAL\n" + I7(-1) + "\n";
  std::string data = cave.Text();
  EXPECT_EQ(Diagnostics(data),
            Lines{At(RecordLine(data, "     9x"),
                     "error: text record has 'x' in column 7, which its "
                     "integer field cannot read: the game ends here with "
                     "\"fmt: read unexpected character\"; the text begins "
                     "in column 8, and this one seems to begin a column too "
                     "early")});

  std::string full = CleanCave().Text();
  std::string no_end = full.substr(0, full.size() - 8);  // no section-0 record
  long last = std::count(no_end.begin(), no_end.end(), '\n');
  EXPECT_EQ(Diagnostics(no_end),
            Lines{At(last,
                     "error: the file ends before the section-0 record: "
                     "the game ends with \"fmt: end of file\"")});

  // The last record complete in its 12 columns, without a line end.
  std::string unended = no_end.substr(0, no_end.size() - 1) + "     ";
  EXPECT_EQ(Diagnostics(unended),
            Lines{At(last,
                     "error: the file ends after this line, which has no "
                     "line end, before the section-0 record: the game "
                     "ends with \"read start: end of file\"")});

  std::string in_section = I7(6) + "\n" + I7(99) + "X\n";
  EXPECT_EQ(Diagnostics(in_section),
            Lines{At(2,
                     "error: the file ends inside section 6, before its "
                     "end record: the game ends with \"fmt: end of "
                     "file\"")});

  std::string short_record = I7(6) + "\n" + "     99";
  EXPECT_EQ(Diagnostics(short_record),
            Lines{At(2,
                     "error: the file ends inside this text record, which "
                     "is shorter than its layout (1I7,100A) and has no "
                     "line end: the game ends with \"fmt: end of "
                     "file\"")});

  EXPECT_EQ(
      Diagnostics(""),
      Lines{OfWorld("error: the file ends before the section-0 record: the "
                    "game ends with \"fmt: end of file\"")});
}

// The limits of the tables: 999 text lines, 998 travel entries, 999 words.
TEST(RecordChecks, Limits) {
  DataText lines;
  lines.Section(6);
  for (int i = 1; i <= 999; ++i) lines.Text(1, "LINEA " + std::to_string(i));
  Lines text = Diagnostics(lines.str() + "not read\n");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text[0], At(1000,
                        "error: text store full: this line fills the "
                        "last of its 999 lines; the game pauses with "
                        "DEMASI. LINEAS and reads no further"));

  DataText travel;
  travel.Section(3);
  for (int loc = 1; loc <= 100; ++loc) {
    travel.Travel(loc, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  }
  // A travel table that fills stops the game: there is no world to check.
  EXPECT_EQ(Diagnostics(travel.str()),
            Lines{At(101,
                     "error: travel table full: this record stores a "
                     "999th travel entry (998 fit), and the game stops "
                     "here without a word")});

  DataText words;
  words.Section(4);
  for (int i = 1; i <= 1000; ++i) {
    words.Word(2, cueva::testing::Numbered("W", i));
  }
  Lines vocabulary = Diagnostics(words.str() + "not read\n");
  ASSERT_FALSE(vocabulary.empty());
  EXPECT_EQ(vocabulary[0],
            At(1001,
               "error: vocabulary full: 1000 words without the end "
               "record (999 fit); the game pauses with DEMAS.PALABRAS "
               "and reads no further"));
}

// Text entries given out of order chain lines across entries; and a text
// section after the travel section can fall on lines used before it.
TEST(RecordChecks, TextOrder) {
  CleanCave out_of_order;
  out_of_order.before_travel = I7(6) + "\n" + I7(98) + "UNO\n" + I7(99) +
                               "DOS\n" + I7(98) + "UNO OTRA VEZ\n" + I7(-1) +
                               "\n";
  out_of_order.words.push_back({3098, "UNO"});
  out_of_order.words.push_back({3099, "DOS"});
  std::string data = out_of_order.Text();
  EXPECT_EQ(Diagnostics(data),
            Lines{At(LineOf(data, "UNO OTRA"),
                     "error: message 98 goes on here, but the line stored "
                     "before this one belongs to message 99 (line " +
                         std::to_string(LineOf(data, "DOS")) +
                         "): this line is printed with that entry, not with "
                         "message 98 begun on line " +
                         std::to_string(LineOf(data, "UNO")))});

  CleanCave both_states;
  both_states.objects.erase(9);
  both_states.before_travel = I7(5) + "\n" + I7(209) + "AMBOS\n" + I7(109) +
                              "SOLO UNO\n" + I7(-1) + "\n";
  data = both_states.Text();
  EXPECT_EQ(Diagnostics(data),
            Lines{At(LineOf(data, "SOLO UNO"),
                     "error: object description 109 has its place taken by "
                     "object description 209 (line " +
                         std::to_string(LineOf(data, "AMBOS")) +
                         "): this line goes on with that text")});

  CleanCave after_travel;
  after_travel.at_end = I7(6) + "\n" + I7(99) + "TARDE\n" + I7(-1) + "\n";
  after_travel.words.push_back({3099, "TARDE"});
  data = after_travel.Text();
  EXPECT_EQ(Diagnostics(data),
            Lines{At(RecordLine(data, I7(99) + "TARDE"),
                     "error: text after the travel section is stored from "
                     "line " +
                         std::to_string(TravelEntries(after_travel) + 1) +
                         " of the text store, over lines that texts before "
                         "the travel section fill (up to line " +
                         std::to_string(TextLines(after_travel)) +
                         "): the earlier entries would print the later "
                         "text")});
}

// Records the loader takes but that do not do what they seem to.
TEST(RecordChecks, RecordRules) {
  CleanCave seventh;
  seventh.before_travel = I7(7) + "\n" + I7(62) + "SIETE\n" + I7(-1) + "\n";
  std::string data = seventh.Text();
  EXPECT_EQ(Diagnostics(data),
            Lines{At(LineOf(data, "SIETE") - 1,
                     "warning: section number 7 is read as short descriptions "
                     "(section 2)")});

  CleanCave two_vocabularies;
  two_vocabularies.at_end = I7(4) + "\n" + I7(2) + "NORTE\n" + I7(3) + "SUR\n" +
                            I7(4) + "ESTE\n" + I7(-1) +
                            "\n";  // the same words again
  data = two_vocabularies.Text();
  long first = LineOf(data, I7(2) + "NORTE") - 1;
  long second = LineAt(data, data.rfind(two_vocabularies.at_end));
  EXPECT_EQ(Diagnostics(data),
            Lines{At(second,
                     "error: a second vocabulary section: its words "
                     "are stored from place 1 over those of the "
                     "section on line " +
                         std::to_string(first))});

  CleanCave after_end;
  data = after_end.Text() + "\n" + I7(6) + "\n";
  long end_line = std::count(data.begin(), data.end(), '\n') - 2;
  EXPECT_EQ(Diagnostics(data),
            Lines{At(end_line + 1,
                     "warning: lines after the section-0 record are never "
                     "read")});
}

TEST(RecordChecks, TravelRecordRules) {
  CleanCave no_motions;
  no_motions.travel.push_back({62, 1, {0, 5}});
  std::string data = no_motions.Text();
  EXPECT_EQ(Diagnostics(data),
            Lines{At(RecordLine(data, I7(62) + I7(1) + I7(0) + I7(5)),
                     "warning: travel record without motions changes "
                     "nothing")});

  // Records of location 1 on both sides of location 15's: the second one
  // extends 15's list.
  CleanCave apart;
  apart.travel.push_back({1, 16, {5}});
  apart.words.push_back({5, "OESTE"});
  data = apart.Text();
  long line = RecordLine(data, I7(1) + I7(16) + I7(5));
  EXPECT_EQ(
      Diagnostics(data),
      (Lines{At(line,
                "error: travel records of location 1 are not "
                "together: this record extends the list of "
                "location 16 (line " +
                    std::to_string(line - 1) + ") instead of location 1's"),
             At(line,
                "warning: travel entry of location 16 for motion 5 "
                "is never taken: an entry on line " +
                    std::to_string(line - 1) + " takes it first")}));
}

// Words the game takes but cannot use as they stand.
TEST(RecordChecks, WordRules) {
  struct Case {
    int code;
    std::string word;  // as written from column 8
    std::string message;
  } cases[] = {
      {4001, "RARO",
       "error: word \"RARO\" has code 4001, which is of no "
       "class: typing it pauses the game with NO NO"},
      {2017, "HAZLO",
       "error: verb word \"HAZLO\" has verb number 17 outside "
       "1 to 16: typing it pauses the game with ERROR 5 or "
       "OOPS"},
      {2000, "NADA",
       "error: verb word \"NADA\" has verb number 0 outside 1 "
       "to 16: typing it pauses the game with ERROR 5 or OOPS"},
      {3101, "GRITA",
       "error: message word \"GRITA\" speaks message 101, "
       "outside 1 to 100"},
      {3099, "CALLA",
       "error: message word \"CALLA\" speaks message 99, which "
       "is not defined"},
      {3, "abajo",
       "error: word \"abajo\" is not upper case: it can never "
       "match a command, which is upper-cased"},
      {3, " BAJA",
       "error: word \" BAJA\" begins with a blank: it can never "
       "match a command"},
      {9, "", "warning: blank word: it matches an empty command line"},
      {4, "NORTE\xA5O",
       "error: word \"NORTE\xA5O\" (read as \"NORTE\") is "
       "the same as the word on line NORTE, which has code 2: "
       "only that one is ever found"},
      {2, "NORTH", ""},
      {2, "NORTEAMERICA",
       "warning: word \"NORTEAMERICA\" (read as "
       "\"NORTE\") repeats the word on line NORTE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    CleanCave cave;
    cave.words.push_back({c.code, c.word});
    std::string data = cave.Text();
    Lines expected;
    if (!c.message.empty()) {
      std::string message = c.message;
      std::size_t at = message.find("line NORTE");
      if (at != std::string::npos) {
        message.replace(at + 5, 5,
                        std::to_string(RecordLine(data, I7(2) + "NORTE\n")));
      }
      expected.push_back(
          At(RecordLine(data, I7(c.code) + c.word + "\n"), message));
    }
    EXPECT_EQ(Diagnostics(data), expected);
  }
}

// The causes a record's columns and the file's structure show, each named
// before what the game then does: the case's records, where they go in the
// clean cave, and every diagnostic of the file, "@" standing for the line of
// the records' first line and "@+1" for the next.
TEST(RecordChecks, CausesAreNamedFirst) {
  struct Case {
    std::string CleanCave::*where;
    std::string records;
    Lines diagnostics;
  } cases[] = {
      // A travel record shifted by one column: the destination 60 runs
      // across two fields.
      {&CleanCave::more_travel,
       I7(62) + " " + I7(60) + I7(3) + "\n",
       {"@: error: a number runs across columns 14 and 15, and the game "
        "reads it as two: each number stands right-aligned in its seven "
        "columns (1-7, 8-14, ...); this record seems shifted",
        "@: warning: travel record without motions changes nothing"}},
      // Numbers written in eight columns: the location reads as 0.
      {&CleanCave::more_travel,
       " " + I7(1) + " " + I7(15) + " " + I7(2) + "\n",
       {"@: error: columns 1-7 are blank, so the game reads 0 there, and a "
        "number begins in column 8: the numbers seem to stand one column "
        "too far right",
        "@: error: travel location 0 outside 1 to 299"}},
      {&CleanCave::more_travel,
       I7(16) + "   1  5" + I7(2) + "\n",
       {"@: error: columns 8-14 hold \"   1  5\": digits apart, which the "
        "game reads as one number, 15; each number stands right-aligned in "
        "its seven columns",
        "@: warning: travel entry of location 16 for motion 2 is never "
        "taken: an entry on line @-1 takes it first"}},
      {&CleanCave::more_travel,
       "     6\t     60      3\n",
       {"@: error: travel record has a tab in column 7, which its integer "
        "field cannot read: the game ends here with \"fmt: read unexpected "
        "character\"; a tab is not a blank: write blanks"}},
      {&CleanCave::before_travel,
       I7(6) + "\n       99UNO\n" + I7(-1) + "\n",
       {"@+1: error: columns 1-7 are blank, so the game reads 0 there, and a "
        "number begins in column 8: the numbers seem to stand one column "
        "too far right",
        "@+1: error: message number 0 outside 1 to 100"}},
      {&CleanCave::before_travel,
       I7(2) + "\n" + I7(62) + "2 PASOS\n" + I7(-1) + "\n",
       {"@+1: warning: column 8, the first of the text, holds a digit right "
        "after the number: if they are one number, it stands one column too "
        "far right"}},
      {&CleanCave::more_words,
       "       4ESTE\n",
       {"@: error: columns 1-7 are blank, so the game reads 0 there, and a "
        "number begins in column 8: the numbers seem to stand one column "
        "too far right"}},
      {&CleanCave::more_words,
       "      4ES\tTE\n",
       {"@: warning: a tab in column 10: a word never matches a command "
        "that has none; write the word without it"}},
      // Texts: wider than 72 columns, past column 107, with a tab, begun
      // with a blank.
      {&CleanCave::before_travel,
       I7(2) + "\n" + I7(62) + std::string(73, 'A') + "\n" + I7(-1) + "\n",
       {"@+1: warning: text line of 73 columns: longer than 72, it runs past "
        "an 80-column console's edge"}},
      {&CleanCave::before_travel,
       I7(2) + "\n" + I7(62) + std::string(100, 'A') + "PERDIDO\n" + I7(-1) +
           "\n",
       {"@+1: error: text beyond column 107 is lost: a text record holds 100 "
        "columns of text, 8 to 107",
        "@+1: warning: text line of 100 columns: longer than 72, it runs past "
        "an 80-column console's edge"}},
      {&CleanCave::before_travel,
       I7(2) + "\n" + I7(62) + "DOS\tTRES\n" + I7(-1) + "\n",
       {"@+1: warning: a tab in column 11: the game prints it as it stands, "
        "and a console shows it as up to eight blanks; write blanks"}},
      {&CleanCave::before_travel,
       I7(2) + "\n" + I7(62) + " UNO\n" + I7(62) + " DOS\n" + I7(-1) + "\n",
       {"@+1: warning: every line of this text begins with a blank in "
        "column 8, which the game prints: the text seems written a column "
        "late, and the text of a record begins in column 8 (the first such "
        "text of this section)"}},
      // A line indented among others is printed so, as meant.
      {&CleanCave::before_travel,
       I7(2) + "\n" + I7(62) + "UNO\n" + I7(62) + "   DOS\n" + I7(-1) + "\n",
       {}},
      // A section without its end record: one error, at its start.
      {&CleanCave::before_travel,
       I7(2) + "\n" + I7(62) + "UNO\n",
       {"@: error: section 2, begun here, has no end record (-1) before line "
        "@+2, \"      3\", which seems to begin section 3: the game reads "
        "that line, and the lines after it, as text records of this "
        "section"}},
      // A section-number record one column too far right reads as 0, the
      // end of the data.
      {&CleanCave::before_travel,
       "       2\n" + I7(62) + "UNO\n" + I7(-1) + "\n",
       {"@: error: columns 1-7 are blank, so the game reads 0 there, and a "
        "number begins in column 8: the numbers seem to stand one column "
        "too far right"}},
      // Code page 850: a file saved as UTF-8, and a word with a lower-case
      // letter that has an upper case.
      {&CleanCave::before_travel,
       I7(2) + "\n" + I7(62) + "NI\xC3\x91O\n" + I7(-1) + "\n",
       {"@+1: warning: the file looks like UTF-8: this line holds \"\xC3\x91\" "
        "as the bytes C3 91, and the game reads code page 850, one byte a "
        "character; convert the file with iconv -f UTF-8 -t CP850"}},
      {&CleanCave::before_travel,
       I7(2) + "\n" + I7(62) + "NI\xC3\x91O \xA5\n" + I7(-1) + "\n",
       {}},
      {&CleanCave::more_words,
       I7(1021) + "PU\xA4"
                  "AL\n",
       {"@: error: word \"PU\xA4"
        "AL\" is not upper case: it can never "
        "match a command, which is upper-cased"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    CleanCave cave;
    cave.*c.where = c.records;
    std::string data = cave.Text();
    long line = LineAt(data, data.find(c.records));
    Lines expected;
    for (std::string d : c.diagnostics) {
      for (auto [mark, n] : {std::pair{"@+2", 2L}, std::pair{"@-1", -1L}}) {
        for (std::size_t at; (at = d.find(mark)) != std::string::npos;) {
          d.replace(at, 3, std::to_string(line + n));
        }
      }
      long at_line = line;
      if (d.starts_with("@+1")) {
        at_line = line + 1, d = d.substr(3);
      } else {
        d = d.substr(1);
      }
      expected.push_back(At(at_line, d.substr(2)));
    }
    EXPECT_EQ(Diagnostics(data), expected);
  }
}

// The vocabulary's end record missing: the section-0 record is read as a
// word, and nothing after it is reported.
TEST(RecordChecks, VocabularyWithoutItsEnd) {
  std::string data = CleanCave().Text();
  std::string end = I7(-1) + "\n" + I7(0) + "\n";
  data.replace(data.rfind(end), end.size(), I7(0) + "\n");
  long vocabulary = RecordLine(data, I7(4) + "\n");
  long last = std::count(data.begin(), data.end(), '\n');
  EXPECT_EQ(Diagnostics(data),
            Lines{At(vocabulary,
                     "error: section 4, begun here, has no end record (-1) "
                     "before line " +
                         std::to_string(last) +
                         ", \"      0\", which seems to begin section 0: the "
                         "game reads that line, and the lines after it, as "
                         "words of this section")});
}

}  // namespace
}  // namespace cueva::tools
