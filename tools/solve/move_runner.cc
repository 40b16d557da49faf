// SPDX-License-Identifier: MIT
#include "tools/solve/move_runner.h"

#include <algorithm>
#include <cassert>

#include "engine/gruf4-31.h"
#include "engine/handlers.h"

namespace cueva::solve {

// Plays a move of the engine once for each way its choices can go and folds the ways into a tree.
// Start, Play and PlayFrom set the command and call Enumerate, which runs the ways through Restore
// and RunRestored and then has Build make the tokens. During a way the engine calls back into
// NextLine for lines and Choose for draws, and both take their values from plan_ and note them in
// made_. One game and one set of working vectors serve all of this, so a runner plays one move at
// a time.
MoveRunner::MoveRunner(const Database& search_db, const StateCodec& codec,
                       const CommandSet& commands, Goal goal)
    : codec_(codec), commands_(commands), goal_(goal), platform_(*this) {
  io_.emplace(platform_);
  io_->ConnectStandardUnits();
  game_ = std::make_unique<Game>(*io_);
  game_->db = search_db;
  binding_ = codec_.Bind(*game_);
  if (codec_.free_places_out()) free_ = FreeObjects();
  // The fields that no command changes (roomflag, objfix) as every game
  // has them.
  newgame(game_->w);
  game_->chance.set_chooser(OwnChooser());
}

MoveRunner::~MoveRunner() = default;

Chance::Chooser* MoveRunner::OwnChooser() {
  return codec_.mode() == ChanceMode::kAny ? this : nullptr;
}

// Copies field by field because the runner's game keeps its own database. The chooser is set again
// after the chance source is copied, so that this runner decides the draws. Clearing restored_
// makes the next packed state go through a full Unpack, since saved_ no longer fits what the game
// holds.
void MoveRunner::CopyState(const Game& from, Game& to) {
  to.w = from.w;
  to.chance = from.chance;
  to.chance.set_chooser(OwnChooser());
  to.here = from.here;
  to.dest = from.dest;
  to.prevloc = from.prevloc;
  to.darkflag = from.darkflag;
  to.failcount = from.failcount;
  to.wordnum = from.wordnum;
  to.verbnum = from.verbnum;
  to.objnum = from.objnum;
  to.twowords = from.twowords;
  to.msgnum = from.msgnum;
  to.word1 = from.word1;
  to.word2 = from.word2;
  to.word1tail = from.word1tail;
  to.forced_search = from.forced_search;
  to.forced_chain = from.forced_chain;
  restored_.clear();
}

// Only the last word counts: a verb with an object word is tested, an object word with a verb
// after it passes at once. The test reads the live game, hence the Restore; a Play of the same
// state afterwards takes the shorter Load.
bool MoveRunner::MayAct(std::span<const std::uint64_t> state, int command) {
  const Command& c = commands_.commands()[static_cast<std::size_t>(command)];
  int last = c.second >= 0 ? c.second : c.first;
  WordCode code =
      DecodeWordCode(commands_.words()[static_cast<std::size_t>(last)].code);
  if (code.kind != kObjectClass) return true;
  Restore(state);
  return ObjectWordReaches(*game_, code.number);
}

void MoveRunner::PlayFrom(const Game& state, int command, MoveTree* out) {
  from_game_ = &state;
  command_ = &commands_.commands()[static_cast<std::size_t>(command)];
  Enumerate({}, Point::MORE_COMMAND, out);
  from_game_ = nullptr;
}

void MoveRunner::Restore(std::span<const std::uint64_t> state) {
  Game& g = *game_;
  // Tested before the empty state, because PlayFrom also passes an empty key, which would
  // otherwise mean the program's start.
  if (from_game_ != nullptr) {
    CopyState(*from_game_, g);
    return;
  }
  if (state.empty()) {
    // The program's start: the world all zero, as newgame finds it.
    g.w = World{};
    g.chance = Chance{};
    g.chance.set_chooser(OwnChooser());
    g.here = g.dest = g.prevloc = g.darkflag = g.failcount = 0;
    g.wordnum = g.verbnum = g.objnum = g.twowords = g.msgnum = 0;
    g.forced_search = false;
    g.forced_chain = 0;
    restored_.clear();
    return;
  }
  // The commands of a state are played one after another from it: what
  // the Unpack of the first set is set again for the others.
  if (std::equal(state.begin(), state.end(), restored_.begin(),
                 restored_.end())) {
    binding_.Load(saved_);
    return;
  }
  binding_.Unpack(state);
  binding_.Save(&saved_);
  restored_.assign(state.begin(), state.end());
}

// The order of the cases matters: a pause never uses up the command, and a due forget line goes
// before anything else. At the start of a game command_read_ is already true, so command_, null
// there, is not touched and each read that is no pause counts as a question.
std::string_view MoveRunner::NextLine(bool pause) {
  std::string_view line;
  LineKind kind = LineKind::kAnswer;
  if (pause) {
    line = kPauseAnswer;
    kind = LineKind::kPause;
  } else if (forget_due_) {
    // The message the line speaks is the search's, not the move's.
    forget_due_ = false;
    // What the move itself spoke is kept before the platform forgets it, since RunRestored adds no
    // speech once forgetting_ is set.
    move_spoken_ |= platform_.spoken();
    platform_.Forget();
    forgetting_ = true;
    line = kForgetLine;
    kind = LineKind::kForget;
  } else if (!command_read_) {
    command_read_ = true;
    line = command_->line;
    kind = LineKind::kCommand;
  } else {
    line = NextChoice(true) ? kYesAnswer : kNoAnswer;
  }
  if (lines_ != nullptr) {
    lines_->emplace_back(line);
    kinds_->push_back(kind);
  }
  return line;
}

bool MoveRunner::Choose(Chance::Comparison /*comparison*/,
                        float /*threshold*/) {
  return NextChoice(false);
}

// Draws and answers share one numbering, the order in which the engine asks. Past the end of the
// plan each choice is 0, so a plan fixes only the beginning of a way. The same beginning must lead
// to the same kinds of choice, which the assert checks.
bool MoveRunner::NextChoice(bool answer) {
  std::size_t i = made_.size();
  bool value = false;
  if (i < plan_.size()) {
    assert(plan_[i].answer == answer);
    value = plan_[i].value;
  } else if (i >= static_cast<std::size_t>(kMaxChoices)) {
    // The engine is in the middle of a step and needs a value, so the 25th choice only sets a
    // flag; the loop in RunRestored stops after that step.
    too_many_choices_ = true;
  }
  made_.push_back({answer, value});
  return value;
}

MoveRunner::Outcome MoveRunner::Run(std::span<const std::uint64_t> state,
                                    Point from) {
  Restore(state);
  return RunRestored(from);
}

// Kept apart from Restore so that Follow can set the chance source in between. The leaf begins as
// kStuckLeaf, so running out of steps needs no case of its own.
MoveRunner::Outcome MoveRunner::RunRestored(Point from) {
  Game& g = *game_;
  made_.clear();
  too_many_choices_ = false;
  forget_due_ = false;
  forgetting_ = false;
  platform_.Forget();
  bool forgot = false;
  command_read_ = from != Point::MORE_COMMAND;
  Outcome o;
  try {
    Point p = from;
    for (int step = 0; step < kMaxSteps && !too_many_choices_; ++step) {
      Point next = Step(g, p);
      if (trace_ != nullptr) trace_->push_back(next);
      if (g.here >= 1 && g.here <= kLocations) visited_.set(g.here);
      // Only the point reached is compared, so a run that begins at GAME_START is not a win by
      // itself.
      bool won = goal_.location == 0 ? next == Point::GAME_START
                                     : g.here == goal_.location;
      if (won) {
        o.leaf = kGoalLeaf;
        break;
      }
      // The loop then continues from MORE_COMMAND, where NextLine gives the forget line. This
      // happens once per way; the next arrival at MORE_COMMAND packs the state whatever is
      // waiting.
      if (next == Point::MORE_COMMAND && !forgot &&
          (g.verbnum != 0 || g.objnum != 0)) {
        // A command left waiting for its other word is forgotten.
        forget_due_ = forgot = true;
      } else if (next == Point::MORE_COMMAND) {
        // An offset and not a pointer, since keys_ may move as later ways add their keys.
        o.key_at = keys_.size();
        keys_.resize(keys_.size() + static_cast<std::size_t>(codec_.words()));
        std::string why;
        bool packed = binding_.Pack(std::span(keys_).subspan(o.key_at), &why);
        o.leaf = packed ? 0 : kBrokenLeaf;
        break;
      }
      p = next;
    }
  } catch (const ProcessEnd&) {
    o.leaf = kEndedLeaf;
    // What the record layer held of the way is dropped with it.
    io_.emplace(platform_);
    io_->ConnectStandardUnits();
  }
  // Replaces whatever leaf the last step gave, even the goal, because a value past the limit was
  // no planned choice.
  if (too_many_choices_) o.leaf = kStuckLeaf;
  if (!forgetting_) move_spoken_ |= platform_.spoken();
  for (int obj : free_) {
    if (g.w.objloc[obj] != iplt[obj]) touched_.set(obj);
  }
  for (int obj : kShownStates) {
    if (g.w.objstate[obj] != 0) touched_.set(obj);
  }
  o.choices = made_;
  return o;
}

// Ways come out in binary order, 0 before 1 at each choice, and Build relies on that. If a first
// choice of 0 leads to a second one and 1 does not, the plans are empty, then 0 1, then 1, and the
// outcomes are 00, 01, 1.
void MoveRunner::Enumerate(std::span<const std::uint64_t> state, Point from,
                           MoveTree* out) {
  outcomes_.clear();
  keys_.clear();
  plan_.clear();
  move_spoken_.reset();
  out->tokens.clear();
  out->keys.clear();
  for (;;) {
    // Exactly 4096 ways are allowed; one more turns the whole move into a single stuck leaf. Build
    // has not run yet, so no tokens or keys need to be taken back.
    if (outcomes_.size() == static_cast<std::size_t>(kMaxOutcomes)) {
      out->tokens.push_back(kStuckLeaf);
      return;
    }
    outcomes_.push_back(Run(state, from));
    const Outcome& o = outcomes_.back();
    if (o.choices.size() > static_cast<std::size_t>(kMaxChoices)) {
      out->tokens.push_back(kStuckLeaf);
      return;
    }
    // The next way: the last choice 0 made 1, the choices after it dropped.
    plan_ = o.choices;
    while (!plan_.empty() && plan_.back().value) plan_.pop_back();
    if (plan_.empty()) break;
    plan_.back().value = true;
  }
  Build(0, outcomes_.size(), 0, out->tokens, out);
}

// The outcomes from lo up to hi, at least one, agree in their first `depth` choices. Enumerate
// plays both values of each choice, so both halves of a split hold at least one outcome.
void MoveRunner::Build(std::size_t lo, std::size_t hi, std::size_t depth,
                       std::vector<std::uint32_t>& tokens, MoveTree* out) {
  const Outcome& first = outcomes_[lo];
  if (hi - lo == 1 && first.choices.size() == depth) {
    if (first.leaf != 0) {
      tokens.push_back(first.leaf);
      return;
    }
    auto words = static_cast<std::size_t>(codec_.words());
    auto key = std::span(keys_).subspan(first.key_at, words);
    std::size_t n = out->keys.size() / words;
    std::size_t i = 0;
    while (i < n &&
           !std::equal(key.begin(), key.end(),
                       out->keys.begin() + static_cast<long>(i * words)))
      ++i;
    // Equal states get one number, so comparing the token lists below is enough to tell whether
    // two subtrees are the same.
    if (i == n) out->keys.insert(out->keys.end(), key.begin(), key.end());
    tokens.push_back(static_cast<std::uint32_t>(i));
    return;
  }
  // Every way here made this choice: the 0s come first.
  std::size_t mid = lo;
  while (mid < hi && !outcomes_[mid].choices[depth].value) ++mid;
  std::vector<std::uint32_t> zero, one;
  Build(lo, mid, depth + 1, zero, out);
  Build(mid, hi, depth + 1, one, out);
  // The subtrees are folded first, so a fold can spread upwards. Outcomes A, A, B, B of two
  // choices give 0 and 1 below, then one node with the leaves 0 and 1; if all four are A, a single
  // leaf 0 remains.
  if (zero == one) {
    tokens.insert(tokens.end(), zero.begin(), zero.end());
    return;
  }
  tokens.push_back(first.choices[depth].answer ? kAnswerNode : kDrawNode);
  tokens.insert(tokens.end(), zero.begin(), zero.end());
  tokens.insert(tokens.end(), one.begin(), one.end());
}

void MoveRunner::Start(MoveTree* out) {
  command_ = nullptr;
  Enumerate({}, Point::GAME_START, out);
}

void MoveRunner::Play(std::span<const std::uint64_t> state, int command,
                      MoveTree* out) {
  command_ = &commands_.commands()[static_cast<std::size_t>(command)];
  Enumerate(state, Point::MORE_COMMAND, out);
}

// An empty state means the start of a game, and `command` is then ignored. With a sequence the
// runner is not asked for draws, so `choices` must hold answers only.
MoveRunner::Way MoveRunner::Follow(std::span<const std::uint64_t> state,
                                   int command,
                                   const std::vector<Choice>& choices,
                                   std::optional<std::uint32_t>* sequence) {
  Way way;
  command_ = state.empty()
                 ? nullptr
                 : &commands_.commands()[static_cast<std::size_t>(command)];
  plan_ = choices;
  keys_.clear();
  lines_ = &way.lines;
  kinds_ = &way.kinds;
  Point from = state.empty() ? Point::GAME_START : Point::MORE_COMMAND;
  Outcome o;
  if (sequence != nullptr && sequence->has_value()) {
    Restore(state);
    // Must follow Restore, which for an empty state puts in a new chance source and would undo
    // both settings.
    game_->chance.set_chooser(nullptr);
    game_->chance.set_state(**sequence);
    o = RunRestored(from);
    **sequence = game_->chance.state();
    // Restoring a packed state does not set the chooser here, so it is given back for the moves
    // played later.
    game_->chance.set_chooser(OwnChooser());
  } else {
    o = Run(state, from);
  }
  // Both pointed into the local `way`, and later moves must not write there.
  lines_ = nullptr;
  kinds_ = nullptr;
  way.leaf = o.leaf;
  way.choices = o.choices;
  if (o.leaf == 0) {
    auto words = static_cast<std::size_t>(codec_.words());
    way.key.assign(keys_.begin() + static_cast<long>(o.key_at),
                   keys_.begin() + static_cast<long>(o.key_at + words));
  }
  return way;
}

std::optional<MoveRunner::Way> MoveRunner::FindWay(
    std::span<const std::uint64_t> state, int command,
    const std::function<bool(const Way&)>& wanted,
    std::optional<std::uint32_t> sequence, std::uint32_t* sequence_after) {
  std::vector<Choice> plan;
  for (int tries = 0; tries < kMaxOutcomes; ++tries) {
    // Each try starts from the same place in the sequence, so Follow gets a fresh copy to move on;
    // between tries only the answers differ. Without a sequence the copy is empty and the plan
    // decides the draws too.
    std::optional<std::uint32_t> place = sequence;
    Way way = Follow(state, command, plan, &place);
    if (wanted(way)) {
      if (sequence_after != nullptr && place) *sequence_after = *place;
      return way;
    }
    plan = way.choices;
    while (!plan.empty() && plan.back().value) plan.pop_back();
    if (plan.empty()) break;
    plan.back().value = true;
  }
  return std::nullopt;
}

}  // namespace cueva::solve
