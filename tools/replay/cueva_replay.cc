// SPDX-License-Identifier: MIT
// cueva-replay CAVE SCRIPT [--expect TRANSCRIPT | --record TRANSCRIPT]:
// plays CAVE at a terminal of its own with the lines of SCRIPT and shows,
// writes or checks the transcript.

#include <iostream>

#include "console/platform.h"
#include "i18n/translation.h"
#include "tools/replay/replay.h"

int main(int argc, char** argv) {
  cueva::OpenCatalogue(cueva::Platform::Default(), cueva::kLocaleFromTools);
  return cueva::tools::ReplayCommand(argc, argv, std::cout, std::cerr);
}
