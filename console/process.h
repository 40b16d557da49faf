// SPDX-License-Identifier: MIT
#ifndef CONSOLE_PROCESS_H_
#define CONSOLE_PROCESS_H_

#include <functional>

#include "console/input_observer.h"
#include "console/platform.h"
#include "console/record_io.h"

namespace cueva {

// The game's main routine, with what the command line gave it; it never
// returns.
using MainRoutine = std::function<void(RecordIo& io)>;

// Starts the process in its fixed order: installs the signal handlers,
// connects the standard units and runs the main routine.  The real platform,
// made before this is called, has already opened any standard stream the
// process was started without (Platform::Default).  Every normal end
// closes the units on its way out (RecordIo::EndNormally); should the main
// routine return, the process ends normally with status 0.  The record
// layer tells the observer, when there is one, of every line read from the
// player.
[[noreturn]] void StartProcess(Platform& platform,
                               const MainRoutine& main_routine,
                               InputObserver* observer = nullptr);

}  // namespace cueva

#endif  // CONSOLE_PROCESS_H_
