// SPDX-License-Identifier: MIT
#ifndef ENGINE_MESSAGES_H_
#define ENGINE_MESSAGES_H_

// The messages the turn engine speaks of its own accord, and when.  The
// handlers speak them by these names; the author tools read kEngineMessages
// to tell which messages a data file must define; messages_test.cc runs the
// handlers and holds the table to what they speak.  The verbs' default
// replies are not here: they are jspkt (world/tables.h).  At the end, the
// texts the engine writes itself, which no data file changes, and when:
// docs/authoring.md lists them, and tools/build/docs_test.cc holds that list
// to these tables.

#include <array>
#include <string_view>

#include "console/layouts.h"
#include "engine/game.h"
#include "engine/roles.h"

namespace cueva {

// turn_loop.cc
inline constexpr int kInstructions = 1;
inline constexpr int kChanceMessage = 8;
inline constexpr int kDarkMessage = 16;
inline constexpr int kOkMessage = 54;
inline constexpr int kInstructionsQuestion = 65;

// command.cc
inline constexpr int kWestMessage = 17;
inline constexpr int kEnterStreamMessage = 70;
// The replies to a command that cannot be used: the usual one, and the two
// that each of two draws above 0.8 puts in its place.
inline constexpr int kNotUnderstoodMessage = 60;
inline constexpr int kRephraseMessage = 61;
inline constexpr int kNoWayMessage = 13;  // also where there are no entries
inline constexpr int kScarerHintMessage = 22;  // SCARER named on the third one
// The hint questions of the third unusable command, and their yes replies;
// a no is answered with kOkMessage.
inline constexpr int kCritterHintQuestion = 18;
inline constexpr int kCritterHint = 19;
inline constexpr int kGuardHintQuestion = 20;
inline constexpr int kGuardHint = 21;
inline constexpr int kBarrierHintQuestion = 62;
inline constexpr int kBarrierHint = 63;

// motion.cc
inline constexpr int kFallMessage = 23;
inline constexpr int kLookMessage = 15;
inline constexpr int kWhereNearMessage = 57;  // motion 67 up to location 7
inline constexpr int kWhereFarMessage = 58;   // motion 67 above it
inline constexpr int kPassageMessage = 56;    // a computed way finds a passage
// The replies of a travel search that finds no entry: kCannotGoMessage
// unless the motion searched for has a reply of its own; after verb 1,
// kNotTakeableMessage takes the place of those of kNoPassageMotions,
// kNotStraightMotions and kNoEntranceMotions, but not of the last two.
inline constexpr int kCannotGoMessage = 12;
inline constexpr int kNoPassageMessage = 9;
inline constexpr int kNotStraightMessage = 10;
inline constexpr int kNoEntranceMessage = 11;
inline constexpr int kNotTakeableMessage = 59;
inline constexpr int kNothingHappensMessage = 42;
inline constexpr int kNothingToClimbMessage = 80;
// Motion lists, 0 ending one that is shorter.
using Motions = std::array<int, 6>;
inline constexpr Motions kNoPassageMotions = {43, 44, 45, 46, 29, 30};
inline constexpr Motions kNotStraightMotions = {7, 36, 37, 68};
inline constexpr Motions kNoEntranceMotions = {11, 19};
inline constexpr Motions kNothingHappensMotions = {48};
inline constexpr Motions kNothingToClimbMotions = {17};

// Whether `motion` is in the list.
constexpr bool Has(const Motions& motions, int motion) {
  for (int m : motions) {
    if (m != 0 && m == motion) return true;
  }
  return false;
}

// dwarves.cc
inline constexpr int kBlockMessage = 2;
inline constexpr int kWakeMessage = 3;
inline constexpr int kOneDwarfMessage = 4;
inline constexpr int kOneKnifeMessage = 5;
inline constexpr int kOneHitMessage = 6;     // of several knives, one hit
inline constexpr int kAllMissedMessage = 7;  // of several knives, none hit
inline constexpr int kMissMessage = 52;      // the one knife missed
inline constexpr int kHitMessage = 53;       // the one knife hit
inline constexpr int kKilledDwarfMessage = 47;
inline constexpr int kMissedDwarfMessage = 48;

// object_verbs.cc
inline constexpr int kFixedMessage = 25;     // it cannot be taken
inline constexpr int kScaredMessage = 26;    // CRITTER shies from SCARER
inline constexpr int kNoHolderMessage = 27;  // CRITTER bites without HOLDER
inline constexpr int kNothingToOpenMessage = 28;
inline constexpr int kGuardDrivenOffMessage = 30;
inline constexpr int kHolderNotOpenedMessage = 32;
inline constexpr int kNotOpenableMessage = 33;
inline constexpr int kAlreadyClosedMessage = 34;
inline constexpr int kClosedMessage = 35;
inline constexpr int kAlreadyOpenMessage = 36;
inline constexpr int kOpenedMessage = 37;
inline constexpr int kLitMessage = 39;
inline constexpr int kPutOutMessage = 40;
inline constexpr int kNotAttackableMessage = 44;
inline constexpr int kCritterKilledMessage = 45;
inline constexpr int kOpenerNotOpenedMessage = 55;
inline constexpr int kAteMessage = 72;
inline constexpr int kDrankMessage = 74;
inline constexpr int kNotTheLightMessage = 76;
inline constexpr int kEmptiedOtherMessage = 78;  // and DRINK is emptied all
                                                 // the same

// The messages the engine speaks, by the names the author tools call them;
// when each is spoken is in kEngineMessages.  The verbs' default replies
// (jspkt) are named by the tools after their verbs: DEFAULT_TAKE, ...
inline constexpr NamedNumber kMessageNames[] = {
    {kInstructions, "INSTRUCTIONS"},
    {kBlockMessage, "BLOCK"},
    {kWakeMessage, "WAKE"},
    {kOneDwarfMessage, "ONE_DWARF"},
    {kOneKnifeMessage, "ONE_KNIFE"},
    {kOneHitMessage, "ONE_HIT"},
    {kAllMissedMessage, "ALL_MISSED"},
    {kChanceMessage, "CHANCE"},
    {kNoPassageMessage, "NO_PASSAGE"},
    {kNotStraightMessage, "NOT_STRAIGHT"},
    {kNoEntranceMessage, "NO_ENTRANCE"},
    {kCannotGoMessage, "CANNOT_GO"},
    {kNoWayMessage, "NO_WAY"},
    {kLookMessage, "LOOK"},
    {kDarkMessage, "DARK"},
    {kWestMessage, "WEST"},
    {kCritterHintQuestion, "CRITTER_HINT_QUESTION"},
    {kCritterHint, "CRITTER_HINT"},
    {kGuardHintQuestion, "GUARD_HINT_QUESTION"},
    {kGuardHint, "GUARD_HINT"},
    {kScarerHintMessage, "SCARER_HINT"},
    {kFallMessage, "FALL"},
    {kFixedMessage, "FIXED"},
    {kScaredMessage, "SCARED"},
    {kNoHolderMessage, "NO_HOLDER"},
    {kNothingToOpenMessage, "NOTHING_TO_OPEN"},
    {kGuardDrivenOffMessage, "GUARD_DRIVEN_OFF"},
    {kHolderNotOpenedMessage, "HOLDER_NOT_OPENED"},
    {kNotOpenableMessage, "NOT_OPENABLE"},
    {kAlreadyClosedMessage, "ALREADY_CLOSED"},
    {kClosedMessage, "CLOSED"},
    {kAlreadyOpenMessage, "ALREADY_OPEN"},
    {kOpenedMessage, "OPENED"},
    {kLitMessage, "LIT"},
    {kPutOutMessage, "PUT_OUT"},
    {kNothingHappensMessage, "NOTHING_HAPPENS"},
    {kNotAttackableMessage, "NOT_ATTACKABLE"},
    {kCritterKilledMessage, "CRITTER_KILLED"},
    {kKilledDwarfMessage, "KILLED_DWARF"},
    {kMissedDwarfMessage, "MISSED_DWARF"},
    {kMissMessage, "MISS"},
    {kHitMessage, "HIT"},
    {kOkMessage, "OK"},
    {kOpenerNotOpenedMessage, "OPENER_NOT_OPENED"},
    {kPassageMessage, "PASSAGE"},
    {kWhereNearMessage, "WHERE_NEAR"},
    {kWhereFarMessage, "WHERE_FAR"},
    {kNotTakeableMessage, "NOT_TAKEABLE"},
    {kNotUnderstoodMessage, "NOT_UNDERSTOOD"},
    {kRephraseMessage, "REPHRASE"},
    {kBarrierHintQuestion, "BARRIER_HINT_QUESTION"},
    {kBarrierHint, "BARRIER_HINT"},
    {kInstructionsQuestion, "INSTRUCTIONS_QUESTION"},
    {kEnterStreamMessage, "ENTER_STREAM"},
    {kAteMessage, "ATE"},
    {kDrankMessage, "DRANK"},
    {kNotTheLightMessage, "NOT_THE_LIGHT"},
    {kEmptiedOtherMessage, "EMPTIED_OTHER"},
    {kNothingToClimbMessage, "NOTHING_TO_CLIMB"},
};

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
  kDwarvesWake,    // the dwarves can wake (kArmingLocation can be reached);
                   // with `numbers`, a verb word of them as well
  kReachable,      // a player who reads commands can stand at numbers[0]
  kInTheDark,      // a player who reads commands can stand in the dark
  kWhere,          // a motion word kWhereMotion, and a location from
                   // numbers[0] to numbers[1] with travel entries is reached
  kDestination,    // an entry that can be taken leads to one of `numbers`
};

struct EngineMessage {
  int message;
  // The handler that speaks it; for a reply that SPEAK_DEFAULT speaks, the
  // handler that chose it.
  Point point;
  Need need;
  std::array<int, 6> numbers;
  int object;
  std::string_view what;  // when the engine speaks it
};

// Every message the engine speaks, with every way it comes to speak it.  A
// message spoken by more than one handler has a line for each; when two
// lines need the same of the data, the second says the same as the first.
// clang-format off
inline constexpr EngineMessage kEngineMessages[] = {
    // turn_loop.cc
    {kInstructionsQuestion, Point::GAME_START, Need::kAlways, {}, 0,
     "as the instructions question at the start"},
    {kInstructions, Point::GAME_START, Need::kAlways, {}, 0,
     "as the instructions, on a yes to INSTRUCTIONS_QUESTION"},
    {kChanceMessage, Point::ARRIVE, Need::kReachable, {kChanceLocation}, 0,
     "now and then at location 33"},
    {kDarkMessage, Point::ARRIVE, Need::kInTheDark, {}, 0,
     "when the player is in the dark"},
    {kOkMessage, Point::OK_REPLY, Need::kVerbWord, {1, 2, 5, 12}, 0,
     "as the reply to TAKE, DROP, OK and killing CRITTER"},
    {kOkMessage, Point::DO_DROP, Need::kVerbWord, {2}, 0,
     "as the reply to TAKE, DROP, OK and killing CRITTER"},
    // command.cc
    {kEnterStreamMessage, Point::MORE_COMMAND, Need::kAlways, {}, 0,
     "for ENTER STREAM and ENTER WATER"},
    {kWestMessage, Point::MORE_COMMAND, Need::kAlways, {}, 0,
     "when WEST begins a tenth command line"},
    {kNotUnderstoodMessage, Point::UNRECOGNISED, Need::kAlways, {}, 0,
     "to a command it cannot use"},
    {kRephraseMessage, Point::UNRECOGNISED, Need::kAlways, {}, 0,
     "to a command it cannot use"},
    {kNoWayMessage, Point::UNRECOGNISED, Need::kAlways, {}, 0,
     "to a command it cannot use, and at a location without travel entries"},
    {kNoWayMessage, Point::TRAVEL_SEARCH, Need::kAlways, {}, 0,
     "to a command it cannot use, and at a location without travel entries"},
    {kCritterHintQuestion, Point::UNRECOGNISED, Need::kReachable,
     {kCritterHintLocation}, 0, "as a hint question at location 13"},
    {kCritterHint, Point::UNRECOGNISED, Need::kReachable,
     {kCritterHintLocation}, 0, "on a yes to the hint at location 13"},
    {kOkMessage, Point::UNRECOGNISED, Need::kReachable,
     {kCritterHintLocation}, 0, "on a no to the hint at location 13"},
    {kGuardHintQuestion, Point::UNRECOGNISED, Need::kReachable,
     {kGuardHintLocation}, 0, "as a hint question at location 19"},
    {kGuardHint, Point::UNRECOGNISED, Need::kReachable,
     {kGuardHintLocation}, 0, "on a yes to the hint at location 19"},
    {kOkMessage, Point::UNRECOGNISED, Need::kReachable,
     {kGuardHintLocation}, 0, "on a no to the hint at location 19"},
    {kBarrierHintQuestion, Point::UNRECOGNISED, Need::kReachable,
     {kBarrierHintLocation}, 0, "as a hint question at location 8"},
    {kBarrierHint, Point::UNRECOGNISED, Need::kReachable,
     {kBarrierHintLocation}, 0, "on a yes to the hint at location 8"},
    {kOkMessage, Point::UNRECOGNISED, Need::kReachable,
     {kBarrierHintLocation}, 0, "on a no to the hint at location 8"},
    {kScarerHintMessage, Point::UNRECOGNISED, Need::kObjectWord, {}, SCARER,
     "on a third unusable command about SCARER"},
    // motion.cc
    {kFallMessage, Point::DO_MOTION, Need::kInTheDark, {}, 0,
     "when the player falls in the dark"},
    {kLookMessage, Point::TRAVEL_SEARCH, Need::kMotionWord, {kLookMotion}, 0,
     "on the first three looks"},
    {kWhereNearMessage, Point::TRAVEL_SEARCH, Need::kWhere,
     {1, kLastNearLocation}, 0, "for WHERE at locations 1 to 7"},
    {kWhereFarMessage, Point::TRAVEL_SEARCH, Need::kWhere,
     {kLastNearLocation + 1, kLocations - 1}, 0,
     "for WHERE at locations above 7"},
    {kPassageMessage, Point::TRAVEL_SEARCH, Need::kDestination,
     {311, 312, 313}, 0,
     "when computed destination 311, 312 or 313 finds its passage"},
    {kCannotGoMessage, Point::TRAVEL_SEARCH, Need::kMotionWord, {}, 0,
     "when a motion finds no travel entry"},
    {kCannotGoMessage, Point::TRAVEL_SEARCH, Need::kDwarvesWake, {12}, 0,
     "when the move after an attack on a dwarf finds no travel entry"},
    {kNoPassageMessage, Point::TRAVEL_SEARCH, Need::kMotionWord,
     kNoPassageMotions, 0,
     "when motion 29, 30 or 43 to 46 finds no travel entry"},
    {kNotStraightMessage, Point::TRAVEL_SEARCH, Need::kMotionWord,
     kNotStraightMotions, 0,
     "when motion 7, 36, 37 or 68 finds no travel entry"},
    {kNoEntranceMessage, Point::TRAVEL_SEARCH, Need::kMotionWord,
     kNoEntranceMotions, 0, "when motion 11 or 19 finds no travel entry"},
    {kNotTakeableMessage, Point::TRAVEL_SEARCH, Need::kVerbAndMotion, {1}, 0,
     "when a motion after TAKE finds no travel entry"},
    {kNothingHappensMessage, Point::TRAVEL_SEARCH, Need::kMotionWord,
     kNothingHappensMotions, 0, "when motion 48 finds no travel entry"},
    {kNothingToClimbMessage, Point::TRAVEL_SEARCH, Need::kMotionWord,
     kNothingToClimbMotions, 0, "when motion 17 finds no travel entry"},
    // dwarves.cc
    {kBlockMessage, Point::NEXT_TURN, Need::kDwarvesWake, {}, 0,
     "when a dwarf bars the way"},
    {kWakeMessage, Point::NEXT_TURN, Need::kDwarvesWake, {}, 0,
     "when the dwarves wake"},
    {kOneDwarfMessage, Point::NEXT_TURN, Need::kDwarvesWake, {}, 0,
     "when one dwarf is with the player"},
    {kOneKnifeMessage, Point::NEXT_TURN, Need::kDwarvesWake, {}, 0,
     "when one dwarf throws a knife"},
    {kMissMessage, Point::NEXT_TURN, Need::kDwarvesWake, {}, 0,
     "when the knife misses"},
    {kHitMessage, Point::NEXT_TURN, Need::kDwarvesWake, {}, 0,
     "when the knife hits"},
    {kOneHitMessage, Point::NEXT_TURN, Need::kDwarvesWake, {}, 0,
     "when one of several knives hits"},
    {kAllMissedMessage, Point::NEXT_TURN, Need::kDwarvesWake, {}, 0,
     "when several knives miss"},
    {kKilledDwarfMessage, Point::DO_ATTACK, Need::kDwarvesWake, {12}, 0,
     "when the player kills a dwarf"},
    {kMissedDwarfMessage, Point::DO_ATTACK, Need::kDwarvesWake, {12}, 0,
     "when the player misses a dwarf"},
    // object_verbs.cc
    {kFixedMessage, Point::DO_TAKE, Need::kVerbWord, {1}, 0,
     "when the player takes a fixed object"},
    {kScaredMessage, Point::DO_TAKE, Need::kVerbAndObject, {1}, CRITTER,
     "when the player takes CRITTER while carrying SCARER"},
    {kNoHolderMessage, Point::DO_TAKE, Need::kVerbAndObject, {1}, CRITTER,
     "when the player takes CRITTER without HOLDER"},
    {kGuardDrivenOffMessage, Point::DO_DROP, Need::kVerbAndObject, {2},
     CRITTER, "when CRITTER is dropped before GUARD at location 19"},
    {kNothingToOpenMessage, Point::DO_OPEN_CLOSE_ALONE, Need::kVerbWord,
     {4, 6}, 0,
     "to OPEN or CLOSE without an object away from locations 8 and 9"},
    {kHolderNotOpenedMessage, Point::DO_OPEN_CLOSE, Need::kVerbAndObject,
     {4, 6}, 4, "to OPEN or CLOSE on HOLDER"},
    {kOpenerNotOpenedMessage, Point::DO_OPEN_CLOSE, Need::kVerbAndObject,
     {4, 6}, OPENER, "to OPEN or CLOSE on OPENER"},
    {kNotOpenableMessage, Point::DO_OPEN_CLOSE, Need::kVerbAndObject, {4, 6},
     0, "to OPEN or CLOSE on an object that does not open"},
    {kAlreadyOpenMessage, Point::DO_OPEN_CLOSE, Need::kVerbWord, {4}, 0,
     "when BARRIER is opened again"},
    {kOpenedMessage, Point::DO_OPEN_CLOSE, Need::kVerbWord, {4}, 0,
     "when BARRIER is opened"},
    {kAlreadyClosedMessage, Point::DO_OPEN_CLOSE, Need::kVerbWord, {6}, 0,
     "when BARRIER is closed again"},
    {kClosedMessage, Point::DO_OPEN_CLOSE, Need::kVerbWord, {6}, 0,
     "when BARRIER is closed"},
    {kLitMessage, Point::DO_LIGHT_ON, Need::kVerbWord, {7}, 0,
     "when the light is lit"},
    {kPutOutMessage, Point::DO_LIGHT_OFF, Need::kVerbWord, {8}, 0,
     "when the light is put out"},
    {kNotAttackableMessage, Point::DO_ATTACK, Need::kVerbAndObject, {12}, 0,
     "when the player attacks an object other than CRITTER and GUARD"},
    {kCritterKilledMessage, Point::DO_ATTACK, Need::kVerbAndObject, {12},
     CRITTER, "when the player kills CRITTER"},
    {kEmptiedOtherMessage, Point::DO_EMPTY_DRINK, Need::kVerbAndObject, {13},
     0, "to EMPTY_DRINK on another object than DRINK"},
    {kAteMessage, Point::DO_CONSUME_EDIBLE, Need::kVerbAndObject, {14},
     EDIBLE, "when EDIBLE is consumed"},
    {kDrankMessage, Point::DO_CONSUME_DRINK, Need::kVerbAndObject, {15},
     DRINK, "when DRINK is consumed"},
    {kNotTheLightMessage, Point::DO_LIGHTSRC_REPLY, Need::kVerbAndObject,
     {16}, 0, "to LIGHTSRC_REPLY on an object other than LIGHTSRC"},
};
// clang-format on

// The texts of the pauses the engine makes (console/pause.h writes the
// exchange around them).
inline constexpr std::string_view kStartPause = " INICIO  ";      // turn_loop
inline constexpr std::string_view kEndPause = "FIN DE JUEGO";     // motion
inline constexpr std::string_view kGameOverPause = "GAMES OVER";  // dwarves
inline constexpr std::string_view kNoEndPause = "ERROR 6";        // command
inline constexpr std::string_view kNoKindPause = "NO NO";
inline constexpr std::string_view kNoVerbPause = "ERROR 5";
inline constexpr std::string_view kNoVerbAlonePause = "OOPS";

struct EnginePause {
  std::string_view text;
  std::string_view when;  // and where a "go" goes on
};
inline constexpr EnginePause kEnginePauses[] = {
    {kStartPause,
     "at the start of every game, before INSTRUCTIONS_QUESTION: once the "
     "cave is loaded, and after NEW_GAME"},
    {kEndPause,
     "after FALL, where go goes on where the player stood; at NEW_GAME, "
     "where go starts a new game, which pauses again with INICIO"},
    {kGameOverPause,
     "when a knife hits the player; go goes on with the same turn"},
    {kNoEndPause,
     "to every command, when the vocabulary has no end record (a data file "
     "without a vocabulary); go reads the next command"},
    {kNoKindPause,
     "for a word whose code is 4000 or above; after go, its number is taken "
     "as a verb's when it is 1 to 16"},
    {kNoVerbPause,
     "for a verb word numbered 0 or above 16 when an object is named; go "
     "reads the next command"},
    {kNoVerbAlonePause,
     "for a verb word numbered 0 or above 16 alone; go reads the next "
     "command"},
};

// The replies the engine composes, with the command's word in them, and
// the dwarves' reports, which it writes in place of a message when more
// than one dwarf is there: their layouts, the second for a word longer than
// five letters (none for the dwarves'), and when each is written.
struct ComposedText {
  OutLayout layout;
  OutLayout long_layout;
  std::string_view when;
};
inline constexpr ComposedText kComposedTexts[] = {
    {kWhatLayout, kWhatLongLayout,
     "to a verb that needs an object, alone: DROP, UNUSABLE, SWITCH, "
     "REPLY_WITH_OBJECT, EMPTY_DRINK, CONSUME_EDIBLE, CONSUME_DRINK, "
     "LIGHTSRC_REPLY; TAKE where not one object alone is listed, or a dwarf "
     "is there; ATTACK where no dwarf is; the game then reads the object"},
    {kNotHereLayout, kNotHereLongLayout,
     "to an object word, the last of its command, whose object is not at "
     "hand (BARRIER's word moves the player instead where it has a motion "
     "of its own)"},
    {kWhatToDoLayout, kWhatToDoLongLayout,
     "to an object word alone, its object at hand, with no verb before it; "
     "the game then reads the verb"},
    {kDwarfCountLayout,
     {},
     "when two or three dwarves are with the player, at the start of a turn "
     "(one: ONE_DWARF)"},
    {kKnivesLayout,
     {},
     "when two or three of them throw their knives (one: ONE_KNIFE)"},
    {kHitsLayout,
     {},
     "when two or three of the knives hit, before the pause GAMES OVER (one "
     "of several: ONE_HIT)"},
};

}  // namespace cueva

#endif  // ENGINE_MESSAGES_H_
