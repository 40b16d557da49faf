#include "console/process.h"

namespace cueva {

void StartProcess(Platform& platform, const MainRoutine& main_routine) {
  platform.InstallSignalHandlers();
  RecordIo io(platform);
  io.ConnectStandardUnits();
  main_routine(io);
  io.EndNormally(0);
}

}  // namespace cueva
