// SPDX-License-Identifier: MIT
#include "tools/build/source_numbering.h"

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

// Each error of a name that refers to nothing or of a number that cannot
// be, at its line and column.
TEST(SourceNumbering, Errors) {
  SourceErrorCase cases[] = {
      {"message propio = 14: x\nmessage otro = 14: y", 2, 9,
       "message number 14 is propio's already, on line 1"},
      {"location a = 40\nlocation b = 40", 2, 10,
       "location number 40 is a's already, on line 1"},
      {"object pan = EDIBLE\nobject miga = 19", 2, 8,
       "object number 19 is pan's already, on line 1"},
      {"location sala\n  N S -> sala", 2, 3,
       "no motion named N: the vocabulary declares motions (motion N: "
       "WORDS)"},
      {"vocabulary\n  motion NADA = 0: NADA\nlocation sala\n  NADA -> here", 4,
       3, "motion NADA is numbered 0: a passage needs a motion from 1 to 1023"},
      {"vocabulary\n  motion N: NORTE\nlocation sala\n  N -> pasillo", 4, 8,
       "no location named pasillo"},
      {"location sala = 300\n  ANY -> here", 2, 3,
       "location sala is numbered 300: only locations 1 to 299 have "
       "passages"},
      {"location a = 300\nlocation b\n  ANY -> a", 3, 10,
       "location a is numbered 300: passages lead to locations 1 to 299"},
      {"vocabulary\n  object candil: CANDIL", 2, 10, "no object named candil"},
      // A word of the vocabulary that finds no motion.
      {"object candil = LIGHTSRC\nvocabulary\n  object candil: CANDIL\n"
       "  motion N: NORTE\nlocation sala\n  CANDIL -> here",
       6, 3,
       "no motion named CANDIL, and the word finds object candil: the "
       "vocabulary declares motions (motion CANDIL: WORDS)"},
      {"vocabulary\n  message ayuda: AYUDA", 2, 11, "no message named ayuda"},
      {"vocabulary\n  motion M = 1000: MIL", 2, 10,
       "motion M is numbered 1000: a word can carry motions up to 999"},
      // What the game would refuse.
      {"vocabulary\n  code 1101: MUCHO", 2, 3,
       "code 1101: the game refuses it (object word number 101 outside 1 to "
       "100)"},
  };
  for (const SourceErrorCase& c : cases) {
    EXPECT_EQ(FirstCompileError(c.source), CompileError(c)) << c.source;
  }
}

// Words are upper-cased and cut to five letters; after a word with an
// accent comes its plain spelling, once per code; a quoted word is written
// as it stands.
TEST(SourceNumbering, Words) {
  EXPECT_EQ(
      CompiledRecords(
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
TEST(SourceNumbering, NumbersGivenToNames) {
  EXPECT_EQ(
      CompiledRecords("location a\n  long: A\nlocation b = 35\n  long: B\n"
                      "location c\n  long: C\nmessage m: M\nmessage n: N\n"
                      "vocabulary\n  motion X: X\n  motion Y = 3: Y\n"
                      "  motion Z: Z\n"),
      (std::vector<std::string>{TextRecord(14, "M"), TextRecord(41, "N"),
                                TextRecord(34, "A"), TextRecord(35, "B"),
                                TextRecord(37, "C"), I7(2) + "X", I7(3) + "Y",
                                I7(4) + "Z"}));
}

// A passage may name a motion by any word that a player types for it: the
// word as the game looks it up, upper-cased and cut to five letters, finds
// the first word of the vocabulary that is it.  A motion's own name comes
// first: S is motion S, though the word S finds SUBIR.
TEST(SourceNumbering, MotionsByTheirWords) {
  std::string zeros = cueva::testing::Repeat(I7(0), 9);
  std::string vocabulary =
      "vocabulary\n  motion AB = 30: ABAJO BAJAR\n  motion BACK: ATRÁS\n"
      "  motion SUBIR = 29: S SUBIR\n  motion S: SUR S\n";
  struct Case {
    const char* motion;
    int number;
  } cases[] = {
      {"AB", 30},      {"ABAJO", 30}, {"BAJAR", 30}, {"bajar", 30},
      {"BAJARSE", 30}, {"ATRÁS", 8},  {"atrás", 8},  {"ATRAS", 8},
      {"SUBIR", 29},   {"S", 2},      {"SUR", 2},
  };
  for (const Case& c : cases) {
    std::vector<std::string> records = CompiledRecords(
        vocabulary + "location a = 40\n  " + c.motion + " -> here\n");
    ASSERT_FALSE(records.empty()) << c.motion;
    EXPECT_EQ(records.back(), I7(40) + I7(40) + I7(c.number) + zeros)
        << c.motion;
  }
}

// The travel records: a passage of more than ten motions is several
// records; filled out with zeros, or not; "attack: here" ends the passages
// of every location that is not forced with ATTACK to itself.
TEST(SourceNumbering, Passages) {
  std::string source =
      "attack: here\n"
      "vocabulary\n  motion N: N\n"
      "location a = 40\n  N -> b\n  ANY -> here\n"
      "location b = 41\n  N N N N N N N N N N N -> CHANCE_5_6\n"
      "location c = 16\n  ANY -> a\n";
  std::string zeros =
      I7(0) + I7(0) + I7(0) + I7(0) + I7(0) + I7(0) + I7(0) + I7(0) + I7(0);
  EXPECT_EQ(
      CompiledRecords(source),
      (std::vector<std::string>{
          I7(2) + "N", I7(40) + I7(41) + I7(2) + zeros,
          I7(40) + I7(40) + I7(1) + zeros, I7(40) + I7(40) + I7(21) + zeros,
          I7(41) + I7(300) + cueva::testing::Repeat(I7(2), 10),
          I7(41) + I7(300) + I7(2) + zeros, I7(41) + I7(41) + I7(21) + zeros,
          I7(16) + I7(40) + I7(1) + zeros}));
  EXPECT_EQ(CompiledRecords("travel records: unpadded\nlocation a = 40\n  ANY "
                            "-> NEW_GAME\n"),
            std::vector<std::string>{I7(40) + I7(305) + I7(1)});
}

}  // namespace
}  // namespace cueva::tools
