// SPDX-License-Identifier: MIT
#ifndef TOOLS_BUILD_SKELETON_H_
#define TOOLS_BUILD_SKELETON_H_

// The skeleton cave of cueva-build --new: a small cave that cueva-check
// passes without an error or a warning and that plays to its ending, for an
// author to grow into a cave of their own.  Every message the engine speaks
// is there with a stub text and a comment saying when it is spoken, every
// object with a role with its words and texts, the locations it uses by
// their fixed numbers, and the dwarves' route as a ring the player walks.

#include <string>

namespace cueva::tools {

// The file names the skeleton is written to in its directory.
inline constexpr char kSkeletonSource[] = "cueva.cave";
inline constexpr char kSkeletonScript[] = "walkthrough.txt";

// The skeleton's source.
std::string SkeletonSource();

// A script for cueva-replay that plays the skeleton from its first pause to
// its ending, and answers the last pause so that the game ends.
std::string SkeletonScript();

}  // namespace cueva::tools

#endif  // TOOLS_BUILD_SKELETON_H_
