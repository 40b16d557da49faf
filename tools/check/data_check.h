// SPDX-License-Identifier: MIT
#ifndef TOOLS_CHECK_DATA_CHECK_H_
#define TOOLS_CHECK_DATA_CHECK_H_

// The checker of data files: reads a file as the game reads it, with the
// game's own record layer and loader, and reports every problem that the
// game would meet while loading it, every rule of the data file it breaks,
// and everything the turn engine needs of a world that it does not give.
// Its parts: the diagnostics and their report (diagnostics.h), the checks of
// single records while loading (record_checks.h), the model of where a
// player can go (reachability.h), and the checks of the world as a whole
// (world_checks.h).

#include <string>

#include "tools/check/diagnostics.h"

namespace cueva::tools {

// Checks the bytes of a data file, naming its numbers and citing its lines
// by `names`: the engine's names alone, or those of the source the file was
// compiled from (cave_names.h).
CheckResult CheckData(std::string bytes, const CaveNames& names = {});

}  // namespace cueva::tools

#endif  // TOOLS_CHECK_DATA_CHECK_H_
