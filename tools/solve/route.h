// SPDX-License-Identifier: MIT
#ifndef TOOLS_SOLVE_ROUTE_H_
#define TOOLS_SOLVE_ROUTE_H_

// A route through the states of a cave: where the start of a game leads,
// then one command after another, each with the state it leads to (one
// outcome of its move, when chance or an answer decides), the last one
// perhaps to the goal.  The states are packed by one codec (state_codec.h);
// with ChanceMode::kGame they hold the chance source's place, and the route
// is then what the game's own chance does.  A script is the lines a route
// types (Script, analysis.h).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/solve/move_runner.h"

namespace cueva::solve {

using Key = std::vector<std::uint64_t>;

struct RouteStep {
  int command = 0;  // its index in the command set
  Key to;           // empty: the move reached the goal
};

struct Route {
  Key first;  // the state the start of a game leads to
  std::vector<RouteStep> steps;

  bool Wins() const { return !steps.empty() && steps.back().to.empty(); }
  // The state after `n` steps (0: first), for n up to the last that is a
  // state.
  const Key& StateAfter(std::size_t n) const {
    return n == 0 ? first : steps[n - 1].to;
  }
};

// A script of every line the game reads, from the start pause on.
struct Script {
  std::vector<std::string> lines;
  std::vector<LineKind> kinds;  // of each line
  int commands = 0;             // the command lines among them
  // The outcome of each draw of chance on the way, in order.
  std::vector<bool> draws;
  // The script reaches its end with the game's own chance (the draws of a
  // player's run from the start), not only with luck.
  bool game_chance = false;

  // The draws PlayScript plays it with: nullptr (the game's own chance)
  // with game_chance, else `draws`.
  const std::vector<bool>* PlayedDraws() const {
    return game_chance ? nullptr : &draws;
  }
};

// Appends the lines of `way` to `script`, a command counted when `command`.
void Append(Script& script, const MoveRunner::Way& way, bool command);

// The lines of `route`, played by `runner` (whose codec packed it); nullopt
// when a step has no way that leads where the route says (a route of
// another codec or cave).
std::optional<Script> ScriptOf(MoveRunner& runner, const Route& route);

// Whether a way ends where a route step says.
bool EndsAt(const MoveRunner::Way& way, const Key& to);

}  // namespace cueva::solve

#endif  // TOOLS_SOLVE_ROUTE_H_
