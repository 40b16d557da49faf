// SPDX-License-Identifier: MIT
#include "tools/solve/analysis.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <utility>

#include "console/memory_platform.h"

namespace cueva::solve {

namespace {

using Tokens = std::span<const std::uint32_t>;

// Calls f(command, words, messages, tree) for each move of state s.
template <class F>
void ForEachMove(const Explored& e, std::uint32_t s, F f) {
  // A state's moves lie end to end in one flat array: kMoveHead tokens, the first an index into
  // heads(), then the tree. Trees have no stored length, so SubtreeEnd has to walk each one to
  // find where the next move begins.
  Tokens moves = e.Moves(s);
  for (std::size_t at = 0; at < moves.size();) {
    std::size_t tree = at + Explored::kMoveHead;
    std::size_t end = SubtreeEnd(moves, tree);
    const Explored::MoveHead& head = e.heads()[moves[at]];
    f(head.command, head.words, head.messages, moves.subspan(tree, end - tree));
    at = end;
  }
}

// The states whose moves have each state as a leaf, once for each leaf.
struct Predecessors {
  // The states that lead to t are from[begin[t]] up to, not including, from[begin[t + 1]]; the
  // extra last entry lets the last state be read the same way.
  std::vector<std::uint64_t> begin;  // by state, size() + 1
  std::vector<std::uint32_t> from;
};

// Built in two passes over the same leaves: the first counts, the second fills. With three states
// that are leaves 2, 0 and 1 times, begin is 0,2,0,1 after the count and 0,2,2,3 after the running
// sum. Both passes must see the same leaves, or the fill would run past a state's range.
Predecessors FindPredecessors(const Explored& e) {
  Predecessors p;
  p.begin.assign(std::size_t{e.size()} + 1, 0);
  auto each_leaf = [&](auto f) {
    for (std::uint32_t s = 0; s < e.size(); ++s) {
      ForEachMove(e, s, [&](int, std::uint32_t, std::uint32_t, Tokens tree) {
        for (std::uint32_t t : tree) {
          // Goal and cut leaves have no state index, so they get no entry here; Fixpoint has to
          // find the states that win through them by itself.
          if (IsStateLeaf(t)) f(s, t);
        }
      });
    }
  };
  each_leaf([&](std::uint32_t, std::uint32_t t) { ++p.begin[t + 1]; });
  for (std::size_t i = 1; i < p.begin.size(); ++i) p.begin[i] += p.begin[i - 1];
  p.from.resize(p.begin.back());
  // Write positions, one for each state, kept apart from begin so that begin still marks the start
  // of every range after the fill.
  std::vector<std::uint64_t> next(p.begin.begin(), p.begin.end() - 1);
  each_leaf([&](std::uint32_t s, std::uint32_t t) { p.from[next[t]++] = s; });
  return p;
}

// How a fixpoint reads a tree: with luck every node is the player's; with
// `unknown_wins` what a bound left unknown counts as won.
struct Reading {
  bool luck;
  bool unknown_wins;
};

// Below every real rank, so a plain std::min would take a loss for the best result; the code tests
// for it before comparing. It is also the -1 that the header gives for "no strategy proved".
constexpr int kLoses = -1;

// The rank of the subtree at `at` (the commands its win needs after the
// move), kLoses when it does not win; `at` is moved past it.
int TreeRank(Tokens tree, std::size_t& at, const std::vector<int>& rank,
             Reading r) {
  // Trees are stored in prefix order: a node, then its zero subtree, then its one subtree.
  std::uint32_t t = tree[at++];
  if (IsInner(t)) {
    // Both subtrees are read even when the first settles the result, because `at` must end up past
    // the whole node for the caller to go on from the right token.
    int zero = TreeRank(tree, at, rank, r);
    int one = TreeRank(tree, at, rank, r);
    // For outcomes of rank 2 and 5, a node the player chooses gives 2, and a draw of chance gives
    // 5, the worse case a strategy must allow for. If one outcome loses, the chooser still gets
    // the other's rank, but the draw loses.
    bool player_chooses = r.luck || t == kAnswerNode;
    if (player_chooses) {
      if (zero == kLoses) return one;
      if (one == kLoses) return zero;
      return std::min(zero, one);
    }
    return zero == kLoses || one == kLoses ? kLoses : std::max(zero, one);
  }
  // The leaf's rank is passed on as it is; StateRank adds the one command that the move itself
  // costs.
  if (IsStateLeaf(t)) return rank[t];
  if (t == kGoalLeaf) return 0;
  if (t == kCutLeaf && r.unknown_wins) return 0;
  // Reached by the leaves that end the game without a win, and by a cut leaf when unknowns count
  // as lost.
  return kLoses;
}

// The rank of state s from its moves: 1 + its best move's rank.
int StateRank(const Explored& e, std::uint32_t s, const std::vector<int>& rank,
              Reading r) {
  int best = kLoses;
  ForEachMove(e, s, [&](int, std::uint32_t, std::uint32_t, Tokens tree) {
    std::size_t at = 0;
    int move = TreeRank(tree, at, rank, r);
    if (move != kLoses && (best == kLoses || move + 1 < best)) best = move + 1;
  });
  return best;
}

// Every state's rank: the fewest commands to the goal, with luck, or the
// most a strategy needs; kLoses for a state that does not win.  Found
// backwards from the goal in rounds (a queue in rank order), so each state
// gets the rank of the round it first wins in.
std::vector<int> Fixpoint(const Explored& e, const Predecessors& p, Reading r) {
  // All states begin as losing and gain a rank only from leaves that already have one, so a loop
  // cannot prove itself won. A rank once given is not changed, so a state enters the queue at most
  // once and the search ends.
  std::vector<int> rank(e.size(), kLoses);
  std::deque<std::uint32_t> queue;
  if (r.unknown_wins) {
    for (std::uint32_t s = 0; s < e.size(); ++s) {
      // An unexpanded state has no moves to judge it by, so the hopeful reading takes it as won
      // already, at rank 0. In the other reading it stays kLoses.
      if (!e.expanded(s)) {
        rank[s] = 0;
        queue.push_back(s);
      }
    }
  }
  // Seeds the queue with the states that win without waiting for another: those with a goal leaf,
  // or a cut leaf in the hopeful reading. Predecessors has no entries for such leaves, so the loop
  // below would miss them.
  for (std::uint32_t s = 0; s < e.size(); ++s) {
    if (rank[s] != kLoses || !e.expanded(s)) continue;
    rank[s] = StateRank(e, s, rank, r);
    if (rank[s] != kLoses) queue.push_back(s);
  }
  while (!queue.empty()) {
    std::uint32_t t = queue.front();
    queue.pop_front();
    for (std::uint64_t i = p.begin[t]; i < p.begin[t + 1]; ++i) {
      std::uint32_t s = p.from[i];
      if (rank[s] != kLoses) continue;
      // The whole state is judged again, not just the leaf t: under a strategy, one winning leaf
      // may not be enough while another outcome of the same draw still loses. It then stays kLoses
      // and is tried again when another of its leaves wins.
      rank[s] = StateRank(e, s, rank, r);
      if (rank[s] != kLoses) queue.push_back(s);
    }
  }
  return rank;
}

// The rank of the start's tree, as a state's.
int StartRank(const Explored& e, const std::vector<int>& rank, Reading r) {
  // An empty tree has no token for TreeRank to read. For the rest no command is added, since what
  // happens before the first state is not a move.
  if (e.start().empty()) return kLoses;
  std::size_t at = 0;
  return TreeRank(e.start(), at, rank, r);
}

// `possible` counts the unknowns as won, so a loss there is a proof of losing. A win only there
// depends on something the search did not look at, hence kUnknown.
Answer AnswerOf(int proved, int possible) {
  if (proved != kLoses) return Answer::kYes;
  return possible == kLoses ? Answer::kNo : Answer::kUnknown;
}

std::function<bool(const MoveRunner::Way&)> LeadsTo(const Explored& e,
                                                    std::uint32_t t) {
  // A way whose leaf is 0 stopped in a state, and only then is its key compared; another leaf
  // value means that it ended some other way.
  auto key = e.states()[t];
  return [key](const MoveRunner::Way& way) {
    return way.leaf == 0 &&
           std::equal(key.begin(), key.end(), way.key.begin(), way.key.end());
  };
}

bool Wins(const MoveRunner::Way& way) { return way.leaf == kGoalLeaf; }

// A move of the shortest win: from state `from` by `command` to state `to`,
// or to the goal (`to` kGoalLeaf).
struct Step {
  std::uint32_t from;
  int command;
  std::uint32_t to;
};

// The shortest win with luck, from the initial state `root`: at each state
// the first move whose tree has a leaf one command nearer the goal.
std::vector<Step> ShortestSteps(const Explored& e, const std::vector<int>& dist,
                                std::uint32_t root) {
  std::vector<Step> steps;
  // `dist` must be the ranks read with luck and with unknowns lost. Each rank there came from a
  // leaf one lower, so a step exists at every state: a root of rank 3 goes through ranks 2 and 1
  // to the goal, in three steps.
  for (std::uint32_t s = root; dist[s] > 0;) {
    Step step{s, -1, 0};
    ForEachMove(
        e, s, [&](int command, std::uint32_t, std::uint32_t, Tokens tree) {
          // ForEachMove cannot be stopped early, so the moves after the chosen one are passed over
          // here.
          if (step.command >= 0) return;
          for (std::uint32_t t : tree) {
            // At rank 1 only the goal leaf will do: with unknowns counted as lost, no state has
            // rank 0.
            bool nearer = dist[s] == 1
                              ? t == kGoalLeaf
                              : IsStateLeaf(t) && dist[t] == dist[s] - 1;
            if (nearer) {
              step = {s, command, t};
              return;
            }
          }
        });
    steps.push_back(step);
    if (step.to == kGoalLeaf) break;
    s = step.to;
  }
  return steps;
}

// Among the shortest wins, one that wins with the game's own chance: a
// search along the moves one command nearer the goal, each played with the
// sequence from where the one before left it.  At most kMaxVisits pairs of
// a state and a place of the sequence are tried.
class GameChanceWin {
 public:
  static constexpr int kMaxVisits = 100000;

  GameChanceWin(const Explored& e, const std::vector<int>& dist,
                MoveRunner& runner)
      : e_(e), dist_(dist), runner_(runner) {}

  std::optional<Script> Find() {
    for (std::uint32_t t : e_.start()) {
      if (!IsStateLeaf(t) || dist_[t] == kLoses) continue;
      // Where the start leaves the game's sequence; the first move must draw from there, not from
      // the beginning.
      std::uint32_t place = 0;
      auto way =
          runner_.FindWay({}, 0, LeadsTo(e_, t), Chance::kStartState, &place);
      if (!way) continue;
      Script script;
      Append(script, *way, false);
      if (From(t, place, script)) {
        script.game_chance = true;
        return script;
      }
    }
    return std::nullopt;
  }

 private:
  bool From(std::uint32_t s, std::uint32_t place, Script& script) {
    // The same state at another place of the sequence meets other draws, so the pair is the key. A
    // pair met again has already failed, since a success returns at once through all the calls.
    if (!visited_.insert({s, place}).second) return false;
    // Past the limit every further call fails at once, so Find soon gives up and FindWin falls
    // back on a script with chosen luck.
    if (++visits_ > kMaxVisits) return false;
    bool found = false;
    ForEachMove(
        e_, s, [&](int command, std::uint32_t, std::uint32_t, Tokens tree) {
          if (found) return;
          // A cheap look at the stored tree first, so that the runner plays only moves that could
          // bring the goal one command nearer.
          bool on_way =
              std::any_of(tree.begin(), tree.end(), [&](std::uint32_t t) {
                return dist_[s] == 1
                           ? t == kGoalLeaf
                           : IsStateLeaf(t) && dist_[t] == dist_[s] - 1;
              });
          if (!on_way) return;
          // What the sequence makes of the move, answered either way.
          std::uint32_t after = 0;
          // Any state at the right distance is accepted, not one leaf picked beforehand, because
          // the sequence decides where the draws lead. A key that the search did not keep gives
          // kNone and is refused before dist_ is read with it.
          auto nearer = [&](const MoveRunner::Way& way) {
            if (dist_[s] == 1) return way.leaf == kGoalLeaf;
            if (way.leaf != 0) return false;
            std::uint32_t t = e_.states().Find(way.key);
            return t != StateSet::kNone && dist_[t] == dist_[s] - 1;
          };
          auto way =
              runner_.FindWay(e_.states()[s], command, nearer, place, &after);
          if (!way) return;
          // Remembers the script's length so that a branch that fails further on can be taken off
          // again. `kinds` is cut to the same length as `lines`, and the command that Append
          // counted is taken back.
          std::size_t lines = script.lines.size();
          std::size_t draws = script.draws.size();
          Append(script, *way, true);
          if (dist_[s] == 1 ||
              From(e_.states().Find(way->key), after, script)) {
            found = true;
            return;
          }
          script.lines.resize(lines);
          script.kinds.resize(lines);
          script.draws.resize(draws);
          --script.commands;
        });
    return found;
  }

  const Explored& e_;
  const std::vector<int>& dist_;
  MoveRunner& runner_;
  // Shared by all the start states that Find tries, as is visits_, so the limit covers the whole
  // search and not each start.
  std::set<std::pair<std::uint32_t, std::uint32_t>> visited_;
  int visits_ = 0;
};

Script LuckScript(const Explored& e, MoveRunner& runner,
                  const std::vector<int>& dist, std::uint32_t root) {
  Script script;
  if (auto way = runner.FindWay({}, 0, LeadsTo(e, root))) {
    Append(script, *way, false);
  }
  for (const Step& step : ShortestSteps(e, dist, root)) {
    // Both arms need one type, hence the explicit std::function around Wins.
    auto wanted = step.to == kGoalLeaf
                      ? std::function<bool(const MoveRunner::Way&)>(Wins)
                      : LeadsTo(e, step.to);
    if (auto way =
            runner.FindWay(e.states()[step.from], step.command, wanted)) {
      Append(script, *way, true);
    }
  }
  return script;
}

// The shortest win proved, preferring the game's own chance.
void FindWin(const Explored& e, const std::vector<int>& dist, Analysis& a) {
  // Of the start's leaves proved to win, the one of lowest rank; the strict comparison keeps the
  // first on a tie.
  std::uint32_t root = StateSet::kNone;
  for (std::uint32_t t : e.start()) {
    if (IsStateLeaf(t) && dist[t] != kLoses &&
        (root == StateSet::kNone || dist[t] < dist[root])) {
      root = t;
    }
  }
  if (root == StateSet::kNone) return;
  a.shortest = dist[root];
  a.route.first.assign(e.states()[root].begin(), e.states()[root].end());
  // The route is filled in before the return below, so a search from a state of its own still gets
  // its route, though no script.
  for (const Step& step : ShortestSteps(e, dist, root)) {
    Key to;
    if (step.to != kGoalLeaf)
      to.assign(e.states()[step.to].begin(), e.states()[step.to].end());
    a.route.steps.push_back({step.command, std::move(to)});
  }
  // A search from a state of its own has no script from the start.
  if (!e.options().from.empty()) return;
  auto runner = e.Runner();
  // In this mode the search itself followed the game's chance, so any win it found is already one
  // of that kind and GameChanceWin has nothing to add.
  if (e.codec().mode() == ChanceMode::kGame) {
    a.win = LuckScript(e, *runner, dist, root);
    a.win.game_chance = true;
    return;
  }
  GameChanceWin game(e, dist, *runner);
  if (auto script = game.Find()) {
    a.win = *script;
  } else {
    a.win = LuckScript(e, *runner, dist, root);
  }
}

void FindDeadEnds(const Explored& e, const std::vector<int>& won,
                  const std::vector<int>& possible, Analysis& a) {
  std::map<std::pair<int, int>, DeadEnd> groups;  // by command, location
  for (std::uint32_t s = 0; s < e.size(); ++s) {
    if (possible[s] == kLoses) ++a.states_dead;
    if (won[s] != kLoses) ++a.states_winning;
    // A move out of a state already dead causes nothing; only states that may still win are looked
    // at from here on.
    if (possible[s] == kLoses) continue;
    int here = e.codec().Here(e.states()[s]);
    ForEachMove(
        e, s, [&](int command, std::uint32_t, std::uint32_t, Tokens tree) {
          bool can_win = false;
          std::uint32_t dead = StateSet::kNone;
          for (std::uint32_t t : tree) {
            if (t == kGoalLeaf || (IsStateLeaf(t) && won[t] != kLoses)) {
              can_win = true;
            }
            // The first dead leaf stands for the move. `possible` is read here and not `won`, so
            // that a leaf of unknown fate is not called dead.
            if (IsStateLeaf(t) && possible[t] == kLoses &&
                dead == StateSet::kNone)
              dead = t;
          }
          if (dead == StateSet::kNone) return;
          // A new group is made with count 0, and the increment below counts its first move like
          // the later ones.
          auto [it, added] = groups.try_emplace(
              std::pair(command, here),
              DeadEnd{command, here, can_win, false, s, dead, 0, {}});
          DeadEnd& group = it->second;
          ++group.count;
          group.by_chance = group.by_chance || can_win;
          // The shallowest state that is proved to win, else the shallowest.
          auto rank = [&](std::uint32_t x) {
            // Pairs compare the flag first, and false sorts before true: a state proved to win at
            // depth 9 is preferred to an unproved one at depth 2. Depth decides only between two
            // of the same kind.
            return std::pair(won[x] == kLoses, e.depth(x));
          };
          if (!added && rank(s) < rank(group.from)) {
            group.from = s;
            group.to = dead;
          }
        });
  }
  auto runner = e.Runner();
  bool scripts = e.options().from.empty();
  for (auto& [key, group] : groups) {
    // Set only now, since `from` may have been replaced at any point of the scan above.
    group.lost = won[group.from] != kLoses;
    if (!scripts) {
      a.dead_ends.push_back(std::move(group));
      continue;
    }
    group.script = ScriptTo(e, group.from);
    // ScriptTo ends at `from`, so the command that leads into the dead end is played and added as
    // the last step.
    auto way = runner->FindWay(e.states()[group.from], group.command,
                               LeadsTo(e, group.to));
    if (way) Append(group.script, *way, true);
    a.dead_ends.push_back(std::move(group));
  }
  // Shallowest first, then by state index; groups from the same state keep the map's order, by
  // command and then location.
  std::stable_sort(a.dead_ends.begin(), a.dead_ends.end(),
                   [&](const DeadEnd& x, const DeadEnd& y) {
                     return std::pair(e.depth(x.from), x.from) <
                            std::pair(e.depth(y.from), y.from);
                   });
}

bool Test(const Explored::Bits& bits, std::size_t at) {
  // Sets may differ in length, and a bit past the end reads as unset. Bit 70 is bit 6 of word 1.
  return at / 64 < bits.size() && ((bits[at / 64] >> (at % 64)) & 1) != 0;
}

void Or(Explored::Bits& into, const Explored::Bits& bits) {
  // Grown first, because the loop writes to every word that `bits` has.
  if (into.size() < bits.size()) into.resize(bits.size(), 0);
  for (std::size_t i = 0; i < bits.size(); ++i) into[i] |= bits[i];
}

// What a state holds of the objects that its key keeps: places, states.
struct ObjectValues {
  // One entry for each object of MovableObjects(), in that order; `states` goes by
  // ChangingObjects() in the same way. Two values can so be compared index by index.
  std::vector<int> places;
  std::vector<int> states;
};

// Keeps two tallies in one pass over the graph: what any move uses, and what a move between states
// that can win uses. The lists at the end are what is left out of each.
void FindUnused(const Explored& e, const std::vector<int>& won, Analysis& a) {
  Unused& u = a.unused;
  const StateCodec& codec = e.codec();
  MemoryPlatform platform;
  RecordIo io(platform);
  auto g = std::make_unique<Game>(io);
  std::vector<int> objects = MovableObjects();
  std::vector<int> states = ChangingObjects();
  // Each call unpacks into the one scratch game `g`, so the values are copied out before the next
  // call overwrites them.
  auto values = [&](std::uint32_t s) {
    codec.Unpack(e.states()[s], *g);
    ObjectValues v;
    for (int obj : objects) v.places.push_back(g->w.objloc[obj]);
    for (int obj : states) v.states.push_back(g->w.objstate[obj]);
    return v;
  };
  std::bitset<kObjects + 1> touched = e.touched(), touched_to_win;
  std::bitset<kLocations + 1> here_to_win;
  // The start of a game is on the way of every win.
  std::bitset<kMessages + 1> spoken_to_win = e.start_spoken();
  Explored::Bits words, words_to_win;
  ObjectValues start;
  bool have_start = false;
  for (std::uint32_t s = 0; s < e.size(); ++s) {
    ObjectValues from = values(s);
    if (!have_start) {
      start = from;
      have_start = true;
    }
    // Differing from state 0 is enough to mark an object as changed, with no need to find the move
    // that did it.
    for (std::size_t i = 0; i < objects.size(); ++i) {
      if (from.places[i] != start.places[i]) touched.set(objects[i]);
    }
    for (std::size_t i = 0; i < states.size(); ++i) {
      if (from.states[i] != start.states[i]) touched.set(states[i]);
    }
    if (won[s] != kLoses) here_to_win.set(codec.Here(e.states()[s]));
    ForEachMove(e, s,
                [&](int, std::uint32_t word_set, std::uint32_t message_set,
                    Tokens tree) {
                  Or(words, e.word_sets()[word_set]);
                  if (won[s] == kLoses) return;
                  bool to_win = false;
                  for (std::uint32_t t : tree) {
                    if (t == kGoalLeaf) to_win = true;
                    // A move back to the same state brings no win nearer and does not count as one
                    // on the way. A goal leaf counts, but has no state whose objects could be
                    // compared.
                    if (!IsStateLeaf(t) || t == s || won[t] == kLoses) continue;
                    to_win = true;
                    ObjectValues to = values(t);
                    for (std::size_t i = 0; i < objects.size(); ++i) {
                      if (to.places[i] != from.places[i])
                        touched_to_win.set(objects[i]);
                    }
                    for (std::size_t i = 0; i < states.size(); ++i) {
                      if (to.states[i] != from.states[i])
                        touched_to_win.set(states[i]);
                    }
                  }
                  if (!to_win) return;
                  // Words and messages are kept for the move as a whole, not for each leaf, so a
                  // move that can win adds those of its losing outcomes too.
                  Or(words_to_win, e.word_sets()[word_set]);
                  const Explored::Bits& m = e.message_sets()[message_set];
                  for (int n = 1; n <= kMessages; ++n) {
                    if (Test(m, static_cast<std::size_t>(n)))
                      spoken_to_win.set(n);
                  }
                });
  }
  const Database& db = e.search_db();
  for (int loc = 1; loc < kLocations; ++loc) {
    if (!e.cave_locations().test(loc)) continue;
    if (!e.visited().test(loc)) u.locations.push_back(loc);
    // here_to_win is filled only from the locations of stored states, where a command is awaited;
    // a forced location would otherwise be listed for that reason alone.
    if (!IsForced(loc) && !here_to_win.test(loc)) {
      u.locations_to_win.push_back(loc);
    }
  }
  // The objects a new game puts at a location of the cave, and WEAPON,
  // which the dwarves put there.
  std::set<int> in_cave = {WEAPON};
  for (int obj = 1; obj <= kObjects; ++obj) {
    int at = iplt[obj];
    // An object whose starting place is outside this range, or not in the cave, is left out. The
    // set also keeps the lists in rising order and WEAPON from appearing twice.
    if (at >= 1 && at < kLocations && e.cave_locations().test(at)) {
      in_cave.insert(obj);
    }
  }
  for (int obj : in_cave) {
    if (!touched.test(obj)) u.objects.push_back(obj);
    if (!touched_to_win.test(obj)) u.objects_to_win.push_back(obj);
  }
  for (int n = 1; n <= kMessages; ++n) {
    // A start of 0 marks a number with no message in this cave, which cannot be called unused.
    if (db.text.msgstart[n] == 0) continue;
    if (!e.spoken().test(n)) u.messages.push_back(n);
    if (!spoken_to_win.test(n)) u.messages_to_win.push_back(n);
  }
  const auto& typed = e.commands().words();
  for (std::size_t w = 0; w < typed.size(); ++w) {
    if (typed[w].code == kVocabularyEnd) continue;
    // The word's position in the command set's list is its bit number; the list reports its
    // vocabulary code.
    if (!Test(words, w)) u.words.push_back(typed[w].code);
    if (!Test(words_to_win, w)) u.words_to_win.push_back(typed[w].code);
  }
  // No command can be made with these codes, so they belong in both lists. They come after the
  // others, which is why the sort follows.
  for (int code : e.commands().untyped()) {
    u.words.push_back(code);
    u.words_to_win.push_back(code);
  }
  std::sort(u.words.begin(), u.words.end());
  std::sort(u.words_to_win.begin(), u.words_to_win.end());
}

}  // namespace

Script ScriptTo(const Explored& e, std::uint32_t s) {
  std::vector<std::uint32_t> path;
  // Parents lead from s back to the start, so the path is collected in reverse and turned round
  // before it is played.
  for (std::uint32_t t = s; t != kNoParent; t = e.parent(t)) path.push_back(t);
  std::reverse(path.begin(), path.end());
  auto runner = e.Runner();
  Script script;
  for (std::uint32_t t : path) {
    std::uint32_t p = e.parent(t);
    std::span<const std::uint64_t> from;
    // The first state has no parent: `from` stays empty, which makes the runner play from the
    // start of a game, and its lines are not counted as a command.
    if (p != kNoParent) from = e.states()[p];
    if (auto way = runner->FindWay(from, e.via(t), LeadsTo(e, t))) {
      Append(script, *way, p != kNoParent);
    }
  }
  return script;
}

// Needs a.fate as Analyse fills it, one entry for each state. Only kUnknown is ever raised to
// kWins, so a state proved dead stays dead even if `wins` accepts it.
void MarkWinning(
    const Explored& e, Analysis& a,
    const std::function<bool(std::span<const std::uint64_t>)>& wins) {
  std::deque<std::uint32_t> queue;
  for (std::uint32_t s = 0; s < e.size(); ++s) {
    if (a.fate[s] == Fate::kWins) {
      queue.push_back(s);
    } else if (a.fate[s] == Fate::kUnknown && wins(e.states()[s])) {
      a.fate[s] = Fate::kWins;
      queue.push_back(s);
    }
  }
  // Without a winning state nothing can spread, and the cost of building the predecessors is
  // saved.
  if (queue.empty()) return;
  Predecessors p = FindPredecessors(e);
  while (!queue.empty()) {
    std::uint32_t t = queue.front();
    queue.pop_front();
    for (std::uint64_t i = p.begin[t]; i < p.begin[t + 1]; ++i) {
      std::uint32_t s = p.from[i];
      // One winning leaf is enough with luck, so no tree is read again, unlike in Fixpoint. The
      // check also lets each state enter the queue only once, which ends the loop in a graph with
      // cycles.
      if (a.fate[s] != Fate::kUnknown) continue;
      a.fate[s] = Fate::kWins;
      queue.push_back(s);
    }
  }
}

Route RouteTo(const Explored& e, std::uint32_t s) {
  std::vector<std::uint32_t> path;
  for (std::uint32_t t = s; t != kNoParent; t = e.parent(t)) path.push_back(t);
  std::reverse(path.begin(), path.end());
  Route route;
  for (std::uint32_t t : path) {
    auto key = e.states()[t];
    // The first state has no command that led to it, so it becomes the route's beginning; the
    // later ones each pair their command with the state it reached.
    if (e.parent(t) == kNoParent) {
      route.first.assign(key.begin(), key.end());
    } else {
      route.steps.push_back({e.via(t), Key(key.begin(), key.end())});
    }
  }
  return route;
}

Analysis Analyse(const Explored& e) {
  auto started = std::chrono::steady_clock::now();
  Analysis a;
  a.complete = e.complete();
  // Built once and used by all four fixpoints, as it depends on the graph and not on how the trees
  // are read.
  Predecessors p = FindPredecessors(e);
  std::vector<int> luck = Fixpoint(e, p, {true, false});
  std::vector<int> luck_possible = Fixpoint(e, p, {true, true});
  a.luck = AnswerOf(StartRank(e, luck, {true, false}),
                    StartRank(e, luck_possible, {true, true}));
  {
    // In a block of their own, so that these two rank tables are freed before the scripts and
    // lists below are made.
    std::vector<int> strategy = Fixpoint(e, p, {false, false});
    std::vector<int> strategy_possible = Fixpoint(e, p, {false, true});
    int proved = StartRank(e, strategy, {false, false});
    a.strategy =
        AnswerOf(proved, StartRank(e, strategy_possible, {false, true}));
    a.strategy_commands = proved;
  }
  FindWin(e, luck, a);
  FindDeadEnds(e, luck, luck_possible, a);
  // In a search cut short, something not seen may still be used further on, so the lists would
  // prove nothing.
  if (a.complete) FindUnused(e, luck, a);
  a.fate.resize(e.size(), Fate::kUnknown);
  for (std::uint32_t s = 0; s < e.size(); ++s) {
    // The two tests cannot both hold: whatever wins with unknowns lost also wins with them won.
    // States that meet neither stay kUnknown.
    if (luck[s] != kLoses) a.fate[s] = Fate::kWins;
    if (luck_possible[s] == kLoses) a.fate[s] = Fate::kDead;
  }
  // Counts four rank tables, the number alive at once at the end of the strategy block, together
  // with the predecessors.
  a.bytes = p.begin.capacity() * sizeof(std::uint64_t) +
            p.from.capacity() * sizeof(std::uint32_t) +
            4 * luck.capacity() * sizeof(int);
  a.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started)
          .count();
  return a;
}

}  // namespace cueva::solve
