// SPDX-License-Identifier: MIT
#include "tools/solve/solver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <thread>

#include "database/travel.h"
#include "engine/roles.h"
#include "tools/solve/local_search.h"
#include "tools/solve/script_play.h"
#include "tools/solve/win_finder.h"

namespace cueva::solve {

namespace {

using Clock = std::chrono::steady_clock;

// The shares of the time bound at which the phases end.
constexpr double kSearchShare = 0.4;
constexpr double kWinShare = 0.7;
constexpr double kShortenShare = 0.85;
constexpr double kGroupsShare = 0.9;
constexpr double kCandidatesShare = 0.92;
// The states of each closure searched to prove a dead end, or to find a
// win from the state before one.
constexpr std::uint32_t kClosureStates = 4000;
// The most candidates looked at.
constexpr std::size_t kMostCandidates = 400;

class Budget {
 public:
  explicit Budget(double seconds)
      : start_(Clock::now()), seconds_(std::min(seconds, 1e7)) {}
  Deadline At(double share) const {
    return start_ + std::chrono::duration_cast<Clock::duration>(
                        std::chrono::duration<double>(seconds_ * share));
  }
  double Left(double share) const {
    return std::chrono::duration<double>(At(share) - Clock::now()).count();
  }
  double Spent() const {
    return std::chrono::duration<double>(Clock::now() - start_).count();
  }

 private:
  Clock::time_point start_;
  double seconds_;
};

// A command's index in the command set and the location where it is
// typed.
using Place = std::pair<int, int>;
// The key of a group of dead ends: the command, and what it changed (the
// fields of StateCodec::Progress that differ, each with its new value), so
// that a command that does the same from several places (an object word
// before its verb acts from afar) is one cause.
using GroupKey = std::pair<int, std::vector<int>>;

// A dead end found in a search's graph, or a candidate proved dead.
struct Found {
  DeadEndGroup group;
  bool finished = false;
  int command = 0;
  Key from;     // kAny, the state the command was typed in
  Key to;       // kAny, the dead end
  Route route;  // to the dead end, in the states of `mode`
  ChanceMode mode = ChanceMode::kAny;
  int depth = 0;
};

// A state that may be a dead end.
struct Candidate {
  Place key;
  Key from, to;  // kAny
  Route route;   // to `to`, in the states of `mode`
  ChanceMode mode;
  int depth;
  LocalSearch::Outcome outcome = LocalSearch::Outcome::kBounded;
  std::uint32_t closure = 0;
};

// Whether the lines win, played by the engine on the cave's database.
bool Wins(const Database& db, const std::vector<std::string>& lines, Goal goal,
          const Script& s) {
  return PlayScript(db, lines, goal, s.PlayedDraws()).goal_line >= 0;
}

// The lines of `s` with its command lines spelt by `spelling`.
std::vector<std::string> Spelt(const Script& s, const Spelling& spelling) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.lines.size(); ++i) {
    out.push_back(s.kinds[i] == LineKind::kCommand ? spelling.Line(s.lines[i])
                                                   : s.lines[i]);
  }
  return out;
}

// The win as it is given: spelt for a player where that wins as well,
// without the forget lines it wins without, and ending where the game
// does; nullopt when the engine, on the cave's own database, does not win
// with it (which would be a fault of the search).
std::optional<Script> Readable(const Script& s, const Spelling& spelling,
                               const Database& db, Goal goal) {
  Script out = s;
  std::vector<std::string> spelt = Spelt(s, spelling);
  if (Wins(db, spelt, goal, s)) {
    out.lines = spelt;
  } else if (!Wins(db, s.lines, goal, s)) {
    return std::nullopt;
  }
  for (std::size_t i = out.lines.size(); i-- > 0;) {
    if (out.kinds[i] != LineKind::kForget) continue;
    std::vector<std::string> tried = out.lines;
    tried.erase(tried.begin() + static_cast<long>(i));
    if (!Wins(db, tried, goal, s)) continue;
    out.lines = std::move(tried);
    out.kinds.erase(out.kinds.begin() + static_cast<long>(i));
  }
  if (goal.location == 0) {
    // The win ends with the answer to the pause before the new game: the
    // script ends the program there instead.
    if (!out.lines.empty() && out.kinds.back() == LineKind::kPause) {
      out.lines.back() = kEndAnswer;
    }
  } else if (PlayScript(db, out.lines, goal, s.PlayedDraws()).pause_next) {
    out.lines.emplace_back(kEndAnswer);
    out.kinds.push_back(LineKind::kPause);
  }
  return out;
}

// Whether the location has at most one way out: the destinations of its
// travel entries other than itself.
bool FewWaysOut(const Database& db, int loc) {
  std::set<int> out;
  for (TravelEntry e : TravelList(db, loc)) {
    if (e.destination != loc) out.insert(e.destination);
  }
  return out.size() <= 1;
}

class DeadEndFinder {
 public:
  DeadEndFinder(const Database& db, Goal goal, WinFinder& finder,
                const Spelling& spelling)
      : db_(db),
        goal_(goal),
        finder_(finder),
        spelling_(spelling),
        wins_(finder.codec(ChanceMode::kAny).words()) {}

  // A state (kAny) known to win, and whether one is.
  void KnownToWin(const Key& key) {
    bool added = false;
    wins_.Insert(key, &added);
  }
  bool KnownWins(std::span<const std::uint64_t> key) const {
    if (wins_.Find(key) != StateSet::kNone) return true;
    if (graph_ == nullptr) return false;
    std::uint32_t s = graph_->states().Find(key);
    return s != StateSet::kNone && fate_->fate[s] == Fate::kWins;
  }

  // The dead ends and the candidates of a search's graph; the states it
  // proves to win are remembered while it lives (`kept`: to the end, where
  // the graph's states are kAny), else until the next one.
  void Harvest(const Explored& e, const Analysis& a, bool kept);

  // Each candidate proved dead or refuted until `deadline`, on `threads`
  // threads.
  void Decide(Deadline deadline, int threads, Candidates& counts);

  // Each group found so far given the shortest script found (with the
  // game's own chance where, before `deadline`, that reaches a state as
  // dead), spelt for a player, and whether the command lost the game.
  void FinishAll(Deadline deadline);
  // The groups, each finished, shallowest first.
  std::vector<DeadEndGroup> Groups(Deadline deadline);

 private:
  Key AnyKey(const Explored& e, std::uint32_t s) {
    auto key = e.states()[s];
    Key k(key.begin(), key.end());
    return e.codec().mode() == ChanceMode::kAny ? k : finder_.AnyOf(k);
  }
  void Add(Found f);
  void Group(Found f);
  // Whether `key` (kAny) can be won from, found within a closure bound:
  // the outcome, with the states searched.
  LocalSearch::Outcome Search(MoveRunner& runner, const Key& key,
                              Deadline deadline, std::uint32_t* states);
  void Finish(Found& f, Deadline deadline);
  // Moves the dead end back along its script to the earliest state proved
  // dead there; whether it moved.
  bool Earlier(Found& f, Deadline deadline);

  const Database& db_;
  Goal goal_;
  WinFinder& finder_;
  const Spelling& spelling_;
  StateSet wins_;
  const Explored* graph_ = nullptr;  // and what it proves
  const Analysis* fate_ = nullptr;
  // The dead ends found, one for each command and location, not yet in
  // their groups; the groups.
  std::vector<Found> pending_;
  std::map<GroupKey, Found> groups_;
  std::set<Place> found_at_;
  // What Search found of each state it was asked of by Earlier.
  struct Verdict {
    LocalSearch::Outcome outcome = LocalSearch::Outcome::kBounded;
    std::uint32_t states = 0;
  };
  std::map<Key, Verdict> verdicts_;
  std::vector<Candidate> candidates_;
  std::set<Place> candidate_at_;
};

void DeadEndFinder::Add(Found f) {
  found_at_.insert({f.command, f.group.location});
  pending_.push_back(std::move(f));
}

void DeadEndFinder::Group(Found f) {
  const StateCodec& codec = finder_.codec(ChanceMode::kAny);
  std::vector<int> before = codec.Progress(f.from);
  std::vector<int> after = codec.Progress(f.to);
  GroupKey key(f.command, {});
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (after[i] == before[i]) continue;
    key.second.push_back(static_cast<int>(i));
    key.second.push_back(after[i]);
  }
  f.group.locations = {f.group.location};
  auto [it, added] = groups_.try_emplace(key, f);
  if (added) return;
  DeadEndGroup& had = it->second.group;
  had.count += f.group.count;
  if (std::find(had.locations.begin(), had.locations.end(), f.group.location) ==
      had.locations.end()) {
    had.locations.push_back(f.group.location);
  }
}

void DeadEndFinder::Harvest(const Explored& e, const Analysis& a, bool kept) {
  const StateCodec& codec = e.codec();
  ChanceMode mode = codec.mode();
  if (kept && mode == ChanceMode::kAny) {
    graph_ = &e;
    fate_ = &a;
  } else {
    for (std::uint32_t s = 0; s < e.size(); ++s) {
      if (a.fate[s] == Fate::kWins) KnownToWin(AnyKey(e, s));
    }
  }
  for (const DeadEnd& d : a.dead_ends) {
    Found f;
    f.command = d.command;
    f.group.location = d.location;
    f.group.lost = d.lost;
    f.group.by_chance = d.by_chance;
    f.group.count = d.count;
    f.from = AnyKey(e, d.from);
    f.to = AnyKey(e, d.to);
    f.route = RouteTo(e, d.from);
    f.route.steps.push_back(
        {d.command, Key(e.states()[d.to].begin(), e.states()[d.to].end())});
    f.mode = mode;
    f.depth = e.depth(d.to);
    Add(std::move(f));
  }
  // The states whose fate the graph does not tell just after a move from
  // a state that wins, after a change of an object for good, or after the
  // entry into a location with few ways out: of each command and location,
  // the shallowest and the deepest found.
  std::map<Place, std::pair<std::uint32_t, std::uint32_t>> chosen;
  for (std::uint32_t t = 0; t < e.size(); ++t) {
    std::uint32_t s = e.parent(t);
    if (s == kNoParent || a.fate[t] != Fate::kUnknown) continue;
    auto before = e.states()[s], after = e.states()[t];
    int here = codec.Here(before);
    Place key(e.via(t), here);
    if (found_at_.contains(key) || candidate_at_.contains(key)) continue;
    bool entered =
        codec.Here(after) != here && FewWaysOut(db_, codec.Here(after));
    bool from_win = a.fate[s] == Fate::kWins;
    if (!from_win && !entered && !codec.ObjectChanged(before, after)) continue;
    auto [it, added] = chosen.try_emplace(key, t, t);
    it->second.second = t;
  }
  std::vector<std::pair<Place, std::uint32_t>> states;
  for (const auto& [key, first_last] : chosen) {
    states.push_back({key, first_last.first});
    if (first_last.second != first_last.first) {
      states.push_back({key, first_last.second});
    }
  }
  std::stable_sort(states.begin(), states.end(),
                   [&](const auto& x, const auto& y) {
                     return e.depth(x.second) < e.depth(y.second);
                   });
  for (const auto& [key, t] : states) {
    if (candidates_.size() == kMostCandidates) break;
    candidate_at_.insert(key);
    candidates_.push_back({key, AnyKey(e, e.parent(t)), AnyKey(e, t),
                           RouteTo(e, t), mode, e.depth(t)});
  }
}

LocalSearch::Outcome DeadEndFinder::Search(MoveRunner& runner, const Key& key,
                                           Deadline deadline,
                                           std::uint32_t* states) {
  if (KnownWins(key)) return LocalSearch::Outcome::kFound;
  LocalSearch local(runner, finder_.codec(ChanceMode::kAny),
                    finder_.commands());
  LocalSearch::Bounds bounds;
  bounds.max_states = kClosureStates;
  bounds.deadline = deadline;
  auto known = [&](std::span<const std::uint64_t> k) { return KnownWins(k); };
  LocalSearch::Outcome outcome = local.Run(key, known, bounds);
  if (states != nullptr) *states = local.states();
  return outcome;
}

void DeadEndFinder::Decide(Deadline deadline, int threads, Candidates& counts) {
  std::sort(
      candidates_.begin(), candidates_.end(),
      [](const Candidate& a, const Candidate& b) { return a.depth < b.depth; });
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    auto runner = finder_.NewRunner(ChanceMode::kAny);
    for (std::size_t i = next++; i < candidates_.size(); i = next++) {
      if (Past(deadline)) return;
      Candidate& c = candidates_[i];
      c.outcome = Search(*runner, c.to, deadline, &c.closure);
    }
  };
  std::vector<std::thread> workers;
  for (int i = 1; i < threads; ++i) workers.emplace_back(work);
  work();
  for (std::thread& t : workers) t.join();
  for (Candidate& c : candidates_) {
    ++counts.tried;
    switch (c.outcome) {
      case LocalSearch::Outcome::kFound: ++counts.refuted; continue;
      case LocalSearch::Outcome::kBounded: ++counts.undecided; continue;
      case LocalSearch::Outcome::kExhausted: ++counts.proved; break;
    }
    Found f;
    f.command = c.key.first;
    f.group.location = c.key.second;
    f.group.count = 1;
    f.group.closure = c.closure;
    f.from = c.from;
    f.to = c.to;
    f.route = c.route;
    f.mode = c.mode;
    f.depth = c.depth;
    Add(std::move(f));
  }
}

void DeadEndFinder::Finish(Found& f, Deadline deadline) {
  f.finished = true;
  DeadEndGroup& g = f.group;
  const Command& c =
      finder_.commands().commands()[static_cast<std::size_t>(f.command)];
  g.command = spelling_.Line(c.line);
  MoveRunner& any = finder_.runner(ChanceMode::kAny);
  if (!g.lost && Clock::now() < deadline) {
    g.lost = Search(any, f.from, deadline, nullptr) ==
                 LocalSearch::Outcome::kFound ||
             finder_.LuckFrom(f.from, deadline) == Answer::kYes;
    if (g.lost) KnownToWin(f.from);
  }
  // With the game's own chance, to a state that is proved as dead.
  Route route = f.route;
  ChanceMode mode = f.mode;
  if (mode == ChanceMode::kAny && Clock::now() < deadline) {
    std::optional<Route> game =
        finder_.WithGameChance(f.route, deadline, kClosureStates);
    if (game) {
      Key last = finder_.AnyOf(game->StateAfter(game->steps.size()));
      std::uint32_t states = 0;
      if (Search(any, last, deadline, &states) ==
          LocalSearch::Outcome::kExhausted) {
        route = std::move(*game);
        mode = ChanceMode::kGame;
        g.closure = std::max(g.closure, states);
      }
    }
  }
  std::optional<Script> script = ScriptOf(finder_.runner(mode), route);
  if (!script) return;
  script->game_chance = mode == ChanceMode::kGame;
  // Spelt for a player where that reaches the same state.
  std::vector<std::string> spelt = Spelt(*script, spelling_);
  Played played = PlayScript(db_, spelt, goal_, script->PlayedDraws(),
                             &finder_.codec(mode));
  if (played.key == route.StateAfter(route.steps.size())) {
    script->lines = std::move(spelt);
  }
  g.script = std::move(*script);
}

bool DeadEndFinder::Earlier(Found& f, Deadline deadline) {
  MoveRunner& any = finder_.runner(ChanceMode::kAny);
  const StateCodec& codec = finder_.codec(ChanceMode::kAny);
  bool moved = false;
  while (f.route.steps.size() > 1 && Clock::now() < deadline) {
    std::size_t n = f.route.steps.size();
    const Key& before = f.route.StateAfter(n - 1);
    Key key = f.mode == ChanceMode::kAny ? before : finder_.AnyOf(before);
    auto [it, added] = verdicts_.try_emplace(key);
    if (added) {
      it->second.outcome = Search(any, key, deadline, &it->second.states);
    }
    std::uint32_t states = it->second.states;
    if (it->second.outcome != LocalSearch::Outcome::kExhausted) break;
    f.to = key;
    f.route.steps.pop_back();
    const Key& from = f.route.StateAfter(n - 2);
    f.from = f.mode == ChanceMode::kAny ? from : finder_.AnyOf(from);
    f.command = f.route.steps.back().command;
    f.group.location = codec.Here(f.from);
    f.group.locations.clear();
    f.group.closure = std::max(f.group.closure, states);
    f.group.lost = false;
    f.group.by_chance = false;
    --f.depth;
    moved = true;
  }
  return moved;
}

void DeadEndFinder::FinishAll(Deadline deadline) {
  // The earliest dead state on each script, the best first of each
  // command and location, then into their groups.
  for (Found& f : pending_) Earlier(f, deadline);
  std::stable_sort(pending_.begin(), pending_.end(),
                   [](const Found& a, const Found& b) {
                     return std::pair(!a.group.lost, a.depth) <
                            std::pair(!b.group.lost, b.depth);
                   });
  std::set<Place> seen;
  for (Found& f : pending_) {
    if (seen.insert({f.command, f.group.location}).second) {
      Group(std::move(f));
    }
  }
  pending_.clear();
  std::vector<Found*> order;
  for (auto& [key, f] : groups_) {
    if (!f.finished) order.push_back(&f);
  }
  std::stable_sort(order.begin(), order.end(),
                   [](Found* a, Found* b) { return a->depth < b->depth; });
  for (Found* f : order) Finish(*f, deadline);
}

std::vector<DeadEndGroup> DeadEndFinder::Groups(Deadline deadline) {
  FinishAll(deadline);
  std::vector<Found*> order;
  for (auto& [key, f] : groups_) order.push_back(&f);
  std::stable_sort(order.begin(), order.end(), [](Found* a, Found* b) {
    return std::pair(a->depth, a->group.location) <
           std::pair(b->depth, b->group.location);
  });
  std::vector<DeadEndGroup> out;
  for (Found* f : order) out.push_back(f->group);
  return out;
}

}  // namespace

std::vector<int> EndingLocations(const Database& db) {
  std::vector<int> out;
  for (int loc = 1; loc < kLocations; ++loc) {
    for (TravelEntry e : TravelList(db, loc)) {
      if (e.destination == kNewGameDestination) {
        out.push_back(loc);
        break;
      }
    }
  }
  return out;
}

namespace {

// Breadth first: what its graph answers.
void Answers(const Explored& e, const Analysis& a, const SolveOptions& options,
             Solution& sol) {
  sol.complete = e.complete();
  sol.stop = e.stop();
  sol.states = e.size();
  sol.depth = e.size() > 0 ? e.depth(e.size() - 1) : 0;
  while (sol.expanded < e.size() && e.expanded(sol.expanded)) ++sol.expanded;
  sol.key_bytes = e.codec().words() * 8;
  sol.bytes = e.bytes() + a.bytes;
  sol.search_seconds = e.seconds();
  sol.states_dead = a.states_dead;
  if (sol.complete) sol.unused = a.unused;
  if (options.chance == ChanceMode::kAny) {
    sol.luck = a.luck;
    sol.strategy = a.strategy;
    sol.strategy_commands = a.strategy_commands;
    if (a.luck == Answer::kNo) sol.game_chance = Answer::kNo;
  } else {
    sol.game_chance = a.luck;
  }
  int known = e.KnownWithin();
  if (a.shortest >= 0 && a.shortest <= known) {
    if (options.chance == ChanceMode::kAny) sol.shortest_luck = a.shortest;
  } else if (a.shortest < 0 && !sol.complete) {
    sol.no_win_within = known;
  }
}

}  // namespace

Solution Solve(const Database& db, const SolveOptions& options,
               const CaveNames& names) {
  Budget budget(options.max_seconds);
  Solution sol;
  sol.endings = EndingLocations(db);
  SearchOptions search;
  search.chance = options.chance;
  search.goal = options.goal;
  search.max_states = options.max_states;
  search.max_depth = options.max_depth;
  search.max_seconds = std::max(0.0, budget.Left(kSearchShare));
  search.threads = options.threads;
  // With the game's own chance every draw makes a new state: the search
  // ends once a win is found.
  search.stop_at_win = options.chance == ChanceMode::kGame;
  auto e = std::make_unique<Explored>(db, search);
  Analysis a = Analyse(*e);
  Answers(*e, a, options, sol);

  WinFinder finder(db, options.goal, options.threads);
  Spelling spelling(db, finder.commands(), names);
  DeadEndFinder dead(db, options.goal, finder, spelling);

  // The win: breadth first's, else one found by width; with the game's
  // own chance where it can be played so.
  std::optional<Script> script;
  std::optional<Route> route;
  ChanceMode mode = ChanceMode::kAny;
  if (a.shortest >= 0) {
    sol.found_by = "breadth first";
    sol.found_commands = a.shortest;
    if (a.win.game_chance) {
      script = a.win;
      sol.shortest = a.shortest <= e->KnownWithin();
    } else if (auto game =
                   finder.WithGameChance(a.route, budget.At(kWinShare))) {
      sol.game_commands = static_cast<int>(game->steps.size());
      route = std::move(game);
      mode = ChanceMode::kGame;
    } else {
      script = a.win;
      sol.shortest = a.shortest <= e->KnownWithin();
    }
  } else if (!sol.complete) {
    int width = 0;
    std::optional<Route> luck = finder.WithLuck(
        budget.At(kWinShare), options.max_states, &width, &sol.width_states,
        [&](const Explored& we, const Analysis& wa) {
          dead.Harvest(we, wa, false);
          sol.bytes = std::max(sol.bytes, we.bytes() + wa.bytes);
        });
    if (luck) {
      sol.found_by = "width " + std::to_string(width);
      sol.found_commands = static_cast<int>(luck->steps.size());
      route = std::move(luck);
      if (auto game = finder.WithGameChance(*route, budget.At(kWinShare))) {
        sol.game_commands = static_cast<int>(game->steps.size());
        route = std::move(game);
        mode = ChanceMode::kGame;
      }
    }
  }
  if (route) {
    Route shorter = finder.Shorten(*route, mode, budget.At(kShortenShare));
    script = ScriptOf(finder.runner(mode), shorter);
    if (script) script->game_chance = mode == ChanceMode::kGame;
    for (std::size_t k = 0; k < shorter.steps.size(); ++k) {
      const Key& key = shorter.StateAfter(k);
      dead.KnownToWin(mode == ChanceMode::kAny ? key : finder.AnyOf(key));
    }
  }
  // Breadth first's graph, now that what is on the win's way is known to
  // win.
  MarkWinning(*e, a, [&](std::span<const std::uint64_t> key) {
    return dead.KnownWins(key);
  });
  dead.Harvest(*e, a, true);
  if (script) script = Readable(*script, spelling, db, options.goal);
  if (script) {
    sol.win = *script;
    if (options.chance == ChanceMode::kAny) sol.luck = Answer::kYes;
    if (script->game_chance) sol.game_chance = Answer::kYes;
  }

  dead.FinishAll(budget.At(kGroupsShare));
  if (!sol.complete) {
    dead.Decide(budget.At(kCandidatesShare), options.threads, sol.candidates);
  }
  sol.dead_ends = dead.Groups(budget.At(1.0));
  sol.seconds = budget.Spent();
  return sol;
}

}  // namespace cueva::solve
