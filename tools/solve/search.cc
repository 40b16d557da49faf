// SPDX-License-Identifier: MIT
#include "tools/solve/search.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace cueva::solve {

namespace {

// States a thread expands at a time.
constexpr std::uint32_t kChunkStates = 32;

// Whether two trees, each with its keys, are alike.
bool SameTree(const MoveTree& a, const MoveTree& b) {
  // The tokens alone do not tell trees apart: leaves are numbered within each tree, so two moves
  // to different states can both be the single token 0.
  return a.tokens == b.tokens && a.keys == b.keys;
}

}  // namespace

// The expansion of states [first, last): for each state its number of
// moves, then for each move its command, its number of tokens and the
// tokens; the keys of the moves' state leaves follow one another in `keys`,
// and each move's word set and message set in `sets`.
struct Explored::Chunk {
  std::uint32_t first = 0, last = 0;
  std::vector<std::uint32_t> moves;
  std::vector<std::uint64_t> keys;
  std::vector<std::uint64_t> sets;
  std::bitset<kMessages + 1> spoken;  // by every move, kept or not
  // Set by a worker under Run's mutex once the chunk is filled; Run merges the chunk only after
  // seeing it. With one thread it is not used.
  bool done = false;
};

namespace {

constexpr std::size_t kMessageWords = (kMessages + 1 + 63) / 64;

void SetBit(std::vector<std::uint64_t>& bits, std::size_t at) {
  // Bit 70 is bit 6 of the second integer. The vector must already be long enough.
  bits[at / 64] |= std::uint64_t{1} << (at % 64);
}

}  // namespace

Explored::Explored(const Database& db, const SearchOptions& options)
    : options_(options),
      commands_(db),
      search_db_(commands_.SearchDatabase(db)),
      codec_(db, options.chance, commands_.FreePlacesOut()),
      states_(codec_.words()) {
  for (int loc = 1; loc < kLocations; ++loc) {
    if (db.trvfirst[loc] != 0 || db.text.roomlong[loc] != 0 ||
        db.text.roomshort[loc] != 0) {
      cave_locations_.set(loc);
    }
  }
  if (options.width > 0) {
    novelty_ = std::make_unique<Novelty>(codec_, options.width);
  }
  // The whole search runs inside the constructor, so whoever holds an Explored sees a finished
  // graph.
  Run();
}

Explored::~Explored() = default;

std::unique_ptr<MoveRunner> Explored::Runner() const {
  return std::make_unique<MoveRunner>(*search_db_, codec_, commands_,
                                      options_.goal);
}

// A new set gets the next index of `sets`, a known one its old number. Both containers must grow
// together, or the numbers would no longer index `sets`.
std::uint32_t Explored::Intern(const Bits& bits, std::vector<Bits>& sets,
                               std::map<Bits, std::uint32_t>& numbers) {
  auto [it, added] =
      numbers.try_emplace(bits, static_cast<std::uint32_t>(sets.size()));
  if (added) sets.push_back(bits);
  return it->second;
}

// Rewrites a tree from its own leaf numbers to state numbers, at the end of tokens_. It pushes
// exactly one token for each one read, so the tree keeps its shape and length even where a leaf is
// cut.
void Explored::AddLeaves(std::span<const std::uint32_t> tree,
                         std::span<const std::uint64_t> keys,
                         std::uint32_t from, std::uint16_t via) {
  auto words = static_cast<std::size_t>(codec_.words());
  int depth = from == kNoParent ? 0 : depth_[from] + 1;
  for (std::uint32_t t : tree) {
    if (IsInner(t) || t >= kFirstSpecialLeaf) {
      won_ = won_ || t == kGoalLeaf;
      tokens_.push_back(t);
      continue;
    }
    // Leaf t's key is the t-th in `keys`: with 3 words a key, leaf 2 has words 6 to 8.
    auto key = keys.subspan(t * words, words);
    // Novelty is asked only about states not yet in the set, so a state already kept is not cut
    // when another move leads to it.
    if (novelty_ != nullptr && states_.Find(key) == StateSet::kNone &&
        !novelty_->Admit(key)) {
      pruned_ = true;
      cut_depth_ = std::min(cut_depth_, depth);
      tokens_.push_back(kCutLeaf);
      continue;
    }
    bool added = false;
    std::uint32_t id = states_.Insert(key, &added, options_.max_states);
    if (id == StateSet::kNone) {
      // An earlier bound stays the one reported. The search goes on from here: the states already
      // in the set are still expanded.
      if (stop_ == Stop::kComplete) stop_ = Stop::kMaxStates;
      cut_depth_ = std::min(cut_depth_, depth);
      tokens_.push_back(kCutLeaf);
      continue;
    }
    // These tables are indexed by state number, so they grow only with a new state. As depths are
    // merged in order, the depth noted first is also the least.
    if (added) {
      parent_.push_back(from);
      via_.push_back(via);
      depth_.push_back(static_cast<std::uint16_t>(depth));
    }
    tokens_.push_back(id);
  }
}

// Fills the chunk with the moves of its states, leaves still numbered within each tree. State
// numbers are given later, in Merge, which is what lets chunks be expanded in any order.
void Explored::ExpandChunk(MoveRunner& runner, Chunk& chunk) {
  struct Kept {
    MoveTree tree;
    int command;
    Bits words;
    std::bitset<kMessages + 1> spoken;
  };
  // Counts 64-bit integers, not bits: 130 words need (130 + 63) / 64 = 3.
  std::size_t word_bits = (commands_.words().size() + 63) / 64;
  std::vector<std::uint64_t> key;
  std::vector<Kept> kept;
  MoveTree tree;
  for (std::uint32_t s = chunk.first; s < chunk.last; ++s) {
    auto stored = states_[s];
    key.assign(stored.begin(), stored.end());
    kept.clear();
    for (int c = 0; c < commands_.size(); ++c) {
      if (!runner.MayAct(key, c)) continue;
      runner.Play(key, c, &tree);
      // Taken before the move can be dropped below, so a message spoken by a command that changes
      // nothing still counts.
      chunk.spoken |= runner.move_spoken();
      if (tree.tokens.size() == 1 && tree.tokens[0] == 0 && tree.keys == key)
        continue;  // back to the state itself
      auto same = [&](const Kept& k) { return SameTree(k.tree, tree); };
      // Alike trees are sought among this state's moves only. The first command stays the move's
      // command; later ones add just their words and messages.
      auto it = std::find_if(kept.begin(), kept.end(), same);
      if (it == kept.end()) {
        kept.push_back({tree, c, Bits(word_bits, 0), {}});
        it = kept.end() - 1;
      }
      it->spoken |= runner.move_spoken();
      // A motion that finds no way only sets prevloc: its words do not
      // count as used.
      bool prevloc_only = tree.tokens.size() == 1 && tree.tokens[0] == 0 &&
                          codec_.OnlyPrevlocDiffers(tree.keys, key);
      if (prevloc_only) continue;
      const Command& command =
          commands_.commands()[static_cast<std::size_t>(c)];
      // first and second are places in commands().words(); a negative second means the command has
      // no second word.
      SetBit(it->words, static_cast<std::size_t>(command.first));
      if (command.second >= 0) {
        SetBit(it->words, static_cast<std::size_t>(command.second));
      }
    }
    // Merge reads these arrays back in exactly this order, so a change here needs the same change
    // there. A move of 3 tokens takes 5 entries: command, count, tokens.
    chunk.moves.push_back(static_cast<std::uint32_t>(kept.size()));
    for (const Kept& k : kept) {
      chunk.moves.push_back(static_cast<std::uint32_t>(k.command));
      chunk.moves.push_back(static_cast<std::uint32_t>(k.tree.tokens.size()));
      chunk.moves.insert(chunk.moves.end(), k.tree.tokens.begin(),
                         k.tree.tokens.end());
      chunk.keys.insert(chunk.keys.end(), k.tree.keys.begin(),
                        k.tree.keys.end());
      chunk.sets.insert(chunk.sets.end(), k.words.begin(), k.words.end());
      for (std::size_t w = 0; w < kMessageWords; ++w) {
        std::uint64_t bits = 0;
        // The second condition ends the last integer at bit kMessages, past which bitset::test
        // would throw.
        for (std::size_t b = 0; b < 64 && w * 64 + b <= kMessages; ++b) {
          if (k.spoken.test(w * 64 + b)) bits |= std::uint64_t{1} << b;
        }
        chunk.sets.push_back(bits);
      }
    }
  }
}

// Moves a chunk into the graph. It must run on one thread and in chunk order, since it hands out
// state, set and head numbers as it meets them. The three cursors follow the order ExpandChunk
// wrote.
void Explored::Merge(Chunk& chunk) {
  std::size_t at = 0;
  std::size_t key_at = 0;
  std::size_t set_at = 0;
  std::size_t word_bits = (commands_.words().size() + 63) / 64;
  auto words = static_cast<std::size_t>(codec_.words());
  for (std::uint32_t s = chunk.first; s < chunk.last; ++s) {
    std::uint32_t moves = chunk.moves[at++];
    for (std::uint32_t m = 0; m < moves; ++m) {
      auto command = static_cast<std::uint16_t>(chunk.moves[at++]);
      std::uint32_t n = chunk.moves[at++];
      auto tree = std::span(chunk.moves).subspan(at, n);
      at += n;
      // The number of keys is not stored but taken from the highest state leaf: leaves 0, 1, 0, 2
      // mean 3 keys. A tree with no state leaf has none.
      std::size_t distinct = 0;
      for (std::uint32_t t : tree) {
        if (!IsInner(t) && t < kFirstSpecialLeaf) {
          distinct = std::max<std::size_t>(distinct, t + 1);
        }
      }
      Bits word_set(chunk.sets.begin() + static_cast<long>(set_at),
                    chunk.sets.begin() + static_cast<long>(set_at + word_bits));
      set_at += word_bits;
      Bits message_set(
          chunk.sets.begin() + static_cast<long>(set_at),
          chunk.sets.begin() + static_cast<long>(set_at + kMessageWords));
      set_at += kMessageWords;
      MoveHead head{command, Intern(word_set, word_sets_, word_set_numbers_),
                    Intern(message_set, message_sets_, message_set_numbers_)};
      auto [it, added] = head_numbers_.try_emplace(
          head, static_cast<std::uint32_t>(heads_.size()));
      if (added) heads_.push_back(head);
      // The head's number goes in before AddLeaves appends the tree, the order in which a state's
      // moves are read.
      tokens_.push_back(it->second);
      AddLeaves(tree, std::span(chunk.keys).subspan(key_at, distinct * words),
                s, command);
      key_at += distinct * words;
    }
    // One entry after each state closes its range; with the 0 pushed in Run, state s has tokens
    // offset_[s] up to offset_[s + 1].
    offset_.push_back(tokens_.size());
    ++expanded_;
  }
  spoken_ |= chunk.spoken;
  chunk.moves = {};
  chunk.keys = {};
  chunk.sets = {};
}

void Explored::Run() {
  auto started = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                         started)
        .count();
  };
  int threads = std::max(1, options_.threads);
  std::vector<std::unique_ptr<MoveRunner>> runners;
  for (int i = 0; i < threads; ++i) runners.push_back(Runner());

  MoveTree start;
  if (options_.from.empty()) {
    runners[0]->Start(&start);
    start_spoken_ = runners[0]->move_spoken();
    spoken_ |= start_spoken_;
  } else {
    start.tokens = {0};
    start.keys = options_.from;
  }
  // AddLeaves writes to tokens_, so the start's tree is built there, copied to start_ and cleared
  // away; the moves of state 0 then begin at offset 0.
  tokens_.clear();
  AddLeaves(start.tokens, start.keys, kNoParent, kStartMove);
  start_ = tokens_;
  tokens_.clear();
  offset_.push_back(0);

  // The chunks of the depth being expanded, and the workers' hand-off.
  std::vector<Chunk> chunks;
  std::mutex mutex;
  std::condition_variable work_ready, chunk_done;
  std::atomic<std::size_t> next_chunk{0};
  std::atomic<bool> halt{false};
  std::uint64_t generation = 0;
  int active = 0;  // workers inside `work`
  bool quit = false;

  auto work = [&](MoveRunner& runner) {
    for (;;) {
      std::size_t i = next_chunk.fetch_add(1);
      // After a halt a worker still finishes the chunk it has, but takes no other.
      if (i >= chunks.size() || halt) return;
      ExpandChunk(runner, chunks[i]);
      std::lock_guard lock(mutex);
      chunks[i].done = true;
      chunk_done.notify_all();
    }
  };
  std::vector<std::thread> workers;
  if (threads > 1) {
    for (int i = 0; i < threads; ++i) {
      workers.emplace_back([&, i] {
        std::uint64_t seen = 0;
        for (;;) {
          {
            std::unique_lock lock(mutex);
            // Comparing generations lets a worker that was busy at the notify still see the new
            // depth, and keeps a stray wakeup from running an old one again.
            work_ready.wait(lock, [&] { return quit || generation != seen; });
            if (quit) return;
            seen = generation;
            // Counted under the same lock that saw the generation, so Run cannot replace the
            // chunks between the two.
            ++active;
          }
          work(*runners[static_cast<std::size_t>(i)]);
          std::lock_guard lock(mutex);
          --active;
          chunk_done.notify_all();
        }
      });
    }
  }

  std::uint32_t begin = 0;
  // The first bound met is the one reported, but for time, which ends the
  // search where it is.
  auto stopped = [&](Stop why) {
    if (stop_ == Stop::kComplete || why == Stop::kMaxSeconds) stop_ = why;
  };
  for (int depth = 0; begin < states_.size() && !halt; ++depth) {
    // Fixed before expanding: merging adds states of the next depth behind `end`, and they must
    // wait for their turn.
    std::uint32_t end = states_.size();
    // depth_ holds 16 bits, so whatever max_depth allows, states of depth 0xFFFF are not expanded.
    if (depth >= std::min(options_.max_depth, 0xFFFF)) {
      stopped(Stop::kMaxDepth);
      break;
    }
    {
      std::unique_lock lock(mutex);
      // A worker past its last chunk may still be looking at next_chunk and chunks, so they are
      // replaced only when none is inside `work`.
      chunk_done.wait(lock, [&] { return active == 0; });
      // Rounded up: 70 states make 3 chunks, of 32, 32 and 6.
      chunks.assign((end - begin + kChunkStates - 1) / kChunkStates, Chunk{});
      for (std::size_t i = 0; i < chunks.size(); ++i) {
        chunks[i].first = begin + static_cast<std::uint32_t>(i) * kChunkStates;
        chunks[i].last = std::min(end, chunks[i].first + kChunkStates);
      }
      next_chunk = 0;
      ++generation;
    }
    if (threads > 1) work_ready.notify_all();
    for (std::size_t i = 0; i < chunks.size(); ++i) {
      if (threads == 1) {
        ExpandChunk(*runners[0], chunks[i]);
      } else {
        std::unique_lock lock(mutex);
        chunk_done.wait(lock, [&] { return chunks[i].done; });
      }
      // Chunks are merged in order while workers go on with later ones, so one slow chunk holds up
      // the merging but not the expanding.
      Merge(chunks[i]);
      // The time is looked at once a chunk, after its merge, so at least one chunk is merged
      // however small the limit.
      if (elapsed() > options_.max_seconds) {
        stopped(Stop::kMaxSeconds);
        halt = true;
        break;
      }
    }
    if (threads > 1) {
      // Every worker is done with this depth's chunks before they go.
      std::unique_lock lock(mutex);
      for (std::size_t i = 0; i < chunks.size(); ++i) {
        if (halt) break;
        chunk_done.wait(lock, [&] { return chunks[i].done; });
      }
    }
    begin = end;
    // When the depth added no state there is nothing left to search, and the stop stays kComplete
    // even with a win.
    if (options_.stop_at_win && won_ && begin < states_.size()) {
      stopped(Stop::kWinFound);
      break;
    }
  }
  {
    std::lock_guard lock(mutex);
    quit = true;
    halt = true;
  }
  work_ready.notify_all();
  for (std::thread& t : workers) t.join();
  // Read only after the join, when no thread uses a runner any more.
  for (const auto& runner : runners) {
    visited_ |= runner->visited();
    touched_ |= runner->touched();
  }
  seconds_ = elapsed();
}

int Explored::KnownWithin() const {
  // States are numbered depth by depth, so the first one not expanded is also the least deep. If
  // it lies at depth 7 and a state was cut at depth 6, the answer is 6.
  int unexpanded = expanded_ < size() ? depth_[expanded_] : INT_MAX;
  return std::min(unexpanded, cut_depth_);
}

std::size_t Explored::bytes() const {
  return states_.bytes() + tokens_.capacity() * sizeof(std::uint32_t) +
         offset_.capacity() * sizeof(std::uint64_t) +
         parent_.capacity() * sizeof(std::uint32_t) +
         via_.capacity() * sizeof(std::uint16_t) +
         depth_.capacity() * sizeof(std::uint16_t) +
         heads_.capacity() * sizeof(MoveHead) +
         (word_sets_.size() + message_sets_.size()) * 64 +
         (novelty_ != nullptr ? novelty_->bytes() : 0);
}

}  // namespace cueva::solve
