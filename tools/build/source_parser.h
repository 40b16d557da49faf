// SPDX-License-Identifier: MIT
#ifndef TOOLS_BUILD_SOURCE_PARSER_H_
#define TOOLS_BUILD_SOURCE_PARSER_H_

// The parser of cave sources: the lines of the lexer (source_lexer.h) read
// as blocks (source_blocks.h).  A line at the start of a line begins a
// block or is a setting; the indented lines after it belong to that block.
// The parser checks what a line says on its own: its words in their order,
// a name declared twice, a number outside its range; whatever a name refers
// to is resolved later, by the numbering.

#include <vector>

#include "tools/build/source_blocks.h"
#include "tools/build/source_lexer.h"

namespace cueva::tools {

// The blocks of the lines.  The parser reports what is wrong in a line and
// leaves the line out (a line of words, from the word at fault on).
SourceBlocks ParseSource(const std::vector<SourceLine>& lines,
                         SourceErrors& errors);

}  // namespace cueva::tools

#endif  // TOOLS_BUILD_SOURCE_PARSER_H_
