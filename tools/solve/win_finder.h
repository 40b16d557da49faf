// SPDX-License-Identifier: MIT
#ifndef TOOLS_SOLVE_WIN_FINDER_H_
#define TOOLS_SOLVE_WIN_FINDER_H_

// Finding a win in a cave whose states breadth first cannot all reach, and
// making it short and playable with the game's own chance.  Every step is
// a move of the real engine (MoveRunner), and what is kept is only what a
// replay of it confirms; nothing here proves a win shortest.
//
//   1. With luck (ChanceMode::kAny, each draw of chance chosen), a
//      width-based search (novelty.h) of width 1, then 2, keeps only the
//      states that make something new true, so that it crosses a large
//      cave in a few thousand states.  Its shortest win is one route.
//   2. With the game's own chance: the route is played again from the
//      start with the chance source's own sequence (ChanceMode::kGame).
//      Where a step does not do what it did with luck (a fall in the dark,
//      a current that sweeps the player elsewhere, a dwarf in the way), the
//      same command is tried again while it changes nothing but chance,
//      and then a local search (local_search.h) looks for the nearest state
//      with the progress (StateCodec::Progress) that the step reached.
//   3. Shortening: the route's commands are played again without a stretch
//      between two states of the same progress, without each command, with
//      a short local search in place of a stretch it can jump, and without
//      each pair of commands; each shortening whose replay still wins is
//      kept, until none is found or time runs out.

#include <memory>
#include <optional>
#include <vector>

#include "console/memory_platform.h"
#include "console/record_io.h"
#include "database/database.h"
#include "tools/solve/analysis.h"
#include "tools/solve/commands.h"
#include "tools/solve/local_search.h"
#include "tools/solve/move_runner.h"
#include "tools/solve/route.h"
#include "tools/solve/search.h"
#include "tools/solve/state_codec.h"

namespace cueva::solve {

class WinFinder {
 public:
  WinFinder(const Database& db, Goal goal, int threads);
  ~WinFinder();

  const CommandSet& commands() const { return commands_; }
  const StateCodec& codec(ChanceMode mode) const {
    return mode == ChanceMode::kAny ? any_ : game_;
  }
  MoveRunner& runner(ChanceMode mode) {
    return mode == ChanceMode::kAny ? *any_runner_ : *game_runner_;
  }

  // Step 1: a win with luck, as a route of kAny states; nullopt when
  // neither width finds one before `deadline` or `max_states`.  *width is
  // then the width that found it, *states the states the searches kept.
  // `seen`, when set, is shown each search and what it answers.
  using Seen = std::function<void(const Explored&, const Analysis&)>;
  std::optional<Route> WithLuck(Deadline deadline, std::uint32_t max_states,
                                int* width, std::uint32_t* states,
                                const Seen& seen = nullptr);

  // Whether some luck wins from the kAny state `key`: a width-based search
  // from it, of width 1 then 2, until `deadline` (kNo only where one of
  // them searched every state it found).
  Answer LuckFrom(const Key& key, Deadline deadline);

  // Step 2: `luck` played with the game's own chance, as a route of kGame
  // states; nullopt when a step cannot be made good before `deadline`.  A
  // route that ends in a state (not the goal) ends in one of the same
  // progress.
  // Each local search finds at most `max_states` states.
  std::optional<Route> WithGameChance(const Route& luck, Deadline deadline,
                                      std::uint32_t max_states = 50000);

  // Step 3: the shortest route found from `route` (of `mode`'s states) that
  // still wins, by the shortenings above.
  Route Shorten(const Route& route, ChanceMode mode, Deadline deadline);

  // A runner of its own for another thread.
  std::unique_ptr<MoveRunner> NewRunner(ChanceMode mode) const;

  // A kGame state packed as kAny packs it (without the chance source).
  Key AnyOf(const Key& game_key);

  // The commands played from the start of a game, each from every state
  // the one before can lead to (at most kMostWays of them, the first
  // found); the route to the goal through the first command that reaches
  // it, nullopt when none does.
  static constexpr std::size_t kMostWays = 64;
  std::optional<Route> Replay(ChanceMode mode,
                              const std::vector<int>& commands);

 private:
  // The options of a search of that width from `from` (empty: the start
  // of a game) until `deadline`; nullopt when it has passed.
  std::optional<SearchOptions> ByWidth(int width, Deadline deadline,
                                       const Key& from) const;
  bool SameProgress(ChanceMode mode, std::span<const std::uint64_t> a,
                    const std::vector<int>& progress) const;
  // One step of step 2: from `at`, to a state of `progress` (nullptr: the
  // goal) by `command` or what stands in for it; appended to `out`.
  bool MakeGood(const Key& at, int command, const std::vector<int>* progress,
                Deadline deadline, std::uint32_t max_states, Route& out);
  std::optional<Route> Shortcut(const Route& route, ChanceMode mode,
                                Deadline deadline);

  Goal goal_;
  int threads_;
  const Database& db_;
  CommandSet commands_;
  std::unique_ptr<Database> search_db_;
  StateCodec any_;
  StateCodec game_;
  std::unique_ptr<MoveRunner> any_runner_;
  std::unique_ptr<MoveRunner> game_runner_;
  MemoryPlatform platform_;
  RecordIo io_;
  std::unique_ptr<Game> scratch_;  // for AnyOf
};

// The commands of a route, in order.
std::vector<int> CommandsOf(const Route& route);

}  // namespace cueva::solve

#endif  // TOOLS_SOLVE_WIN_FINDER_H_
