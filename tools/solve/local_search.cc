// SPDX-License-Identifier: MIT
#include "tools/solve/local_search.h"

#include <algorithm>

namespace cueva::solve {

// Searches breadth first over packed states, using states_ as its own queue: the loop in Run walks
// it by number while Insert adds new states at its end. parent_, via_ and depth_ grow by one entry
// for each state added, so a state's number indexes all of them. When a move gives the goal or a
// state the test accepts, Found rebuilds the way there through parent_ and via_. Each Run starts
// over, so the route and the count last only until the next.
LocalSearch::LocalSearch(MoveRunner& runner, const StateCodec& codec,
                         const CommandSet& commands)
    : runner_(runner),
      codec_(codec),
      commands_(commands),
      states_(codec.words()) {}

void LocalSearch::Found(std::uint32_t s, int command, Key to) {
  route_.clear();
  route_.push_back({command, std::move(to)});
  // Stops at the first state, whose parent is kNone, so the route names only states after it. With
  // 0 -c3-> 1 -c5-> goal, the steps are collected as 5, 3 and then reversed.
  for (std::uint32_t t = s; parent_[t] != StateSet::kNone; t = parent_[t]) {
    auto key = states_[t];
    route_.push_back({via_[t], Key(key.begin(), key.end())});
  }
  std::reverse(route_.begin(), route_.end());
}

LocalSearch::Outcome LocalSearch::Run(std::span<const std::uint64_t> from,
                                      const Test& wanted,
                                      const Bounds& bounds) {
  states_ = StateSet(codec_.words());
  parent_.clear();
  via_.clear();
  depth_.clear();
  route_.clear();
  bool added = false;
  states_.Insert(from, &added);
  parent_.push_back(StateSet::kNone);
  via_.push_back(0);
  depth_.push_back(0);
  bool bounded = false;
  MoveTree tree;
  Key key;
  auto words = static_cast<std::size_t>(codec_.words());
  for (std::uint32_t s = 0; s < states_.size(); ++s) {
    if (depth_[s] >= bounds.max_depth) {
      bounded = true;
      continue;
    }
    // Looked at once per state, so a run can pass its deadline by one state's commands.
    if (Past(bounds.deadline)) return Outcome::kBounded;
    auto stored = states_[s];
    key.assign(stored.begin(), stored.end());
    for (int c = 0; c < commands_.size(); ++c) {
      if (!runner_.MayAct(key, c)) continue;
      runner_.Play(key, c, &tree);
      for (std::uint32_t t : tree.tokens) {
        if (t == kGoalLeaf) {
          Found(s, c, {});
          return Outcome::kFound;
        }
        if (!IsStateLeaf(t)) continue;
        auto leaf = std::span(tree.keys).subspan(t * words, words);
        std::uint32_t id = states_.Insert(leaf, &added, bounds.max_states);
        // The search goes on with the states it has, and may still find something, but can no
        // longer end as kExhausted.
        if (id == StateSet::kNone) {
          bounded = true;
          continue;
        }
        if (!added) continue;
        parent_.push_back(s);
        via_.push_back(static_cast<std::uint16_t>(c));
        depth_.push_back(depth_[s] + 1);
        if (wanted && wanted(leaf)) {
          route_.clear();
          Found(s, c, Key(leaf.begin(), leaf.end()));
          return Outcome::kFound;
        }
      }
    }
  }
  return bounded ? Outcome::kBounded : Outcome::kExhausted;
}

}  // namespace cueva::solve
