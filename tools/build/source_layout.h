// SPDX-License-Identifier: MIT
#ifndef TOOLS_BUILD_SOURCE_LAYOUT_H_
#define TOOLS_BUILD_SOURCE_LAYOUT_H_

// The layout of a compiled cave's data file: its sections in the order of
// the source's `sections` line, else the default one (source_rules.h); the
// entries of each section in the order of its `order` lines, else the
// order of the source; its travel records filled out with zeros unless the
// source says `travel records: unpadded`.  Then whether the game's tables
// hold the records as they are laid out.

#include "tools/build/source_blocks.h"
#include "tools/build/source_lexer.h"
#include "tools/build/source_numbering.h"

namespace cueva::tools {

// Lays out the records of `numbered` as `blocks` say, and reports what it
// cannot lay out so and what is more than the game holds.
void LayOutRecords(const SourceBlocks& blocks, NumberedCave& numbered,
                   SourceErrors& errors);

}  // namespace cueva::tools

#endif  // TOOLS_BUILD_SOURCE_LAYOUT_H_
