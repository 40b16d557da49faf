// SPDX-License-Identifier: MIT
#ifndef TOOLS_BUILD_SOURCE_CHECK_H_
#define TOOLS_BUILD_SOURCE_CHECK_H_

// The checks of a cave source, which cueva-check runs on a source and
// cueva-build after compiling one: the source compiled in memory, its data
// file checked as the game reads it (tools/check/data_check.h), and every
// finding said in the source's terms, at the block it comes from, with the
// source's names for locations, objects, messages and motions
// (tools/lib/cave_names.h).
//
// One cause, one report.  A location that the source leaves without a
// number gets one to which the engine gives no role; when it was meant to
// have a number with a role, which no location has now, many findings
// follow from that one cause: a route that cannot be walked, a destination
// without a description, the places behind it that cannot be reached.  So
// the check tries each location without a number at each number with a
// role that a finding names and no location has (and at the forced
// locations' numbers, for a location with a passage for ANY).  The
// numbering that ends the most findings and brings no error of its own,
// and of those the one whose location has passages to the most of the
// number's neighbours (on the dwarves' route, or where a computed
// destination leads there), is taken: its findings are reported once, as
// one finding at that location's name, saying which number it lacks, with
// what follows from it as notes after it; then the next, from there.  Where
// two numberings are as good, the findings cannot tell which location was
// meant, and they are reported as they are.

#include <string_view>
#include <vector>

#include "tools/build/cave_source.h"

namespace cueva::tools {

struct SourceCheck {
  // The source compiles, and the checks ran; else `diagnostics` holds the
  // compiler's errors.
  bool compiled = false;
  Cave cave;  // when compiled
  // By line and column, those of the cave as a whole last; each finding's
  // notes right after it.
  std::vector<SourceDiagnostic> diagnostics;
  int errors = 0;  // the errors and warnings, notes not counted
  int warnings = 0;
};

SourceCheck CheckSource(std::string_view source);

}  // namespace cueva::tools

#endif  // TOOLS_BUILD_SOURCE_CHECK_H_
