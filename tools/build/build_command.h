// SPDX-License-Identifier: MIT
#ifndef TOOLS_BUILD_BUILD_COMMAND_H_
#define TOOLS_BUILD_BUILD_COMMAND_H_

// The command cueva-build: its command line, and the three things it does.

#include <ostream>
#include <string>

namespace cueva::tools {

// Runs cueva-build with the command line; returns the exit status.
int BuildCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

// What BuildCave does after compiling: nothing more, or the checks of the
// compiled cave (source_check.h), whose errors stop the build, and its
// warnings too with kWarningsAreErrors.
enum class BuildChecks { kNone, kChecks, kWarningsAreErrors };

// Compiles the source file `source` into the data file `target` ("-": on
// `out`), written as PlanOutput (tools/lib/output_file.h) says: a target that
// is the source, or cannot be written, is refused before anything is read.
// Reports on `err`; returns the exit status.  Nothing is written when the
// source has errors, or the checks find any that stop the build.
int BuildCave(const std::string& source, const std::string& target,
              std::ostream& out, std::ostream& err,
              BuildChecks checks = BuildChecks::kChecks);

// Writes the source of the data file `data` into `target`, or on `out` when
// `target` is empty or "-", as BuildCave writes.
int DecompileCave(const std::string& data, const std::string& target,
                  std::ostream& out, std::ostream& err);

// Writes a skeleton cave into the directory `dir`, which must not exist or
// be empty.
int NewCave(const std::string& dir, std::ostream& err);

}  // namespace cueva::tools

#endif  // TOOLS_BUILD_BUILD_COMMAND_H_
