// SPDX-License-Identifier: MIT
#ifndef TOOLS_LIB_PROCESS_STATUS_H_
#define TOOLS_LIB_PROCESS_STATUS_H_

// What Linux's /proc tells of a child process that a harness drives through
// a terminal: how much it has read, whether it sleeps, and where.

#include <sys/types.h>

namespace cueva::tools {

// The bytes the process has read so far (rchar in /proc/PID/io), or -1 when
// that cannot be read.
long BytesReadBy(pid_t pid);

// The process's state letter in /proc/PID/stat ('S' while it sleeps, 'R'
// while it runs...), or 0 when that cannot be read.
char SchedulerState(pid_t pid);

// The number of the system call the process is blocked in (as <sys/syscall.h>
// numbers them), or -1 when it runs or that cannot be read.
long BlockedInCall(pid_t pid);

// Whether the process sleeps in a wait for input: a read, a poll or a
// select, as /proc/PID/wchan names the kernel's wait (where the system does
// not name it, any sleep counts).  A sleep in a write to a terminal that
// nobody empties is not one.
bool WaitsForInput(pid_t pid);

// Whether /proc/PID/status shows a signal sent to the process that it has
// not taken yet.
bool SignalPending(pid_t pid);

}  // namespace cueva::tools

#endif  // TOOLS_LIB_PROCESS_STATUS_H_
