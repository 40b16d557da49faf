// SPDX-License-Identifier: MIT
// The line editor at a real pseudo-terminal: keys typed as a terminal sends
// them (the arrows, Tab, Ctrl-A and Ctrl-E, backspace, Enter as a carriage
// return), and the lines the game read, which its journal holds.

#include "editing/line_editor.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "testing/test_util.h"
#include "tests/child_process.h"
#include "tests/walkthrough.h"
#include "tools/lib/temp_dir.h"

namespace cueva::e2e {
namespace {

using cueva::testing::DataText;
using cueva::testing::HaveUtf8Locale;
using cueva::testing::ToCp850;

constexpr std::string_view kUp = "\x1b[A";
constexpr std::string_view kLeft = "\x1b[D";

// Why the editor cannot be tried here; empty when it can.
std::string WhyNoEditor() {
  if (!kBuiltWithLineEditor) {
    return "this build has no line editor (libedit was not found)";
  }
  if (!HaveUtf8Locale()) return "no C.UTF-8 locale installed";
  for (const char* dir :
       {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    if (std::filesystem::exists(std::filesystem::path(dir) / "x/xterm")) {
      return "";
    }
  }
  return "no terminfo entry for xterm";
}

// A cave whose words the keys complete.
std::string Cave() {
  return DataText()
      .Section(6)
      .Text(65, ToCp850("¿QUIERES INSTRUCCIONES?"))
      .End()
      .Section(1)
      .Text(1, "ESTAS EN LA CUEVA.")
      .End()
      .Section(4)
      .Word(2001, "COGER")
      .Word(2001, "COGE")
      .Word(1010, ToCp850("PUÑAL"))
      .Word(1010, "PUNAL")
      .End()
      .Section(0)
      .str();
}

ChildOptions AtATerminal(const TempDir& dir) {
  ChildOptions options;
  options.program = CUEVA_BINARY;
  options.directory = dir.path().string();
  options.args = {"--save", "game.journal"};
  options.locale = {"LC_ALL=C.UTF-8"};
  options.environment = {"TERM=xterm"};
  options.output = Output::kTerminal;
  return options;
}

// The journal's lines after its first.
std::string JournalLines(const TempDir& dir) {
  std::string journal = ReadFile(dir.path() / "game.journal");
  return journal.substr(journal.find('\n') + 1);
}

TEST(LineEditor, EditsTheLineRecallsAndCompletesAtAUtf8Terminal) {
  if (std::string why = WhyNoEditor(); !why.empty()) GTEST_SKIP() << why;
  TempDir dir("cueva-editor");
  std::ofstream(dir.path() / "grudat31.dat", std::ios::binary) << Cave();
  {
    ChildProcess child(AtATerminal(dir));
    ASSERT_TRUE(child.WaitUntilBlocked("PARA REANUDAR"));
    for (std::string keys : {
             std::string("go\r"),
             std::string("no\r"),
             // Tab completes a word typed in part, in lower case, its
             // accent put in.
             std::string("cog\tpu\t\r"),
             // Ctrl-A to the line's start, Ctrl-E to its end.
             std::string("ab\x01X\x05Y\r"),
             // Backspace, and the left arrow.
             std::string("mirax\x7fr\r"),
             "mrar" + std::string(kLeft) + std::string(kLeft) +
                 std::string(kLeft) + "i\r",
             // Up twice: the line before the last, "mirar" kept once.
             std::string(kUp) + std::string(kUp) + "\r",
         }) {
      SCOPED_TRACE(keys);
      ASSERT_TRUE(child.TypeAndWait(keys));
    }
    child.Type("\x04");  // Ctrl-D at an empty line: the end of input
    Ending ending = child.Finish();
    EXPECT_EQ(ending.signal, SIGABRT);
  }
  EXPECT_EQ(JournalLines(dir),
            "pause go\n"
            "line no\n"
            "line coger puÑal\\x20\n"
            "line XabY\n"
            "line mirar\n"
            "line mirar\n"
            "line XabY\n");

  // Resumed, the up arrow recalls the journal's last line.
  {
    ChildProcess child(AtATerminal(dir));
    ASSERT_TRUE(child.TypeAndWait(std::string(kUp) + "\r"));
    child.Type("\x04");
    child.Finish();
  }
  EXPECT_TRUE(JournalLines(dir).ends_with("line XabY\nline XabY\n"))
      << JournalLines(dir);
}

// Where the game does not speak UTF-8 to the terminal that is typed at,
// the terminal reads the lines itself, TERM or not: the keys reach the game
// as they are, and nothing but the game writes to the terminal.
TEST(LineEditor, NoneInTheCLocaleThroughAPipeOrInCodePage850) {
  if (std::string why = WhyNoEditor(); !why.empty()) GTEST_SKIP() << why;
  struct Mode {
    std::string name;
    std::string locale;
    std::vector<std::string> args;
    Output output;
  } modes[] = {
      {"the C locale", "LC_ALL=C", {}, Output::kTerminal},
      {"standard output a pipe", "LC_ALL=C.UTF-8", {}, Output::kPipe},
      {"--encoding=cp850",
       "LC_ALL=C.UTF-8",
       {"--encoding=cp850"},
       Output::kTerminal},
  };
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.name);
    TempDir dir("cueva-editor");
    std::ofstream(dir.path() / "grudat31.dat", std::ios::binary) << Cave();
    ChildOptions options = AtATerminal(dir);
    options.locale = {mode.locale};
    options.args.insert(options.args.end(), mode.args.begin(), mode.args.end());
    options.output = mode.output;
    ChildProcess child(options);
    child.Type("go\nno\ncog\tX\x01" + std::string(kUp) + "\n\x04");
    Ending ending = child.Finish();
    EXPECT_EQ(ending.signal, SIGABRT);
    EXPECT_EQ(JournalLines(dir),
              "pause go\nline no\nline cog\\tX\\x01\\x1B[A\n");
    const std::string& out =
        mode.output == Output::kTerminal ? child.terminal() : child.out();
    EXPECT_EQ(out, "\xA8QUIERES INSTRUCCIONES?\n\n\nESTAS EN LA CUEVA.\n\n\n");
  }
}

}  // namespace
}  // namespace cueva::e2e
