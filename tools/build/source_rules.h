// SPDX-License-Identifier: MIT
#ifndef TOOLS_BUILD_SOURCE_RULES_H_
#define TOOLS_BUILD_SOURCE_RULES_H_

// The rules that the compiler of cave sources and the writer of them share,
// so that what one writes the other reads back the same: the numbers given
// to names that have none, the layout of a data file when the source names
// none, and the wrapping of texts.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/lib/cave_model.h"

namespace cueva::tools {

// The kinds of things that get a number when the source gives none.
enum class Numbered { kMessage, kLocation, kMotion };

// Numbers for items in source order: each item's own where it has one, else
// the lowest number that the engine gives no role and that no item has
// (explicit numbers first, then those given before).  kNoneLeft where none is
// left.
inline constexpr int kNoneLeft = -1;
std::vector<int> AssignNumbers(Numbered kind,
                               const std::vector<std::optional<int>>& own);

// For items in source order with the numbers they must end up with: which of
// them can leave their number out (true) and still get it.  `fixed` items
// must write theirs (a number with a role, or one given by a role name,
// which counts as given).
std::vector<bool> Implicit(Numbered kind, const std::vector<int>& numbers,
                           const std::vector<bool>& fixed);

// The layout when the source names none: the sections that have records, in
// kSectionNames order; objects' texts for both states or state 0 first, in
// the order of the objects, then their texts for state 1; every other
// section in the order of its items.
std::vector<int> DefaultSections(const Cave& cave);
std::vector<ObjectEntry> DefaultObjectOrder(const Cave& cave);
std::vector<int> DefaultLongOrder(const Cave& cave);
std::vector<int> DefaultShortOrder(const Cave& cave);
std::vector<int> DefaultTravelOrder(const Cave& cave);
std::vector<int> DefaultMessageOrder(const Cave& cave);

// How many travel entries the cave's passages make: one a motion.
long TravelEntries(const Cave& cave);

// The cave's data file read into the game's text store, its sections in
// cave.sections order: texts fill the store from its first line, and again
// from the line after the travel table's last entry (of `entries`) once the
// travel section is read; each text section's end record is read into the
// next free line as well.  The count stops at the first text section after
// the travel section that falls on lines the texts before it hold (which
// those would then print), or at the first that takes the store past
// kTextLines - 2 lines, the most the game holds without a pause.
struct StoreFill {
  long lines = 0;  // the highest line taken before the count stops
  bool falls_on_earlier = false;  // it stopped at such a section
};
StoreFill FillStore(const Cave& cave, long entries);

// Whether any text of the cave holds a lower-case letter that the compiler
// would upper-case: such a cave is written `texts: as written`, every text
// as it stands.
bool TextsHoldSmallLetters(const Cave& cave);

// A text of capitals as a source writes it: in small letters, each
// sentence begun with a capital (after ".", "!" or "?"), which the compiler
// upper-cases back to the same bytes.
TextLines SentenceCase(const TextLines& text);

// The width of the source's own lines, and how many characters a line of
// UTF-8 shows.
inline constexpr std::size_t kSourceWidth = 78;
std::size_t Width(std::string_view utf8);

// UTF-8 words filled into lines of at most `width` characters (a longer word
// alone on its line).
std::vector<std::string> Fill(const std::vector<std::string>& words,
                              std::size_t width);

// `text` as comment lines indented `indent`, filled to kSourceWidth; its
// first letter upper case.
std::string CommentLines(std::string_view text, int indent = 0);
// The parts one after another, "; " between them: the roles of one thing in
// its comment.
std::string Joined(const std::vector<std::string>& parts);

// The setting that has every location not forced end with ATTACK -> here,
// with the comment above it, as the source writer and the skeleton write it.
inline constexpr std::string_view kAttackHereSetting =
    "# After an attack on a dwarf the player stays and sees the place again:\n"
    "# every location that is not forced ends with ATTACK -> here.\n"
    "attack: here\n";

}  // namespace cueva::tools

#endif  // TOOLS_BUILD_SOURCE_RULES_H_
