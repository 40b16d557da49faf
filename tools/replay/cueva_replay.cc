// SPDX-License-Identifier: MIT
// cueva-replay CAVE SCRIPT [--expect TRANSCRIPT | --record TRANSCRIPT]:
// plays CAVE at a terminal of its own with the lines of SCRIPT and shows,
// writes or checks the transcript.

#include <iostream>

#include "tools/replay/replay.h"

int main(int argc, char** argv) {
  return cueva::tools::ReplayCommand(argc, argv, std::cout, std::cerr);
}
