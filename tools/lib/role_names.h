// SPDX-License-Identifier: MIT
#ifndef TOOLS_LIB_ROLE_NAMES_H_
#define TOOLS_LIB_ROLE_NAMES_H_

// The names by which the author tools call the numbers to which the engine
// gives a role, and what each role is, all taken from the engine's own
// tables (engine/roles.h, engine/messages.h, world/tables.h, world/world.h).
// Each kind has its own names: a message, a motion, a verb, an object and a
// computed destination may share one.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cueva::tools {

// Messages: the engine's (kMessageNames) and the verbs' default replies,
// named DEFAULT_ and the name of the first verb that has it (DEFAULT_TAKE),
// unless the engine names it itself (42, NOTHING_HAPPENS).  "" for a message
// the engine never speaks.
std::string MessageName(int message);
std::optional<int> MessageNamed(std::string_view name);
// When the engine speaks the message, in a few words; "" when never.
std::string WhenSpoken(int message);

// Verbs 1-16 (kVerbNames); "" for other numbers.
std::string VerbName(int verb);
std::optional<int> VerbNamed(std::string_view name);

// Objects with a role (kObjectNames); "" for the others.
std::string ObjectName(int object);
std::optional<int> ObjectNamed(std::string_view name);

// Motions with a role of their own (kMotionNames); "" for the others.
std::string MotionName(int motion);
std::optional<int> MotionNamed(std::string_view name);
// The message that a travel search which finds no entry for the motion
// answers, when the motion has one of its own; 0 otherwise.
int FailureReply(int motion);
// Whether the engine treats the motion apart from the others: a role, or a
// failure reply of its own.
bool MotionHasRole(int motion);

// Computed destinations 300-313 (kComputed); "" for other numbers.
std::string ComputedName(int destination);
std::optional<int> ComputedNamed(std::string_view name);

// Whether the engine gives the location a role of any kind: light, forced
// motion, the dwarves' route, a place where an object starts, where a
// computed destination leads, a rule tied to its number.
bool LocationHasRole(int location);
// The roles, each in a few words, for a comment beside the location.
std::vector<std::string> LocationRoles(int location);

// The roles of an object, each in a few words: what the engine does with it,
// where it starts (`place` names a location) and whether it is fixed.
std::vector<std::string> ObjectRoles(
    int object, const std::function<std::string(int)>& place);

// A number as the checker writes it, with its role name where it has one:
// "message 15 (LOOK)", "verb 7 (LIGHT_ON)", "object 12 (SWITCHOBJ)",
// "motion 21 (ATTACK)"; "object 13" without one.
std::string MessageLabel(int message);
std::string VerbLabel(int verb);
std::string ObjectLabel(int object);
std::string MotionLabel(int motion);

// Whether the engine speaks the message of its own accord (kEngineMessages
// or a default reply).
bool MessageHasRole(int message);

}  // namespace cueva::tools

#endif  // TOOLS_LIB_ROLE_NAMES_H_
