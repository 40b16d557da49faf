// SPDX-License-Identifier: MIT
// The object verbs: the handlers that vtrans and vintrans choose for verbs
// 1-16.  Each tests the world, may change it, and speaks its reply.

#include "engine/handlers.h"
#include "engine/messages.h"

namespace cueva {

namespace {

bool AtHand(const Game& g, int obj) { return AtHand(g.w, obj, g.here); }

// Returns NEW_COMMAND because SPEAK_DEFAULT or OK_REPLY would add a second message after this one.
Point Say(Game& g, int message) {
  g.Speak(message);
  return Point::NEW_COMMAND;
}

// DoOpenClose reads BARRIER alone, so both states must change together or they would disagree.
void SetBarrier(Game& g, int state) {
  g.w.objstate[BARRIER] = state;
  g.w.objstate[BARRIER2] = state;
}

}  // namespace

// DUMMYOBJ is accepted before the location test, which would otherwise refuse it. That test also
// refuses an object already carried, since kCarried is not the player's location.
Point DoTake(Game& g) {
  World& w = g.w;
  int obj = g.objnum;
  if (obj == DUMMYOBJ) return Point::OK_REPLY;
  if (w.objloc[obj] != g.here) return Point::SPEAK_DEFAULT;
  if (w.objfix[obj] != 0) return Say(g, kFixedMessage);
  if (obj == CRITTER) {
    // SCARER is tested first, so carrying HOLDER as well does not help. SCARER lying in the room
    // does not matter.
    if (w.objloc[SCARER] == kCarried) return Say(g, kScaredMessage);
    if (!AtHand(g, HOLDER)) return Say(g, kNoHolderMessage);
  }
  w.objloc[obj] = kCarried;
  unlinkobj(w, obj, g.here);
  return Point::OK_REPLY;
}

// Picks an object only when the room's list holds exactly one and no dwarf is seen. The list also
// counts objects that Relist hides while HEAVY is carried. DO_TAKE still applies its own refusals.
Point DoTakeAlone(Game& g) {
  const World& w = g.w;
  int first = w.roomobj[g.here];
  if (first == 0 || w.objnext[first] != 0 || SeenDwarf(g) != 0) {
    return Point::WHAT_REPLY;
  }
  g.objnum = first;
  return Point::DO_TAKE;
}

Point DoDrop(Game& g) {
  World& w = g.w;
  int obj = g.objnum;
  if (obj == DUMMYOBJ) return Point::OK_REPLY;
  if (w.objloc[obj] != kCarried) return Point::SPEAK_DEFAULT;
  // GUARD in state 1 has already been driven off, so a later drop here gets the plain reply.
  if (obj == CRITTER && g.here == kDriveOffLocation && w.objstate[GUARD] != 1) {
    g.Speak(kGuardDrivenOffMessage);
    w.objstate[GUARD] = 1;
  } else {
    g.Speak(kOkMessage);
  }
  putobj(w, obj, g.here);
  return Point::NEW_COMMAND;
}

Point DoOpenCloseAlone(Game& g) {
  for (int loc : kBarrierLocations) {
    if (g.here != loc) continue;
    g.objnum = BARRIER;
    return Point::DO_OPEN_CLOSE;
  }
  return Say(g, kNothingToOpenMessage);
}

// OPENER is required before the object is looked at, so without it even HOLDER gets the default
// reply. BARRIER itself need not be at hand.
Point DoOpenClose(Game& g) {
  int obj = g.objnum;
  if (!AtHand(g, OPENER)) return Point::SPEAK_DEFAULT;
  if (obj == HOLDER) return Say(g, kHolderNotOpenedMessage);
  if (obj == OPENER) return Say(g, kOpenerNotOpenedMessage);
  if (obj != BARRIER) return Say(g, kNotOpenableMessage);
  bool open = g.w.objstate[BARRIER] != 0;
  if (g.verbnum == 4) {
    if (open) return Say(g, kAlreadyOpenMessage);
    SetBarrier(g, 1);
    return Say(g, kOpenedMessage);
  }
  if (!open) return Say(g, kAlreadyClosedMessage);
  SetBarrier(g, 0);
  return Say(g, kClosedMessage);
}

// The named object is ignored. Arrive works out darkflag only on arrival, so it must be cleared
// here.
Point DoLightOn(Game& g) {
  if (!AtHand(g, LIGHTSRC)) return Point::SPEAK_DEFAULT;
  g.w.objstate[LIGHTSRC] = 1;
  g.darkflag = 0;
  return Say(g, kLitMessage);
}

Point DoLightOff(Game& g) {
  if (!AtHand(g, LIGHTSRC)) return Point::SPEAK_DEFAULT;
  g.w.objstate[LIGHTSRC] = 0;
  return Say(g, kPutOutMessage);
}

Point DoSwitch(Game& g) {
  if (g.objnum != SWITCHOBJ) return Point::SPEAK_DEFAULT;
  g.w.objstate[SWITCHOBJ] = 1;
  // Relist then shows the text for the new state, which serves as the reply.
  return Point::RELIST;
}

Point DoAttack(Game& g) {
  // A dwarf takes precedence over any named object, and none need be named.
  if (int dwarf = SeenDwarf(g); dwarf != 0) return AttackDwarf(g, dwarf);
  if (g.objnum == 0) return Point::WHAT_REPLY;
  if (g.objnum == GUARD) return Point::SPEAK_DEFAULT;
  if (g.objnum != CRITTER) return Say(g, kNotAttackableMessage);
  g.Speak(kCritterKilledMessage);
  // Named before the verb, CRITTER may lie elsewhere; it leaves the list it
  // is in, so that a destroyed object is never listed.
  int where = g.w.objloc[CRITTER];
  g.w.objloc[CRITTER] = kDestroyed;
  unlinkobj(g.w, CRITTER, where >= 1 && where < kDestroyed ? where : g.here);
  return Point::OK_REPLY;
}

// DRINK is emptied whatever object is named, at hand or not; only the message differs.
Point DoEmptyDrink(Game& g) {
  if (g.objnum != DRINK) g.msgnum = kEmptiedOtherMessage;
  g.w.objstate[DRINK] = 1;
  return Point::SPEAK_DEFAULT;
}

Point DoConsumeEdible(Game& g) {
  // Once the state is 1, msgnum keeps its default, so eating twice gives two different replies.
  if (AtHand(g, EDIBLE) && g.w.objstate[EDIBLE] == 0 && g.objnum == EDIBLE) {
    g.w.objstate[EDIBLE] = 1;
    g.msgnum = kAteMessage;
  }
  return Point::SPEAK_DEFAULT;
}

Point DoConsumeDrink(Game& g) {
  if (AtHand(g, DRINK) && g.w.objstate[DRINK] == 0 && g.objnum == DRINK) {
    g.w.objstate[DRINK] = 1;
    g.msgnum = kDrankMessage;
  }
  return Point::SPEAK_DEFAULT;
}

Point DoLightsrcReply(Game& g) {
  if (g.objnum != LIGHTSRC) g.msgnum = kNotTheLightMessage;
  return Point::SPEAK_DEFAULT;
}

}  // namespace cueva
