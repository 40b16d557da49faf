// SPDX-License-Identifier: MIT
#ifndef DATABASE_PLAIN_RECORD_H_
#define DATABASE_PLAIN_RECORD_H_

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "console/layouts.h"

namespace cueva {

// The loader's fast reader: a record of the data file read straight from its
// line when all its integer fields are plain, as a data file writes them.
// An integer field is plain when its columns, as far as the line reaches,
// hold blanks and digits, with at most a minus sign before the first digit;
// a field that the line ends before or inside is plain as far as it goes.
//
// `line` is the whole record without its line end, as
// RecordIo::PeekDataLine shows it.  Returns true when every integer field is
// plain, with `ints` and `chars` filled exactly as RecordIo::TryRead fills
// them from that line; the record layer then takes the line as its read
// would.  Returns false for any other record, which only the record layer
// can read: nothing is written to `chars` then, and `ints` may be partly
// filled.  For the data file's layouts: kSectionLayout, kTextLayout,
// kTravelLayout and kWordLayout.
template <const InLayout& kLayout>
bool ReadPlainRecord(std::string_view line, int* ints, char* chars);

// ReadPlainRecord for any plain record, field by field: what it does with a
// record that is not short (below).
template <const InLayout& kLayout>
bool ReadPlainFields(std::string_view line, int* ints, char* chars);

// The reader's parts, in the header so that they are inlined where the
// loader reads; for no other caller.
namespace plain_record {

// The data file's records nearly all have the short shape, which
// ReadPlainRecord reads at once, inline where the loader reads: every
// integer field whole in the line, its first three columns blanks, its last
// four blanks and then digits up to its last column (a number below 10000,
// or blanks alone for 0).  Such a field is plain, and its value is its
// digits.

constexpr std::size_t kIntWidth = 7;

inline std::uint32_t Load4(const char* p) {
  std::uint32_t word;
  std::memcpy(&word, p, 4);
  return word;
}

// The value of the four columns `x` (the first in the low byte), when they
// hold blanks and then digits: the low halves of the bytes, a blank's 0, in
// pairs, then the pairs as one number.
inline int ShortValue(std::uint32_t x) {
  std::uint32_t low = x & 0x0F0F0F0Fu;
  std::uint32_t pairs = low * 10 + (low >> 8);
  return static_cast<int>((pairs & 0xFF) * 100 + ((pairs >> 16) & 0xFF));
}

// One short field of the seven columns at `p`: true, with its value.
inline bool ReadShortField(const char* p, int* value) {
  if constexpr (std::endian::native != std::endian::little) return false;
  constexpr std::uint32_t kBlanks = 0x20202020u;
  std::uint32_t lead = Load4(p) & 0x00FFFFFFu;
  std::uint32_t x = Load4(p + 3);
  // A blank or a digit is 0x20-0x3F, its low half 0 in a blank (bit 4
  // clear) and at most 9 in a digit (bit 4 set): adding 15 to a blank's, or
  // 6 to a digit's, does not reach bit 4.
  std::uint32_t digits = x & 0x10101010u;
  std::uint32_t low = x & 0x0F0F0F0Fu;
  std::uint32_t bad =
      (lead ^ (kBlanks & 0x00FFFFFFu)) | ((x & 0xE0E0E0E0u) ^ kBlanks) |
      ((low + 0x0F0F0F0Fu - (digits >> 1) - (digits >> 4)) & 0x10101010u) |
      ((digits << 8) & ~digits);  // a blank after a digit
  *value = ShortValue(x);
  return bad == 0;
}

// The twelve fields of a travel record, four at a time in the lanes of a
// vector: for the compilers this program is built with, which make them
// vector instructions where the machine has them.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Halves8 = std::uint16_t __attribute__((vector_size(16)));
using Words4 = std::uint32_t __attribute__((vector_size(16)));

inline Bytes16 Load16(const char* p) {
  Bytes16 v;
  std::memcpy(&v, p, 16);
  return v;
}

inline bool Any(Bytes16 v) {
  std::uint64_t halves[2];
  std::memcpy(halves, &v, 16);
  return (halves[0] | halves[1]) != 0;
}

// 0xFF in each of the 16 bytes from column `first` on that is one of the
// first three columns of a field.
template <std::size_t first>
inline Bytes16 LeadColumns() {
  static constexpr auto kMask = [] {
    struct {
      std::uint8_t bytes[16];
    } mask{};
    for (std::size_t i = 0; i < 16; ++i) {
      mask.bytes[i] = (first + i) % kIntWidth < 3 ? 0xFF : 0;
    }
    return mask;
  }();
  Bytes16 v;
  std::memcpy(&v, kMask.bytes, 16);
  return v;
}

// Nonzero where one of the first three columns of a field, among the 16
// from column `first` on, is not a blank.
template <std::size_t first>
inline Bytes16 LeadNotBlank(const char* p) {
  return ~reinterpret_cast<Bytes16>(Load16(p + first) == ' ') &
         LeadColumns<first>();
}

// Fields k to k + 3: their last four columns in the lanes, read as short
// fields.  Nonzero where one of them is not short.
template <std::size_t k>
inline Bytes16 ReadFourShort(const char* p, int* ints) {
  constexpr std::size_t c = k * kIntWidth + 3;
  Words4 x = {Load4(p + c), Load4(p + c + 7), Load4(p + c + 14),
              Load4(p + c + 21)};
  Bytes16 b = reinterpret_cast<Bytes16>(x);
  Bytes16 digit =
      reinterpret_cast<Bytes16>(reinterpret_cast<Bytes16>(b - '0') < 10);
  Bytes16 blank = reinterpret_cast<Bytes16>(b == ' ');
  Words4 d = reinterpret_cast<Words4>(digit);
  Bytes16 bad = ~(digit | blank) |
                reinterpret_cast<Bytes16>((d << 8) & ~d);  // blank after digit
  // As ShortValue, in each lane.
  Halves8 low = reinterpret_cast<Halves8>(b & 0x0F);
  Words4 pairs = reinterpret_cast<Words4>((low & 0xFF) * 10 + (low >> 8));
  Words4 value = reinterpret_cast<Words4>(
                     reinterpret_cast<Halves8>(pairs & 0xFFFF) * 100) +
                 (pairs >> 16);
  std::memcpy(ints + k, &value, 16);
  return bad;
}

// A travel record of twelve short fields: true, with their values.
[[gnu::always_inline]] inline bool ReadShortTravel(std::string_view line,
                                                   int* ints) {
  if constexpr (std::endian::native != std::endian::little) return false;
  if (line.size() < 12 * kIntWidth) return false;
  const char* p = line.data();
  // Columns 0-83: their first three of each field blanks, 16 at a time, the
  // last 16 overlapping.
  Bytes16 bad = LeadNotBlank<0>(p) | LeadNotBlank<16>(p) | LeadNotBlank<32>(p) |
                LeadNotBlank<48>(p) | LeadNotBlank<64>(p) | LeadNotBlank<68>(p);
  bad |= ReadFourShort<0>(p, ints) | ReadFourShort<4>(p, ints) |
         ReadFourShort<8>(p, ints);
  return !Any(bad);
}

// The character field of `width` columns from `column` on.
template <std::size_t width>
inline void CopyField(std::string_view line, std::size_t column, char* out) {
  if (line.size() >= column + width) {
    std::memcpy(out, line.data() + column, width);  // of a size known here
    return;
  }
  // Blanks, then what the line has, sixteen bytes at a time (a copy of a
  // size known only here costs more, for the 60 to 80 bytes of a text).
  std::size_t n = line.size() - std::min(column, line.size());
  const char* from = line.data() + line.size() - n;
  std::memset(out, ' ', width);
  if (n < 16) {
#pragma GCC unroll 16
    for (std::size_t i = 0; i < n; ++i) out[i] = from[i];
    return;
  }
#pragma GCC unroll 7
  for (std::size_t i = 0; i + 16 < n; i += 16) {
    std::memcpy(out + i, from + i, 16);
  }
  std::memcpy(out + n - 16, from + n - 16, 16);  // the last, overlapping
}

}  // namespace plain_record

template <const InLayout& kLayout>
inline bool ReadPlainRecord(std::string_view line, int* ints, char* chars) {
  using namespace plain_record;
  constexpr InField kInts = kLayout.fields[0];
  static_assert(kInts.kind == 'I' && kInts.width == kIntWidth);
  if constexpr (kInts.count == 12) {
    static_assert(kLayout.field_count == 1);
    if (ReadShortTravel(line, ints)) return true;
  } else {
    // One integer field, then characters, if any.
    static_assert(kInts.count == 1);
    if (line.size() >= kIntWidth && ReadShortField(line.data(), ints)) {
      if constexpr (kLayout.field_count == 2) {
        constexpr InField kChars = kLayout.fields[1];
        static_assert(kChars.kind == 'A');
        CopyField<static_cast<std::size_t>(kChars.width * kChars.count)>(
            line, kIntWidth, chars);
      }
      return true;
    }
  }
  return ReadPlainFields<kLayout>(line, ints, chars);
}

}  // namespace cueva

#endif  // DATABASE_PLAIN_RECORD_H_
