// SPDX-License-Identifier: MIT
#ifndef TOOLS_CHECK_RECORD_COLUMNS_H_
#define TOOLS_CHECK_RECORD_COLUMNS_H_

// What the columns of a record show of the way it was written: numbers that
// stand a column off or run across two fields, digits apart in one field, a
// tab, a character an integer field cannot read.  The checker names these
// as the cause of what the game then does with the record.

#include <optional>
#include <string>
#include <string_view>

namespace cueva::tools {

// The layouts of the data file's records.
enum class RecordKind { kSectionNumber, kText, kTravel, kWord };

struct ColumnCause {
  bool error;
  std::string text;
};

// The first thing wrong with the record's columns (`line` without its line
// end), for a record that the game reads; nullopt when its columns are as
// the layout has them.  A line with a comma in its number columns, where
// the fields end early, is not looked at.
std::optional<ColumnCause> ColumnsCause(std::string_view line, RecordKind kind);

// For a record the game cannot read: the character that its integer fields
// cannot take and its column ("'x' in column 7", "a tab in column 3"), and
// what that suggests, or "".
struct Unreadable {
  std::string what;
  std::string hint;
};
Unreadable UnreadableCharacter(std::string_view line, RecordKind kind);

// Whether the line is what a section-number record holds, a number from 0 to
// 6 alone in columns 1-7, and that number.
bool LooksLikeSectionNumber(std::string_view line, int* number);

}  // namespace cueva::tools

#endif  // TOOLS_CHECK_RECORD_COLUMNS_H_
