// SPDX-License-Identifier: MIT
#ifndef ENGINE_GAME_H_
#define ENGINE_GAME_H_

#include "console/chance.h"
#include "console/command_reader.h"
#include "console/record_io.h"
#include "console/word.h"
#include "database/database.h"
#include "world/world.h"

namespace cueva {

// The continuation points: every handler ends by naming the point where the
// game goes on, and one loop (Step in gruf4-31.cc) runs them.
// Keep Step's switch in the order of this enumeration.
enum class Point {
  // The turn loop.
  GAME_START,    // set up a game, the start pause, the instructions question
  NEXT_TURN,     // the dwarves, the arrival at `dest`, its description
  ARRIVE,        // arrival bookkeeping and light check at a location not forced
  RELIST,        // list the objects at `here`
  NEW_COMMAND,   // forget the command being built, then MORE_COMMAND
  MORE_COMMAND,  // read a command line
  SPEAK_DEFAULT,  // speak `msgnum`
  OK_REPLY,       // speak message 54
  // Command interpretation.
  LOOKUP,        // look `word1` up and act on it
  UNRECOGNISED,  // a command that cannot be used
  WHAT_REPLY,    // a verb without its object
  ERROR_5,       // a verb number without a handler, with an object
  OOPS,          // the same without an object
  // Motion.
  DO_MOTION,      // the fall in the dark, then TRAVEL_SEARCH
  TRAVEL_SEARCH,  // the travel search of `here` for `wordnum`
  // Object verbs.
  DO_TAKE,
  DO_TAKE_ALONE,
  DO_DROP,
  DO_OPEN_CLOSE,
  DO_OPEN_CLOSE_ALONE,
  DO_LIGHT_ON,
  DO_LIGHT_OFF,
  DO_SWITCH,
  DO_ATTACK,
  DO_EMPTY_DRINK,
  DO_CONSUME_EDIBLE,
  DO_CONSUME_DRINK,
  DO_LIGHTSRC_REPLY,
};

// Forced moves in a row, without a command read, after which a forced-motion
// location is treated as an ordinary one (data whose forced moves go round in
// a circle would otherwise never read input again).
inline constexpr int kMaxForcedChain = 1000;

// The whole state of a run.  The database is filled once; the world is set
// up at each new game; the turn and command variables live for the run.
struct Game final : Speaker {
  explicit Game(RecordIo& record_io) : io(record_io) {}

  void Speak(int message) override { speak(io, db.text, message); }

  RecordIo& io;
  Database db;
  World w;
  Chance chance;

  int here = 0;       // the player's location
  int dest = 0;       // the location the next turn enters
  int prevloc = 0;    // where going back leads; 0 before the first move
  int darkflag = 0;   // 1 while the player is in the dark
  int failcount = 0;  // unusable commands since the last arrival
  int wordnum = 0;    // number part of the word last looked up
  int verbnum = 0;    // the command being built: verb 1-16, 0 none
  int objnum = 0;     //   object 1-100, 0 none
  int twowords = 0;   // 1 while a second word waits
  int msgnum = 0;     // what SPEAK_DEFAULT speaks
  Word word1 = kBlankWord;
  Word word2 = kBlankWord;
  Word word1tail = kBlankWord;

  // True while the travel search runs because `here` is a forced-motion
  // location, rather than for a command.
  bool forced_search = false;
  int forced_chain = 0;  // forced moves since the last command line
};

}  // namespace cueva

#endif  // ENGINE_GAME_H_
