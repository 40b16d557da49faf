// SPDX-License-Identifier: MIT
// Benchmarks of cueva-build's compiler on sources far past what the game
// holds, of 1, 10 and 100 MB: one paragraph on one line, the same paragraph
// on lines of 60 columns, and one line of a passage with that many motions.
// Each is refused; the time grows with the source's size alone (bytes/s
// stays level), and the refusal of too much text comes once the texts hold
// more than the game does.  Also the largest paragraph that the game holds,
// on one line, which compiles.

#include <benchmark/benchmark.h>

#include <string>

#include "tools/build/cave_source.h"

namespace cueva::bench {
namespace {

enum Shape { kOneLine, kManyLines, kPassage };

std::string Source(Shape shape, std::size_t bytes) {
  std::string source =
      "message INSTRUCTIONS_QUESTION: QUIERES INSTRUCCIONES?\n";
  if (shape == kPassage) {
    source += "location a = 40\n  long: Sala.\n ";
    while (source.size() < bytes) source += " ANY";
    return source + " -> here\n";
  }
  source += "message LARGO:";
  std::size_t column = 0;
  for (unsigned n = 0; source.size() < bytes; ++n) {
    std::string word = "palabra" + std::to_string(n % 97);
    if (shape == kManyLines && column + word.size() > 60) {
      source += "\n ";
      column = 0;
    }
    source += " " + word;
    column += word.size() + 1;
  }
  return source + "\n";
}

void BM_Compile(benchmark::State& state) {
  std::string source = Source(static_cast<Shape>(state.range(0)),
                              static_cast<std::size_t>(state.range(1)) << 20);
  for (auto _ : state) {
    tools::Compiled compiled = tools::CompileSource(source);
    if (compiled.ok) state.SkipWithError("a source past the limits compiled");
    benchmark::DoNotOptimize(compiled.diagnostics.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_Compile)
    ->ArgNames({"shape", "MB"})
    ->ArgsProduct({{kOneLine, kManyLines, kPassage}, {1, 10, 100}})
    ->Unit(benchmark::kMillisecond);

// 998 lines of 71 columns: all the text the game holds, in one line.
void BM_CompileTheLongestParagraph(benchmark::State& state) {
  std::string source = "message LARGO:";
  for (int i = 0; i < 998; ++i) source += " " + std::string(70, 'P');
  for (auto _ : state) {
    tools::Compiled compiled = tools::CompileSource(source);
    if (!compiled.ok) state.SkipWithError("the paragraph did not compile");
    benchmark::DoNotOptimize(compiled.cave.messages.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_CompileTheLongestParagraph)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cueva::bench
