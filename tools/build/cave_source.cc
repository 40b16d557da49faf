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
// CompileSource gives the cave only when no pass has found an error.  A
// draft runs the first two passes once, and the last two at each Compile.
struct SourceDraft::Parsed {
  SourceErrors errors;  // of the lexer and the parser
  SourceBlocks blocks;
};

SourceDraft::SourceDraft(std::string_view source)
    : parsed_(std::make_unique<Parsed>()) {
  std::vector<SourceLine> lines = SplitLines(source, parsed_->errors);
  parsed_->blocks = ParseSource(lines, parsed_->errors);
}

SourceDraft::~SourceDraft() = default;

Compiled SourceDraft::Compile(
    const std::map<std::string, int>& location_numbers) const {
  SourceErrors errors = parsed_->errors;
  const SourceBlocks* blocks = &parsed_->blocks;
  SourceBlocks renumbered;
  if (!location_numbers.empty()) {
    renumbered = parsed_->blocks;
    for (LocationSource& loc : renumbered.locations) {
      auto n = location_numbers.find(loc.name.name);
      if (n != location_numbers.end()) loc.number = n->second;
    }
    blocks = &renumbered;
  }
  NumberedCave numbered = NumberSource(*blocks, errors);
  LayOutRecords(*blocks, numbered, errors);
  Compiled out;
  out.ok = errors.empty();
  out.diagnostics = std::move(errors).Sorted();
  if (out.ok) out.cave = std::move(numbered.cave);
  return out;
}

std::vector<SourceDraft::Unnumbered> SourceDraft::UnnumberedLocations() const {
  std::vector<Unnumbered> out;
  for (const LocationSource& loc : parsed_->blocks.locations) {
    if (!loc.number) out.push_back({loc.name.name, loc.name.pos});
  }
  return out;
}

Compiled CompileSource(std::string_view source) {
  return SourceDraft(source).Compile({});
}

std::string FormatDiagnostics(std::string_view name,
                              const std::vector<SourceDiagnostic>& list) {
  std::string out;
  for (const SourceDiagnostic& d : list) {
    out += name;
    if (d.line > 0) {
      out += ':';
      out += std::to_string(d.line);
    }
    if (d.line > 0 && d.column > 0) {
      out += ':';
      out += std::to_string(d.column);
    }
    switch (d.severity) {
      case SourceDiagnostic::Severity::kError: out += ": error: "; break;
      case SourceDiagnostic::Severity::kWarning: out += ": warning: "; break;
      case SourceDiagnostic::Severity::kNote: out += ": note: "; break;
    }
    out += d.text + "\n";
  }
  return out;
}

}  // namespace cueva::tools
