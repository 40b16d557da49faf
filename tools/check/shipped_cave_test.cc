// SPDX-License-Identifier: MIT
// The shipped cave's own rules, beyond what any data file must obey (the
// checker's run on it is a test of its own): it reads well on an 80-column
// console as upper-case Spanish in code page 850, and every word that holds
// an accent or Ñ can also be typed without.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "tools/lib/cave_file.h"

namespace cueva::tools {
namespace {

CaveFile Shipped() {
  std::string bytes, error;
  EXPECT_TRUE(ReadWholeFile(CUEVA_SHIPPED_CAVE, &bytes, &error)) << error;
  return ReadCave(std::move(bytes));
}

// The upper-case Spanish letters and marks of code page 850, each with the
// plain letter a player types instead (none for the marks).
const std::map<char, char> kSpanish = {
    {'\xB5', 'A'},  {'\x90', 'E'},  {'\xD6', 'I'}, {'\xE0', 'O'},
    {'\xE9', 'U'},  {'\x9A', 'U'},  {'\xA5', 'N'},  // Á É Í Ó Ú Ü Ñ
    {'\xA8', '\0'}, {'\xAD', '\0'},                 // ¿ ¡
};

bool PlainUpperCase(char c) {
  return c >= ' ' && c <= '~' && !(c >= 'a' && c <= 'z');
}

// Upper-case Spanish, lines of at most 72 columns: every text line of the
// store, as the game prints it, is printable ASCII without lower case and
// the upper-case Spanish letters and marks.
TEST(ShippedCave, TextIsUpperCaseSpanishOfAtMost72Columns) {
  CaveFile cave = Shipped();
  ASSERT_EQ(cave.outcome, LoadOutcome::kComplete);
  const TextStore& t = cave.db->text;
  int lines = 0, spanish = 0;
  for (int k = 1; k <= kTextLines && t.txtlen[k] > 0; ++k, ++lines) {
    std::string line(t.txtbuf[k].data(), static_cast<std::size_t>(t.txtlen[k]));
    SCOPED_TRACE("text line " + std::to_string(k) + ": " + line);
    EXPECT_LE(t.txtlen[k], 72);
    for (char c : line) {
      bool accented = kSpanish.contains(c);
      spanish += accented;
      EXPECT_TRUE(PlainUpperCase(c) || accented)
          << "byte " << static_cast<int>(static_cast<unsigned char>(c));
    }
  }
  EXPECT_GT(lines, 400);  // the whole store was looked at, not an empty one
  EXPECT_GT(spanish, 0);  // and it is written with its accents
}

// Every word with an accent or Ñ in its five letters has its plain spelling
// too, with the same code, since players often type without accents.
TEST(ShippedCave, AccentedWordsHaveTheirPlainSpelling) {
  CaveFile cave = Shipped();
  ASSERT_EQ(cave.outcome, LoadOutcome::kComplete);
  const Database& db = *cave.db;
  std::map<std::string, int> code_of;
  for (int v = 1; v <= cave.words; ++v) {
    code_of.emplace(std::string(View(db.vword[v])), db.vcode[v]);
  }
  int accented = 0;
  for (const auto& [word, code] : code_of) {
    std::string plain = word;
    for (char& c : plain) {
      auto spanish = kSpanish.find(c);
      if (spanish != kSpanish.end()) c = spanish->second;
    }
    if (plain == word) continue;
    ++accented;
    SCOPED_TRACE("word " + word);
    EXPECT_EQ(plain.find('\0'), std::string::npos) << "a mark in a word";
    auto found = code_of.find(plain);
    ASSERT_TRUE(found != code_of.end()) << "no plain spelling " << plain;
    EXPECT_EQ(found->second, code);
  }
  EXPECT_GT(accented, 0);
}

}  // namespace
}  // namespace cueva::tools
