// SPDX-License-Identifier: MIT
// The player's characters, end to end: the game run at a pseudo-terminal in
// a UTF-8 locale, where it speaks UTF-8 to the player, and the same runs in
// the C locale, with standard output a pipe and with --encoding, each game
// compared byte for byte.  Every run types the same bytes at the terminal;
// in code page 850 they reach the game as they are, as they always did.

#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "testing/reports.h"
#include "testing/test_util.h"
#include "tests/child_process.h"
#include "tests/walkthrough.h"
#include "tools/lib/temp_dir.h"

namespace cueva::e2e {
namespace {

using cueva::testing::DataText;
using cueva::testing::HaveUtf8Locale;
using cueva::testing::KeptLine;
using cueva::testing::kPausePrompt;
using cueva::testing::kPauseResumed;
using cueva::testing::PauseGo;
using cueva::testing::PauseNotice;
using cueva::testing::ReadReport;
using cueva::testing::ToCp850;
using cueva::testing::ToUtf8;

// The cave of these runs, its texts written here in UTF-8.  Its one plain
// message word has an accented spelling and a plain one, as the shipped
// cave's words do; DEJAR alone is answered by echoing the line's columns 1
// to 10.
const std::string kQuestion = "¿QUIERES INSTRUCCIONES?";
const std::string kEntrance = "ESTÁS ENTRE PEÑAS, ANTE LA BOCA DE LA CUEVA.";
const std::string kNotUnderstood = "NO TE ENTIENDO.";
const std::string kKnife = "¡EL PUÑAL BRILLA!";

std::string AccentedCave() {
  return DataText()
      .Section(6)
      .Text(65, ToCp850(kQuestion))
      .Text(60, ToCp850(kNotUnderstood))
      .Text(61, ToCp850("¿QUÉ DICES?"))
      .Text(13, ToCp850("NO PUEDES."))
      .Text(71, ToCp850(kKnife))
      .End()
      .Section(1)
      .Text(1, ToCp850(kEntrance))
      .End()
      .Section(4)
      .Word(3071, ToCp850("PUÑAL"))
      .Word(3071, "PUNAL")
      .Word(2002, "DEJAR")
      .End()
      .Section(0)
      .str();
}

// A text entry of the cave, in the code page.
std::string Entry(std::string_view utf8) { return ToCp850(utf8) + "\n\n\n"; }

// What every game writes first, the instructions declined.
const std::string kStart = Entry(kQuestion) + Entry(kEntrance);

const std::string kStdinUnit(cueva::testing::kStdinUnitName);
const std::string kEndsInLine =
    ReadReport("fmt: end of file", kStdinUnit, "(4A5)");
const std::string kEndsAfterLine =
    ReadReport("read start: end of file", kStdinUnit, "(4A5)");

// Ten columns that DEJAR's reply echoes: five of them Ñ, two bytes each in
// UTF-8 and one in the code page.
const std::string kTenColumns = "DEJARÑÑÑÑÑ";

struct Case {
  std::string name;
  // The commands, in a file that is standard input, with the pause answered
  // at the console; empty: all of it typed at the terminal.
  std::string commands_file;
  // Typed at the terminal after the start pause's "go" and, without a
  // commands file, the "no" that declines the instructions.
  std::string typed;
  // What the game writes after kStart, in its own code page: when it speaks
  // UTF-8 to the player (which then receives all of it converted), and when
  // it does not, and so sees the typed bytes as they are.
  std::string utf8_out;
  std::string cp850_out;
  std::string utf8_err_end;  // the end of standard error, after the start
  std::string cp850_err_end;
};

// How a run is made, and whether the game then speaks UTF-8 to the player.
struct Mode {
  std::string name;
  std::vector<std::string> locale;
  std::vector<std::string> args;
  Output output;
  bool utf8;
};

TEST(PlayerEncoding, Utf8AtAUtf8TerminalAndTodaysBytesElsewhere) {
  if (!HaveUtf8Locale()) GTEST_SKIP() << "no C.UTF-8 locale installed";
  // clang-format off
  const Mode modes[] = {
      {"LC_ALL=C.UTF-8 at a terminal", {"LC_ALL=C.UTF-8"}, {},
       Output::kTerminal, true},
      {"LANG=C.UTF-8 at a terminal", {"LANG=C.UTF-8"}, {},
       Output::kTerminal, true},
      {"--encoding=utf-8, standard output a pipe", {}, {"--encoding=utf-8"},
       Output::kPipe, true},
      {"LC_ALL=C at a terminal", {"LC_ALL=C", "LANG=C.UTF-8"}, {},
       Output::kTerminal, false},
      {"no locale at a terminal", {}, {},
       Output::kTerminal, false},
      {"LC_ALL=C.UTF-8, standard output a pipe", {"LC_ALL=C.UTF-8"}, {},
       Output::kPipe, false},
      {"LC_ALL=C.UTF-8, standard output a file", {"LC_ALL=C.UTF-8"}, {},
       Output::kFile, false},
      {"--encoding=cp850 at a UTF-8 terminal", {"LC_ALL=C.UTF-8"},
       {"--encoding=cp850"}, Output::kTerminal, false},
  };
  // clang-format on
  const Case cases[] = {
      // ¿, Á and Ñ of the cave's texts.
      {"the start", "", "\x04", "", "", kEndsInLine, kEndsInLine},
      // The same word whether typed with its accent, in either case, or
      // without it; in code page 850 the UTF-8 bytes are no word of the
      // cave.
      {"puñal, PUÑAL and punal", "", "puñal\nPUÑAL\npunal\n\x04",
       Entry(kKnife) + Entry(kKnife) + Entry(kKnife),
       Entry(kNotUnderstood) + Entry(kNotUnderstood) + Entry(kKnife),
       kEndsInLine, kEndsInLine},
      // A character the code page cannot hold, a byte that is no UTF-8 and
      // a sequence cut short: one ? each; ñ raised to Ñ.
      {"invalid UTF-8", "",
       "DEJAR€\xFF\xC3"
       "añ\n\x04",
       ToCp850(" DEJAR???AÑ QUE ?\n\n"), " DEJAR\xE2\x82\xAC\xFF\xC3 QUE ?\n\n",
       kEndsInLine, kEndsInLine},
      // The last line, without a line end, is carried out when it holds 20
      // characters, counted in the code page: 25 bytes in UTF-8 are 20
      // characters, 24 bytes only 19.
      {"last line of 20 characters", "",
       kTenColumns + std::string(10, ' ') + "\x04\x04",
       ToCp850(" " + kTenColumns + " QUE ?\n\n"),
       " DEJAR\xC3\x91\xC3\x91\xC3 QUE ?\n\n", kEndsAfterLine, kEndsAfterLine},
      {"last line of 19 characters", "",
       kTenColumns + std::string(9, ' ') + "\x04\x04", "",
       " DEJAR\xC3\x91\xC3\x91\xC3 QUE ?\n\n", kEndsInLine, kEndsAfterLine},
      // Commands from a file, the pause answered at the console: both
      // convert.
      {"pause answered at the console", "no\npuñal\n", "", Entry(kKnife),
       Entry(kNotUnderstood), kEndsInLine, kEndsInLine},
  };
  TempDir dir("cueva-utf8");
  std::ofstream(dir.path() / "grudat31.dat", std::ios::binary)
      << AccentedCave();
  for (const Mode& mode : modes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(mode.name + ": " + c.name);
      ChildOptions options;
      options.program = CUEVA_BINARY;
      options.args = mode.args;
      options.directory = dir.path().string();
      options.locale = mode.locale;
      options.output = mode.output;
      if (!c.commands_file.empty()) {
        options.input = Input::kFileWithConsole;
        options.stdin_file = c.commands_file;
      }
      ChildProcess child(options);
      child.Type((c.commands_file.empty() ? "go\nno\n" : "go\n") + c.typed);
      Ending ending = child.Finish();
      ASSERT_FALSE(ending.timed_out);
      EXPECT_FALSE(ending.exited);
      EXPECT_EQ(ending.signal, SIGABRT);
      const std::string& out =
          mode.output == Output::kTerminal ? child.terminal() : child.out();
      if (mode.utf8) {
        EXPECT_EQ(out, ToUtf8(kStart + c.utf8_out));
        EXPECT_EQ(child.err(), PauseGo(" INICIO  ") + c.utf8_err_end);
      } else {
        EXPECT_EQ(out, kStart + c.cp850_out);
        EXPECT_EQ(child.err(), PauseGo(" INICIO  ") + c.cp850_err_end);
      }
    }
  }
}

// The layers of a kept game around the UTF-8 layer: the journal holds the
// lines the game read, in its code page (written in the journal's UTF-8
// text), the transcript what the player's terminal showed and was typed, in
// UTF-8.  So the journal plays again with the player's characters in code
// page 850.
TEST(PlayerEncoding, JournalKeepsTheGamesCharactersTranscriptThePlayers) {
  TempDir dir("cueva-utf8");
  std::ofstream(dir.path() / "grudat31.dat", std::ios::binary)
      << AccentedCave();
  ChildOptions options;
  options.program = CUEVA_BINARY;
  options.directory = dir.path().string();
  options.args = {"--encoding=utf-8", "--save", "game.jnl", "--transcript",
                  "session.txt"};
  {
    ChildProcess child(options);
    child.Type("go\nno\npuñal\n\x04");
    Ending ending = child.Finish();
    EXPECT_EQ(ending.signal, SIGABRT);
    EXPECT_EQ(child.out(), ToUtf8(kStart + Entry(kKnife)));
  }
  EXPECT_TRUE(ReadFile(dir.path() / "game.jnl")
                  .ends_with("\npause go\nline no\nline puÑal\n"));
  EXPECT_EQ(
      ReadFile(dir.path() / "session.txt"),
      PauseNotice(" INICIO  ") + std::string(kPausePrompt) + "go\n" +
          std::string(kPauseResumed) + kQuestion + "\n\n\nno\n" + kEntrance +
          "\n\n\npuñal\n" + kKnife + "\n\n\n" + kEndsInLine +
          KeptLine("game.jnl", std::string(CUEVA_BINARY) + " --save game.jnl"));

  // Resumed, in either encoding: where the game stands, in the player's
  // characters: the short game again, each line where it was typed and as
  // the game took it, its ñ raised.
  const std::string shown = "go\n" + Entry(kQuestion) + "no\n" +
                            Entry(kEntrance) + ToCp850("puÑal\n") +
                            Entry(kKnife);
  for (bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8 ? "resumed in UTF-8" : "resumed in code page 850");
    options.args = {utf8 ? "--encoding=utf-8" : "--encoding=cp850", "--save",
                    "game.jnl"};
    ChildProcess child(options);
    child.Type("\x04");
    Ending ending = child.Finish();
    EXPECT_EQ(ending.signal, SIGABRT);
    EXPECT_EQ(child.out(), utf8 ? ToUtf8(shown) : shown);
    EXPECT_EQ(child.err(), PauseGo(" INICIO  ") + kEndsInLine +
                               KeptLine("game.jnl", std::string(CUEVA_BINARY) +
                                                        " --save game.jnl"));
  }
}

// A data file named on the command line in UTF-8: in UTF-8 the game's own
// reports name it as the player wrote it, a character that code page 850
// lacks shown as '?', and the file is read all the same; in code page 850
// the name's bytes pass as they are.
TEST(PlayerEncoding, ReportsNameTheDataFileAsThePlayerWroteIt) {
  TempDir dir("cueva-utf8");
  const std::string rejected = DataText().Section(6).Text(101, "X").str();
  struct NamedFile {
    std::string file;
    std::string data;
    std::string encoding;
    std::string err;
  } files[] = {
      {"peña.dat", rejected, "--encoding=utf-8",
       "peña.dat:2: message number 101 outside 1 to 100\n"},
      {"peña.dat", rejected, "--encoding=cp850",
       "peña.dat:2: message number 101 outside 1 to 100\n"},
      {"cueva€.dat", "", "--encoding=utf-8",
       ReadReport("fmt: end of file", "1 named cueva?.dat", "(I7)")},
      {"cueva€.dat", "", "--encoding=cp850",
       ReadReport("fmt: end of file", "1 named cueva€.dat", "(I7)")},
  };
  for (const NamedFile& c : files) {
    SCOPED_TRACE(c.file + " " + c.encoding);
    std::ofstream(dir.path() / c.file, std::ios::binary) << c.data;
    ChildOptions options;
    options.program = CUEVA_BINARY;
    options.directory = dir.path().string();
    options.args = {c.encoding, c.file};
    ChildProcess child(options);
    child.Finish();
    EXPECT_EQ(child.err(), c.err);
  }
}

}  // namespace
}  // namespace cueva::e2e
