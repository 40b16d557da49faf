#ifndef TOOLS_CAVE_MAP_H_
#define TOOLS_CAVE_MAP_H_

// The map of a cave: its travel graph in Graphviz DOT.

#include <string>

#include "tools/cave_file.h"

namespace cueva::tools {

// The DOT text of the cave's travel graph: a node per location, labelled
// with its number and short description (the long one's first line when it
// has no short one); an edge per travel entry, labelled with the motion
// words that take it ("any" for motion 1); a diamond per computed
// destination, with an edge to each location it can lead to; forced-motion
// locations drawn dashed, the dwarves' route in red.  The texts are taken as
// code page 850 and written as UTF-8.
std::string CaveMap(const CaveFile& cave);

}  // namespace cueva::tools

#endif  // TOOLS_CAVE_MAP_H_
