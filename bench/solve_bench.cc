// SPDX-License-Identifier: MIT
// Benchmarks of the search of a cave's states (tools/solve): the shipped
// cave searched to a depth with one thread and with two, the analysis of
// what it found, and generated caves of growing size searched whole.
// Counters: states expanded a second, the bytes of a packed state, and the
// bytes the search holds for each state it found.

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "tools/build/cave_source.h"
#include "tools/lib/cave_file.h"
#include "tools/lib/cave_model.h"
#include "tools/solve/analysis.h"
#include "tools/solve/search.h"

namespace cueva::bench {
namespace {

const Database& Shipped() {
  static const auto* db = [] {
    std::string bytes, error;
    if (!tools::ReadWholeFile(CUEVA_CAVE, &bytes, &error))
      throw std::runtime_error(CUEVA_CAVE ": " + error);
    return tools::ReadCave(std::move(bytes)).db.release();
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

// A generated cave of `rooms` galleries in a row, behind a gate: the key
// lies in a hut beside the entrance, the gate opens with it at hand, and
// the last gallery leads out to the ending.  The key can be dropped in any
// gallery and the gate closed again, so the states grow with the square of
// the rooms.
std::string Row(int rooms) {
  std::string cave =
      "message INSTRUCTIONS_QUESTION: ¿Instrucciones?\n"
      "vocabulary\n"
      "  motion N: NORTE\n"
      "  motion S: SUR\n"
      "  motion E: ESTE\n"
      "  motion O: OESTE\n"
      "  object llave: LLAVE\n"
      "  object reja: REJA\n"
      "  verb TAKE: COGER\n"
      "  verb DROP: DEJAR\n"
      "  verb OPEN: ABRIR\n"
      "  verb CLOSE: CERRAR\n"
      "object llave = OPENER\n"
      "  text: Hay una llave.\n"
      "object reja = BARRIER\n"
      "  state 0: La reja está cerrada.\n"
      "  state 1: La reja está abierta.\n"
      "location entrada = 1\n"
      "  long: Estás en la entrada.\n"
      "  N -> puerta\n"
      "  E -> cabana\n"
      "location cabana = 3\n"
      "  long: Estás en una cabaña.\n"
      "  O -> entrada\n"
      "location puerta = 8\n"
      "  long: Estás ante una reja.\n"
      "  N -> BARRIER_23_9\n"
      "  S -> entrada\n"
      "location golpe = 23\n"
      "  long: Te das contra la reja.\n"
      "  ANY -> puerta\n"
      "location dentro = 9\n"
      "  long: Estás tras la reja.\n"
      "  S -> BARRIER_9_8\n"
      "  N -> g1\n"
      "location salida = 79\n"
      "  long: Sales al sol.\n"
      "  ANY -> NEW_GAME\n";
  for (int i = 1; i <= rooms; ++i) {
    std::string here = "g" + std::to_string(i);
    cave += "location " + here + "\n  long: Estás en la galería " +
            std::to_string(i) + ".\n";
    cave += "  S -> " +
            (i == 1 ? std::string("dentro") : "g" + std::to_string(i - 1)) +
            "\n";
    cave += "  N -> " +
            (i == rooms ? std::string("salida") : "g" + std::to_string(i + 1)) +
            "\n";
  }
  return cave;
}

std::unique_ptr<Database> Generated(int rooms) {
  tools::Compiled compiled = tools::CompileSource(Row(rooms));
  if (!compiled.ok)
    throw std::runtime_error("the generated cave does not compile");
  return tools::ReadCave(tools::DataFileOf(compiled.cave)).db;
}

// Argument: the galleries.  A generated cave searched whole on two
// threads; counters: the states found, the depth, the bytes a state.
void BM_SearchGenerated(benchmark::State& state) {
  std::unique_ptr<Database> db = Generated(static_cast<int>(state.range(0)));
  solve::SearchOptions options;
  options.threads = 2;
  std::uint32_t found = 0;
  int depth = 0;
  std::size_t bytes = 0;
  bool complete = false;
  for (auto _ : state) {
    solve::Explored explored(*db, options);
    found = explored.size();
    depth = found > 0 ? explored.depth(found - 1) : 0;
    bytes = explored.bytes();
    complete = explored.complete();
  }
  if (!complete)
    state.SkipWithError("the generated cave was not searched whole");
  state.counters["states"] = found;
  state.counters["depth"] = depth;
  state.counters["states/s"] = benchmark::Counter(
      static_cast<double>(found) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
  state.counters["bytes/state"] =
      static_cast<double>(bytes) / static_cast<double>(found);
}
BENCHMARK(BM_SearchGenerated)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->Arg(32)
    ->Arg(64)
    ->Arg(128)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace cueva::bench

BENCHMARK_MAIN();
