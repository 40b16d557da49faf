// SPDX-License-Identifier: MIT
#include "database/plain_record.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "console/record_io.h"
#include "testing/fake_platform.h"
#include "testing/test_util.h"

namespace cueva {
namespace {

using testing::I7;

// What a read fills: twelve integers at most, 100 characters at most.
// The characters start as a mark that no read writes.
struct Items {
  std::array<int, 12> ints{};
  std::array<char, 100> chars;
  Items() { chars.fill('#'); }
};

bool ReadPlain(const InLayout& layout, std::string_view line, Items& items) {
  int* ints = items.ints.data();
  char* chars = items.chars.data();
  if (&layout == &kSectionLayout) {
    return ReadPlainRecord<kSectionLayout>(line, ints, chars);
  }
  if (&layout == &kTextLayout) {
    return ReadPlainRecord<kTextLayout>(line, ints, chars);
  }
  if (&layout == &kTravelLayout) {
    return ReadPlainRecord<kTravelLayout>(line, ints, chars);
  }
  return ReadPlainRecord<kWordLayout>(line, ints, chars);
}

// The record layer's read of the same line, followed by its line end.
ReadResult ReadGeneral(const InLayout& layout, const std::string& line,
                       Items& items) {
  FakePlatform platform;
  platform.data_file = line + "\n";
  RecordIo io(platform);
  io.OpenDataFile("grudat31.dat");
  return io.TryRead(kDataUnit, layout, items.ints.data(), items.chars.data());
}

struct Case {
  const InLayout* layout;
  std::string line;
  bool plain;      // the fast reader takes it
  int first = 0;   // the first integer field, when it is plain
  int second = 0;  // the second, in a travel record
};

const std::string kShippedTravel = I7(1) + I7(2) + I7(2) + I7(29) + I7(0) +
                                   I7(0) + I7(0) + I7(0) + I7(0) + I7(0) +
                                   I7(0) + I7(0);

// A travel record of the shipped shape with field `k` (of 1-12, 4 unless
// given) as given.
std::string TravelWith(std::string_view field, std::size_t k = 4) {
  std::size_t column = (k - 1) * 7;
  return kShippedTravel.substr(0, column) + std::string(field) +
         kShippedTravel.substr(column + 7);
}

const Case kCases[] = {
    // Every shape of a plain integer field, right aligned or not, as far as
    // the line goes.
    {&kTravelLayout, "      5", true, 5},
    {&kTravelLayout, "5      ", true, 5},
    {&kTravelLayout, "5", true, 5},
    {&kTravelLayout, "  1 2  ", true, 12},
    {&kTravelLayout, "0000012", true, 12},
    {&kTravelLayout, "-  3", true, -3},
    {&kTravelLayout, "  -12  ", true, -12},
    {&kTravelLayout, "9999999", true, 9999999},
    {&kTravelLayout, "-999999", true, -999999},
    {&kTravelLayout, "", true},
    {&kTravelLayout, "       ", true},
    {&kTravelLayout, "-", true},
    {&kTravelLayout, "      1      2", true, 1, 2},
    {&kTravelLayout, "      1  2 ", true, 1, 2},
    {&kTravelLayout, kShippedTravel, true, 1, 2},
    {&kTravelLayout, kShippedTravel + "  and what follows", true, 1, 2},
    {&kTravelLayout, TravelWith("     -1"), true, 1, 2},
    {&kTravelLayout, TravelWith("1 2    "), true, 1, 2},
    {&kTravelLayout, TravelWith("    - 7"), true, 1, 2},
    // The fields of the shipped file, right aligned with at most four
    // digits, are read four at a time; any other plain field one by one,
    // in any of the twelve places.
    {&kTravelLayout, TravelWith("   9999"), true, 1, 2},
    {&kTravelLayout, TravelWith("   9999", 1), true, 9999, 2},
    {&kTravelLayout, TravelWith("   9999", 12), true, 1, 2},
    {&kTravelLayout, TravelWith("  10000", 1), true, 10000, 2},
    {&kTravelLayout, TravelWith("  10000", 12), true, 1, 2},
    {&kTravelLayout, TravelWith("   0012", 2), true, 1, 12},
    {&kTravelLayout, TravelWith("1   234", 2), true, 1, 1234},
    {&kTravelLayout, TravelWith("   12 3", 2), true, 1, 123},
    {&kTravelLayout, TravelWith("   1   ", 2), true, 1, 1},
    {&kTravelLayout, TravelWith("  -1234", 12), true, 1, 2},
    {&kTravelLayout, TravelWith("      :", 12), false},
    {&kTravelLayout, TravelWith("  \t   1", 9), false},
    // Every other field goes to the record layer: a plus sign, a comma
    // (which moves the fields after it), a sign after a digit, bytes next to
    // the blank and the digits in the code, a lone carriage return.
    {&kTravelLayout, "+12", false},
    {&kTravelLayout, "12,34", false},
    {&kTravelLayout, ",5", false},
    {&kTravelLayout, "5-", false},
    {&kTravelLayout, "--5", false},
    {&kTravelLayout, "3.0", false},
    {&kTravelLayout, "\t5", false},
    {&kTravelLayout, "5\r7", false},
    {&kTravelLayout, TravelWith("      :"), false},
    {&kTravelLayout, TravelWith("     1/"), false},
    {&kTravelLayout, TravelWith("     !1"), false},
    {&kTravelLayout, TravelWith("   1@  "), false},
    {&kTravelLayout, TravelWith("     \xb1\x31"), false},
    {&kTravelLayout, TravelWith(std::string("     \0\x31", 7)), false},
    {&kTravelLayout, TravelWith("     5-"), false},
    // The other layouts: the characters of the line, blanks after it.
    {&kSectionLayout, "      6", true, 6},
    {&kSectionLayout, "      4 and anything, even x.", true, 4},
    {&kSectionLayout, "0", true, 0},
    {&kSectionLayout, "\t     6", false},
    {&kTextLayout, "     65QUIERES INSTRUCCIONES?", true, 65},
    {&kTextLayout, "     -1", true, -1},
    {&kTextLayout, "     -1" + std::string(100, ' ') + "x", true, -1},
    {&kTextLayout, I7(3) + std::string(100, 'x') + "beyond", true, 3},
    {&kTextLayout, I7(3) + std::string(99, 'x'), true, 3},
    {&kTextLayout, I7(3) + std::string(16, 'x'), true, 3},
    {&kTextLayout, I7(3) + std::string(15, 'x'), true, 3},
    {&kTextLayout, I7(3) + "AB\rCD \xA5\x01", true, 3},
    {&kTextLayout, "    12", true, 12},
    {&kTextLayout, "   1234ABC", true, 1234},
    {&kTextLayout, "  12345ABC", true, 12345},
    {&kTextLayout, "   12 3ABC", true, 123},
    {&kTextLayout, "1     5ABC", true, 15},
    {&kTextLayout, "  2  15ABC", true, 215},
    {&kTextLayout, "   1 ", true, 1},
    {&kTextLayout, "     1x UNO", false},
    {&kTextLayout, "\xff\xfe\x01\x02", false},
    {&kWordLayout, "   2001COGE", true, 2001},
    {&kWordLayout, "   2001COG", true, 2001},
    {&kWordLayout, "   2001", true, 2001},
    {&kWordLayout, "   1001LAMPARA", true, 1001},
    {&kWordLayout, "     -1", true, -1},
    {&kWordLayout, "   20-1COGE", false},
};

// A record the fast reader takes is read exactly as the record layer reads
// it; one it declines has had none of its characters written.
TEST(PlainRecord, ReadsAsTheRecordLayer) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.layout->text) + " " +
                 ::testing::PrintToString(c.line));
    Items plain;
    ASSERT_EQ(ReadPlain(*c.layout, c.line, plain), c.plain);
    if (!c.plain) {
      EXPECT_EQ(plain.chars, Items().chars);
      continue;
    }
    EXPECT_EQ(plain.ints[0], c.first);
    if (c.layout == &kTravelLayout) {
      EXPECT_EQ(plain.ints[1], c.second);
    }
    Items general;
    ASSERT_EQ(ReadGeneral(*c.layout, c.line, general), ReadResult::kOk);
    EXPECT_EQ(plain.ints, general.ints);
    EXPECT_EQ(plain.chars, general.chars);
  }
}

}  // namespace
}  // namespace cueva
