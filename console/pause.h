// SPDX-License-Identifier: MIT
#ifndef CONSOLE_PAUSE_H_
#define CONSOLE_PAUSE_H_

#include <string_view>

#include "console/record_io.h"

namespace cueva {

// The pause exchange, all on standard error: "PAUSE ", the text after a blank
// (when it has one), " EJECUCION PAUSADA  ", then the prompt line.  The answer
// comes from standard input when it is a terminal, else from the console
// device.  Returns only when the answer is exactly "go" and a line end; any
// other answer, or the end of the answer stream, writes "STOP" and ends the
// process with status 0.  Without a console device it writes
// "s_paus: can't open con!" and ends with status 1.
void pause(RecordIo& io, std::string_view text);

// The silent stop: writes nothing and ends the process with status 0.
[[noreturn]] void stop(RecordIo& io);

}  // namespace cueva

#endif  // CONSOLE_PAUSE_H_
