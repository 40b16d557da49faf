#ifndef ENGINE_ROLES_H_
#define ENGINE_ROLES_H_

// The locations and motion numbers to which the turn engine gives a role of
// its own.  A data file must match them; the author tools read them from
// here too, so that they hold a file against the engine's own numbers.

namespace cueva {

// Locations.
inline constexpr int kStartLocation = 1;    // where every game begins
inline constexpr int kArmingLocation = 15;  // standing here arms the dwarves
inline constexpr int kChanceLocation = 33;  // where message 8 may be heard

// Motions.  An entry with kAnyMotion matches every motion; back, look and
// 67 read no entry (back goes to `prevloc`, 67 answers 57 or 58, by where
// the player is); kAttackMotion is the move after an attack on a dwarf.
inline constexpr int kAnyMotion = 1;
inline constexpr int kBackMotion = 8;
inline constexpr int kLookMotion = 57;
inline constexpr int kWhereMotion = 67;
inline constexpr int kAttackMotion = 21;
// The object word of BARRIER while it is not at hand moves the player.
inline constexpr int kBarrierMotionNear = 49;  // at locations 1, 4 and 7
inline constexpr int kBarrierMotionFar = 50;   // at locations 10 to 14

// Destinations 300-313 are computed from the world; 305 ends the game and
// begins a new one.
inline constexpr int kFirstComputed = 300;
inline constexpr int kLastComputed = 313;
inline constexpr int kNewGameDestination = 305;

}  // namespace cueva

#endif  // ENGINE_ROLES_H_
