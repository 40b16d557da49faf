// SPDX-License-Identifier: MIT
// The start of a game and the steps of a turn: description, light, object
// list, the chance message at location 33.

#include <gtest/gtest.h>

#include <functional>
#include <string>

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

TEST(TurnLoop, StartPauseQuestionAndFirstTurn) {
  struct Case {
    std::string input;
    std::string out;
  };
  const Case cases[] = {
      {"go\nN\n", Msg(65) + Long(1)},          // no: nothing more is said
      {"go\n\n", Msg(65) + Msg(1) + Long(1)},  // an empty line is yes
      {"go\nsi\n", Msg(65) + Msg(1) + Long(1)},
  };
  for (const Case& c : cases) {
    GameRun run(SmallCave().str(), c.input);
    ProcessEnded ended = run.Run();
    EXPECT_TRUE(ended.aborted) << c.input;
    EXPECT_EQ(run.out(), c.out) << c.input;
    EXPECT_EQ(run.err(), PauseGo(" INICIO  ") + kEndOfInput) << c.input;
    EXPECT_EQ(run.game().here, 1);
  }
}

TEST(TurnLoop, StartPauseNotAnsweredWithGoEndsTheProgram) {
  for (const char* input : {"GO\nN\n", "go \nN\n", "\n", ""}) {
    GameRun run(SmallCave().str(), input);
    ProcessEnded ended = run.Run();
    EXPECT_FALSE(ended.aborted) << input;
    EXPECT_EQ(ended.status, 0) << input;
    EXPECT_EQ(run.out(), "") << input;
    EXPECT_EQ(run.err(), PauseStop(" INICIO  ")) << input;
  }
}

// Each failed move describes the location again and moves its visit counter
// on: long on the first and every fifth visit after it, short otherwise.
TEST(TurnLoop, DescriptionByVisitCount) {
  GameRun run(SmallCave().Travel(1, 2, {2}).str(),
              std::string(kStartInput) + Repeat("G4\n", 7));
  run.Run();
  EXPECT_EQ(run.out(), Msg(65) + Long(1) + Repeat(Msg(12) + Short(1), 4) +
                           Msg(12) + Long(1) + Repeat(Msg(12) + Short(1), 2));
  EXPECT_EQ(run.game().w.roomvis[1], 3);
}

TEST(TurnLoop, MissingDescriptions) {
  struct Case {
    const char* name;
    SmallCave cave;
    std::string out;  // after the arrival at 2, two failed moves there
  };
  const Case cases[] = {
      {"both", SmallCave(), Long(2) + Msg(12) + Short(2) + Msg(12) + Short(2)},
      {"no short", SmallCave().WithoutShort(2),
       Long(2) + Msg(12) + Long(2) + Msg(12) + Long(2)},
      {"no long", SmallCave().WithoutLong(2),
       Msg(12) + Short(2) + Msg(12) + Short(2)},
      {"neither", SmallCave().WithoutLong(2).WithoutShort(2),
       Msg(12) + Msg(12)},
  };
  for (const Case& c : cases) {
    SmallCave cave = c.cave;
    GameRun run(cave.Travel(1, 2, {2}).Travel(2, 1, {3}).str(),
                std::string(kStartInput) + "G2\nG4\nG4\n");
    run.Run();
    EXPECT_EQ(run.out(), Msg(65) + Long(1) + c.out) << c.name;
  }
}

// The light check at an arrival at location 11, which is dark; SCARER (5)
// lies there.
TEST(TurnLoop, LightAtArrival) {
  struct Case {
    const char* name;
    std::function<void(World&)> setup;
    std::string out;
    int darkflag;
  };
  const Case cases[] = {
      {"no light", [](World&) {}, Long(11) + Msg(16) + Obj(5), 1},
      {"lit lamp carried",
       [](World& w) {
         unlinkobj(w, LIGHTSRC, 3);
         w.objloc[LIGHTSRC] = kCarried;
         w.objstate[LIGHTSRC] = 1;
       },
       Long(11) + Obj(5), 0},
      {"unlit lamp carried",
       [](World& w) {
         unlinkobj(w, LIGHTSRC, 3);
         w.objloc[LIGHTSRC] = kCarried;
       },
       Long(11) + Msg(16) + Obj(5), 1},
      {"lit lamp lying here",
       [](World& w) {
         unlinkobj(w, LIGHTSRC, 3);
         putobj(w, LIGHTSRC, 11);
         w.objstate[LIGHTSRC] = 1;
       },
       Long(11) + Obj(LIGHTSRC, 1) + Obj(5), 0},
      {"lit lamp elsewhere", [](World& w) { w.objstate[LIGHTSRC] = 1; },
       Long(11) + Msg(16) + Obj(5), 1},
  };
  for (const Case& c : cases) {
    GameAt at(SmallCave().str(), "");
    c.setup(at.world());
    at.Place(11);
    at.game().darkflag = 1 - c.darkflag;  // the arrival sets it anew
    at.RunFrom(Point::NEXT_TURN);
    EXPECT_EQ(at.out(), c.out) << c.name;
    EXPECT_EQ(at.game().darkflag, c.darkflag) << c.name;
  }
}

// Putting the lamp out leaves the player in the light until the next
// arrival; lighting it in the dark clears the darkness at once, so the next
// move risks no fall (no chance value is drawn).
TEST(TurnLoop, DarknessChangesOnlyAtArrivalOrByLighting) {
  SmallCave cave = SmallCave().Travel(11, 12, {2});
  {
    GameAt at(cave.str(), "V8\n");
    unlinkobj(at.world(), LIGHTSRC, 3);
    at.world().objloc[LIGHTSRC] = kCarried;
    at.world().objstate[LIGHTSRC] = 1;
    at.Place(11);
    at.RunFrom(Point::NEXT_TURN);
    EXPECT_EQ(at.out(), Long(11) + Obj(5) + Msg(40));
    EXPECT_EQ(at.game().darkflag, 0);
    EXPECT_EQ(at.world().objstate[LIGHTSRC], 0);
  }
  {
    GameAt at(cave.str(), "V8\nG4\n");
    unlinkobj(at.world(), LIGHTSRC, 3);
    at.world().objloc[LIGHTSRC] = kCarried;
    at.world().objstate[LIGHTSRC] = 1;
    at.Place(11);
    at.RunFrom(Point::NEXT_TURN);
    EXPECT_EQ(at.out(), Long(11) + Obj(5) + Msg(40) + Msg(12) + Short(11) +
                            Msg(16) + Obj(5));
    EXPECT_EQ(at.game().darkflag, 1);
    EXPECT_EQ(DrawsMade(at.game().chance), 0);
  }
  {
    GameAt at(cave.str(), "V7\nG4\n");
    unlinkobj(at.world(), LIGHTSRC, 3);
    at.world().objloc[LIGHTSRC] = kCarried;
    at.Place(11);
    at.RunFrom(Point::NEXT_TURN);
    EXPECT_EQ(at.out(), Long(11) + Msg(16) + Obj(5) + Msg(39) + Msg(12) +
                            Short(11) + Obj(5));
    EXPECT_EQ(DrawsMade(at.game().chance), 0);
  }
}

TEST(TurnLoop, ObjectListAfterTakeAndDrop) {
  GameAt at(SmallCave().Travel(3, 4, {2}).str(),
            "G4\nV1 OB2\nG4\nV2 OB2\nG4\nV1 OB20\nV1 OB1\nG4\n");
  at.Place(3);
  at.RunFrom(Point::NEXT_TURN);
  EXPECT_EQ(at.out(),
            Long(3) + Obj(1) + Obj(2) + Obj(19) + Obj(20) +  // first visit
                Msg(12) + Short(3) + Obj(1) + Obj(2) + Obj(19) + Obj(20) +
                Msg(54) + Msg(12) + Short(3) + Obj(1) + Obj(19) + Obj(20) +
                Msg(54) + Msg(12) + Short(3) + Obj(2) + Obj(1) + Obj(19) +
                Obj(20) +  // dropped: first
                Msg(54) + Msg(54) + Msg(12) + Short(3) + Obj(2) + Obj(19));
}

TEST(TurnLoop, ObjectTextByState) {
  GameAt at(SmallCave().WithoutObjectText(119).WithoutObjectText(1).str(), "");
  at.world().objstate[2] = 1;
  at.world().objstate[19] = 1;  // no text in state 1
  at.Place(3);
  at.RunFrom(Point::NEXT_TURN);
  // Object 1 has no text in state 0.
  EXPECT_EQ(at.out(), Long(3) + Obj(2, 1) + Obj(20));
}

// While HEAVY (10) is carried, objects 6 and 9 are not listed; the others
// are, in the dark too.
TEST(TurnLoop, HeavyHidesObjectsSixAndNine) {
  for (bool heavy : {false, true}) {
    for (int loc : {14, 15}) {
      GameAt at(SmallCave().str(), "");
      World& w = at.world();
      if (heavy) {
        unlinkobj(w, HEAVY, 18);
        w.objloc[HEAVY] = kCarried;
      }
      w.objloc[4] = kCarried;
      unlinkobj(w, 4, 10);
      putobj(w, 4, loc);
      at.Place(loc);
      at.RunFrom(Point::NEXT_TURN);
      int hidden = loc == 14 ? 6 : 9;
      EXPECT_EQ(at.out(),
                Long(loc) + Msg(16) + Obj(4) + (heavy ? "" : Obj(hidden)))
          << loc << " heavy " << heavy;
    }
  }
}

// At location 33 every arrival draws a chance value after the description;
// below 0.25 message 8 is spoken.
TEST(TurnLoop, ChanceMessageAtLocation33) {
  constexpr int kMoves = 12;
  GameAt at(SmallCave().Travel(33, 34, {2}).str(), Repeat("G4\n", kMoves));
  unlinkobj(at.world(), LIGHTSRC, 3);
  at.world().objloc[LIGHTSRC] = kCarried;
  at.world().objstate[LIGHTSRC] = 1;
  at.Place(33);
  at.RunFrom(Point::NEXT_TURN);

  Chance replay;
  std::string expected;
  int spoken = 0;
  for (int visit = 0; visit <= kMoves; ++visit) {
    if (visit > 0) expected += Msg(12);
    expected += visit % 5 == 0 ? Long(33) : Short(33);
    if (replay.ran() < 0.25f) {
      expected += Msg(8);
      ++spoken;
    }
  }
  EXPECT_EQ(at.out(), expected);
  EXPECT_GT(spoken, 0);
  EXPECT_LT(spoken, kMoves + 1);
  EXPECT_EQ(DrawsMade(at.game().chance), kMoves + 1);
}

// Within a turn the dwarves draw first (while armed, for the wake), then
// location 33 draws for its message.
TEST(TurnLoop, DrawOrderWithinATurn) {
  Chance replay;
  std::string out;
  int turn = 0;
  bool woken = false;
  std::string input;
  while (!woken) {
    ++turn;
    if (turn > 1) {
      input += "G4\n";
      out += Msg(12);
    }
    woken = replay.ran() <= 0.05f;
    if (woken) out += Msg(3);
    out += turn % 5 == 1 ? Long(33) : Short(33);
    if (replay.ran() < 0.25f) out += Msg(8);
    if (woken) out += Obj(WEAPON);
  }
  GameAt at(SmallCave().Travel(33, 34, {2}).str(), input);
  unlinkobj(at.world(), LIGHTSRC, 3);
  at.world().objloc[LIGHTSRC] = kCarried;
  at.world().objstate[LIGHTSRC] = 1;
  at.world().dwphase = 1;
  at.Place(33);
  at.RunFrom(Point::NEXT_TURN);
  EXPECT_EQ(at.out(), out);
  EXPECT_EQ(DrawsMade(at.game().chance), 2 * turn);
}

}  // namespace
}  // namespace cueva
