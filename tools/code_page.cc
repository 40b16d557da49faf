/*
 * Converts text between code page 850 and Unicode and folds single code page 850 characters to
 * upper case or to their unaccented letter. Decoding signals failure, or empty input, by a length
 * of 0 and encoding by an empty optional, so callers must test before use.
 */
#include "tools/code_page.h"

#include "console/cp850.h"

namespace cueva::tools {

std::string Utf8Of(std::string_view cp850) {
  std::string out;
  cp850::AppendUtf8(cp850, &out);
  return out;
}

Utf8Char NextUtf8(std::string_view s) {
  if (s.empty()) return {0, 0};
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t length;
  char32_t code;
  char32_t lowest;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, lowest = 0x10000;
  } else {
    return {0, 0};
  }
  if (s.size() < length) return {0, 0};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {0, 0};
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // Refuses values written longer than needed, surrogates and values beyond U+10FFFF: the bytes E0
  // 80 80 give code 0, below the lowest 0x800 for three bytes.
  if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return {0, 0};
  }
  return {code, length};
}

std::optional<char> Cp850Of(char32_t c) {
  char b = cp850::FromUnicode(c);
  // kUnknown is also a real character, so it means failure only if c is not that character itself.
  if (b == cp850::kUnknown && c != static_cast<char32_t>(cp850::kUnknown)) {
    return std::nullopt;
  }
  return b;
}

char UpperCase(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return static_cast<char>(cp850::UpperNonAscii(static_cast<unsigned char>(c)));
}

char PlainLetter(char c) {
  // The base letters of U+00C0 to U+00FF; '-' where a character has none.
  constexpr std::string_view kLatin1 =
      "AAAAAA-CEEEEIIII-NOOOOO--UUUUY--aaaaaa-ceeeeiiii-nooooo--uuuuy-y";
  char32_t u = cp850::kToUnicode[static_cast<unsigned char>(c)];
  if (u < 0xC0 || u > 0xFF) return c;
  char plain = kLatin1[u - 0xC0];
  return plain == '-' ? c : plain;
}

std::string PlainSpelling(std::string_view word) {
  std::string out(word);
  for (char& c : out) c = PlainLetter(c);
  return out;
}

}  // namespace cueva::tools
