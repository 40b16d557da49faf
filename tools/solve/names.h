// SPDX-License-Identifier: MIT
#ifndef TOOLS_SOLVE_NAMES_H_
#define TOOLS_SOLVE_NAMES_H_

// What cueva-solve calls the things of a cave, and how its scripts spell
// the words: a cave source gives its own names to locations, objects and
// messages and its words in full (COMPUERTA, where the data file keeps
// COMPU); a data file only has the names the engine gives the numbers with
// a role (CRITTER, NO_WAY) and its words cut to five letters.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/database.h"
#include "tools/lib/cave_model.h"
#include "tools/solve/commands.h"

namespace cueva::solve {

struct CaveNames {
  std::map<int, std::string> locations;  // by number
  std::map<int, std::string> objects;
  std::map<int, std::string> messages;
  // Each word code's spellings in full, in the order the source lists
  // them (code page 850, upper case); empty for a data file.
  std::map<int, std::vector<std::string>> spelled;

  // "cima (79)", or "location 79" without a name; the same for objects and
  // messages.
  std::string Location(int location) const;
  std::string Object(int object) const;
  std::string Message(int message) const;
  // The number of the location with that name, or a number as digits.
  std::optional<int> LocationNamed(std::string_view name) const;
};

// The names of a cave source, and the engine's role names of the objects
// and messages it does not name; of a data file, the role names alone.
CaveNames NamesOf(const tools::Cave& cave);
CaveNames RoleNames();

// The command lines of a command set as a player types them.  Each word
// code is spelt, with a source, in the first of its words the source
// lists, in full and in plain letters where it has an accent; from a data
// file, as the command set types it (the first spelling the vocabulary
// lists, cut to five letters as the file keeps it).  A spelling is used only
// where the game reads it as the command set's word: its first five
// letters look up to the same code, it is no word the engine reads itself
// (ENTER, WEST), and a second word still begins within the 16 columns from
// which the game reads five letters of it.
class Spelling {
 public:
  Spelling(const Database& db, const CommandSet& commands,
           const CaveNames& names);

  // The line of the command, or `line` itself when it is no command of
  // the set (a pause answer, an answer, the forget line).
  std::string Line(std::string_view line) const;
  // The word of the command set's word `word` (its place in words()).
  const std::string& Word(int word) const {
    return spelled_[static_cast<std::size_t>(word)];
  }

 private:
  const CommandSet& commands_;
  std::vector<std::string> spelled_;  // by place in commands.words()
  std::map<std::string, int, std::less<>> command_of_;  // by line
};

}  // namespace cueva::solve

#endif  // TOOLS_SOLVE_NAMES_H_
