// The game's entry: builds the real platform and starts the main routine.
#include "console/platform.h"
#include "console/process.h"
#include "engine/gruf4-31.h"

int main(int /*argc*/, char** /*argv*/) {
  // The arguments are kept by the runtime; the game has no options.
  cueva::StartProcess(cueva::Platform::Default(), cueva::gruf4_31);
}
