// SPDX-License-Identifier: MIT
// The object verbs: each handler's action and its refusals.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "testing/test_util.h"

namespace cueva {
namespace {

using testing::Carry;
using testing::GameAt;
using testing::kEndOfInput;
using testing::Msg;
using testing::Obj;
using testing::ObjectsAt;
using testing::Reply;
using testing::SmallCave;

// The unlinking must come before putobj, which overwrites the location and the list link. An
// object that is in no room has no list to leave.
void MoveTo(World& w, int obj, int loc) {
  if (w.objloc[obj] > 0) unlinkobj(w, obj, w.objloc[obj]);
  putobj(w, obj, loc);
}

// One scripted game. The whole of `out` is compared, so an extra or missing reply fails the case,
// and `check` sees the world as it stands after the last command.
struct Case {
  const char* name;
  int here;
  std::function<void(Game&)> setup;
  std::string input;
  std::string out;
  std::function<void(const Game&)> check;
};

// Calling an empty std::function throws, so a case with nothing to prepare or check passes one of
// these two instead.
void Nothing(Game&) {}
void NoCheck(const Game&) {}

// Each case builds its own game, so nothing a case changes reaches the next one.
void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameAt at(SmallCave().str(), c.input);
    at.Place(c.here);
    // Setup follows Place, so it can override what placing the player did, and precedes the first
    // command.
    c.setup(at.game());
    // Starting at NEW_COMMAND skips the arrival steps: no description is printed, and a darkflag
    // set by the setup is still there when the verb runs. The run stops when the input is used up,
    // which is why every case expects an aborted end and the end-of-input text.
    ProcessEnded ended = at.RunFrom(Point::NEW_COMMAND);
    EXPECT_TRUE(ended.aborted);
    EXPECT_EQ(at.out(), c.out);
    EXPECT_EQ(at.err(), kEndOfInput);
    c.check(at.game());
  }
}

// The word order matters. With the object named first, as in "OB2 V1", an object that is elsewhere
// still reaches DoTake and gets message 24. Message 54 is the plain reply of OkReply.
TEST(ObjectVerbs, Take) {
  RunCases({
      {"carried", 3, [](Game& g) { Carry(g.w, LIGHTSRC); }, "V1 OB2\n", Msg(24),
       NoCheck},
      {"elsewhere, named first", 1, Nothing, "OB2 V1\n", Msg(24),
       [](const Game& g) { EXPECT_EQ(g.w.objloc[LIGHTSRC], 3); }},
      {"nowhere, named first", 1, Nothing, "OB17 V1\n", Msg(24), NoCheck},
      {"fixed", 8, Nothing, "V1 OB3\n", Msg(25),
       [](const Game& g) { EXPECT_EQ(g.w.objloc[BARRIER], 8); }},
      {"critter with scarer carried, holder at hand", 13,
       [](Game& g) {
         // With both carried the answer is 26, which shows that SCARER is tested ahead of HOLDER.
         Carry(g.w, SCARER);
         Carry(g.w, HOLDER);
       },
       "V1 OB7\n", Msg(26),
       [](const Game& g) { EXPECT_EQ(g.w.objloc[CRITTER], 13); }},
      {"critter with scarer carried, no holder", 13,
       [](Game& g) { Carry(g.w, SCARER); }, "V1 OB7\n", Msg(26), NoCheck},
      {"critter without holder", 13, Nothing, "V1 OB7\n", Msg(27),
       [](const Game& g) { EXPECT_EQ(g.w.objloc[CRITTER], 13); }},
      {"critter, holder lying here", 13,
       [](Game& g) { MoveTo(g.w, HOLDER, 13); }, "V1 OB7\n", Msg(54),
       [](const Game& g) {
         EXPECT_EQ(g.w.objloc[CRITTER], kCarried);
         // MoveTo put HOLDER at the front of the list, so taking CRITTER must remove the entry
         // behind it and leave HOLDER listed.
         EXPECT_EQ(ObjectsAt(g.w, 13), std::vector<int>{HOLDER});
       }},
      {"critter, holder carried", 13, [](Game& g) { Carry(g.w, HOLDER); },
       "V1 OB7\n", Msg(54),
       [](const Game& g) { EXPECT_EQ(g.w.objloc[CRITTER], kCarried); }},
      {"dummy", 1, Nothing, "OB18 V1\nOB18 V2\n", Msg(54) + Msg(54),
       [](const Game& g) { EXPECT_EQ(g.w.objloc[DUMMYOBJ], kNowhere); }},
      {"middle of the list", 3, Nothing, "V1 OB19\n", Msg(54),
       [](const Game& g) {
         // Taking 19 from inside the list must join its neighbours, leaving 1, 2 and 20 in their
         // old order.
         EXPECT_EQ(ObjectsAt(g.w, 3), (std::vector<int>{1, 2, 20}));
         EXPECT_EQ(g.w.objloc[EDIBLE], kCarried);
       }},
  });
}

// A verb alone picks the object only when there is no choice to make. Otherwise the game asks and
// keeps verbnum at 1, so that "OB20" on the next line completes the command.
TEST(ObjectVerbs, TakeAlone) {
  RunCases({
      {"the only object", 11, Nothing, "V1\n", Msg(54),
       [](const Game& g) {
         EXPECT_EQ(g.w.objloc[SCARER], kCarried);
         // Removing the only object must also clear the head of the room's list.
         EXPECT_EQ(g.w.roomobj[11], 0);
       }},
      {"the only object, fixed", 8, Nothing, "V1\n", Msg(25), NoCheck},
      {"the only object, hidden while HEAVY is carried", 14,
       [](Game& g) { Carry(g.w, HEAVY); }, "V1\n", Msg(25), NoCheck},
      {"two objects", 3, Nothing, "V1\n", Reply("  V1    QUE ?"),
       [](const Game& g) { EXPECT_EQ(g.verbnum, 1); }},
      {"no object", 1, Nothing, "V1\n", Reply("  V1    QUE ?"), NoCheck},
      {"a dwarf with the player", 11, [](Game& g) { g.w.dwseen[3] = 1; },
       "V1\n", Reply("  V1    QUE ?"),
       [](const Game& g) { EXPECT_EQ(g.w.objloc[SCARER], 11); }},
      {"then the object on the next line", 3, Nothing, "V1\nOB20\n",
       Reply("  V1    QUE ?") + Msg(54),
       [](const Game& g) { EXPECT_EQ(g.w.objloc[DRINK], kCarried); }},
  });
}

// Message 54 is the ordinary reply and 30 the one for driving GUARD off, which needs CRITTER,
// location 19 and GUARD not yet in state 1, all together.
TEST(ObjectVerbs, Drop) {
  RunCases({
      {"not carried", 3, Nothing, "V2 OB2\n", Msg(29), NoCheck},
      {"carried: put first", 11, [](Game& g) { Carry(g.w, LIGHTSRC); },
       "V2 OB2\n", Msg(54),
       [](const Game& g) {
         // putobj adds at the front, so the dropped LIGHTSRC comes before SCARER, which was there
         // already.
         EXPECT_EQ(ObjectsAt(g.w, 11), (std::vector<int>{LIGHTSRC, SCARER}));
         EXPECT_EQ(g.w.objloc[LIGHTSRC], 11);
       }},
      {"critter at 19 drives the guard off", 19,
       [](Game& g) { Carry(g.w, CRITTER); }, "V2 OB7\n", Msg(30),
       [](const Game& g) {
         EXPECT_EQ(g.w.objstate[GUARD], 1);
         // GUARD stays in the list after being driven off; only its state changes.
         EXPECT_EQ(ObjectsAt(g.w, 19), (std::vector<int>{CRITTER, GUARD}));
       }},
      {"critter at 19 a second time", 19,
       [](Game& g) {
         Carry(g.w, CRITTER);
         // The second command takes CRITTER up again, which DoTake refuses unless HOLDER is at
         // hand. The replies are then 30, 54 and 54.
         Carry(g.w, HOLDER);
       },
       "V2 OB7\nV1 OB7\nV2 OB7\n", Msg(30) + Msg(54) + Msg(54),
       [](const Game& g) { EXPECT_EQ(g.w.objstate[GUARD], 1); }},
      {"critter at 19, guard already gone", 19,
       [](Game& g) {
         Carry(g.w, CRITTER);
         g.w.objstate[GUARD] = 1;
       },
       "V2 OB7\n", Msg(54), NoCheck},
      {"critter elsewhere", 18, [](Game& g) { Carry(g.w, CRITTER); },
       "V2 OB7\n", Msg(54),
       [](const Game& g) { EXPECT_EQ(g.w.objstate[GUARD], 0); }},
      {"other object at 19", 19, [](Game& g) { Carry(g.w, LIGHTSRC); },
       "V2 OB2\n", Msg(54),
       [](const Game& g) { EXPECT_EQ(g.w.objstate[GUARD], 0); }},
      {"without object", 3, Nothing, "V2\n", Reply("  V2    QUE ?"), NoCheck},
  });
}

// V4 opens and V6 closes. Each refusal has its own message, so the cases also fix the order of the
// tests: without OPENER, naming HOLDER gives 31 and not 32.
TEST(ObjectVerbs, OpenAndClose) {
  auto barrier_is = [](int state) {
    // The state is captured by value because the returned check runs after barrier_is has ended.
    return [state](const Game& g) {
      EXPECT_EQ(g.w.objstate[BARRIER], state);
      EXPECT_EQ(g.w.objstate[BARRIER2], state);
    };
  };
  auto opener = [](Game& g) { Carry(g.w, OPENER); };
  auto opener_open = [](Game& g) {
    Carry(g.w, OPENER);
    // Both halves are set, as the handler itself leaves them.
    g.w.objstate[BARRIER] = g.w.objstate[BARRIER2] = 1;
  };
  RunCases({
      {"alone at 8", 8, opener, "V4\n", Msg(37), barrier_is(1)},
      {"alone at 9", 9, opener_open, "V6\n", Msg(35), barrier_is(0)},
      {"alone at 8, no opener", 8, Nothing, "V4\n", Msg(31), barrier_is(0)},
      {"alone elsewhere", 1, opener, "V4\nV6\n", Msg(28) + Msg(28),
       barrier_is(0)},
      {"opener lying here", 8, [](Game& g) { MoveTo(g.w, OPENER, 8); },
       "V4 OB3\n", Msg(37), barrier_is(1)},
      {"no opener", 8, Nothing, "V4 OB3\n", Msg(31), barrier_is(0)},
      {"no opener, holder named", 1, Nothing, "OB4 V4\n", Msg(31), NoCheck},
      {"holder", 1, opener, "OB4 V4\nOB4 V6\n", Msg(32) + Msg(32), NoCheck},
      {"opener", 1, opener, "V6 OB1\n", Msg(55), NoCheck},
      {"other object", 3, opener, "V4 OB2\n", Msg(33), barrier_is(0)},
      {"open an open barrier", 8, opener_open, "V4 OB3\n", Msg(36),
       barrier_is(1)},
      {"close a closed barrier", 8, opener, "V6 OB3\n", Msg(34), barrier_is(0)},
      {"barrier named first, not here", 1, opener, "OB3 V4\n", Msg(37),
       barrier_is(1)},
  });
}

// Lighting works whatever object is named, so "V7 OB1" still lights LIGHTSRC.
TEST(ObjectVerbs, Light) {
  RunCases({
      {"on", 3, [](Game& g) { g.darkflag = 1; }, "V7\n", Msg(39),
       [](const Game& g) {
         EXPECT_EQ(g.w.objstate[LIGHTSRC], 1);
         EXPECT_EQ(g.darkflag, 0);
       }},
      {"on, other object named", 3, Nothing, "V7 OB1\n", Msg(39),
       [](const Game& g) { EXPECT_EQ(g.w.objstate[LIGHTSRC], 1); }},
      {"on, not at hand", 1, [](Game& g) { g.darkflag = 1; }, "V7\n", Msg(38),
       [](const Game& g) {
         EXPECT_EQ(g.w.objstate[LIGHTSRC], 0);
         // A refusal must return before either write, so the room stays dark.
         EXPECT_EQ(g.darkflag, 1);
       }},
      {"off", 1,
       [](Game& g) {
         Carry(g.w, LIGHTSRC);
         g.w.objstate[LIGHTSRC] = 1;
       },
       "V8 OB2\n", Msg(40),
       [](const Game& g) {
         EXPECT_EQ(g.w.objstate[LIGHTSRC], 0);
         // Putting the light out leaves darkflag alone; darkness is next worked out on arrival.
         EXPECT_EQ(g.darkflag, 0);
       }},
      {"off, not at hand", 1, [](Game& g) { g.w.objstate[LIGHTSRC] = 1; },
       "V8\n", Msg(38),
       [](const Game& g) { EXPECT_EQ(g.w.objstate[LIGHTSRC], 1); }},
  });
}

// The switch has no message of its own: the expected output is the room's object list, with
// SWITCHOBJ already in state 1. A moved LIGHTSRC is listed first because putobj adds at the front.
TEST(ObjectVerbs, SwitchListsAgain) {
  RunCases({
      {"switch", 17, Nothing, "V9 OB12\n", Obj(SWITCHOBJ, 1),
       [](const Game& g) { EXPECT_EQ(g.w.objstate[SWITCHOBJ], 1); }},
      {"switch with others here", 17,
       [](Game& g) { MoveTo(g.w, LIGHTSRC, 17); }, "V9 OB12\n",
       Obj(LIGHTSRC) + Obj(SWITCHOBJ, 1), NoCheck},
      {"other object", 3, Nothing, "V9 OB2\n", Msg(42), NoCheck},
      {"without object", 17, Nothing, "V9\n", Reply("  V9    QUE ?"), NoCheck},
  });
}

// A kill gives two replies, 45 from the handler and then 54 from OkReply.
TEST(ObjectVerbs, AttackWithoutDwarf) {
  // `from` is the room whose list must no longer hold CRITTER. For a carried CRITTER it is the
  // player's own room, the one the handler falls back on.
  auto critter_gone = [](int from) {
    return [from](const Game& g) {
      EXPECT_EQ(g.w.objloc[CRITTER], kDestroyed);
      // Held in a variable so that begin and end belong to the same vector.
      std::vector<int> list = ObjectsAt(g.w, from);
      EXPECT_EQ(std::count(list.begin(), list.end(), CRITTER), 0);
    };
  };
  RunCases({
      {"without object", 1, Nothing, "V12\n", Reply("  V12   QUE ?"), NoCheck},
      {"guard", 19, Nothing, "V12 OB11\n", Msg(46), NoCheck},
      {"other object", 3, Nothing, "V12 OB2\n", Msg(44), NoCheck},
      {"critter here", 13, Nothing, "V12 OB7\n", Msg(45) + Msg(54),
       critter_gone(13)},
      {"critter elsewhere, named first", 1,
       [](Game& g) { putobj(g.w, WEAPON, 13); }, "OB7 V12\n", Msg(45) + Msg(54),
       [&](const Game& g) {
         // The player is at 1 and CRITTER at 13, so unlinking from the player's room would leave
         // it listed. WEAPON, put in front of it, must remain.
         critter_gone(13)(g);
         EXPECT_EQ(ObjectsAt(g.w, 13), std::vector<int>{WEAPON});
       }},
      {"critter carried", 1, [](Game& g) { Carry(g.w, CRITTER); }, "V12 OB7\n",
       Msg(45) + Msg(54), critter_gone(1)},
      {"destroyed critter is not here", 13,
       [](Game& g) {
         // Brings about by hand the state a kill leaves. The command is then refused as not seen
         // here, before DoAttack runs.
         unlinkobj(g.w, CRITTER, 13);
         g.w.objloc[CRITTER] = kDestroyed;
       },
       "V12 OB7\n", Reply("YO NO VEO OB7   AQUI."), NoCheck},
  });
}

// Emptying works from anywhere and with another object named, while eating and drinking need the
// right object, named and at hand. The second of two tries finds state 1 and gets the default
// message: 72 then 71, or 74 then 73.
TEST(ObjectVerbs, UsingUp) {
  auto state_of = [](int obj, int state) {
    return [obj, state](const Game& g) { EXPECT_EQ(g.w.objstate[obj], state); };
  };
  RunCases({
      {"empty: other object", 3, Nothing, "V13 OB2\n", Msg(78),
       state_of(DRINK, 1)},
      {"empty: drink", 3, Nothing, "V13 OB20\n", Msg(77), state_of(DRINK, 1)},
      {"empty: drink elsewhere, named first", 1, Nothing, "OB20 V13\n", Msg(77),
       state_of(DRINK, 1)},
      {"empty: without object", 3, Nothing, "V13\n", Reply("  V13   QUE ?"),
       state_of(DRINK, 0)},
      {"eat twice", 3, Nothing, "V14 OB19\nV14 OB19\n", Msg(72) + Msg(71),
       [](const Game& g) {
         EXPECT_EQ(g.w.objstate[EDIBLE], 1);
         // Eaten, EDIBLE keeps its place in the room; only the state records it.
         EXPECT_EQ(g.w.objloc[EDIBLE], 3);
       }},
      {"eat other object", 3, Nothing, "V14 OB20\n", Msg(71),
       state_of(EDIBLE, 0)},
      {"eat, edible elsewhere", 1, Nothing, "OB19 V14\n", Msg(71),
       state_of(EDIBLE, 0)},
      {"eat without object", 3, Nothing, "V14\n", Reply("  V14   QUE ?"),
       NoCheck},
      {"drink twice", 3, Nothing, "V15 OB20\nV15 OB20\n", Msg(74) + Msg(73),
       state_of(DRINK, 1)},
      {"drink other object", 3, Nothing, "V15 OB19\n", Msg(73),
       state_of(DRINK, 0)},
      {"drink, drink elsewhere", 1, Nothing, "OB20 V15\n", Msg(73),
       state_of(DRINK, 0)},
      {"drink without object", 3, Nothing, "V15\n", Reply("  V15   QUE ?"),
       NoCheck},
  });
}

// The second case names another object and then LIGHTSRC in one game, so 76 followed by 75 shows
// that the replaced msgnum does not last into the next command.
TEST(ObjectVerbs, LightSourceReply) {
  RunCases({
      {"light source", 3, Nothing, "V16 OB2\n", Msg(75), NoCheck},
      {"other object", 3, Nothing, "V16 OB1\nV16 OB2\n", Msg(76) + Msg(75),
       NoCheck},
      {"without object", 3, Nothing, "V16\n", Reply("  V16   QUE ?"), NoCheck},
  });
}

}  // namespace
}  // namespace cueva
