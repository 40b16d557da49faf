// SPDX-License-Identifier: MIT
#ifndef TESTS_WALKTHROUGH_H_
#define TESTS_WALKTHROUGH_H_

// The walkthrough, the game's golden record in tests/walkthrough/, and the
// way to play it: input.txt is what the player types, one line per command
// or pause answer; expected-stdout.txt and expected-stderr.txt are what the
// game must write; transcript.txt is what the terminal shows, as
// cueva-replay writes it.  Every whole-program test reads, writes, cuts and
// compares its files with the helpers here.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/child_process.h"
#include "tools/lib/cave_file.h"

namespace cueva::e2e {

// The whole file; throws when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// Writes `bytes` as the whole file; throws when it cannot.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

// The files under `root` (not the folders), sorted, by their path from it.
std::vector<std::string> FilesUnder(const std::filesystem::path& root);

// The lines of `text`, each with its line end, as the tools cut them.
using tools::LinesOf;

// The same lines, copied.
std::vector<std::string> LineCopies(std::string_view text);

// Lines [from, to) of `lines`, one after the other.  A range past the end
// of the list is a failure of the test, which then gets what the list holds
// of it.
std::string LineRange(const std::vector<std::string>& lines, std::size_t from,
                      std::size_t to);

// Equal bytes, or the number and both versions of the first line that
// differs, which is where a reader of the record wants to look.
::testing::AssertionResult SameBytes(const std::string& actual,
                                     const std::string& expected);

// Lines typed at once: far fewer bytes than the terminal's input queue holds.
inline constexpr std::size_t kLinesPerChunk = 16;

// Types lines [from, to) at the child's terminal a chunk at a time, each
// chunk once the game has read the one before.  False, with a failure
// added, when the game did not read them.
bool TypeLines(ChildProcess& child, const std::vector<std::string>& lines,
               std::size_t from, std::size_t to);

// Plays lines [from, to) at the terminal of the game that `options` starts,
// once it waits for input with `first` on standard error: as TypeLines
// types them, but for the last chunk, typed with `last` after it (the end of
// input, say) without waiting for the game to read it; then waits for the
// end.
Played PlayLines(ChildOptions options, std::string_view first,
                 const std::vector<std::string>& lines, std::size_t from,
                 std::size_t to, std::string_view last = "");

// Plays `input` at the terminal of the game that `options` starts, from its
// start pause on, a chunk of lines at a time.
Played Play(const std::string& input, ChildOptions options);

}  // namespace cueva::e2e

#endif  // TESTS_WALKTHROUGH_H_
