// SPDX-License-Identifier: MIT
#ifndef TOOLS_BUILD_SOURCE_WRITER_H_
#define TOOLS_BUILD_SOURCE_WRITER_H_

// The writer of cave sources: a cave (cave_model.h) as the source that the
// compiler (cave_source.h) reads back as the same cave.

#include <string>
#include <string_view>

#include "tools/lib/cave_model.h"

namespace cueva::tools {

// The source of `cave`, beginning with `preamble` as comment lines.  Texts
// are written as paragraphs where wrapping gives their lines back, else
// line by line; names carry their numbers only where the compiler would not
// give the same; a comment says what the engine does with each number that
// has a role; the layout lines come last, where the data file's order is not
// the one the compiler takes by itself.
std::string SourceOf(const Cave& cave, std::string_view preamble);

}  // namespace cueva::tools

#endif  // TOOLS_BUILD_SOURCE_WRITER_H_
