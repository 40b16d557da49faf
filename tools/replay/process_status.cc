// SPDX-License-Identifier: MIT
#include "tools/replay/process_status.h"

#include <fstream>
#include <iterator>
#include <string>

namespace cueva::tools {

long BytesReadBy(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string key;
  long value = -1;
  // Reads pairs such as "rchar: 512"; a file that did not open fails at the first read and gives
  // -1.
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return -1;
}

char SchedulerState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)),
                   std::istreambuf_iterator<char>());
  // The name in parentheses may hold blanks and parentheses of its own.
  std::size_t paren = text.rfind(')');
  // The state letter stands two places after the last parenthesis: in "41 (a) b) S 1" it is S.
  if (paren == std::string::npos || paren + 2 >= text.size()) return 0;
  return text[paren + 2];
}

long BlockedInCall(pid_t pid) {
  std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  // A running process has the word "running" here, which fails to parse; the failed read sets
  // number to 0, hence the explicit -1.
  if (!(syscall >> number)) return -1;
  return number;
}

}  // namespace cueva::tools
