// SPDX-License-Identifier: MIT
#ifndef TOOLS_SOLVE_LOCAL_SEARCH_H_
#define TOOLS_SOLVE_LOCAL_SEARCH_H_

// A search from one state of the game, breadth first over every command of
// the command set and every way of each move (MoveRunner), kept small: it
// holds only the states, their parents and the commands that found them.
// It looks for the nearest state that a test accepts, or the goal; and it
// tells when it has been through every state the first one can reach (its
// forward closure) without finding either: with ChanceMode::kAny that
// proves that no luck reaches the goal from there.
//
// The solver uses it to play a win found with luck again with the game's
// own chance, to shorten a win, and to prove or refute a dead end.

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "tools/solve/move_runner.h"
#include "tools/solve/route.h"
#include "tools/solve/state_set.h"

namespace cueva::solve {

using Deadline = std::chrono::steady_clock::time_point;

// Whether the deadline has passed.
inline bool Past(Deadline deadline) {
  return std::chrono::steady_clock::now() > deadline;
}

class LocalSearch {
 public:
  struct Bounds {
    std::uint32_t max_states = 100000;
    int max_depth = 1 << 20;
    Deadline deadline = Deadline::max();
  };
  enum class Outcome {
    kFound,      // a state accepted, or the goal: route() leads there
    kExhausted,  // the whole closure searched, nothing found
    kBounded,    // a bound stopped it first
  };
  using Test = std::function<bool(std::span<const std::uint64_t>)>;

  LocalSearch(MoveRunner& runner, const StateCodec& codec,
              const CommandSet& commands);

  // Searches from `from` for the goal and, when `wanted` is set, for a
  // state it accepts (`from` itself is not looked at).
  Outcome Run(std::span<const std::uint64_t> from, const Test& wanted,
              const Bounds& bounds);

  // After kFound, the steps from `from` to what was found.
  const std::vector<RouteStep>& route() const { return route_; }
  // The states the last run found, `from` among them.
  std::uint32_t states() const { return states_.size(); }

 private:
  void Found(std::uint32_t s, int command, Key to);

  MoveRunner& runner_;
  const StateCodec& codec_;
  const CommandSet& commands_;
  StateSet states_;
  std::vector<std::uint32_t> parent_;
  std::vector<std::uint16_t> via_;
  std::vector<int> depth_;
  std::vector<RouteStep> route_;
};

}  // namespace cueva::solve

#endif  // TOOLS_SOLVE_LOCAL_SEARCH_H_
