#ifndef TOOLS_DATA_CHECK_H_
#define TOOLS_DATA_CHECK_H_

// The checker of data files: reads a file as the game reads it, with the
// game's own record layer and loader, and reports every problem that the
// game would meet while loading it, every rule of the data file it breaks,
// and everything the turn engine needs of a world that it does not give.

#include <string>
#include <string_view>
#include <vector>

namespace cueva::tools {

struct Diagnostic {
  long line;  // the file's line (from 1) at fault; 0: the world as a whole
  bool error;
  std::string text;
};

struct CheckResult {
  // In file order; the problems of the world as a whole come last.
  std::vector<Diagnostic> diagnostics;
  int errors = 0;
  int warnings = 0;
};

// Checks the bytes of a data file.
CheckResult CheckData(std::string bytes);

// The report as the checker prints it: one line per diagnostic,
// "NAME:LINE: error: ..." or "NAME: warning: ...", then a summary line
// "NAME: 2 errors, 1 warning".
std::string FormatReport(std::string_view name, const CheckResult& result);

}  // namespace cueva::tools

#endif  // TOOLS_DATA_CHECK_H_
