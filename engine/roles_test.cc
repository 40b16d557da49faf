// SPDX-License-Identifier: MIT
#include "engine/roles.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/handlers.h"
#include "testing/fake_platform.h"

namespace cueva {
namespace {

// The table of computed destinations against the engine's own travel
// search: from a location whose one entry leads to the destination, every
// place the search sends the player to, over many chance values and with the
// objects it looks at in both states, is one the table names, and each one
// the table names comes up.
TEST(Roles, ComputedDestinationsLeadWhereTheEngineSends) {
  constexpr int kFrom = 40;
  for (const ComputedDestination& c : kComputed) {
    SCOPED_TRACE(c.number);
    std::set<int> expected;
    for (int loc : c.leads_to) {
      if (loc != 0) expected.insert(loc);
    }
    std::set<int> seen;
    for (int state = 0; state <= 1; ++state) {
      FakePlatform platform;
      platform.stdin_terminal = true;
      platform.stdin_bytes = "go\n";
      RecordIo io(platform);
      io.ConnectStandardUnits();
      auto g = std::make_unique<Game>(io);
      g->db.trvfirst[kFrom] = 1;
      g->db.trvent[1] = -(c.number * kMotionModulus + kAnyMotion);
      for (int obj : {BARRIER, GUARD, 12}) g->w.objstate[obj] = state;
      g->w.objloc[HEAVY] = state == 1 ? kCarried : 18;
      for (int draw = 0; draw < 200; ++draw) {
        g->here = g->dest = kFrom;
        g->wordnum = 2;
        Point next = TravelSearch(*g);
        if (c.number == kNewGameDestination) {
          EXPECT_EQ(next, Point::GAME_START);
          seen.insert(kStartLocation);
          break;
        }
        EXPECT_EQ(next, Point::NEXT_TURN);
        seen.insert(g->dest);
      }
    }
    EXPECT_EQ(seen, expected);
  }
}

TEST(Roles, FindComputed) {
  ASSERT_NE(FindComputed(312), nullptr);
  EXPECT_EQ(FindComputed(312)->leads_to[2], 39);
  EXPECT_EQ(FindComputed(299), nullptr);
}

}  // namespace
}  // namespace cueva
