// SPDX-License-Identifier: MIT
#include "tools/solve/win_finder.h"

#include <algorithm>
#include <map>
#include <set>

#include "tools/solve/analysis.h"
#include "tools/solve/search.h"

namespace cueva::solve {

namespace {

// The depth of the local search that stands in for a stretch of a route,
// and the states it may find.
constexpr int kShortcutDepth = 3;
constexpr std::uint32_t kShortcutStates = 4000;
// How often a command that changed nothing but chance is typed again, and
// the states of the local search after that, in step 2.
constexpr int kMostTries = 40;

}  // namespace

std::vector<int> CommandsOf(const Route& route) {
  std::vector<int> out;
  for (const RouteStep& step : route.steps) out.push_back(step.command);
  return out;
}

// Both codecs get the same free_places_out. Without that, Progress from one could not be compared
// with Progress from the other, as WithGameChance does.
WinFinder::WinFinder(const Database& db, Goal goal, int threads)
    : goal_(goal),
      threads_(threads),
      db_(db),
      commands_(db),
      search_db_(commands_.SearchDatabase(db)),
      any_(db, ChanceMode::kAny, commands_.FreePlacesOut()),
      game_(db, ChanceMode::kGame, commands_.FreePlacesOut()),
      any_runner_(
          std::make_unique<MoveRunner>(*search_db_, any_, commands_, goal)),
      game_runner_(
          std::make_unique<MoveRunner>(*search_db_, game_, commands_, goal)),
      io_(platform_),
      scratch_(std::make_unique<Game>(io_)) {}

std::unique_ptr<MoveRunner> WinFinder::NewRunner(ChanceMode mode) const {
  return std::make_unique<MoveRunner>(*search_db_, codec(mode), commands_,
                                      goal_);
}

// Translates by way of a whole game: game_ unpacks into scratch_, and any_ packs it again without
// the chance source's place. The result is empty when any_ has no room for a value. The scratch
// game is shared, so two calls must not run at once.
Key WinFinder::AnyOf(const Key& game_key) {
  game_.Unpack(game_key, *scratch_);
  Key out(static_cast<std::size_t>(any_.words()));
  std::string why;
  if (!any_.Pack(*scratch_, out, &why)) out.clear();
  return out;
}

WinFinder::~WinFinder() = default;

// Turns the time left until the deadline into the search's own limit; nullopt once none is left,
// which callers take as the sign to stop.
std::optional<SearchOptions> WinFinder::ByWidth(int width, Deadline deadline,
                                                const Key& from) const {
  double seconds =
      std::chrono::duration<double>(deadline - std::chrono::steady_clock::now())
          .count();
  if (seconds <= 0) return std::nullopt;
  SearchOptions options;
  options.chance = ChanceMode::kAny;
  options.goal = goal_;
  options.threads = threads_;
  options.max_seconds = seconds;
  options.stop_at_win = true;
  options.width = width;
  options.from = from;
  return options;
}

// Width 1 first, then 2, and the first definite answer stands. Both draw on one deadline, so width
// 2 has only the time that width 1 left.
Answer WinFinder::LuckFrom(const Key& key, Deadline deadline) {
  for (int w : {1, 2}) {
    std::optional<SearchOptions> options = ByWidth(w, deadline, key);
    if (!options) break;
    Explored explored(db_, *options);
    Analysis a = Analyse(explored);
    if (a.luck != Answer::kUnknown) return a.luck;
  }
  return Answer::kUnknown;
}

// max_states bounds each search by itself, while *states adds up both, so it can exceed
// max_states. *width is set only when a route is returned. `seen` is called after each search,
// whether it won or not.
std::optional<Route> WinFinder::WithLuck(Deadline deadline,
                                         std::uint32_t max_states, int* width,
                                         std::uint32_t* states,
                                         const Seen& seen) {
  *states = 0;
  for (int w : {1, 2}) {
    std::optional<SearchOptions> options = ByWidth(w, deadline, {});
    if (!options) break;
    options->max_states = max_states;
    Explored explored(db_, *options);
    *states += explored.size();
    Analysis a = Analyse(explored);
    if (seen) seen(explored, a);
    if (!a.route.Wins()) continue;
    *width = w;
    return a.route;
  }
  return std::nullopt;
}

// `a` must be packed by the codec of `mode`; `progress` may come from either codec.
bool WinFinder::SameProgress(ChanceMode mode, std::span<const std::uint64_t> a,
                             const std::vector<int>& progress) const {
  return codec(mode).Progress(a) == progress;
}

// Appends to `out` the steps that lead from `at` to a state of the wanted progress, or to the goal
// when `progress` is null. On failure `out` may already hold the steps of the first loop, so the
// caller has to discard it.
bool WinFinder::MakeGood(const Key& at, int command,
                         const std::vector<int>* progress, Deadline deadline,
                         std::uint32_t max_states, Route& out) {
  MoveRunner& runner = *game_runner_;
  auto reaches = [&](const MoveRunner::Way& way) {
    if (progress == nullptr) return way.leaf == kGoalLeaf;
    return way.leaf == 0 && SameProgress(ChanceMode::kGame, way.key, *progress);
  };
  // Each try is held against the progress at the start, so repeating the command may change
  // prevloc, the dwarves or the chance source's place, but nothing that Progress keeps.
  std::vector<int> standing = game_.Progress(at);
  Key from = at;
  // The command again while it changes nothing but chance.
  for (int tries = 0; tries < kMostTries; ++tries) {
    std::optional<MoveRunner::Way> way;
    auto again = [&](const MoveRunner::Way& w) {
      return reaches(w) ||
             (w.leaf == 0 && SameProgress(ChanceMode::kGame, w.key, standing));
    };
    // No way means that the command now leads only to some other progress. `from` then remains the
    // last state that still stood at the starting progress, and the local search goes on from
    // there.
    way = runner.FindWay(from, command, again);
    if (!way) break;
    // An empty key marks the step that ends at the goal; WithGameChance looks for it to know when
    // to stop.
    out.steps.push_back({command, way->leaf == kGoalLeaf ? Key{} : way->key});
    if (reaches(*way)) return true;
    from = way->key;
  }
  LocalSearch local(runner, game_, commands_);
  LocalSearch::Bounds bounds;
  bounds.max_states = max_states;
  bounds.deadline = deadline;
  // With no progress given, no state is accepted, which leaves the goal as the only thing to find.
  auto wanted = [&](std::span<const std::uint64_t> key) {
    return progress != nullptr &&
           SameProgress(ChanceMode::kGame, key, *progress);
  };
  if (local.Run(from, wanted, bounds) != LocalSearch::Outcome::kFound)
    return false;
  // A goal found where a state was wanted is as good.
  out.steps.insert(out.steps.end(), local.route().begin(), local.route().end());
  return true;
}

// Follows the lucky route step by step, asking only for the same progress after each step, not the
// same state: the dwarves and prevloc may differ. One lucky step can become several here, by
// repetition or by a detour of the local search.
std::optional<Route> WinFinder::WithGameChance(const Route& luck,
                                               Deadline deadline,
                                               std::uint32_t max_states) {
  Route out;
  std::vector<int> first = any_.Progress(luck.first);
  auto start = game_runner_->FindWay({}, 0, [&](const MoveRunner::Way& w) {
    return w.leaf == 0 && SameProgress(ChanceMode::kGame, w.key, first);
  });
  if (!start) return std::nullopt;
  out.first = start->key;
  for (const RouteStep& step : luck.steps) {
    if (Past(deadline)) return std::nullopt;
    // A local search may have met the goal early. The steps that remain would then have no state
    // to start from.
    if (!out.steps.empty() && out.steps.back().to.empty()) break;
    const Key& at = out.StateAfter(out.steps.size());
    std::vector<int> progress;
    if (!step.to.empty()) progress = any_.Progress(step.to);
    if (!MakeGood(at, step.command, step.to.empty() ? nullptr : &progress,
                  deadline, max_states, out))
      return std::nullopt;
  }
  if (luck.Wins() && !out.Wins()) return std::nullopt;
  return out;
}

// Plays the commands over every outcome at once: layer n holds the distinct states that n commands
// can lead to. It stops at the first goal, so the route may be shorter than `commands`. A layer
// keeps at most kMostWays states and drops the rest, so nullopt does not prove that the commands
// cannot win.
std::optional<Route> WinFinder::Replay(ChanceMode mode,
                                       const std::vector<int>& commands) {
  MoveRunner& runner = this->runner(mode);
  auto words = static_cast<std::size_t>(codec(mode).words());
  // Each layer's states, and the state of the layer before each came from.
  struct Layer {
    // keys[i] was reached from keys[from[i]] of the layer before; layer 0 has none before it, and
    // its 0 is not used.
    std::vector<Key> keys;
    std::vector<std::size_t> from;
  };
  std::vector<Layer> layers(1);
  MoveTree tree;
  runner.Start(&tree);
  auto add = [&](Layer& layer, const MoveTree& t, std::size_t from,
                 std::set<Key>& seen) {
    for (std::uint32_t token : t.tokens) {
      if (!IsStateLeaf(token) || layer.keys.size() == kMostWays) continue;
      // A state token counts keys, not words: with 2 words a state, token 3 is words 6 and 7.
      Key key(t.keys.begin() + static_cast<long>(token * words),
              t.keys.begin() + static_cast<long>((token + 1) * words));
      if (!seen.insert(key).second) continue;
      layer.keys.push_back(std::move(key));
      layer.from.push_back(from);
    }
  };
  {
    std::set<Key> seen;
    add(layers[0], tree, 0, seen);
  }
  for (std::size_t n = 0; n < commands.size(); ++n) {
    Layer next;
    std::set<Key> seen;
    // A reference into `layers`, which the push_back below may move; it must not be used after
    // that.
    const Layer& now = layers.back();
    for (std::size_t i = 0; i < now.keys.size(); ++i) {
      runner.Play(now.keys[i], commands[n], &tree);
      bool won = std::find(tree.tokens.begin(), tree.tokens.end(), kGoalLeaf) !=
                 tree.tokens.end();
      if (won) {
        // The route back through the layers.
        Route route;
        // With the goal met at n = 2 there are three steps: the last has no state, layer 2 fills
        // steps[1], layer 1 fills steps[0], and layer 0 gives the start.
        route.steps.resize(n + 1);
        route.steps[n] = {commands[n], {}};
        std::size_t at = i;
        for (std::size_t k = n + 1; k-- > 0;) {
          const Layer& layer = layers[k];
          if (k == 0) {
            route.first = layer.keys[at];
          } else {
            route.steps[k - 1] = {commands[k - 1], layer.keys[at]};
          }
          at = layer.from[at];
        }
        return route;
      }
      add(next, tree, i, seen);
    }
    if (next.keys.empty()) return std::nullopt;
    layers.push_back(std::move(next));
  }
  return std::nullopt;
}

// From each state of the route, searches a few commands deep for a progress that the route reaches
// only later, and splices that jump in. Returns the first shorter route that replays to the goal,
// not the shortest there is.
std::optional<Route> WinFinder::Shortcut(const Route& route, ChanceMode mode,
                                         Deadline deadline) {
  const StateCodec& c = codec(mode);
  std::size_t n = route.steps.size();
  // The last step at whose end each progress stands.
  std::map<std::vector<int>, std::size_t> last;
  // A later k overwrites an earlier one, so a jump to a progress met twice lands at its last place
  // and skips the most.
  for (std::size_t k = 0; k < n; ++k) {
    if (!route.StateAfter(k).empty() || k == 0)
      last[c.Progress(route.StateAfter(k))] = k;
  }
  std::vector<int> commands = CommandsOf(route);
  LocalSearch local(runner(mode), c, commands_);
  // A useful landing is at least kShortcutDepth + 1 steps ahead and at most at n - 1. With n = 10,
  // the last i tried is 5.
  for (std::size_t i = 0; i + kShortcutDepth + 1 < n; ++i) {
    if (Past(deadline)) break;
    LocalSearch::Bounds bounds;
    bounds.max_states = kShortcutStates;
    bounds.max_depth = kShortcutDepth;
    bounds.deadline = deadline;
    std::size_t to = 0;
    auto wanted = [&](std::span<const std::uint64_t> key) {
      auto it = last.find(c.Progress(key));
      // Landing nearer than this would gain nothing: a jump of 3 commands has to replace at least
      // 4.
      if (it == last.end() || it->second <= i + kShortcutDepth) return false;
      to = it->second;
      return true;
    };
    if (local.Run(route.StateAfter(i), wanted, bounds) !=
        LocalSearch::Outcome::kFound)
      continue;
    const std::vector<RouteStep>& jump = local.route();
    std::vector<int> tried(commands.begin(),
                           commands.begin() + static_cast<long>(i));
    for (const RouteStep& step : jump) tried.push_back(step.command);
    // A jump that ends at the goal needs no tail. Otherwise, with n = 10, i = 2, to = 7 and a jump
    // of 3, the new list has 2 + 3 + 3 = 8 commands.
    if (!jump.back().to.empty()) {
      tried.insert(tried.end(), commands.begin() + static_cast<long>(to),
                   commands.end());
    }
    if (tried.size() >= n) continue;
    // The landing matches the route's state in progress alone. The dwarves, prevloc or chance may
    // differ, so the tail has to be played again to show that it still wins.
    if (auto shorter = Replay(mode, tried)) {
      if (shorter->steps.size() < n) return shorter;
    }
  }
  return std::nullopt;
}

// Drops commands for as long as the rest still wins. Each success takes at least one step off and
// starts the round again from the new best, so the rounds end; at the deadline the best so far is
// returned. The result is never longer than `route`.
Route WinFinder::Shorten(const Route& route, ChanceMode mode,
                         Deadline deadline) {
  Route best = route;
  const StateCodec& c = codec(mode);
  // `best` changes only when the replay wins in fewer steps, so a failed trial costs time and
  // nothing else.
  auto better = [&](const std::vector<int>& commands) {
    if (commands.size() >= best.steps.size()) return false;
    std::optional<Route> r = Replay(mode, commands);
    if (!r || r->steps.size() >= best.steps.size()) return false;
    best = std::move(*r);
    return true;
  };
  for (bool shorter = true; shorter && !Past(deadline);) {
    shorter = false;
    // These describe `best` as the round begins. Once `shorter` is set they are out of date, which
    // is why every loop below stops on it.
    std::vector<int> commands = CommandsOf(best);
    std::size_t n = commands.size();
    // A stretch between two states of the same progress, the longest
    // first.
    std::vector<std::vector<int>> progress;
    for (std::size_t k = 0; k < n; ++k)
      progress.push_back(c.Progress(best.StateAfter(k)));
    for (std::size_t span = n - 1; span >= 1 && !shorter; --span) {
      for (std::size_t i = 0; i + span < n && !shorter; ++i) {
        if (progress[i] != progress[i + span]) continue;
        // With equal progress at i = 2 and i + span = 5, commands 2, 3 and 4 go and command 5
        // follows command 1.
        std::vector<int> tried(commands.begin(),
                               commands.begin() + static_cast<long>(i));
        tried.insert(tried.end(),
                     commands.begin() + static_cast<long>(i + span),
                     commands.end());
        shorter = better(tried);
      }
      if (Past(deadline)) break;
    }
    // Each command, from the last.
    for (std::size_t k = n; k-- > 0 && !shorter && !Past(deadline);) {
      std::vector<int> tried = commands;
      tried.erase(tried.begin() + static_cast<long>(k));
      shorter = better(tried);
    }
    // Tried only when no single cut helped, as it runs a local search from state after state.
    if (!shorter && !Past(deadline)) {
      if (auto r = Shortcut(best, mode, deadline)) {
        best = std::move(*r);
        shorter = true;
      }
    }
    // Each pair of commands.
    for (std::size_t a = 0; a < n && !shorter && !Past(deadline); ++a) {
      for (std::size_t b = a + 1; b < n && !shorter; ++b) {
        std::vector<int> tried = commands;
        // The later one goes first; erasing a first would shift b by one.
        tried.erase(tried.begin() + static_cast<long>(b));
        tried.erase(tried.begin() + static_cast<long>(a));
        shorter = better(tried);
        if (Past(deadline)) break;
      }
    }
  }
  return best;
}

}  // namespace cueva::solve
