// SPDX-License-Identifier: MIT
#ifndef TOOLS_REPLAY_PROCESS_STATUS_H_
#define TOOLS_REPLAY_PROCESS_STATUS_H_

// What Linux's /proc tells of a child process that a harness drives through
// a terminal: how much it has read, and whether it sleeps.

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

}  // namespace cueva::tools

#endif  // TOOLS_REPLAY_PROCESS_STATUS_H_
