// SPDX-License-Identifier: MIT
#ifndef TOOLS_SOLVE_SEARCH_H_
#define TOOLS_SOLVE_SEARCH_H_

// The search: every state a player can reach from the first command read
// of a game, found breadth first, with every command of the command set
// played from each.
//
// Its parts: commands.h says what is typed; move_runner.h plays one move
// with the game's own engine, and how chance and answers branch;
// state_codec.h is the state kept and what it leaves out (with Canonicalize
// in engine/game.h); state_set.h the set of states found; analysis.h what
// the explored graph answers.
//
// It goes like this.  The start of a game is played (MoveRunner::Start):
// its leaves are the states of depth 0.  Then depth after depth, the states
// of the depth are expanded: each is restored and every command is played
// from it (MoveRunner::Play), each giving a move tree.  A tree that only
// leads back to the state itself (a command that changes nothing that
// decides) is dropped, and of the trees that are alike only the first
// command's is kept.  The trees' state leaves are then looked up in the set
// of states found; a new one is numbered next, one depth further.
//
// States are numbered in the order they are found, so a depth is a range of
// numbers, and a state's parent (the state whose move found it first) is
// always found before it.  Threads expand the states of a depth in chunks
// in any order; the chunks are merged into the set in the order of their
// states, by one thread.  So the numbering, and every answer drawn from it,
// is the same whatever the number of threads.  The bounds on states and
// depth keep that; the bound on time does not (the report says where it
// stopped).
//
// The explored graph is kept whole, for the analysis: for each state, its
// moves one after another in `tokens`, each the number of its head (one of
// heads(), which many moves share) and its tree (the tokens of
// move_runner.h, the leaves now state numbers).  A head holds
//
//   the first command (its index) that gives the move's tree
//   the words of all commands that give it, but for a motion that finds no
//     way and only sets prevloc (a number of word_sets())
//   the messages they speak on any way (a number of message_sets())

#include <atomic>
#include <bitset>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "database/database.h"
#include "tools/solve/commands.h"
#include "tools/solve/move_runner.h"
#include "tools/solve/novelty.h"
#include "tools/solve/state_codec.h"
#include "tools/solve/state_set.h"

namespace cueva::solve {

struct SearchOptions {
  ChanceMode chance = ChanceMode::kAny;
  Goal goal;
  std::uint32_t max_states = StateSet::kMaxStates;
  int max_depth = 1 << 20;
  double max_seconds = 1e30;
  int threads = 1;
  // Stop after the depth whose moves first reach the goal: enough for the
  // shortest win, where the rest (with ChanceMode::kGame, a state for each
  // place of the sequence) need not be searched.
  bool stop_at_win = false;
  // Where the search starts: empty for the start of a game, else a state
  // packed by the search's codec, which is then the one state of depth 0
  // (its script is then no script from the start, and the lists of what
  // is never used say nothing).
  std::vector<std::uint64_t> from;
  // 0: every state found is kept.  1 or 2: a width-based search, which
  // keeps a new state only when it is novel at that width (novelty.h); the
  // others are cut leaves, as a bound's are.
  int width = 0;
};

// Why the search stopped: the first bound it met (but for time, which ends
// it at once).
enum class Stop {
  kComplete,   // every state found was expanded
  kMaxStates,  // a state was not added: the set held max_states
  kMaxDepth,   // states of depth max_depth were not expanded
  kMaxSeconds,
  kWinFound,  // stop_at_win
};

// The command index of the start of a game, in `via`.
inline constexpr std::uint16_t kStartMove = 0xFFFF;
inline constexpr std::uint32_t kNoParent = 0xFFFFFFFFu;

class Explored {
 public:
  Explored(const Database& db, const SearchOptions& options);
  Explored(const Explored&) = delete;
  Explored& operator=(const Explored&) = delete;
  ~Explored();

  const SearchOptions& options() const { return options_; }
  const CommandSet& commands() const { return commands_; }
  const StateCodec& codec() const { return codec_; }
  const Database& search_db() const { return *search_db_; }
  const StateSet& states() const { return states_; }
  std::uint32_t size() const { return states_.size(); }

  // The start's tree (tokens, leaves numbered).
  const std::vector<std::uint32_t>& start() const { return start_; }
  // A state's moves: command, tree, command, tree...; empty for a state not
  // expanded.
  std::span<const std::uint32_t> Moves(std::uint32_t s) const {
    if (s >= expanded_) return {};
    return std::span(tokens_).subspan(offset_[s], offset_[s + 1] - offset_[s]);
  }
  std::uint64_t MovesAt(std::uint32_t s) const { return offset_[s]; }
  const std::vector<std::uint32_t>& tokens() const { return tokens_; }
  bool expanded(std::uint32_t s) const { return s < expanded_; }
  std::uint32_t parent(std::uint32_t s) const { return parent_[s]; }
  std::uint16_t via(std::uint32_t s) const { return via_[s]; }
  int depth(std::uint32_t s) const { return depth_[s]; }

  Stop stop() const { return stop_; }
  // Whether a width-based search left out a state it found (its leaf is
  // then kCutLeaf): the search is then not complete, whatever stop() says.
  bool pruned() const { return pruned_; }
  // The most commands within which every win is in the graph: every state
  // reached by fewer is in the set and expanded.  So a win of the graph no
  // longer than this is a shortest win, and none shorter than this + 1
  // exists when the graph has none.  INT_MAX for a complete search.
  int KnownWithin() const;
  // Whether every state found was expanded and none was left out.
  bool complete() const { return stop_ == Stop::kComplete && !pruned_; }
  double seconds() const { return seconds_; }
  // Bytes of every table of the search.
  std::size_t bytes() const;
  // Move trees played, and runs of the engine.
  std::uint64_t moves_played() const { return moves_played_; }

  // What some move played spoke, also a move that changed nothing; where
  // the player stood after some step.
  const std::bitset<kMessages + 1>& spoken() const { return spoken_; }
  // What the start of a game spoke.
  const std::bitset<kMessages + 1>& start_spoken() const {
    return start_spoken_;
  }
  const std::bitset<kLocations + 1>& visited() const { return visited_; }
  // MoveRunner::touched of every runner.
  const std::bitset<kObjects + 1>& touched() const { return touched_; }
  // The locations of the cave: with travel entries or a description.
  const std::bitset<kLocations + 1>& cave_locations() const {
    return cave_locations_;
  }

  // A set of words (by their place in commands().words()) or of messages,
  // each a bit.
  using Bits = std::vector<std::uint64_t>;
  const std::vector<Bits>& word_sets() const { return word_sets_; }
  const std::vector<Bits>& message_sets() const { return message_sets_; }

  struct MoveHead {
    int command;
    std::uint32_t words;
    std::uint32_t messages;
    auto operator<=>(const MoveHead&) const = default;
  };
  const std::vector<MoveHead>& heads() const { return heads_; }
  // The tokens before a move's tree.
  static constexpr int kMoveHead = 1;

  // A new runner on this search's database, codec and commands.
  std::unique_ptr<MoveRunner> Runner() const;

 private:
  struct Chunk;
  void Run();
  void ExpandChunk(MoveRunner& runner, Chunk& chunk);
  void Merge(Chunk& chunk);
  static std::uint32_t Intern(const Bits& bits, std::vector<Bits>& sets,
                              std::map<Bits, std::uint32_t>& numbers);
  void AddLeaves(std::span<const std::uint32_t> tree,
                 std::span<const std::uint64_t> keys, std::uint32_t from,
                 std::uint16_t via);

  SearchOptions options_;
  CommandSet commands_;
  std::unique_ptr<Database> search_db_;
  StateCodec codec_;
  StateSet states_;
  std::vector<std::uint32_t> start_;
  std::vector<std::uint32_t> tokens_;
  std::vector<std::uint64_t> offset_;  // size() + 1 once expanded
  std::uint32_t expanded_ = 0;         // states 0 to this are expanded
  std::vector<std::uint32_t> parent_;
  std::vector<std::uint16_t> via_;
  std::vector<std::uint16_t> depth_;
  Stop stop_ = Stop::kComplete;
  std::unique_ptr<Novelty> novelty_;  // for a width-based search
  bool pruned_ = false;
  int cut_depth_ = INT_MAX;  // the least depth of a state left out
  bool won_ = false;         // a goal leaf was merged
  double seconds_ = 0;
  std::uint64_t moves_played_ = 0;
  std::bitset<kMessages + 1> spoken_;
  std::bitset<kMessages + 1> start_spoken_;
  std::bitset<kLocations + 1> visited_;
  std::bitset<kObjects + 1> touched_;
  std::bitset<kLocations + 1> cave_locations_;
  std::vector<Bits> word_sets_;
  std::vector<Bits> message_sets_;
  // Each set's number, by its bits.
  std::map<Bits, std::uint32_t> word_set_numbers_;
  std::map<Bits, std::uint32_t> message_set_numbers_;
  std::vector<MoveHead> heads_;
  std::map<MoveHead, std::uint32_t> head_numbers_;
};

}  // namespace cueva::solve

#endif  // TOOLS_SOLVE_SEARCH_H_
