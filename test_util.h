#ifndef TEST_UTIL_H_
#define TEST_UTIL_H_

// Fixtures shared by the unit tests: a builder for small data files and a
// way to run the whole game in-process on the fake platform.

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/fake_platform.h"
#include "console/record_io.h"
#include "engine/game.h"

namespace cueva::testing {

// Builds the text of a data file record by record, in the fixed columns the
// loader reads.
class DataFile {
 public:
  // A section-number record.
  DataFile& Section(int number);
  // A text record: entry number in columns 1-7, the text from column 8.
  DataFile& Text(int entry, std::string_view text);
  // The end record of a section (-1).
  DataFile& End();
  // A travel record: location, destination and up to ten motion numbers.
  DataFile& Travel(int location, int destination,
                   std::initializer_list<int> motions);
  // A vocabulary record.
  DataFile& Word(int code, std::string_view word);
  // Any line, as it is, with a line feed after it.
  DataFile& Raw(std::string_view line);

  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

// The bytes of the pause exchange on standard error: the notice for a text,
// the prompt after it, and the line written after the answer "go".
std::string PauseNotice(std::string_view text);
inline constexpr std::string_view kPausePrompt =
    "PARA REANUDAR TECLEA go OTRA ENTRADA TER-   MINARA CON EL PROGRAMA\n";
inline constexpr std::string_view kPauseResumed =
    "                             .\n";

// The integer right-aligned in seven columns.
std::string I7(int value);

// Runs `f`, which is expected to end the process on the fake platform, and
// returns how it ended; nullopt when `f` returned instead.
template <class F>
std::optional<ProcessEnded> RunToEnd(F&& f) {
  try {
    f();
  } catch (const ProcessEnded& ended) {
    return ended;
  }
  return std::nullopt;
}

// One run of the whole game in-process: the data file and standard input are
// given, the process's end is caught.
class GameRun {
 public:
  // Pause answers come from standard input (a terminal) unless `console` is
  // set on the platform before Run.
  GameRun(std::string data, std::string input);

  FakePlatform& platform() { return platform_; }
  // Runs until the process ends; returns how it ended.
  ProcessEnded Run();

  const std::string& out() const { return platform_.out; }
  const std::string& err() const { return platform_.err; }
  Game& game() { return *game_; }

 private:
  FakePlatform platform_;
  RecordIo io_;
  std::unique_ptr<Game> game_;
};

}  // namespace cueva::testing

#endif  // TEST_UTIL_H_
