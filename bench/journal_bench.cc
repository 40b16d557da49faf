// SPDX-License-Identifier: MIT
// Benchmarks of a journal replayed: one line of 1, 10 and 50 MB, read by
// the game as a command line and then the end of input.  The time grows
// with the line's length alone (bytes/s stays level).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_platform.h"
#include "console/layouts.h"
#include "console/record_io.h"
#include "keeping/journal.h"
#include "keeping/journal_format.h"
#include "keeping/sha256.h"

namespace cueva::bench {
namespace {

// Takes every append and keeps nothing: the replay appends nothing.
class NullStore final : public Store {
 public:
  bool Truncate(std::size_t, std::string*) override { return true; }
  bool Append(std::string_view, std::string*) override { return true; }
};

void BM_ReplayAJournalLine(benchmark::State& state) {
  const std::string fingerprint = Sha256Hex("cave");
  const std::string journal =
      JournalHeader(fingerprint) +
      JournalLine(
          {InputReader::kRecord,
           std::string(static_cast<std::size_t>(state.range(0)) << 20, 'x')});
  for (auto _ : state) {
    BenchPlatform platform;  // standard input: one empty line, for ever
    platform.commands = "\n";
    Journal keeper(platform, std::make_unique<NullStore>(), "j",
                   ParseJournal(journal, fingerprint), journal.size(),
                   fingerprint);
    RecordIo io(keeper);
    io.ConnectStandardUnits();
    io.set_input_observer(&keeper);
    char command[20];
    io.Read(kInputUnit, kCommandLayout, nullptr, command);
    benchmark::DoNotOptimize(command);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(journal.size()));
}
BENCHMARK(BM_ReplayAJournalLine)
    ->ArgName("MB")
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cueva::bench
