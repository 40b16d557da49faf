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
// kStartLocation.  0 ends a list.
struct ComputedDestination {
  int number;
  std::array<int, 3> leads_to;
  std::array<std::string_view, 3> when;
};
inline constexpr std::array<ComputedDestination, 14> kComputed = {{
    {300, {5, 6, 0}, {"chance > 0.5", "else", ""}},
    {301, {23, 9, 0}, {"BARRIER closed", "BARRIER open", ""}},
    {302, {9, 8, 0}, {"BARRIER closed", "BARRIER open", ""}},
    {303, {20, 15, 0}, {"HEAVY carried", "else", ""}},
    {304, {22, 14, 0}, {"HEAVY carried", "else", ""}},
    {305, {kStartLocation, 0, 0}, {"FIN DE JUEGO, new game", "", ""}},
    {306, {27, 31, 0}, {"object 12 in state 1", "object 12 in state 0", ""}},
    {307, {28, 32, 0}, {"GUARD driven off", "GUARD there", ""}},
    {308, {29, 32, 0}, {"GUARD driven off", "GUARD there", ""}},
    {309, {30, 32, 0}, {"GUARD driven off", "GUARD there", ""}},
    {310, {8, 9, 0}, {"BARRIER open", "BARRIER closed", ""}},
    {311, {65, 68, 0}, {"chance > 0.2, message 56", "else", ""}},
    {312,
     {65, 70, 39},
     {"chance > 0.2, message 56", "then chance > 0.5", "else"}},
    {313,
     {66, 72, 71},
     {"chance > 0.4, message 56", "then chance > 0.25", "else"}},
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
