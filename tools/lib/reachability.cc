// SPDX-License-Identifier: MIT
#include "tools/lib/reachability.h"

#include <algorithm>

#include "engine/roles.h"
#include "engine/travel_search.h"
#include "tools/lib/code_page.h"
#include "world/world.h"

namespace cueva::tools {

bool Usable(const Database& db, int i) {
  const Word& w = db.vword[i];
  if (std::any_of(w.begin(), w.end(), IsLowerCase)) return false;
  if (w[0] == ' ' && w != kBlankWord) return false;
  // An equal word at an earlier place hides this one: with ESTE at places 3 and 4, only place 3 is
  // usable, whatever the codes of the two are.
  for (int j = 1; j < i; ++j) {
    if (db.vword[j] == w) return false;
  }
  return true;
}

std::vector<int> LeadsTo(int destination) {
  if (const ComputedDestination* c = FindComputed(destination)) {
    std::vector<int> out;
    for (int loc : c->leads_to) {
      // Zeros in leads_to only fill up the list and are no locations.
      if (loc != 0) out.push_back(loc);
    }
    return out;
  }
  return {destination};
}

CommandWords::CommandWords(const CaveFile& cave) {
  const Database& db = *cave.db;
  for (int i = 1; i <= cave.words; ++i) {
    if (!Usable(db, i)) continue;
    auto [kind, number] = DecodeWordCode(db.vcode[i]);
    if (kind == kMotionClass) {
      motions[static_cast<std::size_t>(number)] = true;
      any_motion = true;
    } else if (kind == kObjectClass) {
      objects[static_cast<std::size_t>(number)] = true;
      any_object = true;
    } else if (kind == kVerbClass && number >= 1 && number <= kHighestVerb) {
      // Each code is split into a class and a number, so 2012 sets bit 12 here. A verb number
      // outside 1 to kHighestVerb is dropped, as `verbs` has no bit for it.
      verbs[static_cast<std::size_t>(number)] = true;
    }
  }
}

bool CommandWords::AnyVerb(const std::array<int, 6>& numbers) const {
  return std::any_of(numbers.begin(), numbers.end(),
                     [&](int v) { return v != 0 && Verb(v); });
}

Reachability::Reachability(const CaveFile& cave, const CommandWords& words)
    : db_(*cave.db), words_(words) {
  // Both the cave's database and `words` are kept by reference and must outlive this object.
  reached_[kStartLocation] = true;
  // The locations reached and the motions searched only grow from pass to
  // pass, so an entry taken in one pass is taken in every later one: the
  // entries noted are those of the last pass.
  for (bool changed = true; changed;) changed = Pass();
}

bool Reachability::Dwarves() const { return Reached(kArmingLocation); }

MotionSet Reachability::Searched(int loc) const {
  if (IsForced(loc)) return arrivals_[static_cast<std::size_t>(loc)];
  MotionSet m = words_.motions;
  // These are cleared after the copy of the word motions, which may hold them. The barrier's
  // motion is added by its object word, so it needs no motion word of its own.
  m[kBackMotion] = m[kLookMotion] = m[kWhereMotion] = false;
  if (words_.Object(BARRIER)) {
    if (int barrier = BarrierMotion(loc); barrier != 0) m[barrier] = true;
  }
  // Verb 12 attacks a dwarf who is with the player, and moves him on.
  if (Dwarves() && words_.Verb(kAttackVerb)) m[kAttackMotion] = true;
  return m;
}

bool Reachability::Pass() {
  bool changed = false;
  for (int loc = 1; loc < kLocations; ++loc) {
    if (!Reached(loc)) continue;
    // The set is a copy: motions added to this location's arrivals during the loop are searched in
    // the next pass, which `changed` brings about.
    MotionSet motions = Searched(loc);
    for (int m = 0; m < kMotions; ++m) {
      if (!motions[static_cast<std::size_t>(m)]) continue;
      std::optional<TravelEntry> entry = EntryTaken(db_, loc, m);
      if (!entry) continue;
      int place = entry->place;
      // No `changed` is needed here: a new entry can only come from a location or an arrival
      // motion that already counted as a change.
      taken_[static_cast<std::size_t>(place)] = true;
      for (int to : LeadsTo(entry->destination)) {
        auto t = static_cast<std::size_t>(to);
        if (!reached_[t]) {
          reached_[t] = changed = true;
        }
        // First means the lowest place in the table, not the earliest found; 0 means none yet.
        if (first_arrival_[t] == 0 || place < first_arrival_[t]) {
          first_arrival_[t] = place;
        }
        // A forced location is searched again for each new motion that leads into it, even when it
        // was reached before. With motion 2 leading from 1 to 16, location 16 is then searched
        // with motion 2 alone.
        if (IsForced(to) && !arrivals_[t][static_cast<std::size_t>(m)]) {
          arrivals_[t][static_cast<std::size_t>(m)] = true;
          changed = true;
        }
      }
    }
  }
  return changed;
}

}  // namespace cueva::tools
