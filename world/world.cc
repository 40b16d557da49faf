// SPDX-License-Identifier: MIT
#include "world/world.h"

#include "world/tables.h"

namespace cueva {

void putobj(World& w, int obj, int loc) {
  w.objnext[obj] = w.roomobj[loc];
  w.roomobj[loc] = obj;
  w.objloc[obj] = loc;
}

void unlinkobj(World& w, int obj, int loc) {
  if (w.roomobj[loc] == obj) {
    w.roomobj[loc] = w.objnext[obj];
    return;
  }
  // A list holds each object once, so the walk ends within kObjects steps;
  // the bound keeps it finite whatever the tables hold.
  int p = w.roomobj[loc];
  for (int steps = 0; p != 0 && steps < kObjects; ++steps) {
    if (w.objnext[p] == obj) {
      w.objnext[p] = w.objnext[obj];
      return;
    }
    p = w.objnext[p];
  }
}

void SortLists(World& w) {
  for (int obj = 1; obj <= kObjects; ++obj) w.objnext[obj] = 0;
  for (int loc = 1; loc <= kLocations; ++loc) w.roomobj[loc] = 0;
  // Each object goes at the end of its list.
  std::array<int, kLocations + 1> last{};
  for (int obj = 1; obj <= kObjects; ++obj) {
    int loc = w.objloc[obj];
    if (loc < 1 || loc >= kDestroyed) continue;
    if (w.roomobj[loc] == 0) {
      w.roomobj[loc] = obj;
    } else {
      w.objnext[last[loc]] = obj;
    }
    last[loc] = obj;
  }
}

void newgame(World& w) {
  for (int obj = 1; obj <= kObjects; ++obj) {
    w.objloc[obj] = iplt[obj];
    w.objfix[obj] = ifixt[obj];
  }
  for (int loc = 1; loc <= kLocations; ++loc) {
    w.roomflag[loc] = kDark;
    w.roomvis[loc] = 0;
  }
  for (int loc = 1; loc <= kLastLitLocation; ++loc) w.roomflag[loc] = kLit;
  for (int loc : kForcedLocations) w.roomflag[loc] = kForced;
  SortLists(w);
  w.dwphase = 0;
  w.westcount = 0;
  w.lookcount = 0;
}

}  // namespace cueva
