#ifndef ENGINE_GRUF4_31_H_
#define ENGINE_GRUF4_31_H_

// The turn engine's entry: the game's main routine, in the file named after
// it, and the turn loop it runs.  The loop is Step over the continuation
// points of engine/game.h, whose handlers engine/handlers.h lists; a turn
// starts at NEXT_TURN (turn_loop.cc).

#include "console/record_io.h"
#include "engine/game.h"

namespace cueva {

// Runs the handler of one continuation point.
Point Step(Game& g, Point p);

// The main routine: loads the data file into g, sets up a game and plays it
// for ever.  The process ends inside it (a pause not answered with "go", the
// end of input, a signal).
[[noreturn]] void Play(Game& g);

// The same with a game state of its own, as the process entry wants it.
void gruf4_31(RecordIo& io);

}  // namespace cueva

#endif  // ENGINE_GRUF4_31_H_
