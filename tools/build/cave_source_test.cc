// SPDX-License-Identifier: MIT
#include "tools/build/cave_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/test_util.h"
#include "tools/lib/cave_file.h"

namespace cueva::tools {
namespace {

using cueva::testing::I7;

// The records the source compiles to, one a line, without the section
// records and end records (those of the numbers -1 to 6 alone): what a test
// states.
std::vector<std::string> Records(const std::string& source) {
  Compiled c = CompileSource(source);
  EXPECT_TRUE(c.ok) << FormatDiagnostics("source", c.diagnostics);
  std::vector<std::string> records;
  std::string data = DataFileOf(c.cave);
  std::size_t start = 0;
  while (start < data.size()) {
    std::size_t end = data.find('\n', start);
    std::string line = data.substr(start, end - start);
    start = end + 1;
    bool section =
        line.size() == 7 && std::stoi(line) >= -1 && std::stoi(line) <= 6;
    if (!section) records.push_back(line);
  }
  return records;
}

std::string Text(int entry, const std::string& text) {
  return I7(entry) + text;
}

// Each error of the compiler at its line and column: the first diagnostic
// of a source with one mistake.
TEST(CaveSource, Errors) {
  struct Case {
    std::string source;
    int line, column;
    std::string text;
  } cases[] = {
      {"message OK: Bien.\n\tmessage X", 2, 1,
       "a tab in the indentation: indent with blanks"},
      {"  long: x", 1, 3, "an indented line outside any block"},
      {"lugar cruce", 1, 1,
       "\"lugar\" begins no block: a line at the start of a line begins "
       "message, location, object or vocabulary, or is a setting"},
      {"message 12: x", 1, 9,
       "a name for the message is missing (\"12\" is none)"},
      {"message DARK = 17: x", 1, 16, "DARK is message 16 of the engine"},
      {"message propio = 101: x", 1, 18, "message number 101 outside 1 to 100"},
      {"message propio: x\nmessage propio: y", 2, 9,
       "there is a message propio already, on line 1"},
      {"message propio = 14: x\nmessage otro = 14: y", 2, 9,
       "message number 14 is propio's already, on line 1"},
      {"location NEW_GAME", 1, 10,
       "\"NEW_GAME\" names a destination of the engine, not a location of "
       "the cave"},
      {"location here", 1, 10,
       "\"here\" names a destination of the engine, not a location of the "
       "cave"},
      {"location sala = 301", 1, 17, "location number 301 outside 1 to 300"},
      {"location a = 40\nlocation b = 40", 2, 10,
       "location number 40 is a's already, on line 1"},
      {"object candil\n", 1, 14,
       "an object needs its number or role: object candil = LIGHTSRC, or = "
       "13 (the engine fixes where each starts)"},
      {"object candil = LAMP", 1, 17, "\"LAMP\" is no object number"},
      {"object candil = 101", 1, 17, "object number 101 outside 1 to 100"},
      {"location sala\n  long: Sala.\n  long: Otra.", 3, 3,
       "location sala has a long text already, on line 2"},
      {"location sala\n  al norte, la cueva", 2, 3,
       "a line of a location is long:, short: or a passage, MOTIONS -> "
       "DESTINATION"},
      {"location sala\n  -> sala", 2, 3, "no motion before '->'"},
      {"location sala\n  N ->", 2, 7, "a destination after '->' is missing"},
      {"location sala\n  N -> sala otra", 2, 13, "unexpected \"otra\""},
      {"location sala\n  N S -> sala", 2, 3,
       "no motion named N: the vocabulary declares motions (motion N: "
       "WORDS)"},
      {"vocabulary\n  motion N: NORTE\nlocation sala\n  N -> pasillo", 4, 8,
       "no location named pasillo"},
      {"location sala = 300\n  ANY -> here", 2, 3,
       "location sala is numbered 300: only locations 1 to 299 have "
       "passages"},
      {"location a = 300\nlocation b\n  ANY -> a", 3, 10,
       "location a is numbered 300: passages lead to locations 1 to 299"},
      {"object pan = EDIBLE\n  text: Pan.\n  state 1: Migas.", 3, 3,
       "object pan has one text for both states already"},
      {"object pan = EDIBLE\n  state 0: Pan.\n  text: Migas.", 3, 3,
       "object pan has texts by state already: text: gives both"},
      {"object pan = EDIBLE\n  state 2: Pan.", 2, 3,
       "a line of an object is text: (both states), state 0: or state 1:"},
      {"location sala\n  long:", 2, 3, "the text is empty"},
      {"vocabulary\n  word N: NORTE", 2, 3,
       "a line of the vocabulary begins with motion, object, verb, message "
       "or code"},
      {"vocabulary\n  motion N NORTE", 2, 11,
       "':' is missing before the words"},
      {"vocabulary\n  verb FLY: VOLAR", 2, 8,
       "\"FLY\" is no verb: a verb is named TAKE, DROP, ... or numbered"},
      {"vocabulary\n  object candil: CANDIL", 2, 10, "no object named candil"},
      {"vocabulary\n  message ayuda: AYUDA", 2, 11, "no message named ayuda"},
      {"vocabulary\n  motion N = 2: NORTE\n  motion N = 3: N", 3, 14,
       "motion N is declared on line 2; give its number there"},
      {"vocabulary\n  motion BACK = 9: VOLVER", 2, 17,
       "BACK is motion 8 of the engine"},
      {"vocabulary\n  motion M = 1000: MIL", 2, 10,
       "motion M is numbered 1000: a word can carry motions up to 999"},
      {"vocabulary\n  motion M = 1024: X", 2, 14,
       "motion number 1024 outside 0 to 1023"},
      {"vocabulary\n  motion N: \"NORTE", 2, 13,
       "a quoted word without its closing '\"'"},
      {"vocabulary\n  motion N: \"NORTES\"", 2, 13,
       "a quoted word holds at most five characters, as the game keeps "
       "them"},
      {"message OK: Vale, 5 \xE2\x82\xAC.", 1, 21,
       "\"\xE2\x82\xAC\" is not in code page 850, which the game speaks"},
      {"message OK: Vale \xC3.", 1, 18, "the source is not UTF-8 here"},
      {"message OK: C:\\q", 1, 15,
       "an unknown escape: \\\\ is a backslash, \\xHH the byte HH of code "
       "page 850"},
      {"message OK: Un\ttab", 1, 15,
       "a tab: write a blank, or \\x09 for a tab itself"},
      {"message OK: \\x0A", 1, 13,
       "a line end cannot stand in a text or a word"},
      {"message OK: \x01", 1, 13, "a control character: write it as \\xHH"},
      {"message OK\n  |    ", 2, 3,
       "a blank text line: the game stops at it without a word"},
      {"message OK\n  | " + std::string(101, 'X'), 2, 5,
       "a text line of 101 characters: the data file holds 100"},
      {"message OK\n  Una " + std::string(101, 'X'), 2, 7,
       "a word of 101 characters: a text line holds 100"},
      {"texts: loud", 1, 1, "texts: upper, or texts: as written"},
      {"travel records: full", 1, 1,
       "travel records: padded, or travel records: unpadded"},
      {"attack: there", 1, 1, "attack: here"},
      {"sections: messages notes", 1, 20,
       "\"notes\" is no section: messages, long, short, objects, vocabulary "
       "or travel"},
      {"sections: messages messages", 1, 20, "section messages is named twice"},
      {"message OK: Bien.\nlocation sala\n  long: Sala.\nsections: long", 4, 1,
       "section messages has records but is not named here"},
      {"order rooms: a", 1, 7,
       "order of messages, long, short, objects or travel"},
      {"message OK: Bien.\norder messages: OK otro", 2, 20,
       "\"otro\" has no record in section messages"},
      {"message OK: Bien.\norder messages: OK OK", 2, 20,
       "\"OK\" is named twice"},
      {"message OK: Bien.\nmessage DARK: Oscuro.\norder messages: OK", 3, 1,
       "the order of section messages names 1 of its 2 entries"},
      {"object pan = EDIBLE\n  state 0: Pan.\norder objects: pan", 3, 16,
       "\"pan\" is no text of an object"},
      // What the game would refuse or could not hold.
      {"vocabulary\n  code 1101: MUCHO", 2, 3,
       "code 1101: the game refuses it (object word number 101 outside 1 to "
       "100)"},
      {"message OK: A\nmessage DARK: B\nlocation a = 40\n  long: L\n"
       "  ANY -> here\nsections: messages travel long",
       6, 1,
       "a text section after the travel section falls on lines of the text "
       "store that the texts before it hold: put the travel section last"},
      {"location a = 40\n " + cueva::testing::Repeat(" ANY", 999) + " -> here",
       1, 0, "the cave has 999 travel entries: the game holds 998"},
      // Far into a long line, its characters counted as columns.
      {"message OK: " + cueva::testing::Repeat("a\xC3\xB1o ", 3000) + "\\q", 1,
       12013,
       "an unknown escape: \\\\ is a backslash, \\xHH the byte HH of code "
       "page 850"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Compiled compiled = CompileSource(c.source);
    EXPECT_FALSE(compiled.ok);
    ASSERT_FALSE(compiled.diagnostics.empty());
    const SourceDiagnostic& d = compiled.diagnostics.front();
    EXPECT_EQ(d.text, c.text);
    EXPECT_EQ(d.line, c.line);
    EXPECT_EQ(d.column, c.column);
  }
}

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

// The game holds 998 lines of text: a cave with more is refused as soon as
// its texts reach that, and its later texts are not read at all.
TEST(CaveSource, TextsBeyondWhatTheGameHolds) {
  // Each word fills a line of its own.
  auto lines = [](int n) {
    return "message OK: " +
           cueva::testing::Repeat(" " + std::string(70, 'P'), n) + "\n";
  };
  EXPECT_TRUE(CompileSource(lines(998)).ok);
  Compiled c =
      CompileSource(lines(999) + "location sala = 40\n  long: Una sala \\q.\n");
  EXPECT_EQ(FormatDiagnostics("cueva.cave", c.diagnostics),
            "cueva.cave:1: error: the cave has more than 998 lines of text: "
            "the game holds 998\n");
}

// Paragraphs are upper-cased and wrapped to 72 columns, as many words a line
// as fit; an empty line between them starts a new one; a line after "|"
// stands as it is.  Escapes give any byte.
TEST(CaveSource, Texts) {
  std::string long_text =
      "Estás en el cruce de caminos que hay al pie del Cerro Mudo. Valle "
      "abajo queda Fuentebaja.";
  EXPECT_EQ(Records("message OK\n  " + long_text +
                    "\n\n  ¿Quieres\n    seguir?\n  |   Sangría:  ¡sí!\n"),
            (std::vector<std::string>{
                Text(54,
                     "EST\xB5S EN EL CRUCE DE CAMINOS QUE HAY AL PIE DEL CERRO "
                     "MUDO. VALLE ABAJO"),
                Text(54, "QUEDA FUENTEBAJA."), Text(54, "\xA8QUIERES SEGUIR?"),
                Text(54,
                     "  SANGR\xD6"
                     "A:  \xAD"
                     "S\xD6!")}));
  EXPECT_EQ(
      Records("texts: as written\nmessage OK: Sí, \\x5Cbarra\\\\ \\xA4.\n"),
      std::vector<std::string>{Text(54, "S\xA1, \\barra\\ \xA4.")});
  // An escaped blank keeps two words together.
  EXPECT_EQ(Records("message OK: " + std::string(70, 'A') + " B\\x20C"),
            (std::vector<std::string>{Text(54, std::string(70, 'A')),
                                      Text(54, "B C")}));
  // A paragraph is the same on one line as on many.
  std::string one_line, many_lines;
  for (int i = 0; i < 400; ++i) {
    std::string word = "pal" + std::to_string(i % 37) + (i % 5 ? "" : "ñ");
    one_line += " " + word;
    many_lines += "\n  " + word;
  }
  EXPECT_EQ(Records("message OK:" + one_line),
            Records("message OK:" + many_lines));
  // A word longer than a line stands on its own.
  std::string word(80, 'W');
  EXPECT_EQ(
      Records("message OK: A " + word + " B"),
      (std::vector<std::string>{Text(54, "A"), Text(54, word), Text(54, "B")}));
}

// Words are upper-cased and cut to five letters; after a word with an
// accent comes its plain spelling, once per code; a quoted word is written
// as it stands.
TEST(CaveSource, Words) {
  EXPECT_EQ(
      Records(
          "vocabulary\n  motion N: norte N\n  motion BACK: atrás \"ATRÁS\"\n"
          "  verb ATTACK: puñal PUÑALADA puNAL\n  verb 17: \"a b\" \"\"\n"
          "  code 4001: RARO\n"),
      (std::vector<std::string>{
          I7(2) + "NORTE", I7(2) + "N", I7(8) + "ATR\xB5S", I7(8) + "ATRAS",
          I7(8) + "ATR\xB5S",
          I7(2012) + "PU\xA5"
                     "AL",
          I7(2012) + "PUNAL",
          I7(2012) + "PU\xA5"
                     "AL",
          I7(2012) + "PUNAL", I7(2017) + "a b", I7(2017), I7(4001) + "RARO"}));
}

// Names without numbers get the lowest the engine gives no role: dark,
// ordinary locations from 34, messages from 14, motions from 2; numbers
// given are kept out of the way.
TEST(CaveSource, NumbersGivenToNames) {
  EXPECT_EQ(Records("location a\n  long: A\nlocation b = 35\n  long: B\n"
                    "location c\n  long: C\nmessage m: M\nmessage n: N\n"
                    "vocabulary\n  motion X: X\n  motion Y = 3: Y\n"
                    "  motion Z: Z\n"),
            (std::vector<std::string>{
                Text(14, "M"), Text(41, "N"), Text(34, "A"), Text(35, "B"),
                Text(37, "C"), I7(2) + "X", I7(3) + "Y", I7(4) + "Z"}));
}

// The travel records: a passage of more than ten motions is several
// records; filled out with zeros, or not; "attack: here" ends the passages
// of every location that is not forced with ATTACK to itself.
TEST(CaveSource, Passages) {
  std::string source =
      "attack: here\n"
      "vocabulary\n  motion N: N\n"
      "location a = 40\n  N -> b\n  ANY -> here\n"
      "location b = 41\n  N N N N N N N N N N N -> CHANCE_5_6\n"
      "location c = 16\n  ANY -> a\n";
  std::string zeros =
      I7(0) + I7(0) + I7(0) + I7(0) + I7(0) + I7(0) + I7(0) + I7(0) + I7(0);
  EXPECT_EQ(
      Records(source),
      (std::vector<std::string>{
          I7(2) + "N", I7(40) + I7(41) + I7(2) + zeros,
          I7(40) + I7(40) + I7(1) + zeros, I7(40) + I7(40) + I7(21) + zeros,
          I7(41) + I7(300) + cueva::testing::Repeat(I7(2), 10),
          I7(41) + I7(300) + I7(2) + zeros, I7(41) + I7(41) + I7(21) + zeros,
          I7(16) + I7(40) + I7(1) + zeros}));
  EXPECT_EQ(Records("travel records: unpadded\nlocation a = 40\n  ANY -> "
                    "NEW_GAME\n"),
            std::vector<std::string>{I7(40) + I7(305) + I7(1)});
}

// The data file's sections in the order the source names, each entry where
// an order line puts it; without them the shipped cave's order.
TEST(CaveSource, Layout) {
  std::string cave =
      "object pan = EDIBLE\n  state 0: Pan.\n  state 1: Migas.\n"
      "object llave = OPENER\n  text: Llave.\n"
      "location a = 40\n  short: A.\n  ANY -> b\n"
      "location b = 41\n  short: B.\n  ANY -> a\n"
      "message OK: Bien.\n";
  Compiled plain = CompileSource(cave);
  ASSERT_TRUE(plain.ok);
  EXPECT_EQ(DataFileOf(plain.cave),
            I7(6) + "\n" + Text(54, "BIEN.") + "\n" + I7(-1) + "\n" + I7(2) +
                "\n" + Text(40, "A.") + "\n" + Text(41, "B.") + "\n" + I7(-1) +
                "\n" + I7(5) + "\n" + Text(19, "PAN.") + "\n" +
                Text(201, "LLAVE.") + "\n" + Text(119, "MIGAS.") + "\n" +
                I7(-1) + "\n" + I7(3) + "\n" + I7(40) + I7(41) + I7(1) +
                cueva::testing::Repeat(I7(0), 9) + "\n" + I7(41) + I7(40) +
                I7(1) + cueva::testing::Repeat(I7(0), 9) + "\n" + I7(-1) +
                "\n" + I7(0) + "\n");
  Compiled ordered =
      CompileSource(cave +
                    "sections: travel objects short vocabulary messages\n"
                    "order objects: pan.1 llave\n  pan.0\norder short: b a\n"
                    "order travel: b a\n");
  ASSERT_TRUE(ordered.ok) << FormatDiagnostics("", ordered.diagnostics);
  EXPECT_EQ(DataFileOf(ordered.cave),
            I7(3) + "\n" + I7(41) + I7(40) + I7(1) +
                cueva::testing::Repeat(I7(0), 9) + "\n" + I7(40) + I7(41) +
                I7(1) + cueva::testing::Repeat(I7(0), 9) + "\n" + I7(-1) +
                "\n" + I7(5) + "\n" + Text(119, "MIGAS.") + "\n" +
                Text(201, "LLAVE.") + "\n" + Text(19, "PAN.") + "\n" + I7(-1) +
                "\n" + I7(2) + "\n" + Text(41, "B.") + "\n" + Text(40, "A.") +
                "\n" + I7(-1) + "\n" + I7(4) + "\n" + I7(-1) + "\n" + I7(6) +
                "\n" + Text(54, "BIEN.") + "\n" + I7(-1) + "\n" + I7(0) + "\n");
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
