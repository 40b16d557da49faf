// SPDX-License-Identifier: MIT
#include "tools/check/record_columns.h"

#include <algorithm>
#include <cstdio>

#include "console/layouts.h"

namespace cueva::tools {

namespace {

// The columns of an integer field, the same in every layout the checker
// reads (console/layouts.h).
constexpr int kFieldWidth = kSectionLayout.fields[0].width;
// The checks below work out columns from this one width for every kind of record, so a layout
// whose first field had another width would put each later column wrong; here it stops the build
// instead.
static_assert(kTextLayout.fields[0].width == kFieldWidth &&
              kTravelLayout.fields[0].width == kFieldWidth &&
              kWordLayout.fields[0].width == kFieldWidth);
constexpr auto kField = static_cast<std::size_t>(kFieldWidth);

bool Digit(char c) { return c >= '0' && c <= '9'; }

// How many integer fields the layout begins with.
std::size_t Fields(RecordKind kind) {
  // A kind that matches none of the three tests, as kSectionNumber does, falls through to the
  // section layout.
  const InLayout& layout = kind == RecordKind::kTravel ? kTravelLayout
                           : kind == RecordKind::kText ? kTextLayout
                           : kind == RecordKind::kWord ? kWordLayout
                                                       : kSectionLayout;
  return static_cast<std::size_t>(layout.fields[0].count);
}

// A column past the end of the line counts as a blank, so a short line is judged as if padded, and
// callers may ask for the column after a field without checking the length first.
char At(std::string_view line, std::size_t i) {
  return i < line.size() ? line[i] : ' ';
}

// Takes a 0-based range that excludes `last` and names it 1-based with both ends included, so only
// `first` needs the 1 added: 7 and 14 give "columns 8-14".
std::string Columns(std::size_t first, std::size_t last) {
  return "columns " + std::to_string(first + 1) + "-" + std::to_string(last);
}

std::string Shown(char c) {
  if (c == '\t') return "a tab";
  // Where char is signed, a byte such as 0xB5 is negative; unconverted, it would reach the "%02X"
  // below sign-extended, as more than two digits.
  auto b = static_cast<unsigned char>(c);
  if (b >= 0x20 && b < 0x7F) return std::string("'") + c + "'";
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", b);
  return std::string("the byte ") + hex;
}

// What follows the numbers: the text, the word, or more numbers.
const char* AfterNumber(RecordKind kind) {
  // Any kind but kText gets "word", so callers ask only once they know the kind is kText or kWord.
  return kind == RecordKind::kText ? "text" : "word";
}

// Field `f` of the record's layout: its columns [first, last), 0-based.
struct Field {
  std::size_t first;
  std::size_t last;
};

// With seven columns to a field, field 1 is [7, 14), which is columns 8-14.
Field FieldAt(std::size_t f) { return {f * kField, f * kField + kField}; }

// Whether the game reads what follows field `f`: not after the last field
// of a travel record.
bool ReadAfter(RecordKind kind, std::size_t f) {
  return !(kind == RecordKind::kTravel && f + 1 == Fields(kind));
}

// The causes a field can show, each for field `f`; nullopt where the field
// does not show it.
//
// Digits, then blanks, then digits again, all in one field.
std::optional<ColumnCause> DigitsApart(std::string_view line, RecordKind,
                                       std::size_t f) {
  // The scans leave `a` at the first digit, `b` just past that run and `c` past the blanks after
  // it. In "  12 3 " they stop at 2, 4 and 5, and the digit at 5 makes the cause; in "  12   " `c`
  // reaches `last`, so blanks after a number are no cause.
  auto [first, last] = FieldAt(f);
  std::size_t a = first;
  while (a < last && !Digit(At(line, a))) ++a;
  std::size_t b = a;
  while (b < last && Digit(At(line, b))) ++b;
  std::size_t c = b;
  while (c < last && At(line, c) == ' ') ++c;
  if (!(a < last && b < c && c < last && Digit(At(line, c)))) {
    return std::nullopt;
  }
  // substr would throw if `first` lay past the end of the line, but the digit found at `c` proves
  // the line reaches into this field. A line that ends inside the field is quoted without padding.
  std::string digits(line.substr(first, last - first));
  std::string value;
  // Takes the digits of the whole field, not just the two runs found above, so "1 2 3" gives 123.
  for (char ch : digits) {
    if (Digit(ch)) value += ch;
  }
  return ColumnCause{true, Columns(first, last) + " hold \"" + digits +
                               "\": digits apart, which the game reads as "
                               "one number, " +
                               value +
                               "; each number stands right-aligned in its "
                               "seven columns"};
}

// A blank field, and a number beginning right after it.
std::optional<ColumnCause> ShiftedRight(std::string_view line, RecordKind kind,
                                        std::size_t f) {
  auto [first, last] = FieldAt(f);
  if (!ReadAfter(kind, f) || !Digit(At(line, last))) return std::nullopt;
  for (std::size_t i = first; i < last; ++i) {
    if (At(line, i) != ' ') return std::nullopt;
  }
  return ColumnCause{
      true, Columns(first, last) +
                " are blank, so the game reads 0 there, and a number begins "
                "in column " +
                std::to_string(last + 1) +
                ": the numbers seem to stand one column too far right"};
}

// A number that runs on from the field's last column into the next one.
std::optional<ColumnCause> RunsAcross(std::string_view line, RecordKind kind,
                                      std::size_t f) {
  std::size_t last = FieldAt(f).last;
  // A digit on both sides of the boundary is the sign of a number running across; for field 0
  // these are columns 7 and 8.
  if (!ReadAfter(kind, f) || !Digit(At(line, last)) ||
      !Digit(At(line, last - 1))) {
    return std::nullopt;
  }
  // Only a travel record has a further number after the boundary, so only there is the cause an
  // error; in the other kinds it is reported with `error` false.
  switch (kind) {
    case RecordKind::kTravel:
      return ColumnCause{
          true, "a number runs across columns " + std::to_string(last) +
                    " and " + std::to_string(last + 1) +
                    ", and the game reads it as two: each number stands "
                    "right-aligned in its seven columns (1-7, 8-14, ...); "
                    "this record seems shifted"};
    case RecordKind::kSectionNumber:
      return ColumnCause{false,
                         "column 8 holds a digit right after the number: "
                         "the game reads the section number from columns "
                         "1-7 alone"};
    default:
      return ColumnCause{false, "column 8, the first of the " +
                                    std::string(AfterNumber(kind)) +
                                    ", holds a digit right after the number: "
                                    "if they are one number, it stands one "
                                    "column too far right"};
  }
}

// A tab in a text, or in a word's columns.
std::optional<ColumnCause> TabInText(std::string_view line, RecordKind kind) {
  if (kind != RecordKind::kText && kind != RecordKind::kWord) {
    return std::nullopt;
  }
  // A word's columns end at column 12, so a tab beyond them is ignored, while a text is searched
  // to its end.
  std::size_t end = kind == RecordKind::kWord ? 12 : line.size();
  for (std::size_t i = kField; i < end && i < line.size(); ++i) {
    if (line[i] != '\t') continue;
    return ColumnCause{
        false, "a tab in column " + std::to_string(i + 1) +
                   (kind == RecordKind::kText
                        ? ": the game prints it as it stands, and a console "
                          "shows it as up to eight blanks; write blanks"
                        : ": a word never matches a command that has none; "
                          "write the word without it")};
  }
  return std::nullopt;
}

using FieldCause = std::optional<ColumnCause> (*)(std::string_view line,
                                                  RecordKind kind,
                                                  std::size_t f);
// In the order they are tried on each field.
constexpr FieldCause kFieldCauses[] = {DigitsApart, ShiftedRight, RunsAcross};

}  // namespace

std::optional<ColumnCause> ColumnsCause(std::string_view line,
                                        RecordKind kind) {
  std::size_t numbers_end = Fields(kind) * kField;
  if (line.substr(0, std::min(line.size(), numbers_end)).find(',') !=
      std::string_view::npos) {
    return std::nullopt;
  }
  // The leftmost field with a cause wins, and within a field the order of kFieldCauses decides;
  // tabs after the numbers are looked for only when no field shows anything.
  for (std::size_t f = 0; f < Fields(kind); ++f) {
    for (FieldCause cause : kFieldCauses) {
      if (std::optional<ColumnCause> found = cause(line, kind, f)) {
        return found;
      }
    }
  }
  return TabInText(line, kind);
}

Unreadable UnreadableCharacter(std::string_view line, RecordKind kind) {
  std::size_t end = Fields(kind) * kField;
  for (std::size_t i = 0; i < end && i < line.size(); ++i) {
    char c = line[i];
    // These characters are passed over wherever they stand, so a misplaced sign, as in "1-2", is
    // not singled out here.
    if (Digit(c) || c == ' ' || c == '+' || c == '-' || c == ',') continue;
    Unreadable u{Shown(c) + " in column " + std::to_string(i + 1), ""};
    if (c == '\t') {
      u.hint = "a tab is not a blank: write blanks";
    } else if ((kind == RecordKind::kText || kind == RecordKind::kWord) &&
               i + 1 == kField) {
      // `i` is in the last column of the first field, right before the text or word, as when the X
      // of "     1X" stands in column 7.
      u.hint = std::string("the ") + AfterNumber(kind) +
               " begins in column 8, and this one seems to begin a column too "
               "early";
    }
    return u;
  }
  // Every character in the number columns was one of those passed over above, so there is none to
  // name.
  return {"a character", ""};
}

// The digit must stand in the field's last column: six blanks and a 3 give 3, while a 3 in column
// 1 is refused. `*number` is written only when the result is true.
bool LooksLikeSectionNumber(std::string_view line, int* number) {
  std::size_t i = 0;
  while (i < line.size() && i < kField && line[i] == ' ') ++i;
  // The length test comes before `line[i]` is read, since a line of just six blanks leaves `i` at
  // its end.
  if (i + 1 != kField || i >= line.size() || !Digit(line[i]) || line[i] > '6') {
    return false;
  }
  // Blanks may follow the digit, but anything else, a second digit or a tab included, rules the
  // line out.
  for (std::size_t j = kField; j < line.size(); ++j) {
    if (line[j] != ' ') return false;
  }
  *number = line[i] - '0';
  return true;
}

}  // namespace cueva::tools
