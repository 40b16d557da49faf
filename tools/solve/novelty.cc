// SPDX-License-Identifier: MIT
#include "tools/solve/novelty.h"

#include <cassert>

namespace cueva::solve {

Novelty::Novelty(const StateCodec& codec, int width)
    : width_(width), fields_(codec.NoveltyFields()) {
  assert(width == 1 || width == 2);
  for (const StateCodec::View& f : fields_) {
    first_.push_back(atoms_);
    atoms_ += f.values;
  }
  auto atoms = static_cast<std::size_t>(atoms_);
  std::size_t bits = width == 1 ? atoms : atoms * atoms;
  seen_.assign((bits + 63) / 64, 0);
}

bool Novelty::TestAndSet(std::size_t bit) {
  std::uint64_t& word = seen_[bit / 64];
  std::uint64_t mask = std::uint64_t{1} << (bit % 64);
  bool is_new = (word & mask) == 0;
  word |= mask;
  return is_new;
}

bool Novelty::Admit(std::span<const std::uint64_t> key) {
  scratch_.clear();
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const StateCodec::View& f = fields_[i];
    auto value = static_cast<int>(
        (key[static_cast<std::size_t>(f.word)] >> f.shift) & f.mask);
    scratch_.push_back(first_[i] + value);
  }
  // Every atom or pair is looked at, so that a state found novel records
  // all it makes true; one that is not novel records nothing new anyway.
  bool novel = false;
  auto atoms = static_cast<std::size_t>(atoms_);
  for (std::size_t i = 0; i < scratch_.size(); ++i) {
    auto a = static_cast<std::size_t>(scratch_[i]);
    if (width_ == 1) {
      novel = TestAndSet(a) || novel;
      continue;
    }
    for (std::size_t j = i; j < scratch_.size(); ++j) {
      auto b = static_cast<std::size_t>(scratch_[j]);
      novel = TestAndSet(a * atoms + b) || novel;
    }
  }
  return novel;
}

}  // namespace cueva::solve
