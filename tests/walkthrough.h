#ifndef TESTS_WALKTHROUGH_H_
#define TESTS_WALKTHROUGH_H_

// The walkthrough, the game's golden record in tests/walkthrough/, and the
// way to play it: input.txt is what the player types, one line per command
// or pause answer; expected-stdout.txt and expected-stderr.txt are what the
// game must write; transcript.txt is what the terminal shows, as
// cueva-replay writes it.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/child_process.h"
#include "tools/cave_file.h"

namespace cueva::e2e {

// The whole file; throws when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// The lines of `text`, each with its line end, as the tools cut them.
using tools::LinesOf;

// Equal bytes, or the number and both versions of the first line that
// differs, which is where a reader of the record wants to look.
::testing::AssertionResult SameBytes(const std::string& actual,
                                     const std::string& expected);

// What one game run wrote and how it ended.
struct Played {
  std::string out;
  std::string err;
  Ending ending;
};

// Lines typed at once: far fewer bytes than the terminal's input queue holds.
inline constexpr std::size_t kLinesPerChunk = 16;

// Plays `input` at the terminal of the game that `options` starts, from its
// start pause on, a chunk of lines at a time.
Played Play(const std::string& input, ChildOptions options);

}  // namespace cueva::e2e

#endif  // TESTS_WALKTHROUGH_H_
