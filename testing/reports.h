// SPDX-License-Identifier: MIT
#ifndef TESTING_REPORTS_H_
#define TESTING_REPORTS_H_

// The fatal reports of the record layer, and the program's last line of a
// kept game, byte for byte as a test expects them on standard error.  Header
// only, so that the end-to-end tests can use it without the game's libraries.

#include <string>
#include <string_view>

namespace cueva::testing {

// How a report names the units the game reads.
inline constexpr std::string_view kDataUnitName = "1 named grudat31.dat";
inline constexpr std::string_view kStdinUnitName = "5 (unnamed)";

// The four lines of a failed read: what failed ("fmt: end of file"), the
// unit, and the layout being read ("(4A5)").
inline std::string ReadReport(std::string_view failure, std::string_view unit,
                              std::string_view layout) {
  return std::string(failure) + "\napparent state: unit " + std::string(unit) +
         "\nlast format: " + std::string(layout) +
         "\nlately reading sequential formatted external IO\n";
}

// The three lines of a data file that can be neither opened nor created,
// with the system's text for the refusal.
inline std::string OpenReport(std::string_view error) {
  return "open: " + std::string(error) + "\napparent state: unit " +
         std::string(kDataUnitName) +
         "\nlately writing direct unformatted external IO\n";
}

// The line after a game kept in `journal` ends, which says to go on with
// the command `go_on`.
inline std::string KeptLine(std::string_view journal, std::string_view go_on) {
  return "cueva: the game is kept in " + std::string(journal) +
         "; to go on with it: " + std::string(go_on) + "\n";
}

}  // namespace cueva::testing

#endif  // TESTING_REPORTS_H_
