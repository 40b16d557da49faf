// SPDX-License-Identifier: MIT
#ifndef CONSOLE_LAYOUTS_H_
#define CONSOLE_LAYOUTS_H_

#include <array>
#include <span>
#include <string_view>

namespace cueva {

// The fixed record layouts, shared by the reader and the writer.  A layout's
// `text` is written exactly as the fatal report names it ("last format: ...").
//
// Input fields take consecutive columns from column 1:
//   Iw  an integer field w columns wide (see ReadIntField)
//   Aw  a character field w columns wide (see ReadCharField)
// A field repeated n times is written with the count before it, as in "12I7".

struct InField {
  char kind;  // 'I' or 'A'
  int width;
  int count;
};

struct InLayout {
  std::string_view text;
  std::array<InField, 2> fields;
  int field_count;
};

// Section-number record of the data file: columns 1-7.
inline constexpr InLayout kSectionLayout{"(I7)", {{{'I', 7, 1}}}, 1};
// Text record: entry number in 1-7, then one character each in 8-107.
inline constexpr InLayout kTextLayout{
    "(1I7,100A)", {{{'I', 7, 1}, {'A', 1, 100}}}, 2};
// Travel record: location, destination, ten motion numbers, 7 columns each.
inline constexpr InLayout kTravelLayout{"(12I7)", {{{'I', 7, 12}}}, 1};
// Vocabulary record: word code in 1-7, the word in 8-12.
inline constexpr InLayout kWordLayout{
    "(I7,A5)", {{{'I', 7, 1}, {'A', 5, 1}}}, 2};
// Command line: four five-column words, columns 1-20.
inline constexpr InLayout kCommandLayout{"(4A5)", {{{'A', 5, 4}}}, 1};

// Output layouts are pieces appended in order to the current record:
//   kLiteral    the text, byte for byte
//   kInt        an integer right-aligned in `width` columns ("I2")
//   kChars      `width` characters of one item, as they are ("A", "A5")
//   kRecordEnd  "/": ends the current record
// When the items run out the layout is finished up to its next field, and then
// the current record is ended.  A layout whose last field is used up starts
// again from its beginning on a new record.

struct OutPiece {
  enum Kind { kLiteral, kInt, kChars, kRecordEnd } kind;
  int width;
  std::string_view text;
};

using OutLayout = std::span<const OutPiece>;

// "(/)": two line ends.
inline constexpr OutPiece kBlankPairLayout[] = {{OutPiece::kRecordEnd, 0, {}}};

// The dwarves' count records.
inline constexpr OutPiece kDwarfCountLayout[] = {
    {OutPiece::kLiteral, 0, " AHORA HAY "},
    {OutPiece::kInt, 2, {}},
    {OutPiece::kLiteral, 0,
     " AMENAZANTES ENANOS PEQUENOS EN LA        SALA CONTIGO ."},
    {OutPiece::kRecordEnd, 0, {}}};
inline constexpr OutPiece kKnivesLayout[] = {
    {OutPiece::kLiteral, 0, " "},
    {OutPiece::kInt, 2, {}},
    {OutPiece::kLiteral, 0, " DE ELLOS TE TIRAN CUCHILLOS!"},
    {OutPiece::kRecordEnd, 0, {}}};
inline constexpr OutPiece kHitsLayout[] = {
    {OutPiece::kLiteral, 0, " "},
    {OutPiece::kInt, 2, {}},
    {OutPiece::kLiteral, 0, " TE ALCANZAN    ."},
    {OutPiece::kRecordEnd, 0, {}}};

// The replies that echo the command word; the long forms add `word1tail`.
inline constexpr OutPiece kWhatLayout[] = {{OutPiece::kLiteral, 0, "  "},
                                           {OutPiece::kChars, 5, {}},
                                           {OutPiece::kLiteral, 0, " QUE ?"},
                                           {OutPiece::kRecordEnd, 0, {}}};
inline constexpr OutPiece kWhatLongLayout[] = {
    {OutPiece::kLiteral, 0, " "},
    {OutPiece::kChars, 5, {}},
    {OutPiece::kChars, 5, {}},
    {OutPiece::kLiteral, 0, " QUE ?"},
    {OutPiece::kRecordEnd, 0, {}}};
inline constexpr OutPiece kNotHereLayout[] = {
    {OutPiece::kLiteral, 0, "YO NO VEO "},
    {OutPiece::kChars, 5, {}},
    {OutPiece::kLiteral, 0, " AQUI."},
    {OutPiece::kRecordEnd, 0, {}}};
inline constexpr OutPiece kNotHereLongLayout[] = {
    {OutPiece::kLiteral, 0, "YO NO VEO "},
    {OutPiece::kChars, 5, {}},
    {OutPiece::kChars, 5, {}},
    {OutPiece::kLiteral, 0, " AQUI."},
    {OutPiece::kRecordEnd, 0, {}}};
// 0xA8 is the inverted question mark of the console's code page.
inline constexpr OutPiece kWhatToDoLayout[] = {
    {OutPiece::kLiteral, 0, " \xA8QUE QUIERES QUE HAGA CON :     "},
    {OutPiece::kChars, 5, {}},
    {OutPiece::kLiteral, 0, "?"},
    {OutPiece::kRecordEnd, 0, {}}};
inline constexpr OutPiece kWhatToDoLongLayout[] = {
    {OutPiece::kLiteral, 0, " \xA8QUE QUIERES QUE HAGA CON :     "},
    {OutPiece::kChars, 5, {}},
    {OutPiece::kChars, 5, {}},
    {OutPiece::kLiteral, 0, "?"},
    {OutPiece::kRecordEnd, 0, {}}};

}  // namespace cueva

#endif  // CONSOLE_LAYOUTS_H_
