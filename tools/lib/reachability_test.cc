// SPDX-License-Identifier: MIT
#include "tools/lib/reachability.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "testing/test_util.h"

namespace cueva::tools {
namespace {

using testing::DataText;

// A cave of travel records (location, destination, motions...) and words.
CaveFile Read(const std::vector<std::vector<int>>& travel,
              const std::vector<std::pair<int, std::string>>& words) {
  // Builds the smallest data text these tests need: section 3 with one record per travel row,
  // section 4 with the words, closed by the code -1, and section 0 to end the data.
  DataText d;
  d.Section(3);
  for (const std::vector<int>& r : travel) {
    std::string record;
    for (int field : r) record += testing::I7(field);
    d.Raw(record);
  }
  d.End().Section(4);
  for (const auto& [code, word] : words) d.Word(code, word);
  d.Word(-1, "").Section(0);
  return ReadCave(d.str());
}

std::set<int> ReachedOf(const CaveFile& cave) {
  // `words` must be a named object that lives as long as `reach`, which keeps a reference to it.
  CommandWords words(cave);
  Reachability reach(cave, words);
  std::set<int> reached;
  for (int loc = 1; loc < kLocations; ++loc) {
    if (reach.Reached(loc)) reached.insert(loc);
  }
  return reached;
}

// Each case gives a whole cave and the exact set of locations reached, so a location reached by
// mistake fails as surely as one missed. The start location 1 is in every set. Location 16 serves
// as the forced one and 15 as the one that arms the dwarves: in the attack case NORTE leads to 15,
// and only then does MATA's motion 21 open the entry to 6.
TEST(Reachability, WhereTheWordsLead) {
  struct Case {
    std::string name;
    std::vector<std::vector<int>> travel;
    std::vector<std::pair<int, std::string>> words;
    std::set<int> reached;
  } cases[] = {
      {"a motion without a word",
       {{1, 2, 2}, {2, 3, 9}},
       {{2, "NORTE"}},
       {1, 2}},
      {"motion 1 takes any motion a word gives",
       {{1, 2, 1}},
       {{9, "SALTA"}},
       {1, 2}},
      {"motion 1 without any motion word", {{1, 2, 1}}, {{1001, "CANDI"}}, {1}},
      {"words no command can find",
       {{1, 2, 2}, {1, 3, 3}, {1, 4, 4}},
       {{2, "norte"}, {3, " SUR"}, {1001, "ESTE"}, {4, "ESTE"}},
       {1}},
      {"a computed destination leads to each of its places",
       {{1, 303, 2}},
       {{2, "NORTE"}},
       {1, 15, 20}},
      {"a forced location goes on by the motion that brought the player",
       {{1, 16, 2}, {16, 3, 3}, {16, 4, 2}},
       {{2, "NORTE"}, {3, "SUR"}},
       {1, 16, 4}},
      {"the barrier's word at location 1",
       {{1, 5, 49}},
       {{1003, "REJA"}},
       {1, 5}},
      {"the barrier's word where it does not move the player",
       {{1, 2, 2}, {2, 5, 49}},
       {{2, "NORTE"}, {1003, "REJA"}},
       {1, 2}},
      {"back, look and 67 read no entry",
       {{1, 2, 8}, {1, 3, 57}, {1, 4, 67}},
       {{8, "ATRAS"}, {57, "MIRA"}, {67, "DONDE"}},
       {1}},
      {"the move after an attack, once the dwarves can wake",
       {{1, 15, 2}, {15, 6, 21}},
       {{2, "NORTE"}, {2012, "MATA"}},
       {1, 6, 15}},
      {"no attack while the dwarves cannot wake",
       {{1, 6, 21}},
       {{2012, "MATA"}},
       {1}},
      {"no attack without its verb",
       {{1, 15, 2}, {15, 6, 21}},
       {{2, "NORTE"}},
       {1, 15}},
  };
  for (const Case& c : cases) {
    // The case's name is printed on failure, and the loop goes on to the other cases.
    EXPECT_EQ(ReachedOf(Read(c.travel, c.words)), c.reached) << c.name;
  }
}

// At a forced-motion location only the entries for the arriving motions are
// taken; the first entry that leads somewhere is the one its lines are
// blamed on.
TEST(Reachability, TakenEntriesAndArrivals) {
  // Every record has a single motion, so the four records fill places 1 to 4 of the table in
  // order. NORTE takes place 1 to location 16, which is then searched with motion 2: that skips
  // place 3 (motion 3) and takes place 4 to location 5.
  CaveFile cave =
      Read({{1, 16, 2}, {1, 16, 3}, {16, 4, 3}, {16, 5, 2}}, {{2, "NORTE"}});
  CommandWords words(cave);
  Reachability reach(cave, words);
  EXPECT_TRUE(reach.Taken(1));
  EXPECT_FALSE(reach.Taken(2));  // no word has motion 3
  EXPECT_FALSE(reach.Taken(3));
  EXPECT_TRUE(reach.Taken(4));
  EXPECT_EQ(reach.FirstArrival(16), 1);
  EXPECT_EQ(reach.FirstArrival(5), 4);
  // Location 4 is led to only by place 3, which is never taken, so it has no arrival.
  EXPECT_EQ(reach.FirstArrival(4), 0);
  MotionSet arriving;
  arriving[2] = true;
  // Motion 2 is the only one that brings the player to 16, so it is the only one searched there.
  EXPECT_EQ(reach.Searched(16), arriving);
  EXPECT_FALSE(reach.Dwarves());
}

}  // namespace
}  // namespace cueva::tools
