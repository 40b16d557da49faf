// cueva-check [FILE]: checks a data file of the game (grudat31.dat unless
// named) and reports every problem on standard output, one line each, then
// a summary.  Exit status 0 without errors, 1 with errors, 2 when the file
// cannot be read.

#include <iostream>
#include <string>

#include "database/loader.h"
#include "tools/cave_file.h"
#include "tools/data_check.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << "usage: cueva-check [FILE]\n";
    return 2;
  }
  std::string name = argc == 2 ? argv[1] : std::string(cueva::kDataFileName);
  std::string bytes, error;
  if (!cueva::tools::ReadWholeFile(name, &bytes, &error)) {
    std::cerr << name << ": error: cannot be read: " << error << "\n";
    return 2;
  }
  cueva::tools::CheckResult result = cueva::tools::CheckData(std::move(bytes));
  std::cout << cueva::tools::FormatReport(name, result);
  return result.errors > 0 ? 1 : 0;
}
