// SPDX-License-Identifier: MIT
#include "editing/line_editing_platform.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "testing/fake_platform.h"
#include "testing/test_util.h"

namespace cueva {
namespace {

using testing::DataText;
using testing::ToCp850;

// What the fake editor was given and does: its lines to type, in order,
// and what it saw.
struct EditorScript {
  std::deque<std::pair<EditedLine, std::string>> lines;
  std::vector<std::string> history;
  std::string term;
  // What standard output had shown when each line was asked for.
  std::vector<std::string> shown;
  EditorHooks* hooks = nullptr;
};

// Plays back the scripted lines and notes in the script what it was given. It holds both by
// reference, so the script and the platform must outlive it.
class FakeEditor final : public LineEditor {
 public:
  FakeEditor(EditorScript& script, FakePlatform& platform)
      : script_(script), platform_(platform) {}

  EditedLine ReadLine(std::string* line) override {
    // Copied before the line is handed over, so a test can tell that the game's output was already
    // written out when the editor was asked.
    script_.shown.push_back(platform_.out);
    // The pair is copied, so it outlives the pop. front() needs a line to be there: a test must
    // script at least one for each call that its reads cause.
    auto [result, text] = script_.lines.front();
    script_.lines.pop_front();
    *line = text;
    return result;
  }
  void AddHistory(const std::string& line) override {
    script_.history.push_back(line);
  }

 private:
  EditorScript& script_;
  FakePlatform& platform_;
};

// The members outlive the platform that each test makes as a local, which matters because the
// opener below captures the fixture and hands out references to them.
class LineEditingPlatformTest : public ::testing::Test {
 protected:
  LineEditingPlatformTest() {
    fake_.environment["TERM"] = "xterm";
    // COGER and COGE share the number 2001 and both begin with "cog", so the Tab test also covers
    // a choice between two forms of one word. The accented word goes in as code page 850, the
    // character set of the data file.
    fake_.files["cave.dat"] = DataText()
                                  .Section(4)
                                  .Word(2001, "COGER")
                                  .Word(2001, "COGE")
                                  .Word(1010, ToCp850("PUÑAL"))
                                  .End()
                                  .Section(0)
                                  .str();
  }

  // The opener runs only at the first read of standard input. Until then term and hooks stay
  // unset, and a test may still fill script_.lines after this returns, since the editor gets the
  // script by reference.
  LineEditingPlatform Editing(std::vector<std::string> history = {}) {
    return LineEditingPlatform(
        fake_, "cave.dat", std::move(history),
        [this](EditorHooks& hooks, const std::string& term) {
          script_.term = term;
          // Kept so that a test can call ReadKey and Complete itself, as a real editor would while
          // reading. The pointer is good only while the editing platform lives.
          script_.hooks = &hooks;
          return std::make_unique<FakeEditor>(script_, fake_);
        });
  }

  // Reads standard input `size` bytes at a time until a line end or the
  // end; the last piece is the read's result when it is no count.
  std::vector<std::string> ReadPieces(Platform& p, std::size_t size) {
    std::vector<std::string> pieces;
    for (;;) {
      char buffer[64];
      // `size` must not exceed the 64 bytes of buffer.
      long n = p.Read(Source::kStdin, buffer, size);
      if (n <= 0) {
        pieces.push_back(std::to_string(n));
        return pieces;
      }
      pieces.emplace_back(buffer, static_cast<std::size_t>(n));
      // A piece without a line end reads on, which may ask the editor for its next scripted line.
      if (pieces.back().ends_with('\n')) return pieces;
    }
  }

  FakePlatform fake_;
  EditorScript script_;
};

TEST_F(LineEditingPlatformTest, TheLineAsTypedAfterWhatTheGameWrote) {
  LineEditingPlatform editing = Editing();
  script_.lines = {{EditedLine::kLine, "coger puñal\n"}};
  editing.Write(Sink::kStdout, "ESTÁS EN LA CUEVA.\n");
  // The line is 13 bytes, as ñ takes two: five for "coger", five for " puñ" and three for the rest
  // with the line end.
  EXPECT_EQ(ReadPieces(editing, 5),
            (std::vector<std::string>{"coger", " puñ", "al\n"}));
  // One entry for three reads: the editor is asked again only when the line has been handed out
  // whole.
  EXPECT_EQ(script_.shown, (std::vector<std::string>{"ESTÁS EN LA CUEVA.\n"}));
  EXPECT_EQ(script_.term, "xterm");
}

TEST_F(LineEditingPlatformTest, TheEndAndARequestAreTheTerminals) {
  LineEditingPlatform editing = Editing();
  script_.lines = {{EditedLine::kEnd, ""},
                   {EditedLine::kLine, "sin fin"},
                   {EditedLine::kCutShort, ""}};
  EXPECT_EQ(ReadPieces(editing, 64), (std::vector<std::string>{"0"}));
  // "sin fin" has no line end, so ReadPieces reads once more and meets the line cut short. The end
  // reported before did not stick: the editor was asked again after it.
  EXPECT_EQ(ReadPieces(editing, 64),
            (std::vector<std::string>{"sin fin", "-2"}));
  EXPECT_EQ(fake_.out, "");  // no request is pending: nothing shows
}

TEST_F(LineEditingPlatformTest, AnInterruptShowsAsTheTerminalShowsIt) {
  for (Signal signal : {Signal::kInterrupt, Signal::kTerminate}) {
    FakePlatform fake;
    fake.signal_at_stdin = 0;
    fake.signal_kind = signal;
    char byte;
    // Reading from the fake directly makes the request arrive and stay pending, so the editing
    // platform finds it when its editor reports a line cut short.
    ASSERT_EQ(fake.Read(Source::kStdin, &byte, 1), kInterrupted);
    LineEditingPlatform editing(
        fake, "cave.dat", {}, [this](EditorHooks&, const std::string&) {
          return std::make_unique<FakeEditor>(script_, fake_);
        });
    script_.lines = {{EditedLine::kCutShort, ""}};
    EXPECT_EQ(ReadPieces(editing, 64), (std::vector<std::string>{"-2"}));
    // Only an interrupt leaves "^C"; a termination request ends the read with the same result but
    // shows nothing.
    EXPECT_EQ(fake.out, signal == Signal::kInterrupt ? "^C" : "");
  }
}

TEST_F(LineEditingPlatformTest, HistoryHasTheJournalsLinesThenEveryLineButGo) {
  // The old lines are in code page 850. The second mixes a capital Ñ with small letters and is
  // expected back as "coger puñal", while the one all in capitals stays as it is.
  LineEditingPlatform editing =
      Editing({"no", ToCp850("coger puÑal"), ToCp850("COGER PUÑAL")});
  script_.lines = {{EditedLine::kLine, "go\n"},
                   {EditedLine::kLine, "\n"},
                   {EditedLine::kLine, "mirar\n"},
                   {EditedLine::kLine, "GO\n"}};
  for (int i = 0; i < 4; ++i) ReadPieces(editing, 64);
  // "go" and the empty line are left out, but "GO" stays, so the comparison minds the case. Lines
  // enter without their line end.
  EXPECT_EQ(script_.history,
            (std::vector<std::string>{"no", "coger puñal", "COGER PUÑAL",
                                      "mirar", "GO"}));
}

TEST_F(LineEditingPlatformTest, TabCompletesTheWordsOfTheCaveReadOnce) {
  LineEditingPlatform editing = Editing();
  script_.lines = {{EditedLine::kLine, "\n"}};
  // One read is needed first: it opens the editor, and only then are the hooks known.
  ReadPieces(editing, 64);
  ASSERT_NE(script_.hooks, nullptr);
  EXPECT_EQ(script_.hooks->Complete("cog").insert, "coger ");
  // With the file gone, the second completion can succeed only from the words kept since the
  // first. The two also show that the word takes the case of what was typed and gains a space.
  fake_.files.erase("cave.dat");
  EXPECT_EQ(script_.hooks->Complete("PU").insert, "PUÑAL ");
}

TEST_F(LineEditingPlatformTest, KeysAreTheTerminalsBytesOneByOne) {
  LineEditingPlatform editing = Editing();
  fake_.stdin_bytes = "ñ";
  script_.lines = {{EditedLine::kLine, "\n"}};
  // The fake editor never asks for a key, so this read opens it and leaves both bytes of ñ for the
  // calls below.
  ReadPieces(editing, 64);
  char byte = 0;
  EXPECT_EQ(script_.hooks->ReadKey(&byte), 1);
  EXPECT_EQ(byte, '\xC3');
  EXPECT_EQ(script_.hooks->ReadKey(&byte), 1);
  EXPECT_EQ(byte, '\xB1');
  EXPECT_EQ(script_.hooks->ReadKey(&byte), 0);
}

TEST_F(LineEditingPlatformTest, WithoutAnEditorStandardInputIsTheTerminals) {
  fake_.stdin_bytes = "coger\n";
  // An opener that returns nullptr stands for a terminal that cannot be driven. The history then
  // has no editor to go to, and the read must still work.
  LineEditingPlatform editing(
      fake_, "cave.dat", {"no"},
      [](EditorHooks&, const std::string&) { return nullptr; });
  EXPECT_EQ(ReadPieces(editing, 64), (std::vector<std::string>{"coger\n"}));
}

TEST(WantsLineEditor, AUtf8TerminalOnBothStandardStreams) {
  struct Case {
    Encoding encoding;
    std::string charset;
    bool stdin_terminal;
    bool stdout_terminal;
    bool wanted;
  } cases[] = {
      {Encoding::kUtf8, "UTF-8", true, true, true},
      {Encoding::kUtf8, "UTF-8", false, true, false},  // commands from a file
      {Encoding::kUtf8, "UTF-8", true, false, false},  // --encoding=utf-8 | tee
      {Encoding::kUtf8, "ANSI_X3.4-1968", true, true, false},  // forced, C
      {Encoding::kCp850, "UTF-8", true, true, false},  // --encoding=cp850
      {Encoding::kCp850, "ANSI_X3.4-1968", true, true, false},
  };
  // Only the first row meets every condition; each later row breaks at least one of them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.charset + (c.stdin_terminal ? " in" : " -") +
                 (c.stdout_terminal ? " out" : " -"));
    FakePlatform fake;
    fake.locale_charset = c.charset;
    fake.stdin_terminal = c.stdin_terminal;
    fake.stdout_terminal = c.stdout_terminal;
    EXPECT_EQ(WantsLineEditor(fake, c.encoding), c.wanted);
  }
}

}  // namespace
}  // namespace cueva
