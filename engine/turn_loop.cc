// SPDX-License-Identifier: MIT
// The turn loop: the start of a game, and the steps of every turn from the
// arrival at `dest` to the reading of a command line.

#include "console/pause.h"
#include "engine/handlers.h"
#include "engine/messages.h"
#include "engine/roles.h"

namespace cueva {

namespace {

bool HasLight(const Game& g) {
  if (g.w.roomflag[g.here] % 2 == 1) return true;
  return AtHand(g.w, LIGHTSRC, g.here) && g.w.objstate[LIGHTSRC] == 1;
}

void Describe(Game& g) {
  const TextStore& t = g.db.text;
  int k = t.roomshort[g.here];
  if (g.w.roomvis[g.here] == 0 || k == 0) k = t.roomlong[g.here];
  showtext(g.io, t, k);
}

// Whether `obj` is one that HEAVY, carried, hides.
bool Hidden(int obj) {
  for (int hidden : kHiddenByHeavy) {
    if (obj == hidden) return true;
  }
  return false;
}

}  // namespace

Point GameStart(Game& g) {
  newgame(g.w);
  pause(g.io, kStartPause);
  yes(g.io, g, kInstructionsQuestion, kInstructions, 0);
  g.dest = g.here = kStartLocation;
  return Point::NEXT_TURN;
}

Point NextTurn(Game& g) {
  BlockCheck(g);  // sets `here` := `dest`, unless a dwarf stops the player
  DwarfStep(g);
  Describe(g);
  if (g.w.roomflag[g.here] == kForced && g.forced_chain < kMaxForcedChain) {
    ++g.forced_chain;
    g.forced_search = true;
    return Point::TRAVEL_SEARCH;
  }
  return Point::ARRIVE;
}

Point Arrive(Game& g) {
  g.forced_search = false;
  if (g.here == kChanceLocation && g.chance.Below(0.25f)) {
    g.Speak(kChanceMessage);
  }
  g.failcount = 0;
  g.w.roomvis[g.here] = (g.w.roomvis[g.here] + 1) % 5;
  g.darkflag = 0;
  if (!HasLight(g)) {
    g.Speak(kDarkMessage);
    g.darkflag = 1;
  }
  return Point::RELIST;
}

Point Relist(Game& g) {
  const World& w = g.w;
  bool heavy_carried = w.objloc[HEAVY] == kCarried;
  // Each object is in one list at most once, so kObjects steps end any list.
  int obj = w.roomobj[g.here];
  for (int steps = 0; obj != 0 && steps < kObjects;
       ++steps, obj = w.objnext[obj]) {
    if (heavy_carried && Hidden(obj)) continue;
    showtext(g.io, g.db.text,
             g.db.text.objtext[ObjectText(obj, w.objstate[obj])]);
  }
  return Point::NEW_COMMAND;
}

Point NewCommand(Game& g) {
  g.verbnum = 0;
  g.objnum = 0;
  g.twowords = 0;
  return Point::MORE_COMMAND;
}

Point SpeakDefault(Game& g) {
  g.Speak(g.msgnum);
  return Point::NEW_COMMAND;
}

Point OkReply(Game& g) {
  g.msgnum = kOkMessage;
  g.Speak(g.msgnum);
  return Point::NEW_COMMAND;
}

}  // namespace cueva
