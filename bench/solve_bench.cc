// SPDX-License-Identifier: MIT
// Benchmarks of the search of a cave's states (tools/solve): the shipped
// cave searched to a depth with one thread and with two, and the analysis
// of what it found.  Counters: states expanded a second, the bytes of a
// packed state, and the bytes the search holds for each state it found.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tools/lib/cave_file.h"
#include "tools/solve/analysis.h"
#include "tools/solve/search.h"

namespace cueva::bench {
namespace {

const Database& Shipped() {
  static const auto* db = [] {
    std::ifstream in(CUEVA_CAVE, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " CUEVA_CAVE);
    std::stringstream s;
    s << in.rdbuf();
    return tools::ReadCave(s.str()).db.release();
  }();
  return *db;
}

// Arguments: the depth searched to, the threads.
void BM_SearchShipped(benchmark::State& state) {
  solve::SearchOptions options;
  options.max_depth = static_cast<int>(state.range(0));
  options.threads = static_cast<int>(state.range(1));
  std::uint32_t expanded = 0, found = 0;
  std::size_t bytes = 0, key = 0;
  for (auto _ : state) {
    solve::Explored explored(Shipped(), options);
    found = explored.size();
    for (expanded = 0; expanded < found && explored.expanded(expanded);)
      ++expanded;
    bytes = explored.bytes();
    key = static_cast<std::size_t>(explored.codec().words()) * 8;
  }
  state.counters["expanded/s"] = benchmark::Counter(
      static_cast<double>(expanded) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
  state.counters["found"] = found;
  state.counters["key_bytes"] = static_cast<double>(key);
  state.counters["bytes/state"] =
      static_cast<double>(bytes) / static_cast<double>(found);
}
BENCHMARK(BM_SearchShipped)
    ->Args({9, 1})
    ->Args({9, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The analysis of a search of the shipped cave to depth 11.
void BM_AnalyseShipped(benchmark::State& state) {
  solve::SearchOptions options;
  options.max_depth = 11;
  options.threads = 2;
  solve::Explored explored(Shipped(), options);
  for (auto _ : state) {
    solve::Analysis a = solve::Analyse(explored);
    benchmark::DoNotOptimize(a.shortest);
  }
  state.counters["states"] = explored.size();
}
BENCHMARK(BM_AnalyseShipped)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cueva::bench

BENCHMARK_MAIN();
