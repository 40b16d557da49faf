// SPDX-License-Identifier: MIT
// The search and its analysis on small caves whose answers are known, the
// same answers whatever the number of threads, what a bound leaves
// unknown, and the shipped cave.

#include "tools/solve/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/roles.h"
#include "testing/test_util.h"
#include "tools/lib/cave_file.h"
#include "tools/solve/analysis.h"

namespace cueva::solve {
namespace {

using testing::Numbered;
using testing::Repeat;
using testing::SmallCave;

// The cave's data file read as the game reads it.
std::unique_ptr<Database> Load(const std::string& data) {
  tools::CaveFile cave = tools::ReadCave(data);
  EXPECT_EQ(cave.outcome, LoadOutcome::kComplete);
  return std::move(cave.db);
}

struct Solved {
  std::unique_ptr<Database> db;
  std::unique_ptr<Explored> explored;
  Analysis analysis;
};

Solved Solve(const std::string& data, SearchOptions options = {}) {
  Solved s;
  s.db = Load(data);
  s.explored = std::make_unique<Explored>(*s.db, options);
  s.analysis = Analyse(*s.explored);
  return s;
}

std::string G(int motion) { return Numbered("G", motion); }
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// Location 1 leads on to 2 and 2 to the end of the game (a new one).
TEST(Search, WinnableCaveWinsByItsShortestWay) {
  SmallCave cave;
  cave.Travel(1, 2, {2}).Travel(2, 1, {3}).Travel(2, kNewGameDestination, {2});
  Solved s = Solve(cave.str());
  const Analysis& a = s.analysis;
  EXPECT_TRUE(a.complete);
  EXPECT_EQ(a.luck, Answer::kYes);
  EXPECT_EQ(a.strategy, Answer::kYes);
  EXPECT_EQ(a.shortest, 2);
  EXPECT_EQ(a.strategy_commands, 2);
  // The start pause, the instructions question, the commands, and the
  // pause at the end of the game.
  EXPECT_EQ(Joined(a.win.lines), "go\nNO\n" + G(2) + "\n" + G(2) + "\ngo\n");
  EXPECT_EQ(a.win.commands, 2);
  EXPECT_TRUE(a.win.game_chance);
  EXPECT_EQ(a.states_dead, 0u);
  EXPECT_TRUE(a.dead_ends.empty());
}

// OPENER lies at location 3; the barrier at 8 opens (301 leads to 9 when it
// is open, else to 23, which sends the player back) to 9, where the game
// ends.  With 3 behind the barrier, OPENER can never be had.
TEST(Search, OpenerBehindItsBarrierIsNotWinnable) {
  struct Case {
    const char* name;
    bool opener_outside;
  } cases[] = {{"opener outside", true}, {"opener behind", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A location's travel records must follow one another.
    SmallCave cave;
    cave.Travel(1, 8, {2});
    if (c.opener_outside) cave.Travel(1, 3, {4}).Travel(3, 1, {5});
    cave.Travel(8, 1, {3}).Travel(8, 301, {2});
    cave.Travel(9, 8, {3}).Travel(9, kNewGameDestination, {4});
    if (!c.opener_outside) cave.Travel(9, 3, {5}).Travel(3, 9, {5});
    cave.Travel(23, 8, {kAnyMotion});
    Solved s = Solve(cave.str());
    EXPECT_TRUE(s.analysis.complete);
    EXPECT_EQ(s.analysis.luck, c.opener_outside ? Answer::kYes : Answer::kNo);
    EXPECT_EQ(s.analysis.strategy,
              c.opener_outside ? Answer::kYes : Answer::kNo);
    if (c.opener_outside) {
      // To 3; there, OPENER at hand, the barrier's word first and then the
      // verb opens it from afar (the engine looks at whether the object is
      // at hand only when its word comes last); back, to 8, through, out.
      EXPECT_EQ(Joined(s.analysis.win.lines),
                "go\nNO\nG4\nOB3 V4\nG5\nG2\nG2\nG4\ngo\n");
      EXPECT_EQ(s.analysis.shortest, 6);
    } else {
      EXPECT_EQ(s.analysis.shortest, -1);
      // Nothing wins, so nothing loses the game: no dead end has a cause.
      EXPECT_TRUE(s.analysis.dead_ends.empty());
    }
  }
}

// A pit at location 4 that motion 3 enters from 1: the dead end, with the
// motion that lost the game and a script that reaches it.
TEST(Search, PitIsADeadEndWithTheMotionThatEntersIt) {
  SmallCave cave;
  cave.Travel(1, 2, {2}).Travel(1, 4, {3});
  cave.Travel(2, kNewGameDestination, {2});
  Solved s = Solve(cave.str());
  const Analysis& a = s.analysis;
  EXPECT_EQ(a.luck, Answer::kYes);
  ASSERT_EQ(a.dead_ends.size(), 1u);
  const DeadEnd& d = a.dead_ends[0];
  EXPECT_EQ(s.explored->commands()
                .commands()[static_cast<std::size_t>(d.command)]
                .line,
            G(3));
  EXPECT_EQ(d.location, 1);
  EXPECT_FALSE(d.by_chance);
  EXPECT_EQ(s.explored->codec().Here(s.explored->states()[d.to]), 4);
  EXPECT_EQ(Joined(d.script.lines), "go\nNO\n" + G(3) + "\n");
  EXPECT_GE(a.states_dead, 1u);
}

// Computed destination 300 leads to 5 or 6 by chance; 5 ends the game and 6
// is a pit, or leads back to 1: luck wins, no strategy does (chance can
// always send the player to 6).
TEST(Search, OnlyLuckWins) {
  for (bool pit : {true, false}) {
    SCOPED_TRACE(pit ? "pit" : "loop");
    SmallCave cave;
    cave.Travel(1, 300, {2}).Travel(5, kNewGameDestination, {2});
    if (!pit) cave.Travel(6, 1, {2});
    Solved s = Solve(cave.str());
    EXPECT_EQ(s.analysis.luck, Answer::kYes);
    EXPECT_EQ(s.analysis.strategy, Answer::kNo);
    EXPECT_EQ(s.analysis.shortest, 2);
    EXPECT_EQ(s.analysis.strategy_commands, -1);
    // The pit is a dead end that chance chose.
    ASSERT_EQ(s.analysis.dead_ends.size(), pit ? 1u : 0u);
    if (pit) {
      EXPECT_TRUE(s.analysis.dead_ends[0].by_chance);
    }
  }
}

// Without a new game anywhere, only a goal location makes a win.
TEST(Search, GoalLocationGiven) {
  SmallCave cave;
  cave.Travel(1, 2, {2}).Travel(2, 1, {3}).Travel(2, 4, {2});
  cave.Travel(4, 2, {3});
  Solved by_default = Solve(cave.str());
  EXPECT_EQ(by_default.analysis.luck, Answer::kNo);
  SearchOptions options;
  options.goal.location = 4;
  Solved given = Solve(cave.str(), options);
  EXPECT_EQ(given.analysis.luck, Answer::kYes);
  EXPECT_EQ(given.analysis.strategy, Answer::kYes);
  EXPECT_EQ(given.analysis.shortest, 2);
  EXPECT_EQ(Joined(given.analysis.win.lines),
            "go\nNO\n" + G(2) + "\n" + G(2) + "\n");
}

// Computed destination 300 leads to 6, where the game ends, or to 5, from
// where the player goes back.  The game's own chance first draws 0.51 (to
// 5): the shortest win needs luck.  With the game's chance searched, the
// shortest win first spends the two draws of an unusable command's reply
// (0.51 and 0.18), and the third (0.31) leads to 6; that command leaves its
// verb waiting, which the search's forget line ends.
TEST(Search, GameChanceWinPreferred) {
  SmallCave cave;
  cave.Travel(1, 300, {2})
      .Travel(5, 1, {2})
      .Travel(6, kNewGameDestination, {2});
  Solved luck = Solve(cave.str());
  EXPECT_EQ(luck.analysis.shortest, 2);
  EXPECT_FALSE(luck.analysis.win.game_chance);
  // Each draw is a new state: a state for each place of the sequence.
  SearchOptions options;
  options.chance = ChanceMode::kGame;
  options.stop_at_win = true;
  options.max_depth = 10;
  Solved game = Solve(cave.str(), options);
  EXPECT_EQ(game.explored->stop(), Stop::kWinFound);
  EXPECT_EQ(game.analysis.luck, Answer::kYes);
  EXPECT_EQ(game.analysis.shortest, 3);
  EXPECT_TRUE(game.analysis.win.game_chance);
  std::string script = Joined(game.analysis.win.lines);
  EXPECT_EQ(script,
            "go\nNO\nOB1 V3\nENTER WATER\n" + Repeat(G(2) + "\n", 2) + "go\n");
  testing::GameRun run(cave.str(), script);
  run.Run();
  EXPECT_NE(run.err().find(testing::PauseGo("FIN DE JUEGO")),
            std::string::npos);
}

// Of a cave searched whole: what no state uses, and what no win uses (no
// move between two states that can win).  Location 3, where OPENER lies, is
// a way round on the road to the end; 4 a pit; 7 is never reached.
TEST(Search, NeverUsedAndNotOnAWin) {
  SmallCave cave;
  cave.Travel(1, 2, {2}).Travel(1, 3, {4}).Travel(1, 4, {3});
  cave.Travel(2, kNewGameDestination, {2});
  cave.Travel(3, 1, {5}).Travel(7, 1, {2});
  Solved s = Solve(cave.str());
  const Unused& u = s.analysis.unused;
  ASSERT_TRUE(s.analysis.complete);
  auto has = [](const std::vector<int>& v, int n) {
    return std::find(v.begin(), v.end(), n) != v.end();
  };
  EXPECT_TRUE(has(u.locations, 7));
  EXPECT_FALSE(has(u.locations, 4));
  EXPECT_TRUE(has(u.locations_to_win, 4));
  EXPECT_FALSE(has(u.locations_to_win, 3));
  // OPENER can be taken, also by a win that goes round; GUARD lies where
  // nobody goes.
  EXPECT_FALSE(has(u.objects, OPENER));
  EXPECT_FALSE(has(u.objects_to_win, OPENER));
  EXPECT_TRUE(has(u.objects, GUARD));
  EXPECT_TRUE(has(u.objects_to_win, GUARD));
  // Motion 3 only leads into the pit; a message word changes nothing.
  EXPECT_FALSE(has(u.words, 3));
  EXPECT_TRUE(has(u.words_to_win, 3));
  EXPECT_FALSE(has(u.words_to_win, 2));
  EXPECT_TRUE(has(u.words, 3005));
  // The dwarves' waking is never spoken; the instructions question is, by
  // the start of every game, so also on the way of every win.
  EXPECT_TRUE(has(u.messages, 3));
  EXPECT_FALSE(has(u.messages, 65));
  EXPECT_FALSE(has(u.messages_to_win, 65));
}

// The numbering, the parents and every move are the same with one thread
// and with three.
TEST(Search, SameWhateverTheThreads) {
  SmallCave cave;
  cave.Travel(1, 300, {2}).Travel(1, 4, {3}).Travel(4, 1, {2});
  cave.Travel(5, kNewGameDestination, {2}).Travel(5, 1, {3});
  cave.Travel(6, 1, {2}).Travel(6, 4, {3});
  auto db = Load(cave.str());
  SearchOptions one, three;
  three.threads = 3;
  Explored a(*db, one), b(*db, three);
  ASSERT_GT(a.size(), 50u);
  ASSERT_EQ(a.size(), b.size());
  for (std::uint32_t s = 0; s < a.size(); ++s) {
    auto x = a.states()[s], y = b.states()[s];
    ASSERT_TRUE(std::equal(x.begin(), x.end(), y.begin(), y.end())) << s;
    ASSERT_EQ(a.parent(s), b.parent(s)) << s;
    ASSERT_EQ(a.via(s), b.via(s)) << s;
  }
  EXPECT_EQ(a.tokens(), b.tokens());
  EXPECT_EQ(a.start(), b.start());
}

// A search that a bound stopped proves only what it explored: with the
// depth of the win unexpanded the win is unknown, not denied; a pit is a
// dead end once every state in it is expanded (the object words put first
// still kill CRITTER and turn SWITCHOBJ from there), not before.
TEST(Search, BoundsProveOnlyWhatWasExplored) {
  SmallCave cave;
  cave.Travel(1, 2, {2}).Travel(1, 4, {3});
  cave.Travel(2, 1, {3}).Travel(2, kNewGameDestination, {2});
  struct Case {
    int max_depth;
    Answer luck;
    std::size_t dead_ends;
  } cases[] = {
      {1, Answer::kUnknown, 0}, {3, Answer::kYes, 0}, {4, Answer::kYes, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max_depth);
    SearchOptions options;
    options.max_depth = c.max_depth;
    Solved s = Solve(cave.str(), options);
    EXPECT_EQ(s.explored->stop(), Stop::kMaxDepth);
    EXPECT_FALSE(s.analysis.complete);
    EXPECT_EQ(s.analysis.luck, c.luck);
    EXPECT_EQ(s.analysis.dead_ends.size(), c.dead_ends);
    EXPECT_TRUE(s.analysis.unused.locations.empty());
    EXPECT_TRUE(s.analysis.unused.words.empty());
  }
  SearchOptions few;
  few.max_states = 3;
  Solved s = Solve(cave.str(), few);
  EXPECT_EQ(s.explored->stop(), Stop::kMaxStates);
  EXPECT_EQ(s.explored->size(), 3u);
  EXPECT_NE(s.analysis.luck, Answer::kNo);
}

}  // namespace
}  // namespace cueva::solve
