// SPDX-License-Identifier: MIT
#include "tools/solve/state_set.h"

#include <algorithm>

namespace cueva::solve {

namespace {

// Must be a power of two: probes wrap by masking with size - 1, and Grow only doubles. From 4096
// slots, the first doubling comes with the 2049th key.
constexpr std::size_t kFirstSlots = 1 << 12;

// Each step can be undone (a shift-xor, or a product with an odd number), so two different inputs
// never mix to the same value.
std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return h;
}

}  // namespace

StateSet::StateSet(int words)
    : words_(static_cast<std::size_t>(words)),
      blocks_(kMaxStates / kBlockStates + 1),
      slots_(kFirstSlots, 0) {}

// Mix(0) is 0, so the constant added after each round keeps runs of zero words stirring the hash.
// The order of the words counts.
std::uint64_t StateSet::Hash(std::span<const std::uint64_t> key) {
  std::uint64_t h = 0x9e3779b97f4a7c15ull;
  for (std::uint64_t w : key) h = Mix(h ^ w) + 0x9e3779b97f4a7c15ull;
  return h;
}

bool StateSet::Equal(std::uint32_t id,
                     std::span<const std::uint64_t> key) const {
  auto stored = (*this)[id];
  return std::equal(key.begin(), key.end(), stored.begin());
}

// The low bits of the hash choose the first slot and the upper 32 are the tag. The probe ends
// because at least half the slots are empty.
std::uint32_t StateSet::Find(std::span<const std::uint64_t> key) const {
  std::uint64_t h = Hash(key);
  std::uint64_t tag = h & 0xFFFFFFFF00000000ull;
  std::size_t mask = slots_.size() - 1;
  for (std::size_t i = static_cast<std::size_t>(h) & mask;;
       i = (i + 1) & mask) {
    std::uint64_t slot = slots_[i];
    if (slot == 0) return kNone;
    auto id = static_cast<std::uint32_t>(slot) - 1;
    if ((slot & 0xFFFFFFFF00000000ull) == tag && Equal(id, key)) return id;
  }
}

std::uint32_t StateSet::Insert(std::span<const std::uint64_t> key, bool* added,
                               std::uint32_t limit) {
  *added = false;
  std::uint64_t h = Hash(key);
  std::uint64_t tag = h & 0xFFFFFFFF00000000ull;
  std::size_t mask = slots_.size() - 1;
  std::size_t i = static_cast<std::size_t>(h) & mask;
  for (;; i = (i + 1) & mask) {
    std::uint64_t slot = slots_[i];
    if (slot == 0) break;
    auto id = static_cast<std::uint32_t>(slot) - 1;
    if ((slot & 0xFFFFFFFF00000000ull) == tag && Equal(id, key)) return id;
  }
  // Checked only after the probe, so a key already held is still found when the set is full.
  if (size_ >= limit || size_ >= kMaxStates) return kNone;
  std::uint32_t id = size_++;
  std::unique_ptr<std::uint64_t[]>& block = blocks_[id / kBlockStates];
  if (block == nullptr) {
    block = std::make_unique<std::uint64_t[]>(kBlockStates * words_);
  }
  std::copy(key.begin(), key.end(), block.get() + (id % kBlockStates) * words_);
  // i is still the empty slot where the probe stopped. Grow must come after this line, since it
  // carries over only what the slots hold.
  slots_[i] = tag | (static_cast<std::uint64_t>(id) + 1);
  *added = true;
  if (static_cast<std::size_t>(size_) * 2 > slots_.size()) Grow();
  return id;
}

void StateSet::Grow() {
  std::vector<std::uint64_t> old(slots_.size() * 2, 0);
  old.swap(slots_);
  std::size_t mask = slots_.size() - 1;
  for (std::uint64_t slot : old) {
    if (slot == 0) continue;
    auto id = static_cast<std::uint32_t>(slot) - 1;
    // A slot keeps only the upper half of the hash, so the low bits that place it are computed
    // again from the stored key. The keys are known to differ, and none are compared.
    std::size_t i = static_cast<std::size_t>(Hash((*this)[id])) & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

// Counts whole blocks, as they are allocated: 65536 states take one block, 65537 take two.
std::size_t StateSet::bytes() const {
  std::size_t blocks = (size_ + kBlockStates - 1) / kBlockStates;
  return blocks * kBlockStates * words_ * sizeof(std::uint64_t) +
         slots_.size() * sizeof(std::uint64_t);
}

}  // namespace cueva::solve
