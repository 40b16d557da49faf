// SPDX-License-Identifier: MIT
#ifndef ENCODING_CP850_H_
#define ENCODING_CP850_H_

// Code page 850, the one-byte character set of the game, its data file and
// its replies, and how it maps to Unicode for a player whose terminal speaks
// UTF-8.  The table is built into the program: a statically linked program
// cannot load the system's conversion modules.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace cueva::cp850 {

// The Unicode character of every byte.  0x00-0x7F are ASCII; 0x80-0xFF are
// letters with accents, the Spanish marks (0xA8 the inverted question mark,
// 0xAD the inverted exclamation mark), signs and line-drawing characters.
extern const std::array<char32_t, 256> kToUnicode;

// The byte returned for a character that code page 850 cannot hold.
inline constexpr char kUnknown = '?';

// The byte of a Unicode character; kUnknown when the code page has none
// (kUnknown is also the byte of '?' itself).
char FromUnicode(char32_t c);

// The upper-case letter of a lower-case letter outside ASCII whose upper
// case the code page also holds (0xA4 n with tilde gives 0xA5, 0xA0 a with
// acute accent gives 0xB5, ...).  Every other byte, ASCII included, is
// returned unchanged.
unsigned char UpperNonAscii(unsigned char byte);

// Appends the UTF-8 form of code-page-850 bytes to *out.
void AppendUtf8(std::string_view bytes, std::string* out);

// Turns UTF-8 into code page 850 one piece at a time, as the pieces of a
// stream arrive.  A character that the code page cannot hold becomes one
// kUnknown, and so does every byte that is not part of a well-formed UTF-8
// sequence (a stray continuation byte, an overlong form, a surrogate, a
// value above U+10FFFF, a sequence cut short); the scan goes on at the next
// byte.  The bytes of a character still unfinished at the end of a piece are
// held until the next piece.
class Utf8Decoder {
 public:
  // Converts `bytes`, appending the code-page bytes to *out.
  void Decode(std::string_view bytes, std::string* out);
  // The end of the stream: each byte of an unfinished character becomes one
  // kUnknown.
  void Finish(std::string* out);
  // Forgets a held unfinished character.
  void Reset() { held_len_ = 0; }

  // Decodes the well-formed sequence at the start of `s`, which is not
  // empty, or says how it fails: kUnfinished when `s` ends within a sequence
  // well-formed so far.  On kChar, *c and *length are the character and its
  // bytes.
  enum class Step { kChar, kInvalid, kUnfinished };
  static Step Next(std::string_view s, char32_t* c, std::size_t* length);

 private:
  std::array<char, 3> held_{};  // an unfinished sequence: at most 3 bytes
  std::size_t held_len_ = 0;
};

// The code-page bytes of a whole UTF-8 text, as a Utf8Decoder converts it
// given all of it and then its end.
std::string FromUtf8(std::string_view utf8);

}  // namespace cueva::cp850

#endif  // ENCODING_CP850_H_
