// SPDX-License-Identifier: MIT
#include "tools/build/source_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/test_util.h"
#include "tools/lib/cave_model.h"

namespace cueva::tools {
namespace {

using cueva::testing::CompileError;
using cueva::testing::FirstCompileError;
using cueva::testing::I7;
using cueva::testing::SourceErrorCase;
using cueva::testing::TextRecord;

// Each error of the layout lines, and of a cave whose records the game
// cannot hold, at its line and column.
TEST(SourceLayout, Errors) {
  // The sources are small caves, and the numbers are the place the error must carry. In "order
  // messages: OK otro" the word "otro" begins at column 20, counted from 1. An order that leaves
  // entries out is reported at column 1 of its line, and the travel count, which belongs to the
  // whole cave, at column 0. Its 999 entries come from a single passage, whose motions count one
  // apiece.
  SourceErrorCase cases[] = {
      {"message OK: Bien.\nlocation sala\n  long: Sala.\nsections: long", 4, 1,
       "section messages has records but is not named here"},
      {"message OK: Bien.\norder messages: OK otro", 2, 20,
       "\"otro\" has no record in section messages"},
      {"message OK: Bien.\norder messages: OK OK", 2, 20,
       "\"OK\" is named twice"},
      {"message OK: Bien.\nmessage DARK: Oscuro.\norder messages: OK", 3, 1,
       "the order of section messages names 1 of its 2 entries"},
      {"object pan = EDIBLE\n  state 0: Pan.\norder objects: pan", 3, 16,
       "\"pan\" is no text of an object"},
      {"object pan = EDIBLE\n  state 0: Pan.\norder objects: pan.2", 3, 16,
       "\"pan.2\": NAME, NAME.0 or NAME.1"},
      {"object pan = EDIBLE\n  state 0: Pan.\norder objects: pan.0 pan.0", 3,
       22, "\"pan.0\" is named twice"},
      {"message OK: A\nmessage DARK: B\nlocation a = 40\n  long: L\n"
       "  ANY -> here\nsections: messages travel long",
       6, 1,
       "a text section after the travel section falls on lines of the text "
       "store that the texts before it hold: put the travel section last"},
      {"location a = 40\n " + cueva::testing::Repeat(" ANY", 999) + " -> here",
       1, 0, "the cave has 999 travel entries: the game holds 998"},
  };
  // Only the first error is compared, so a new source must raise nothing ahead of the error it is
  // there for.
  for (const SourceErrorCase& c : cases) {
    EXPECT_EQ(FirstCompileError(c.source), CompileError(c)) << c.source;
  }
}

// The data file's sections in the order the source names, each entry where
// an order line puts it; without them the shipped cave's order.
TEST(SourceLayout, Layout) {
  // The locations bring their own numbers, 40 and 41. There are no long texts and no vocabulary,
  // so both layouts also show what becomes of an empty section.
  std::string cave =
      "object pan = EDIBLE\n  state 0: Pan.\n  state 1: Migas.\n"
      "object llave = OPENER\n  text: Llave.\n"
      "location a = 40\n  short: A.\n  ANY -> b\n"
      "location b = 41\n  short: B.\n  ANY -> a\n"
      "message OK: Bien.\n";
  Compiled plain = CompileSource(cave);
  ASSERT_TRUE(plain.ok);
  // Without layout lines the empty sections are left out, and the rest go 6, 2, 5, 3, each closed
  // by -1, with a 0 to end the file. The object texts run 19, 201, 119: pan.0 and llave come
  // before pan.1, though the source gives both states of pan together. A travel record is filled
  // out to twelve numbers: 40, 41, 1 and nine zeros.
  EXPECT_EQ(DataFileOf(plain.cave),
            I7(6) + "\n" + TextRecord(54, "BIEN.") + "\n" + I7(-1) + "\n" +
                I7(2) + "\n" + TextRecord(40, "A.") + "\n" +
                TextRecord(41, "B.") + "\n" + I7(-1) + "\n" + I7(5) + "\n" +
                TextRecord(19, "PAN.") + "\n" + TextRecord(201, "LLAVE.") +
                "\n" + TextRecord(119, "MIGAS.") + "\n" + I7(-1) + "\n" +
                I7(3) + "\n" + I7(40) + I7(41) + I7(1) +
                cueva::testing::Repeat(I7(0), 9) + "\n" + I7(41) + I7(40) +
                I7(1) + cueva::testing::Repeat(I7(0), 9) + "\n" + I7(-1) +
                "\n" + I7(0) + "\n");
  // Travel may stand first here because no texts come before it; the last-but-one case of Errors
  // has messages ahead of it and is refused. The indented pan.0 carries on the order line above
  // it.
  Compiled ordered =
      CompileSource(cave +
                    "sections: travel objects short vocabulary messages\n"
                    "order objects: pan.1 llave\n  pan.0\norder short: b a\n"
                    "order travel: b a\n");
  ASSERT_TRUE(ordered.ok) << FormatDiagnostics("", ordered.diagnostics);
  // The vocabulary is empty but named, so it is written as a bare 4 and -1.
  EXPECT_EQ(DataFileOf(ordered.cave),
            I7(3) + "\n" + I7(41) + I7(40) + I7(1) +
                cueva::testing::Repeat(I7(0), 9) + "\n" + I7(40) + I7(41) +
                I7(1) + cueva::testing::Repeat(I7(0), 9) + "\n" + I7(-1) +
                "\n" + I7(5) + "\n" + TextRecord(119, "MIGAS.") + "\n" +
                TextRecord(201, "LLAVE.") + "\n" + TextRecord(19, "PAN.") +
                "\n" + I7(-1) + "\n" + I7(2) + "\n" + TextRecord(41, "B.") +
                "\n" + TextRecord(40, "A.") + "\n" + I7(-1) + "\n" + I7(4) +
                "\n" + I7(-1) + "\n" + I7(6) + "\n" + TextRecord(54, "BIEN.") +
                "\n" + I7(-1) + "\n" + I7(0) + "\n");
}

}  // namespace
}  // namespace cueva::tools
