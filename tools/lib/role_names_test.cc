// SPDX-License-Identifier: MIT
#include "tools/lib/role_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/messages.h"
#include "engine/roles.h"
#include "testing/test_util.h"
#include "world/tables.h"
#include "world/world.h"

namespace cueva::tools {
namespace {

// Every message the engine speaks has a name of its own, and the name leads
// back to it; a message it never speaks has none.
TEST(RoleNames, EveryMessageTheEngineSpeaksHasOneName) {
  std::set<int> spoken;
  for (const EngineMessage& m : kEngineMessages) spoken.insert(m.message);
  for (int v = 1; v <= kHighestVerb; ++v) {
    if (jspkt(v) != 0) spoken.insert(jspkt(v));
  }
  std::set<std::string> names;
  for (int n = 1; n <= kMessages; ++n) {
    SCOPED_TRACE(n);
    std::string name = MessageName(n);
    EXPECT_EQ(name.empty(), !spoken.count(n));
    EXPECT_EQ(MessageHasRole(n), spoken.count(n) == 1);
    if (name.empty()) continue;
    EXPECT_TRUE(names.insert(name).second) << name;
    EXPECT_EQ(MessageNamed(name), n);
    EXPECT_FALSE(WhenSpoken(n).empty());
  }
  EXPECT_EQ(MessageName(jspkt(1)), "DEFAULT_TAKE");
  EXPECT_EQ(MessageName(jspkt(9)), "NOTHING_HAPPENS");  // the engine's own
  EXPECT_EQ(WhenSpoken(jspkt(4)), "the default reply of OPEN and CLOSE");
  EXPECT_FALSE(MessageNamed("DEFAULT_UNUSABLE"));  // verb 3 has no reply
}

// Each table of names: every name unique, and leading back to its number.
TEST(RoleNames, NamesLeadBackToTheirNumbers) {
  std::set<std::string> verbs;
  for (int v = 1; v <= kHighestVerb; ++v) {
    std::string name = VerbName(v);
    EXPECT_TRUE(verbs.insert(name).second) << name;
    EXPECT_EQ(VerbNamed(name), v) << name;  // kVerbNames is in verb order
  }
  EXPECT_EQ(VerbName(0), "");
  EXPECT_EQ(VerbName(kHighestVerb + 1), "");

  std::set<std::string> objects;
  for (const NamedNumber& o : kObjectNames) {
    EXPECT_TRUE(objects.insert(std::string(o.name)).second);
    EXPECT_EQ(ObjectNamed(o.name), o.number);
    EXPECT_EQ(ObjectName(o.number), o.name);
  }
  EXPECT_EQ(ObjectName(13), "");

  for (const NamedNumber& m : kMotionNames) {
    EXPECT_EQ(MotionNamed(m.name), m.number);
    EXPECT_TRUE(MotionHasRole(m.number));
  }

  std::set<std::string> computed;
  for (const ComputedDestination& c : kComputed) {
    SCOPED_TRACE(c.number);
    EXPECT_TRUE(computed.insert(std::string(c.name)).second);
    EXPECT_EQ(ComputedNamed(c.name), c.number);
    // The name ends with the locations it leads to.
    std::string suffix;
    for (int loc : c.leads_to) {
      if (loc != 0) suffix += testing::Numbered("_", loc);
    }
    if (c.number != kNewGameDestination) {
      EXPECT_TRUE(c.name.ends_with(suffix)) << c.name;
    }
  }
  EXPECT_EQ(ComputedName(299), "");
}

TEST(RoleNames, FailureRepliesAndRoles) {
  EXPECT_EQ(FailureReply(43), kNoPassageMessage);
  EXPECT_EQ(FailureReply(68), kNotStraightMessage);
  EXPECT_EQ(FailureReply(19), kNoEntranceMessage);
  EXPECT_EQ(FailureReply(48), kNothingHappensMessage);
  EXPECT_EQ(FailureReply(17), kNothingToClimbMessage);
  EXPECT_EQ(FailureReply(2), 0);
  EXPECT_FALSE(MotionHasRole(2));
  EXPECT_TRUE(MotionHasRole(kWhereMotion));
}

// A location has a role by any rule of the engine tied to its number; the
// first without one is 34.
TEST(RoleNames, LocationRoles) {
  for (int loc = 1; loc <= 33; ++loc) {
    EXPECT_TRUE(LocationHasRole(loc)) << loc;
  }
  EXPECT_FALSE(LocationHasRole(34));
  EXPECT_TRUE(LocationHasRole(36));  // on the route
  EXPECT_TRUE(LocationHasRole(39));  // where CURRENT_65_70_39 can lead
  EXPECT_TRUE(LocationHasRole(79));  // forced
  EXPECT_FALSE(LocationHasRole(80));

  std::vector<std::string> eight = LocationRoles(8);
  std::set<std::string> roles(eight.begin(), eight.end());
  EXPECT_TRUE(roles.count("lit"));
  EXPECT_TRUE(roles.count("BARRIER starts here"));
  EXPECT_TRUE(roles.count("OPEN and CLOSE alone act on BARRIER"));
  EXPECT_TRUE(roles.count("hint question BARRIER_HINT_QUESTION"));
  EXPECT_EQ(LocationRoles(80), std::vector<std::string>{"dark"});
}

TEST(RoleNames, ObjectRoles) {
  auto place = [](int loc) { return testing::Numbered("L", loc); };
  EXPECT_EQ(ObjectRoles(LIGHTSRC, place),
            (std::vector<std::string>{"the light source; state 1 lit",
                                      "starts at L3"}));
  EXPECT_EQ(ObjectRoles(9, place),
            (std::vector<std::string>{"not listed while HEAVY is carried",
                                      "starts at L15", "fixed in place"}));
  EXPECT_EQ(ObjectRoles(17, place),
            std::vector<std::string>{"starts nowhere: never in the cave"});
}

}  // namespace
}  // namespace cueva::tools
