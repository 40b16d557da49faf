// SPDX-License-Identifier: MIT
#ifndef TOOLS_LIB_CODE_PAGE_H_
#define TOOLS_LIB_CODE_PAGE_H_

// Code page 850 for the author tools: the data file holds it, one byte a
// character; a cave's source, a map and a report are UTF-8.  The tables are
// the game's own (encoding/cp850.h).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cueva::tools {

// The code-page bytes as UTF-8.
std::string Utf8Of(std::string_view cp850);

// One character of UTF-8 at the start of `s`: its code point and how many
// bytes it takes.  `length` is 0 when the bytes there are not well-formed
// UTF-8 (a stray continuation byte, an overlong form, a surrogate, a
// sequence cut short, a value above U+10FFFF).
struct Utf8Char {
  char32_t code;
  std::size_t length;
};
Utf8Char NextUtf8(std::string_view s);

// The byte of a character in code page 850; nullopt when it has none.
std::optional<char> Cp850Of(char32_t c);

// The upper-case form of a code-page character: a to z, and each letter
// outside ASCII whose upper case the code page also holds.  Every other
// byte is returned as it is.
char UpperCase(char c);
// Whether the character is a lower-case letter with an upper case in the
// code page: a typed word never holds it, since the game upper-cases.
inline bool IsLowerCase(char c) { return UpperCase(c) != c; }
// The lower-case letter whose upper case is `c`; `c` itself when there is
// none.  UpperCase(LowerCase(c)) is always c.
char LowerCase(char c);

// The letter without its accent or tilde (Á and À give A, Ñ gives N, ü
// gives u); every other character as it is.
char PlainLetter(char c);
// The word in plain letters, character by character.
std::string PlainSpelling(std::string_view word);
inline bool HasAccent(std::string_view word) {
  return PlainSpelling(word) != word;
}

}  // namespace cueva::tools

#endif  // TOOLS_LIB_CODE_PAGE_H_
