// cueva-check [FILE]: checks a data file of the game (grudat31.dat unless
// named) and reports every problem on standard output, one line each, then
// a summary.  Exit status 0 without errors, 1 with errors, 2 when the file
// cannot be read.

#include <iostream>
#include <string>

#include "tools/cave_file.h"
#include "tools/data_check.h"

int main(int argc, char** argv) {
  std::string name, bytes;
  if (!cueva::tools::ReadArgumentFile(argc, argv, "cueva-check", &name,
                                      &bytes)) {
    return 2;
  }
  cueva::tools::CheckResult result = cueva::tools::CheckData(std::move(bytes));
  std::cout << cueva::tools::FormatReport(name, result);
  return result.errors > 0 ? 1 : 0;
}
