// SPDX-License-Identifier: MIT
// cueva-solve [OPTION]... CAVE: searches the states of a cave with the
// game's own engine and says whether it can be won, a win, its dead ends
// and what it never needs.  Exit status 0 when it is winnable without a
// dead end, 1 when it is not winnable or has dead ends, 2 when the command
// line, the cave or a bound stopped it before an answer.

#include <iostream>

#include "console/platform.h"
#include "i18n/translation.h"
#include "tools/solve/solve_command.h"

int main(int argc, char** argv) {
  cueva::OpenCatalogue(cueva::Platform::Default(), cueva::kLocaleFromTools);
  return cueva::solve::SolveCommand(argc, argv, std::cout, std::cerr);
}
