// SPDX-License-Identifier: MIT
#ifndef TOOLS_LIB_CAVE_FILE_H_
#define TOOLS_LIB_CAVE_FILE_H_

// A data file read by the game's own record layer and loader, for the tools
// that look at a cave: the tables the game would hold, and the line of the
// file behind each of their entries.

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "database/database.h"
#include "database/loader.h"

namespace cueva::tools {

struct CaveFile {
  std::string bytes;  // the whole file
  std::unique_ptr<Database> db = std::make_unique<Database>();
  LoadOutcome outcome = LoadOutcome::kBroken;

  // The file line (from 1) of the first text line of each entry; 0: none.
  std::array<long, kMessages + 1> message_line{};
  std::array<long, kLocations + 1> long_line{};
  std::array<long, kLocations + 1> short_line{};
  std::array<long, kObjectTexts + 1> object_line{};
  // The file line of each location's first travel record; 0: none.
  std::array<long, kLocations + 1> travel_line{};
  // The file line of the record behind each place of trvent, and of the
  // vocabulary.
  std::array<long, kTravel + 1> entry_line{};
  std::array<long, kVocabulary + 1> word_line{};
  // How many words the lookup sees: places 1 to `words` (the end record, if
  // stored, follows them).
  int words = 0;

  // The line that best names location `loc`: its first description, else its
  // first travel record; 0 when the file has neither.
  long LocationLine(int loc) const;
};

// For a tool with one optional FILE operand (grudat31.dat without one): reads
// the file its command line `options` names into *name and *bytes.  Returns
// false when the tool is to end at once, with *status its exit status, after
// writing its help or version on standard output (0), or on standard error
// why it refuses the command line or cannot read the file (2).
bool ReadArgumentFile(const Options& options, std::string* name,
                      std::string* bytes, int* status);

// Reads the whole named file into *bytes.  On failure returns false with
// *error saying why.
bool ReadWholeFile(const std::string& name, std::string* bytes,
                   std::string* error);
// The same, saying a failure on `err` as the tools say it: NAME: error:
// cannot be read: WHY.
bool ReadWholeFile(const std::string& name, std::string* bytes,
                   std::ostream& err);

// Reads `bytes` as the game reads its data file, and tells `also`, when
// given, of every record and problem as well; without it, the loader passes
// over the problems it may.
CaveFile ReadCave(std::string bytes, LoadListener* also = nullptr);

// The words of the vocabulary that carry motion `motion`, in vocabulary
// order, as they are stored (trailing blanks cut).
std::string MotionWords(const CaveFile& cave, int motion);

// The word as it is stored, trailing blanks cut.
std::string Trimmed(const Word& word);

// The first line of a text entry, trailing blanks cut; "" for entry 0.
std::string FirstLine(const TextStore& text, int k);

// The lines of `text`, each with its line end (a last one without).
std::vector<std::string_view> LinesOf(std::string_view text);
// The words of `text`: what stands between blanks.
std::vector<std::string> WordsOf(std::string_view text);

}  // namespace cueva::tools

#endif  // TOOLS_LIB_CAVE_FILE_H_
