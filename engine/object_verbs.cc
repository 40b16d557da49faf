// The object verbs: the handlers that vtrans and vintrans choose for verbs
// 1-16.  Each tests the world, may change it, and speaks its reply.

#include "engine/handlers.h"

namespace cueva {

namespace {

constexpr int HOLDER = 4;
constexpr int BARRIER2 = 8;  // its state follows BARRIER's
constexpr int SWITCHOBJ = 12;
constexpr int DUMMYOBJ = 18;  // taking or dropping it only says "ok"

bool AtHand(const Game& g, int obj) { return AtHand(g.w, obj, g.here); }

Point Say(Game& g, int message) {
  g.Speak(message);
  return Point::NEW_COMMAND;
}

void SetBarrier(Game& g, int state) {
  g.w.objstate[BARRIER] = state;
  g.w.objstate[BARRIER2] = state;
}

}  // namespace

Point DoTake(Game& g) {
  World& w = g.w;
  int obj = g.objnum;
  if (obj == DUMMYOBJ) return Point::OK_REPLY;
  if (w.objloc[obj] != g.here) return Point::SPEAK_DEFAULT;
  if (w.objfix[obj] != 0) return Say(g, 25);
  if (obj == CRITTER) {
    if (w.objloc[SCARER] == kCarried) return Say(g, 26);
    if (!AtHand(g, HOLDER)) return Say(g, 27);
  }
  w.objloc[obj] = kCarried;
  unlinkobj(w, obj, g.here);
  return Point::OK_REPLY;
}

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
  if (obj == CRITTER && g.here == 19 && w.objstate[GUARD] != 1) {
    g.Speak(30);
    w.objstate[GUARD] = 1;
  } else {
    g.Speak(kOkMessage);
  }
  putobj(w, obj, g.here);
  return Point::NEW_COMMAND;
}

Point DoOpenCloseAlone(Game& g) {
  if (g.here == 8 || g.here == 9) {
    g.objnum = BARRIER;
    return Point::DO_OPEN_CLOSE;
  }
  return Say(g, 28);
}

Point DoOpenClose(Game& g) {
  int obj = g.objnum;
  if (!AtHand(g, OPENER)) return Point::SPEAK_DEFAULT;
  if (obj == HOLDER) return Say(g, 32);
  if (obj == OPENER) return Say(g, 55);
  if (obj != BARRIER) return Say(g, 33);
  bool open = g.w.objstate[BARRIER] != 0;
  if (g.verbnum == 4) {
    if (open) return Say(g, 36);
    SetBarrier(g, 1);
    return Say(g, 37);
  }
  if (!open) return Say(g, 34);
  SetBarrier(g, 0);
  return Say(g, 35);
}

Point DoLightOn(Game& g) {
  if (!AtHand(g, LIGHTSRC)) return Point::SPEAK_DEFAULT;
  g.w.objstate[LIGHTSRC] = 1;
  g.darkflag = 0;
  return Say(g, 39);
}

Point DoLightOff(Game& g) {
  if (!AtHand(g, LIGHTSRC)) return Point::SPEAK_DEFAULT;
  g.w.objstate[LIGHTSRC] = 0;
  return Say(g, 40);
}

Point DoSwitch(Game& g) {
  if (g.objnum != SWITCHOBJ) return Point::SPEAK_DEFAULT;
  g.w.objstate[SWITCHOBJ] = 1;
  return Point::RELIST;
}

Point DoAttack(Game& g) {
  if (int dwarf = SeenDwarf(g); dwarf != 0) return AttackDwarf(g, dwarf);
  if (g.objnum == 0) return Point::WHAT_REPLY;
  if (g.objnum == GUARD) return Point::SPEAK_DEFAULT;
  if (g.objnum != CRITTER) return Say(g, 44);
  g.Speak(45);
  // Named before the verb, CRITTER may lie elsewhere; it leaves the list it
  // is in, so that a destroyed object is never listed.
  int where = g.w.objloc[CRITTER];
  g.w.objloc[CRITTER] = kDestroyed;
  unlinkobj(g.w, CRITTER, where >= 1 && where < kDestroyed ? where : g.here);
  return Point::OK_REPLY;
}

Point DoEmptyDrink(Game& g) {
  if (g.objnum != DRINK) g.msgnum = 78;
  g.w.objstate[DRINK] = 1;
  return Point::SPEAK_DEFAULT;
}

Point DoConsumeEdible(Game& g) {
  if (AtHand(g, EDIBLE) && g.w.objstate[EDIBLE] == 0 && g.objnum == EDIBLE) {
    g.w.objstate[EDIBLE] = 1;
    g.msgnum = 72;
  }
  return Point::SPEAK_DEFAULT;
}

Point DoConsumeDrink(Game& g) {
  if (AtHand(g, DRINK) && g.w.objstate[DRINK] == 0 && g.objnum == DRINK) {
    g.w.objstate[DRINK] = 1;
    g.msgnum = 74;
  }
  return Point::SPEAK_DEFAULT;
}

Point DoLightsrcReply(Game& g) {
  if (g.objnum != LIGHTSRC) g.msgnum = 76;
  return Point::SPEAK_DEFAULT;
}

}  // namespace cueva
