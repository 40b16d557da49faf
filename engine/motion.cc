// SPDX-License-Identifier: MIT
// Motion: the fall in the dark, the travel search, the failure replies and
// the computed destinations.

#include "console/pause.h"
#include "engine/handlers.h"
#include "engine/messages.h"
#include "engine/roles.h"
#include "engine/travel_search.h"

namespace cueva {

namespace {

// The reply of a search that finds no entry for `wordnum`.
int FailureReply(const Game& g) {
  int m = g.wordnum;
  if (Has(kNothingHappensMotions, m)) return kNothingHappensMessage;
  if (Has(kNothingToClimbMotions, m)) return kNothingToClimbMessage;
  if (g.verbnum == 1) return kNotTakeableMessage;
  if (Has(kNoPassageMotions, m)) return kNoPassageMessage;
  if (Has(kNotStraightMotions, m)) return kNotStraightMessage;
  if (Has(kNoEntranceMotions, m)) return kNoEntranceMessage;
  return kCannotGoMessage;
}

bool Carried(const Game& g, int obj) { return g.w.objloc[obj] == kCarried; }
int State(const Game& g, int obj) { return g.w.objstate[obj]; }

// A computed way that finds the passage says so on the way.
int Passage(Game& g, int location) {
  g.Speak(kPassageMessage);
  return location;
}

// The location a computed destination 300-313 leads to; 305 is not one.
int Resolve(Game& g, int dest) {
  switch (dest) {
    case 300: return g.chance.Above(0.5f) ? 5 : 6;
    case 301: return State(g, BARRIER) == 0 ? 23 : 9;
    case 302: return State(g, BARRIER) == 0 ? 9 : 8;
    case 303: return Carried(g, HEAVY) ? 20 : 15;
    case 304: return Carried(g, HEAVY) ? 22 : 14;
    case 306: return State(g, SWITCHOBJ) != 0 ? 27 : 31;
    case 307: return State(g, GUARD) != 0 ? 28 : 32;
    case 308: return State(g, GUARD) != 0 ? 29 : 32;
    case 309: return State(g, GUARD) != 0 ? 30 : 32;
    case 310: return State(g, BARRIER) != 0 ? 8 : 9;
    case 311: return g.chance.Above(0.2f) ? Passage(g, 65) : 68;
    case 312:
      if (g.chance.Above(0.2f)) return Passage(g, 65);
      return g.chance.Above(0.5f) ? 70 : 39;
    case 313:
      if (g.chance.Above(0.4f)) return Passage(g, 66);
      return g.chance.Above(0.25f) ? 72 : 71;
  }
  return dest;
}

// Where a search that leaves the player in place goes on.  At a forced-motion
// location that would describe the place and search it again for ever, so
// the player stays and a command is read instead.
Point Stay(Game& g) {
  g.dest = g.here;
  return g.forced_search ? Point::ARRIVE : Point::NEXT_TURN;
}

Point Failed(Game& g) {
  g.msgnum = FailureReply(g);
  g.Speak(g.msgnum);
  return Stay(g);
}

Point Arrived(Game& g) {
  if (g.dest >= kFirstComputed && g.dest <= kLastComputed) {
    if (g.dest == kNewGameDestination) {
      pause(g.io, kEndPause);
      return Point::GAME_START;
    }
    g.dest = Resolve(g, g.dest);
  }
  if (g.forced_search && g.dest == g.here) return Point::ARRIVE;
  return Point::NEXT_TURN;
}

}  // namespace

Point DoMotion(Game& g) {
  g.forced_search = false;
  if (g.darkflag != 0 && !g.chance.Above(0.25f)) {
    g.Speak(kFallMessage);
    pause(g.io, kEndPause);
    return Point::NEW_COMMAND;
  }
  return Point::TRAVEL_SEARCH;
}

Point TravelSearch(Game& g) {
  const Database& db = g.db;
  if (db.trvfirst[g.here] == 0) {
    g.Speak(kNoWayMessage);
    return Stay(g);
  }
  switch (g.wordnum) {
    case kLookMotion:
      if (g.w.lookcount <= 2) g.Speak(kLookMessage);
      ++g.w.lookcount;
      g.w.roomvis[g.here] = 0;
      return Stay(g);
    case kWhereMotion:
      g.Speak(g.here <= kLastNearLocation ? kWhereNearMessage
                                          : kWhereFarMessage);
      return Stay(g);
    case kBackMotion:
      if (g.prevloc == 0) {  // no move made yet: nowhere to go back to
        g.prevloc = g.here;
        return Failed(g);
      }
      g.dest = g.prevloc;
      g.prevloc = g.here;
      return Arrived(g);
  }
  g.prevloc = g.here;
  if (auto entry = EntryTaken(db, g.here, g.wordnum)) {
    g.dest = entry->destination;
    return Arrived(g);
  }
  return Failed(g);
}

}  // namespace cueva
