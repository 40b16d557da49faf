// SPDX-License-Identifier: MIT
#include "encoding/cp850.h"

#include <cstring>
#include <utility>

namespace cueva::cp850 {

// Converts between code page 850 and Unicode through one table, and reads and writes UTF-8 on
// either side of it. Going out, each byte is looked up in the table and written as UTF-8. Coming
// in, Next takes one sequence apart, and Decode searches the table backwards for the byte. A
// decoder keeps the bytes of an unfinished character between calls to Decode, so Finish must
// follow the last piece or those bytes are lost without a '?'. A second table, built from pairs of
// letters, raises the case of those outside ASCII.
constexpr std::array<char32_t, 256> kToUnicode = [] {
  std::array<char32_t, 256> table{};
  for (char32_t b = 0; b < 0x80; ++b) table[b] = b;
  constexpr char32_t kHigh[128] = {
      0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
      0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
      0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
      0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 98
      0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
      0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
      0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // B0
      0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // B8
      0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // C0
      0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
      0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // D0
      0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // D8
      0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // E0
      0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // E8
      0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // F0
      0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // F8
  };
  // Index 0x24 of kHigh, U+00F1, lands at 0xA4, for example.
  for (std::size_t i = 0; i < 128; ++i) table[0x80 + i] = kHigh[i];
  return table;
}();

char FromUnicode(char32_t c) {
  if (c < 0x80) return static_cast<char>(c);
  // A search of the upper half is enough, as ASCII has been answered above. U+00F1 gives 0xA4;
  // U+20AC is nowhere in the table and gives kUnknown.
  for (std::size_t b = 0x80; b < 0x100; ++b) {
    if (kToUnicode[b] == c) return static_cast<char>(b);
  }
  return kUnknown;
}

namespace {

// Every pair of letters outside ASCII that the code page holds in both
// cases, lower case first.
constexpr std::pair<unsigned char, unsigned char> kCasePairs[] = {
    {0x81, 0x9A}, {0x82, 0x90}, {0x83, 0xB6}, {0x84, 0x8E}, {0x85, 0xB7},
    {0x86, 0x8F}, {0x87, 0x80}, {0x88, 0xD2}, {0x89, 0xD3}, {0x8A, 0xD4},
    {0x8B, 0xD8}, {0x8C, 0xD7}, {0x8D, 0xDE}, {0x91, 0x92}, {0x93, 0xE2},
    {0x94, 0x99}, {0x95, 0xE3}, {0x96, 0xEA}, {0x97, 0xEB}, {0x9B, 0x9D},
    {0xA0, 0xB5}, {0xA1, 0xD6}, {0xA2, 0xE0}, {0xA3, 0xE9}, {0xA4, 0xA5},
    {0xC6, 0xC7}, {0xD0, 0xD1}, {0xE4, 0xE5}, {0xE7, 0xE8}, {0xEC, 0xED},
};

constexpr std::array<unsigned char, 256> kUpper = [] {
  std::array<unsigned char, 256> table{};
  // Every byte first maps to itself, so those that are not the lower half of a pair come back
  // unchanged.
  for (std::size_t b = 0; b < 256; ++b)
    table[b] = static_cast<unsigned char>(b);
  for (auto [lower, upper] : kCasePairs) table[lower] = upper;
  return table;
}();

void AppendUtf8Char(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // U+00F1 becomes C3 B1: 0xF1 >> 6 is 3, and its low six bits are 0x31.
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    // The code page's characters all lie below U+10000.
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    // U+2591 becomes E2 96 91, six bits in each of the last two bytes.
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

unsigned char UpperNonAscii(unsigned char byte) { return kUpper[byte]; }

std::string FromUtf8(std::string_view utf8) {
  Utf8Decoder decoder;
  std::string out;
  decoder.Decode(utf8, &out);
  // Without this, a sequence cut short at the end of the text would vanish instead of giving its
  // '?'s.
  decoder.Finish(&out);
  return out;
}

void AppendUtf8(std::string_view bytes, std::string* out) {
  for (char b : bytes) {
    // The cast keeps bytes from 0x80 up from turning into negative indexes where char is signed.
    AppendUtf8Char(kToUnicode[static_cast<unsigned char>(b)], out);
  }
}

// Writes *c and *length on kChar alone, so a caller that skips a byte on kInvalid must set the
// length to 1 beforehand.
Utf8Decoder::Step Utf8Decoder::Next(std::string_view s, char32_t* c,
                                    std::size_t* length) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char lead = byte(0);
  if (lead < 0x80) {
    *c = lead;
    *length = 1;
    return Step::kChar;
  }
  // The lead byte decides the length and the value bits it carries; the
  // limits of the second byte exclude overlong forms, surrogates and values
  // above U+10FFFF, as UTF-8 requires.
  std::size_t need;
  char32_t value;
  unsigned char low = 0x80, high = 0xBF;
  // C0 and C1 could only begin overlong forms of ASCII, so two-byte leads start at C2.
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 2;
    value = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 3;
    value = lead & 0x0Fu;
    // E0 with a second byte below A0 would encode a value under U+0800, and ED with one above 9F a
    // surrogate.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 4;
    value = lead & 0x07u;
    // F0 below 90 would stay under U+10000, and F4 above 8F would pass U+10FFFF.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return Step::kInvalid;
  }
  for (std::size_t i = 1; i < need; ++i) {
    // Checked only once the earlier bytes have passed, so E2 82 is unfinished while E2 41 is
    // already invalid.
    if (i == s.size()) return Step::kUnfinished;
    unsigned char b = byte(i);
    if (b < low || b > high) return Step::kInvalid;
    // The narrower limits hold for the second byte alone.
    low = 0x80;
    high = 0xBF;
    value = value << 6 | (b & 0x3Fu);
  }
  *c = value;
  *length = need;
  return Step::kChar;
}

void Utf8Decoder::Decode(std::string_view bytes, std::string* out) {
  std::string joined;
  if (held_len_ > 0) {
    // The held bytes go in front of the new piece: C3 held and then B1 arriving decode together as
    // ñ. `joined` must live as long as the loop, because `bytes` now views it.
    joined.assign(held_.data(), held_len_);
    joined.append(bytes);
    bytes = joined;
    // Emptied now that `joined` has the bytes; otherwise Finish could report them a second time.
    held_len_ = 0;
  }
  while (!bytes.empty()) {
    char32_t c = 0;
    std::size_t length = 1;
    switch (Next(bytes, &c, &length)) {
      case Step::kChar: out->push_back(FromUnicode(c)); break;
      case Step::kInvalid: out->push_back(kUnknown); break;
      case Step::kUnfinished:
        // At most three bytes are left here, since the longest sequence has four, so they fit
        // held_.
        std::memcpy(held_.data(), bytes.data(), bytes.size());
        held_len_ = bytes.size();
        return;
    }
    // An invalid sequence advances by one byte, so ED A0 80 gives three '?'s.
    bytes.remove_prefix(length);
  }
}

void Utf8Decoder::Finish(std::string* out) {
  out->append(held_len_, kUnknown);
  // Makes a second Finish add nothing and leaves the decoder ready for another stream.
  held_len_ = 0;
}

}  // namespace cueva::cp850
