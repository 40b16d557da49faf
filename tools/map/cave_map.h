// SPDX-License-Identifier: MIT
#ifndef TOOLS_MAP_CAVE_MAP_H_
#define TOOLS_MAP_CAVE_MAP_H_

// The map of a cave: its travel graph in Graphviz DOT.

#include <string>

#include "tools/lib/cave_file.h"

namespace cueva::tools {

struct MapOptions {
  bool self_loops = false;  // draw the passages back to their own location
};

// The DOT text of the cave's travel graph: a node per location, labelled
// with its number, its short description (the long one's first line when it
// has no short one) and the objects that start there; one edge for all the
// travel entries from one place to another, labelled with the motion words
// that take each ("any" for motion 1); a diamond per computed destination,
// with an edge to each location it can lead to; dark locations shaded,
// forced-motion locations drawn dashed, the dwarves' route in red.  The
// texts are taken as code page 850 and written as UTF-8.
std::string CaveMap(const CaveFile& cave, const MapOptions& options = {});

}  // namespace cueva::tools

#endif  // TOOLS_MAP_CAVE_MAP_H_
