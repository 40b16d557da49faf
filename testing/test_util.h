// SPDX-License-Identifier: MIT
#ifndef TESTING_TEST_UTIL_H_
#define TESTING_TEST_UTIL_H_

// Fixtures shared by the unit tests: a builder for small data files and a
// way to run the whole game in-process on the fake platform.

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/chance.h"
#include "console/record_io.h"
#include "engine/game.h"
#include "testing/fake_platform.h"
#include "testing/reports.h"

namespace cueva::testing {

// Builds the text of a data file record by record, in the fixed columns the
// loader reads.
class DataText {
 public:
  // A section-number record.
  DataText& Section(int number);
  // A text record: entry number in columns 1-7, the text from column 8.
  DataText& Text(int entry, std::string_view text);
  // The end record of a section (-1).
  DataText& End();
  // A travel record: location, destination and up to ten motion numbers.
  DataText& Travel(int location, int destination,
                   std::initializer_list<int> motions);
  // A vocabulary record.
  DataText& Word(int code, std::string_view word);
  // Any line, as it is, with a line feed after it.
  DataText& Raw(std::string_view line);

  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

// A small cave for the tools' tests: location 1 leads north to 2 (by two
// motions), by 301 to 23 or 9, and back to itself by 21; 2 has only a long
// description (with a quote and an n with tilde in code page 850) and goes
// on to forced-motion location 16, which sends the player on to dark
// location 15, on the dwarves' route, where object 9 starts (the word
// HUELL); object 8 (BARRIER2), which starts at 9, is described.
std::string MapCave();

// For the compiler's tests: the records that a cave source compiles to, one
// a line, without the section and end records (those of the numbers -1 to 6
// alone).  A source that does not compile gives its errors instead, so that
// a failing test shows them.
std::vector<std::string> CompiledRecords(std::string_view source);

// The first error that the compiler reports for a source, as it writes it
// for a source named "cave"; "" when the source compiles.  And that line
// for an error expected at `line` and `column`, as a table of cases states
// it.
struct SourceErrorCase {
  std::string source;
  int line, column;
  std::string text;
};
std::string FirstCompileError(std::string_view source);
std::string CompileError(const SourceErrorCase& expected);

// The bytes of the pause exchange on standard error: the notice for a text,
// the prompt after it, and the line written after the answer "go".
std::string PauseNotice(std::string_view text);
inline constexpr std::string_view kPausePrompt =
    "PARA REANUDAR TECLEA go OTRA ENTRADA TER-   MINARA CON EL PROGRAMA\n";
inline constexpr std::string_view kPauseResumed =
    "                             .\n";

// The integer right-aligned in seven columns.
std::string I7(int value);
// A text record: the entry number in columns 1-7, the text from column 8.
std::string TextRecord(int entry, std::string_view text);

// A name followed by a number: "W12".
std::string Numbered(std::string_view name, int number);

// `s` written `times` times over.
std::string Repeat(const std::string& s, int times);

// Code page 850 from UTF-8, and UTF-8 from code page 850, through the
// game's own table (encoding/cp850.h), as its UTF-8 layer converts.
std::string ToCp850(std::string_view utf8);
std::string ToUtf8(std::string_view cp850);

// Whether the locale C.UTF-8 is installed (Debian's glibc always has it).
bool HaveUtf8Locale();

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

// ---- Fixtures for the turn engine ----

// A small cave with short distinct texts, so that expected output is easy to
// state: message n (1-100) reads "M<n>"; location n (1-99) has the long
// description "L<n>" and the short one "S<n>"; object n (1-21) reads "O<n>"
// in state 0 and "P<n>" in state 1.  The vocabulary holds the test's own
// words first, then G<n> (motion n) for every motion the engine gives a role
// to, OB<n> (object n, 1-21), V<n> (verb n, 0-17) and T<n> (message word n,
// 5 and 9).  The travel records are the test's own.
class SmallCave {
 public:
  // The motions of the G<n> words: those that have a role in the engine, and
  // a few plain ones; and how many objects have OB<n> words and texts.
  static constexpr auto kMotions =
      std::to_array<int>({2,  3,  4,  5,  6,  7,  8,  11, 17, 19, 21, 29, 30,
                          36, 37, 43, 44, 45, 46, 48, 49, 50, 57, 67, 68});
  static constexpr int kObjectWords = 21;

  SmallCave& Travel(int location, int destination,
                    std::initializer_list<int> motions);
  // A vocabulary record placed before the standard words.
  SmallCave& Word(int code, std::string_view word);
  SmallCave& WithoutLong(int location);
  SmallCave& WithoutShort(int location);
  // No text for object text number `text` (object + 100 x state).
  SmallCave& WithoutObjectText(int text);
  // The vocabulary comes last and fills all 1000 places without an end
  // record: loading pauses with "DEMAS.PALABRAS" and ends after "go".
  SmallCave& FullVocabulary();

  std::string str() const;

 private:
  std::string travel_;
  std::string words_;
  std::set<int> no_long_, no_short_, no_object_text_;
  bool full_vocabulary_ = false;
};

// Expected output: a text entry of the cave is its line and two empty lines;
// a literal reply is its line and one empty line.
std::string Msg(int n);
std::string Long(int location);
std::string Short(int location);
std::string Obj(int object, int state = 0);
std::string Reply(std::string_view line);

// The pause exchange on standard error for `text`, answered with "go".
std::string PauseGo(std::string_view text);
// The same answered with anything else: "STOP".
std::string PauseStop(std::string_view text);
// The fatal report at the end of standard input.
extern const std::string kEndOfInput;

// Input that answers the start pause with "go" and the instructions question
// with no; the game then writes Msg(65) and the first turn at location 1.
inline constexpr char kStartInput[] = "go\nN\n";

// A game loaded from `data` and set up with newgame, stopped before its
// start pause, the player at location 1: a test sets the state it needs and
// runs from a continuation point.  Pause answers come from `input` too.
class GameAt {
 public:
  GameAt(std::string data, std::string input);

  Game& game() { return *game_; }
  World& world() { return game_->w; }
  // Puts the player at `location` (`here` and `dest`).
  void Place(int location);
  // Runs from `p` until the process ends; returns how it ended.
  ProcessEnded RunFrom(Point p);

  FakePlatform& platform() { return platform_; }
  const std::string& out() const { return platform_.out; }
  const std::string& err() const { return platform_.err; }

 private:
  FakePlatform platform_;
  RecordIo io_;
  std::unique_ptr<Game> game_;
};

// The objects of loc's list, in list order (at most 101, should the list run
// in a circle).
std::vector<int> ObjectsAt(const World& w, int loc);

// Takes obj out of the list it is in and makes it carried.
void Carry(World& w, int obj);

// Replays the chance source from its start: draws until `test` holds for a
// value and returns how many draws that took, the last one included.
int DrawsUntil(Chance& chance, const std::function<bool(float)>& test);

// How many values have been drawn from `chance` since its start; -1 when it
// cannot tell (more than 100000).
int DrawsMade(const Chance& chance);

}  // namespace cueva::testing

#endif  // TESTING_TEST_UTIL_H_
