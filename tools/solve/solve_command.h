// SPDX-License-Identifier: MIT
#ifndef TOOLS_SOLVE_SOLVE_COMMAND_H_
#define TOOLS_SOLVE_SOLVE_COMMAND_H_

// The command cueva-solve: its command line, the cave read (a data file, or
// a source compiled in memory), the search (solver.h), its report, and the
// script of the win written where --script says.

#include <ostream>

namespace cueva::solve {

// Runs cueva-solve with the command line; returns the exit status.
int SolveCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace cueva::solve

#endif  // TOOLS_SOLVE_SOLVE_COMMAND_H_
