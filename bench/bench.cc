// SPDX-License-Identifier: MIT
// Benchmarks of the game in-process: loading the shipped cave, beside the
// floor of only reading its bytes and splitting them into lines; and
// replaying the walkthrough's commands, beside only copying the same output.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_platform.h"
#include "console/record_io.h"
#include "database/loader.h"
#include "engine/game.h"
#include "engine/gruf4-31.h"

namespace cueva::bench {
namespace {

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(std::string("cannot read ") + path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::string& Cave() {
  static const std::string cave = ReadFile(CUEVA_CAVE);
  return cave;
}

// The walkthrough's command lines without the pause answers: here every
// pause is answered on the console.
const std::string& Commands() {
  static const std::string commands = [] {
    std::istringstream in(ReadFile(CUEVA_WALKTHROUGH));
    std::string line, kept;
    while (std::getline(in, line)) {
      if (line != "go") kept += line + "\n";
    }
    return kept;
  }();
  return commands;
}

// What loading costs at the least: the same file read in the same chunks
// the record layer asks for, and split into lines.
void BM_ReadAndSplitLines(benchmark::State& state) {
  char buffer[4096];
  for (auto _ : state) {
    int fd = ::open(CUEVA_CAVE, O_RDONLY | O_CLOEXEC);
    std::size_t lines = 0;
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
      const char* end = buffer + n;
      for (const char* p = buffer;
           (p = static_cast<const char*>(std::memchr(p, '\n', end - p))); ++p) {
        ++lines;
      }
    }
    ::close(fd);
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * Cave().size()));
}
BENCHMARK(BM_ReadAndSplitLines);

// Times `load` alone, on tables set to zero before it, as they are at
// program start.  Timed by hand: pausing the benchmark's clock for the
// zeroing would add half a microsecond of its own to each round.
template <class Load>
void TimeLoads(benchmark::State& state, Database& db, Load load) {
  for (auto _ : state) {
    std::memset(static_cast<void*>(&db), 0, sizeof(Database));
    auto start = std::chrono::steady_clock::now();
    load();
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    benchmark::DoNotOptimize(db.trvfirst[1]);
  }
}

// The loader reading the same file through the real platform.
void BM_LoadData(benchmark::State& state) {
  auto db = std::make_unique<Database>();
  RecordIo io(Platform::Default());
  TimeLoads(state, *db, [&] {
    io.ConnectStandardUnits();
    loaddata(io, *db, CUEVA_CAVE);
    io.CloseAll();
  });
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * Cave().size()));
}
BENCHMARK(BM_LoadData)->UseManualTime();

// What the record layer costs before any field is read: the same file
// opened and read through the real platform as the loader reads it, each
// line found in the stream's buffer and taken, to the file's end as the
// floor reads it.
void BM_ReadDataLines(benchmark::State& state) {
  RecordIo io(Platform::Default());
  for (auto _ : state) {
    io.ConnectStandardUnits();
    io.OpenDataFile(CUEVA_CAVE);
    std::string_view line;
    std::size_t lines = 0;
    for (; io.PeekDataLine(&line); ++lines) io.TakeDataLine();
    io.CloseAll();
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * Cave().size()));
}
BENCHMARK(BM_ReadDataLines);

// The same two from memory, without the system calls: what parsing alone
// costs beside splitting.
void BM_SplitLinesInMemory(benchmark::State& state) {
  const std::string& cave = Cave();
  char buffer[4096];
  for (auto _ : state) {
    std::size_t lines = 0;
    for (std::size_t pos = 0; pos < cave.size();) {
      std::size_t n = std::min(sizeof buffer, cave.size() - pos);
      std::memcpy(buffer, cave.data() + pos, n);
      pos += n;
      for (const char* p = buffer;
           (p = static_cast<const char*>(std::memchr(p, '\n', buffer + n - p)));
           ++p) {
        ++lines;
      }
    }
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(BM_SplitLinesInMemory);

void BM_LoadDataInMemory(benchmark::State& state) {
  auto db = std::make_unique<Database>();
  TimeLoads(state, *db, [&] {
    BenchPlatform platform;
    platform.data_file = Cave();
    RecordIo io(platform);
    io.ConnectStandardUnits();
    loaddata(io, *db);
  });
}
BENCHMARK(BM_LoadDataInMemory)->UseManualTime();

// The game on the shipped cave, loaded, about to start, with the
// walkthrough's commands as its input for ever.
struct LoadedGame {
  LoadedGame() {
    platform.data_file = Cave();
    platform.commands = Commands();
    io.ConnectStandardUnits();
    loaddata(io, game->db);
  }
  BenchPlatform platform;
  RecordIo io{platform};
  std::unique_ptr<Game> game = std::make_unique<Game>(io);
};

// The game, loaded once, plays the walkthrough over and over; one iteration
// is one command line read and carried out.
void BM_Commands(benchmark::State& state) {
  LoadedGame loaded;
  BenchPlatform& platform = loaded.platform;
  Game* game = loaded.game.get();
  Point p = Point::GAME_START;
  std::size_t bytes_before = platform.out_bytes;
  for (auto _ : state) {
    long target = platform.lines_served + 1;
    while (platform.lines_served < target) p = Step(*game, p);
  }
  state.counters["commands/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["out_bytes/cmd"] = benchmark::Counter(
      static_cast<double>(platform.out_bytes - bytes_before) /
      static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Commands);

// The floor of the command loop: only the output of those commands, copied
// into a sink record by record.
void BM_CopyOutputOnly(benchmark::State& state) {
  // Capture one pass of the walkthrough's output, command by command.
  LoadedGame loaded;
  BenchPlatform& platform = loaded.platform;
  Game* game = loaded.game.get();
  long lines = 0;
  for (char c : platform.commands) lines += c == '\n';
  std::vector<std::string> per_command;
  Point p = Point::GAME_START;
  while (platform.lines_served < 1) p = Step(*game, p);
  for (long served = 1; served <= lines; ++served) {
    platform.out.clear();
    while (platform.lines_served == served) p = Step(*game, p);
    per_command.push_back(platform.out);
  }
  std::string sink;
  std::size_t i = 0;
  for (auto _ : state) {
    if (sink.size() > (1 << 20)) sink.clear();
    sink += per_command[i];
    if (++i == per_command.size()) i = 0;
    benchmark::DoNotOptimize(sink.data());
  }
  state.counters["commands/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CopyOutputOnly);

}  // namespace
}  // namespace cueva::bench

BENCHMARK_MAIN();
