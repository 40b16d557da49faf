// SPDX-License-Identifier: MIT
// The dwarves: the wake, the route by phase, meetings, knives, the block at
// the top of a turn and the player's attack.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/handlers.h"
#include "testing/test_util.h"

namespace cueva {
namespace {

using testing::DrawsMade;
using testing::DrawsUntil;
using testing::GameAt;
using testing::kEndOfInput;
using testing::Long;
using testing::Msg;
using testing::Obj;
using testing::PauseGo;
using testing::PauseStop;
using testing::Reply;
using testing::Short;
using testing::SmallCave;

std::string CountRecord(int n) {
  return Reply(" AHORA HAY  " + std::to_string(n) +
               " AMENAZANTES ENANOS PEQUENOS EN LA        SALA CONTIGO .");
}
std::string KnivesRecord(int n) {
  return Reply("  " + std::to_string(n) + " DE ELLOS TE TIRAN CUCHILLOS!");
}
std::string HitsRecord(int n) {
  return Reply("  " + std::to_string(n) + " TE ALCANZAN    .");
}

// What a dwarf step says for these counts; true in *pause when a knife hit.
std::string Report(int with_player, int attacks, int hits, bool* pause) {
  *pause = false;
  if (with_player == 0) return "";
  std::string out = with_player == 1 ? Msg(4) : CountRecord(with_player);
  if (attacks == 0) return out;
  if (attacks == 1) {
    *pause = hits == 1;
    return out + Msg(5) + Msg(52 + hits);
  }
  out += KnivesRecord(attacks);
  *pause = hits > 0;
  if (hits == 0) return out + Msg(7);
  if (hits == 1) return out + Msg(6);
  return out + HitsRecord(hits);
}

// How many of the next n draws hit (lie below 0.1).
int Hits(Chance& replay, int n) {
  int hits = 0;
  for (int i = 0; i < n; ++i) hits += replay.ran() < 0.1f ? 1 : 0;
  return hits;
}

void CarryLitLamp(World& w) {
  if (w.objloc[LIGHTSRC] > 0) unlinkobj(w, LIGHTSRC, w.objloc[LIGHTSRC]);
  w.objloc[LIGHTSRC] = kCarried;
  w.objstate[LIGHTSRC] = 1;
}

// The route of each dwarf, step by step after the wake, for a player who is
// never met.
TEST(Dwarves, RouteByPhase) {
  constexpr int kNotStarted = -1, kFinished = -2;
  constexpr int N = kNotStarted, F = kFinished;
  const int route[][3] = {
      {N, N, 36},   {N, 0, 28},   {N, 36, 19},  {0, 28, 30},   {36, 19, 62},
      {28, 30, 60}, {19, 62, 41}, {30, 60, 27}, {62, 41, 17},  {60, 27, 15},
      {41, 17, 19}, {27, 15, 28}, {17, 19, 36}, {15, 28, 300}, {19, 36, 300},
      {28, 300, F}, {36, 300, F}, {300, F, F},  {300, F, F},   {F, F, F},
      {F, F, F},
  };
  GameAt at(SmallCave().str(), "");
  Game& g = at.game();
  g.w.dwphase = 2;  // as the wake leaves it, all records 0
  at.Place(5);
  int step = 0;
  for (const auto& row : route) {
    ++step;
    std::array<int, 4> before = {0, g.w.dwnow[1], g.w.dwnow[2], g.w.dwnow[3]};
    DwarfStep(g);
    EXPECT_EQ(g.w.dwphase, step + 2);
    for (int d = 1; d <= 3; ++d) {
      int expected = row[d - 1];
      SCOPED_TRACE("step " + std::to_string(step) + " dwarf " +
                   std::to_string(d));
      if (expected == kNotStarted) {
        EXPECT_EQ(g.w.dwnow[d], 0);
        EXPECT_EQ(g.w.dwlast[d], 0);
      } else if (expected == kFinished) {
        EXPECT_EQ(g.w.dwnow[d], 300);
        EXPECT_EQ(g.w.dwlast[d], 300);
      } else {
        EXPECT_EQ(g.w.dwnow[d], expected);
        EXPECT_EQ(g.w.dwlast[d], before[static_cast<std::size_t>(d)]);
      }
      EXPECT_EQ(g.w.dwseen[d], 0);
    }
  }
  at.platform().Flush(Sink::kStdout);
  EXPECT_EQ(at.out(), "");
  EXPECT_EQ(DrawsMade(g.chance), 0);
}

// Standing at 15 arms the dwarves; from then on every turn draws, and the
// first value of 0.05 or less wakes them, wherever the player is.  Object
// commands pass no turn and draw nothing.
TEST(Dwarves, ArmAndWake) {
  Chance replay;
  const int wake = DrawsUntil(replay, [](float v) { return v <= 0.05f; });
  ASSERT_GT(wake, 1);

  // The first turn at 15 arms; the move to 3 is the first turn that draws.
  std::string input = "G2\n";
  std::string out = Long(15) + Obj(9) + Long(3) + Obj(1) + Obj(19) + Obj(20);
  for (int turn = 2; turn <= wake + 1; ++turn) {
    input += "V16 OB2\nG57\n";
    out += Msg(75);
    if (turn <= 4) out += Msg(15);
    if (turn == wake) out += Msg(3);
    out += Long(3);
    if (turn >= wake) out += Obj(WEAPON);
    out += Obj(1) + Obj(19) + Obj(20);
  }
  GameAt at(SmallCave().Travel(15, 3, {2}).Travel(3, 4, {2}).str(), input);
  CarryLitLamp(at.world());
  at.Place(15);
  at.RunFrom(Point::NEXT_TURN);
  EXPECT_EQ(at.out(), out);
  EXPECT_EQ(at.world().dwphase, 3);  // one step after the wake
  EXPECT_EQ(at.world().objloc[WEAPON], 3);
  EXPECT_EQ(at.world().dwnow[3], 36);
  EXPECT_EQ(DrawsMade(at.game().chance), wake);
}

// The wake clears the dwarves' records, also those of a previous game.  Run
// from the start of the chance source and from just after its first value
// of 0.05 or less.
TEST(Dwarves, WakeClearsTheRecords) {
  Chance first;
  const int skip = DrawsUntil(first, [](float v) { return v <= 0.05f; });
  for (int burn : {0, skip}) {
    Chance replay;
    for (int i = 0; i < burn; ++i) replay.ran();
    const int wake = DrawsUntil(replay, [](float v) { return v <= 0.05f; });
    GameAt at(SmallCave().str(), "");
    Game& g = at.game();
    for (int i = 0; i < burn; ++i) g.chance.ran();
    g.w.dwphase = 1;
    g.w.dwseen[1] = 1;
    g.w.dwlast[1] = 40;
    g.w.dwnow[2] = 41;
    at.Place(5);
    for (int turn = 1; turn < wake; ++turn) DwarfStep(g);
    EXPECT_EQ(g.w.dwphase, 1) << burn;
    EXPECT_EQ(g.w.dwseen[1], 1) << burn;
    DwarfStep(g);
    EXPECT_EQ(g.w.dwphase, 2) << burn;
    for (int d = 1; d <= 3; ++d) {
      EXPECT_EQ(g.w.dwseen[d], 0) << burn;
      EXPECT_EQ(g.w.dwlast[d], 0) << burn;
      EXPECT_EQ(g.w.dwnow[d], 0) << burn;
    }
    EXPECT_EQ(g.w.roomobj[5], WEAPON) << burn;
    at.platform().Flush(Sink::kStdout);
    EXPECT_EQ(at.out(), Msg(3)) << burn;
  }
}

// A player who stays where the route brings the dwarves: each is counted
// when it arrives and attacks from its next step on.
TEST(Dwarves, MeetingsAndKnivesAtTheRouteStart) {
  // Dwarf 3 reaches 36 on the first step, dwarf 2 on the third, dwarf 1 on
  // the fifth; after the first step the player looks, turn after turn.
  // From the third turn on, a dwarf with the player stood at 36 a step
  // before, so the block check speaks message 2 although the player stays.
  struct Turn {
    int with_player, attacks;
    bool blocked;
  };
  const Turn turns[] = {{1, 0, false}, {1, 1, false}, {2, 1, true},
                        {2, 2, true},  {3, 2, true},  {3, 3, true},
                        {3, 3, true},  {3, 3, true}};
  Chance replay;
  std::string input, out, err;
  int looks = 0;
  for (const Turn& t : turns) {
    if (&t != &turns[0]) {
      input += "G57\n";
      if (looks++ < 3) out += Msg(15);
    }
    bool pause = false;
    if (t.blocked) out += Msg(2);
    out += Report(t.with_player, t.attacks, Hits(replay, t.attacks), &pause);
    if (pause) {
      input += "go\n";
      err += PauseGo("GAMES OVER");
    }
    out += Long(36);
  }
  ASSERT_FALSE(err.empty()) << "no knife hit in this run: lengthen it";

  GameAt at(SmallCave().Travel(36, 37, {2}).str(), input);
  CarryLitLamp(at.world());
  at.world().dwphase = 2;
  at.Place(36);
  at.RunFrom(Point::NEXT_TURN);
  EXPECT_EQ(at.out(), out);
  EXPECT_EQ(at.err(), err + kEndOfInput);
  EXPECT_EQ(at.game().here, 36);
}

// A player who walks into the location where a dwarf stood after its last
// step meets it there, and it attacks at once, although its route takes it
// on.
TEST(Dwarves, WalkingIntoADwarf) {
  Chance replay;
  int hits = Hits(replay, 1);
  bool pause;
  std::string out = Report(1, 1, hits, &pause) + Long(36);
  GameAt at(SmallCave().Travel(37, 36, {2}).str(),
            std::string("G2\n") + (pause ? "go\n" : ""));
  Game& g = at.game();
  CarryLitLamp(g.w);
  at.Place(37);
  g.w.dwphase = 3;  // after the first step: dwarf 3 at 36
  g.w.dwnow[3] = 36;
  at.RunFrom(Point::NEW_COMMAND);
  EXPECT_EQ(at.out(), out);
  EXPECT_EQ(g.w.dwnow[3], 36);
  EXPECT_EQ(g.w.dwlast[3], 36);
  EXPECT_EQ(g.w.dwseen[3], 1);
  EXPECT_EQ(DrawsMade(g.chance), 1);
}

// The counts records and the knife replies, one dwarf step with every dwarf
// attacking, at chance values chosen for each number of hits.
TEST(Dwarves, KnivesByNumberOfHits) {
  struct Case {
    int attackers;
    int hits;
    std::string out;
  };
  const Case cases[] = {
      {1, 0, Msg(4) + Msg(5) + Msg(52)},
      {1, 1, Msg(4) + Msg(5) + Msg(53)},
      {2, 0, CountRecord(2) + KnivesRecord(2) + Msg(7)},
      {2, 1, CountRecord(2) + KnivesRecord(2) + Msg(6)},
      {2, 2, CountRecord(2) + KnivesRecord(2) + HitsRecord(2)},
      {3, 0, CountRecord(3) + KnivesRecord(3) + Msg(7)},
      {3, 1, CountRecord(3) + KnivesRecord(3) + Msg(6)},
      {3, 2, CountRecord(3) + KnivesRecord(3) + HitsRecord(2)},
      {3, 3, CountRecord(3) + KnivesRecord(3) + HitsRecord(3)},
  };
  EXPECT_EQ(CountRecord(2),
            " AHORA HAY  2 AMENAZANTES ENANOS PEQUENOS EN LA        SALA "
            "CONTIGO .\n\n");
  EXPECT_EQ(KnivesRecord(3), "  3 DE ELLOS TE TIRAN CUCHILLOS!\n\n");
  EXPECT_EQ(HitsRecord(2), "  2 TE ALCANZAN    .\n\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.attackers) + " attack, " +
                 std::to_string(c.hits) + " hit");
    // The first offset whose next draws give this many hits.
    int offset = 0;
    for (;; ++offset) {
      Chance replay;
      for (int i = 0; i < offset; ++i) replay.ran();
      if (Hits(replay, c.attackers) == c.hits) break;
      ASSERT_LT(offset, 100000);
    }
    GameAt at(SmallCave().str(), c.hits > 0 ? "go\n" : "");
    Game& g = at.game();
    for (int i = 0; i < offset; ++i) g.chance.ran();
    at.Place(40);
    g.w.dwphase = 40;  // every dwarf that has not met the player has finished
    for (int d = 1; d <= c.attackers; ++d) {
      g.w.dwseen[d] = 1;
      g.w.dwnow[d] = 40;
    }
    DwarfStep(g);
    at.platform().Flush(Sink::kStdout);
    EXPECT_EQ(at.out(), c.out);
    EXPECT_EQ(at.err(), c.hits > 0 ? PauseGo("GAMES OVER") : "");
    EXPECT_EQ(DrawsMade(g.chance), offset + c.attackers);
  }
}

// After a hit and "go" the same turn goes on with the description; any other
// answer ends the program.
TEST(Dwarves, GamesOverPause) {
  Chance replay;
  int offset = DrawsUntil(replay, [](float v) { return v < 0.1f; }) - 1;
  for (const char* answer : {"go", "no"}) {
    GameAt at(SmallCave().Travel(40, 41, {2}).str(),
              std::string("G67\n") + answer + "\n");
    Game& g = at.game();
    for (int i = 0; i < offset; ++i) g.chance.ran();
    CarryLitLamp(g.w);
    at.Place(40);
    g.w.dwphase = 40;
    g.w.dwseen[2] = 1;
    g.w.dwnow[2] = 40;
    ProcessEnded ended = at.RunFrom(Point::NEW_COMMAND);
    if (std::string(answer) == "go") {
      EXPECT_EQ(at.out(), Msg(58) + Msg(4) + Msg(5) + Msg(53) + Long(40));
      EXPECT_EQ(at.err(), PauseGo("GAMES OVER") + kEndOfInput);
      EXPECT_EQ(g.here, 40);
      EXPECT_EQ(g.w.objloc[LIGHTSRC], kCarried);
    } else {
      EXPECT_FALSE(ended.aborted);
      EXPECT_EQ(ended.status, 0);
      EXPECT_EQ(at.err(), PauseStop("GAMES OVER"));
    }
  }
}

// A dwarf that has met the player follows him through the locations above
// 14 without attacking while he moves on, attacks when he stays, and keeps
// him out of the location it stood in one step before.
TEST(Dwarves, FollowAndBlock) {
  Chance replay;
  bool hit = Hits(replay, 1) == 1;
  std::string input = "G2\nG8\n";
  if (hit) input += "go\n";
  input += "G3\n";
  bool pause;
  std::string out = Msg(4) + Long(41) +                           // followed
                    Msg(2) + Report(1, 1, hit ? 1 : 0, &pause) +  // blocked
                    Short(41) + Msg(4) + Long(42);                // on again
  GameAt at(SmallCave()
                .Travel(40, 41, {2})
                .Travel(41, 40, {2})
                .Travel(41, 42, {3})
                .str(),
            input);
  Game& g = at.game();
  CarryLitLamp(g.w);
  at.Place(40);
  g.w.dwphase = 30;  // dwarves 1 and 2 have finished
  g.w.dwseen[3] = 1;
  g.w.dwnow[3] = 40;
  at.RunFrom(Point::NEW_COMMAND);
  EXPECT_EQ(at.out(), out);
  EXPECT_EQ(g.here, 42);
  EXPECT_EQ(g.w.dwnow[3], 42);
  EXPECT_EQ(g.w.dwlast[3], 41);
  EXPECT_EQ(g.w.dwseen[3], 1);
}

TEST(Dwarves, BlockCheck) {
  struct Case {
    const char* name;
    std::vector<std::array<int, 3>> dwarves;  // dwarf, dwseen, dwlast
    int here, dest;
    bool blocked;
  };
  const Case cases[] = {
      {"with the player, stood there", {{2, 1, 41}}, 40, 41, true},
      {"not with the player", {{2, 0, 41}}, 40, 41, false},
      {"stood elsewhere", {{2, 1, 42}}, 40, 41, false},
      {"two dwarves: one message", {{1, 1, 41}, {3, 1, 41}}, 40, 41, true},
      {"staying in place", {{1, 1, 40}}, 40, 40, true},
  };
  for (const Case& c : cases) {
    GameAt at(SmallCave().str(), "");
    Game& g = at.game();
    for (const auto& d : c.dwarves) {
      g.w.dwseen[d[0]] = d[1];
      g.w.dwlast[d[0]] = d[2];
    }
    g.here = c.here;
    g.dest = c.dest;
    BlockCheck(g);
    at.platform().Flush(Sink::kStdout);
    EXPECT_EQ(at.out(), c.blocked ? Msg(2) : "") << c.name;
    EXPECT_EQ(g.here, c.blocked ? c.here : c.dest) << c.name;
    EXPECT_EQ(g.dest, g.here) << c.name;
  }
}

// A dwarf with the player takes the route step again when the player is at
// 14 or less, and so leaves him (no route location is 14 or less).
TEST(Dwarves, SeenDwarfAtALowLocation) {
  struct Pos {
    int phase, here, dwnow, dwseen;
  };
  // Position p = phase + 1 + 2 * 3 - 8 = phase - 1 during the step.
  const Pos positions[] = {
      {10, 5, 17, 0},   // position 9
      {11, 14, 15, 0},  // position 10
      {11, 15, 15, 1},  // above 14 the dwarf follows instead
      {10, 15, 15, 1},  // at 15 too, though its route position 9 is at 17
      {15, 5, 300, 0},  // position 14
      {17, 5, 0, 0},    // position 16: nowhere
      {25, 5, 0, 0},    // position 24: nowhere
      {26, 5, 0, 0},    // position 25, beyond the route: nowhere
      {40, 5, 0, 0},   {9, 27, 27, 1},  // above 14: follows
  };
  for (const Pos& c : positions) {
    GameAt at(SmallCave().str(), "");
    Game& g = at.game();
    g.w.dwphase = c.phase;
    g.w.dwseen[3] = 1;
    g.w.dwnow[3] = 50;
    at.Place(c.here);
    DwarfStep(g);
    std::string name =
        "phase " + std::to_string(c.phase) + " at " + std::to_string(c.here);
    EXPECT_EQ(g.w.dwnow[3], c.dwnow) << name;
    EXPECT_EQ(g.w.dwseen[3], c.dwseen) << name;
    EXPECT_EQ(g.w.dwlast[3], 50) << name;
  }
}

// Verb 12 attacks the first dwarf with the player, whatever the object;
// then the command goes on as motion 21 and a turn passes.
TEST(Dwarves, AttackADwarf) {
  struct Case {
    const char* name;
    std::string command;
    std::vector<std::vector<int>> travel;  // from 40
    int here;                              // after the move
    int reply;                             // of the travel search, 0 none
  };
  const Case cases[] = {
      {"passage for 21", "V12", {{40, 41, 21}}, 41, 0},
      {"passage for any motion", "V12 OB2", {{40, 41, 1}}, 41, 0},
      {"no passage", "OB7 V12", {{40, 41, 2}}, 40, 12},
      {"no entries", "V12", {}, 40, 13},
  };
  int kills = 0, misses = 0;
  for (const Case& c : cases) {
    for (int burn = 0; burn < 10; ++burn) {
      Chance replay;
      for (int i = 0; i < burn; ++i) replay.ran();
      bool killed = replay.ran() <= 0.4f;
      (killed ? kills : misses)++;
      // Dwarf 3 stays with the player; dwarf 2 is the target.
      bool moved = c.here != 40;
      int with_player = killed ? 1 : 2;
      int attacks = moved ? 0 : with_player;
      bool pause;
      std::string out = Msg(killed ? 47 : 48);
      if (c.reply != 0) out += Msg(c.reply);
      if (!moved) out += Msg(2);  // dwarf 3 stood here a step before
      out += Report(with_player, attacks, Hits(replay, attacks), &pause);
      out += moved ? Long(41) : Long(40);

      SmallCave cave;
      for (const auto& t : c.travel) cave.Travel(t[0], t[1], {t[2]});
      GameAt at(cave.str(), c.command + "\n" + (pause ? "go\n" : ""));
      Game& g = at.game();
      for (int i = 0; i < burn; ++i) g.chance.ran();
      CarryLitLamp(g.w);
      at.Place(40);
      g.w.dwphase = 40;
      for (int d : {2, 3}) {
        g.w.dwseen[d] = 1;
        g.w.dwnow[d] = g.w.dwlast[d] = 40;
      }
      at.RunFrom(Point::NEW_COMMAND);
      std::string name = std::string(c.name) + (killed ? " killed" : " missed");
      EXPECT_EQ(at.out(), out) << name;
      EXPECT_EQ(g.here, c.here) << name;
      EXPECT_EQ(g.w.dwseen[2], killed ? 0 : 1) << name;
      EXPECT_EQ(g.w.dwseen[3], 1) << name;
      if (killed) {
        EXPECT_EQ(g.w.dwnow[2], 0) << name;  // finished: it stays cleared
      }
    }
  }
  EXPECT_GT(kills, 0);
  EXPECT_GT(misses, 0);
}

// In the dark the motion after the attack may end in a fall.
TEST(Dwarves, AttackInTheDark) {
  Chance replay;
  // The first draw decides the attack; find a start where the second falls.
  int burn = 0;
  for (;; ++burn) {
    Chance r;
    for (int i = 0; i < burn; ++i) r.ran();
    r.ran();
    if (r.ran() <= 0.25f) break;
  }
  for (int i = 0; i < burn; ++i) replay.ran();
  bool killed = replay.ran() <= 0.4f;
  GameAt at(SmallCave().Travel(40, 41, {21}).str(), "V12\ngo\n");
  Game& g = at.game();
  for (int i = 0; i < burn; ++i) g.chance.ran();
  at.Place(40);
  g.darkflag = 1;
  g.w.dwphase = 40;
  g.w.dwseen[1] = 1;
  g.w.dwnow[1] = 40;
  at.RunFrom(Point::NEW_COMMAND);
  EXPECT_EQ(at.out(), Msg(killed ? 47 : 48) + Msg(23));
  EXPECT_EQ(at.err(), PauseGo("FIN DE JUEGO") + kEndOfInput);
  EXPECT_EQ(g.here, 40);
  EXPECT_EQ(g.w.dwphase, 40);  // no turn passed
}

// A dwarf killed while its route position is still 15 or less is back on
// the route on its next step.
TEST(Dwarves, KilledDwarfBackOnTheRoute) {
  Chance replay;
  int burn = DrawsUntil(replay, [](float v) { return v <= 0.4f; }) - 1;
  GameAt at(SmallCave().Travel(40, 42, {21}).str(), "V12\n");
  Game& g = at.game();
  for (int i = 0; i < burn; ++i) g.chance.ran();
  CarryLitLamp(g.w);
  at.Place(40);
  // On the next step dwarf 3 takes position 9 (17); dwarves 1 and 2 go to
  // 62 and 41, away from the player.
  g.w.dwphase = 10;
  g.w.dwseen[3] = 1;
  g.w.dwnow[3] = g.w.dwlast[3] = 40;
  at.RunFrom(Point::NEW_COMMAND);
  EXPECT_EQ(at.out(), Msg(47) + Long(42));
  EXPECT_EQ(g.w.dwnow[3], 17);
  EXPECT_EQ(g.w.dwlast[3], 0);
  EXPECT_EQ(g.w.dwseen[3], 0);
}

// A new game keeps the dwarves' records: the block check and the attack
// still find the dwarf that was with the player.
TEST(Dwarves, RecordsOutliveANewGame) {
  Chance replay;
  bool killed = replay.ran() <= 0.4f;
  GameAt at(SmallCave().Travel(1, 2, {2}).str(), "go\nN\nG2\nV12\n");
  Game& g = at.game();
  g.w.dwseen[1] = 1;
  g.w.dwlast[1] = 2;
  g.w.dwphase = 9;
  at.RunFrom(Point::GAME_START);
  EXPECT_EQ(at.out(), Msg(65) + Long(1) + Msg(2) + Short(1) +
                          Msg(killed ? 47 : 48) + Msg(12) + Short(1));
  EXPECT_EQ(g.w.dwphase, 0);
  EXPECT_EQ(g.here, 1);
}

}  // namespace
}  // namespace cueva
