// SPDX-License-Identifier: MIT
#ifndef ENGINE_GRUF4_31_H_
#define ENGINE_GRUF4_31_H_

// The turn engine's entry: the game's main routine, in the file named after
// it, and the turn loop it runs.  The loop is Step over the continuation
// points of engine/game.h, whose handlers engine/handlers.h lists; a turn
// starts at NEXT_TURN (turn_loop.cc).

#include <string_view>

#include "console/record_io.h"
#include "database/loader.h"
#include "engine/game.h"

namespace cueva {

// Runs the handler of one continuation point.
Point Step(Game& g, Point p);

// The main routine: loads the data file into g, sets up a game and plays it
// for ever.  The process ends inside it (a pause not answered with "go", the
// end of input, a signal).  `data_file` is the name the data file is opened
// by and named by in every report.
[[noreturn]] void Play(Game& g, std::string_view data_file = kDataFileName);

// The same with a game state of its own, as the process entry wants it.
void gruf4_31(RecordIo& io, std::string_view data_file);

}  // namespace cueva

#endif  // ENGINE_GRUF4_31_H_
