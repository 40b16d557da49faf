// SPDX-License-Identifier: MIT
#ifndef WORLD_WORLD_H_
#define WORLD_WORLD_H_

#include <array>

#include "database/database.h"
#include "world/tables.h"

namespace cueva {

// Places of an object besides a location 1-299.
inline constexpr int kCarried = -1;
inline constexpr int kNowhere = 0;
inline constexpr int kDestroyed = 300;

// `roomflag` values.
inline constexpr int kDark = 0;
inline constexpr int kLit = 1;
inline constexpr int kForced = 2;  // the player is moved on at once

inline constexpr int kDwarves = 3;      // dwarves 1-3
inline constexpr int kDwarfSlots = 10;  // room the dwarf tables have

// Objects with a role of their own.
inline constexpr int OPENER = 1;    // needed to open or close BARRIER
inline constexpr int LIGHTSRC = 2;  // the light source; state 1 = lit
inline constexpr int BARRIER = 3;   // state 1 = open
inline constexpr int HOLDER = 4;    // CRITTER can be taken only with it
inline constexpr int SCARER = 5;    // while carried, CRITTER cannot be taken
inline constexpr int CRITTER = 7;
inline constexpr int BARRIER2 = 8;  // its state follows BARRIER's
inline constexpr int HEAVY = 10;    // while carried, hides objects 6 and 9
inline constexpr int GUARD = 11;    // blocks passages while in state 0
inline constexpr int SWITCHOBJ = 12;
inline constexpr int DUMMYOBJ = 18;  // taking or dropping it only says "ok"
inline constexpr int EDIBLE = 19;
inline constexpr int DRINK = 20;
inline constexpr int WEAPON = 21;  // left where the dwarves first appear
// The objects not listed while HEAVY is carried.
inline constexpr int kHiddenByHeavy[] = {6, 9};

// The objects with a role, by the names the author tools call them.
inline constexpr NamedNumber kObjectNames[] = {
    {OPENER, "OPENER", "needed at hand to open or close BARRIER"},
    {LIGHTSRC, "LIGHTSRC", "the light source; state 1 lit"},
    {BARRIER, "BARRIER", "a barrier seen at location 8; state 1 open"},
    {HOLDER, "HOLDER", "needed at hand to take CRITTER; cannot be opened"},
    {SCARER, "SCARER", "while it is carried, CRITTER cannot be taken"},
    {CRITTER, "CRITTER",
     "taken with HOLDER, dropped at location 19 it drives GUARD off"},
    {BARRIER2, "BARRIER2", "BARRIER seen from location 9; follows its state"},
    {HEAVY, "HEAVY",
     "while it is carried, HEAVY_20_15 and HEAVY_22_14 lead to 20 and 22, "
     "and objects 6 and 9 are not listed"},
    {GUARD, "GUARD",
     "while in state 0, GUARD_28_32, GUARD_29_32 and GUARD_30_32 lead to 32"},
    {SWITCHOBJ, "SWITCHOBJ",
     "SWITCH sets state 1, and SWITCHOBJ_27_31 then leads to 27"},
    {DUMMYOBJ, "DUMMYOBJ", "taking or dropping it only answers OK"},
    {EDIBLE, "EDIBLE", "CONSUME_EDIBLE sets state 1"},
    {DRINK, "DRINK", "EMPTY_DRINK and CONSUME_DRINK set state 1"},
    {WEAPON, "WEAPON", "left where the player is when the dwarves wake"},
};

// The state of the world.  All zero at program start; `newgame` sets up a
// game and resets only what it names.  Index 0 of every table is unused.
// Which fields decide what the engine does and which only what it shows:
// Canonicalize in engine/game.h.
struct World {
  // Per object: its place (a location, kCarried, kNowhere or kDestroyed),
  // whether it is fixed (1), its state (0 or 1) and the next object in the
  // same location's list (0 ends the list).
  std::array<int, kObjects + 1> objloc{};
  std::array<int, kObjects + 1> objfix{};
  std::array<int, kObjects + 1> objstate{};
  std::array<int, kObjects + 1> objnext{};
  // Per location: kDark, kLit or kForced; the visit counter modulo 5 (0 shows
  // the long description); the first object of its list (0: none).
  std::array<int, kLocations + 1> roomflag{};
  std::array<int, kLocations + 1> roomvis{};
  std::array<int, kLocations + 1> roomobj{};
  // Per dwarf: where it stood a step ago, where it stands, and 1 while it is
  // with the player.
  std::array<int, kDwarfSlots + 1> dwlast{};
  std::array<int, kDwarfSlots + 1> dwnow{};
  std::array<int, kDwarfSlots + 1> dwseen{};
  // 0 dormant, 1 armed, 2 on the turn of the wake, then one more per step.
  int dwphase = 0;
  int westcount = 0;  // command lines that began with "WEST " this game
  int lookcount = 0;  // looks this game
};

// Puts obj at the head of loc's list and makes loc its place.  obj must be in
// no list (carried or nowhere).
void putobj(World& w, int obj, int loc);

// Takes obj out of loc's list; its place is the caller's to set.  When obj is
// not in that list, nothing changes.
void unlinkobj(World& w, int obj, int loc);

// Makes every location's list hold the objects placed there (objloc 1-299),
// in increasing object number, as a new game lists them.  An object's place
// alone decides what the engine does; the order of a list decides only the
// order in which Relist shows it.
void SortLists(World& w);

// Sets up a new game: places, fixed flags and lists from the starting tables,
// the location flags and visit counters, the dwarf phase and the counters.
// Object states and the dwarves' records are kept.
void newgame(World& w);

// Whether obj is carried or lies at `here`.
inline bool AtHand(const World& w, int obj, int here) {
  return w.objloc[obj] == here || w.objloc[obj] == kCarried;
}

}  // namespace cueva

#endif  // WORLD_WORLD_H_
