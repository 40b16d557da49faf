// SPDX-License-Identifier: MIT
#ifndef TOOLS_SOLVE_STATE_SET_H_
#define TOOLS_SOLVE_STATE_SET_H_

// The states the search has found, each once, numbered from 0 in the order
// they were added.
//
// The keys lie one after another in blocks of kBlockStates, so that the set
// never copies them as it grows.  The table that finds a key is open
// addressing with linear probing over 64-bit slots: the upper 32 bits of the
// key's hash and its number + 1 (0 marks an empty slot), so that a probe
// compares keys only when their hashes agree in 32 bits.  It holds at most
// half as many keys as slots; past that it doubles.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace cueva::solve {

class StateSet {
 public:
  static constexpr std::size_t kBlockStates = std::size_t{1} << 16;
  // Numbers are below this (the special leaves of move_runner.h begin
  // there).
  static constexpr std::uint32_t kMaxStates = 0x7FFFFFF0u;

  explicit StateSet(int words);

  // The number of `key`, which is added when it is new (*added then true).
  // When the set holds `limit` states, a new key is not added and kNone is
  // returned.
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  std::uint32_t Insert(std::span<const std::uint64_t> key, bool* added,
                       std::uint32_t limit = kMaxStates);
  // The number of `key`, or kNone.
  std::uint32_t Find(std::span<const std::uint64_t> key) const;

  std::span<const std::uint64_t> operator[](std::uint32_t id) const {
    const std::uint64_t* block = blocks_[id / kBlockStates].get();
    return {block + (id % kBlockStates) * words_, words_};
  }
  std::uint32_t size() const { return size_; }
  // The bytes the keys and the table take.
  std::size_t bytes() const;

 private:
  static std::uint64_t Hash(std::span<const std::uint64_t> key);
  bool Equal(std::uint32_t id, std::span<const std::uint64_t> key) const;
  void Grow();

  std::size_t words_;
  // Sized once for every block there can be, so that a thread reading a
  // key never meets the vector moved by an Insert of another.
  std::vector<std::unique_ptr<std::uint64_t[]>> blocks_;
  std::vector<std::uint64_t> slots_;
  std::uint32_t size_ = 0;
};

}  // namespace cueva::solve

#endif  // TOOLS_SOLVE_STATE_SET_H_
