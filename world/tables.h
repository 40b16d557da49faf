// SPDX-License-Identifier: MIT
#ifndef WORLD_TABLES_H_
#define WORLD_TABLES_H_

#include <array>
#include <string_view>

namespace cueva {

// A number with a role, the name by which the author tools (the cave source,
// the checker, the map and the docs) call it, and what the engine does with
// it.
struct NamedNumber {
  int number;
  std::string_view name;
  std::string_view what = {};
};

// The tables of starting values built into the program.  Index 0 is unused.
// A list takes its size from its entries, and a static_assert holds the size
// where the table has one, so that an entry left out cannot become a 0.

// `iplt`: each object's starting place; 0 = nowhere (not in the cave).
inline constexpr std::array<int, 101> iplt = [] {
  std::array<int, 101> t{};
  constexpr int kPlaces[][2] = {
      {1, 3},   {2, 3},   {3, 8},   {4, 10},  {5, 11},  {6, 14},
      {7, 13},  {8, 9},   {9, 15},  {10, 18}, {11, 19}, {12, 17},
      {13, 27}, {14, 28}, {15, 29}, {16, 30}, {19, 3},  {20, 3}};
  for (const auto& p : kPlaces) t[static_cast<std::size_t>(p[0])] = p[1];
  return t;
}();

// `ifixt`: 1 for the objects fixed in place.
inline constexpr std::array<int, 101> ifixt = [] {
  std::array<int, 101> t{};
  for (int obj : {3, 6, 8, 9, 11, 12}) t[static_cast<std::size_t>(obj)] = 1;
  return t;
}();

// `dtrav`: the dwarves' route by position 1-24; 0 = nowhere, 300 = the end
// of the route, where the player never is.
inline constexpr auto dtrav =
    std::to_array<int>({0,  36,  28,  19, 30, 62, 60, 41, 27, 17, 15, 19, 28,
                        36, 300, 300, 0,  0,  0,  0,  0,  0,  0,  0,  0});
static_assert(dtrav.size() == 25);

// Locations 1 to kLastLitLocation are lit; every other location is dark
// unless it is a forced-motion location.
inline constexpr int kLastLitLocation = 10;

// The forced-motion locations: a player who arrives at one is moved on at
// once by its travel entries, with the motion that brought him in.
inline constexpr auto kForcedLocations =
    std::to_array<int>({16, 20, 21, 22, 23, 24, 25, 26, 31, 32, 79});

// Verbs are numbered 1 to kHighestVerb; 0 is none.
inline constexpr int kHighestVerb = 16;

// The verbs by what the engine does with each (the handlers that vtrans and
// vintrans choose), for the author tools.  Keep in the order of the verb
// numbers.
inline constexpr NamedNumber kVerbNames[] = {
    {1, "TAKE", "carries the object; alone, the only object here"},
    {2, "DROP", "puts the object down"},
    {3, "UNUSABLE",
     "with an object, is answered as a command that cannot be used"},
    {4, "OPEN", "opens BARRIER, with OPENER at hand"},
    {5, "OK", "answers OK"},
    {6, "CLOSE", "closes BARRIER, with OPENER at hand"},
    {7, "LIGHT_ON", "lights LIGHTSRC"},
    {8, "LIGHT_OFF", "puts LIGHTSRC out"},
    {9, "SWITCH", "sets SWITCHOBJ to state 1"},
    {10, "REPLY_WITH_OBJECT", "gives its default reply, given an object"},
    {11, "REPLY", "gives its default reply, always"},
    {12, "ATTACK", "attacks a dwarf, CRITTER or GUARD"},
    {13, "EMPTY_DRINK", "empties DRINK (state 1), whatever object is named"},
    {14, "CONSUME_EDIBLE", "consumes EDIBLE (state 1)"},
    {15, "CONSUME_DRINK", "consumes DRINK (state 1)"},
    {16, "LIGHTSRC_REPLY",
     "gives its default reply for LIGHTSRC, another for anything else"},
};
static_assert(std::size(kVerbNames) == kHighestVerb);

// `jspkt`: each verb's default reply, verbs 1-16; 0 = no reply.
inline constexpr auto kJspktTable = std::to_array<int>(
    {0, 24, 29, 0, 31, 0, 31, 38, 38, 42, 42, 43, 46, 77, 71, 73, 75});
static_assert(kJspktTable.size() == kHighestVerb + 1);
constexpr int jspkt(int verb) {
  return verb >= 1 && verb <= kHighestVerb
             ? kJspktTable[static_cast<std::size_t>(verb)]
             : 0;
}

// Whether the player is moved on at once at `loc`.
constexpr bool IsForced(int loc) {
  for (int forced : kForcedLocations) {
    if (forced == loc) return true;
  }
  return false;
}

// Whether the dwarves' route passes `loc`.
constexpr bool OnRoute(int loc) {
  if (loc == 0) return false;
  for (std::size_t p = 1; p < dtrav.size(); ++p) {
    if (dtrav[p] == loc) return true;
  }
  return false;
}

}  // namespace cueva

#endif  // WORLD_TABLES_H_
