// SPDX-License-Identifier: MIT
#include "tools/build/source_lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/test_util.h"

namespace cueva::tools {
namespace {

std::vector<SourceDiagnostic> Errors(SourceErrors& errors) {
  return std::move(errors).Sorted();
}

// Lines are cut at line feeds, a carriage return before one dropped, and
// keep their number and indentation, trailing blanks cut; a tab in the
// indentation is reported where it stands.
TEST(SourceLexer, SplitsLines) {
  SourceErrors errors;
  std::vector<SourceLine> lines =
      SplitLines("message OK\r\n  Bien.  \n\n   \tmal\nfin", errors);
  ASSERT_EQ(lines.size(), 5u);
  struct Expected {
    int number, indent;
    std::string text;
  } expected[] = {{1, 0, "message OK"},
                  {2, 2, "Bien."},
                  {3, 0, ""},
                  {4, 3, "\tmal"},
                  {5, 0, "fin"}};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].number, expected[i].number);
    EXPECT_EQ(lines[i].indent, expected[i].indent);
    EXPECT_EQ(lines[i].text, expected[i].text);
  }
  std::vector<SourceDiagnostic> found = Errors(errors);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(FormatDiagnostics("cave", found),
            "cave:4:4: error: a tab in the indentation: indent with blanks\n");
}

// A name runs over letters, digits, '_', dots and bytes outside ASCII; the
// signs stand alone; a comment ends the tokens.
TEST(SourceLexer, Tokens) {
  SourceLine line(1, 0, "motion n\xC3\xB1.0 = 12: x->y ? # z");
  std::vector<std::string> tokens;
  std::size_t at = 0;
  for (std::string t; !(t = Token(line, &at)).empty();) tokens.push_back(t);
  EXPECT_EQ(tokens, (std::vector<std::string>{"motion", "n\xC3\xB1.0", "=",
                                              "12", ":", "x", "->", "y", "?"}));
  EXPECT_TRUE(IsName("n\xC3\xB1_2"));
  EXPECT_FALSE(IsName("2n"));
  EXPECT_FALSE(IsName("pan.0"));
  EXPECT_TRUE(IsNumber("1234567"));
  EXPECT_FALSE(IsNumber("12345678"));
  EXPECT_FALSE(IsNumber("12a"));
}

// A column counts characters, not bytes, from the indentation on; asked for
// in any order it is the same.
TEST(SourceLexer, ColumnsCountCharacters) {
  SourceLine line(7, 2, "a\xC3\xB1o \xC3\xB1u x");
  EXPECT_EQ(line.At(0).column, 3);
  EXPECT_EQ(line.At(9).column, 10);  // x
  EXPECT_EQ(line.At(5).column, 7);   // the second ñ
  EXPECT_EQ(line.At(1).column, 4);
  EXPECT_EQ(line.At(99).column, 11);  // past the end: the end
  EXPECT_EQ(line.At(0).line, 7);
}

// Escapes give any byte, as they are: \\ a backslash, \xHH the byte HH;
// each byte of an escape counts as a column, a character of UTF-8 as one.
TEST(SourceLexer, DecodesCharactersAndEscapes) {
  std::vector<SourceChar> chars;
  SourceErrors errors;
  EXPECT_TRUE(
      Decode({3, 10}, "\\x41\\\\\xC3\xB1z", errors, [&](const SourceChar& c) {
        chars.push_back(c);
        return true;
      }));
  ASSERT_EQ(chars.size(), 4u);
  EXPECT_EQ(
      std::string({chars[0].byte, chars[1].byte, chars[2].byte, chars[3].byte}),
      "A\\\xA4z");
  EXPECT_TRUE(chars[0].escaped && chars[1].escaped);
  EXPECT_FALSE(chars[2].escaped || chars[3].escaped);
  EXPECT_EQ(chars[0].pos.column, 10);
  EXPECT_EQ(chars[1].pos.column, 14);
  EXPECT_EQ(chars[2].pos.column, 16);
  EXPECT_EQ(chars[3].pos.column, 17);
  EXPECT_TRUE(errors.empty());
  // A carriage return is a character like any other here; where it would
  // end a line or a word, the texts and the vocabulary refuse it.
  chars.clear();
  EXPECT_TRUE(Decode({1, 1}, "\\x0d", errors, [&](const SourceChar& c) {
    chars.push_back(c);
    return true;
  }));
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars[0].byte, '\r');
  // `take` ends the decoding when it says so.
  int taken = 0;
  EXPECT_TRUE(Decode({1, 1}, "abc", errors,
                     [&](const SourceChar&) { return ++taken < 2; }));
  EXPECT_EQ(taken, 2);
}

// Each character the game cannot take, reported at its column.
TEST(SourceLexer, DecodeErrors) {
  struct Case {
    std::string text;
    int column;
    std::string error;
  } cases[] = {
      {"Vale, 5 \xE2\x82\xAC.", 9,
       "\"\xE2\x82\xAC\" is not in code page 850, which the game speaks"},
      {"Vale \xC3.", 6, "the source is not UTF-8 here"},
      {"C:\\q", 3,
       "an unknown escape: \\\\ is a backslash, \\xHH the byte HH of code "
       "page 850"},
      {"\\x4", 1,
       "an unknown escape: \\\\ is a backslash, \\xHH the byte HH of code "
       "page 850"},
      {"Un\ttab", 3, "a tab: write a blank, or \\x09 for a tab itself"},
      {"\\x0A", 1, "a line end cannot stand in a text or a word"},
      {"\x01", 1, "a control character: write it as \\xHH"},
      {"\x7F", 1, "a control character: write it as \\xHH"},
      // Far into a long line, its characters counted as columns.
      {cueva::testing::Repeat("a\xC3\xB1o ", 3000) + "\\q", 12001,
       "an unknown escape: \\\\ is a backslash, \\xHH the byte HH of code "
       "page 850"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    SourceErrors errors;
    EXPECT_FALSE(
        Decode({1, 1}, c.text, errors, [](const SourceChar&) { return true; }));
    EXPECT_EQ(
        FormatDiagnostics("cave", Errors(errors)),
        "cave:1:" + std::to_string(c.column) + ": error: " + c.error + "\n");
  }
}

}  // namespace
}  // namespace cueva::tools
