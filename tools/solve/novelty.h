// SPDX-License-Identifier: MIT
#ifndef TOOLS_SOLVE_NOVELTY_H_
#define TOOLS_SOLVE_NOVELTY_H_

// The novelty of a state, for a width-based search: breadth first, but a
// new state is kept only when it makes something true that no state kept
// before it did.  An atom is one field of the packed state at one value
// (StateCodec::NoveltyFields: the player at a location, an object at a
// place or in a state, a dwarf somewhere, the dwarves' phase); a state of
// width 1 is novel when one of its atoms is new, of width 2 when a pair of
// its atoms is (the player at a location while an object is carried).
//
// Such a search keeps at most as many states as there are atoms (or
// pairs), whatever the size of the cave's space, and reaches every atom
// that a chain of novel states leads to; a goal that needs more than two
// things true at once may lie past what it keeps.  What it does not keep
// the search counts as unknown, never as lost (Explored::pruned).

#include <cstdint>
#include <span>
#include <vector>

#include "tools/solve/state_codec.h"

namespace cueva::solve {

class Novelty {
 public:
  // `width` 1 or 2.
  Novelty(const StateCodec& codec, int width);

  // Whether `key` (a packed state) is novel; its atoms, or pairs, are then
  // recorded as seen.  A state that is not novel changes nothing.
  bool Admit(std::span<const std::uint64_t> key);

  int width() const { return width_; }
  // The atoms there are, and the bytes of what has been seen.
  int atoms() const { return atoms_; }
  std::size_t bytes() const { return seen_.capacity() * sizeof(std::uint64_t); }

 private:
  bool TestAndSet(std::size_t bit);

  int width_;
  std::vector<StateCodec::View> fields_;
  std::vector<int> first_;  // each field's first atom
  int atoms_ = 0;
  std::vector<std::uint64_t> seen_;  // one bit per atom, or per pair
  std::vector<int> scratch_;
};

}  // namespace cueva::solve

#endif  // TOOLS_SOLVE_NOVELTY_H_
