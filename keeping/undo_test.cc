// SPDX-License-Identifier: MIT
#include "keeping/undo.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "keeping/journal_format.h"
#include "keeping/keeping.h"
#include "keeping/sha256.h"
#include "testing/fake_platform.h"

namespace cueva {
namespace {

const std::string kCave = "the cave's bytes";
const std::string kHeader = JournalHeader(Sha256Hex(kCave));

struct Undone {
  std::optional<std::string> refusal;
  std::string notice;
  std::string journal;  // the journal's bytes afterwards
  // j.undone's bytes afterwards; nullopt when it was not made.
  std::optional<std::string> undone = std::nullopt;
};

// Takes `count` lines back from the journal j holding `journal`, with
// j.undone holding `before` when that is given.
Undone TakeBackFrom(const std::string& journal, long count,
                    std::optional<std::string> before = std::nullopt) {
  FakePlatform platform;
  platform.files["j"] = journal;
  if (before) platform.files["j.undone"] = *before;
  std::string bytes;
  std::string error;
  std::unique_ptr<Store> store = platform.OpenJournalFile("j", &bytes, &error);
  JournalContents contents = ParseJournal(bytes, Sha256Hex(kCave));
  EXPECT_EQ(contents.status, JournalContents::Status::kOk);
  std::size_t stored = bytes.size();
  TakenBack taken =
      TakeBack(platform, "j", *store, bytes, count, contents, &stored);
  Undone result{taken.refusal, taken.notice, platform.files["j"]};
  if (platform.files.contains("j.undone")) {
    result.undone = platform.files["j.undone"];
  }
  if (!taken.refusal) {
    EXPECT_EQ(stored, result.journal.size());
    EXPECT_EQ(contents.complete, result.journal.size());
    EXPECT_EQ(ParseJournal(result.journal, Sha256Hex(kCave)).entries,
              contents.entries);
  }
  return result;
}

TEST(TakeBack, TheLastLinesGoToTheEndOfTheFileBeside) {
  const std::string kPlayed = kHeader + "pause go\nline no\nline A\nline B\n";
  struct Case {
    std::string what;
    std::string journal;
    long count;
    std::string left;  // the journal's lines left after its first
    std::string undone;
    std::optional<std::string> before = std::nullopt;
  } cases[] = {
      {"one line", kPlayed, 1, "pause go\nline no\nline A\n", "line B\n"},
      {"two lines", kPlayed, 2, "pause go\nline no\n", "line A\nline B\n"},
      {"every line", kPlayed, 4, "", "pause go\nline no\nline A\nline B\n"},
      // The answer that ended the program at a pause goes with the line
      // before it.
      {"a game that ended at a pause", kHeader + "pause go\nline A\npause G\n",
       1, "pause go\n", "line A\npause G\n"},
      {"a pause answered go counts", kHeader + "pause go\nline A\npause go\n",
       1, "pause go\nline A\n", "pause go\n"},
      {"an ending in the middle",
       kHeader + "pause go\nline A\npause G\npause go\nline B\n", 2,
       "pause go\nline A\npause G\n", "pause go\nline B\n"},
      // Added after the lines taken back before, a line cut short there
      // dropped first, and a line cut short in the journal dropped.
      {"after the lines taken back before", kPlayed, 1,
       "pause go\nline no\nline A\n", "line X\nline B\n",
       std::string("line X\n")},
      {"a line cut short beside", kPlayed, 1, "pause go\nline no\nline A\n",
       "line X\nline B\n", std::string("line X\nline Y")},
      {"a line cut short in the journal", kPlayed + "line C", 1,
       "pause go\nline no\nline A\n", "line B\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Undone undone = TakeBackFrom(c.journal, c.count, c.before);
    EXPECT_EQ(undone.refusal, std::nullopt);
    EXPECT_EQ(undone.journal, kHeader + c.left);
    EXPECT_EQ(undone.undone, c.undone);
  }
  EXPECT_EQ(TakeBackFrom(kPlayed, 1).notice,
            "cueva: j: 1 line taken back, kept at the end of j.undone\n");
  EXPECT_EQ(TakeBackFrom(kPlayed, 2).notice,
            "cueva: j: 2 lines taken back, kept at the end of j.undone\n");
}

TEST(TakeBack, RefusedItChangesNothing) {
  struct Case {
    std::string what;
    std::string journal;
    long count;
    std::string refusal;
  } cases[] = {
      {"more lines than the journal holds",
       kHeader + "pause go\nline A\npause G\n", 3,
       "cueva: j: cannot take back 3 lines: the journal holds 2 lines"},
      {"a journal of one line", kHeader + "pause go\n", 2,
       "cueva: j: cannot take back 2 lines: the journal holds 1 line"},
      {"a journal of no line", kHeader, 1,
       "cueva: j: cannot take back 1 line: the journal holds none"},
      {"a journal that ended at its first pause", kHeader + "pause G\n", 1,
       "cueva: j: cannot take back 1 line: the journal holds none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Undone undone = TakeBackFrom(c.journal, c.count);
    EXPECT_EQ(undone.refusal, c.refusal);
    EXPECT_EQ(undone.journal, c.journal);
    EXPECT_EQ(undone.undone, std::nullopt);
  }

  // The file beside refused.
  FakePlatform platform;
  platform.files["cave.dat"] = kCave;
  platform.files["j"] = kHeader + "pause go\nline A\n";
  platform.refusals["j.undone"] = "Permission denied";
  Keeping keeping(platform);
  EXPECT_EQ(keeping.Open({"j", "", "", 1}, "cave.dat"),
            "cueva: j.undone: cannot keep the lines taken back: Permission "
            "denied");
  EXPECT_EQ(platform.files["j"], kHeader + "pause go\nline A\n");
}

// Keeping takes the lines back once the journal is found good, says so,
// and the game resumes where they began; a journal not made yet is left
// unmade.
TEST(TakeBack, KeepingTakesThemBackBeforeTheGame) {
  FakePlatform platform;
  platform.files["cave.dat"] = kCave;
  platform.files["j"] = kHeader + "pause go\nline A\nline B\n";
  {
    Keeping keeping(platform);
    ASSERT_EQ(keeping.Open({"j", "", "", 1}, "cave.dat"), std::nullopt);
    EXPECT_EQ(keeping.RecentLines(5), (std::vector<std::string>{"A"}));
  }
  EXPECT_EQ(platform.err,
            "cueva: j: 1 line taken back, kept at the end of j.undone\n");
  EXPECT_EQ(platform.files["j"], kHeader + "pause go\nline A\n");

  Keeping unmade(platform);
  EXPECT_EQ(unmade.Open({"new.journal", "", "", 1}, "cave.dat"),
            "cueva: new.journal: cannot take back 1 line: the journal holds "
            "none");
  EXPECT_FALSE(platform.files.contains("new.journal"));
}

}  // namespace
}  // namespace cueva
