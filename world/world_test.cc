// SPDX-License-Identifier: MIT
#include "world/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "testing/test_util.h"
#include "world/tables.h"

namespace cueva {
namespace {

using testing::ObjectsAt;

// Exercises the world's object lists, its new-game reset and two lookups on the starting tables.
// Most tests build a World with newgame, change it through putobj and unlinkobj, then read a
// location's list back in order with ObjectsAt. An object's place is held twice, in objloc and in
// a list linked through objnext, and the two must agree. putobj updates both, but unlinkobj
// changes only the list, so moving an object means setting objloc, unlinking it from its old
// location and then putting it in the new one.
TEST(World, NewGameBuildsListsInObjectOrder) {
  World w;
  newgame(w);
  struct Case {
    int loc;
    std::vector<int> objects;
  };
  const Case cases[] = {
      {3, {1, 2, 19, 20}},
      {8, {3}},
      {9, {8}},
      {10, {4}},
      {11, {5}},
      {13, {7}},
      {14, {6}},
      {15, {9}},
      {17, {12}},
      {18, {10}},
      {19, {11}},
      {27, {13}},
      {28, {14}},
      {29, {15}},
      {30, {16}},
      {1, {}},
      {2, {}},
      {16, {}},
      {300, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ObjectsAt(w, c.loc), c.objects) << c.loc;
  for (int obj : {17, 18, 21, 22, 100}) {
    EXPECT_EQ(w.objloc[obj], kNowhere) << obj;
  }
  // Every object with a place is in that place's list exactly once.
  for (int obj = 1; obj <= kObjects; ++obj) {
    if (w.objloc[obj] == kNowhere) continue;
    std::vector<int> list = ObjectsAt(w, w.objloc[obj]);
    // A count of 0 would mean objloc names a place whose list lacks the object, and 2 would mean
    // it was linked twice.
    EXPECT_EQ(std::count(list.begin(), list.end(), obj), 1) << obj;
  }
}

TEST(World, NewGameSetsFlagsAndFixedObjects) {
  World w;
  newgame(w);
  for (int loc = 1; loc <= 300; ++loc) {
    int expected = kDark;
    if (loc <= 10) expected = kLit;
    // Forced wins over the lit or dark default: 15 stays dark, while 16 becomes forced.
    for (int forced : {16, 20, 21, 22, 23, 24, 25, 26, 31, 32, 79}) {
      if (loc == forced) expected = kForced;
    }
    EXPECT_EQ(w.roomflag[loc], expected) << loc;
    EXPECT_EQ(w.roomvis[loc], 0) << loc;
  }
  for (int obj = 1; obj <= kObjects; ++obj) {
    bool fixed =
        obj == 3 || obj == 6 || obj == 8 || obj == 9 || obj == 11 || obj == 12;
    EXPECT_EQ(w.objfix[obj], fixed ? 1 : 0) << obj;
  }
}

// A new game puts every object back where it started and builds the lists
// afresh, but keeps the objects' states and the dwarves' records.
TEST(World, NewGameKeepsStatesAndDwarves) {
  World w;
  newgame(w);
  // unlinkobj is given the old location, so objloc can be overwritten before the call.
  w.objloc[2] = kCarried;
  unlinkobj(w, 2, 3);
  putobj(w, 2, 12);
  w.objloc[7] = kDestroyed;
  unlinkobj(w, 7, 13);
  w.objloc[1] = kCarried;
  unlinkobj(w, 1, 3);
  putobj(w, 1, 3);  // now first at 3
  putobj(w, WEAPON, 40);
  w.objloc[20] = kCarried;
  unlinkobj(w, 20, 3);
  putobj(w, 20, 11);  // objnext(20) is now 5
  w.objstate[2] = 1;
  w.objstate[11] = 1;
  w.roomvis[3] = 4;
  w.roomflag[3] = kDark;
  w.dwphase = 9;
  w.westcount = 4;
  w.lookcount = 7;
  w.dwseen[2] = 1;
  w.dwlast[2] = 40;
  w.dwnow[2] = 41;

  newgame(w);
  // A leftover link from 20 to 5 would make this list run on as 1, 2, 19, 20, 5.
  EXPECT_EQ(ObjectsAt(w, 3), (std::vector<int>{1, 2, 19, 20}));
  EXPECT_EQ(ObjectsAt(w, 11), std::vector<int>{5});
  EXPECT_EQ(ObjectsAt(w, 12), std::vector<int>{});
  EXPECT_EQ(ObjectsAt(w, 13), std::vector<int>{7});
  EXPECT_EQ(ObjectsAt(w, 40), std::vector<int>{});
  // The weapon has no starting place, so the reset must clear its location as well as empty the
  // list at 40.
  EXPECT_EQ(w.objloc[WEAPON], kNowhere);
  EXPECT_EQ(w.objloc[7], 13);
  EXPECT_EQ(w.roomvis[3], 0);
  EXPECT_EQ(w.roomflag[3], kLit);
  EXPECT_EQ(w.dwphase, 0);
  EXPECT_EQ(w.westcount, 0);
  EXPECT_EQ(w.lookcount, 0);
  EXPECT_EQ(w.objstate[2], 1);
  EXPECT_EQ(w.objstate[11], 1);
  EXPECT_EQ(w.dwseen[2], 1);
  EXPECT_EQ(w.dwlast[2], 40);
  EXPECT_EQ(w.dwnow[2], 41);
}

TEST(World, PutobjPutsFirst) {
  World w;
  newgame(w);
  w.objloc[2] = kCarried;
  unlinkobj(w, 2, 3);
  // Taking 2 out leaves 1, 19, 20, and putting it back makes it the head instead of restoring its
  // old position.
  putobj(w, 2, 3);
  EXPECT_EQ(ObjectsAt(w, 3), (std::vector<int>{2, 1, 19, 20}));
  EXPECT_EQ(w.objloc[2], 3);
  putobj(w, WEAPON, 5);
  EXPECT_EQ(ObjectsAt(w, 5), std::vector<int>{WEAPON});
  EXPECT_EQ(w.objloc[WEAPON], 5);
}

TEST(World, UnlinkobjTakesOutAtAnyPosition) {
  struct Case {
    int obj;
    std::vector<int> left;
  };
  const Case cases[] = {
      {1, {2, 19, 20}},      // first
      {19, {1, 2, 20}},      // middle
      {20, {1, 2, 19}},      // last
      {7, {1, 2, 19, 20}},   // in another list: nothing changes
      {21, {1, 2, 19, 20}},  // in no list
  };
  for (const Case& c : cases) {
    World w;
    newgame(w);
    World before = w;
    unlinkobj(w, c.obj, 3);
    EXPECT_EQ(ObjectsAt(w, 3), c.left) << c.obj;
    // Even after a successful removal objloc keeps its old value, so updating it is the caller's
    // job.
    EXPECT_EQ(w.objloc[c.obj], before.objloc[c.obj]) << c.obj;
    EXPECT_EQ(ObjectsAt(w, 13), std::vector<int>{7}) << c.obj;
  }
}

TEST(World, UnlinkobjFromEmptyListChangesNothing) {
  World w;
  newgame(w);
  World before = w;
  unlinkobj(w, 5, 1);
  // Object 5 sits at 11 and location 1 is empty; comparing both whole arrays also catches a stray
  // write to another list.
  EXPECT_EQ(w.roomobj, before.roomobj);
  EXPECT_EQ(w.objnext, before.objnext);
}

// The roles the engine and the tools read from the starting tables.
TEST(Tables, ForcedLocationsAndRoute) {
  // 16 and 79 are the lowest and highest forced locations, and 15 lies just below the first.
  EXPECT_TRUE(IsForced(16));
  EXPECT_TRUE(IsForced(79));
  EXPECT_FALSE(IsForced(15));
  EXPECT_TRUE(OnRoute(15));
  EXPECT_TRUE(OnRoute(62));
  EXPECT_FALSE(OnRoute(0));
  EXPECT_FALSE(OnRoute(16));
}

}  // namespace
}  // namespace cueva
