// SPDX-License-Identifier: MIT
#include "tools/replay/replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tools/build/build_command.h"
#include "tools/build/skeleton.h"
#include "tools/lib/cave_file.h"
#include "tools/lib/output_file.h"
#include "tools/lib/temp_dir.h"
#include "tools/replay/replay_terminal.h"

namespace cueva::tools {
namespace {

namespace fs = std::filesystem;

// A working directory of the test's own, made under the temporary directory
// before a test changes TMPDIR, and left again with what it holds.
class WorkingDir {
 public:
  WorkingDir() : before_(fs::current_path()), dir_("cueva-replay-test") {
    fs::current_path(dir_.path());
  }
  ~WorkingDir() { fs::current_path(before_); }

 private:
  fs::path before_;
  TempDir dir_;
};

// TMPDIR set for the test's length, and then as it was.
class TempDirVariable {
 public:
  explicit TempDirVariable(const std::string& value) {
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    ::setenv("TMPDIR", value.c_str(), 1);
  }
  ~TempDirVariable() {
    if (old_.empty()) {
      ::unsetenv("TMPDIR");
    } else {
      ::setenv("TMPDIR", old_.c_str(), 1);
    }
  }

 private:
  std::string old_;
};

int Replay(std::vector<std::string> args, std::string* out, std::string* err) {
  args.insert(args.begin(), "cueva-replay");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::ostringstream o, e;
  int status = ReplayCommand(static_cast<int>(args.size()), argv.data(), o, e);
  *out = o.str();
  *err = e.str();
  return status;
}

// The lines "FROM\n" to "TO\n".
std::string Numbers(int from, int to) {
  std::string out;
  for (int n = from; n <= to; ++n) out += std::to_string(n) + "\n";
  return out;
}

// The differences as `diff -u` writes them (but for the dates of the two
// file lines).
TEST(Replay, DifferencesAsDiffShowsThem) {
  struct Case {
    const char* what;
    std::string expected;
    std::string actual;
    std::string hunks;  // what follows the two file lines
  };
  const Case kCases[] = {
      {"one line changed", "a\n", "b\n", "@@ -1 +1 @@\n-a\n+b\n"},
      {"several hunks", Numbers(1, 20),
       "1\nuno\n" + Numbers(3, 9) + "diez\n" + Numbers(11, 18) + "20\n",
       "@@ -1,5 +1,5 @@\n 1\n-2\n+uno\n 3\n 4\n 5\n"
       "@@ -7,7 +7,7 @@\n 7\n 8\n 9\n-10\n+diez\n 11\n 12\n 13\n"
       "@@ -16,5 +16,4 @@\n 16\n 17\n 18\n-19\n 20\n"},
      // Six kept lines between two changes: their contexts meet.
      {"changes six lines apart", Numbers(1, 12),
       "1\n2\ntres\n" + Numbers(4, 9) + "diez\n11\n12\n",
       "@@ -1,12 +1,12 @@\n 1\n 2\n-3\n+tres\n 4\n 5\n 6\n 7\n 8\n 9\n-10\n"
       "+diez\n 11\n 12\n"},
      {"changes seven lines apart", Numbers(1, 12),
       "1\n2\ntres\n" + Numbers(4, 10) + "once\n12\n",
       "@@ -1,6 +1,6 @@\n 1\n 2\n-3\n+tres\n 4\n 5\n 6\n"
       "@@ -8,5 +8,5 @@\n 8\n 9\n 10\n-11\n+once\n 12\n"},
      {"insertion", Numbers(1, 8), Numbers(1, 4) + "x\n" + Numbers(5, 8),
       "@@ -2,6 +2,7 @@\n 2\n 3\n 4\n+x\n 5\n 6\n 7\n"},
      {"deletion", Numbers(1, 8), Numbers(1, 3) + Numbers(5, 8),
       "@@ -1,7 +1,6 @@\n 1\n 2\n 3\n-4\n 5\n 6\n 7\n"},
      {"insertion into nothing", "", "x\ny\n", "@@ -0,0 +1,2 @@\n+x\n+y\n"},
      {"deletion of everything", "x\ny\n", "", "@@ -1,2 +0,0 @@\n-x\n-y\n"},
      {"a last line without its end", "1\n2\n3\n", "1\n2\n3",
       "@@ -1,3 +1,3 @@\n 1\n 2\n-3\n+3\n\\ No newline at end of file\n"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Differences(c.expected, c.actual, "walk.txt", "this replay"),
              "--- walk.txt\n+++ this replay\n" + c.hunks)
        << c.what;
  }
  EXPECT_EQ(Differences("1\n2\n", "1\n2\n", "walk.txt", "this replay"), "");
}

// Each line of `text` after the mark.
std::string Marked(char mark, const std::string& text) {
  std::string out;
  for (std::string_view line : LinesOf(text)) {
    out += mark;
    out += line;
  }
  return out;
}

// Middle parts too long to compare line by line are shown whole: all the
// expected lines out, then all the actual ones in, even a line they share.
TEST(Replay, DifferencesOfLongMiddlesShownWhole) {
  auto middle = [](char letter) {
    std::string out;
    for (int n = 0; n < 2001; ++n) {
      out += n == 1000 ? "shared\n" : letter + std::to_string(n) + "\n";
    }
    return out;
  };
  EXPECT_EQ(
      Differences("head\n" + middle('a') + "tail\n",
                  "head\n" + middle('b') + "tail\n", "walk.txt", "this replay"),
      "--- walk.txt\n+++ this replay\n@@ -1,2003 +1,2003 @@\n head\n" +
          Marked('-', middle('a')) + Marked('+', middle('b')) + " tail\n");
}

// A source is compiled in a directory of the run's own: where none can be
// made, cueva-replay refuses in one line, and the data file of the working
// directory is left as it was.
TEST(Replay, RefusesASourceWithoutATemporaryDirectory) {
  struct Case {
    std::string tmpdir;
    std::string error;  // the start of the line on standard error
  };
  const Case kCases[] = {
      // A directory where nothing can be made.
      {"/proc",
       "cueva-replay: error: cannot make a temporary directory in "
       "/proc: "},
      // No directory at all.
      {"not-a-directory",
       "cueva-replay: error: cannot make a temporary directory: "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.tmpdir);
    WorkingDir dir;
    const std::string data_file(kDataFileName);
    std::string error;
    ASSERT_TRUE(WriteWholeFile("cueva.cave", SkeletonSource(), &error));
    ASSERT_TRUE(WriteWholeFile("script.txt", SkeletonScript(), &error));
    ASSERT_TRUE(WriteWholeFile(data_file, "the user's file\n", &error));
    ASSERT_TRUE(WriteWholeFile("not-a-directory", "", &error));
    TempDirVariable tmpdir(c.tmpdir);
    std::string out, err;
    EXPECT_EQ(Replay({"--game=true", "cueva.cave", "script.txt"}, &out, &err),
              2);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(err.starts_with(c.error)) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    std::string data;
    ASSERT_TRUE(ReadWholeFile(data_file, &data, &error));
    EXPECT_EQ(data, "the user's file\n");
  }
}

int Replay(std::vector<std::string> args, const ReplayLimits& limits,
           std::string* out, std::string* err) {
  args.insert(args.begin(), "cueva-replay");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::ostringstream o, e;
  int status =
      ReplayCommand(static_cast<int>(args.size()), argv.data(), o, e, limits);
  *out = o.str();
  *err = e.str();
  return status;
}

// A "game": a shell script that the test writes.
void WriteGame(const std::string& name, const std::string& body) {
  std::string error;
  ASSERT_TRUE(WriteWholeFile(name, "#!/bin/sh\n" + body, &error)) << error;
  fs::permissions(name, fs::perms::owner_all);
}

// A game that keeps writing: the wait still ends in time, and what is kept
// of its output stays within the limit, cut there with a note, status 2.
TEST(Replay, AGameThatKeepsWriting) {
  WorkingDir dir;
  std::string error;
  ASSERT_TRUE(WriteWholeFile("cave.dat", "", &error));
  ASSERT_TRUE(WriteWholeFile("script.txt", "uno\n", &error));
  const ReplayLimits kLimits = {std::chrono::milliseconds(300), 65536};
  // Never waits, never ends.
  WriteGame("yes.sh", "exec yes FLOOD\n");
  std::string out, err;
  EXPECT_EQ(Replay({"--game=./yes.sh", "cave.dat", "script.txt"}, kLimits, &out,
                   &err),
            2);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err,
            "cueva-replay: error: the game neither waited for a line nor "
            "ended within 0.3 seconds, after line 0 of script.txt\n");

  // Writes more than is kept, then waits for a line and ends.
  WriteGame(
      "flood.sh",
      "head -c 200000 /dev/zero | tr '\\0' x\nread line\necho \"[$line]\"\n");
  for (std::string record : {"", "t.txt"}) {
    SCOPED_TRACE(record);
    std::vector<std::string> args = {"--game=./flood.sh", "cave.dat",
                                     "script.txt"};
    if (!record.empty()) args.push_back("--record=" + record);
    EXPECT_EQ(Replay(args, kLimits, &out, &err), 2);
    std::string kept = out;
    if (!record.empty()) {
      ASSERT_TRUE(ReadWholeFile(record, &kept, &error)) << error;
    }
    EXPECT_EQ(kept, std::string(65536, 'x') +
                        "\n[cueva-replay: the transcript is cut here]\n");
    EXPECT_EQ(err,
              "cueva-replay: error: the game wrote more than 65536 bytes: "
              "the transcript is cut there\n");
  }
}

// What the terminal hands over of a line: not the end-of-input character,
// and of a line longer than its buffer, the first 4095 bytes and the line
// end.
TEST(Replay, WhatTheTerminalHandsOver) {
  const std::string kLong(kLongestLine, 'x');
  struct Case {
    std::string line, delivered;
  } cases[] = {
      {"uno\n", "uno\n"},
      {"u\x04no\n", "uno\n"},
      {"\x04\n", "\n"},
      {"uno", "uno"},
      {kLong + "\n", kLong + "\n"},
      {kLong + "yy\n", kLong + "\n"},
      {kLong + "\x04\n", kLong + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 10));
    EXPECT_EQ(DeliveredPart(c.line), c.delivered);
  }
}

// Lines the terminal does not hand over whole: one with the end-of-input
// character in its middle, which gives the end of input there and goes on;
// one longer than the terminal takes.  Each is taken, and the game goes on
// at the next line; the long one is shown as the terminal took it, and
// named.  (Each read of the game is echoed in brackets.)
TEST(Replay, LinesTheTerminalCuts) {
  WorkingDir dir;
  std::string error;
  ASSERT_TRUE(WriteWholeFile("cave.dat", "", &error));
  WriteGame("echo.sh",
            "while IFS= read -r line || [ -n \"$line\" ]; do\n"
            "  printf '[%s]\\n' \"${#line}\"\n"
            "done\n");
  const std::string kLong(5000, 'x');
  ASSERT_TRUE(WriteWholeFile("script.txt",
                             "uno\nd\x04os\n" + kLong + "\ntres\n", &error));
  const ReplayLimits kLimits = {std::chrono::seconds(20), kMostTranscript};
  std::string out, err;
  EXPECT_EQ(Replay({"--game=./echo.sh", "cave.dat", "script.txt"}, kLimits,
                   &out, &err),
            0);
  EXPECT_EQ(out, "uno\n[3]\nd\x04os\n[3]\n" + std::string(kLongestLine, 'x') +
                     "\n[4095]\ntres\n[4]\n");
  EXPECT_EQ(err,
            "cueva-replay: script.txt:3: longer than the terminal takes: only "
            "its first 4095 bytes were typed\n"
            "cueva-replay: script.txt ends after its line 4, and the game "
            "waited for another: it was given the end of input\n");
}

}  // namespace
}  // namespace cueva::tools
