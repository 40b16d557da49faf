// SPDX-License-Identifier: MIT
// The checks of the world as a whole, through the whole checker: each case
// is the clean cave with one thing changed.

#include "tools/check/world_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "testing/clean_cave.h"
#include "testing/test_util.h"

namespace cueva::tools {
namespace {

using testing::At;
using testing::CleanCave;
using testing::Diagnostics;
using testing::I7;
using testing::LineOf;
using testing::Lines;
using testing::OfWorld;
using testing::RecordLine;

// What the engine needs of the world: each case is a change to the clean
// cave that makes the engine speak a message the cave does not define, one
// for each way it comes to (Need).
TEST(WorldChecks, EngineMessages) {
  // The texts carry no line number; the loop below adds the mark of the world as a whole to each.
  struct Case {
    std::string name;
    std::function<void(CleanCave&)> change;
    Lines diagnostics;  // each of the world as a whole
  } cases[] = {
      {"a motion word",
       [](CleanCave& c) {
         // A code below 1000 is a motion, so this adds a word for motion 57 and nothing else.
         c.words.push_back({57, "MIRA"});
       },
       {"error: message 15 (LOOK), which the game speaks on the first "
        "three looks, is not defined"}},
      // A verb word needs the verb's default reply and the messages its
      // handler speaks.
      {"a verb word",
       [](CleanCave& c) {
         // 2000 marks a verb, so 2007 is verb 7. Two messages become necessary, and the handler's
         // comes first because the engine's table is checked before the default replies.
         c.words.push_back({2007, "ENCIE"});
       },
       {"error: message 39 (LIT), which the game speaks when the light is "
        "lit, is not defined",
        "error: message 38 (DEFAULT_LIGHT_ON), the default reply of verb 7 "
        "(LIGHT_ON), is not defined"}},
      {"the dark",
       [](CleanCave& c) { c.messages.erase(16); },
       {"error: message 16 (DARK), which the game speaks when the player is "
        "in the dark, is not defined"}},
      {"a verb and an object word",
       [](CleanCave& c) {
         // Verb 14 and object 19: message 72 needs both words, while the default reply, message
         // 71, needs the verb alone.
         c.words.push_back({2014, "COME"});
         c.words.push_back({1019, "PAN"});
       },
       {"error: message 72 (ATE), which the game speaks when EDIBLE is "
        "consumed, is not defined",
        "error: message 71 (DEFAULT_CONSUME_EDIBLE), the default reply of "
        "verb 14 (CONSUME_EDIBLE), is not defined"}},
      {"a verb and a motion word",
       [](CleanCave& c) {
         // One word is enough for message 59, which also needs a motion word, because the clean
         // cave already has motions.
         c.words.push_back({2001, "COGE"});
       },
       {"error: message 59 (NOT_TAKEABLE), which the game speaks when a "
        "motion after TAKE finds no travel entry, is not defined",
        "error: message 25 (FIXED), which the game speaks when the player "
        "takes a fixed object, is not defined",
        "error: message 24 (DEFAULT_TAKE), the default reply of verb 1 "
        "(TAKE), is not defined"}},
      {"an object word",
       [](CleanCave& c) {
         // 1000 marks an object, so 1005 is object 5. No verb is added, and so no default reply is
         // missing.
         c.words.push_back({1005, "CEBO"});
       },
       {"error: message 22 (SCARER_HINT), which the game speaks on a third "
        "unusable command about SCARER, is not defined"}},
      {"the dwarves waking",
       [](CleanCave& c) { c.messages.erase(3); },
       {"error: message 3 (WAKE), which the game speaks when the dwarves "
        "wake, is not defined"}},
      {"the dwarves waking and a verb word",
       [](CleanCave& c) {
         // No change to the map is needed, since the dwarves can already wake in the clean cave,
         // as the case before shows. The verb supplies the other half of the need.
         c.words.push_back({2012, "MATA"});
       },
       {"error: message 47 (KILLED_DWARF), which the game speaks when the "
        "player kills a dwarf, is not defined",
        "error: message 48 (MISSED_DWARF), which the game speaks when the "
        "player misses a dwarf, is not defined",
        "error: message 46 (DEFAULT_ATTACK), the default reply of verb 12 "
        "(ATTACK), is not defined"}},
      {"a location reached",
       [](CleanCave& c) { c.messages.erase(20); },
       {"error: message 20 (GUARD_HINT_QUESTION), which the game speaks as a "
        "hint question at location 19, is not defined"}},
      {"WHERE",
       [](CleanCave& c) {
         // Motion 67 alone calls for both messages, because the cave has locations with travel
         // entries on either side of the limit of 7.
         c.words.push_back({67, "DONDE"});
       },
       {"error: message 57 (WHERE_NEAR), which the game speaks for WHERE at "
        "locations 1 to 7, is not defined",
        "error: message 58 (WHERE_FAR), which the game speaks for WHERE at "
        "locations above 7, is not defined"}},
      {"a destination taken",
       [](CleanCave& c) {
         // 311 leads to 65 or 68, which lead back.
         c.words.push_back({5, "OESTE"});
         // A record gives the location, the destination and its motions. The word for motion 5 is
         // what makes the entry for 311 taken; without it the destination would not count and
         // message 56 would not be needed.
         c.SetTravel(1,
                     {{1, 15, {2}}, {1, 62, {3}}, {1, 16, {4}}, {1, 311, {5}}});
         // Both outcomes of 311 get a text and a way out, so that the missing message remains the
         // only diagnostic.
         for (int loc : {65, 68}) {
           c.long_texts[loc] = "CORRIENTE";
           c.travel.push_back({loc, 1, {3}});
         }
       },
       {"error: message 56 (PASSAGE), which the game speaks when computed "
        "destination 311, 312 or 313 finds its passage, is not defined"}},
  };
  // Each case starts from a new clean cave, so no change carries over. The lists must match
  // exactly, which also proves that the change sets off no other check.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CleanCave cave;
    c.change(cave);
    Lines expected;
    for (const std::string& d : c.diagnostics) expected.push_back(OfWorld(d));
    EXPECT_EQ(Diagnostics(cave.Text()), expected);
  }
}

TEST(WorldChecks, Locations) {
  CleanCave unreachable;
  // A text alone makes location 50 part of the world, but no entry leads to it, and it is not on
  // the dwarves' route: a warning, not an error.
  unreachable.long_texts[50] = "APARTE";
  std::string data = unreachable.Text();
  EXPECT_EQ(Diagnostics(data),
            Lines{At(LineOf(data, "APARTE"),
                     "warning: location 50 cannot be reached from location "
                     "1")});

  // Location 60 goes on to 1, so that 62 is cut off.
  CleanCave off_route;
  off_route.SetTravel(60, {{60, 1, {2}}, {60, 41, {3}}});
  // Motion 3 now enters at 60, not at 62. Location 15 is still reached, so the dwarves can wake,
  // and that raises the cut-off location on their route to an error.
  off_route.SetTravel(1, {{1, 15, {2}}, {1, 60, {3}}, {1, 16, {4}}});
  data = off_route.Text();
  EXPECT_EQ(Diagnostics(data),
            Lines{At(LineOf(data, "LUGAR 62"),
                     "error: location 62 on the dwarves' route cannot be "
                     "reached from location 1, although the dwarves can "
                     "wake")});

  struct Case {
    // What location 50 is given besides the entry that leads to it; each case leaves out one thing
    // that is then reported.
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
    CleanCave cave;
    cave.words.push_back({5, "OESTE"});
    // Location 50 is entered by motion 5, for which a word was just added; otherwise it would not
    // be reached and the checks of its text and exits would not run.
    cave.SetTravel(1, {{1, 15, {2}}, {1, 62, {3}}, {1, 16, {4}}, {1, 50, {5}}});
    if (c.long_text) cave.long_texts[50] = "CINCUENTA";
    if (c.short_text) cave.short_texts[50] = "CINCUENTA";
    if (c.entries) cave.travel.push_back({50, 1, {1}});
    data = cave.Text();
    // A description is blamed where there is one. Without any, the location's own travel record is
    // the first thing that belongs to it.
    long line = c.long_text || c.short_text ? LineOf(data, "CINCUENTA")
                                            : RecordLine(data, I7(50) + I7(1));
    EXPECT_EQ(Diagnostics(data), Lines{At(line, c.message)});
  }

  CleanCave no_start;
  // The start is always reached and counts as a place the engine sends the player to, so its
  // missing text is an error. Its first travel record takes the blame.
  no_start.long_texts.erase(1);
  EXPECT_EQ(Diagnostics(no_start.Text()),
            Lines{At(RecordLine(no_start.Text(), I7(1) + I7(15)),
                     "error: location 1 can be reached but has no "
                     "description: nothing is printed there")});
}

TEST(WorldChecks, ComputedDestinations) {
  // 303 leads to 15, or to forced-motion location 20 when HEAVY is carried.
  CleanCave cave;
  cave.words.push_back({5, "OESTE"});
  // Both outcomes of 303 count as reached, whatever the player carries, since the check does not
  // follow the state of the game.
  cave.SetTravel(1, {{1, 15, {2}}, {1, 62, {3}}, {1, 16, {4}}, {1, 303, {5}}});
  std::string data = cave.Text();
  // Location 20 has no records. The missing entries are blamed on the entry that leads there,
  // while the missing text has no line because the engine sends the player. The diagnostic with a
  // line is expected first, although the check of descriptions runs before that of forced moves.
  EXPECT_EQ(Diagnostics(data),
            (Lines{At(RecordLine(data, I7(1) + I7(303)),
                      "error: forced-motion location 20 has no travel "
                      "entries: a player who comes there hears message 13 "
                      "and is left there"),
                   OfWorld("error: location 20 can be reached but has no "
                           "description: nothing is printed there")}));

  cave.long_texts[20] = "RAMPA";
  // The entry is for ANY, motion 1, so it takes motion 5, by which the player arrives. With the
  // text above, both errors are gone.
  cave.travel.push_back({20, 15, {1}});
  EXPECT_EQ(Diagnostics(cave.Text()), Lines{});
}

TEST(WorldChecks, ForcedMotion) {
  CleanCave wrong_motion;
  // The player comes to 16 by motion 4, but its only entry is for 3. One mistake gives two
  // diagnostics on the same record: motion 4 finds nothing, and the entry for 3 is never used.
  wrong_motion.SetTravel(16, {{16, 1, {3}}});
  std::string data = wrong_motion.Text();
  long line = RecordLine(data, I7(16) + I7(1) + I7(3));
  EXPECT_EQ(Diagnostics(data),
            (Lines{At(line,
                      "error: forced-motion location 16 has no entry for "
                      "motion 4 (ESTE), by which the player can arrive: "
                      "he gets the failure reply and is left there (an "
                      "entry for ANY, motion 1, takes every motion)"),
                   At(line,
                      "warning: travel entry of location 16 for motion "
                      "3 is never taken: no player arrives at this "
                      "forced-motion location by motion 3")}));

  CleanCave no_entries;
  // An empty list leaves 16 without a travel record, so the error falls on its description. Motion
  // 4 is not reported as missing as well.
  no_entries.SetTravel(16, {});
  data = no_entries.Text();
  EXPECT_EQ(Diagnostics(data),
            Lines{At(LineOf(data, "TOBOGAN"),
                     "error: forced-motion location 16 has no travel entries: "
                     "a player who comes there hears message 13 and is left "
                     "there")});

  CleanCave circle;
  circle.SetTravel(16, {{16, 20, {1}}});
  circle.long_texts[20] = "RAMPA";
  // The entries for ANY send 16 to 20 and 20 back to 16. The walk finds the circle from both ends,
  // yet one error is expected, beginning at the lower number and naming motion 4, the only one by
  // which the player arrives.
  circle.travel.push_back({20, 16, {1}});
  data = circle.Text();
  EXPECT_EQ(Diagnostics(data),
            Lines{At(RecordLine(data, I7(16) + I7(20)),
                     "error: forced moves go round in a circle without a "
                     "command read: 16 -> 20 -> 16, by motion 4")});

  CleanCave to_itself;
  // The shortest circle, one location long. Its first entry takes motion 4, the only arrival, so
  // nothing is left for the ANY entry behind it; as no earlier entry is for ANY, the reason names
  // the entries before it in general.
  to_itself.SetTravel(16, {{16, 16, {4}}, {16, 1, {1}}});
  data = to_itself.Text();
  EXPECT_EQ(
      Diagnostics(data),
      (Lines{At(RecordLine(data, I7(16) + I7(16)),
                "error: forced moves go round in a circle without a "
                "command read: 16 -> 16, by motion 4"),
             At(RecordLine(data, I7(16) + I7(1)),
                "warning: travel entry of location 16 for motion 1 "
                "(ANY) is never taken: the entries before it take every motion "
                "used here")}));
}

TEST(WorldChecks, UnusedEntries) {
  CleanCave shadowed;
  // The entry for ANY stands first and takes motion 3 as well. The warning falls on the second
  // record and names the line of the first.
  shadowed.SetTravel(62, {{62, 1, {1}}, {62, 60, {3}}});
  std::string data = shadowed.Text();
  EXPECT_EQ(Diagnostics(data),
            Lines{At(RecordLine(data, I7(62) + I7(60)),
                     "warning: travel entry of location 62 for motion 3 is "
                     "never taken: an entry on line " +
                         std::to_string(RecordLine(data, I7(62) + I7(1))) +
                         " takes it first")});

  CleanCave no_word;
  // No word of the clean cave has motion 9. Two records lead from 62 to 1, so the expected line is
  // looked up with the motion included.
  no_word.SetTravel(62, {{62, 1, {2}}, {62, 60, {3}}, {62, 1, {9}}});
  data = no_word.Text();
  EXPECT_EQ(Diagnostics(data),
            Lines{At(RecordLine(data, I7(62) + I7(1) + I7(9)),
                     "warning: travel entry of location 62 for motion 9 is "
                     "never taken: no word that a command can find has motion "
                     "9")});
}

TEST(WorldChecks, Objects) {
  CleanCave unseen;
  // With the text gone there is no record to point to, so the error is one of the world as a whole
  // and names the place where the object starts.
  unseen.objects.erase(13);
  EXPECT_EQ(
      Diagnostics(unseen.Text()),
      Lines{OfWorld("error: object 13, which starts at location 27, has no "
                    "description: it is there unseen")});

  CleanCave weapon;
  // The weapon has no starting location, so the message says instead that the dwarves leave it.
  weapon.objects.erase(21);
  EXPECT_EQ(Diagnostics(weapon.Text()),
            Lines{OfWorld(
                "error: object 21 (WEAPON), which the dwarves leave where they "
                "wake, has no description: it is there unseen")});

  CleanCave elsewhere;
  elsewhere.objects[50] = "NUNCA";
  // Keys above 100 are texts for state 1: 113 is object 13 in that state. No verb changes object
  // 13, so the text is never shown. Object 50 has no starting place at all.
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
  CleanCave switched;
  switched.words.push_back({2009, "PULSA"});
  switched.words.push_back({1012, "BOTON"});
  // Gives the new verb its message, so that the missing text of object 12 is the only thing left
  // to report.
  switched.messages[42] = "NADA PASA";
  EXPECT_EQ(Diagnostics(switched.Text()),
            Lines{OfWorld("warning: object 12 (SWITCHOBJ) has no description "
                          "in state 1, which verb 9 (SWITCH) gives it: it is "
                          "then there unseen")});
  // 112 is the text of object 12 in state 1. It clears the warning and brings none for an unused
  // text, since a verb does give that state.
  switched.objects[112] = "BOTON PULSADO";
  EXPECT_EQ(Diagnostics(switched.Text()), Lines{});
}

// The new causes of the world, each a change to the clean cave and every
// diagnostic it then has ("@" stands for the line of `marker`).
TEST(WorldChecks, RouteAttackAndSpellings) {
  // Location 62's passages, and an ATTACK entry to itself.
  const std::vector<CleanCave::Record> kWithAttack = {
      {62, 1, {2}}, {62, 60, {3}}, {62, 62, {21}}};
  // Leaves 15 unreached, and with it the place that wakes the dwarves. The weapon then never
  // enters the cave, so each case built on this also expects a warning for object 21.
  auto skip15 = [](CleanCave& c) {
    // Location 1 leads to 17 and 62 around 15, which nothing leads to.
    c.SetTravel(1, {{1, 17, {2}}, {1, 62, {3}}, {1, 16, {4}}});
    c.SetTravel(17, {{17, 19, {2}}, {17, 1, {3}}});
  };
  // Each diagnostic begins with where it belongs: "@" for the line of `marker`, OBJECT for the
  // text of object 21, or else a text to look up.
  struct Case {
    std::string name;
    std::function<void(CleanCave&)> change;
    std::string marker;  // a text of the line "@" stands for
    Lines diagnostics;
  } cases[] = {
      // The dwarves' route is no matter while the dwarves cannot wake.
      {"15 not reached",
       skip15,
       "LUGAR 15",
       {"@: warning: location 15 cannot be reached from location 1",
        "OBJECT: warning: object 21 (WEAPON) has a description but is never "
        "in the cave"}},
      {"an ATTACK entry without the verb",
       [&](CleanCave& c) { c.SetTravel(62, kWithAttack); },
       I7(62) + I7(62) + I7(21),
       {"@: warning: travel entry of location 62 for motion 21 (ATTACK) is "
        "never taken: motion 21 (ATTACK) is searched for only after an "
        "attack on a dwarf, and no verb word has verb 12 (ATTACK)"}},
      {"an ATTACK entry without the dwarves",
       [&](CleanCave& c) {
         skip15(c);
         c.SetTravel(62, kWithAttack);
         // The verb now has a word, so the sleeping dwarves remain as the only reason why the
         // ATTACK entry is not taken. Messages 47 and 48 may stay undefined, because they also
         // need the dwarves awake.
         c.words.push_back({2012, "ATACA"});
         // Messages 46 and 44 are defined so that the added verb does not bring missing messages
         // into the list.
         c.messages[46] = "NO";
         c.messages[44] = "NADIE";
       },
       I7(62) + I7(62) + I7(21),
       {"LUGAR 15: warning: location 15 cannot be reached from location 1",
        "OBJECT: warning: object 21 (WEAPON) has a description but is never "
        "in the cave",
        "@: warning: travel entry of location 62 for motion 21 (ATTACK) is "
        "never taken: motion 21 (ATTACK) is searched for only after an "
        "attack on a dwarf, and the dwarves never wake: location 15 cannot "
        "be reached"}},
      {"an accented word alone",
       [](CleanCave& c) {
         // The literal is split because a hexadecimal escape takes every hex digit that follows:
         // in one piece, the A of "AL" would become part of the escape. The byte \xA5 becomes a
         // plain N, which gives PUNAL.
         c.words.push_back({1021,
                            "PU\xA5"
                            "AL"});
       },
       I7(1021),
       {"@: warning: word \"PU\xA5"
        "AL\" has no plain spelling, \"PUNAL\", "
        "with the same code: a player who types it without accents is not "
        "understood"}},
      {"with its plain spelling",
       [](CleanCave& c) {
         c.words.push_back({1021,
                            "PU\xA5"
                            "AL"});
         // The plain spelling has the same code, 1021, so either way of typing reaches the same
         // object and nothing is reported.
         c.words.push_back({1021, "PUNAL"});
       },
       I7(1021),
       {}},
      {"its plain spelling another word",
       [](CleanCave& c) {
         c.words.push_back({1021,
                            "PU\xA5"
                            "AL"});
         // Here the plain spelling belongs to object 9, not 21. This word is added right after the
         // accented one, so its record is on the next line, which the expected text writes as
         // "@+1".
         c.words.push_back({1009, "PUNAL"});
       },
       I7(1021),
       {"@: warning: word \"PU\xA5"
        "AL\" has code 1021, but its plain "
        "spelling \"PUNAL\" (line @+1) has code 1009: a player who types it "
        "without accents gets that one"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CleanCave cave;
    c.change(cave);
    std::string data = cave.Text();
    Lines expected;
    for (std::string d : c.diagnostics) {
      // Splits at the first colon only; the ones later in the diagnostic belong to its text.
      std::size_t colon = d.find(": ");
      std::string where = d.substr(0, colon);
      std::string text = d.substr(colon + 2);
      long line = where == "@"        ? LineOf(data, c.marker)
                  : where == "OBJECT" ? LineOf(data, "OBJETO 21")
                                      : LineOf(data, where);
      for (std::size_t at; (at = text.find("@+1")) != std::string::npos;) {
        text.replace(at, 3, std::to_string(LineOf(data, c.marker) + 1));
      }
      expected.push_back(At(line, text));
    }
    EXPECT_EQ(Diagnostics(data), expected);
  }
}

}  // namespace
}  // namespace cueva::tools
