// SPDX-License-Identifier: MIT
#include "console/process.h"

namespace cueva {

void StartProcess(Platform& platform, const MainRoutine& main_routine,
                  InputObserver* observer) {
  platform.InstallSignalHandlers();
  RecordIo io(platform);
  // Must precede the main routine: CloseAll flushes standard output only if its unit is connected.
  io.ConnectStandardUnits();
  io.set_input_observer(observer);
  main_routine(io);
  // Flushes output still buffered when the routine returns.
  io.EndNormally(0);
}

}  // namespace cueva
