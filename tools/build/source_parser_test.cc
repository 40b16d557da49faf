// SPDX-License-Identifier: MIT
#include "tools/build/source_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/test_util.h"

namespace cueva::tools {
namespace {

using cueva::testing::CompileError;
using cueva::testing::FirstCompileError;
using cueva::testing::SourceErrorCase;

// Checks how source text becomes blocks: which lines join which block, where the names stand, and
// how a faulty line is reported. ReadsBlocks sends one sound source through SplitLines and
// ParseSource, which share one SourceErrors, and inspects the blocks that come out. Errors runs a
// table of small faulty sources through FirstCompileError instead, since Parse expects a source
// without errors. Lines and columns count from 1, so an edit to a source string can shift the
// positions expected of it.
SourceBlocks Parse(const std::string& source) {
  SourceErrors errors;
  std::vector<SourceLine> lines = SplitLines(source, errors);
  SourceBlocks blocks = ParseSource(lines, errors);
  // This check is not fatal: the blocks are returned even after errors, and the caller's own
  // checks still run. The message is built only on failure, so errors is moved from only then.
  EXPECT_TRUE(errors.empty())
      << FormatDiagnostics("cave", std::move(errors).Sorted());
  return blocks;
}

// A block's lines are its indented lines: a message's text all of them, a
// location's or an object's text those indented deeper than its keyword;
// every name keeps its place, for the errors found later.
TEST(SourceParser, ReadsBlocks) {
  SourceBlocks b = Parse(
      "message OK: Bien.\n  Muy bien.\n\n  Otra vez.\n"
      "location sala = 40\n  long: Una\n    sala.\n  N S -> fuera\n"
      "  # un comentario\n  ANY -> here\n"
      "object pan = EDIBLE\n  state 0:\n    | Pan.\n"
      "vocabulary\n  motion N = 2: NORTE\n    N\n  object pan: \"PAN\"\n");
  // ASSERT guards the sizes that later lines index by; EXPECT would go on and read past the end of
  // a short vector.
  ASSERT_EQ(b.messages.size(), 1u);
  EXPECT_EQ(b.messages[0].text.lines.size(), 4u);  // the blank one a break
  EXPECT_TRUE(b.messages[0].text.lines[2].blank);
  ASSERT_EQ(b.locations.size(), 1u);
  const LocationSource& sala = b.locations[0];
  EXPECT_EQ(sala.number, 40);
  // "Una" beside the keyword is one line and "sala." below it the other; the passage, indented no
  // deeper than long:, ends the text.
  EXPECT_EQ(sala.long_text.lines.size(), 2u);
  ASSERT_EQ(sala.passages.size(), 2u);
  EXPECT_EQ(sala.passages[0].motions.size(), 2u);
  EXPECT_EQ(sala.passages[0].motions[1].name, "S");
  // In "  N S -> fuera" N stands in column 3, S in 5, the arrow in 7 and 8, and fuera begins in
  // 10.
  EXPECT_EQ(sala.passages[0].motions[1].pos.column, 5);
  EXPECT_EQ(sala.passages[0].destination.name, "fuera");
  EXPECT_EQ(sala.passages[0].destination.pos.line, 8);
  EXPECT_EQ(sala.passages[0].destination.pos.column, 10);
  EXPECT_EQ(sala.passages[1].destination.name, "here");
  // The indented "object pan:" under vocabulary is an entry of the vocabulary, not a second object
  // block.
  ASSERT_EQ(b.objects.size(), 1u);
  // Nothing follows "state 0:" on its own line, so the keyword adds no empty line to the text.
  ASSERT_EQ(b.objects[0].state0.lines.size(), 1u);
  EXPECT_TRUE(b.objects[0].state0.lines[0].verbatim);
  EXPECT_EQ(b.objects[0].state0.lines[0].content, "Pan.");
  // Passages name S and ANY too, but just the vocabulary's motion line makes an entry here.
  ASSERT_EQ(b.motions.size(), 1u);
  EXPECT_EQ(b.motions[0].number, 2);
  ASSERT_EQ(b.vocabulary.size(), 2u);
  EXPECT_EQ(b.vocabulary[0].words.size(), 2u);  // NORTE, and N below it
  EXPECT_TRUE(b.vocabulary[1].words[0].quoted);
  EXPECT_EQ(b.motions_seen, 3);
}

// Each error of a line that the parser finds, at its line and column.
TEST(SourceParser, Errors) {
  const std::string kCrEndsWord =
      "\\x0D ends a word: the game takes a carriage return right before a "
      "line end as part of it, and drops it";
  // Each case gives a source, the line and column of the error, and its message. Something missing
  // at the end of a line is reported one column past it: "message propio =" has 16 characters, so
  // column 17. A duplicate is reported where it is repeated, with the first line named in the
  // message. Numbers out of range are tried one past the limit, such as 101 for 1 to 100.
  SourceErrorCase cases[] = {
      // A carriage return right before a line end goes with it.
      {"vocabulary\n  motion N: \"N\\x0D \"", 2, 15, kCrEndsWord},
      {"vocabulary\n  motion N: NO\\x0D", 2, 15, kCrEndsWord},
      {"  long: x", 1, 3, "an indented line outside any block"},
      {"lugar cruce", 1, 1,
       "\"lugar\" begins no block: a line at the start of a line begins "
       "message, location, object or vocabulary, or is a setting"},
      {"message 12: x", 1, 9,
       "a name for the message is missing (\"12\" is none)"},
      {"message DARK = 17: x", 1, 16, "DARK is message 16 of the engine"},
      {"message propio = 101: x", 1, 18, "message number 101 outside 1 to 100"},
      {"message propio =", 1, 17, "a number or a name is missing after '='"},
      {"message propio: x\nmessage propio: y", 2, 9,
       "there is a message propio already, on line 1"},
      {"location NEW_GAME", 1, 10,
       "\"NEW_GAME\" names a destination of the engine, not a location of "
       "the cave"},
      {"location here", 1, 10,
       "\"here\" names a destination of the engine, not a location of the "
       "cave"},
      {"location sala = 301", 1, 17, "location number 301 outside 1 to 300"},
      {"object candil\n", 1, 14,
       "an object needs its number or role: object candil = LIGHTSRC, or = "
       "13 (the engine fixes where each starts)"},
      {"object candil = LAMP", 1, 17, "\"LAMP\" is no object number"},
      {"object candil = 101", 1, 17, "object number 101 outside 1 to 100"},
      {"location sala\n  long: Sala.\n  long: Otra.", 3, 3,
       "location sala has a long text already, on line 2"},
      {"location sala\n  long Sala.\n", 2, 3,
       "a line of a location is long:, short: or a passage, MOTIONS -> "
       "DESTINATION"},
      {"location sala\n  al norte, la cueva", 2, 3,
       "a line of a location is long:, short: or a passage, MOTIONS -> "
       "DESTINATION"},
      {"location sala\n  -> sala", 2, 3, "no motion before '->'"},
      {"location sala\n  N ->", 2, 7, "a destination after '->' is missing"},
      {"location sala\n  N -> sala otra", 2, 13, "unexpected \"otra\""},
      {"object pan = EDIBLE\n  text: Pan.\n  state 1: Migas.", 3, 3,
       "object pan has one text for both states already"},
      {"object pan = EDIBLE\n  state 0: Pan.\n  text: Migas.", 3, 3,
       "object pan has texts by state already: text: gives both"},
      {"object pan = EDIBLE\n  state 2: Pan.", 2, 3,
       "a line of an object is text: (both states), state 0: or state 1:"},
      {"vocabulary\n  word N: NORTE", 2, 3,
       "a line of the vocabulary begins with motion, object, verb, message "
       "or code"},
      {"vocabulary\n  motion N NORTE", 2, 11,
       "':' is missing before the words"},
      {"vocabulary\n  verb FLY: VOLAR", 2, 8,
       "\"FLY\" is no verb: a verb is named TAKE, DROP, ... or numbered"},
      {"vocabulary\n  motion N = 2: NORTE\n  motion N = 3: N", 3, 14,
       "motion N is declared on line 2; give its number there"},
      {"vocabulary\n  motion BACK = 9: VOLVER", 2, 17,
       "BACK is motion 8 of the engine"},
      {"vocabulary\n  motion M = 1024: X", 2, 14,
       "motion number 1024 outside 0 to 1023"},
      {"vocabulary\n  motion N: \"NORTE", 2, 13,
       "a quoted word without its closing '\"'"},
      {"vocabulary\n  motion N: \"NORTES\"", 2, 13,
       "a quoted word holds at most five characters, as the game keeps "
       "them"},
      {"texts: loud", 1, 1, "texts: upper, or texts: as written"},
      {"travel records: full", 1, 1,
       "travel records: padded, or travel records: unpadded"},
      {"attack: there", 1, 1, "attack: here"},
      {"sections: messages notes", 1, 20,
       "\"notes\" is no section: messages, long, short, objects, vocabulary "
       "or travel"},
      {"sections: messages messages", 1, 20, "section messages is named twice"},
      {"order rooms: a", 1, 7,
       "order of messages, long, short, objects or travel"},
  };
  for (const SourceErrorCase& c : cases) {
    // The source is streamed so that a failure shows which case it came from.
    EXPECT_EQ(FirstCompileError(c.source), CompileError(c)) << c.source;
  }
}

}  // namespace
}  // namespace cueva::tools
