// SPDX-License-Identifier: MIT
#ifndef ENGINE_ROLES_H_
#define ENGINE_ROLES_H_

// The locations, motions, destinations and objects to which the turn engine
// gives a role of its own.  A data file must match them; the handlers use
// them from here, and so do the author tools, which hold a file against the
// engine's own numbers.  The messages the engine speaks are in
// engine/messages.h.

#include <array>
#include <string_view>

#include "database/loader.h"
#include "world/tables.h"

namespace cueva {

// Locations.
inline constexpr int kStartLocation = 1;    // where every game begins
inline constexpr int kArmingLocation = 15;  // standing here arms the dwarves
inline constexpr int kChanceLocation = 33;  // where message 8 may be heard
// Motion 67 answers with one message at locations 1 to kLastNearLocation,
// with another above.
inline constexpr int kLastNearLocation = 7;
// Where the third unusable command asks a hint question, while what the
// question is about stands there (Unrecognised in command.cc).
inline constexpr int kCritterHintLocation = 13;
inline constexpr int kGuardHintLocation = 19;
inline constexpr int kBarrierHintLocation = 8;
// The unusable command since the last arrival that asks it; the ones after
// it ask nothing.
inline constexpr int kHintFailures = 3;
// Where OPEN and CLOSE without an object act on BARRIER.
inline constexpr int kBarrierLocations[] = {8, 9};
// Where CRITTER, dropped, drives GUARD off.
inline constexpr int kDriveOffLocation = 19;

// Motions.  An entry with kAnyMotion matches every motion; back, look and
// 67 read no entry (back goes to `prevloc`, 67 answers 57 or 58, by where
// the player is); kAttackMotion is the move after an attack on a dwarf.
inline constexpr int kAnyMotion = 1;
inline constexpr int kBackMotion = 8;
inline constexpr int kLookMotion = 57;
inline constexpr int kWhereMotion = 67;
inline constexpr int kAttackMotion = 21;
// The object word of BARRIER while it is not at hand moves the player.
inline constexpr int kBarrierMotionNear = 49;  // at locations 1, 4 and 7
inline constexpr int kBarrierMotionFar = 50;   // at locations 10 to 14

// The motions with a role, by the names the author tools call them.
inline constexpr NamedNumber kMotionNames[] = {
    {kAnyMotion, "ANY", "an entry for it matches every motion"},
    {kBackMotion, "BACK",
     "back to the previous location; reads no travel entry"},
    {kLookMotion, "LOOK",
     "LOOK (three times a game) and the long description; reads no entry"},
    {kWhereMotion, "WHERE",
     "WHERE_NEAR up to location 7, WHERE_FAR above; reads no entry"},
    {kAttackMotion, "ATTACK", "searched for after an attack on a dwarf"},
    {kBarrierMotionNear, "BARRIER_NEAR",
     "BARRIER's word at locations 1, 4 and 7, while it is not at hand"},
    {kBarrierMotionFar, "BARRIER_FAR",
     "BARRIER's word at locations 10 to 14, while it is not at hand"},
};

// Verbs.  The one that attacks a dwarf who is with the player, and then
// moves him on by kAttackMotion.
inline constexpr int kAttackVerb = 12;

// The motion that the object word of BARRIER, not at hand, searches for at
// `loc`; 0 where the word does not move the player.
constexpr int BarrierMotion(int loc) {
  if (loc == 1 || loc == 4 || loc == 7) return kBarrierMotionNear;
  if (loc >= 10 && loc <= 14) return kBarrierMotionFar;
  return 0;
}

// Destinations 300-313 are computed from the world; 305 ends the game and
// begins a new one.
inline constexpr int kFirstComputed = 300;
inline constexpr int kLastComputed = kMaxDestination;  // the loader's highest
inline constexpr int kNewGameDestination = 305;

// Where each computed destination can lead, and on what (Resolve in
// motion.cc; roles_test.cc runs the travel search to hold this table to it).
// 305 leads to no location: it ends the game, and the next one starts at
// kStartLocation.  0 ends a list.  `name` is what the author tools call it:
// what decides, and the locations it leads to.
struct ComputedDestination {
  int number;
  std::array<int, 3> leads_to;
  std::array<std::string_view, 3> when;
  std::string_view name;
};
inline constexpr std::array<ComputedDestination, 14> kComputed = {{
    {300, {5, 6, 0}, {"chance > 0.5", "else", ""}, "CHANCE_5_6"},
    {301, {23, 9, 0}, {"BARRIER closed", "BARRIER open", ""}, "BARRIER_23_9"},
    {302, {9, 8, 0}, {"BARRIER closed", "BARRIER open", ""}, "BARRIER_9_8"},
    {303, {20, 15, 0}, {"HEAVY carried", "else", ""}, "HEAVY_20_15"},
    {304, {22, 14, 0}, {"HEAVY carried", "else", ""}, "HEAVY_22_14"},
    {305,
     {kStartLocation, 0, 0},
     {"FIN DE JUEGO, new game", "", ""},
     "NEW_GAME"},
    {306,
     {27, 31, 0},
     {"SWITCHOBJ in state 1", "SWITCHOBJ in state 0", ""},
     "SWITCHOBJ_27_31"},
    {307, {28, 32, 0}, {"GUARD driven off", "GUARD there", ""}, "GUARD_28_32"},
    {308, {29, 32, 0}, {"GUARD driven off", "GUARD there", ""}, "GUARD_29_32"},
    {309, {30, 32, 0}, {"GUARD driven off", "GUARD there", ""}, "GUARD_30_32"},
    {310, {8, 9, 0}, {"BARRIER open", "BARRIER closed", ""}, "BARRIER_8_9"},
    {311, {65, 68, 0}, {"chance > 0.2, PASSAGE", "else", ""}, "CURRENT_65_68"},
    {312,
     {65, 70, 39},
     {"chance > 0.2, PASSAGE", "then chance > 0.5", "else"},
     "CURRENT_65_70_39"},
    {313,
     {66, 72, 71},
     {"chance > 0.4, PASSAGE", "then chance > 0.25", "else"},
     "CURRENT_66_72_71"},
}};
static_assert(kComputed.size() == kLastComputed - kFirstComputed + 1);

// The computed destination of that number, or nullptr.
constexpr const ComputedDestination* FindComputed(int destination) {
  for (const ComputedDestination& c : kComputed) {
    if (c.number == destination) return &c;
  }
  return nullptr;
}

// The objects whose state a verb can set to 1 (object_verbs.cc); every other
// object keeps state 0.  The state changes when a verb word `verb` and,
// where `object_word` is not 0, an object word `object_word` exist;
// `also_verb`, when not 0, must exist as well.  messages_test.cc runs the
// handlers to hold this table to them.
struct StateChange {
  int object;
  int verb;
  int object_word;
  int also_verb;
};
inline constexpr StateChange kStateChanges[] = {
    {2, 7, 0, 0},     // LIGHTSRC lit
    {3, 4, 0, 0},     // BARRIER opened
    {8, 4, 0, 0},     // BARRIER2 follows BARRIER
    {11, 2, 7, 1},    // GUARD: CRITTER taken and dropped at location 19
    {12, 9, 12, 0},   // SWITCHOBJ
    {19, 14, 19, 0},  // EDIBLE consumed
    {20, 13, 0, 0},   // DRINK emptied
    {20, 15, 20, 0},  // DRINK drunk
};

}  // namespace cueva

#endif  // ENGINE_ROLES_H_
