#ifndef ENGINE_GRUF4_31_H_
#define ENGINE_GRUF4_31_H_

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
