// SPDX-License-Identifier: MIT
#include "database/plain_record.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace cueva {

namespace {

// Why a plain record reads the same here as in the record layer, field by
// field (RecordIo's ReadIntField and ReadCharField on a whole line):
//
// - An integer field there skips its leading blanks, takes a minus sign,
//   then adds up digits and passes over blanks until its last column or the
//   line's end.  It fails or ends early only at another byte (a comma, a
//   plus sign, a second sign, any letter), and a plain field has none; so
//   its value is its digits read as one number, negated after a minus sign,
//   and 0 when it has no digits.  Seven digits at most, so no overflow.
// - Ending neither early nor in failure, every integer field takes exactly
//   its columns, or the rest of the line when that is shorter: each field
//   begins at its fixed column, and a field past the line's end reads 0.
// - A character field takes its columns as they are and blanks past the
//   line's end, and never fails.
// - What follows the last field is ignored there too.

using plain_record::kIntWidth;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An integer field of the `n` bytes at `p` (n at most kIntWidth), byte by
// byte: any plain field.
bool ReadFieldBytes(const char* p, std::size_t n, int* value) {
  std::size_t i = 0;
  while (i < n && p[i] == ' ') ++i;
  bool negative = i < n && p[i] == '-';
  if (negative) ++i;
  int v = 0;
  for (; i < n; ++i) {
    if (IsDigit(p[i])) {
      v = v * 10 + (p[i] - '0');
    } else if (p[i] != ' ') {
      return false;
    }
  }
  *value = negative ? -v : v;
  return true;
}

// Field `k` of the integer fields, which begin at column 0.
bool ReadPlainField(std::string_view line, std::size_t k, int* value) {
  std::size_t column = std::min(k * kIntWidth, line.size());
  return ReadFieldBytes(line.data() + column,
                        std::min(kIntWidth, line.size() - column), value);
}

// The byte b in each of a word's eight bytes.
constexpr std::uint64_t Bytes(std::uint8_t b) {
  return b * std::uint64_t{0x0101010101010101u};
}

std::uint64_t LoadEight(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

// The seven columns of integer field `k`, all in the line, in bytes 1-7 of
// a word, the first column in byte 1; byte 0 is anything.  Nothing outside
// the line is read.
template <std::size_t k>
[[gnu::always_inline]] inline std::uint64_t FieldWord(std::string_view line) {
  const char* p = line.data() + k * kIntWidth;
  if constexpr (k > 0) {
    return LoadEight(p - 1);
  } else {
    if (line.size() >= 8) return LoadEight(p) << 8;
    std::uint32_t low, high;  // the seven columns alone: two loads overlap
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + 3, 4);
    return (std::uint64_t{low} << 8) | (std::uint64_t{high} << 32);
  }
}

// Nonzero unless each byte of `word` in `mask` (0xFF in the bytes looked
// at) is a blank or a digit.  Such a byte is 0x20-0x3F, its low half 0 in a
// blank and at most 9 in a digit: adding 15 to the low half of a blank, or
// 6 to that of a digit (bit 4 set), must not carry into bit 4, nor can it
// reach the next byte.
[[gnu::always_inline]] inline std::uint64_t NotBlankOrDigit(
    std::uint64_t word, std::uint64_t mask) {
  std::uint64_t digits = word & (Bytes(0x10) & mask);
  std::uint64_t low = word & (Bytes(0x0F) & mask);
  return ((word & (Bytes(0xE0) & mask)) ^ (Bytes(0x20) & mask)) |
         ((low + Bytes(0x0F) - (digits >> 1) - (digits >> 4)) & Bytes(0x10));
}

// A seven-column field of blanks and digits, as FieldWord gives it, in the
// shape every number of a data file has: blanks, then digits up to its last
// column; or blanks alone.  Stores its value and returns 0 when it has that
// shape; returns nonzero when a blank follows a digit, and the value is
// then another, which ReadPlainField must read.  Inlined at each of a
// record's fields, as is FieldWord: a call would cost as much as the field.
[[gnu::always_inline]] inline std::uint64_t ReadRightAligned(std::uint64_t word,
                                                             int* value) {
  constexpr std::uint64_t kField = ~std::uint64_t{0xFF};  // bytes 1-7
  std::uint64_t digits = word & (Bytes(0x10) & kField);   // 0x10 in a digit
  std::uint64_t low = word & (Bytes(0x0F) & kField);      // its value
  // Byte 0 and the blanks as leading zeros, eight digits, the first the most
  // significant, as one number: pairs, then fours, then all eight.
  std::uint64_t v = low * 10 + (low >> 8);
  v = ((v & 0x000000FF000000FFu) * (100 + (1000000ull << 32)) +
       ((v >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32))) >>
      32;
  *value = static_cast<int>(v);
  return (digits << 8) & ~digits;
}

// Reads integer fields k..., all of which the line holds whole: true when
// all of them are right aligned.  The bytes of all of them are looked at
// eight at a time, then each field on its own, and one test says: the
// shipped data file has no other fields.
template <std::size_t... k>
[[gnu::always_inline]] inline bool ReadAllRightAligned(
    std::string_view line, int* ints, std::index_sequence<k...>) {
  if constexpr (std::endian::native != std::endian::little) return false;
  constexpr std::size_t kBytes = sizeof...(k) * kIntWidth;
  std::uint64_t bad = 0;
  if constexpr (kBytes < 8) {
    bad = NotBlankOrDigit(FieldWord<0>(line), ~std::uint64_t{0xFF});
  } else {
    const char* p = line.data();
    for (std::size_t i = 0; i + 8 < kBytes; i += 8) {
      bad |= NotBlankOrDigit(LoadEight(p + i), ~std::uint64_t{0});
    }
    bad |= NotBlankOrDigit(LoadEight(p + kBytes - 8), ~std::uint64_t{0});
  }
  ((bad |= ReadRightAligned(FieldWord<k>(line), ints + k)), ...);
  return bad == 0;
}

}  // namespace

template <const InLayout& kLayout>
bool ReadPlainFields(std::string_view line, int* ints, char* chars) {
  // Integer fields of seven columns, then character fields, if any.
  constexpr InField kInts = kLayout.fields[0];
  static_assert(kInts.kind == 'I' && kInts.width == kIntWidth);
  static_assert(kLayout.field_count == 1 ||
                (kLayout.field_count == 2 && kLayout.fields[1].kind == 'A'));
  constexpr auto kCount = static_cast<std::size_t>(kInts.count);
  // The integer fields first, so that a record declined has had nothing
  // copied.
  if (line.size() < kCount * kIntWidth ||
      !ReadAllRightAligned(line, ints, std::make_index_sequence<kCount>{})) {
    for (std::size_t k = 0; k < kCount; ++k) {
      if (!ReadPlainField(line, k, ints + k)) return false;
    }
  }
  if constexpr (kLayout.field_count == 2) {
    constexpr InField kChars = kLayout.fields[1];
    plain_record::CopyField<static_cast<std::size_t>(
        kChars.width * kChars.count)>(line, kCount * kIntWidth, chars);
  }
  return true;
}

template bool ReadPlainFields<kSectionLayout>(std::string_view, int*, char*);
template bool ReadPlainFields<kTextLayout>(std::string_view, int*, char*);
template bool ReadPlainFields<kTravelLayout>(std::string_view, int*, char*);
template bool ReadPlainFields<kWordLayout>(std::string_view, int*, char*);

}  // namespace cueva
