// SPDX-License-Identifier: MIT
#ifndef DATABASE_TRAVEL_H_
#define DATABASE_TRAVEL_H_

#include <cstdlib>

#include "database/database.h"

namespace cueva {

// One entry of the travel table, taken apart.
struct TravelEntry {
  int place;        // its place in trvent
  int destination;  // a location 1-299, or a computed destination 300-313
  int motion;       // 1-1023
  bool last;        // the last entry of its location's list
};

inline TravelEntry EntryAt(const Database& db, int place) {
  int entry = db.trvent[place];
  int value = std::abs(entry);
  return {place, value / kMotionModulus, value % kMotionModulus, entry < 0};
}

// A location's travel entries in order, as every reader of the table walks
// them: from trvfirst to the entry stored negated, and never past the end of
// the table.  Empty for a location without entries.
//
//   for (TravelEntry e : TravelList(db, loc)) ...
class TravelList {
 public:
  TravelList(const Database& db, int loc) : db_(db), first_(db.trvfirst[loc]) {}

  class Iterator {
   public:
    Iterator(const Database& db, int place) : db_(&db), place_(place) {}
    TravelEntry operator*() const { return EntryAt(*db_, place_); }
    Iterator& operator++() {
      bool end = db_->trvent[place_] < 0 || place_ == kTravel;
      place_ = end ? 0 : place_ + 1;
      return *this;
    }
    bool operator==(const Iterator& other) const {
      return place_ == other.place_;
    }

   private:
    const Database* db_;
    int place_;  // 0 past the last entry
  };

  Iterator begin() const { return {db_, first_}; }
  Iterator end() const { return {db_, 0}; }

 private:
  const Database& db_;
  int first_;
};

}  // namespace cueva

#endif  // DATABASE_TRAVEL_H_
