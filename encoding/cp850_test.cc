// SPDX-License-Identifier: MIT
#include "encoding/cp850.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace cueva::cp850 {
namespace {

// One conversion of the system's iconv, from scratch for every input.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The converted bytes; nullopt when iconv refuses the input.
  std::optional<std::string> operator()(std::string in) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char out[16];
    char* in_at = in.data();
    std::size_t in_left = in.size();
    char* out_at = out;
    std::size_t out_left = sizeof out;
    if (iconv(cd_, &in_at, &in_left, &out_at, &out_left) ==
            static_cast<std::size_t>(-1) ||
        in_left != 0) {
      return std::nullopt;
    }
    return std::string(out, static_cast<std::size_t>(out_at - out));
  }

 private:
  iconv_t cd_;
};

std::string Utf32(char32_t c) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(c >> (8 * i));
  return bytes;
}

char32_t FromUtf32(const std::string& bytes) {
  char32_t c = 0;
  for (int i = 3; i >= 0; --i) {
    c = c << 8 | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
  }
  return c;
}

std::string Byte(int b) { return std::string(1, static_cast<char>(b)); }

#define REQUIRE_ICONV(conversion)                                 \
  if (!(conversion).ok()) {                                       \
    GTEST_SKIP() << "the system's iconv has no CP850 (its gconv " \
                    "modules are missing): "                      \
                 << std::strerror(errno);                         \
  }

// Every byte, to Unicode and to UTF-8, as the system's CP850 has it; and
// the UTF-8 of every byte decodes to that byte again.
TEST(Cp850, EveryByteConvertsAsIconvHasIt) {
  Iconv to_utf32("UTF-32LE", "CP850");
  Iconv to_utf8("UTF-8", "CP850");
  REQUIRE_ICONV(to_utf32);
  REQUIRE_ICONV(to_utf8);
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE("byte " + std::to_string(b));
    std::optional<std::string> utf32 = to_utf32(Byte(b));
    std::optional<std::string> utf8 = to_utf8(Byte(b));
    ASSERT_TRUE(utf32 && utf32->size() == 4 && utf8);
    EXPECT_EQ(std::uint32_t{kToUnicode[static_cast<std::size_t>(b)]},
              std::uint32_t{FromUtf32(*utf32)});
    std::string ours;
    AppendUtf8(Byte(b), &ours);
    EXPECT_EQ(ours, *utf8);
    Utf8Decoder decoder;
    std::string back;
    decoder.Decode(*utf8, &back);
    EXPECT_EQ(back, Byte(b));
  }
}

// Every Unicode character to the code page as the system's CP850 has it:
// its byte, or '?' where iconv finds none.
TEST(Cp850, EveryCharacterFindsItsByteAsIconvDoes) {
  Iconv from_utf32("CP850", "UTF-32LE");
  REQUIRE_ICONV(from_utf32);
  int held = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;  // not characters
    // Refused, or dropped without a word as glibc does with the tag
    // characters U+E0000-U+E007F: no byte.
    std::string byte = from_utf32(Utf32(c)).value_or("");
    ASSERT_LE(byte.size(), 1u) << "U+" << std::hex << std::uint32_t{c};
    char expected = byte.empty() ? kUnknown : byte[0];
    ASSERT_EQ(FromUnicode(c), expected) << "U+" << std::hex << std::uint32_t{c};
    if (!byte.empty()) ++held;
  }
  EXPECT_EQ(held, 256);
}

// The upper-case partner of each letter outside ASCII, by Unicode's own
// case mapping: where both cases are in the code page, the lower one is
// raised; nothing else changes, ASCII included.
TEST(Cp850, UpperNonAsciiRaisesEveryPairOfTheCodePage) {
  locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  if (unicode == locale_t{}) {
    GTEST_SKIP() << "no C.UTF-8 locale for Unicode's case mapping";
  }
  int pairs = 0;
  for (int b = 0; b < 256; ++b) {
    auto byte = static_cast<unsigned char>(b);
    char32_t lower = kToUnicode[byte];
    auto upper =
        static_cast<char32_t>(towupper_l(static_cast<wint_t>(lower), unicode));
    unsigned char expected = byte;
    if (b >= 0x80 && upper != lower &&
        static_cast<char32_t>(
            towlower_l(static_cast<wint_t>(upper), unicode)) == lower &&
        FromUnicode(upper) != kUnknown) {
      expected = static_cast<unsigned char>(FromUnicode(upper));
      ++pairs;
    }
    EXPECT_EQ(UpperNonAscii(byte), expected) << "byte " << b;
  }
  freelocale(unicode);
  EXPECT_EQ(pairs, 30);
}

// What the decoder makes of UTF-8, whole and cut into pieces at every
// place: a character is never split, never dropped, never more than one
// '?'.
TEST(Utf8Decoder, ConvertsWholeAndInPieces) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string cp850;
  };
  const std::vector<Case> cases = {
      {"ASCII, control bytes and NUL", std::string("go\n\t\x7f\0z", 7),
       std::string("go\n\t\x7f\0z", 7)},
      {"the Spanish letters and marks", "¿Oño? ¡Sí! ÁÉÍÓÚÑÜ",
       "\xA8O\xA4o? \xADS\xA1! \xB5\x90\xD6\xE0\xE9\xA5\x9A"},
      {"two-byte and three-byte characters the code page holds", "ø ƒ ░ ■ ‗",
       "\x9B \x9F \xB0 \xFE \xF2"},
      {"a character the code page lacks is one '?'", "a€b✓c😀d", "a?b?c?d"},
      {"a C1 control is not in the code page", "\xC2\x85", "?"},
      {"stray continuation bytes", "\x80\xBFz", "??z"},
      {"bytes that never begin a character", "\xC0\xC1\xF5\xFF", "????"},
      {"an overlong form", "\xC0\xAF\xE0\x80\xAF", "?????"},
      {"a surrogate", "\xED\xA0\x80", "???"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "????"},
      {"a sequence cut short by another character", "\xE2\x82Z\xC3", "??Z?"},
      {"a sequence cut short by the line end", "\xF0\x9F\x98\n", "???\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      Utf8Decoder decoder;
      std::string out;
      decoder.Decode(c.utf8, &out);
      decoder.Finish(&out);
      EXPECT_EQ(out, c.cp850);
    }
    for (std::size_t cut = 1; cut < c.utf8.size(); ++cut) {
      Utf8Decoder decoder;
      std::string out;
      decoder.Decode(std::string_view(c.utf8).substr(0, cut), &out);
      decoder.Decode(std::string_view(c.utf8).substr(cut), &out);
      decoder.Finish(&out);
      EXPECT_EQ(out, c.cp850) << "cut after byte " << cut;
    }
    Utf8Decoder decoder;
    std::string out;
    for (char b : c.utf8) decoder.Decode(std::string_view(&b, 1), &out);
    decoder.Finish(&out);
    EXPECT_EQ(out, c.cp850) << "one byte at a time";
  }
}

// The end of the stream inside a character: each of its bytes is one '?'.
// Reset forgets them instead.
TEST(Utf8Decoder, UnfinishedCharacterAtTheEnd) {
  Utf8Decoder decoder;
  std::string out;
  decoder.Decode("ab\xE2\x82", &out);
  EXPECT_EQ(out, "ab");
  decoder.Finish(&out);
  EXPECT_EQ(out, "ab??");
  decoder.Finish(&out);
  EXPECT_EQ(out, "ab??");

  decoder.Decode("\xC3", &out);
  decoder.Reset();
  decoder.Decode("\xB1", &out);
  EXPECT_EQ(out, "ab???");  // the continuation alone: the lead was forgotten
}

}  // namespace
}  // namespace cueva::cp850
