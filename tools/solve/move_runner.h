// SPDX-License-Identifier: MIT
#ifndef TOOLS_SOLVE_MOVE_RUNNER_H_
#define TOOLS_SOLVE_MOVE_RUNNER_H_

// One move of the search: the engine's own turn loop (Step over the
// continuation points) run from a packed state with a command line, up to
// the next command line the game reads, once for every way the choices on
// the way can go.
//
// A choice is a draw of chance, when the draws are chosen (ChanceMode::kAny),
// or the answer to a yes or no question.  A pause is answered kPauseAnswer,
// since any other answer ends the program.  The runner finds every outcome
// by playing the move again from its start with the choices fixed up to a
// point: first with every choice 0, then with the last 0 made 1 and the
// choices after it 0 again, and so on, as one counts in binary.  The
// outcomes then form a tree whose nodes are the choices and whose leaves are
// where the move ends:
//
//   a state    the game waits for a command line again (packed);
//   the goal   the game ended and a new one begins (the default goal), or
//              the player stands at the goal location;
//   ended      the program ended (it does not, as the search answers);
//   stuck      the move ran past its bounds: kMaxSteps steps, kMaxChoices
//              choices on one way, kMaxOutcomes ways;
//   broken     a state the codec has no room for (a fault of the search).
//
// A choice whose two outcomes are the same tree is no node: the tree keeps
// one of them.  So a draw that decides only what is shown, or a question
// whose answer changes nothing, leaves no trace.
//
// A move never ends with a command waiting for its other word (verbnum or
// objnum set, as after a verb alone that wants an object): the runner then
// types kForgetLine, which the engine answers with a message and
// NEW_COMMAND, and the move ends at the command read after it.  Such a
// waiting command is only a command typed over two lines: the next line
// does what the two words typed together do (the object word after a verb,
// the verb after an object), or what it does alone (anything else, once the
// waiting command is forgotten); so every state the player reaches through
// it, he reaches without it, and every state that can wait for a word can
// also be left for the state without it (by kForgetLine).  The search
// counts the lines typed, and a command over two lines is never shorter.

#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "console/chance.h"
#include "console/record_io.h"
#include "engine/game.h"
#include "tools/solve/commands.h"
#include "tools/solve/search_platform.h"
#include "tools/solve/state_codec.h"

namespace cueva::solve {

// What ends the search's moves as a win.  `location` 0: the destination
// that ends a game and starts a new one; otherwise standing at it.
struct Goal {
  int location = 0;
};

// The tokens of a move tree, in prefix order: an inner node is kInnerToken
// with its kind in the low bit (0 a draw, 1 an answer), then its subtree for
// choice 0, then the one for choice 1; a leaf is a state number (the place
// of its key in MoveTree::keys, until the search numbers its states) or one
// of the special leaves.
inline constexpr std::uint32_t kInnerToken = 0x80000000u;
inline constexpr std::uint32_t kAnswerNode = kInnerToken | 1u;
inline constexpr std::uint32_t kDrawNode = kInnerToken;
inline constexpr std::uint32_t kGoalLeaf = 0x7FFFFFF0u;
inline constexpr std::uint32_t kEndedLeaf = 0x7FFFFFF1u;
inline constexpr std::uint32_t kStuckLeaf = 0x7FFFFFF2u;
inline constexpr std::uint32_t kBrokenLeaf = 0x7FFFFFF3u;
// Leaves the search adds: a state it did not add for a bound (max states).
inline constexpr std::uint32_t kCutLeaf = 0x7FFFFFF4u;
// State numbers are below this.
inline constexpr std::uint32_t kFirstSpecialLeaf = kGoalLeaf;

inline bool IsInner(std::uint32_t token) { return (token & kInnerToken) != 0; }
// Whether a leaf token is a state's number.
inline bool IsStateLeaf(std::uint32_t token) {
  return !IsInner(token) && token < kFirstSpecialLeaf;
}

// Where the subtree that begins at `at` ends.
inline std::size_t SubtreeEnd(std::span<const std::uint32_t> tokens,
                              std::size_t at) {
  // An inner node takes the place of one subtree and asks for two.
  for (std::size_t need = 1; need > 0; ++at) {
    if (IsInner(tokens[at])) {
      ++need;
    } else {
      --need;
    }
  }
  return at;
}

struct MoveTree {
  std::vector<std::uint32_t> tokens;
  std::vector<std::uint64_t> keys;  // codec.words() per distinct state leaf
};

// One choice made on the way: its kind and its outcome.
struct Choice {
  bool answer;  // a question's answer (else a draw of chance)
  bool value;   // the draw's comparison holds; the answer is yes
  bool operator==(const Choice&) const = default;
};

// What a line the game reads is, on a way of a move.
enum class LineKind : std::uint8_t {
  kPause,    // a pause answer (kPauseAnswer)
  kForget,   // kForgetLine, which ends a command left waiting
  kCommand,  // the move's command line
  kAnswer,   // the answer to a yes or no question
};

class MoveRunner final : private SearchPlatform::LineSource,
                         private Chance::Chooser {
 public:
  static constexpr int kMaxSteps = 100000;
  static constexpr int kMaxChoices = 24;
  static constexpr int kMaxOutcomes = 4096;

  MoveRunner(const Database& search_db, const StateCodec& codec,
             const CommandSet& commands, Goal goal);
  ~MoveRunner();

  // The tree of the start of a game: from its start pause and instructions
  // question to the first command line read.
  void Start(MoveTree* out);
  // The tree of `command` (an index of the command set) from `state`.
  void Play(std::span<const std::uint64_t> state, int command, MoveTree* out);
  // Whether `command` may change anything from `state`: false when its
  // last word is an object word that does not reach its object there
  // (ObjectWordReaches in engine/handlers.h), so that the engine only says
  // the object is not here.  The search does not play such a command.
  bool MayAct(std::span<const std::uint64_t> state, int command);
  // The same from a game waiting for a command line, every field of it as
  // it is (the game's database is not read: the runner's is played).
  void PlayFrom(const Game& state, int command, MoveTree* out);

  // One way of a move, with the choices fixed: the lines the game reads on
  // it (the command line, pause answers and answers), and where it ends, as
  // a leaf token (a state: 0, with its key in *key).  `state` empty: the
  // start of a game.  With `sequence`, the draws come from the chance
  // source at that place instead of `choices`, and *sequence is where it
  // stands after the move.
  struct Way {
    std::vector<std::string> lines;
    std::vector<LineKind> kinds;  // of each line
    std::uint32_t leaf = kBrokenLeaf;
    std::vector<std::uint64_t> key;
    std::vector<Choice> choices;
  };
  Way Follow(std::span<const std::uint64_t> state, int command,
             const std::vector<Choice>& choices,
             std::optional<std::uint32_t>* sequence = nullptr);

  // The first way of `command` from `state` (empty: the start of a game)
  // that `wanted` accepts, the choice plans tried in the order Play tries
  // them; nullopt when none is accepted.  With `sequence`, the draws come
  // from the chance source at that place, as in Follow, and
  // *sequence_after is where it stands after the way found.
  std::optional<Way> FindWay(
      std::span<const std::uint64_t> state, int command,
      const std::function<bool(const Way&)>& wanted,
      std::optional<std::uint32_t> sequence = std::nullopt,
      std::uint32_t* sequence_after = nullptr);

  // When not null, every point the moves played reach is appended to it.
  void set_trace(std::vector<Point>* trace) { trace_ = trace; }

  // The messages the last move played (Start or Play) spoke on any of its
  // ways; and where the player stood after a step of any move, since the
  // runner was made.
  const std::bitset<kMessages + 1>& move_spoken() const { return move_spoken_; }
  const std::bitset<kLocations + 1>& visited() const { return visited_; }
  // The objects left out of the state (free objects' places, kShownStates)
  // that some move ended with away from where a new game puts them, or not
  // in state 0.
  const std::bitset<kObjects + 1>& touched() const { return touched_; }

 private:
  // How one way of a move ended.
  struct Outcome {
    std::uint32_t leaf = kStuckLeaf;  // a special leaf, or 0 for a state
    std::size_t key_at = 0;           // where its key starts in keys_
    std::vector<Choice> choices;
  };

  // Runs one way from the restored game at `from` with the current plan.
  Outcome Run(std::span<const std::uint64_t> state, Point from);
  Outcome RunRestored(Point from);
  void Enumerate(std::span<const std::uint64_t> state, Point from,
                 MoveTree* out);
  void Build(std::size_t lo, std::size_t hi, std::size_t depth,
             std::vector<std::uint32_t>& tokens, MoveTree* out);
  void Restore(std::span<const std::uint64_t> state);
  void CopyState(const Game& from, Game& to);
  // Who decides the draws of the runner's games: the runner itself with
  // kAny, the game's own sequence with kGame.
  Chance::Chooser* OwnChooser();

  std::string_view NextLine(bool pause) override;
  bool Choose(Chance::Comparison comparison, float threshold) override;
  bool NextChoice(bool answer);

  const StateCodec& codec_;
  const CommandSet& commands_;
  Goal goal_;
  SearchPlatform platform_;
  std::optional<RecordIo> io_;
  std::unique_ptr<Game> game_;
  StateCodec::Binding binding_;
  // The state restored last, and what its Unpack set.
  std::vector<std::uint64_t> restored_;
  StateCodec::Binding::Saved saved_;

  // The way being run.
  const Command* command_ = nullptr;
  const Game* from_game_ = nullptr;  // PlayFrom's game
  std::vector<Point>* trace_ = nullptr;
  bool command_read_ = false;
  bool forget_due_ = false;
  bool forgetting_ = false;  // the forget line was read: speech is not kept
  std::vector<Choice> plan_;
  std::vector<Choice> made_;
  bool too_many_choices_ = false;
  std::vector<std::string>* lines_ = nullptr;  // kept when not null
  std::vector<LineKind>* kinds_ = nullptr;
  std::vector<Outcome> outcomes_;
  std::vector<std::uint64_t> keys_;
  std::bitset<kLocations + 1> visited_;
  std::bitset<kMessages + 1> move_spoken_;
  std::bitset<kObjects + 1> touched_;
  std::vector<int> free_;  // the free objects whose places are left out
};

}  // namespace cueva::solve

#endif  // TOOLS_SOLVE_MOVE_RUNNER_H_
