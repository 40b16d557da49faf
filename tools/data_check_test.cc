/*
 * Tests the data checker by building whole data files in memory, changing a little in each and
 * comparing the printed report with the exact lines expected. Cave holds the parts of a valid
 * world, and its Text writes them out as one file; tests alter those parts or slip raw records
 * between the sections. Diagnostics runs the checker on the bytes and cuts its report into lines,
 * while LineOf and RecordLine look up the expected line numbers in the same bytes. Where full
 * lists are compared, one extra diagnostic fails the test, so a change to the base cave can upset
 * many tests. The last test runs the built program on files in a temporary directory.
 */
#include "tools/data_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "test_util.h"

namespace cueva::tools {
namespace {

using cueva::testing::DataFile;
using cueva::testing::I7;

// A small cave that the checker passes without a word: a ring of the
// locations of the dwarves' route from location 1 (NORTE forward, SUR back),
// and forced-motion location 16 off location 1 (ESTE), which sends the
// player back.  It defines every message the engine speaks with this
// vocabulary and describes every object that starts in it.  Tests change one
// thing and expect exactly the diagnostics that change brings.
struct Cave {
  // Keyed by entry number, so that a test can erase or replace a single text. Text writes the
  // entries in ascending order: location 16 stands between 15 and 17 here, though its travel
  // record comes last.
  std::map<int, std::string> long_texts;
  std::map<int, std::string> short_texts;
  // Keys above 100 carry a state as well as the object: 113 is reported as object 13 in state 1,
  // while 200 names no object.
  std::map<int, std::string> objects;
  std::map<int, std::string> messages;
  struct Record {
    int location, destination;
    // Each motion gives one travel entry to the same destination. A 0 ends the list, so that {0,
    // 5} counts as no motions at all.
    std::vector<int> motions;
  };
  // A vector, because order counts: the first entry that takes a motion wins, and the records of
  // one location must stand together.
  std::vector<Record> travel;
  // The thousands of a code give the word's class: 0 a motion, 1 an object, 2 a verb, 3 a message,
  // so 2007 is verb 7 and 3099 speaks message 99. A vector allows the same word twice, and keeps
  // the order that decides which of the two is found.
  std::vector<std::pair<int, std::string>> words;
  std::string before_travel;  // raw records, put before the travel section
  std::string more_words;     // raw records, put before the vocabulary's end
  std::string at_end;         // raw records, put before the section-0 record

  Cave() {
    // The order is that of the walk: NORTE goes to the next location and SUR to the one before,
    // with 62 and 1 as neighbours.
    const int ring[] = {1, 15, 17, 19, 27, 28, 30, 36, 41, 60, 62};
    constexpr int n = sizeof ring / sizeof ring[0];
    for (int i = 0; i < n; ++i) {
      long_texts[ring[i]] = "LUGAR " + std::to_string(ring[i]);
      travel.push_back({ring[i], ring[(i + 1) % n], {2}});
      // Adding n before the subtraction keeps the index from going below zero: for i = 0 it is (0
      // + 11 - 1) % 11 = 10, so SUR leads from 1 to 62.
      travel.push_back({ring[i], ring[(i + n - 1) % n], {3}});
      // Added inside the loop so that all three records of location 1 stand together; pushed after
      // the loop, it would extend the list of another location and be reported.
      if (ring[i] == 1) travel.push_back({1, 16, {4}});
    }
    long_texts[16] = "TOBOGAN";
    // Motion 1 in an entry takes every motion, so the player who arrives by ESTE (motion 4) is
    // moved on. With motion 3 here he would be left there, as the ForcedMotion test shows.
    travel.push_back({16, 1, {1}});
    for (int obj : {9, 11, 12, 13, 14, 16, 21}) {
      objects[obj] = "OBJETO " + std::to_string(obj);
    }
    // Tests rely on the gaps as well: 15, 38 and 39 are absent because no word of this vocabulary
    // calls for them, and a defined message that nothing speaks, such as 99, brings a warning.
    for (int m : {1,  2,  3,  4,  5,  6,  7,  12, 13, 16, 17,
                  20, 21, 23, 52, 53, 54, 60, 61, 65, 70}) {
      messages[m] = "MENSAJE " + std::to_string(m);
    }
    words = {{2, "NORTE"}, {3, "SUR"}, {4, "ESTE"}};
  }

  // Replaces the travel records of `location` by `records`.
  void SetTravel(int location, std::vector<Record> records) {
    // The new records go where the first old one stood, and the other old ones are dropped, so
    // that the location's records stay together and the rest keep their order. An empty `records`
    // leaves the location without entries.
    std::vector<Record> kept;
    bool placed = false;
    for (const Record& r : travel) {
      if (r.location != location) {
        kept.push_back(r);
      } else if (!placed) {
        kept.insert(kept.end(), records.begin(), records.end());
        placed = true;
      }
    }
    // A location that had no records gets its new ones at the end of the section.
    if (!placed) kept.insert(kept.end(), records.begin(), records.end());
    travel = kept;
  }

  std::string Text() const {
    DataFile d;
    auto texts = [&](int section, const std::map<int, std::string>& t) {
      // A section without entries is left out altogether, as the short descriptions are in the
      // base cave.
      if (t.empty()) return;
      d.Section(section);
      for (const auto& [entry, text] : t) d.Text(entry, text);
      d.End();
    };
    texts(1, long_texts);
    texts(2, short_texts);
    texts(5, objects);
    texts(6, messages);
    // The file is put together from two DataFiles because the raw records of `before_travel` must
    // fall between them, after the text sections are closed and before the travel section opens.
    std::string out = d.str() + before_travel;
    DataFile rest;
    rest.Section(3);
    for (const Record& r : travel) {
      std::string line = I7(r.location) + I7(r.destination);
      for (int m : r.motions) line += I7(m);
      rest.Raw(line);
    }
    rest.End().Section(4);
    // The vocabulary is not closed through DataFile: its end record, -1, is written by hand below,
    // so that `more_words` still falls inside the section and `at_end` after it.
    for (const auto& [code, word] : words) rest.Word(code, word);
    return out + rest.str() + more_words + I7(-1) + "\n" + at_end + I7(0) +
           "\n";
  }
};

// Counts the line ends before offset `at`, so a newline belongs to the line it ends. An offset of
// npos gives 0, which lets the result of a failed find be passed straight in.
long LineAt(const std::string& text, std::size_t at) {
  if (at == std::string::npos) return 0;
  long line = 1;
  for (std::size_t i = 0; i < at; ++i) line += text[i] == '\n';
  return line;
}

// The line (from 1) of `text` on which `needle` first stands; 0 when it is
// not there.
long LineOf(const std::string& text, const std::string& needle) {
  return LineAt(text, text.find(needle));
}

// The first line of `text` that begins with `record`.
long RecordLine(const std::string& text, const std::string& record) {
  // The first record has no newline before it, so the search below would miss it.
  if (text.compare(0, record.size(), record) == 0) return 1;
  std::size_t at = text.find("\n" + record);
  return at == std::string::npos ? 0 : LineAt(text, at) + 1;
}

// How many lines of the text store the cave's text sections fill before its
// travel section, and how many travel entries it has.
long TextLines(const Cave& c) {
  // One line per map entry: the base cave has 12 long descriptions, 7 objects and 21 messages, 40
  // in all. Texts given raw through `before_travel` or `at_end` are not counted.
  return static_cast<long>(c.long_texts.size() + c.short_texts.size() +
                           c.objects.size() + c.messages.size());
}
long TravelEntries(const Cave& c) {
  // Entries are counted by motion, not by record. The base cave has 22 in the ring, one from 1 to
  // 16 and one from 16 back: 24.
  long n = 0;
  for (const Cave::Record& r : c.travel)
    n += static_cast<long>(r.motions.size());
  return n;
}

// The diagnostics as the checker prints them, without the summary.
std::vector<std::string> Diagnostics(const std::string& data) {
  // The name must be the one that At and World put before their texts, or no expected line would
  // match.
  std::string report = FormatReport("grudat31.dat", CheckData(data));
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each pass takes the text up to the next newline and starts again behind it. Anything after the
  // last newline would be dropped, but the report ends with its summary line, newline included.
  for (std::size_t end; (end = report.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(report.substr(start, end - start));
  }
  // There is a summary even for a clean file, so the vector is never empty here, and a clean file
  // gives an empty list.
  lines.pop_back();  // the summary
  return lines;
}

// The expected form of a diagnostic with a line. A helper that found nothing returns 0, which
// gives "grudat31.dat:0:", a form that a world diagnostic does not have, so a failed lookup cannot
// pass for one.
std::string At(long line, std::string_view text) {
  return "grudat31.dat:" + std::to_string(line) + ": " + std::string(text);
}
std::string World(std::string_view text) {
  return "grudat31.dat: " + std::string(text);
}

using Lines = std::vector<std::string>;

TEST(DataCheck, SmallCaveIsClean) {
  // The base of the other tests: if this one fails, expect the others that start from Cave to fail
  // with it, and look here first.
  Cave cave;
  CheckResult result = CheckData(cave.Text());
  EXPECT_EQ(FormatReport("grudat31.dat", result),
            "grudat31.dat: 0 errors, 0 warnings\n");
}

// The summary counts both kinds, in the singular for one.
TEST(DataCheck, ReportFormat) {
  Cave cave;
  // One change for each kind: the unspoken message 99 gives a warning with a line, the erased
  // message 60 an error of the world, which has no line and therefore comes last.
  cave.messages[99] = "SOBRA";
  cave.messages.erase(60);
  std::string data = cave.Text();
  EXPECT_EQ(FormatReport("cueva.dat", CheckData(data)),
            "cueva.dat:" + std::to_string(LineOf(data, "SOBRA")) +
                ": warning: message 99 is never spoken\n"
                "cueva.dat: error: message 60, which the game speaks to a "
                "command it cannot use, is not defined\n"
                "cueva.dat: 1 error, 1 warning\n");
}

// What the game rejects while loading, each with its line; the record is
// left out and the check goes on.
TEST(DataCheck, RejectionsOfTheLoader) {
  struct Case {
    // A pointer to member picks which of the raw strings of Cave takes the records, so one loop
    // can place them before the travel section, in the vocabulary or at the end.
    std::string Cave::*where;
    std::string records;
    int at;  // the record at fault, from 0
    std::string message;
  } cases[] = {
      {&Cave::before_travel,
       I7(6) + "\n" + I7(150) + "CIENTO CINCUENTA\n" + I7(-1) + "\n", 1,
       "error: message number 150 outside 1 to 100"},
      {&Cave::before_travel, I7(1) + "\n" + I7(0) + "NINGUNA\n" + I7(-1) + "\n",
       1, "error: location 0 outside 1 to 300"},
      {&Cave::before_travel, I7(5) + "\n" + I7(200) + "NADIE\n" + I7(-1) + "\n",
       1, "error: object description number 200 names no object"},
      {&Cave::more_words, I7(1101) + "MUCHO\n", 0,
       "error: object word number 101 outside 1 to 100"},
      {&Cave::more_words, I7(-7) + "MENOS\n", 0,
       "error: negative vocabulary code -7"},
      {&Cave::at_end, I7(3) + "\n" + I7(-1) + "\n", 0,
       "error: a second travel section"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Cave cave;
    cave.*c.where = c.records;
    std::string data = cave.Text();
    // rfind gives the start of the inserted records, and `at` steps down to the one at fault. In
    // the first case the section record is record 0 and the text numbered 150 is record 1.
    long line = LineAt(data, data.rfind(c.records)) + c.at;
    EXPECT_EQ(Diagnostics(data), Lines{At(line, c.message)});
  }
}

// Travel records the game rejects: the record is left out, so that the
// entries it would have given are missing too.
TEST(DataCheck, RejectedTravelRecords) {
  struct Case {
    // Location, destination, then the motions, as they stand in the record. Motion 5 has no word
    // in this cave, so an entry that was kept would bring a warning of its own; the single
    // expected line shows that nothing of the record was stored.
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
    Cave cave;
    std::vector<int> motions(c.fields.begin() + 2, c.fields.end());
    cave.travel.push_back({c.fields[0], c.fields[1], motions});
    std::string data = cave.Text();
    std::string record = I7(c.fields[0]) + I7(c.fields[1]);
    for (int m : motions) record += I7(m);
    // The newline makes the match cover the whole record, not just one that begins alike.
    EXPECT_EQ(Diagnostics(data),
              Lines{At(RecordLine(data, record + "\n"), c.message)});
  }
}

// A blank text line: the game stops there without a word.
TEST(DataCheck, BlankTextLine) {
  Cave cave;
  // This record has its number but no text. It stands after the travel section, yet only the blank
  // line is reported, not the overwriting that TextOrder expects for a text stored there.
  cave.at_end = I7(6) + "\n" + I7(99) + "\n" + I7(-1) + "\n";
  std::string data = cave.Text();
  EXPECT_EQ(Diagnostics(data),
            Lines{At(RecordLine(data, I7(99) + "\n"),
                     "error: text line blank in all its 100 text columns: the "
                     "game stops here without a word")});
}

// The record layer's failures, with the line the game would end on.  A bad
// integer field leaves its record out; the end of the file ends the check.
TEST(DataCheck, ReadFailures) {
  Cave cave;
  // The x falls in column 7, the last of the integer field: five blanks, the 9, then the x.
  cave.at_end = I7(6) + "\n" + "     9x MAL\n" + I7(-1) + "\n";
  std::string data = cave.Text();
  EXPECT_EQ(Diagnostics(data),
            Lines{At(RecordLine(data, "     9x"),
                     "error: text record has a character that its integer "
                     "field cannot read: the game ends here with \"fmt: read "
                     "unexpected character\"")});

  std::string full = Cave().Text();
  // The last record is seven columns and a newline, 8 characters. Without it the file ends on the
  // vocabulary's end record, whose line number equals the count of newlines.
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

  // Here the last line is complete, so the fault is the missing end record; the line named is the
  // last one of the file, 2.
  std::string in_section = I7(6) + "\n" + I7(99) + "X\n";
  EXPECT_EQ(Diagnostics(in_section),
            Lines{At(2,
                     "error: the file ends inside section 6, before its "
                     "end record: the game ends with \"fmt: end of "
                     "file\"")});

  // Seven columns only, with neither text nor newline: the file ends in the middle of a record,
  // which is told apart from ending between two.
  std::string short_record = I7(6) + "\n" + "     99";
  EXPECT_EQ(Diagnostics(short_record),
            Lines{At(2,
                     "error: the file ends inside this text record, which "
                     "is shorter than its layout (1I7,100A) and has no "
                     "line end: the game ends with \"fmt: end of "
                     "file\"")});

  // An empty file has no line to name, so the diagnostic is one of the world.
  EXPECT_EQ(Diagnostics(""),
            Lines{World("error: the file ends before the section-0 record: the "
                        "game ends with \"fmt: end of file\"")});
}

// The limits of the tables: 999 text lines, 998 travel entries, 999 words.
TEST(DataCheck, Limits) {
  DataFile lines;
  lines.Section(6);
  for (int i = 1; i <= 999; ++i) lines.Text(1, "LINEA " + std::to_string(i));
  Lines text = Diagnostics(lines.str() + "not read\n");
  ASSERT_FALSE(text.empty());
  // Just the first diagnostic is compared: the world read so far is still checked, and it lacks
  // nearly everything the engine needs.
  EXPECT_EQ(text[0], At(1000,
                        "error: text store full: this line fills the "
                        "last of its 999 lines; the game pauses with "
                        "DEMASI. LINEAS and reads no further"));

  DataFile travel;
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

  DataFile words;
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
TEST(DataCheck, TextOrder) {
  Cave out_of_order;
  out_of_order.before_travel = I7(6) + "\n" + I7(98) + "UNO\n" + I7(99) +
                               "DOS\n" + I7(98) + "UNO OTRA VEZ\n" + I7(-1) +
                               "\n";
  // Words that speak 98 and 99 keep the two messages from being reported as never spoken, which
  // leaves the order as the one fault.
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

  Cave both_states;
  // Object 9 loses its ordinary text so that 209 is its first description. No missing description
  // is expected, so 209 serves the object as it starts; 109, coming later, finds its place taken.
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

  Cave after_travel;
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
TEST(DataCheck, RecordRules) {
  Cave seventh;
  // The text is for location 62, which has a long description, so as a short one it is in order
  // and the section number alone is reported, on the line above the text.
  seventh.before_travel = I7(7) + "\n" + I7(62) + "SIETE\n" + I7(-1) + "\n";
  std::string data = seventh.Text();
  EXPECT_EQ(Diagnostics(data),
            Lines{At(LineOf(data, "SIETE") - 1,
                     "warning: section number 7 is read as short descriptions "
                     "(section 2)")});

  Cave two_vocabularies;
  // The same three words in the same order replace themselves, so no word is lost and no further
  // diagnostic follows.
  two_vocabularies.at_end = I7(4) + "\n" + I7(2) + "NORTE\n" + I7(3) + "SUR\n" +
                            I7(4) + "ESTE\n" + I7(-1) +
                            "\n";  // the same words again
  data = two_vocabularies.Text();
  // The search for a word stops at the first vocabulary; its section record is the line above. The
  // second section is found by its whole text from the end of the file.
  long first = LineOf(data, I7(2) + "NORTE") - 1;
  long second = LineAt(data, data.rfind(two_vocabularies.at_end));
  EXPECT_EQ(Diagnostics(data),
            Lines{At(second,
                     "error: a second vocabulary section: its words "
                     "are stored from place 1 over those of the "
                     "section on line " +
                         std::to_string(first))});

  Cave after_end;
  data = after_end.Text() + "\n" + I7(6) + "\n";
  // Two newlines were added after the section-0 record, so taking 2 from the count gives that
  // record's line. The warning falls on the next line, though it is blank.
  long end_line = std::count(data.begin(), data.end(), '\n') - 2;
  EXPECT_EQ(Diagnostics(data),
            Lines{At(end_line + 1,
                     "warning: lines after the section-0 record are never "
                     "read")});
}

TEST(DataCheck, TravelRecordRules) {
  Cave no_motions;
  // Location 62 already has entries, so the record is just useless. For location 50, which has
  // none, the same fields are an error in RejectedTravelRecords.
  no_motions.travel.push_back({62, 1, {0, 5}});
  std::string data = no_motions.Text();
  EXPECT_EQ(Diagnostics(data),
            Lines{At(RecordLine(data, I7(62) + I7(1) + I7(0) + I7(5)),
                     "warning: travel record without motions changes "
                     "nothing")});

  // Records of location 1 on both sides of location 15's: the second one
  // extends 15's list.
  Cave apart;
  // The record before this one is 16's, the last of the travel section, so the new entry joins the
  // list of 16. There the entry with motion 1 takes every motion first, which brings the second
  // diagnostic on the same line.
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
TEST(DataCheck, WordRules) {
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
  // Words are told apart by their first five characters: NORTH differs from NORTE in the fifth and
  // passes, while NORTEAMERICA is read as NORTE. Such a repeat is a warning when the code is the
  // same and an error when it differs, as the later word can never be found.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    Cave cave;
    cave.words.push_back({c.code, c.word});
    std::string data = cave.Text();
    Lines expected;
    if (!c.message.empty()) {
      std::string message = c.message;
      std::size_t at = message.find("line NORTE");
      if (at != std::string::npos) {
        // "line NORTE" stands for a line number known only once the file is built: the 5 skips
        // "line ", and five characters, the word itself, give way to the number.
        message.replace(at + 5, 5,
                        std::to_string(RecordLine(data, I7(2) + "NORTE\n")));
      }
      expected.push_back(
          At(RecordLine(data, I7(c.code) + c.word + "\n"), message));
    }
    EXPECT_EQ(Diagnostics(data), expected);
  }
}

// What the engine needs of the world.
TEST(DataCheck, EngineMessages) {
  Cave without_look;
  // Motion word 57 is what makes message 15 necessary; without it the base cave does without both.
  without_look.words.push_back({57, "MIRA"});
  EXPECT_EQ(Diagnostics(without_look.Text()),
            Lines{World("error: message 15, which the game speaks on the first "
                        "three looks, is not defined")});

  // A verb word needs the verb's default reply and the messages its handler
  // speaks.
  Cave light;
  // Verb 7 brings two needs at once, and the message of its handler is reported before the default
  // reply.
  light.words.push_back({2007, "ENCIE"});
  EXPECT_EQ(Diagnostics(light.Text()),
            (Lines{World("error: message 39, which the game speaks when the "
                         "light is lit, is not defined"),
                   World("error: message 38, the default reply of verb 7, is "
                         "not defined")}));

  Cave dark;
  dark.messages.erase(16);
  EXPECT_EQ(Diagnostics(dark.Text()),
            Lines{World("error: message 16, which the game speaks when the "
                        "player is in the dark, is not defined")});
}

TEST(DataCheck, Locations) {
  Cave unreachable;
  // Nothing leads to 50, and it has no entries of its own either, but the dead end is not reported
  // for a place that nobody can reach.
  unreachable.long_texts[50] = "APARTE";
  std::string data = unreachable.Text();
  EXPECT_EQ(Diagnostics(data),
            Lines{At(LineOf(data, "APARTE"),
                     "warning: location 50 cannot be reached from location "
                     "1")});

  // Location 60 goes on to 1, so that 62 is cut off.
  Cave off_route;
  // The ring can be walked both ways, so both ways into 62 have to go: NORTE from 60 and SUR from
  // 1. Being on the dwarves' route makes it an error, where 50 above was a warning.
  off_route.SetTravel(60, {{60, 1, {2}}, {60, 41, {3}}});
  off_route.SetTravel(1, {{1, 15, {2}}, {1, 60, {3}}, {1, 16, {4}}});
  data = off_route.Text();
  EXPECT_EQ(Diagnostics(data),
            Lines{At(LineOf(data, "LUGAR 62"),
                     "error: location 62 on the dwarves' route cannot be "
                     "reached from location 1")});

  struct Case {
    bool long_text, short_text, entries;
    std::string message;
  } cases[] = {
      {false, false, true,
       "error: location 50 can be reached but has no "
       "description: nothing is printed there"},
      {false, true, true,
       "error: location 50 can be reached but has a short "
       "description but no long one: the first visit "
       "prints nothing"},
      {true, false, false,
       "warning: location 50 has no travel entries: a "
       "player who comes there cannot leave"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Cave cave;
    cave.words.push_back({5, "OESTE"});
    // The old records of location 1 are repeated with one more, to 50. Pushed at the end of the
    // section, it would not stand together with them.
    cave.SetTravel(1, {{1, 15, {2}}, {1, 62, {3}}, {1, 16, {4}}, {1, 50, {5}}});
    if (c.long_text) cave.long_texts[50] = "CINCUENTA";
    if (c.short_text) cave.short_texts[50] = "CINCUENTA";
    if (c.entries) cave.travel.push_back({50, 1, {1}});
    data = cave.Text();
    // The diagnostic names the line of a description if there is one, and otherwise the location's
    // first travel record.
    long line = c.long_text || c.short_text ? LineOf(data, "CINCUENTA")
                                            : RecordLine(data, I7(50) + I7(1));
    EXPECT_EQ(Diagnostics(data), Lines{At(line, c.message)});
  }

  Cave no_start;
  no_start.long_texts.erase(1);
  EXPECT_EQ(Diagnostics(no_start.Text()),
            Lines{At(RecordLine(no_start.Text(), I7(1) + I7(15)),
                     "error: location 1 can be reached but has no "
                     "description: nothing is printed there")});
}

TEST(DataCheck, ComputedDestinations) {
  // 303 leads to 15, or to forced-motion location 20 when HEAVY is carried.
  Cave cave;
  cave.words.push_back({5, "OESTE"});
  // The computed destination needs no record of its own, so both problems of location 20 must come
  // from following 303. The first is laid to the record that leads there; the second has neither
  // text nor record of 20 to point at.
  cave.SetTravel(1, {{1, 15, {2}}, {1, 62, {3}}, {1, 16, {4}}, {1, 303, {5}}});
  std::string data = cave.Text();
  EXPECT_EQ(Diagnostics(data),
            (Lines{At(RecordLine(data, I7(1) + I7(303)),
                      "error: forced-motion location 20 has no travel "
                      "entries: a player who comes there hears message 13 "
                      "and is left there"),
                   World("error: location 20 can be reached but has no "
                         "description: nothing is printed there")}));

  cave.long_texts[20] = "RAMPA";
  cave.travel.push_back({20, 15, {1}});
  EXPECT_EQ(Diagnostics(cave.Text()), Lines{});
}

TEST(DataCheck, ForcedMotion) {
  Cave wrong_motion;
  // The only way to 16 is by ESTE, motion 4, so an entry for motion 3 both fails the player who
  // arrives and can never be taken: two diagnostics for one record.
  wrong_motion.SetTravel(16, {{16, 1, {3}}});
  std::string data = wrong_motion.Text();
  long line = RecordLine(data, I7(16) + I7(1) + I7(3));
  EXPECT_EQ(Diagnostics(data),
            (Lines{At(line,
                      "error: forced-motion location 16 has no entry for "
                      "motion 4 (ESTE), by which the player can arrive: "
                      "he gets the failure reply and is left there (an "
                      "entry with motion 1 takes every motion)"),
                   At(line,
                      "warning: travel entry of location 16 for motion "
                      "3 is never taken: no player arrives at this "
                      "forced-motion location by motion 3")}));

  Cave no_entries;
  no_entries.SetTravel(16, {});
  data = no_entries.Text();
  EXPECT_EQ(Diagnostics(data),
            Lines{At(LineOf(data, "TOBOGAN"),
                     "error: forced-motion location 16 has no travel entries: "
                     "a player who comes there hears message 13 and is left "
                     "there")});

  Cave circle;
  circle.SetTravel(16, {{16, 20, {1}}});
  circle.long_texts[20] = "RAMPA";
  // Both entries have motion 1, so a player who arrives by 4 goes from 16 to 20 and back without
  // end. The record named is that of 16, where the circle is entered.
  circle.travel.push_back({20, 16, {1}});
  data = circle.Text();
  EXPECT_EQ(Diagnostics(data),
            Lines{At(RecordLine(data, I7(16) + I7(20)),
                     "error: forced moves go round in a circle without a "
                     "command read: 16 -> 20 -> 16, by motion 4")});

  Cave to_itself;
  // The first entry takes motion 4, the only one by which 16 is entered, so the second, though it
  // takes every motion, comes too late to lead him out.
  to_itself.SetTravel(16, {{16, 16, {4}}, {16, 1, {1}}});
  data = to_itself.Text();
  EXPECT_EQ(Diagnostics(data),
            (Lines{At(RecordLine(data, I7(16) + I7(16)),
                      "error: forced moves go round in a circle without a "
                      "command read: 16 -> 16, by motion 4"),
                   At(RecordLine(data, I7(16) + I7(1)),
                      "warning: travel entry of location 16 for motion 1 is "
                      "never taken: the entries before it take every motion "
                      "used here")}));
}

TEST(DataCheck, UnusedEntries) {
  Cave shadowed;
  // With motion 1 first, every command leads from 62 to 1 and the entry for 3 is dead. Location 60
  // can still be reached from 41, so nothing else is reported.
  shadowed.SetTravel(62, {{62, 1, {1}}, {62, 60, {3}}});
  std::string data = shadowed.Text();
  EXPECT_EQ(Diagnostics(data),
            Lines{At(RecordLine(data, I7(62) + I7(60)),
                     "warning: travel entry of location 62 for motion 3 is "
                     "never taken: an entry on line " +
                         std::to_string(RecordLine(data, I7(62) + I7(1))) +
                         " takes it first")});

  Cave no_word;
  // Motion 9 has no word, and this location is not one of forced motion, so no command can ever
  // bring it here.
  no_word.SetTravel(62, {{62, 1, {2}}, {62, 60, {3}}, {62, 1, {9}}});
  data = no_word.Text();
  EXPECT_EQ(Diagnostics(data),
            Lines{At(RecordLine(data, I7(62) + I7(1) + I7(9)),
                     "warning: travel entry of location 62 for motion 9 is "
                     "never taken: no word that a command can find has motion "
                     "9")});
}

TEST(DataCheck, Objects) {
  Cave unseen;
  unseen.objects.erase(13);
  EXPECT_EQ(Diagnostics(unseen.Text()),
            Lines{World("error: object 13, which starts at location 27, has no "
                        "description: it is there unseen")});

  Cave weapon;
  weapon.objects.erase(21);
  EXPECT_EQ(Diagnostics(weapon.Text()),
            Lines{World("error: object 21, which the dwarves leave where they "
                        "wake, has no description: it is there unseen")});

  Cave elsewhere;
  elsewhere.objects[50] = "NUNCA";
  elsewhere.objects[113] = "TRECE UNO";
  std::string data = elsewhere.Text();
  EXPECT_EQ(Diagnostics(data),
            (Lines{At(LineOf(data, "NUNCA"),
                      "warning: object 50 has a description but is never in "
                      "the cave"),
                   At(LineOf(data, "TRECE UNO"),
                      "warning: object 13 has a description in state 1, which "
                      "it never reaches")}));

  // Verb 9 on object 12 gives it state 1.
  Cave switched;
  switched.words.push_back({2009, "PULSA"});
  // A verb that acts on object 12 and a word for the object are what put state 1 within reach.
  // Message 42 is defined along with them because a verb word calls for replies of its own.
  switched.words.push_back({1012, "BOTON"});
  switched.messages[42] = "NADA PASA";
  EXPECT_EQ(Diagnostics(switched.Text()),
            Lines{World("warning: object 12 has no description in state 1, "
                        "which verb 9 gives it: it is then there unseen")});
  // 112 is object 12 in state 1. The same kind of entry for object 13 was a warning above, as that
  // object never reaches the state.
  switched.objects[112] = "BOTON PULSADO";
  EXPECT_EQ(Diagnostics(switched.Text()), Lines{});
}

// The program: its report on standard output, and its exit status.
struct ProgramRun {
  // The exit status of the checker itself: 0 without errors, 1 with errors, 2 when the file cannot
  // be read.
  int status;
  std::string out, err;
};

ProgramRun RunCheck(const std::string& dir, const std::string& args) {
  // CUEVA_CHECK_BINARY must be a string literal, and its path must hold after the change of
  // directory. `args` is left unquoted so that an empty string passes no argument. The status is
  // saved by echo, which then ends the shell with 0, so system() gives 0 even when the checker
  // fails.
  std::string command = "cd '" + dir + "' && '" CUEVA_CHECK_BINARY "' " + args +
                        " >out 2>err; echo $? >status";
  EXPECT_EQ(std::system(command.c_str()), 0);
  auto read = [&](const char* name) {
    // `dir` must end in a slash, as the name is put straight after it.
    std::ifstream in(dir + name);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  };
  return {std::atoi(read("status").c_str()), read("out"), read("err")};
}

TEST(CuevaCheckProgram, ExitStatus) {
  // Of its own: other runs of the tests may share the temporary directory.
  std::string dir = ::testing::TempDir() + "cueva_check_program_" +
                    std::to_string(std::random_device{}()) + "/";
  // An ASSERT, since nothing below can work without the directory. Making "sub" with -p makes the
  // directory above it too.
  ASSERT_EQ(std::system(
                ("rm -rf '" + dir + "' && mkdir -p '" + dir + "sub'").c_str()),
            0);
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the program reads it.
  std::ofstream(dir + "clean.dat") << Cave().Text();
  Cave bad;
  bad.messages.erase(60);
  std::ofstream(dir + "bad.dat") << bad.Text();

  ProgramRun clean = RunCheck(dir, "clean.dat");
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.out, "clean.dat: 0 errors, 0 warnings\n");
  EXPECT_EQ(clean.err, "");

  ProgramRun errors = RunCheck(dir, "bad.dat");
  EXPECT_EQ(errors.status, 1);
  // The program's output must be the same text that the library gives for the same bytes and name.
  EXPECT_EQ(errors.out, FormatReport("bad.dat", CheckData(bad.Text())));

  // Warnings alone do not fail.
  Cave warned;
  warned.messages[99] = "SOBRA";
  std::ofstream(dir + "warned.dat") << warned.Text();
  EXPECT_EQ(RunCheck(dir, "warned.dat").status, 0);

  // The new directory holds no file of the default name, so the run must fail, and say so on
  // standard error alone.
  ProgramRun missing = RunCheck(dir, "");  // grudat31.dat by default
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err,
            "grudat31.dat: error: cannot be read: No such file or directory\n");

  // Opening a directory may succeed on some systems, so this case has a message of its own.
  ProgramRun directory = RunCheck(dir, "sub");
  EXPECT_EQ(directory.status, 2);
  EXPECT_EQ(directory.err, "sub: error: cannot be read: it is a directory\n");
  // Reached even after a failed EXPECT, which records the failure and goes on, so the directory is
  // not left behind.
  std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
}  // namespace cueva::tools
