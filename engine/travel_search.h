// SPDX-License-Identifier: MIT
#ifndef ENGINE_TRAVEL_SEARCH_H_
#define ENGINE_TRAVEL_SEARCH_H_

#include <optional>

#include "database/travel.h"
#include "engine/roles.h"

namespace cueva {

// The entry that the travel search of `loc` takes for `motion`: the first
// whose motion is that one or kAnyMotion; nullopt when none is.  The engine
// moves the player by it (TravelSearch in motion.cc), and the author tools
// follow the player by it.
inline std::optional<TravelEntry> EntryTaken(const Database& db, int loc,
                                             int motion) {
  for (TravelEntry e : TravelList(db, loc)) {
    if (e.motion == kAnyMotion || e.motion == motion) return e;
  }
  return std::nullopt;
}

}  // namespace cueva

#endif  // ENGINE_TRAVEL_SEARCH_H_
