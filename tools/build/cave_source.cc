// SPDX-License-Identifier: MIT
#include "tools/build/cave_source.h"

#include <utility>

#include "tools/build/source_blocks.h"
#include "tools/build/source_layout.h"
#include "tools/build/source_lexer.h"
#include "tools/build/source_numbering.h"
#include "tools/build/source_parser.h"

namespace cueva::tools {

// The compiler reads a source in four passes, each of which reports what it
// finds wrong into one list and goes on, so that one run reports every
// error it can:
//   - the lexer cuts the source into lines (source_lexer.h);
//   - the parser reads the lines as blocks, with their names as written
//     (source_parser.h);
//   - the numbering gives every message, location, motion and object its
//     number and resolves the names into numbers, compiling the texts on
//     the way (source_numbering.h);
//   - the layout puts the records in the order the data file holds them,
//     and checks that the game's tables hold them (source_layout.h).
// CompileSource gives the cave only when no pass has found an error.
Compiled CompileSource(std::string_view source) {
  SourceErrors errors;
  std::vector<SourceLine> lines = SplitLines(source, errors);
  SourceBlocks blocks = ParseSource(lines, errors);
  NumberedCave numbered = NumberSource(blocks, errors);
  LayOutRecords(blocks, numbered, errors);
  Compiled out;
  out.ok = errors.empty();
  out.diagnostics = std::move(errors).Sorted();
  if (out.ok) out.cave = std::move(numbered.cave);
  return out;
}

std::string FormatDiagnostics(std::string_view name,
                              const std::vector<SourceDiagnostic>& list) {
  std::string out;
  for (const SourceDiagnostic& d : list) {
    out += std::string(name) + ":" + std::to_string(d.line);
    if (d.column > 0) {
      out += ':';
      out += std::to_string(d.column);
    }
    out += ": error: " + d.text + "\n";
  }
  return out;
}

}  // namespace cueva::tools
