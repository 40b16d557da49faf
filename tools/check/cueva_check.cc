// SPDX-License-Identifier: MIT
// cueva-check [FILE]: checks a data file of the game (grudat31.dat unless
// named), or a cave source (a FILE ending in .cave) compiled in memory, and
// reports every problem on standard output, one line each, then a summary.
// Exit status 0 without errors, 1 with errors, 2 when the file cannot be
// read or the command line is wrong.

#include <iostream>
#include <string>

#include "cli/options.h"
#include "console/platform.h"
#include "i18n/translation.h"
#include "tools/build/source_check.h"
#include "tools/check/data_check.h"
#include "tools/lib/cave_file.h"

namespace {

constexpr cueva::Program kProgram = {
    "cueva-check",
    "[FILE]",
    1,
    cueva::Nt(
        "Checks the game's data file FILE, or grudat31.dat in the working\n"
        "directory, read exactly as the game reads it, and reports every "
        "problem\n"
        "on standard output (FILE:LINE: error: ... or warning: ...), then a\n"
        "summary.  A FILE whose name ends in .cave is a cave source: it is\n"
        "compiled in memory, and each problem is reported at the line of the\n"
        "source it comes from (FILE:LINE:COLUMN: ...), in the source's names.\n"
        "Exit status: 0 without errors, 1 with errors, 2 when the file cannot "
        "be\n"
        "read.\n"),
    cueva::kStandardOptions,
};

}  // namespace

int main(int argc, char** argv) {
  cueva::OpenCatalogue(cueva::Platform::Default(), cueva::kLocaleFromTools);
  cueva::Options options(kProgram, argc, argv);
  std::string name, bytes;
  int status = 0;
  if (!cueva::tools::ReadArgumentFile(options, &name, &bytes, &status)) {
    return status;
  }
  if (name.ends_with(".cave")) {
    cueva::tools::SourceCheck check = cueva::tools::CheckSource(bytes);
    std::cout << cueva::tools::FormatDiagnostics(name, check.diagnostics)
              << cueva::tools::SummaryLine(name, check.errors, check.warnings);
    return check.errors > 0 ? 1 : 0;
  }
  cueva::tools::CheckResult result = cueva::tools::CheckData(std::move(bytes));
  std::cout << cueva::tools::FormatReport(name, result);
  return result.errors > 0 ? 1 : 0;
}
