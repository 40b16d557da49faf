// SPDX-License-Identifier: MIT
#include "tools/build/source_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/test_util.h"

namespace cueva::tools {
namespace {

using cueva::testing::CompiledRecords;
using cueva::testing::CompileError;
using cueva::testing::FirstCompileError;
using cueva::testing::I7;
using cueva::testing::SourceErrorCase;
using cueva::testing::TextRecord;

// Each error of a text that the data file cannot hold, at its line and
// column.
TEST(SourceTexts, Errors) {
  const std::string kCrEndsLine =
      "\\x0D ends a text line: the game takes a carriage return right "
      "before a line end as part of it, and drops it";
  SourceErrorCase cases[] = {
      // A carriage return right before a line end goes with it.
      {"message OK\n  | Uno\\x0D  ", 2, 8, kCrEndsLine},
      {"message OK: Uno dos\\x0D", 1, 20, kCrEndsLine},
      {"message OK: " + std::string(70, 'x') + "\\x0D y", 1, 83, kCrEndsLine},
      {"location sala\n  long:", 2, 3, "the text is empty"},
      {"message OK: Vale, 5 \xE2\x82\xAC.", 1, 21,
       "\"\xE2\x82\xAC\" is not in code page 850, which the game speaks"},
      {"message OK\n  |    ", 2, 3,
       "a blank text line: the game stops at it without a word"},
      {"message OK\n  | " + std::string(101, 'X'), 2, 5,
       "a text line of 101 characters: the data file holds 100"},
      {"message OK\n  Una " + std::string(101, 'X'), 2, 7,
       "a word of 101 characters: a text line holds 100"},
  };
  for (const SourceErrorCase& c : cases) {
    EXPECT_EQ(FirstCompileError(c.source), CompileError(c)) << c.source;
  }
}

// The game holds 998 lines of text: a cave with more is refused as soon as
// its texts reach that, and its later texts are not read at all.
TEST(SourceTexts, TextsBeyondWhatTheGameHolds) {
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
TEST(SourceTexts, Texts) {
  std::string long_text =
      "Estás en el cruce de caminos que hay al pie del Cerro Mudo. Valle "
      "abajo queda Fuentebaja.";
  EXPECT_EQ(
      CompiledRecords("message OK\n  " + long_text +
                      "\n\n  ¿Quieres\n    seguir?\n  |   Sangría:  ¡sí!\n"),
      (std::vector<std::string>{
          TextRecord(54,
                     "EST\xB5S EN EL CRUCE DE CAMINOS QUE HAY AL PIE DEL CERRO "
                     "MUDO. VALLE ABAJO"),
          TextRecord(54, "QUEDA FUENTEBAJA."),
          TextRecord(54, "\xA8QUIERES SEGUIR?"),
          TextRecord(54,
                     "  SANGR\xD6"
                     "A:  \xAD"
                     "S\xD6!")}));
  EXPECT_EQ(CompiledRecords(
                "texts: as written\nmessage OK: Sí, \\x5Cbarra\\\\ \\xA4.\n"),
            std::vector<std::string>{TextRecord(54, "S\xA1, \\barra\\ \xA4.")});
  // A carriage return inside a line is a character like any other.
  EXPECT_EQ(CompiledRecords("message OK: C\\x0DUCE \\x0DDOS\n"),
            std::vector<std::string>{TextRecord(54, "C\rUCE \rDOS")});
  // An escaped blank keeps two words together.
  EXPECT_EQ(CompiledRecords("message OK: " + std::string(70, 'A') + " B\\x20C"),
            (std::vector<std::string>{TextRecord(54, std::string(70, 'A')),
                                      TextRecord(54, "B C")}));
  // A paragraph is the same on one line as on many.
  std::string one_line, many_lines;
  for (int i = 0; i < 400; ++i) {
    std::string word = "pal" + std::to_string(i % 37) + (i % 5 ? "" : "ñ");
    one_line += " " + word;
    many_lines += "\n  " + word;
  }
  EXPECT_EQ(CompiledRecords("message OK:" + one_line),
            CompiledRecords("message OK:" + many_lines));
  // A word longer than a line stands on its own.
  std::string word(80, 'W');
  EXPECT_EQ(CompiledRecords("message OK: A " + word + " B"),
            (std::vector<std::string>{TextRecord(54, "A"), TextRecord(54, word),
                                      TextRecord(54, "B")}));
}

}  // namespace
}  // namespace cueva::tools
