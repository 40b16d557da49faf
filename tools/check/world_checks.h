// SPDX-License-Identifier: MIT
#ifndef TOOLS_CHECK_WORLD_CHECKS_H_
#define TOOLS_CHECK_WORLD_CHECKS_H_

// The checks of the world as a whole, once the file is loaded: what the
// engine needs of it and does not get.  The messages it speaks
// (kEngineMessages) and the message words; the locations a player can reach,
// with their descriptions and ways out; the forced-motion locations, their
// entries and circles; the entries that no search takes; the objects'
// descriptions in the states they can have.

#include "tools/check/diagnostics.h"
#include "tools/lib/cave_file.h"

namespace cueva::tools {

// Checks the world of `cave`, which the game loads to its end (complete or
// full), naming its numbers by `names`.  `vocabulary_seen`: the file has a
// vocabulary section.
void CheckWorld(const CaveFile& cave, bool vocabulary_seen,
                const CaveNames& names, DiagnosticList& report);

}  // namespace cueva::tools

#endif  // TOOLS_CHECK_WORLD_CHECKS_H_
