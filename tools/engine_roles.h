#ifndef TOOLS_ENGINE_ROLES_H_
#define TOOLS_ENGINE_ROLES_H_

// The numbers to which the turn engine gives a role of its own, as the tools
// need them to hold a data file against the engine.  The tables of
// world/tables.h (iplt, ifixt, dtrav, jspkt, kForcedLocations,
// kLastLitLocation) and the locations and motions of engine/roles.h are used
// from there.  What follows, where the computed destinations lead and which
// messages the handlers speak, is spread through the handlers of engine/*.cc:
// keep it in step with that code (engine_roles_test.cc runs the engine's own
// travel search to hold the destinations to it).

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/roles.h"
#include "world/tables.h"

namespace cueva::tools {

// Computed destinations (motion.cc, Resolve): where each can lead, and on
// what.  305 leads to no location: it ends the game, and the next one starts
// at kStartLocation.  0 ends a list.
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

// The computed destination of that number, or nullptr.
constexpr const ComputedDestination* FindComputed(int destination) {
  for (const ComputedDestination& c : kComputed) {
    if (c.number == destination) return &c;
  }
  return nullptr;
}

// Whether the player is moved on at once at `loc`.
constexpr bool IsForced(int loc) {
  return std::find(kForcedLocations.begin(), kForcedLocations.end(), loc) !=
         kForcedLocations.end();
}

// Whether the dwarves' route passes `loc`.
constexpr bool OnRoute(int loc) {
  return loc != 0 &&
         std::find(dtrav.begin() + 1, dtrav.end(), loc) != dtrav.end();
}

// When the engine can speak a message, as far as the data file decides it.
// `numbers` lists up to six numbers, 0 ending the list; `object` is an
// object number, 0 for any object word.
enum class Need {
  kAlways,         // whatever the data
  kMotionWord,     // a motion word with one of `numbers`; none listed: any
  kVerbWord,       // a verb word with one of `numbers`
  kVerbAndObject,  // a verb word of `numbers` and an object word `object`
  kVerbAndMotion,  // a verb word of `numbers` and any motion word
  kObjectWord,     // an object word `object`
  kDwarves,        // the dwarves can wake (kArmingLocation can be reached);
                   // with `numbers`, a verb word of them as well
  kReachable,      // a player who reads commands can stand at numbers[0]
  kDark,           // a player who reads commands can stand in the dark
  kWhere,          // a motion word kWhereMotion, and a location from
                   // numbers[0] to numbers[1] with travel entries is reached
  kDestination,    // an entry that can be taken leads to one of `numbers`
};

struct EngineMessage {
  int message;
  Need need;
  std::array<int, 6> numbers;
  int object;
  std::string_view what;  // when the engine speaks it
};

// Every message the engine speaks, with every way it comes to speak it.  The
// verbs' default replies are not here: they are jspkt (world/tables.h),
// spoken for a verb word of that number.
// clang-format off
inline constexpr EngineMessage kEngineMessages[] = {
    // turn_loop.cc
    {65, Need::kAlways, {}, 0, "as the instructions question at the start"},
    {1, Need::kAlways, {}, 0, "as the instructions, on a yes to message 65"},
    {8, Need::kReachable, {kChanceLocation}, 0,
     "now and then at location 33"},
    {16, Need::kDark, {}, 0, "when the player is in the dark"},
    {54, Need::kVerbWord, {1, 2, 5, 12}, 0,
     "as the reply OK to taking, dropping, verb 5 and killing CRITTER"},
    // command.cc
    {70, Need::kAlways, {}, 0, "for ENTER STREAM and ENTER WATER"},
    {17, Need::kAlways, {}, 0, "when WEST begins a tenth command line"},
    {60, Need::kAlways, {}, 0, "to a command it cannot use"},
    {61, Need::kAlways, {}, 0, "to a command it cannot use"},
    {13, Need::kAlways, {}, 0,
     "to a command it cannot use, and at a location without travel entries"},
    {18, Need::kReachable, {13}, 0, "as a hint question at location 13"},
    {19, Need::kReachable, {13}, 0, "on a yes to the hint at location 13"},
    {54, Need::kReachable, {13}, 0, "on a no to the hint at location 13"},
    {20, Need::kReachable, {19}, 0, "as a hint question at location 19"},
    {21, Need::kReachable, {19}, 0, "on a yes to the hint at location 19"},
    {54, Need::kReachable, {19}, 0, "on a no to the hint at location 19"},
    {62, Need::kReachable, {8}, 0, "as a hint question at location 8"},
    {63, Need::kReachable, {8}, 0, "on a yes to the hint at location 8"},
    {54, Need::kReachable, {8}, 0, "on a no to the hint at location 8"},
    {22, Need::kObjectWord, {}, 5,
     "on a third unusable command about SCARER (object 5)"},
    // motion.cc
    {23, Need::kDark, {}, 0, "when the player falls in the dark"},
    {15, Need::kMotionWord, {kLookMotion}, 0, "on the first three looks"},
    {57, Need::kWhere, {1, 7}, 0, "for motion 67 at locations 1 to 7"},
    {58, Need::kWhere, {8, 299}, 0, "for motion 67 at locations above 7"},
    {56, Need::kDestination, {311, 312, 313}, 0,
     "when computed destination 311, 312 or 313 finds its passage"},
    {12, Need::kMotionWord, {}, 0, "when a motion finds no travel entry"},
    {12, Need::kDwarves, {12}, 0,
     "when the move after an attack on a dwarf finds no travel entry"},
    {9, Need::kMotionWord, {43, 44, 45, 46, 29, 30}, 0,
     "when motion 29, 30 or 43 to 46 finds no travel entry"},
    {10, Need::kMotionWord, {7, 36, 37, 68}, 0,
     "when motion 7, 36, 37 or 68 finds no travel entry"},
    {11, Need::kMotionWord, {11, 19}, 0,
     "when motion 11 or 19 finds no travel entry"},
    {59, Need::kVerbAndMotion, {1}, 0,
     "when a motion after verb 1 finds no travel entry"},
    {42, Need::kMotionWord, {48}, 0, "when motion 48 finds no travel entry"},
    {80, Need::kMotionWord, {17}, 0, "when motion 17 finds no travel entry"},
    // dwarves.cc
    {2, Need::kDwarves, {}, 0, "when a dwarf bars the way"},
    {3, Need::kDwarves, {}, 0, "when the dwarves wake"},
    {4, Need::kDwarves, {}, 0, "when one dwarf is with the player"},
    {5, Need::kDwarves, {}, 0, "when one dwarf throws a knife"},
    {52, Need::kDwarves, {}, 0, "when the knife misses"},
    {53, Need::kDwarves, {}, 0, "when the knife hits"},
    {6, Need::kDwarves, {}, 0, "when one of several knives hits"},
    {7, Need::kDwarves, {}, 0, "when several knives miss"},
    {47, Need::kDwarves, {12}, 0, "when the player kills a dwarf"},
    {48, Need::kDwarves, {12}, 0, "when the player misses a dwarf"},
    // object_verbs.cc
    {25, Need::kVerbWord, {1}, 0, "when the player takes a fixed object"},
    {26, Need::kVerbAndObject, {1}, 7,
     "when the player takes CRITTER while carrying SCARER"},
    {27, Need::kVerbAndObject, {1}, 7,
     "when the player takes CRITTER without HOLDER"},
    {30, Need::kVerbAndObject, {2}, 7,
     "when CRITTER is dropped before GUARD at location 19"},
    {28, Need::kVerbWord, {4, 6}, 0,
     "to verb 4 or 6 without an object away from locations 8 and 9"},
    {32, Need::kVerbAndObject, {4, 6}, 4, "to verb 4 or 6 on HOLDER"},
    {55, Need::kVerbAndObject, {4, 6}, 1, "to verb 4 or 6 on OPENER"},
    {33, Need::kVerbAndObject, {4, 6}, 0,
     "to verb 4 or 6 on an object that does not open"},
    {36, Need::kVerbWord, {4}, 0, "when BARRIER is opened again"},
    {37, Need::kVerbWord, {4}, 0, "when BARRIER is opened"},
    {34, Need::kVerbWord, {6}, 0, "when BARRIER is closed again"},
    {35, Need::kVerbWord, {6}, 0, "when BARRIER is closed"},
    {39, Need::kVerbWord, {7}, 0, "when the light is lit"},
    {40, Need::kVerbWord, {8}, 0, "when the light is put out"},
    {44, Need::kVerbAndObject, {12}, 0,
     "when the player attacks an object other than CRITTER and GUARD"},
    {45, Need::kVerbAndObject, {12}, 7, "when the player kills CRITTER"},
    {78, Need::kVerbAndObject, {13}, 0, "to verb 13 on another object than DRINK"},
    {72, Need::kVerbAndObject, {14}, 19, "when EDIBLE is consumed"},
    {74, Need::kVerbAndObject, {15}, 20, "when DRINK is consumed"},
    {76, Need::kVerbAndObject, {16}, 0, "to verb 16 on an object other than LIGHTSRC"},
};

// The objects whose state a verb can set to 1 (object_verbs.cc); every other
// object keeps state 0.  The state changes when a verb word `verb` and,
// where `object` is not 0, an object word `object` exist; `also_verb`, when
// not 0, must exist as well.
struct StateChange {
  int object;
  int verb;
  int object_word;
  int also_verb;
};
inline constexpr StateChange kStateChanges[] = {
    {2, 7, 0, 0},    // LIGHTSRC lit
    {3, 4, 0, 0},    // BARRIER opened
    {8, 4, 0, 0},    // BARRIER2 follows BARRIER
    {11, 2, 7, 1},   // GUARD: CRITTER taken and dropped at location 19
    {12, 9, 12, 0},  // SWITCHOBJ
    {19, 14, 19, 0}, // EDIBLE consumed
    {20, 13, 0, 0},  // DRINK emptied
    {20, 15, 20, 0}, // DRINK drunk
};

}  // namespace cueva::tools

#endif  // TOOLS_ENGINE_ROLES_H_
