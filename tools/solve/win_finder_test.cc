// SPDX-License-Identifier: MIT
// The pieces that find a win where breadth first cannot: a width-based
// search that keeps only novel states and never denies what it left out, a
// local search that proves a pit by its closure, a luck win played again
// with the game's own chance, a detour shortened away, the engine's own
// play of a script, and the words spelt as a cave source spells them.

#include "tools/solve/win_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/roles.h"
#include "testing/test_util.h"
#include "tools/build/cave_source.h"
#include "tools/lib/cave_file.h"
#include "tools/solve/analysis.h"
#include "tools/solve/local_search.h"
#include "tools/solve/names.h"
#include "tools/solve/script_play.h"
#include "tools/solve/search.h"

namespace cueva::solve {
namespace {

using testing::Numbered;
using testing::SmallCave;

std::unique_ptr<Database> Load(const std::string& data) {
  tools::CaveFile cave = tools::ReadCave(data);
  EXPECT_EQ(cave.outcome, LoadOutcome::kComplete);
  return std::move(cave.db);
}

std::string G(int motion) { return Numbered("G", motion); }

const Command* Named(const CommandSet& commands, const std::string& line) {
  for (const Command& c : commands.commands()) {
    if (c.line == line) return &c;
  }
  ADD_FAILURE() << "no command " << line;
  return nullptr;
}

int IndexOf(const CommandSet& commands, const std::string& line) {
  return static_cast<int>(Named(commands, line) - commands.commands().data());
}

// OPENER lies at 3, east of 1; the barrier at 8, north of 1, opens with
// OPENER at hand, and leads on to 9 and the end.  The win needs two things
// true at once: the player at 8 while OPENER is carried (or the barrier's
// word before its verb at 3).
std::string OpenerCave() {
  SmallCave cave;
  cave.Travel(1, 8, {2}).Travel(1, 3, {4}).Travel(3, 1, {5});
  cave.Travel(8, 1, {3}).Travel(8, 301, {2});
  cave.Travel(9, 8, {3}).Travel(9, kNewGameDestination, {4});
  cave.Travel(23, 8, {kAnyMotion});
  return cave.str();
}

// A width-based search keeps fewer states than breadth first; what it left
// out is unknown, never lost: width 1 does not find this win and says
// neither yes nor no, width 2 finds it.
TEST(Width, KeepsNovelStatesAndDeniesNothing) {
  auto db = Load(OpenerCave());
  SearchOptions all;
  Explored whole(*db, all);
  for (int width : {1, 2}) {
    SCOPED_TRACE(width);
    SearchOptions options;
    options.width = width;
    Explored e(*db, options);
    Analysis a = Analyse(e);
    EXPECT_TRUE(e.pruned());
    EXPECT_FALSE(e.complete());
    EXPECT_LT(e.size(), whole.size());
    EXPECT_EQ(a.luck, width == 1 ? Answer::kUnknown : Answer::kYes);
    EXPECT_NE(a.strategy, Answer::kNo);
  }
}

// From the pit the closure is searched whole and holds no win; from the
// start of the way the goal is found; a bound on the states stops it.
TEST(LocalSearch, ProvesAPitByItsClosure) {
  SmallCave cave;
  cave.Travel(1, 2, {2}).Travel(1, 4, {3}).Travel(2, kNewGameDestination, {2});
  auto db = Load(cave.str());
  WinFinder finder(*db, {}, 1);
  MoveRunner& runner = finder.runner(ChanceMode::kAny);
  const StateCodec& codec = finder.codec(ChanceMode::kAny);
  MoveTree start;
  runner.Start(&start);
  ASSERT_EQ(start.tokens.size(), 1u);
  Key first(start.keys.begin(), start.keys.end());
  MoveTree into;
  runner.Play(first, IndexOf(finder.commands(), G(3)), &into);
  Key pit(into.keys.begin(), into.keys.end());
  ASSERT_EQ(codec.Here(pit), 4);

  LocalSearch local(runner, codec, finder.commands());
  EXPECT_EQ(local.Run(pit, nullptr, {}), LocalSearch::Outcome::kExhausted);
  EXPECT_GE(local.states(), 1u);
  ASSERT_EQ(local.Run(first, nullptr, {}), LocalSearch::Outcome::kFound);
  ASSERT_EQ(local.route().size(), 2u);
  EXPECT_TRUE(local.route().back().to.empty());  // the goal
  LocalSearch::Bounds few;
  few.max_states = 1;
  EXPECT_EQ(local.Run(first, nullptr, few), LocalSearch::Outcome::kBounded);
}

// Computed destination 300 leads to 6, where the game ends, or to 5, from
// where the player goes back.  With luck the win is one command; the
// game's own chance first draws 0.51, which leads to 5, so played with it
// the win goes back and tries again; its script wins with the game's own
// chance, as the engine plays it.
TEST(WinFinder, LuckWinPlayedWithTheGamesChance) {
  SmallCave cave;
  cave.Travel(1, 300, {2})
      .Travel(5, 1, {2})
      .Travel(6, kNewGameDestination, {2});
  std::string data = cave.str();
  auto db = Load(data);
  WinFinder finder(*db, {}, 1);
  int width = 0;
  std::uint32_t states = 0;
  std::optional<Route> luck =
      finder.WithLuck(Deadline::max(), StateSet::kMaxStates, &width, &states);
  ASSERT_TRUE(luck);
  EXPECT_EQ(luck->steps.size(), 2u);  // to 6, then to the end
  std::optional<Route> game = finder.WithGameChance(*luck, Deadline::max());
  ASSERT_TRUE(game);
  EXPECT_TRUE(game->Wins());
  EXPECT_GT(game->steps.size(), luck->steps.size());
  std::optional<Script> script =
      ScriptOf(finder.runner(ChanceMode::kGame), *game);
  ASSERT_TRUE(script);
  EXPECT_GE(PlayScript(*db, script->lines, {}).goal_line, 0);
  // The luck win played with the game's own chance does not win.
  std::optional<Script> lucky =
      ScriptOf(finder.runner(ChanceMode::kAny), *luck);
  ASSERT_TRUE(lucky);
  EXPECT_LT(PlayScript(*db, lucky->lines, {}).goal_line, 0);
  EXPECT_GE(PlayScript(*db, lucky->lines, {}, &lucky->draws).goal_line, 0);
}

// A win with a detour (north, back, north again) is shortened to the two
// commands it needs; a route that does not win replays to nothing.
TEST(WinFinder, ShortensADetour) {
  SmallCave cave;
  cave.Travel(1, 2, {2}).Travel(2, 1, {3}).Travel(2, kNewGameDestination, {2});
  auto db = Load(cave.str());
  WinFinder finder(*db, {}, 1);
  const CommandSet& c = finder.commands();
  std::vector<int> detour = {IndexOf(c, G(2)), IndexOf(c, G(3)),
                             IndexOf(c, G(2)), IndexOf(c, G(2))};
  std::optional<Route> route = finder.Replay(ChanceMode::kGame, detour);
  ASSERT_TRUE(route);
  EXPECT_EQ(route->steps.size(), 4u);
  Route shorter = finder.Shorten(*route, ChanceMode::kGame, Deadline::max());
  EXPECT_EQ(CommandsOf(shorter),
            (std::vector<int>{IndexOf(c, G(2)), IndexOf(c, G(2))}));
  EXPECT_FALSE(finder.Replay(ChanceMode::kGame, {IndexOf(c, G(3))}));
}

// The engine's play of a script: where the goal is reached, and what the
// game waits for after the last line.
TEST(PlayScript, SaysWhereTheGoalIsAndWhatComesNext) {
  SmallCave cave;
  cave.Travel(1, 2, {2}).Travel(2, kNewGameDestination, {2});
  auto db = Load(cave.str());
  struct Case {
    std::vector<std::string> lines;
    Goal goal;
    int goal_line;
    bool pause_next;
  } cases[] = {
      // Standing at 2 is reached by the line that goes there.
      {{"go", "NO", G(2)}, {2}, 2, false},
      // The end of a game is reached when its pause is answered.
      {{"go", "NO", G(2), G(2)}, {}, -1, true},
      {{"go", "NO", G(2), G(2), "go"}, {}, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.size());
    Played p = PlayScript(*db, c.lines, c.goal);
    EXPECT_EQ(p.goal_line, c.goal_line);
    EXPECT_EQ(p.pause_next, c.pause_next);
    EXPECT_FALSE(p.ended);
  }
  Played ended = PlayScript(*db, {"go", "NO", G(2), G(2), "fin"}, {});
  EXPECT_EQ(ended.ended, 0);
}

// A source's words in full, in plain letters where they have an accent; a
// data file's as it keeps them; a first word so long that the game would
// not read the second one whole is cut.
TEST(Spelling, TypesTheWordsAPlayerWould) {
  tools::Compiled compiled = tools::CompileSource(
      "message INSTRUCTIONS_QUESTION: ¿Instrucciones?\n"
      "vocabulary\n"
      "  motion N: NORTE N\n"
      "  object huron: HURÓN BICHO\n"
      "  object compuerta: COMPUERTA\n"
      "  verb OPEN: ABRIR\n"
      "  verb TAKE: COGERRECOGERTOMAR COGER\n"
      "object huron = CRITTER\n  text: Un hurón.\n"
      "object compuerta = BARRIER\n  text: Una compuerta.\n"
      "location entrada = 1\n  long: Entrada.\n  N -> entrada\n");
  ASSERT_TRUE(compiled.ok);
  auto db = Load(tools::DataFileOf(compiled.cave));
  CommandSet commands(*db);
  Spelling source(*db, commands, NamesOf(compiled.cave));
  Spelling data(*db, commands, RoleNames());
  struct Case {
    std::string line;  // as the search types it
    std::string from_source;
    std::string from_data;
  } cases[] = {
      {"NORTE", "NORTE", "NORTE"},
      {"ABRIR COMPU", "ABRIR COMPUERTA", "ABRIR COMPU"},
      {"COMPU ABRIR", "COMPUERTA ABRIR", "COMPU ABRIR"},
      {"COGER", "COGERRECOGERTOMAR", "COGER"},
      {"COGER HURON", "COGER HURON", "COGER HURON"},
      {"go", "go", "go"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(source.Line(c.line), c.from_source);
    EXPECT_EQ(data.Line(c.line), c.from_data);
  }
}

}  // namespace
}  // namespace cueva::solve
