// SPDX-License-Identifier: MIT
#include "tools/lib/process_status.h"

#include <sys/syscall.h>

#include <fstream>
#include <iterator>
#include <string>

namespace cueva::tools {

namespace {

std::string ProcFile(pid_t pid, const char* name) {
  return "/proc/" + std::to_string(pid) + "/" + name;
}

}  // namespace

long BytesReadBy(pid_t pid) {
  std::ifstream io(ProcFile(pid, "io"));
  std::string key;
  long value = -1;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return -1;
}

char SchedulerState(pid_t pid) {
  std::ifstream stat(ProcFile(pid, "stat"));
  std::string text((std::istreambuf_iterator<char>(stat)),
                   std::istreambuf_iterator<char>());
  // The name in parentheses may hold blanks and parentheses of its own.
  std::size_t paren = text.rfind(')');
  if (paren == std::string::npos || paren + 2 >= text.size()) return 0;
  return text[paren + 2];
}

long BlockedInCall(pid_t pid) {
  std::ifstream syscall(ProcFile(pid, "syscall"));
  long number = -1;
  if (!(syscall >> number)) return -1;
  return number;
}

bool WaitsForInput(pid_t pid) {
  if (SchedulerState(pid) != 'S') return false;
  std::ifstream wchan(ProcFile(pid, "wchan"));
  std::string where;
  wchan >> where;
  // A terminal's own wait serves its reads and its writes alike: only a
  // read is a wait for input (a shell's `read` waits so).
  if (where == "wait_woken") return BlockedInCall(pid) == SYS_read;
  return where.empty() || where == "0" ||
         where.find("poll") != std::string::npos ||
         where.find("read") != std::string::npos ||
         where.find("select") != std::string::npos;
}

bool SignalPending(pid_t pid) {
  std::ifstream status(ProcFile(pid, "status"));
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("SigPnd:") || line.starts_with("ShdPnd:")) {
      if (line.find_first_not_of("0\t ", 7) != std::string::npos) return true;
    }
  }
  return false;
}

}  // namespace cueva::tools
