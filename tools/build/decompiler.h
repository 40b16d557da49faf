// SPDX-License-Identifier: MIT
#ifndef TOOLS_BUILD_DECOMPILER_H_
#define TOOLS_BUILD_DECOMPILER_H_

// The decompiler: a data file, read as the game reads it, as a cave with
// names (cave_model.h), which the source writer then writes out.

#include <string>
#include <vector>

#include "tools/lib/cave_model.h"

namespace cueva::tools {

struct Decompiled {
  bool ok = false;
  // When not ok: why the game does not load the file, or why no source
  // gives it back, as "LINE: what is wrong" (or what is wrong alone).
  std::string error;
  Cave cave;
  // What does not come back as the game prints it, one note a line.
  std::vector<std::string> notes;
};

// The cave of a data file as the game loads it: every text as the game
// prints it, the vocabulary as the lookup sees it, every location's travel
// entries in their records; and the layout of the file (the order of its
// sections and entries, the travel records' zeros).  Names are made up from
// the engine's role names and the cave's own words.  A file in the canonical
// layout (DataFileOf) comes out as the same bytes again; any other file the
// game loads as a file that plays the same, but for one thing: where a text
// section after the travel section falls on lines stored before it, a line
// the game then prints blank, or with blanks at its end, cannot be written
// back (the loader stops at a blank line): it is left out, or cut (what is
// left with nothing is no message, location or object), and a note says
// so; where the texts as the game prints them would still fall on earlier
// ones, the source puts the travel section after them, and a note says so.
// Two kinds of file have no source: one with a text line or a word that
// ends in a carriage return (the compiler writes a line end right after it,
// where the game drops it), and one whose texts, as the game prints them,
// run past the lines of the text store that a source gives (kTextLines - 2).
Decompiled Decompile(const std::string& bytes);

}  // namespace cueva::tools

#endif  // TOOLS_BUILD_DECOMPILER_H_
