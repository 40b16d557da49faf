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

#include <string>
#include <string_view>
#include <vector>

#include "tools/lib/cave_model.h"

namespace cueva::tools {

// An error of the source, at its line and column (both from 1; column 0:
// the line as a whole).
struct SourceDiagnostic {
  int line = 0;
  int column = 0;
  std::string text;
};

struct Compiled {
  bool ok = false;  // no errors: `cave` is the cave of the source
  Cave cave;
  std::vector<SourceDiagnostic> diagnostics;  // by line and column
};

// Reads a cave source.
Compiled CompileSource(std::string_view source);

// The diagnostics as the compiler prints them, one a line:
// "NAME:LINE:COLUMN: error: what is wrong".
std::string FormatDiagnostics(std::string_view name,
                              const std::vector<SourceDiagnostic>& list);

}  // namespace cueva::tools

#endif  // TOOLS_BUILD_CAVE_SOURCE_H_
