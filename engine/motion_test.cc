// SPDX-License-Identifier: MIT
// Motion: the travel search, the failure replies, look, 67, going back, the
// fall in the dark, the computed destinations and the forced-motion
// locations.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/gruf4-31.h"
#include "testing/test_util.h"

namespace cueva {
namespace {

using testing::DrawsMade;
using testing::GameAt;
using testing::GameRun;
using testing::kEndOfInput;
using testing::kStartInput;
using testing::Long;
using testing::Msg;
using testing::Obj;
using testing::PauseGo;
using testing::PauseStop;
using testing::Repeat;
using testing::Short;
using testing::SmallCave;

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

TEST(TravelSearch, FirstMatchingEntryInOrder) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> records;  // location, destination, motions
    std::string command;
    int here;
  };
  const Case cases[] = {
      {"typed motion", {{1, 5, 4}, {1, 6, 2}}, "G2", 6},
      {"motion 1 before the typed one",
       {{1, 5, 4}, {1, 6, 1}, {1, 7, 2}},
       "G2",
       6},
      {"typed one before motion 1", {{1, 7, 2}, {1, 6, 1}}, "G2", 7},
      {"motion 1 catches any", {{1, 5, 4}, {1, 6, 1}}, "G5", 6},
      {"last entry matches", {{1, 5, 4, 3}, {1, 6, 5, 2}}, "G2", 6},
      {"several motions in one record", {{1, 5, 4, 2, 3}}, "G3", 5},
      {"search stops at the last entry", {{1, 5, 4}, {2, 6, 3}}, "G3", 1},
      {"two records, one list", {{1, 5, 4}, {1, 6, 3}}, "G3", 6},
  };
  for (const Case& c : cases) {
    SmallCave cave;
    for (const auto& r : c.records) {
      if (r.size() == 3) cave.Travel(r[0], r[1], {r[2]});
      if (r.size() == 4) cave.Travel(r[0], r[1], {r[2], r[3]});
      if (r.size() == 5) cave.Travel(r[0], r[1], {r[2], r[3], r[4]});
    }
    GameAt at(cave.str(), c.command + "\n");
    at.RunFrom(Point::NEW_COMMAND);
    EXPECT_EQ(at.game().here, c.here) << c.name;
    EXPECT_EQ(at.game().prevloc, 1) << c.name;
    if (c.here != 1) {
      EXPECT_TRUE(StartsWith(at.out(), Long(c.here))) << c.name;
    }
  }
}

TEST(TravelSearch, FailureReplies) {
  struct Case {
    std::string input;
    int message;
  };
  const Case cases[] = {
      {"G3", 12},     {"G43", 9},     {"G44", 9},     {"G45", 9},
      {"G46", 9},     {"G29", 9},     {"G30", 9},     {"G7", 10},
      {"G36", 10},    {"G37", 10},    {"G68", 10},    {"G11", 11},
      {"G19", 11},    {"G48", 42},    {"G17", 80},    {"V1 G3", 59},
      {"V1 G11", 59}, {"V1 G43", 59}, {"V1 G48", 42}, {"V1 G17", 80},
      {"V2 G11", 11}, {"V11 G7", 10},
  };
  for (const Case& c : cases) {
    GameAt at(SmallCave().Travel(1, 2, {2}).str(), c.input + "\n");
    at.RunFrom(Point::NEW_COMMAND);
    EXPECT_EQ(at.out(), Msg(c.message) + Long(1)) << c.input;
    EXPECT_EQ(at.err(), kEndOfInput) << c.input;
    EXPECT_EQ(at.game().msgnum, c.message) << c.input;
    EXPECT_EQ(at.game().here, 1) << c.input;
    EXPECT_EQ(at.game().prevloc, 1) << c.input;
  }
}

// A verb kept from an earlier line of the command counts as well.
TEST(TravelSearch, FailureReplyWithVerbFromEarlierLine) {
  GameAt at(SmallCave().Travel(1, 2, {2}).str(), "V1\nG11\n");
  at.RunFrom(Point::NEW_COMMAND);
  EXPECT_EQ(at.out(), testing::Reply("  V1    QUE ?") + Msg(59) + Long(1));
}

TEST(TravelSearch, NoEntriesAnswers13) {
  for (const char* command : {"G2", "G57", "G67", "G8"}) {
    GameAt at(SmallCave().Travel(1, 2, {2}).str(), std::string(command) + "\n");
    at.Place(2);
    at.game().prevloc = 1;
    at.world().roomvis[2] = 2;
    at.RunFrom(Point::NEW_COMMAND);
    EXPECT_EQ(at.out(), Msg(13) + Short(2)) << command;
    EXPECT_EQ(at.game().here, 2) << command;
    EXPECT_EQ(at.game().prevloc, 1) << command;
    EXPECT_EQ(at.world().lookcount, 0) << command;
    EXPECT_EQ(at.world().roomvis[2], 3) << command;
  }
}

// Message 15 on the first three looks of a game; every look shows the long
// description.
TEST(TravelSearch, Look) {
  GameAt at(SmallCave().Travel(1, 2, {2}).str(), Repeat("G57\n", 4) + "G3\n");
  at.world().roomvis[1] = 2;
  at.RunFrom(Point::NEW_COMMAND);
  EXPECT_EQ(at.out(),
            Repeat(Msg(15) + Long(1), 3) + Long(1) + Msg(12) + Short(1));
  EXPECT_EQ(at.world().lookcount, 4);
  EXPECT_EQ(at.game().prevloc, 1);  // set by the failed move only
}

TEST(TravelSearch, WhereAmI) {
  for (int loc : {1, 7, 8, 9}) {
    GameAt at(SmallCave().Travel(loc, 2, {2}).str(), "G67\n");
    at.Place(loc);
    at.RunFrom(Point::NEW_COMMAND);
    std::string objects = loc == 8 ? Obj(3) : loc == 9 ? Obj(8) : "";
    EXPECT_EQ(at.out(), Msg(loc <= 7 ? 57 : 58) + Long(loc) + objects) << loc;
    EXPECT_EQ(at.game().prevloc, 0);
  }
}

TEST(TravelSearch, BackTogglesBetweenTwoLocations) {
  GameRun run(SmallCave().Travel(1, 2, {2}).Travel(2, 3, {2}).str(),
              std::string(kStartInput) + "G2\nG8\nG8\nG8\nG4\nG8\n");
  run.Run();
  EXPECT_EQ(run.out(), Msg(65) + Long(1) + Long(2) + Short(1) + Short(2) +
                           Short(1) + Msg(12) + Short(1) + Short(1));
  EXPECT_EQ(run.game().here, 1);
  EXPECT_EQ(run.game().prevloc, 1);
}

// Before any search has set `prevloc`, going back is a failed move: the
// player stays, and going back from then on leads to where he stood.
TEST(TravelSearch, BackBeforeAnyMove) {
  struct Case {
    std::string input;
    std::string out;
  };
  const Case cases[] = {
      {"G8\n", Msg(12) + Short(1)},
      {"G8\nG8\n", Msg(12) + Short(1) + Short(1)},
      {"V1 G8\n", Msg(59) + Short(1)},
      {"G8\nG2\nG8\n", Msg(12) + Short(1) + Long(2) + Short(1)},
  };
  for (const Case& c : cases) {
    GameRun run(SmallCave().Travel(1, 2, {2}).Travel(2, 1, {3}).str(),
                std::string(kStartInput) + c.input);
    run.Run();
    EXPECT_EQ(run.out(), Msg(65) + Long(1) + c.out) << c.input;
    EXPECT_EQ(run.game().prevloc, c.input == "G8\nG2\nG8\n" ? 2 : 1) << c.input;
  }
}

// In the dark every motion first draws a chance value: above 0.25 the
// search goes on, otherwise the player falls (message 23 and the pause) and
// the next command is read where he is, without a description.
TEST(TravelSearch, FallInTheDark) {
  constexpr int kCommands = 8;
  Chance replay;
  std::string input, out = Long(11) + Msg(16) + Obj(5), err;
  int vis = 1, looks = 0, falls = 0;
  for (int i = 0; i < kCommands; ++i) {
    bool look = i % 2 == 0;
    input += look ? "G57\n" : "G67\n";
    if (replay.ran() <= 0.25f) {
      out += Msg(23);
      input += "go\n";
      err += PauseGo("FIN DE JUEGO");
      ++falls;
      continue;
    }
    if (look) {
      if (looks++ < 3) out += Msg(15);
      vis = 0;
    } else {
      out += Msg(58);
    }
    out += vis == 0 ? Long(11) : Short(11);
    vis = (vis + 1) % 5;
    out += Msg(16) + Obj(5);
  }
  ASSERT_GT(falls, 0);
  ASSERT_LT(falls, kCommands);

  GameAt at(SmallCave().Travel(11, 12, {2}).str(), input);
  at.Place(11);
  at.RunFrom(Point::NEXT_TURN);
  EXPECT_EQ(at.out(), out);
  EXPECT_EQ(at.err(), err + kEndOfInput);
  EXPECT_EQ(at.game().here, 11);
  EXPECT_EQ(DrawsMade(at.game().chance), kCommands);
}

TEST(TravelSearch, FallNotAnsweredWithGoEnds) {
  // The second draw is the first below 0.25.
  Chance replay;
  ASSERT_GT(replay.ran(), 0.25f);
  ASSERT_LT(replay.ran(), 0.25f);
  GameAt at(SmallCave().Travel(11, 12, {2}).str(), "G67\nG67\nno\n");
  at.Place(11);
  at.game().darkflag = 1;
  ProcessEnded ended = at.RunFrom(Point::NEW_COMMAND);
  EXPECT_FALSE(ended.aborted);
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(at.err(), PauseStop("FIN DE JUEGO"));
}

TEST(TravelSearch, ComputedDestinations) {
  struct Case {
    int dest;
    const char* name;
    std::function<void(World&)> setup;
    int here;
  };
  auto barrier = [](int s) {
    return [s](World& w) { w.objstate[BARRIER] = s; };
  };
  auto guard = [](int s) { return [s](World& w) { w.objstate[GUARD] = s; }; };
  auto heavy_carried = [](World& w) {
    unlinkobj(w, HEAVY, 18);
    w.objloc[HEAVY] = kCarried;
  };
  auto heavy_here = [](World& w) {
    unlinkobj(w, HEAVY, 18);
    putobj(w, HEAVY, 1);
  };
  auto none = [](World&) {};
  const Case cases[] = {
      {301, "barrier closed", barrier(0), 23},
      {301, "barrier open", barrier(1), 9},
      {302, "barrier closed", barrier(0), 9},
      {302, "barrier open", barrier(1), 8},
      {303, "heavy carried", heavy_carried, 20},
      {303, "heavy not carried", none, 15},
      {303, "heavy lying here", heavy_here, 15},
      {304, "heavy carried", heavy_carried, 22},
      {304, "heavy not carried", heavy_here, 14},
      {306, "switch off", none, 31},
      {306, "switch on", [](World& w) { w.objstate[12] = 1; }, 27},
      {307, "guard there", guard(0), 32},
      {307, "guard gone", guard(1), 28},
      {308, "guard there", guard(0), 32},
      {308, "guard gone", guard(1), 29},
      {309, "guard there", guard(0), 32},
      {309, "guard gone", guard(1), 30},
      {310, "barrier open", barrier(1), 8},
      {310, "barrier closed", barrier(0), 9},
  };
  for (const Case& c : cases) {
    GameAt at(SmallCave().Travel(1, c.dest, {2}).str(), "G2\n");
    c.setup(at.world());
    at.RunFrom(Point::NEW_COMMAND);
    std::string name = std::to_string(c.dest) + " " + c.name;
    // A forced-motion location without entries keeps the player.
    EXPECT_EQ(at.game().here, c.here) << name;
    EXPECT_TRUE(StartsWith(at.out(), Long(c.here))) << name << at.out();
    EXPECT_EQ(DrawsMade(at.game().chance), 0) << name;
  }
}

// The destinations decided by chance, run at the travel search itself so
// that nothing else draws; each branch is seen at least once.
TEST(TravelSearch, ComputedDestinationsByChance) {
  struct Case {
    int dest;
    std::function<int(Chance&, bool*)> rule;  // the location; *passage for 56
  };
  const Case cases[] = {
      {300, [](Chance& c, bool*) { return c.ran() > 0.5f ? 5 : 6; }},
      {311,
       [](Chance& c, bool* passage) {
         *passage = c.ran() > 0.2f;
         return *passage ? 65 : 68;
       }},
      {312,
       [](Chance& c, bool* passage) {
         *passage = c.ran() > 0.2f;
         if (*passage) return 65;
         return c.ran() > 0.5f ? 70 : 39;
       }},
      {313,
       [](Chance& c, bool* passage) {
         *passage = c.ran() > 0.4f;
         if (*passage) return 66;
         return c.ran() > 0.25f ? 72 : 71;
       }},
  };
  constexpr int kTries = 40;
  for (const Case& c : cases) {
    GameAt at(SmallCave().Travel(1, c.dest, {2}).str(), "");
    Game& g = at.game();
    Chance replay;
    std::string expected;
    std::vector<int> seen;
    for (int i = 0; i < kTries; ++i) {
      g.here = g.dest = 1;
      g.wordnum = 2;
      EXPECT_EQ(Step(g, Point::TRAVEL_SEARCH), Point::NEXT_TURN);
      bool passage = false;
      int where = c.rule(replay, &passage);
      if (passage) expected += Msg(56);
      EXPECT_EQ(g.dest, where) << c.dest << " try " << i;
      if (std::find(seen.begin(), seen.end(), where) == seen.end()) {
        seen.push_back(where);
      }
    }
    at.platform().Flush(Sink::kStdout);
    EXPECT_EQ(at.out(), expected) << c.dest;
    EXPECT_EQ(seen.size(), c.dest == 300 || c.dest == 311 ? 2u : 3u) << c.dest;
  }
}

// In the dark the fall is drawn before the destination's own draw.
TEST(TravelSearch, FallDrawnBeforeTheDestination) {
  Chance replay;
  ASSERT_GT(replay.ran(), 0.25f);  // no fall
  int where = replay.ran() > 0.5f ? 5 : 6;
  GameAt at(SmallCave().Travel(11, 300, {2}).str(), "G2\n");
  at.Place(11);
  at.game().darkflag = 1;
  at.RunFrom(Point::NEW_COMMAND);
  EXPECT_EQ(at.game().here, where);
  EXPECT_EQ(at.out(), Long(where));
  EXPECT_EQ(DrawsMade(at.game().chance), 2);
}

// Message 56 comes before anything of the turn at the new location.
TEST(TravelSearch, PassageMessageBeforeTheTurn) {
  Chance replay;
  ASSERT_GT(replay.ran(), 0.2f);  // the first draw finds the passage
  GameAt at(SmallCave().Travel(1, 311, {2}).str(), "G2\n");
  at.RunFrom(Point::NEW_COMMAND);
  EXPECT_EQ(at.out(), Msg(56) + Long(65) + Msg(16));
}

// Destination 305 ends the game; after "go" a new game starts: places and
// lists from the start, object states and `prevloc` kept.
TEST(TravelSearch, EndOfGameAndNewGame) {
  GameRun run(
      SmallCave().Travel(1, 3, {4}).Travel(3, 2, {2}).Travel(2, 305, {3}).str(),
      std::string(kStartInput) + "G4\nV1 OB2\nV7\nG2\nV2 OB2\nG57\nG3\n" +
          "go\n" + kStartInput + "G8\nG8\nG4\n");
  run.Run();
  EXPECT_EQ(run.out(),
            Msg(65) + Long(1) +  // game 1
                Long(3) + Obj(1) + Obj(2) + Obj(19) + Obj(20) + Msg(54) +
                Msg(39) + Long(2) + Msg(54) + Msg(15) + Long(2) + Obj(2, 1) +
                Msg(65) + Long(1) +  // game 2
                Long(2) + Short(1) + Long(3) + Obj(1) + Obj(2, 1) + Obj(19) +
                Obj(20));
  EXPECT_EQ(run.err(), PauseGo(" INICIO  ") + PauseGo("FIN DE JUEGO") +
                           PauseGo(" INICIO  ") + kEndOfInput);
  EXPECT_EQ(run.game().w.lookcount, 0);
}

TEST(TravelSearch, EndOfGameNotAnsweredWithGoEnds) {
  GameRun run(SmallCave().Travel(1, 305, {2}).str(),
              std::string(kStartInput) + "G2\nstop\n");
  ProcessEnded ended = run.Run();
  EXPECT_FALSE(ended.aborted);
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(run.err(), PauseGo(" INICIO  ") + PauseStop("FIN DE JUEGO"));
}

TEST(ForcedMotion, MovesOnAtOnceWithoutListingOrReading) {
  SmallCave cave =
      SmallCave().Travel(1, 16, {2}).Travel(16, 20, {1}).Travel(20, 2, {1});
  GameAt at(cave.str(), "G2\n");
  putobj(at.world(), WEAPON, 16);
  at.RunFrom(Point::NEW_COMMAND);
  EXPECT_EQ(at.out(), Long(16) + Long(20) + Long(2));
  EXPECT_EQ(at.game().here, 2);
  EXPECT_EQ(at.game().prevloc, 20);
  EXPECT_EQ(at.world().roomvis[16], 0);
  EXPECT_EQ(at.world().roomvis[20], 0);
}

// The forced search uses the motion that brought the player in.
TEST(ForcedMotion, MatchesTheArrivingMotion) {
  SmallCave cave =
      SmallCave().Travel(1, 16, {2, 5}).Travel(16, 3, {2}).Travel(16, 4, {1});
  for (auto [command, here] : {std::pair{"G2", 3}, std::pair{"G5", 4}}) {
    GameAt at(cave.str(), std::string(command) + "\n");
    at.RunFrom(Point::NEW_COMMAND);
    EXPECT_EQ(at.game().here, here) << command;
  }
}

// Going back into a forced-motion location bounces off it: the player sees
// it and is back where he was.
TEST(ForcedMotion, BackBounces) {
  SmallCave cave =
      SmallCave().Travel(1, 16, {2}).Travel(16, 2, {1}).Travel(2, 1, {3});
  GameAt at(cave.str(), "G2\nG8\nG8\n");
  at.RunFrom(Point::NEW_COMMAND);
  EXPECT_EQ(at.out(),
            Long(16) + Long(2) + Long(16) + Short(2) + Long(16) + Short(2));
  EXPECT_EQ(at.game().here, 2);
  EXPECT_EQ(at.game().prevloc, 16);
}

// A forced-motion location whose search keeps the player speaks the reply
// once and then serves as an ordinary location: its arrival bookkeeping,
// light check and objects, and a command is read.
TEST(ForcedMotion, NoWayOnReadsACommand) {
  struct Case {
    const char* name;
    SmallCave cave;
    std::string reply;
  };
  const Case cases[] = {
      {"no matching entry", SmallCave().Travel(1, 16, {2}).Travel(16, 3, {7}),
       Msg(12)},
      {"no entries", SmallCave().Travel(1, 16, {2}), Msg(13)},
      {"entry back onto itself",
       SmallCave().Travel(1, 16, {2}).Travel(16, 16, {1}), ""},
  };
  for (const Case& c : cases) {
    GameAt at(c.cave.str(), "G2\n");
    putobj(at.world(), WEAPON, 16);
    at.RunFrom(Point::NEW_COMMAND);
    EXPECT_EQ(at.out(), Long(16) + c.reply + Msg(16) + Obj(WEAPON)) << c.name;
    EXPECT_EQ(at.err(), kEndOfInput) << c.name;
    EXPECT_EQ(at.game().here, 16) << c.name;
    EXPECT_EQ(at.world().roomvis[16], 1) << c.name;
    EXPECT_EQ(at.game().darkflag, 1) << c.name;
  }
}

// The command read there uses the location's entries like any other.
TEST(ForcedMotion, CommandReadAtAForcedLocation) {
  Chance replay;
  ASSERT_GT(replay.ran(), 0.25f);  // in the dark: no fall on the first draw
  GameAt at(SmallCave().Travel(1, 16, {2}).Travel(16, 3, {7}).str(),
            "G2\nG7\n");
  at.RunFrom(Point::NEW_COMMAND);
  EXPECT_EQ(at.out(), Long(16) + Msg(12) + Msg(16) + Long(3) + Obj(1) + Obj(2) +
                          Obj(19) + Obj(20));
  EXPECT_EQ(at.game().here, 3);
}

// Forced moves in a circle end after 1000 moves without a command read; the
// count starts again with every command.  The stop at 16 counted as a visit,
// so 16 is then described short.
TEST(ForcedMotion, CircleEndsAfter1000Moves) {
  Chance replay;
  ASSERT_GT(replay.ran(), 0.25f);  // the command in the dark does not fall
  SmallCave cave =
      SmallCave().Travel(1, 16, {2}).Travel(16, 20, {1}).Travel(20, 16, {1});
  GameAt at(cave.str(), "G2\nG2\n");
  at.RunFrom(Point::NEW_COMMAND);
  EXPECT_EQ(at.out(), Repeat(Long(16) + Long(20), 500) + Long(16) + Msg(16) +
                          Repeat(Long(20) + Short(16), 500) + Long(20) +
                          Msg(16));
  EXPECT_EQ(at.game().here, 20);
}

}  // namespace
}  // namespace cueva
