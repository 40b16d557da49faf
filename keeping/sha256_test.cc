// SPDX-License-Identifier: MIT
#include "keeping/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace cueva {
namespace {

// The published test vectors, and lengths around the padding's edges
// (55, 56 and 64 bytes), checked against sha256sum.
TEST(Sha256, KnownDigests) {
  struct Case {
    // A std::string, since the input may hold zero bytes: the last case passes its length, 3,
    // because its literal would otherwise end at its first byte.
    std::string input;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc",
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmno"
       "ijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(55, 'a'),
       "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'),
       "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(64, 'a'),
       "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {std::string("\x00\xff\x80", 3),
       "f742b965f156c10374bc23aea96e3a8aff8facd6fc079defeaa30219ad86f211"},
  };
  for (const Case& c : cases) {
    // Names the case by its length: one input is a million bytes long.
    SCOPED_TRACE(c.input.size());
    EXPECT_EQ(Sha256Hex(c.input), c.digest);
  }
}

// Bytes given in pieces of every size give the digest of the whole (from
// sha256sum).
TEST(Sha256, PiecesMakeTheWhole) {
  std::string input;
  // The cast keeps the low eight bits, so i = 37 gives 259 - 256 = 3; as 7 is odd, the first 256
  // steps give each byte value once.
  for (int i = 0; i < 300; ++i) input += static_cast<char>(i * 7);
  Sha256 whole;
  whole.Update(input);
  const Sha256::Digest kWhole = whole.Finish();
  // Ties the input to a digest from outside; the loop below only compares this class with itself.
  ASSERT_EQ(Sha256Hex(input),
            "9a76b8af8f16f19d60de2b3999c22f9d10be4395c90ea3bfc5eb6cd6254243af");
  // 130 goes just past two 64-byte blocks, so pieces fall short of a block, fill it and overrun
  // it.
  for (std::size_t piece = 1; piece <= 130; ++piece) {
    // A new object for each size, as Finish spends it.
    Sha256 sha;
    for (std::size_t at = 0; at < input.size(); at += piece) {
      // substr shortens the last piece: pieces of 130 start at 0, 130 and 260, and the last has 40
      // bytes.
      sha.Update(std::string_view(input).substr(at, piece));
    }
    Sha256::Digest digest = sha.Finish();
    EXPECT_EQ(digest, kWhole) << "pieces of " << piece;
  }
}

}  // namespace
}  // namespace cueva
