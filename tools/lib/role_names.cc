// SPDX-License-Identifier: MIT
#include "tools/lib/role_names.h"

#include <algorithm>
#include <iterator>

#include "engine/messages.h"
#include "engine/roles.h"
#include "world/tables.h"
#include "world/world.h"

namespace cueva::tools {

namespace {

// The first entry with the number wins, and "" stands for no name; callers such as MotionHasRole
// test for that.
template <class Table>
std::string NameIn(const Table& table, int number) {
  for (const NamedNumber& n : table) {
    if (n.number == number) return std::string(n.name);
  }
  return "";
}

template <class Table>
std::optional<int> NumberIn(const Table& table, std::string_view name) {
  for (const NamedNumber& n : table) {
    if (n.name == name) return n.number;
  }
  return std::nullopt;
}

// The first verb whose default reply is `message`; 0 when none.
int DefaultOf(int message) {
  // Verbs without a default reply have 0 in jspkt, so without this test message 0 would get the
  // name of the first such verb.
  if (message == 0) return 0;
  for (int v = 1; v <= kHighestVerb; ++v) {
    if (jspkt(v) == message) return v;
  }
  return 0;
}

bool Contains(const std::array<int, 3>& list, int n) {
  return std::find(list.begin(), list.end(), n) != list.end();
}

std::string ObjectCalled(int object) {
  std::string name = ObjectName(object);
  return name.empty() ? "object " + std::to_string(object) : name;
}

}  // namespace

// The engine's own name goes before a default reply's, and of several verbs that share a reply the
// lowest number gives the name.
std::string MessageName(int message) {
  std::string name = NameIn(kMessageNames, message);
  if (!name.empty()) return name;
  int verb = DefaultOf(message);
  return verb == 0 ? "" : "DEFAULT_" + VerbName(verb);
}

std::optional<int> MessageNamed(std::string_view name) {
  if (std::optional<int> n = NumberIn(kMessageNames, name)) return n;
  for (int v = 1; v <= kHighestVerb; ++v) {
    // Comparing with MessageName keeps the two functions inverse: a name is accepted only if
    // MessageName gives it. If verbs 2 and 5 share a reply the engine does not name, the DEFAULT_
    // name of verb 2 is found and that of verb 5 is not.
    if (jspkt(v) != 0 && MessageName(jspkt(v)) == name) return jspkt(v);
  }
  return std::nullopt;
}

std::string WhenSpoken(int message) {
  std::vector<std::string_view> seen;
  std::string out;
  for (const EngineMessage& m : kEngineMessages) {
    // The engine's table may list a message several times with the same description, which is then
    // written once, at its first occurrence.
    if (m.message != message ||
        std::find(seen.begin(), seen.end(), m.what) != seen.end()) {
      continue;
    }
    seen.push_back(m.what);
    if (!out.empty()) out += "; ";
    out += m.what;
  }
  std::vector<std::string> verbs;
  for (int v = 1; v <= kHighestVerb; ++v) {
    if (jspkt(v) == message) verbs.push_back(VerbName(v));
  }
  if (!verbs.empty()) {
    if (!out.empty()) out += "; ";
    out += "the default reply of ";
    for (std::size_t i = 0; i < verbs.size(); ++i) {
      // The last verb is joined by "and", the others by commas: three verbs read "A, B and C", two
      // read "A and B".
      if (i > 0) out += i + 1 == verbs.size() ? " and " : ", ";
      out += verbs[i];
    }
  }
  return out;
}

std::string VerbName(int verb) { return NameIn(kVerbNames, verb); }
std::optional<int> VerbNamed(std::string_view name) {
  return NumberIn(kVerbNames, name);
}

std::string ObjectName(int object) { return NameIn(kObjectNames, object); }
std::optional<int> ObjectNamed(std::string_view name) {
  return NumberIn(kObjectNames, name);
}

std::string MotionName(int motion) { return NameIn(kMotionNames, motion); }
std::optional<int> MotionNamed(std::string_view name) {
  return NumberIn(kMotionNames, name);
}

int FailureReply(int motion) {
  // The lists are tried in this order, so a motion that stood in two of them would get the reply
  // of the first.
  if (Has(kNothingToClimbMotions, motion)) return kNothingToClimbMessage;
  if (Has(kNothingHappensMotions, motion)) return kNothingHappensMessage;
  if (Has(kNoEntranceMotions, motion)) return kNoEntranceMessage;
  if (Has(kNotStraightMotions, motion)) return kNotStraightMessage;
  if (Has(kNoPassageMotions, motion)) return kNoPassageMessage;
  return 0;
}

bool MotionHasRole(int motion) {
  return !MotionName(motion).empty() || FailureReply(motion) != 0;
}

std::string ComputedName(int destination) {
  const ComputedDestination* c = FindComputed(destination);
  return c == nullptr ? "" : std::string(c->name);
}

std::optional<int> ComputedNamed(std::string_view name) {
  for (const ComputedDestination& c : kComputed) {
    if (c.name == name) return c.number;
  }
  return std::nullopt;
}

std::vector<std::string> LocationRoles(int loc) {
  std::vector<std::string> roles;
  if (loc == kStartLocation) roles.push_back("every game starts here");
  // Exactly one of these three lines is added for every location. LocationHasRole counts on that,
  // so a further line of this sort would make every location seem to have a role.
  if (loc <= kLastLitLocation) {
    roles.push_back("lit");
  } else if (IsForced(loc)) {
    roles.push_back(
        "forced: the player is moved on at once, by the motion that brought "
        "him");
  } else {
    roles.push_back("dark");
  }
  if (loc <= kLastNearLocation) roles.push_back("WHERE answers WHERE_NEAR");
  if (int m = BarrierMotion(loc); m != 0) {
    // The motion appears by its role name, which is empty for a motion that has none in
    // kMotionNames.
    roles.push_back("BARRIER's word moves the player by " + MotionName(m));
  }
  for (int b : kBarrierLocations) {
    if (loc == b) roles.push_back("OPEN and CLOSE alone act on BARRIER");
  }
  if (loc == kCritterHintLocation) {
    roles.push_back("hint question CRITTER_HINT_QUESTION");
  }
  if (loc == kGuardHintLocation) {
    roles.push_back("hint question GUARD_HINT_QUESTION");
  }
  if (loc == kBarrierHintLocation) {
    roles.push_back("hint question BARRIER_HINT_QUESTION");
  }
  if (loc == kDriveOffLocation) {
    roles.push_back("CRITTER dropped here drives GUARD off");
  }
  if (loc == kArmingLocation) roles.push_back("standing here arms the dwarves");
  if (loc == kChanceLocation) roles.push_back("CHANCE may be spoken here");
  if (OnRoute(loc)) roles.push_back("on the dwarves' route");
  for (int obj = 1; obj <= kObjects; ++obj) {
    // Only the starting place in iplt is looked at; one location may get a line for each of
    // several objects.
    if (iplt[static_cast<std::size_t>(obj)] == loc) {
      roles.push_back(ObjectCalled(obj) + " starts here");
    }
  }
  for (const ComputedDestination& c : kComputed) {
    // The new game's destination is left out, so the locations it leads to get no line for it.
    if (c.number != kNewGameDestination && Contains(c.leads_to, loc)) {
      roles.push_back(std::string(c.name) + " can lead here");
    }
  }
  return roles;
}

bool LocationHasRole(int loc) {
  // Every location has its light; any other line is a role.
  std::vector<std::string> roles = LocationRoles(loc);
  // More than one line means a role beyond the light. A forced or lit location counts even with a
  // single line, so the answer is false only for a dark location with nothing else to tell.
  return roles.size() > 1 || IsForced(loc) || loc <= kLastLitLocation;
}

// `object` indexes iplt and ifixt directly and must be a valid object number. `place` is called
// only for an object that starts somewhere, never with 0.
std::vector<std::string> ObjectRoles(
    int object, const std::function<std::string(int)>& place) {
  std::vector<std::string> roles;
  for (const NamedNumber& o : kObjectNames) {
    if (o.number == object) roles.emplace_back(o.what);
  }
  for (int hidden : kHiddenByHeavy) {
    if (hidden == object)
      roles.emplace_back("not listed while HEAVY is carried");
  }
  int start = iplt[static_cast<std::size_t>(object)];
  if (start != 0) {
    // WEAPON starts nowhere either, but gets no line for it, since "never in the cave" is not to
    // be said of it.
    roles.push_back("starts at " + place(start));
  } else if (object != WEAPON) {
    roles.emplace_back("starts nowhere: never in the cave");
  }
  if (ifixt[static_cast<std::size_t>(object)] != 0) {
    roles.emplace_back("fixed in place");
  }
  return roles;
}

namespace {

// An empty name leaves out the parentheses, so the label functions can pass on what the name
// functions return without a test.
std::string Label(const char* kind, int number, const std::string& name) {
  std::string label = std::string(kind) + " " + std::to_string(number);
  return name.empty() ? label : label + " (" + name + ")";
}

}  // namespace

std::string MessageLabel(int message) {
  return Label("message", message, MessageName(message));
}
std::string VerbLabel(int verb) { return Label("verb", verb, VerbName(verb)); }
std::string ObjectLabel(int object) {
  return Label("object", object, ObjectName(object));
}
std::string MotionLabel(int motion) {
  return Label("motion", motion, MotionName(motion));
}

// This holds for default replies too: MessageName puts DEFAULT_ before the verb's name, so its
// result is not empty even for a verb without a name.
bool MessageHasRole(int message) { return !MessageName(message).empty(); }

}  // namespace cueva::tools
