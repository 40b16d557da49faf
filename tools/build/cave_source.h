// SPDX-License-Identifier: MIT
#ifndef TOOLS_BUILD_CAVE_SOURCE_H_
#define TOOLS_BUILD_CAVE_SOURCE_H_

// The cave source: a cave written for people, in UTF-8, which cueva-build
// compiles into the data file.  docs/cave-source.md describes it; in brief,
// a file of blocks that begin at the line's start and go on in indented
// lines:
//
//   message DARK                 a message, by the engine's name or one's own
//     Está oscuro como boca de lobo.
//   location cruce = 1           a location, its number only where it matters
//     long: Estás en el cruce de caminos...
//     short: Estás en el cruce.
//     N AR -> molino             a passage: motions -> destination
//   object candil = LIGHTSRC     an object, by its role or its number
//     state 0: Hay un candil apagado.
//     state 1: Hay un candil encendido.
//   vocabulary                   the words, in the order the game looks them
//     motion N: NORTE N NORTH    up: a motion with its words, then objects,
//     object candil: CANDIL      verbs and messages by their names
//     verb TAKE: COGER TOMAR
//
// Texts are paragraphs, wrapped to kWrapWidth columns and upper-cased; words
// are cut to their first five letters and upper-cased, and a word with an
// accent is followed by its plain spelling.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/lib/cave_model.h"

namespace cueva::tools {

// A finding in the source, at its line and column (both from 1; column 0:
// the line as a whole; line 0: the cave as a whole): the compiler's errors,
// and what the checks of the compiled cave find (source_check.h), a note
// after a finding saying more of it.
struct SourceDiagnostic {
  enum class Severity { kError, kWarning, kNote };
  int line = 0;
  int column = 0;
  std::string text;
  Severity severity = Severity::kError;
};

struct Compiled {
  bool ok = false;  // no errors: `cave` is the cave of the source
  Cave cave;
  std::vector<SourceDiagnostic> diagnostics;  // by line and column
};

// Reads a cave source.
Compiled CompileSource(std::string_view source);

// A source read once and numbered as often as asked, some of its locations
// given other numbers than the source gives them each time: for the checks
// that ask what a number would change (source_check.h).
class SourceDraft {
 public:
  explicit SourceDraft(std::string_view source);
  ~SourceDraft();
  SourceDraft(const SourceDraft&) = delete;
  SourceDraft& operator=(const SourceDraft&) = delete;

  // The source compiled with the location named each key numbered as its
  // value says; CompileSource(source) with none.
  Compiled Compile(const std::map<std::string, int>& location_numbers) const;

  // The locations that the source leaves without a number, in source
  // order, each with the place of its name.
  struct Unnumbered {
    std::string name;
    SourcePos pos;
  };
  std::vector<Unnumbered> UnnumberedLocations() const;

 private:
  struct Parsed;
  std::unique_ptr<Parsed> parsed_;
};

// The diagnostics as the compiler prints them, one a line:
// "NAME:LINE:COLUMN: error: what is wrong" ("warning:", "note:"; "NAME:
// error: ..." for the cave as a whole).
std::string FormatDiagnostics(std::string_view name,
                              const std::vector<SourceDiagnostic>& list);

}  // namespace cueva::tools

#endif  // TOOLS_BUILD_CAVE_SOURCE_H_
