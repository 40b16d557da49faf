// SPDX-License-Identifier: MIT
#ifndef TOOLS_SOLVE_SOLVER_H_
#define TOOLS_SOLVE_SOLVER_H_

// What cueva-solve answers about a cave, and how it finds it within its
// bounds.  The time bound is shared out between four phases, each ending at
// its share of it or sooner (what one leaves unused goes to the next):
//
//   1. Breadth first (search.h, analysis.h), to 40 %: every state, depth
//      after depth, with the chance asked for.  When it ends complete, it
//      answers everything, and the rest is not needed.  Otherwise it proves
//      that no win is shorter than the depths it completed, and the dead
//      ends whose whole closure it holds.
//   2. A win found otherwise (win_finder.h), to 70 %, when breadth first
//      found none: with luck by width, then with the game's own chance.
//   3. The win made short and readable, to 85 %: shortened by replays,
//      each word spelt as a player types it (names.h), every bookkeeping
//      line the game does not need left out, and the script played by the
//      engine on the cave's own database before it is given (script_play.h).
//   4. Dead ends, to the end: each group found in a search's graph has its
//      script played with the game's own chance where that reaches a state
//      just as dead, and whether the state before it can still win is
//      looked for; then the states just after a command that changed an
//      object for good, or that entered a location with few ways out, are
//      each proved dead (their forward closure searched whole with luck,
//      local_search.h) or refuted (a win found from them) within a bound of
//      their own.
//
// Nothing is claimed beyond what was searched: an answer is kYes or kNo
// only when proved, a dead end only when its closure was searched whole,
// and "no dead end" only of a complete search.

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "database/database.h"
#include "tools/solve/analysis.h"
#include "tools/solve/names.h"
#include "tools/solve/route.h"
#include "tools/solve/search.h"

namespace cueva::solve {

struct SolveOptions {
  ChanceMode chance = ChanceMode::kAny;
  Goal goal;
  std::uint32_t max_states = 20000000;
  int max_depth = INT_MAX;
  double max_seconds = 60;
  int threads = 1;
};

// One group of dead ends: the moves of one command at one location that
// lead into a state from which the goal cannot be reached.
struct DeadEndGroup {
  std::string command;  // as the player types it
  int location = 0;     // where the script types it
  // Every location where the searches found it typed to the same effect,
  // `location` first.
  std::vector<int> locations;
  bool lost = false;        // the state it is typed in is proved to win
  bool by_chance = false;   // the same command there can also win
  std::uint32_t count = 0;  // moves of the group the searches found
  Script script;            // reaches a dead end of the group, command last
  // The states of the closure searched whole that proved it.
  std::uint32_t closure = 0;
};

// A state looked at as a dead end: proved, refuted or neither.
struct Candidates {
  int tried = 0;
  int proved = 0;   // now among the dead ends
  int refuted = 0;  // a win found from it
  int undecided = 0;
};

struct Solution {
  // The goal.  Where it is the end of a game (NEW_GAME), the locations
  // whose travel entries lead there.
  std::vector<int> endings;

  // Some luck wins; the game's own chance wins; a strategy wins whatever
  // chance does (asked only with ChanceMode::kAny).
  Answer luck = Answer::kUnknown;
  Answer game_chance = Answer::kUnknown;
  Answer strategy = Answer::kUnknown;
  int strategy_commands = -1;

  // The win given, readable and played by the engine; empty when none.
  Script win;
  // It is a shortest win (breadth first completed every depth below it).
  bool shortest = false;
  // The shortest win with luck, when breadth first proved it; -1 else.
  int shortest_luck = -1;
  // Every win takes more commands than this (breadth first completed
  // them all without one); 0 when nothing is known.
  int no_win_within = 0;
  // How the win was found ("breadth first", "width 2"); its commands as
  // found, with luck where it needs luck, and played with the game's own
  // chance before shortening; -1 where there is none.
  std::string found_by;
  int found_commands = -1;
  int game_commands = -1;

  std::vector<DeadEndGroup> dead_ends;
  std::uint32_t states_dead = 0;  // states proved to be dead ends
  Candidates candidates;

  // The breadth-first search explored every state.
  bool complete = false;
  Stop stop = Stop::kComplete;
  Unused unused;  // only when complete

  // Figures.
  std::uint32_t states = 0;        // breadth first
  std::uint32_t width_states = 0;  // the width-based searches
  int depth = 0;                   // the deepest state breadth first found
  int key_bytes = 0;               // of a packed state
  std::size_t bytes = 0;           // the most the searches held at once
  double seconds = 0;
  double search_seconds = 0;   // of breadth first
  std::uint32_t expanded = 0;  // states breadth first expanded
};

Solution Solve(const Database& db, const SolveOptions& options,
               const CaveNames& names);

// The locations whose travel entries lead to NEW_GAME.
std::vector<int> EndingLocations(const Database& db);

}  // namespace cueva::solve

#endif  // TOOLS_SOLVE_SOLVER_H_
