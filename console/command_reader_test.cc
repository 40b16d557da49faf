// SPDX-License-Identifier: MIT
#include "console/command_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/record_io.h"
#include "testing/fake_platform.h"
#include "testing/reports.h"

namespace cueva {
namespace {

using testing::kStdinUnitName;
using testing::ReadReport;

// Feeds byte strings through a fake platform and the real record layer, then checks how lines are
// cut into words and how a yes/no question is answered. One helper supplies the input and keeps
// the error output, another records the message numbers in the order spoken. Running out of input
// arrives as a ProcessEnded exception, which the tests catch or expect before they look at the
// report.
std::string Str(const Word& w) { return std::string(View(w)); }

// Standard input with the given bytes, read through the record layer.
struct Reader {
  explicit Reader(std::string input) : io(platform) {
    platform.stdin_bytes = std::move(input);
    io.ConnectStandardUnits();
  }
  // Declared before io because members are initialised in declaration order and io is constructed
  // from it.
  FakePlatform platform;
  RecordIo io;
};

struct Spoken : Speaker {
  void Speak(int message) override { messages.push_back(message); }
  std::vector<int> messages;
};

TEST(Getin, CutsTheLineIntoWords) {
  struct Case {
    std::string line;
    int twowords;
    std::string word1, word2, word1tail;  // word2 "=====" when not written
  };
  // A leading blank already ends the first word: "  lamp" gives a blank word1, LAMP as the second
  // word, and P from column 6 as the tail. The "coger" row puts its n in column 20, the last that
  // counts, while "uvw" starts past it and is not seen. A tab is no blank, so it stays inside the
  // word.
  const Case cases[] = {
      {"", 0, "     ", "=====", "     "},
      {"  lamp", 1, "     ", "LAMP ", "P    "},
      {"abcdefghi", 0, "ABCDE", "=====", "FGHI "},
      {"abcde wxyz", 1, "ABCDE", "WXYZ ", " WXYZ"},
      {"ab cd ef", 1, "AB   ", "CD EF", " EF  "},
      {"go north", 1, "GO   ", "NORTH", "RTH  "},
      {"abcdefghijklmnopqrst uvw", 0, "ABCDE", "=====", "FGHIJ"},
      {"abcdefghijklmnop rstu", 1, "ABCDE", "RST  ", "FGHIJ"},
      {"coger" + std::string(14, ' ') + "n", 1, "COGER", "N    ", "     "},
      {"ab\tcd", 0, "AB\tCD", "=====", "     "},
      {"abcdefghijklmnopqrst", 0, "ABCDE", "=====", "FGHIJ"},
      {"\xa4\xa5z{", 0, "\xa4\xa5Z{ ", "=====", "     "},
      {"a    b", 1, "A    ", "B    ", "B    "},
      {"abcdefg   h", 1, "ABCDE", "H    ", "FG   "},
      {" ", 0, "     ", "=====", "     "},
  };
  for (const Case& c : cases) {
    Reader r(c.line + "\n");
    // The odd starting values show what getin writes: 7 and "#####" have to be replaced, while
    // "=====" survives in word2 when the line has no second word.
    int twowords = 7;
    Word word1 = MakeWord("#####"), word2 = MakeWord("====="),
         tail = MakeWord("#####");
    getin(r.io, twowords, word1, word2, tail);
    EXPECT_EQ(twowords, c.twowords) << c.line;
    EXPECT_EQ(Str(word1), c.word1) << c.line;
    EXPECT_EQ(Str(word2), c.word2) << c.line;
    EXPECT_EQ(Str(tail), c.word1tail) << c.line;
  }
}

// The tail is upper case too: it is what the replies echo.
TEST(Getin, TailIsUpperCase) {
  Reader r("zzzzzabcde\n");
  int twowords;
  Word word1, word2 = kBlankWord, tail;
  getin(r.io, twowords, word1, word2, tail);
  EXPECT_EQ(Str(tail), "ABCDE");
}

TEST(Getin, ReadsOneLineEachAndEndsAtTheEndOfInput) {
  Reader r("one two\nthree\n");
  int twowords;
  Word word1, word2 = kBlankWord, tail;
  getin(r.io, twowords, word1, word2, tail);
  EXPECT_EQ(Str(word1), "ONE  ");
  getin(r.io, twowords, word1, word2, tail);
  EXPECT_EQ(Str(word1), "THREE");
  EXPECT_EQ(twowords, 0);
  EXPECT_EQ(Str(word2), "TWO  ");  // kept from the line before
  // Both lines are used up, so the third read has to throw; FAIL is reached only if it returns.
  try {
    getin(r.io, twowords, word1, word2, tail);
    FAIL() << "read past the end";
  } catch (const ProcessEnded& ended) {
    EXPECT_TRUE(ended.aborted);
  }
  EXPECT_EQ(r.platform.err,
            ReadReport("fmt: end of file", kStdinUnitName, "(4A5)"));
}

// Only columns 1-20 count; the rest of a long line is skipped with it.  A
// last line without a line end is read when it has all 20 columns; the read
// after it fails.
TEST(Getin, LongLinesAndTheLastLine) {
  struct Case {
    std::string input;
    std::vector<std::string> words;  // word1 of each line read
    std::string report;              // the failure of the fatal report
  };
  // In the last row a carriage return that was kept would show up in word1, since it is not a
  // blank.
  const Case cases[] = {
      {"abcdefghijklmnopqrstuvwxyz1234\nnext\n",
       {"ABCDE", "NEXT "},
       "fmt: end of file"},
      {"one", {}, "fmt: end of file"},
      {"abcdefghijklmnopqrst", {"ABCDE"}, "read start: end of file"},
      {"one\r\ntwo\r\n", {"ONE  ", "TWO  "}, "fmt: end of file"},
  };
  for (const Case& c : cases) {
    Reader r(c.input);
    std::vector<std::string> words;
    try {
      // Only the exception ends this loop, so each input is read until it fails; words is declared
      // outside the try block to keep what was read before that.
      for (;;) {
        int twowords;
        Word word1, word2 = kBlankWord, tail;
        getin(r.io, twowords, word1, word2, tail);
        words.push_back(Str(word1));
        EXPECT_EQ(twowords, 0);
      }
    } catch (const ProcessEnded& ended) {
      EXPECT_TRUE(ended.aborted);
    }
    EXPECT_EQ(words, c.words) << c.input;
    EXPECT_EQ(r.platform.err, ReadReport(c.report, kStdinUnitName, "(4A5)"))
        << c.input;
  }
}

TEST(Upcase, OnlyAsciiLetters) {
  // An int counter can reach 256 and end the loop, and it keeps bytes from 128 up positive in the
  // range test even where char is signed.
  for (int c = 0; c < 256; ++c) {
    char in = static_cast<char>(c);
    char expected = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : in;
    EXPECT_EQ(upcase(in), expected) << c;
  }
}

TEST(Yes, AnswerDependsOnTheFirstWordOnly) {
  struct Case {
    std::string line;
    int answer;
  };
  // The whole five-column word is compared, so "none" and "nn" count as yes. So does " no", whose
  // leading blank makes NO the second word, and "no\tx", where the tab joins both parts into one
  // word.
  const Case cases[] = {
      {"n", 0},     {"N", 0},      {"no", 0},    {"No", 0},   {"nO", 0},
      {"NO", 0},    {"no way", 0}, {"n sir", 0}, {"none", 1}, {"nope", 1},
      {"", 1},      {" no", 1},    {"yes", 1},   {"nn", 1},   {"non", 1},
      {"no\tx", 1}, {"si", 1},
  };
  for (const Case& c : cases) {
    Reader r(c.line + "\n");
    Spoken spoken;
    EXPECT_EQ(yes(r.io, spoken, 65, 1, 54), c.answer) << c.line;
    // The question comes first, then one reply: "n" gives 65, 54 and "si" gives 65, 1.
    std::vector<int> expected = {65, c.answer == 1 ? 1 : 54};
    EXPECT_EQ(spoken.messages, expected) << c.line;
  }
}

TEST(Yes, ReplyZeroSpeaksNothing) {
  // One line for each branch of the answer, as each has its own test for a zero reply.
  for (const char* line : {"n\n", "y\n"}) {
    Reader r(line);
    Spoken spoken;
    yes(r.io, spoken, 20, 0, 0);
    EXPECT_EQ(spoken.messages, std::vector<int>{20}) << line;
  }
}

TEST(Yes, EndOfInputIsFatal) {
  Reader r("");
  Spoken spoken;
  EXPECT_THROW(yes(r.io, spoken, 65, 1, 0), ProcessEnded);
  // The question was spoken before the read failed, and the exception left yes before either
  // reply.
  EXPECT_EQ(spoken.messages, std::vector<int>{65});
  EXPECT_NE(r.platform.err.find("last format: (4A5)"), std::string::npos);
}

}  // namespace
}  // namespace cueva
