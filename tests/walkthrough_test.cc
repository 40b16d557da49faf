// SPDX-License-Identifier: MIT
// The walkthrough: the shipped cave played from the first pause to the last,
// as a player at a terminal plays it, and compared byte for byte with the
// game's golden record in tests/walkthrough/ (tests/walkthrough.h): the first
// game from the crossroads to the summit, through every region of the cave,
// with the dwarves' attack and a knife that hits; then the new game that ends
// at the chasm with a pause not answered with "go".  transcript.txt is what
// the terminal shows, each typed line where it was typed, as cueva-replay
// writes it; expected-stdout.txt and expected-stderr.txt are the two streams
// on their own.
//
// A second test plays it as a player at a UTF-8 terminal types it, and
// compares with the record converted to UTF-8.
//
// The record is never edited by hand: `make walkthrough-record` plays
// input.txt with cueva-replay --record, then writes both expected files from
// what the game wrote (the test with CUEVA_WALKTHROUGH_RECORD set).  Read
// them before committing.

#include "tests/walkthrough.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/cp850.h"
#include "testing/test_util.h"
#include "tests/child_process.h"
#include "tools/lib/temp_dir.h"

namespace cueva::e2e {
namespace {

namespace fs = std::filesystem;
using cueva::testing::ToUtf8;

const fs::path kRecord = CUEVA_WALKTHROUGH;

// Set by `make walkthrough-record`: the run rewrites the record.
bool Recording() {
  const char* record = std::getenv("CUEVA_WALKTHROUGH_RECORD");
  return record != nullptr && *record != '\0';
}

// CUEVA_TEST_WRAPPER, when set, is a command that runs the game, split at
// its blanks: `make test-valgrind` plays the walkthrough under valgrind.
std::vector<std::string> Wrapper() {
  std::vector<std::string> words;
  const char* wrapper = std::getenv("CUEVA_TEST_WRAPPER");
  std::string_view rest = wrapper == nullptr ? "" : wrapper;
  while (!rest.empty()) {
    std::size_t end = rest.find(' ');
    if (end != 0) words.emplace_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return words;
}

// Plays `input` at the terminal of a fresh game of the shipped cave,
// started with `args`.
Played PlayShipped(const std::string& input,
                   const std::vector<std::string>& args = {}) {
  TempDir dir("cueva-walk");
  WriteFile(dir.path() / "grudat31.dat", ReadFile(CUEVA_CAVE));
  ChildOptions options;
  options.program = CUEVA_BINARY;
  options.args = args;
  options.wrapper = Wrapper();
  options.directory = dir.path().string();
  return Play(input, options);
}

// A journal shorter than the walkthrough's asks LineRange for lines it lacks:
// that fails the one test, and the rest of the binary still runs.
TEST(Walkthrough, LineRangePastTheEndIsAFailure) {
  const std::vector<std::string> lines = {"go\n", "no\n"};
  EXPECT_EQ(LineRange(lines, 0, 2), "go\nno\n");
  std::string joined;
  EXPECT_NONFATAL_FAILURE(joined = LineRange(lines, 1, 40),
                          "lines 1 to 40 asked of a list of 2");
  EXPECT_EQ(joined, "no\n");
  EXPECT_NONFATAL_FAILURE(joined = LineRange(lines, 3, 2), "a list of 2");
  EXPECT_EQ(joined, "");
}

TEST(Walkthrough, PlaysTheShippedCaveByteForByte) {
  const std::string input = ReadFile(kRecord / "input.txt");
  ASSERT_GT(LinesOf(input).size(), kLinesPerChunk);
  Played run = PlayShipped(input);
  EXPECT_FALSE(run.ending.timed_out);
  EXPECT_TRUE(run.ending.exited) << "ended by signal " << run.ending.signal;
  EXPECT_EQ(run.ending.status, 0);
  if (Recording()) {
    // Only a run that played to its end, the last pause answered, is a record.
    ASSERT_FALSE(HasFailure()) << "nothing recorded";
    WriteFile(kRecord / "expected-stdout.txt", run.out);
    WriteFile(kRecord / "expected-stderr.txt", run.err);
  }
  EXPECT_TRUE(SameBytes(run.out, ReadFile(kRecord / "expected-stdout.txt")))
      << "standard output";
  EXPECT_TRUE(SameBytes(run.err, ReadFile(kRecord / "expected-stderr.txt")))
      << "standard error";

  // The chance source is never seeded: a second run is the same game.
  Played again = PlayShipped(input);
  EXPECT_TRUE(SameBytes(again.out, run.out)) << "standard output, second run";
  EXPECT_TRUE(SameBytes(again.err, run.err)) << "standard error, second run";
}

// The walkthrough through cueva-replay, the tool authors replay their caves
// with: no difference from the transcript.
TEST(Walkthrough, ReplaysToItsTranscript) {
  ChildOptions options;
  options.program = CUEVA_REPLAY_BINARY;
  options.args = {CUEVA_CAVE, (kRecord / "input.txt").string(), "--expect",
                  (kRecord / "transcript.txt").string()};
  std::vector<std::string> wrapper = Wrapper();
  if (!wrapper.empty()) {
    std::string game;
    for (const std::string& word : wrapper) game += word + " ";
    options.args.push_back("--game=" + game + CUEVA_BINARY);
  }
  options.input = Input::kFileNoTerminal;
  TempDir dir("cueva-replay");  // the source tree may be read-only
  options.directory = dir.path().string();
  options.timeout = std::chrono::seconds(600);  // the whole replay
  ChildProcess replay(options);
  Ending ending = replay.Finish();
  EXPECT_TRUE(ending.exited);
  EXPECT_EQ(ending.status, 0);
  EXPECT_EQ(replay.out(), "");  // no differences
  EXPECT_EQ(replay.err(), "");
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// The transcript holds the two streams and the typed lines, and nothing
// else: each of its lines is the next line of one of them.
TEST(Walkthrough, TranscriptIsTheStreamsAndTheTypedLines) {
  std::vector<std::string_view> sources[] = {
      {}, {}, {}};  // standard error, the typed lines, standard output
  const std::string err = ReadFile(kRecord / "expected-stderr.txt");
  const std::string input = ReadFile(kRecord / "input.txt");
  const std::string out = ReadFile(kRecord / "expected-stdout.txt");
  const std::string transcript = ReadFile(kRecord / "transcript.txt");
  sources[0] = LinesOf(err);
  sources[1] = LinesOf(input);
  sources[2] = LinesOf(out);
  std::size_t next[3] = {0, 0, 0};
  std::size_t line = 0;
  for (std::string_view l : LinesOf(transcript)) {
    ++line;
    bool found = false;
    for (int s = 0; s < 3 && !found; ++s) {
      if (next[s] < sources[s].size() && sources[s][next[s]] == l) {
        ++next[s];
        found = true;
      }
    }
    ASSERT_TRUE(found) << "transcript line " << line << ": " << l;
  }
  for (int s = 0; s < 3; ++s) EXPECT_EQ(next[s], sources[s].size()) << s;
}

// The code page's letters in lower case: ASCII's, and those of the pairs
// that the UTF-8 layer raises (the other way of cp850::UpperNonAscii).
std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 'A' && byte <= 'Z') c = static_cast<char>(byte - 'A' + 'a');
    for (int l = 0x80; l <= 0xFF; ++l) {
      auto small = static_cast<unsigned char>(l);
      if (small != byte && cp850::UpperNonAscii(small) == byte) {
        c = static_cast<char>(small);
      }
    }
  }
  return lower;
}

// The player's characters in UTF-8 (chosen on the command line, since
// standard output is a pipe), every command typed in lower case with its
// accents ("coger lámpara"): the same game, every byte of both outputs the
// record's converted to UTF-8.
TEST(Walkthrough, PlaysInUtf8AsTheRecordConverted) {
  const std::string input = ReadFile(kRecord / "input.txt");
  const std::string typed = ToUtf8(LowerCase(input));
  ASSERT_NE(typed.size(), input.size()) << "no accent or Ñ in the input";
  Played run = PlayShipped(typed, {"--encoding=utf-8"});
  EXPECT_FALSE(run.ending.timed_out);
  EXPECT_TRUE(run.ending.exited) << "ended by signal " << run.ending.signal;
  EXPECT_EQ(run.ending.status, 0);
  EXPECT_TRUE(
      SameBytes(run.out, ToUtf8(ReadFile(kRecord / "expected-stdout.txt"))))
      << "standard output";
  EXPECT_TRUE(
      SameBytes(run.err, ToUtf8(ReadFile(kRecord / "expected-stderr.txt"))))
      << "standard error";
}

// What the shipped cave answers to a command its texts invite, played on
// from a point of the game: the first lines of the walkthrough, or a few of
// a game of its own.  The answer is written once more than in the game
// stopped at that point.
struct Invited {
  const char* what;
  std::size_t walkthrough_lines;  // the walkthrough's first lines, or 0
  const char* at;                 // the last place described there
  const char* lines;              // then these (in UTF-8)
  const char* answer;             // in UTF-8, a piece of what the game writes
};

std::size_t Count(std::string_view text, std::string_view piece) {
  std::size_t n = 0;
  for (auto at = text.find(piece); at != std::string_view::npos;
       at = text.find(piece, at + 1)) {
    ++n;
  }
  return n;
}

TEST(ShippedCave, AnswersWhatItsTextsInvite) {
  const std::vector<std::string> walkthrough =
      LineCopies(ReadFile(kRecord / "input.txt"));
  // From the crossroads to the miller's house, where the lamp and the bread
  // lie, and the ferret's box does not.
  const char* kAtTheHouse = "go\nNO\nE\n";
  const char* kHouse = "ESTÁS EN LA CASA DEL MOLINERO";
  constexpr std::size_t kToTheIslet = 226;
  const Invited cases[] = {
      {"EXAMINAR on the lamp", 0, kHouse, "EXAMINAR CANDIL\n",
       "TIENE LUZ PARA RATO"},
      {"EXAMINAR alone, the lamp on the next line", 0, kHouse,
       "EXAMINAR\nCANDIL\n", "TIENE LUZ PARA RATO"},
      {"EXAMINAR on anything else here", 0, kHouse, "OBSERVAR PAN\n",
       "NO LE VES NADA QUE NO TE HAYA DICHO"},
      {"EXAMINAR on what is not here", 0, kHouse, "EXAMINAR CAJA\n",
       "YO NO VEO CAJA  AQUI."},
      {"EXAMINAR on a thing of the place's text", 0, kHouse, "EXAMINAR MESA\n",
       "ES PARTE DEL SITIO"},
      // The islet's text has the player jump from stone to stone back west;
      // the 226th line of the walkthrough brings him there.
      {"SALTAR on the islet", kToTheIslet, "ESTÁS EN UN ISLOTE", "SALTAR\n",
       "ESTÁS EN EL VADO."},
  };
  for (const Invited& c : cases) {
    SCOPED_TRACE(c.what);
    std::string before =
        c.walkthrough_lines == 0
            ? kAtTheHouse
            : ToUtf8(LineRange(walkthrough, 0, c.walkthrough_lines));
    // Each game ends at the end of input (Ctrl-D), after its last line.
    Played there = PlayShipped(before + "\x04", {"--encoding=utf-8"});
    Played on = PlayShipped(before + c.lines + "\x04", {"--encoding=utf-8"});
    std::size_t at = there.out.rfind(c.at);
    ASSERT_NE(at, std::string::npos) << "not at the place expected";
    EXPECT_EQ(there.out.find("ESTÁS EN", at + 1), std::string::npos)
        << "not at the place expected";
    EXPECT_EQ(Count(on.out, c.answer), Count(there.out, c.answer) + 1)
        << on.out.substr(there.out.size() > 400 ? there.out.size() - 400 : 0);
  }
}

}  // namespace
}  // namespace cueva::e2e
