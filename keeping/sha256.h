// SPDX-License-Identifier: MIT
#ifndef KEEPING_SHA256_H_
#define KEEPING_SHA256_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cueva {

// SHA-256 (FIPS 180-4), enough to fingerprint a data file: bytes go in
// through Update in any pieces, Finish gives the 32-byte digest once.
class Sha256 {
 public:
  using Digest = std::array<std::uint8_t, 32>;

  Sha256();
  void Update(std::string_view bytes);
  // The digest of everything given to Update.  The object is spent after it.
  Digest Finish();

 private:
  void Block(const std::uint8_t* block);

  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> pending_;
  std::size_t pending_size_ = 0;
  std::uint64_t total_ = 0;  // bytes given to Update
};

// The digest of `bytes` in 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace cueva

#endif  // KEEPING_SHA256_H_
