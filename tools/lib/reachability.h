// SPDX-License-Identifier: MIT
#ifndef TOOLS_LIB_REACHABILITY_H_
#define TOOLS_LIB_REACHABILITY_H_

// The checker's model of play: which words a command can find, and where a
// player who types them can go.  It follows the engine's own travel search
// (EntryTaken), the computed destinations and the forced moves, over every
// motion a command can give at once, so that a location counts as reached
// when some play could bring the player there.

#include <array>
#include <bitset>
#include <vector>

#include "database/database.h"
#include "database/loader.h"
#include "tools/lib/cave_file.h"
#include "world/tables.h"

namespace cueva::tools {

inline constexpr int kMotions = kMaxMotion + 1;  // motion numbers 0-1023
using MotionSet = std::bitset<kMotions>;

// The locations a destination of the travel table can lead to: itself, or
// each one a computed destination can lead to.
std::vector<int> LeadsTo(int destination);

// Whether a command can ever find the word at place `i` of the vocabulary:
// upper case, not begun with a blank unless all blank, and not at an earlier
// place too.
bool Usable(const Database& db, int i);

// What the vocabulary offers the player: the words a command can find (upper
// case, not begun with a blank unless all blank, and not already found at an
// earlier place).
struct CommandWords {
  explicit CommandWords(const CaveFile& cave);

  bool Verb(int v) const { return verbs[static_cast<std::size_t>(v)]; }
  // Object word `o`; 0: any object word.
  bool Object(int o) const {
    return o == 0 ? any_object : objects[static_cast<std::size_t>(o)];
  }
  // Whether a verb word of the numbers exists (0 ends the list).
  bool AnyVerb(const std::array<int, 6>& numbers) const;

  MotionSet motions;  // motion words, by motion number
  std::bitset<kHighestVerb + 1> verbs;
  std::bitset<kObjects + 1> objects;
  bool any_motion = false;
  bool any_object = false;
};

// Where the player can go: the locations he can reach from location 1, the
// entries the searches take on the way, and by which motions the travel
// search runs at each location.
class Reachability {
 public:
  Reachability(const CaveFile& cave, const CommandWords& words);

  bool Reached(int loc) const {
    return reached_[static_cast<std::size_t>(loc)];
  }
  // Whether the dwarves can wake: their arming location is reached.
  bool Dwarves() const;
  // Whether some search takes the entry at `place` of trvent.
  bool Taken(int place) const {
    return taken_[static_cast<std::size_t>(place)];
  }
  // The motions the travel search of `loc` runs with: the player's at a
  // location where commands are read, those that bring him in at a
  // forced-motion location.  Back, look and 67 read no entry and are left
  // out.
  MotionSet Searched(int loc) const;
  // The first entry to take the player to `loc`; 0 when none does.
  int FirstArrival(int loc) const {
    return first_arrival_[static_cast<std::size_t>(loc)];
  }

 private:
  // One pass over the reached locations, noting every entry the searches
  // take; true when it reached something new.
  bool Pass();

  const Database& db_;
  const CommandWords& words_;
  std::bitset<kLocations + 1> reached_;
  std::array<MotionSet, kLocations + 1> arrivals_{};
  std::array<int, kLocations + 1> first_arrival_{};
  std::bitset<kTravel + 1> taken_;
};

}  // namespace cueva::tools

#endif  // TOOLS_LIB_REACHABILITY_H_
