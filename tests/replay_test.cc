// SPDX-License-Identifier: MIT
// cueva-replay as an author runs it: a small cave played with a script, its
// transcript shown, recorded and held against a record; the differences it
// shows; a script that runs out or runs over; the game named with --game; a
// cave the game rejects; a journal of cueva --save played as a script and
// turned into one; and the skeleton of cueva-build --new played to its
// ending.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "keeping/journal_format.h"
#include "keeping/sha256.h"
#include "testing/test_util.h"
#include "tests/child_process.h"
#include "tests/walkthrough.h"
#include "tools/lib/temp_dir.h"

namespace cueva::e2e {
namespace {

namespace fs = std::filesystem;
using cueva::testing::DataText;
using cueva::testing::kPausePrompt;
using cueva::testing::kPauseResumed;
using cueva::testing::PauseNotice;

// Location 1 leads north to the ending, forced location 79, which starts a
// new game.
std::string EndingCave() {
  return DataText()
      .Section(6)
      .Text(65, "QUIERES INSTRUCCIONES?")
      .End()
      .Section(1)
      .Text(1, "ENTRADA")
      .Text(79, "FIN")
      .End()
      .Section(3)
      .Travel(1, 79, {2})
      .Travel(79, 305, {1})
      .End()
      .Section(4)
      .Word(2, "N")
      .Word(-1, "")
      .Section(0)
      .str();
}

std::string Pause(std::string_view text, std::string_view answer) {
  return PauseNotice(text) + std::string(kPausePrompt) + std::string(answer) +
         (answer == "go\n" ? std::string(kPauseResumed) : "STOP\n");
}

// The whole game: the start pause, no instructions, north to the ending, a
// new game, north again, and the last pause answered otherwise.
const std::string kScript = "go\nno\nN\ngo\ngo\nno\nN\nfin\n";
std::string Transcript() {
  std::string turn =
      "QUIERES INSTRUCCIONES?\n\n\nno\nENTRADA\n\n\nN\nFIN\n\n\n";
  return Pause(" INICIO  ", "go\n") + turn + Pause("FIN DE JUEGO", "go\n") +
         Pause(" INICIO  ", "go\n") + turn + Pause("FIN DE JUEGO", "fin\n");
}

class ReplayDir {
 public:
  ReplayDir() : temp_("cueva-replay-test") {
    Write("cave.dat", EndingCave());
    Write("script.txt", kScript);
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(temp_.path() / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    return ReadFile(temp_.path() / name);
  }
  Played Replay(std::vector<std::string> args) const {
    return RunTool(CUEVA_REPLAY_BINARY, std::move(args));
  }
  Played RunTool(const std::string& program,
                 std::vector<std::string> args) const {
    ChildOptions options;
    options.program = program;
    options.args = std::move(args);
    options.directory = temp_.path().string();
    options.timeout = std::chrono::seconds(60);
    return RunToEnd(options);
  }
  const fs::path& path() const { return temp_.path(); }

 private:
  TempDir temp_;
};

TEST(Replay, ShowsRecordsAndExpectsTheTranscript) {
  ReplayDir dir;
  Played shown = dir.Replay({"cave.dat", "script.txt"});
  EXPECT_EQ(shown.ending.status, 0);
  EXPECT_EQ(shown.out, Transcript());
  EXPECT_EQ(shown.err, "");

  Played recorded = dir.Replay({"cave.dat", "script.txt", "--record", "t.txt"});
  EXPECT_EQ(recorded.ending.status, 0);
  EXPECT_EQ(recorded.out, "");
  EXPECT_EQ(dir.Read("t.txt"), Transcript());

  Played same = dir.Replay({"--expect=t.txt", "cave.dat", "script.txt"});
  EXPECT_EQ(same.ending.status, 0);
  EXPECT_EQ(same.out, "");
  EXPECT_EQ(same.err, "");
}

// The journal that cueva --save keeps of kScript played on `cave`: the
// last pause's answer kept up to its first wrong byte.
std::string JournalOf(const std::string& cave) {
  const JournalEntry entries[] = {
      {InputReader::kPause, "go"}, {InputReader::kRecord, "no"},
      {InputReader::kRecord, "N"}, {InputReader::kPause, "go"},
      {InputReader::kPause, "go"}, {InputReader::kRecord, "no"},
      {InputReader::kRecord, "N"}, {InputReader::kPause, "f"},
  };
  std::string journal = JournalHeader(Sha256Hex(cave));
  for (const JournalEntry& e : entries) journal += JournalLine(e);
  return journal;
}
const std::string kJournalScript = "go\nno\nN\ngo\ngo\nno\nN\nf\n";
std::string JournalTranscript() {
  std::string t = Transcript();
  return t.replace(t.rfind("fin\n"), 4, "f\n");
}

// A journal is a script: its lines are typed, whatever cave it was kept
// with, and a note says when that is not the cave played as it is now.
TEST(Replay, PlaysAJournal) {
  ReplayDir dir;
  dir.Write("j.journal", JournalOf(EndingCave()));
  Played same = dir.Replay({"cave.dat", "j.journal"});
  EXPECT_EQ(same.ending.status, 0);
  EXPECT_EQ(same.out, JournalTranscript());
  EXPECT_EQ(same.err, "");

  std::string changed = EndingCave();
  changed.replace(changed.find("ENTRADA"), 7, "PUERTA");
  dir.Write("changed.dat", changed);
  Played other = dir.Replay({"changed.dat", "j.journal"});
  EXPECT_EQ(other.ending.status, 0);
  std::string expected = JournalTranscript();
  for (std::size_t at;
       (at = expected.find("\nENTRADA\n")) != std::string::npos;) {
    expected.replace(at, 9, "\nPUERTA\n");
  }
  EXPECT_EQ(other.out, expected);
  EXPECT_EQ(other.err,
            "cueva-replay: note: j.journal was kept with another cave, or "
            "with changed.dat before it changed: its lines are typed as they "
            "are\n");

  // Lines the game does not read are named by their line of the journal.
  dir.Write("long.journal", JournalOf(EndingCave()) + "line N\n");
  Played longer = dir.Replay({"cave.dat", "long.journal"});
  EXPECT_EQ(longer.err,
            "cueva-replay: the game ended before line 10 of long.journal\n");
}

// --record from a journal writes the script beside the transcript, and
// the two are a test: the script played holds to the transcript.
TEST(Replay, RecordsAJournalAsATest) {
  ReplayDir dir;
  dir.Write("j.journal", JournalOf(EndingCave()));
  Played run = dir.Replay({"cave.dat", "j.journal", "--record", "j.expected"});
  EXPECT_EQ(run.ending.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(dir.Read("j.txt"), kJournalScript);
  EXPECT_EQ(dir.Read("j.expected"), JournalTranscript());
  Played test = dir.Replay({"cave.dat", "j.txt", "--expect", "j.expected"});
  EXPECT_EQ(test.ending.status, 0);
  EXPECT_EQ(test.out, "");
  EXPECT_EQ(test.err, "");
}

// What --record from a journal refuses, and a journal that does not parse:
// status 2, one line, nothing played and nothing written.
TEST(Replay, RefusesWhatAJournalWouldWriteOver) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"cave.dat", "j.journal", "--record", "-"},
       "cueva-replay: error: --record - with a journal: the script it writes "
       "is named after the transcript, which needs a file name\n"},
      {{"cave.dat", "j.journal", "--record", "t.txt"},
       "t.txt: error: cannot be written: it is the transcript; name the "
       "transcript with another extension\n"},
      {{"j.txt", "j.journal", "--record", "j.expected"},
       "j.txt: error: cannot be written: it is also the input j.txt\n"},
      {{"cave.dat", "bad.journal"},
       "cueva-replay: error: bad.journal:3: not a line of a journal\n"},
  };
  for (const Case& c : cases) {
    ReplayDir dir;
    dir.Write("j.journal", JournalOf(EndingCave()));
    dir.Write("j.txt", EndingCave());
    dir.Write("bad.journal", JournalHeader(Sha256Hex("")) + "pause go\nN\n");
    Played run = dir.Replay(c.args);
    EXPECT_EQ(run.ending.status, 2) << c.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(dir.Read("j.txt"), EndingCave());
    EXPECT_FALSE(fs::exists(dir.path() / "j.expected"));
    EXPECT_FALSE(fs::exists(dir.path() / "t.txt"));
  }
}

// A transcript that differs: the hunks of the lines that differ, and status
// 1.  Here the record has another description of the entrance.
TEST(Replay, ShowsTheDifferences) {
  ReplayDir dir;
  std::string other = Transcript();
  other.replace(other.find("\nENTRADA\n"), 9, "\nSALIDA\n");
  dir.Write("t.txt", other);
  Played run = dir.Replay({"cave.dat", "script.txt", "-e", "t.txt"});
  EXPECT_EQ(run.ending.status, 1);
  EXPECT_EQ(run.out,
            "--- t.txt\n+++ this replay\n"
            "@@ -5,7 +5,7 @@\n"
            " \n \n no\n-SALIDA\n+ENTRADA\n \n \n N\n");
  EXPECT_EQ(run.err, "");
}

// A script that misses a line: the game reads the next one in its place, and
// at the end it waits for one more and is given the end of input; the
// difference shows where.
TEST(Replay, AScriptThatMissesALine) {
  ReplayDir dir;
  dir.Write("t.txt", Transcript());
  dir.Write("short.txt", "go\nN\n");  // the instructions question unanswered
  Played run = dir.Replay({"cave.dat", "short.txt", "--expect", "t.txt"});
  EXPECT_EQ(run.ending.status, 1);
  EXPECT_TRUE(
      run.out.starts_with("--- t.txt\n+++ this replay\n@@ -4,31 +4,11 "
                          "@@\n QUIERES INSTRUCCIONES?\n \n \n-no\n"
                          "-ENTRADA\n"))
      << run.out;
  EXPECT_NE(run.out.find("+fmt: end of file\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.err,
            "cueva-replay: short.txt ends after its line 2, and the game "
            "waited for another: it was given the end of input\n"
            "cueva-replay: the game was ended by signal 6\n");
}

// A script with lines after the game's end: they are not typed.
TEST(Replay, AScriptLongerThanTheGame) {
  ReplayDir dir;
  dir.Write("long.txt", kScript + "N\nN\n");
  Played run = dir.Replay({"cave.dat", "long.txt"});
  EXPECT_EQ(run.ending.status, 0);
  EXPECT_EQ(run.out, Transcript());
  EXPECT_EQ(run.err,
            "cueva-replay: the game ended before line 9 of long.txt\n");
}

// A cave source is compiled first; one with an error is not played.
TEST(Replay, PlaysACaveSource) {
  ReplayDir dir;
  dir.Write("cave.cave",
            "message INSTRUCTIONS_QUESTION: ¿Quieres instrucciones?\n"
            "vocabulary\n  motion N: N\n"
            "location entrada = 1\n  long: Entrada\n  N -> fin\n"
            "location fin = 79\n  long: Fin\n  ANY -> NEW_GAME\n");
  Played run = dir.Replay({"cave.cave", "script.txt"});
  EXPECT_EQ(run.ending.status, 0);
  std::string expected = Transcript();
  expected.replace(expected.find("QUIERES"), 7, "\xA8QUIERES");
  expected.replace(expected.rfind("QUIERES"), 7, "\xA8QUIERES");
  EXPECT_EQ(run.out, expected);

  // Played in UTF-8: the script typed, and the transcript shown, in UTF-8.
  Played utf8 = dir.Replay({"cave.cave", "script.txt", "--encoding=utf-8"});
  EXPECT_EQ(utf8.ending.status, 0);
  std::string inverted = Transcript();
  inverted.replace(inverted.find("QUIERES"), 7, "\xC2\xBFQUIERES");
  inverted.replace(inverted.rfind("QUIERES"), 7, "\xC2\xBFQUIERES");
  EXPECT_EQ(utf8.out, inverted);

  dir.Write("bad.cave", "location entrada = 1\n  N -> fin\n");
  Played bad = dir.Replay({"bad.cave", "script.txt"});
  EXPECT_EQ(bad.ending.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err,
            "bad.cave:2:3: error: no motion named N: the vocabulary declares "
            "motions (motion N: WORDS)\n"
            "bad.cave:2:8: error: no location named fin\n");
}

TEST(Replay, CommandLine) {
  ReplayDir dir;
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"cave.dat"},
       "cueva-replay: missing SCRIPT\nTry 'cueva-replay --help' for more "
       "information.\n"},
      {{"cave.dat", "script.txt", "-e", "a", "-r", "b"},
       "cueva-replay: --expect and --record exclude each other\nTry "
       "'cueva-replay --help' for more information.\n"},
      {{"cave.dat", "nada.txt"},
       "nada.txt: error: cannot be read: No such file or directory\n"},
      {{"nada.dat", "script.txt"},
       "nada.dat: error: cannot be read: No such file or directory\n"},
      {{"cave.dat", "script.txt", "--expect", "nada.txt"},
       "nada.txt: error: cannot be read: No such file or directory\n"},
      {{"cave.dat", "script.txt", "--encoding=latin1"},
       "cueva-replay: invalid argument 'latin1' for '--encoding' (utf-8 or "
       "cp850)\nTry 'cueva-replay --help' for more information.\n"},
      {{"cave.dat", "script.txt", "--game=./nada"},
       "cueva-replay: error: ./nada: No such file or directory\n"},
      {{"cave.dat", "script.txt", "--game="},
       "cueva-replay: --game needs a command\nTry 'cueva-replay --help' for "
       "more information.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    Played run = dir.Replay(c.args);
    EXPECT_EQ(run.ending.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
}

// The game that --game names plays the script.
TEST(Replay, PlaysTheGameItIsGiven) {
  ReplayDir dir;
  Played run = dir.Replay({"--game=" CUEVA_BINARY, "cave.dat", "script.txt"});
  EXPECT_EQ(run.ending.status, 0);
  EXPECT_EQ(run.out, Transcript());
  EXPECT_EQ(run.err, "");
}

// A cave the game rejects: the transcript shows the game's report, and
// cueva-replay says that no line was typed and how the game ended.
TEST(Replay, ReportsTheStatusOfAGameThatRejectsTheCave) {
  ReplayDir dir;
  dir.Write("bad.dat", DataText()
                           .Section(6)
                           .Text(65, "QUIERES INSTRUCCIONES?")
                           .Text(101, "FUERA")
                           .End()
                           .Section(0)
                           .str());
  Played run = dir.Replay({"bad.dat", "script.txt"});
  EXPECT_EQ(run.ending.status, 0);
  EXPECT_EQ(run.out, "bad.dat:3: message number 101 outside 1 to 100\n");
  EXPECT_EQ(run.err,
            "cueva-replay: the game ended before line 1 of script.txt\n"
            "cueva-replay: the game ended with status 2\n");
}

// The skeleton of cueva-build --new plays to its ending with its own
// walkthrough: the summit, the pause of the end, answered so that the game
// stops.
TEST(Replay, SkeletonPlaysToItsEnding) {
  ReplayDir dir;
  Played made = dir.RunTool(CUEVA_BUILD_BINARY, {"--new", "micueva"});
  ASSERT_EQ(made.ending.status, 0) << made.err;
  Played run = dir.Replay({"micueva/cueva.cave", "micueva/walkthrough.txt"});
  EXPECT_EQ(run.ending.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("SALES A LA LUZ DEL D\xD6"
                         "A."),
            std::string::npos)
      << run.out;
  EXPECT_TRUE(run.out.ends_with(Pause("FIN DE JUEGO", "fin\n"))) << run.out;
}

}  // namespace
}  // namespace cueva::e2e
