// SPDX-License-Identifier: MIT
#include "tools/lib/code_page.h"

#include <array>

#include "console/command_reader.h"
#include "encoding/cp850.h"

namespace cueva::tools {

// Converts characters between code page 850 and Unicode, and changes case and strips accents
// within the code page. LowerCase builds its table from UpperCase, so the two cannot drift apart,
// and PlainSpelling replaces byte for byte, so a word keeps its length.
std::string Utf8Of(std::string_view cp850) {
  std::string out;
  cp850::AppendUtf8(cp850, &out);
  return out;
}

Utf8Char NextUtf8(std::string_view s) {
  char32_t code = 0;
  std::size_t length = 0;
  if (s.empty() || cp850::Utf8Decoder::Next(s, &code, &length) !=
                       cp850::Utf8Decoder::Step::kChar) {
    // Empty input ends here too, so a loop that advances by `length` must stop at 0.
    return {0, 0};
  }
  return {code, length};
}

std::optional<char> Cp850Of(char32_t c) {
  char b = cp850::FromUnicode(c);
  // kUnknown is itself a character, so it means a miss only when `c` is something else.
  if (b == cp850::kUnknown && c != static_cast<char32_t>(cp850::kUnknown)) {
    return std::nullopt;
  }
  return b;
}

char UpperCase(char c) {
  // upcase leaves every byte outside ASCII, UpperNonAscii every ASCII one.
  return static_cast<char>(
      cp850::UpperNonAscii(static_cast<unsigned char>(upcase(c))));
}

char LowerCase(char c) {
  static const std::array<char, 256> kLower = [] {
    std::array<char, 256> lower;
    for (int b = 0; b < 256; ++b)
      lower[static_cast<std::size_t>(b)] = static_cast<char>(b);
    // Every byte already maps to itself; this pass overwrites just the entries that are the upper
    // case of another byte.
    for (int b = 0; b < 256; ++b) {
      char l = static_cast<char>(b);
      char u = UpperCase(l);
      if (u != l) lower[static_cast<unsigned char>(u)] = l;
    }
    return lower;
  }();
  return kLower[static_cast<unsigned char>(c)];
}

char PlainLetter(char c) {
  // The base letters of U+00C0 to U+00FF; '-' where a character has none.
  constexpr std::string_view kLatin1 =
      "AAAAAA-CEEEEIIII-NOOOOO--UUUUY--aaaaaa-ceeeeiiii-nooooo--uuuuy-y";
  char32_t u = cp850::kToUnicode[static_cast<unsigned char>(c)];
  if (u < 0xC0 || u > 0xFF) return c;
  // Ñ is U+00D1, index 17, which holds 'N'.
  char plain = kLatin1[u - 0xC0];
  return plain == '-' ? c : plain;
}

std::string PlainSpelling(std::string_view word) {
  std::string out(word);
  for (char& c : out) c = PlainLetter(c);
  return out;
}

}  // namespace cueva::tools
