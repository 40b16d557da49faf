// The walkthrough: the shipped cave played from the first pause to the last,
// as a player at a terminal plays it, and both outputs compared byte for byte
// with the game's golden record in tests/walkthrough/.
//
// input.txt is what the player types, one line per command or pause answer.
// expected-stdout.txt and expected-stderr.txt are what the game must write:
// the first game from the crossroads to the summit, through every region of
// the cave, with the dwarves' attack and a knife that hits; then the new game
// that ends at the chasm with a pause not answered with "go".
//
// The record is never edited by hand: `make walkthrough-record` plays
// input.txt and writes both expected files from what the game wrote (the
// test with CUEVA_WALKTHROUGH_RECORD set).  Read them before committing.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tests/child_process.h"

namespace cueva::e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kRecord = CUEVA_WALKTHROUGH;

// What the start pause writes before it waits for its answer.
constexpr std::string_view kStartPause =
    "PAUSE   INICIO   EJECUCION PAUSADA  PARA REANUDAR TECLEA go OTRA ENTRADA "
    "TER-   MINARA CON EL PROGRAMA\n";

// Lines typed at once: far fewer bytes than the terminal's input queue holds.
constexpr std::size_t kLinesPerChunk = 16;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

// Set by `make walkthrough-record`: the run rewrites the record.
bool Recording() {
  const char* record = std::getenv("CUEVA_WALKTHROUGH_RECORD");
  return record != nullptr && *record != '\0';
}

// A fresh working directory holding a copy of the shipped cave, removed with
// all it holds.
class CaveDir {
 public:
  CaveDir() {
    std::string pattern =
        (fs::temp_directory_path() / "cueva-walk-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("mkdtemp");
    }
    dir_ = pattern;
    fs::copy_file(CUEVA_CAVE, dir_ / "grudat31.dat");
  }
  ~CaveDir() { fs::remove_all(dir_); }
  CaveDir(const CaveDir&) = delete;
  CaveDir& operator=(const CaveDir&) = delete;

  std::string path() const { return dir_.string(); }

 private:
  fs::path dir_;
};

// The lines of `text`, each with its line end; a last line without one is
// kept as it is.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

// Equal bytes, or the number and both versions of the first line that
// differs, which is where a reader of the record wants to look.
::testing::AssertionResult SameBytes(const std::string& actual,
                                     const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  std::vector<std::string_view> got = Lines(actual);
  std::vector<std::string_view> want = Lines(expected);
  std::size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  auto show = [](const std::vector<std::string_view>& lines, std::size_t at) {
    return at < lines.size() ? ::testing::PrintToString(std::string(lines[at]))
                             : std::string("(the end)");
  };
  return ::testing::AssertionFailure()
         << "first difference at line " << i + 1 << " of " << want.size()
         << "\n  expected: " << show(want, i)
         << "\n  actual:   " << show(got, i);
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

// What one game run wrote and how it ended.
struct Played {
  std::string out;
  std::string err;
  Ending ending;
};

// Plays `input` at the terminal of a fresh game, a chunk of lines at a time.
Played Play(const std::string& input) {
  std::vector<std::string_view> lines = Lines(input);
  CaveDir dir;
  ChildOptions options;
  options.program = CUEVA_BINARY;
  options.wrapper = Wrapper();
  options.directory = dir.path();
  options.input = Input::kTerminal;
  ChildProcess child(options);
  EXPECT_TRUE(child.WaitUntilBlocked(kStartPause));
  // Every chunk but the last leaves the game waiting for its next line; the
  // last one holds the answer that ends it.
  std::size_t next = 0;
  while (lines.size() - next > kLinesPerChunk) {
    std::string chunk;
    for (std::size_t i = next; i < next + kLinesPerChunk; ++i) {
      chunk += lines[i];
    }
    if (!child.TypeAndWait(chunk)) {
      ADD_FAILURE() << "the game did not read input lines " << next + 1
                    << " to " << next + kLinesPerChunk;
      break;
    }
    next += kLinesPerChunk;
  }
  std::string last;
  for (std::size_t i = next; i < lines.size(); ++i) last += lines[i];
  child.Type(last);
  Ending ending = child.Finish();
  return Played{child.out(), child.err(), ending};
}

TEST(Walkthrough, PlaysTheShippedCaveByteForByte) {
  const std::string input = ReadFile(kRecord / "input.txt");
  ASSERT_GT(Lines(input).size(), kLinesPerChunk);
  Played run = Play(input);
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
  Played again = Play(input);
  EXPECT_TRUE(SameBytes(again.out, run.out)) << "standard output, second run";
  EXPECT_TRUE(SameBytes(again.err, run.err)) << "standard error, second run";
}

}  // namespace
}  // namespace cueva::e2e
