// SPDX-License-Identifier: MIT
// cueva-build SOURCE [-o FILE]: compiles a cave source into the data file
// (grudat31.dat unless named).  cueva-build --decompile FILE [-o SOURCE]:
// writes the source of a data file (on standard output unless named).
// cueva-build --new DIR: writes a skeleton cave into DIR.  Exit status 0 on
// success, 1 when the source has errors or the data file does not load, 2
// for a wrong command line or a file that cannot be read or written.

#include <iostream>
#include <string>

#include "console/platform.h"
#include "i18n/translation.h"
#include "tools/build/build_command.h"

int main(int argc, char** argv) {
  cueva::OpenCatalogue(cueva::Platform::Default(), cueva::kLocaleFromTools);
  return cueva::tools::BuildCommand(argc, argv, std::cout, std::cerr);
}
