// SPDX-License-Identifier: MIT
// The dwarves: the block at the top of every turn, their step along the
// route with its meetings and knives, and the player's attack on one.

#include "console/layouts.h"
#include "console/pause.h"
#include "engine/handlers.h"
#include "engine/messages.h"
#include "engine/roles.h"
#include "world/tables.h"

namespace cueva {

namespace {

constexpr int kFollowAbove = 14;  // they follow the player above this
constexpr int kLastRoutePosition = 15;
// Past this phase every dwarf that is not with the player has finished and
// every route position is nowhere, so counting further changes nothing; the
// cap keeps the count from overflowing in an endless game.
constexpr int kPhaseCap = 1 << 20;

// The first route position from which every position on is past
// kLastRoutePosition and at no location of the route.
constexpr int kPastRoute = [] {
  int first = kLastRoutePosition + 1;
  for (int p = first; p < static_cast<int>(dtrav.size()); ++p) {
    if (dtrav[static_cast<std::size_t>(p)] != 0) first = p + 1;
  }
  return first;
}();
// From this phase on, the first dwarf, and so every dwarf, stands past the
// route at each step (MoveDwarf's position is phase + 2 x dwarf - 8).
constexpr int kSettledPhase = kPastRoute - 2 * 1 + 8;
static_assert(kSettledPhase > 2 && kSettledPhase < kPhaseCap);

// The location of a route position; positions outside the route are nowhere.
int RouteLocation(int position) {
  if (position < 1 || position >= static_cast<int>(dtrav.size())) return 0;
  return dtrav[static_cast<std::size_t>(position)];
}

void WriteCount(Game& g, OutLayout layout, int count) {
  const OutItem items[] = {{count, {}}};
  g.io.Write(layout, items);
}

void Wake(Game& g) {
  World& w = g.w;
  w.dwphase = 2;
  for (int d = 1; d <= kDwarves; ++d)
    w.dwnow[d] = w.dwlast[d] = w.dwseen[d] = 0;
  g.Speak(kWakeMessage);
  putobj(w, WEAPON, g.here);
}

struct StepCounts {
  int with_player = 0;  // `dwcount`
  int attacks = 0;      // `dwattacks`
  int hits = 0;         // `dwhits`
};

void MoveDwarf(Game& g, int d, StepCounts& c) {
  World& w = g.w;
  int p = w.dwphase + 2 * d - 8;
  if (p < 0 || (p > kLastRoutePosition && w.dwseen[d] == 0)) return;
  w.dwlast[d] = w.dwnow[d];
  if (!(w.dwseen[d] == 1 && g.here > kFollowAbove)) {
    w.dwnow[d] = RouteLocation(p);
    w.dwseen[d] = 0;
    if (w.dwnow[d] != g.here && w.dwlast[d] != g.here) return;
  }
  w.dwseen[d] = 1;
  w.dwnow[d] = g.here;
  ++c.with_player;
  if (w.dwlast[d] == g.here) {
    ++c.attacks;
    if (g.chance.Below(0.1f)) ++c.hits;
  }
}

// Tells the player who is there and what the knives did; true when one hit.
bool Report(Game& g, const StepCounts& c) {
  if (c.with_player == 0) return false;
  if (c.with_player == 1) {
    g.Speak(kOneDwarfMessage);
  } else {
    WriteCount(g, kDwarfCountLayout, c.with_player);
  }
  if (c.attacks == 0) return false;
  if (c.attacks == 1) {
    g.Speak(kOneKnifeMessage);
    g.Speak(c.hits == 1 ? kHitMessage : kMissMessage);
    return c.hits == 1;
  }
  WriteCount(g, kKnivesLayout, c.attacks);
  if (c.hits == 0) {
    g.Speak(kAllMissedMessage);
  } else if (c.hits == 1) {
    g.Speak(kOneHitMessage);
  } else {
    WriteCount(g, kHitsLayout, c.hits);
  }
  return c.hits > 0;
}

}  // namespace

void BlockCheck(Game& g) {
  const World& w = g.w;
  for (int d = 1; d <= kDwarves; ++d) {
    if (w.dwlast[d] == g.dest && w.dwseen[d] == 1) {
      g.dest = g.here;
      g.Speak(kBlockMessage);
      break;
    }
  }
  g.here = g.dest;
}

void DwarfStep(Game& g) {
  World& w = g.w;
  if (w.dwphase == 0) {
    if (g.here == kArmingLocation) w.dwphase = 1;
    return;
  }
  if (w.dwphase == 1) {
    if (g.chance.AtMost(0.05f)) Wake(g);
    return;
  }
  if (w.dwphase < kPhaseCap) ++w.dwphase;
  StepCounts counts;
  for (int d = 1; d <= kDwarves; ++d) MoveDwarf(g, d, counts);
  if (Report(g, counts)) pause(g.io, kGameOverPause);
}

int CanonicalPhase(int phase) {
  return phase > kSettledPhase ? kSettledPhase : phase;
}

int SeenDwarf(const Game& g) {
  for (int d = 1; d <= kDwarves; ++d) {
    if (g.w.dwseen[d] == 1) return d;
  }
  return 0;
}

Point AttackDwarf(Game& g, int dwarf) {
  World& w = g.w;
  if (g.chance.Above(0.4f)) {
    g.Speak(kMissedDwarfMessage);
  } else {
    w.dwseen[dwarf] = w.dwlast[dwarf] = w.dwnow[dwarf] = 0;
    g.Speak(kKilledDwarfMessage);
  }
  g.wordnum = kAttackMotion;
  return Point::DO_MOTION;
}

}  // namespace cueva
