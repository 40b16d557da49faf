// SPDX-License-Identifier: MIT
#include "editing/completion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/test_util.h"

namespace cueva {
namespace {

using testing::DataText;
using testing::ToCp850;

TEST(CaveWords, EachWordWithEachCodeOnceWithoutTheEndRecord) {
  std::string cave = DataText()
                         .Section(4)
                         .Word(2001, "COGER")
                         .Word(2001, "COGE")
                         .Word(1010, ToCp850("PUÑAL"))
                         .Word(1010, "PUNAL")
                         .Word(2001, "COGER")
                         .Word(3050, "COGER")
                         .End()
                         .Section(0)
                         .str();
  EXPECT_EQ(CaveWords(cave), (std::vector<CaveWord>{{"COGER", 2001},
                                                    {"COGE", 2001},
                                                    {ToCp850("PUÑAL"), 1010},
                                                    {"PUNAL", 1010},
                                                    {"COGER", 3050}}));
}

TEST(CaveWords, AFileThatIsNoCaveGivesWhatWasReadBeforeTheFault) {
  EXPECT_TRUE(CaveWords("").empty());
  std::string cut = DataText().Section(4).Word(2001, "COGER").str() + "x";
  EXPECT_EQ(CaveWords(cut), (std::vector<CaveWord>{{"COGER", 2001}}));
}

// A vocabulary as the shipped cave writes it: synonyms of one code, the
// first five letters of each word, accented words also in plain letters.
const std::vector<CaveWord> kWords = {
    {"COGER", 2001},
    {"COGE", 2001},
    {"TOMAR", 2001},
    {"MIRAR", 57},
    {"MIRA", 57},
    {"CANDI", 1002},
    {"CASA", 7},
    {ToCp850("CAJÓN"), 1005},
    {"CAJON", 1005},
    {"CAJA", 1005},
    {ToCp850("PUÑAL"), 1010},
    {"PUNAL", 1010},
    {"SAL", 19},
    {"SALIR", 19},
    {"SALTA", 48},
    {"N", 1},
    {"NORTE", 1},
    {"NADAR", 13},
};

TEST(Complete, AWordThatFitsAloneIsPutInWholeWithABlankAfterIt) {
  struct Case {
    std::string before_cursor;
    std::size_t erase;
    std::string insert;
  } cases[] = {
      // The longest word of a meaning stands for those that begin alike.
      {"cog", 3, "coger "},
      {"mir", 3, "mirar "},
      {"mira", 4, "mirar "},
      // In the case the player types in.
      {"COG", 3, "COGER "},
      {"Cog", 3, "coger "},
      // With the accents where the word has them, unless it was typed
      // without them.
      {"pu", 2, "puñal "},
      {"pun", 3, "punal "},
      {"puñ", 3, "puñal "},
      {"PUÑ", 3, "PUÑAL "},
      {"cajó", 4, "cajón "},
      {"cajo", 4, "cajon "},
      // The last word of the line; the characters, not the bytes, erased.
      {"coger cand", 4, "candi "},
      {"dejar ñ puñ", 3, "puñal "},
      // A word already whole.
      {"coger", 5, "coger "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before_cursor);
    Completion completion = Complete(kWords, c.before_cursor);
    EXPECT_EQ(completion.erase, c.erase);
    EXPECT_EQ(completion.insert, c.insert);
    EXPECT_TRUE(completion.choices.empty());
  }
}

TEST(Complete, SeveralWordsGiveTheLettersTheyShareElseTheChoices) {
  Completion c = Complete(kWords, "c");
  EXPECT_EQ(c.insert, "");
  EXPECT_EQ(c.choices, (std::vector<std::string>{"caja", "cajón", "candi",
                                                 "casa", "coger"}));
  Completion ca = Complete(kWords, "ca");
  EXPECT_EQ(ca.choices,
            (std::vector<std::string>{"caja", "cajón", "candi", "casa"}));

  Completion cajon = Complete(kWords, "caj");
  EXPECT_EQ(cajon.choices, (std::vector<std::string>{"caja", "cajón"}));
  Completion upper = Complete(kWords, "CAJ");
  EXPECT_EQ(upper.choices, (std::vector<std::string>{"CAJA", "CAJÓN"}));

  // N stands apart from NORTE: a longer word of its meaning begins with it,
  // so NORTE stands for both.
  Completion north = Complete(kWords, "n");
  EXPECT_EQ(north.choices, (std::vector<std::string>{"nadar", "norte"}));

  Completion sal = Complete(kWords, "sal");
  EXPECT_EQ(sal.choices, (std::vector<std::string>{"salir", "salta"}));

  Completion shares_more =
      Complete({{"ABRIR", 2003}, {"ABRAZ", 2020}, {"ABRIG", 1030}}, "a");
  EXPECT_EQ(shares_more.erase, 1u);
  EXPECT_EQ(shares_more.insert, "abr");
}

TEST(Complete, NothingWhenNoWordIsBeingTypedOrNoneFits) {
  for (std::string before_cursor : {"", "coger ", "xyz", "coger qq"}) {
    SCOPED_TRACE(before_cursor);
    Completion completion = Complete(kWords, before_cursor);
    EXPECT_EQ(completion.erase, 0u);
    EXPECT_EQ(completion.insert, "");
    EXPECT_TRUE(completion.choices.empty());
  }
}

TEST(TypedForm, AWordTypedInLowerCaseGetsItsRaisedLettersBack) {
  EXPECT_EQ(TypedForm(ToCp850("coger puÑal")), "coger puñal");
  EXPECT_EQ(TypedForm(ToCp850("COGER PUÑAL")), "COGER PUÑAL");
  EXPECT_EQ(TypedForm(ToCp850("Ñu mÁs")), "ñu más");
  EXPECT_EQ(TypedForm(ToCp850("XabY ÑU")), "XabY ÑU");
  EXPECT_EQ(TypedForm(""), "");
}

}  // namespace
}  // namespace cueva
