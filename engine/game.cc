// SPDX-License-Identifier: MIT
#include "engine/game.h"

#include "engine/handlers.h"
#include "engine/roles.h"

namespace cueva {

// Reduces a waiting game to its canonical form by overwriting it in place, so a caller that still
// needs the exact state must keep a copy.
void Canonicalize(Game& g) {
  World& w = g.w;
  for (int loc = 1; loc <= kLocations; ++loc) w.roomvis[loc] = 0;
  SortLists(w);
  w.westcount = 0;
  w.lookcount = 0;
  w.dwphase = CanonicalPhase(w.dwphase);
  for (int obj : kShownStates) w.objstate[obj] = 0;
  g.msgnum = 0;
  g.twowords = 0;
  g.word1 = g.word2 = g.word1tail = kBlankWord;
  g.wordnum = 0;
  g.forced_chain = 0;
  g.forced_search = false;
  g.dest = g.here;
  // Smaller counts stay distinct; only larger ones are lowered.
  if (g.failcount > kHintFailures) g.failcount = kHintFailures;
}

}  // namespace cueva
