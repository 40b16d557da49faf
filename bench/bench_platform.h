// SPDX-License-Identifier: MIT
#ifndef BENCH_BENCH_PLATFORM_H_
#define BENCH_BENCH_PLATFORM_H_

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/memory_platform.h"

namespace cueva::bench {

// Thrown by Exit and Abort: the benchmark ends a run that way.
struct Ended {
  int status;
};

// An in-memory platform for the benchmarks: the data file from a string,
// standard input cycling through a script of command lines for ever, every
// pause answered "go" on the console, and the output appended to in-memory
// sinks that are emptied when they grow large.
class BenchPlatform final : public MemoryPlatform {
 public:
  std::string commands;  // whole lines; read again from the start when used up
  std::string out;       // the sink of standard output
  std::size_t out_bytes = 0;
  long lines_served = 0;  // command lines handed out so far

  bool OpenConsole() override {
    console_pos_ = 0;
    return true;
  }

  long Read(Source source, char* buffer, std::size_t size) override {
    switch (source) {
      case Source::kDataFile: return MemoryPlatform::Read(source, buffer, size);
      case Source::kConsole: return Copy(kGo, console_pos_, buffer, size);
      case Source::kStdin: {
        // One line at a time, so that lines_served counts what was read.
        if (stdin_pos_ == commands.size()) stdin_pos_ = 0;
        std::size_t end = commands.find('\n', stdin_pos_);
        std::size_t n = std::min(size, end + 1 - stdin_pos_);
        std::memcpy(buffer, commands.data() + stdin_pos_, n);
        stdin_pos_ += n;
        if (commands[stdin_pos_ - 1] == '\n') ++lines_served;
        return static_cast<long>(n);
      }
    }
    return 0;
  }

  void Write(Sink sink, std::string_view bytes) override {
    if (sink != Sink::kStdout) return;
    if (out.size() > (1 << 20)) out.clear();
    out += bytes;
    out_bytes += bytes.size();
  }
  [[noreturn]] void Exit(int status) override { throw Ended{status}; }
  [[noreturn]] void Abort() override { throw Ended{-1}; }

 private:
  static constexpr std::string_view kGo = "go\n";
  std::size_t console_pos_ = 0;
  std::size_t stdin_pos_ = 0;
};

}  // namespace cueva::bench

#endif  // BENCH_BENCH_PLATFORM_H_
