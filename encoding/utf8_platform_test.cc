// SPDX-License-Identifier: MIT
#include "encoding/utf8_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/command_reader.h"
#include "console/pause.h"
#include "console/record_io.h"
#include "testing/fake_platform.h"
#include "testing/test_util.h"

namespace cueva {
namespace {

using testing::RunToEnd;

// The code-page-850 bytes of a text whose Spanish letters are written in
// UTF-8, by the code page's own chart.
std::string Cp850(std::string_view utf8) {
  static constexpr std::pair<std::string_view, char> kChart[] = {
      {"Á", '\xB5'}, {"É", '\x90'}, {"Í", '\xD6'}, {"Ó", '\xE0'}, {"Ú", '\xE9'},
      {"Ñ", '\xA5'}, {"Ü", '\x9A'}, {"Ç", '\x80'}, {"á", '\xA0'}, {"é", '\x82'},
      {"í", '\xA1'}, {"ó", '\xA2'}, {"ú", '\xA3'}, {"ñ", '\xA4'}, {"ü", '\x81'},
      {"ç", '\x87'}, {"¿", '\xA8'}, {"¡", '\xAD'}, {"■", '\xFE'},
  };
  std::string out;
  while (!utf8.empty()) {
    std::size_t length = 1;
    char byte = utf8[0];
    for (auto [letter, code] : kChart) {
      if (utf8.starts_with(letter)) {
        length = letter.size();
        byte = code;
      }
    }
    out.push_back(byte);
    utf8.remove_prefix(length);
  }
  return out;
}

// Everything a source gives through the layer, read `size` bytes at a time,
// up to its end.
std::string ReadAll(Platform& platform, Source source, std::size_t size) {
  std::string all;
  std::vector<char> buffer(size);
  for (;;) {
    long got = platform.Read(source, buffer.data(), size);
    if (got <= 0) return all;
    EXPECT_LE(static_cast<std::size_t>(got), size);
    all.append(buffer.data(), static_cast<std::size_t>(got));
  }
}

// Standard input through the layer: converted to code page 850, the letters
// outside ASCII raised, ASCII as typed; the same however the wrapped stream
// cuts it and however little the reader asks for.
TEST(Utf8Platform, ConvertsStandardInputInAnyPieces) {
  const std::string typed =
      "coger puñal\nPUÑAL\ngo\n¿dónde? ñáéíóúüç €\xFF\xC3x\n\xE2\x82";
  const std::string expected =
      Cp850("coger puÑal\nPUÑAL\ngo\n¿dÓnde? ÑÁÉÍÓÚÜÇ ???x\n??");
  for (std::size_t chunk : {1, 2, 3, 4096}) {
    for (std::size_t size : {1, 2, 4096}) {
      SCOPED_TRACE("chunk " + std::to_string(chunk) + ", size " +
                   std::to_string(size));
      FakePlatform fake;
      fake.stdin_bytes = typed;
      fake.read_chunk = chunk;
      Utf8Platform utf8(fake);
      // No more is taken from the wrapped stream than the reader asks for.
      char first[4096];
      long got = utf8.Read(Source::kStdin, first, size);
      ASSERT_GT(got, 0);
      EXPECT_LE(fake.stdin_taken(), size);
      EXPECT_EQ(std::string(first, static_cast<std::size_t>(got)) +
                    ReadAll(utf8, Source::kStdin, size),
                expected);
      EXPECT_EQ(fake.stdin_taken(), typed.size());
    }
  }
}

// A signal while a character is half read: the read reports it, and the
// half already read is kept for the rest that comes after.
TEST(Utf8Platform, InterruptInsideACharacterKeepsItsFirstByte) {
  FakePlatform fake;
  fake.stdin_bytes = "puñal\n";
  fake.signal_at_stdin = 3;
  Utf8Platform utf8(fake);
  char buffer[64];
  ASSERT_EQ(utf8.Read(Source::kStdin, buffer, sizeof buffer), 2);
  EXPECT_EQ(std::string(buffer, 2), "pu");
  EXPECT_EQ(utf8.Read(Source::kStdin, buffer, sizeof buffer), kInterrupted);
  EXPECT_EQ(utf8.PendingSignal(), Signal::kInterrupt);
  fake.signal_at_stdin.reset();
  EXPECT_EQ(ReadAll(utf8, Source::kStdin, sizeof buffer), Cp850("Ñal\n"));
}

// The console device converts as standard input does, on a stream of its
// own; a new opening starts afresh, without a byte held from the last one.
TEST(Utf8Platform, ConsoleConvertsAndEachOpeningStartsAfresh) {
  FakePlatform fake;
  fake.stdin_bytes = "\xC3";
  fake.console = "añ";
  fake.read_chunk = 2;
  Utf8Platform utf8(fake);
  char buffer[64];
  ASSERT_TRUE(utf8.OpenConsole());
  EXPECT_TRUE(fake.console_open);
  ASSERT_EQ(utf8.Read(Source::kConsole, buffer, sizeof buffer), 1);
  EXPECT_EQ(buffer[0], 'a');  // the C3 is held for the byte after it
  utf8.CloseConsole();
  EXPECT_FALSE(fake.console_open);
  ASSERT_TRUE(utf8.OpenConsole());
  EXPECT_EQ(ReadAll(utf8, Source::kConsole, sizeof buffer), Cp850("aÑ"));
  EXPECT_EQ(ReadAll(utf8, Source::kStdin, sizeof buffer), "?");
}

// What the program writes reaches the player in UTF-8 on both streams; the
// data file is read exactly as it is.
TEST(Utf8Platform, WritesUtf8AndLeavesTheDataFileAlone) {
  FakePlatform fake;
  const std::string data = "\xA4\xA5\xA8 caf\x82 \xC3\xB1\n";
  fake.data_file = data;
  Utf8Platform utf8(fake);
  utf8.Write(Sink::kStdout, Cp850(" ¿QUE QUIERES QUE HAGA CON :     PUÑAL?"));
  utf8.Write(Sink::kStdout, Cp850("\nÁÉÍÓÚÜ ¡AY!\n"));
  EXPECT_EQ(fake.out, "");  // still buffered: Flush passes through
  utf8.Flush(Sink::kStdout);
  EXPECT_EQ(fake.out, " ¿QUE QUIERES QUE HAGA CON :     PUÑAL?\nÁÉÍÓÚÜ ¡AY!\n");
  utf8.Write(Sink::kStderr, Cp850("STOP\n■") + '\0');
  EXPECT_EQ(fake.err, std::string("STOP\n■\0", 9));

  std::string error;
  ASSERT_EQ(utf8.OpenDataFile("grudat31.dat", &error), OpenResult::kReadOnly);
  EXPECT_EQ(ReadAll(utf8, Source::kDataFile, 4096), data);
}

// The record layer through the layer: the words of a command line are cut
// from code-page-850 columns, so an accented letter is one column, and the
// last line of 20 such characters without a line end is read and carried
// out as one of 20 ASCII letters is.
TEST(Utf8Platform, RecordLayerCountsCodePageColumns) {
  FakePlatform fake;
  fake.stdin_bytes =
      "coger puñal\nCOGER PUÑAL\ncoger punal\náéíóúáéíóúáéíóúáéíóú";
  Utf8Platform utf8(fake);
  RecordIo io(utf8);
  io.ConnectStandardUnits();
  std::vector<std::string> seconds;
  for (int i = 0; i < 3; ++i) {
    int twowords = 0;
    Word word1 = kBlankWord, word2 = kBlankWord, tail = kBlankWord;
    getin(io, twowords, word1, word2, tail);
    EXPECT_EQ(View(word1), "COGER");
    EXPECT_EQ(twowords, 1);
    seconds.emplace_back(View(word2));
  }
  EXPECT_EQ(seconds, (std::vector<std::string>{Cp850("PUÑAL"), Cp850("PUÑAL"),
                                               "PUNAL"}));
  char line[20];
  io.Read(kInputUnit, kCommandLayout, nullptr, line);
  EXPECT_EQ(std::string(line, 20), Cp850("ÁÉÍÓÚÁÉÍÓÚÁÉÍÓÚÁÉÍÓÚ"));
  std::optional<ProcessEnded> ended =
      RunToEnd([&] { io.Read(kInputUnit, kCommandLayout, nullptr, line); });
  ASSERT_TRUE(ended && ended->aborted);
  EXPECT_EQ(fake.err.substr(0, fake.err.find('\n')), "read start: end of file");
}

// A pause answered "go" through the layer goes on: ASCII is not raised.
// Its notice reaches the player unchanged, being ASCII.
TEST(Utf8Platform, PauseAnsweredGoGoesOn) {
  FakePlatform fake;
  fake.stdin_bytes = "go\ngó\n";
  fake.stdin_terminal = true;
  Utf8Platform utf8(fake);
  RecordIo io(utf8);
  io.ConnectStandardUnits();
  pause(io, "INICIO");
  EXPECT_EQ(fake.err, testing::PauseGo("INICIO"));
  fake.err.clear();
  std::optional<ProcessEnded> ended = RunToEnd([&] { pause(io, "INICIO"); });
  ASSERT_TRUE(ended && !ended->aborted);
  EXPECT_EQ(ended->status, 0);
  EXPECT_EQ(fake.err, testing::PauseStop("INICIO"));
}

}  // namespace
}  // namespace cueva
