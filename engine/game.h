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

// Two games that wait for a command line (at MORE_COMMAND) are one state
// when the engine does the same from there in both, whatever lines follow,
// but for what it shows: the same points, the same draws of chance, the same
// lines read and the same states after them.  These fields are not part of
// that state, and Canonicalize sets each of them to the one value that
// stands for all (the search saves and compares states in this form; its
// test plays pairs of games that differ in one of them):
//
// What only decides what is shown:
//   w.roomvis    the long or the short description of an arrival
//   w.roomobj, w.objnext   the order of the lists (their members are the
//                objects whose objloc is that location: SortLists)
//   w.westcount, w.lookcount   whether WEST and LOOK speak their message
//   msgnum       what SPEAK_DEFAULT speaks
//   w.objstate of kShownStates   the replies of the verbs that set them, and
//                the objects' texts; nothing else reads them
// What the engine writes before it reads it, from a command read on:
//   twowords, word1, word2, word1tail   getin writes them (word2 is read
//                only with twowords 1, which getin sets after writing it)
//   wordnum, forced_chain   MoreCommand writes them
//   forced_search   DoMotion clears it before any travel search
//   dest         every way to NEXT_TURN sets it first
// Values that do the same:
//   failcount    every count from kHintFailures on: none asks a hint again
//   w.dwphase    every phase from which the dwarves stand past their route
//                (CanonicalPhase)
//
// What is left decides: here, prevloc, darkflag, failcount, verbnum and
// objnum (a command being built over several lines), each object's place and
// the other states, the dwarves, their phase, and the chance source's place
// (drawn from whenever no chooser decides).  roomflag and objfix never change
// after newgame.
void Canonicalize(Game& g);

// The objects whose state only decides what is shown (above).
inline constexpr int kShownStates[] = {EDIBLE, DRINK};

// The objects whose place the engine reads for more than what a command on
// the object itself does: whether it is at hand (OPENER, LIGHTSRC, HOLDER,
// and SCARER for a reply), carried (SCARER, CRITTER, HEAVY) or where it lies
// (CRITTER).  Any other object's place is read only to take or drop it, to
// tell whether it is at hand when its word comes last in a command, by TAKE
// alone (which takes the one object listed here), by Relist, and at hand by
// the handlers of kShownStates; and a verb's handler, run on such an object,
// does nothing but take or drop it, or what the verb alone does as well
// (LIGHT_ON, LIGHT_OFF, ATTACK), or what a word not in the vocabulary does
// (UNUSABLE).  The search relies on this (state_codec.h).
inline constexpr int kPlaceRoles[] = {OPENER, LIGHTSRC, HOLDER,
                                      SCARER, CRITTER,  HEAVY};

}  // namespace cueva

#endif  // ENGINE_GAME_H_
