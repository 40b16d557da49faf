// SPDX-License-Identifier: MIT
#include "tools/solve/route.h"

#include <algorithm>

namespace cueva::solve {

// Turns a route into the lines that type it. ScriptOf asks the runner for a way through the start
// and then through each step, EndsAt accepts only a way that leads where the route says, and
// Append joins the accepted ways into one script, keeping as draws the choices that are not
// answers.
void Append(Script& script, const MoveRunner::Way& way, bool command) {
  script.lines.insert(script.lines.end(), way.lines.begin(), way.lines.end());
  script.kinds.insert(script.kinds.end(), way.kinds.begin(), way.kinds.end());
  for (const Choice& c : way.choices) {
    if (!c.answer) script.draws.push_back(c.value);
  }
  if (command) ++script.commands;
}

bool EndsAt(const MoveRunner::Way& way, const Key& to) {
  if (to.empty()) return way.leaf == kGoalLeaf;
  return way.leaf == 0 && way.key == to;
}

std::optional<Script> ScriptOf(MoveRunner& runner, const Route& route) {
  Script script;
  auto start = runner.FindWay({}, 0, [&](const MoveRunner::Way& way) {
    return EndsAt(way, route.first);
  });
  if (!start) return std::nullopt;
  Append(script, *start, false);
  const Key* from = &route.first;
  for (const RouteStep& step : route.steps) {
    auto way = runner.FindWay(
        *from, step.command,
        [&](const MoveRunner::Way& w) { return EndsAt(w, step.to); });
    if (!way) return std::nullopt;
    Append(script, *way, true);
    // The next way starts from the state the route names, which EndsAt has just matched.
    from = &step.to;
  }
  return script;
}

}  // namespace cueva::solve
