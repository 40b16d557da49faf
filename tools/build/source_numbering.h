// SPDX-License-Identifier: MIT
#ifndef TOOLS_BUILD_SOURCE_NUMBERING_H_
#define TOOLS_BUILD_SOURCE_NUMBERING_H_

// The numbering of a parsed cave source: each message, location, motion and
// object gets its number (its own, or the one the rules of source_rules.h
// give it), and the numbering resolves every name the source refers to
// into a number: the vocabulary's codes, the passages' motions and
// destinations.  It compiles the texts on the way (source_texts.h).  What the
// numbering gives is a cave with no layout yet (source_layout.h lays out its
// records).

#include <map>
#include <string>

#include "tools/build/source_blocks.h"
#include "tools/build/source_lexer.h"
#include "tools/lib/cave_model.h"

namespace cueva::tools {

struct NumberedCave {
  Cave cave;
  // Where each name of the source stands in the cave's vectors.
  std::map<std::string, int> message_of, location_of, object_of;
  // The texts hold more lines than the game does (reported).
  bool texts_full = false;
};

// The cave of the blocks.  The numbering reports, and leaves out, an item
// left without a number or given one that another has, and a name that
// refers to nothing.
NumberedCave NumberSource(const SourceBlocks& blocks, SourceErrors& errors);

}  // namespace cueva::tools

#endif  // TOOLS_BUILD_SOURCE_NUMBERING_H_
