// SPDX-License-Identifier: MIT
#include "console/pause.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "testing/fake_platform.h"
#include "testing/test_util.h"

namespace cueva {
namespace {

using testing::PauseNotice;
using testing::RunToEnd;

const std::string kPrompt(testing::kPausePrompt);
const std::string kResumed(testing::kPauseResumed);

// What the record layer tells its observer: each pause answer, as the
// journal would keep it.
struct Answers final : InputObserver {
  std::vector<std::string> told;
  void LineTaken(InputReader reader, std::string_view line) override {
    told.push_back((reader == InputReader::kPause ? "pause " : "line ") +
                   std::string(line));
  }
};

// The record layer on the fake platform; pause answers come from standard
// input, a terminal, unless the test says otherwise.
struct Layer {
  FakePlatform platform;
  RecordIo io{platform};
  Answers answers;

  explicit Layer(std::string input) {
    platform.stdin_bytes = std::move(input);
    platform.stdin_terminal = true;
    io.ConnectStandardUnits();
    io.set_input_observer(&answers);
  }

  std::string ReadCommand() {
    char line[20];
    io.Read(kInputUnit, kCommandLayout, nullptr, line);
    return std::string(line, 20);
  }
};

TEST(Pause, PromptIs67Bytes) {
  EXPECT_EQ(kPrompt.size(), 67u);
  EXPECT_EQ(kResumed, std::string(29, ' ') + ".\n");
}

// After "go" the caller goes on, and the next command is the line after the
// answer.
TEST(Pause, GoResumesWithNoticeBytes) {
  struct Case {
    std::string_view text;
    std::string notice;
  } cases[] = {
      {" INICIO  ", "PAUSE   INICIO   EJECUCION PAUSADA  "},
      {"OOPS", "PAUSE  OOPS EJECUCION PAUSADA  "},
      {"DEMAS.PALABRAS", "PAUSE  DEMAS.PALABRAS EJECUCION PAUSADA  "},
      {"", "PAUSE  EJECUCION PAUSADA  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    Layer layer("go\nnorte\n");
    pause(layer.io, c.text);
    EXPECT_EQ(layer.platform.err, c.notice + kPrompt + kResumed);
    EXPECT_EQ(PauseNotice(c.text), c.notice);  // the helper other tests use
    EXPECT_EQ(layer.ReadCommand(), "norte               ");
    EXPECT_EQ(layer.platform.out, "");
  }
  // On an 80-column console the start notice and the prompt up to "TER-   "
  // fill exactly one line.
  EXPECT_EQ(cases[0].notice.size(), 36u);
  EXPECT_EQ(kPrompt.find("MINARA"), 44u);
}

// Only "go" and the line end go on; the first other byte, or the end of the
// answer stream, writes STOP and ends with status 0, reading no further.
// The observer is told of what was read, but of nothing when the stream
// ended before any byte: then no answer was typed, and a journal keeps none.
TEST(Pause, OtherAnswersStop) {
  struct Case {
    std::string_view answer;
    std::size_t taken;  // bytes of input read when the program ends
    std::vector<std::string> told;
  } cases[] = {
      {"GO\nnorte\n", 1, {"pause G"}},
      {"go \nnorte\n", 3, {"pause go "}},
      {"\nnorte\n", 1, {"pause "}},
      {"", 0, {}},
      {"g", 1, {"pause g"}},
      {"go", 2, {"pause go"}},
      {"gox\n", 3, {"pause gox"}},
      {" go\n", 1, {"pause  "}},
      {"og\n", 1, {"pause o"}},
      {"go\r\n", 4, {"pause go"}},  // CR LF is a line end: this one goes on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.answer)));
    Layer layer(std::string(c.answer));
    layer.platform.read_chunk = 1;
    layer.io.WriteLine("antes");
    auto ended = RunToEnd([&] { pause(layer.io, "OOPS"); });
    EXPECT_EQ(layer.platform.stdin_taken(), c.taken);
    EXPECT_EQ(layer.answers.told, c.told);
    std::string notice = "PAUSE  OOPS EJECUCION PAUSADA  " + kPrompt;
    if (c.answer == "go\r\n") {
      EXPECT_FALSE(ended);
      EXPECT_EQ(layer.platform.err, notice + kResumed);
      continue;
    }
    ASSERT_TRUE(ended);
    EXPECT_FALSE(ended->aborted);
    EXPECT_EQ(ended->status, 0);
    EXPECT_EQ(layer.platform.err, notice + "STOP\n");
    EXPECT_EQ(layer.platform.out, "antes\n");  // the units were closed
  }
}

// Commands from a file or a pipe: the answer is typed at the console, and
// standard input is left untouched.
TEST(Pause, AnswerFromConsoleWhenStdinIsNotTerminal) {
  Layer layer("norte\n");
  layer.platform.stdin_terminal = false;
  layer.platform.console = "go\n";
  pause(layer.io, "NO NO");
  EXPECT_EQ(layer.platform.err,
            "PAUSE  NO NO EJECUCION PAUSADA  " + kPrompt + kResumed);
  EXPECT_FALSE(layer.platform.console_open);
  EXPECT_EQ(layer.platform.stdin_taken(), 0u);
  EXPECT_EQ(layer.ReadCommand(), "norte               ");

  layer.platform.console = "no\n";
  auto ended = RunToEnd([&] { pause(layer.io, "NO NO"); });
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->status, 0);
  EXPECT_TRUE(layer.platform.err.ends_with(kPrompt + "STOP\n"));
}

// No console device: the notice, then the complaint instead of the prompt,
// status 1.
TEST(Pause, NoConsoleEndsWithStatus1) {
  Layer layer("go\n");
  layer.platform.stdin_terminal = false;
  layer.io.WriteLine("antes");
  auto ended = RunToEnd([&] { pause(layer.io, "GAMES OVER"); });
  ASSERT_TRUE(ended);
  EXPECT_FALSE(ended->aborted);
  EXPECT_EQ(ended->status, 1);
  EXPECT_EQ(layer.platform.err,
            "PAUSE  GAMES OVER EJECUCION PAUSADA  s_paus: can't open con!\n");
  EXPECT_EQ(layer.platform.out, "antes\n");
  EXPECT_EQ(layer.platform.stdin_taken(), 0u);
}

// An interrupt while waiting for the answer ends the process normally.
TEST(Pause, InterruptWhileWaiting) {
  Layer layer("go\n");
  layer.platform.signal_at_stdin = 0;
  auto ended = RunToEnd([&] { pause(layer.io, "OOPS"); });
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->status, 1);
  EXPECT_EQ(layer.platform.err,
            "PAUSE  OOPS EJECUCION PAUSADA  " + kPrompt + "Interrupt\n");
}

// The silent stop writes nothing on either stream.
TEST(Pause, StopIsSilent) {
  Layer layer("");
  layer.platform.data_file = "      0\n";
  layer.io.OpenDataFile("grudat31.dat");
  auto ended = RunToEnd([&] { stop(layer.io); });
  ASSERT_TRUE(ended);
  EXPECT_FALSE(ended->aborted);
  EXPECT_EQ(ended->status, 0);
  EXPECT_EQ(layer.platform.err, "");
  EXPECT_EQ(layer.platform.out, "");
  EXPECT_FALSE(layer.platform.data_open);
}

}  // namespace
}  // namespace cueva
