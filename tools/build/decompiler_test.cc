// SPDX-License-Identifier: MIT
#include "tools/build/decompiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/test_util.h"
#include "tools/build/source_writer.h"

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
// out, or cut, and a note says so.  Where the lines left then still fall on
// message 1's, the travel section goes last, and a note says that too; an
// entry left with no line is no entry.
TEST(Decompiler, NotesALineATextAfterTheTravelSectionFallsOn) {
  struct Case {
    const char* what;
    std::string data;
    std::vector<std::string> text;  // message 1 decompiled
    std::vector<std::string> notes;
    std::vector<int> sections;  // as the source gives them
  };
  const std::string kNote =
      "message 1 has a line that the game prints blank or ending in blanks, "
      "since a text after the travel section falls on it: it is left out, or "
      "cut, in the source";
  const std::string kTravelLast =
      "a text section after the travel section falls on lines of the text "
      "store that the texts before it hold: the source puts the travel "
      "section last, with the texts as the game prints them";
  const Case kCases[] = {
      {"no text after the travel section",
       Cave(false, testing::I7(-1)),
       {"UNO", "DOS"},
       {},
       {6, 1, 3}},
      {"a line printed blank",
       Cave(true, testing::I7(-1)),
       {"UNO"},
       {kNote},
       {6, 3, 1}},
      {"a line printed with a blank at its end",
       Cave(true, testing::I7(-1) + "XY"),
       {"UNO", "XY"},
       {kNote, kTravelLast},
       {6, 1, 3}},
      // Message 2 is then no message at all.
      {"an entry of one line printed blank",
       testing::DataText()
           .Section(6)
           .Text(1, "UNO")
           .Text(2, "DOS")
           .End()
           .Section(3)
           .Travel(1, 1, {2})
           .End()
           .Section(1)
           .End()
           .Section(0)
           .str(),
       {"UNO"},
       {"message 2 has a line that the game prints blank or ending in blanks, "
        "since a text after the travel section falls on it: it is left out, "
        "or cut, in the source"},
       {6, 3, 1}},
  };
  for (const Case& c : kCases) {
    Decompiled d = Decompile(c.data);
    ASSERT_TRUE(d.ok) << c.what << ": " << d.error;
    ASSERT_EQ(d.cave.messages.size(), 1u) << c.what;
    EXPECT_EQ(d.cave.messages[0].text, c.text) << c.what;
    EXPECT_EQ(d.notes, c.notes) << c.what;
    EXPECT_EQ(d.cave.sections, c.sections) << c.what;
  }
}

// Texts that the game prints from more lines of the store than a source
// gives: the store filled to its last line (the game pauses there), or
// texts after the travel section read over earlier ones that take more
// lines once it goes last.
TEST(Decompiler, RefusesTextsOfMoreLinesThanASourceGives) {
  // `n` lines of entry 1 and the end record.
  auto lines = [](testing::DataText& data, int n) -> testing::DataText& {
    for (int i = 0; i < n; ++i) data.Text(1, "L" + std::to_string(i));
    return data.End();
  };
  testing::DataText full, fits, over;
  lines(full.Section(6), 999).Section(0);
  lines(fits.Section(6), 998).Section(0);
  // The short description of location 1 is read over lines 2 to 501 of the
  // store, which message 1 then prints after its first: 501 lines, and 500.
  lines(over.Section(6), 600).Section(3).Travel(1, 1, {2}).End();
  lines(over.Section(2), 500).Section(0);
  struct Case {
    const char* what;
    std::string data;
    std::string error;
  };
  const Case kCases[] = {
      {"the store full", full.str(),
       "1000: the texts as the game prints them run to line 999 of the text "
       "store, and a source gives 998 at most"},
      {"texts after the travel section", over.str(),
       "607: the texts as the game prints them run to line 1001 of the text "
       "store, and a source gives 998 at most"},
  };
  for (const Case& c : kCases) {
    Decompiled d = Decompile(c.data);
    EXPECT_FALSE(d.ok) << c.what;
    EXPECT_EQ(d.error, c.error) << c.what;
  }
  EXPECT_TRUE(Decompile(fits.str()).ok);
}

// A text line or a word that ends in a carriage return reads so only where
// its record does not end right after it: a data file written from a source
// loses it with the line end.  No source is written; the error names the
// line the carriage return stands on.
TEST(Decompiler, RefusesWhatEndsInACarriageReturn) {
  using testing::I7;
  const std::string kText =
      ": a text line that ends in a carriage return (\\x0D) has no source: "
      "the compiler writes the line end right after it, and the game drops a "
      "carriage return there";
  const std::string kWord =
      ": a word that ends in a carriage return (\\x0D) has no source: the "
      "compiler writes the line end right after it, and the game drops a "
      "carriage return there";
  struct Case {
    const char* what;
    std::string data;
    std::string error;
  };
  const Case kCases[] = {
      {"before a carriage return and a line feed",
       I7(6) + "\r\n" + I7(1) + "UNO\r\n" + I7(1) + "DOS\r\r\n" + I7(-1) +
           "\r\n" + I7(0) + "\r\n",
       "3" + kText},
      {"before blanks",
       testing::DataText().Section(6).Text(1, "UNO\r  ").End().Section(0).str(),
       "2" + kText},
      {"the hundredth column, before what the game does not read",
       testing::DataText()
           .Section(6)
           .Text(1, std::string(99, 'X') + "\rY")
           .End()
           .Section(0)
           .str(),
       "2" + kText},
      {"a word before blanks",
       testing::DataText()
           .Section(4)
           .Word(3001, "AB\r ")
           .Word(-1, "")
           .Section(0)
           .str(),
       "2" + kWord},
      // The long descriptions' end record falls on message 1's second line
      // and puts its own bytes there.
      {"an end record over a stored line", Cave(true, I7(-1) + "X\r "),
       "9" + kText},
  };
  for (const Case& c : kCases) {
    Decompiled d = Decompile(c.data);
    EXPECT_FALSE(d.ok) << c.what;
    EXPECT_EQ(d.error, c.error) << c.what;
  }
  // Inside a line it is a character like any other.
  Decompiled inside = Decompile(
      testing::DataText().Section(6).Text(1, "C\rUCE").End().Section(0).str());
  ASSERT_TRUE(inside.ok) << inside.error;
  ASSERT_EQ(inside.cave.messages.size(), 1u);
  EXPECT_EQ(inside.cave.messages[0].text, TextLines{"C\rUCE"});
}

// Locations are named from their short description, else their long one;
// objects from the longest word of their texts that one of their five-letter
// words begins; plain letters, and each name once.
TEST(Decompiler, NamesFromTheCavesOwnTexts) {
  using testing::DataText;
  std::string data =
      DataText()
          .Section(1)
          .Text(2,
                "EST\xB5S JUNTO AL MOLINO VIEJO. SUS PALAS EST\xB5N QUIETAS.")
          .Text(3, "UNA CASA.")
          .Text(16, "TE SIENTAS EN EL TOBOG\xB5N Y TE DEJAS CAER.")
          .Text(20, "SUBES.")
          .Text(21, "EST\xB5S EN LA CASA DEL MOLINERO.")
          .Text(22, "EST\xB5S EN LA CASA DEL MOLINERO, AHORA.")
          .End()
          .Section(2)
          .Text(2, "EST\xB5S JUNTO AL MOLINO VIEJO.")
          .Text(3, "EST\xB5S EN LA CASA DEL MOLINERO.")
          .Text(21, "EST\xB5S EN LA CASA DEL MOLINERO.")
          .Text(22, "EST\xB5S EN LA CASA DEL MOLINERO, AHORA.")
          .End()
          .Section(5)
          .Text(2, "HAY UN CANDIL DE ACEITE, APAGADO.")
          .Text(102, "HAY UN CANDIL DE ACEITE ENCENDIDO.")
          .Text(208, "POR DENTRO, LA COMPUERTA EST\xB5 BAJADA.")
          .Text(203, "LA COMPUERTA EST\xB5 BAJADA.")
          .Text(213, "HAY UNA CORONA.")
          .End()
          .Section(4)
          .Word(1002, "CANDI")
          .Word(1002, "L\xB5MPA")
          .Word(1003, "COMPU")
          .Word(1013, "ORO")
          .Word(-1, "")
          .Section(0)
          .str();
  Decompiled d = Decompile(data);
  ASSERT_TRUE(d.ok) << d.error;
  std::vector<std::string> locations, objects;
  for (const Location& l : d.cave.locations) locations.push_back(l.name);
  for (const Object& o : d.cave.objects) objects.push_back(o.name);
  EXPECT_EQ(locations, (std::vector<std::string>{
                           "molino_viejo", "casa_molinero", "tobogan", "loc20",
                           "casa_molinero_2", "casa_molinero_3"}));
  EXPECT_EQ(objects, (std::vector<std::string>{"candil", "compuerta",
                                               "compuerta_2", "oro"}));
}

// Texts in capitals are written in sentence case, which the compiler
// upper-cases back; texts with small letters are written as they stand,
// and a note says why.
TEST(Decompiler, WritesTextsInSentenceCaseWhereTheyComeBack) {
  using testing::DataText;
  auto source = [](const std::string& text, std::vector<std::string>* notes) {
    Decompiled d =
        Decompile(DataText().Section(6).Text(41, text).End().Section(0).str());
    EXPECT_TRUE(d.ok) << d.error;
    *notes = d.notes;
    return SourceOf(d.cave, "");
  };
  std::vector<std::string> notes;
  std::string capitals =
      source("\xA8QU\x90 HAY? \xADNADA! ESTO ES 3 VECES M\xB5S. FIN", &notes);
  EXPECT_NE(
      capitals.find("message msg41 = 41: ¿Qué hay? ¡Nada! Esto es 3 veces "
                    "más. Fin\n"),
      std::string::npos)
      << capitals;
  EXPECT_EQ(capitals.find("texts: as written"), std::string::npos);
  EXPECT_TRUE(notes.empty());
  std::string small = source("HAY un CANDIL.", &notes);
  EXPECT_NE(small.find("texts: as written\n"), std::string::npos);
  EXPECT_NE(small.find(": HAY un CANDIL.\n"), std::string::npos) << small;
  EXPECT_EQ(notes, std::vector<std::string>{
                       "the texts hold small letters: every text is written "
                       "as it stands (texts: as written), those in capitals "
                       "too, not in small letters"});
}

}  // namespace
}  // namespace cueva::tools
