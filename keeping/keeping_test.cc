// SPDX-License-Identifier: MIT
#include "keeping/keeping.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "console/pause.h"
#include "console/record_io.h"
#include "keeping/journal_format.h"
#include "keeping/sha256.h"
#include "testing/fake_platform.h"
#include "testing/test_util.h"

namespace cueva {
namespace {

using testing::PauseNotice;
using testing::RunToEnd;

const std::string kCave = "the cave's bytes";
const std::string kHeader = JournalHeader(Sha256Hex(kCave));

// A machine with the cave cave.dat and a folder sub.
struct Machine {
  FakePlatform platform;
  Machine() {
    platform.files["cave.dat"] = kCave;
    platform.paths["sub"] = PathKind::kDirectory;
  }
};

// What stops the start before the game: one line naming the file at fault,
// and every file left as it was, none made.  A journal is refused before
// the transcript is made, and the transcript before the journal is.
TEST(Keeping, RefusesBeforeAnythingIsMade) {
  struct Case {
    std::string what;
    KeepingFiles files;
    std::string data_file = "cave.dat";
    std::function<void(FakePlatform&)> set_up;  // empty: the machine as made
    std::string refusal;
  } cases[] = {
      {"a data file that is no regular file",
       {"j", ""},
       "fifo",
       [](FakePlatform& p) { p.paths["fifo"] = PathKind::kOther; },
       "cueva: fifo: a game is kept only with a data file that is a regular "
       "file"},
      {"a transcript that is the data file",
       {"", "cave.dat"},
       "cave.dat",
       {},
       "cueva: cave.dat: cannot keep the transcript: it is the data file or "
       "the journal"},
      {"a transcript that leads to the journal, neither made yet",
       {"j", "t"},
       "cave.dat",
       [](FakePlatform& p) { p.links["t"] = "j"; },
       "cueva: t: cannot keep the transcript: it is the data file or the "
       "journal"},
      {"a transcript in a folder that does not exist",
       {"j", "nada/t"},
       "cave.dat",
       [](FakePlatform& p) {
         p.refusals["nada/t"] = "No such file or directory";
       },
       "cueva: nada/t: cannot keep the transcript: No such file or "
       "directory"},
      {"a transcript that is a folder",
       {"", "sub"},
       "cave.dat",
       {},
       "cueva: sub: cannot keep the transcript: Is a directory"},
      {"a journal that is a folder",
       {"sub", "t"},
       "cave.dat",
       {},
       "cueva: sub: cannot keep the journal: Is a directory"},
      {"a journal that is no regular file",
       {"fifo", "t"},
       "cave.dat",
       [](FakePlatform& p) { p.paths["fifo"] = PathKind::kOther; },
       "cueva: fifo: cannot keep the journal: not a regular file"},
      {"a journal that cannot be written",
       {"j", "t"},
       "cave.dat",
       [](FakePlatform& p) {
         p.files["j"] = kHeader;
         p.refusals["j"] = "Permission denied";
       },
       "cueva: j: cannot keep the journal: Permission denied"},
      {"a journal of another cave",
       {"j", "t"},
       "cave.dat",
       [](FakePlatform& p) {
         p.files["j"] = JournalHeader(Sha256Hex("another cave"));
       },
       "cueva: j:1: a journal of another cave: the data file is not the one "
       "it was kept with"},
      {"no journal at all",
       {"j", "t"},
       "cave.dat",
       [](FakePlatform& p) { p.files["j"] = "Querido diario:\n"; },
       "cueva: j:1: not a journal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine machine;
    if (c.set_up) c.set_up(machine.platform);
    const std::map<std::string, std::string> before = machine.platform.files;
    Keeping keeping(machine.platform);
    EXPECT_EQ(keeping.Open(c.files, c.data_file), c.refusal);
    EXPECT_EQ(machine.platform.files, before);
    EXPECT_EQ(machine.platform.out + machine.platform.err, "");
  }
}

// A journal is kept by one game at a time: while one keeps it, another is
// refused; once it has ended, the next one keeps it.
TEST(Keeping, RefusesAJournalAnotherGameKeeps) {
  Machine machine;
  auto other = std::make_unique<Keeping>(machine.platform);
  ASSERT_EQ(other->Open({"j", ""}, "cave.dat"), std::nullopt);
  Keeping keeping(machine.platform);
  EXPECT_EQ(keeping.Open({"j", ""}, "cave.dat"),
            "cueva: j: cannot keep the journal: another game is keeping it");
  other.reset();
  Keeping next(machine.platform);
  EXPECT_EQ(next.Open({"j", ""}, "cave.dat"), std::nullopt);
}

// A data file that cannot be read leaves nothing to keep: the game starts
// and makes its own report, and no journal is made.
TEST(Keeping, KeepsNothingOfADataFileThatCannotBeRead) {
  for (bool missing : {true, false}) {
    SCOPED_TRACE(missing ? "missing" : "unreadable");
    Machine machine;
    if (!missing) machine.platform.refusals["cave.dat"] = "Permission denied";
    Keeping keeping(machine.platform);
    ASSERT_EQ(keeping.Open({"j", ""}, missing ? "nada.dat" : "cave.dat"),
              std::nullopt);
    EXPECT_EQ(&keeping.WrapRecordSide(machine.platform), &machine.platform);
    EXPECT_EQ(keeping.observer(), nullptr);
    EXPECT_FALSE(machine.platform.files.contains("j"));
  }
}

// A short game: the start pause, then one command line answered.
void ShortGame(RecordIo& io) {
  pause(io, "START");
  char line[20];
  io.Read(kInputUnit, kCommandLayout, nullptr, line);
  io.WriteLine("ok");
  io.EndNormally(0);
}

// What is kept of a short game at a terminal: the journal holds the lines
// read, the transcript the session, each in its file, and nothing is layered
// where nothing is kept.
TEST(Keeping, KeepsTheGameInItsFiles) {
  const std::string kSession =
      PauseNotice("START") + std::string(testing::kPausePrompt) + "go\n" +
      std::string(testing::kPauseResumed) + "uno\nok\n";
  const std::string kJournal = kHeader + "pause go\nline uno\n";
  struct Case {
    KeepingFiles files;
    std::map<std::string, std::string> kept;  // besides the cave
  } cases[] = {
      {{"", ""}, {}},
      {{"j", ""}, {{"j", kJournal}}},
      {{"", "t"}, {{"t", kSession}}},
      {{"j", "t"}, {{"j", kJournal}, {"t", kSession}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files.journal + " " + c.files.transcript);
    Machine machine;
    FakePlatform& platform = machine.platform;
    platform.stdin_bytes = "go\nuno\n";
    platform.stdin_terminal = true;
    Keeping keeping(platform);
    ASSERT_EQ(keeping.Open(c.files, "cave.dat"), std::nullopt);
    // Nothing is written before the game reads its first line.
    EXPECT_EQ(platform.files.size(), 1 + c.kept.size());
    for (const auto& [name, bytes] : c.kept) {
      EXPECT_EQ(platform.files[name], "") << name;
    }
    Platform& player_side = keeping.WrapPlayerSide(platform);
    Platform& game_side = keeping.WrapRecordSide(player_side);
    EXPECT_EQ(&player_side == &platform, c.files.transcript.empty());
    EXPECT_EQ(&game_side == &player_side, c.files.journal.empty());
    EXPECT_EQ(keeping.observer() == nullptr, c.kept.empty());
    RecordIo io(game_side);
    io.ConnectStandardUnits();
    io.set_input_observer(keeping.observer());
    ASSERT_TRUE(RunToEnd([&] { ShortGame(io); }));
    EXPECT_EQ(platform.out, "ok\n");
    std::map<std::string, std::string> kept = c.kept;
    kept["cave.dat"] = kCave;
    EXPECT_EQ(platform.files, kept);
  }
}

// A game kept in a journal ends with one line that says where it is kept
// and how to go on, after all the game wrote, when its player ended it:
// status 0 or 1, or the abnormal end after the end of the input.
TEST(Keeping, SaysWhereTheGameIsKeptAsItEnds) {
  const std::string kNote =
      "cueva: the game is kept in j; to go on with it: cueva --save j\n";
  struct Case {
    std::string what;
    std::string typed;
    int status;  // -1: the end of input before the command
    std::string go_on = "cueva --save j";
    bool said = true;
  } cases[] = {
      {"status 0", "go\nuno\n", 0},
      {"status 1", "go\nuno\n", 1},
      {"the end of the input", "go\n", -1},
      {"status 2", "go\nuno\n", 2, "cueva --save j", false},
      {"no line kept", "", 0, "cueva --save j", false},
      {"no command to go on", "go\nuno\n", 0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine machine;
    FakePlatform& platform = machine.platform;
    platform.stdin_bytes = c.typed;
    platform.stdin_terminal = true;
    Keeping keeping(platform);
    ASSERT_EQ(keeping.Open({"j", "", c.go_on}, "cave.dat"), std::nullopt);
    Platform& game_side =
        keeping.WrapRecordSide(keeping.WrapPlayerSide(platform));
    RecordIo io(game_side);
    io.ConnectStandardUnits();
    io.set_input_observer(keeping.observer());
    std::optional<ProcessEnded> ended = RunToEnd([&] {
      if (c.typed.empty()) io.EndNormally(c.status);
      pause(io, "START");
      char line[20];
      io.Read(kInputUnit, kCommandLayout, nullptr, line);
      io.WriteLine("ok");
      io.EndNormally(c.status);
    });
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->aborted, c.status == -1);
    EXPECT_EQ(platform.screen.ends_with(kNote), c.said) << platform.screen;
    EXPECT_EQ(platform.err.find("kept") != std::string::npos, c.said);
    if (c.said && c.status >= 0) {
      EXPECT_TRUE(platform.screen.ends_with("ok\n" + kNote));
    }
  }
}

}  // namespace
}  // namespace cueva
