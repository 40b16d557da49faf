// SPDX-License-Identifier: MIT
// Keeping a game: the game played with --save as a player plays it at a
// terminal, killed at any point and resumed from its journal; journals cut
// short, journals refused, and the transcript.
//
// The kill-and-resume cases play the walkthrough's lines (tests/walkthrough):
// killed with SIGKILL after k lines, the game resumed from its journal with
// the rest must first show where it stands, as the whole session's own
// output and typed lines before line k make it (ViewAt), then write exactly
// what the whole session wrote after line k, and leave the same journal.

#include "tests/save.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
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
using cueva::testing::kEndOfInput;
using cueva::testing::KeptLine;
using cueva::testing::kPausePrompt;
using cueva::testing::kPauseResumed;
using cueva::testing::PauseNotice;

TEST(Save, KeepsTheGameThroughAKill) {
  const Walkthrough& whole = Whole();
  ASSERT_EQ(LineCopies(whole.journal).size(), whole.lines.size() + 1);
  const std::size_t n = whole.lines.size();
  struct Case {
    std::string name;
    std::size_t k;  // lines read when the game is killed
    // The pause the game waits at then, which it shows again on resuming.
    std::string pause = "";
    // When not empty, standard output is the terminal, and the game is
    // killed as soon as this shows there: while it writes what line k made
    // it write.
    std::string writing = "";
  } cases[] = {
      {"at the start pause", 0},
      {"at the instructions question", 1},
      {"after the instructions", 2},
      {"in the first rooms", 11},
      {"writing a long description", 12, "",
       "ANTE LA BOCA DE LA CUEVA POR DONDE EL ARROYO"},
      {"deep in the cave", 100},
      {"at the knife's pause", Go(2) - 1, "PAUSE  GAMES OVER "},
      {"right after it", Go(2)},
      {"at the end of the game", Go(3) - 1, "PAUSE  FIN DE JUEGO "},
      {"at the new game's start pause", Go(4) - 1, PauseNotice(" INICIO  ")},
      {"in the new game", Go(4) + 6},
      {"at the fall in the dark", Go(5) - 1, "PAUSE  FIN DE JUEGO "},
      {"at the last pause", n - 1, "PAUSE  FIN DE JUEGO "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dir dir;
    const std::vector<std::string> args = {"--save", "game.jnl"};
    {
      ChildProcess child(dir.Options(
          args, c.writing.empty() ? Output::kPipe : Output::kTerminal));
      ASSERT_TRUE(child.WaitUntilBlocked(PauseNotice(" INICIO  ") +
                                         std::string(kPausePrompt)));
      if (c.writing.empty()) {
        ASSERT_TRUE(TypeLines(child, whole.lines, 0, c.k));
      } else {
        ASSERT_TRUE(TypeLines(child, whole.lines, 0, c.k - 1));
        child.Type(whole.lines[c.k - 1]);
        ASSERT_TRUE(child.WaitForTerminal(c.writing));
      }
      child.Signal(SIGKILL);
      EXPECT_TRUE(KilledBy(child.Finish(), SIGKILL));
    }
    // Nothing the game had read is lost.  (A journal gets its first line
    // with its first line read.)
    ASSERT_EQ(ReadFile(dir / "game.jnl"), c.k == 0 ? "" : JournalOf(c.k));

    Played resumed = PlayLines(dir.Options(args), kStarted, whole.lines, c.k,
                               whole.lines.size());
    EXPECT_TRUE(ExitedWith(resumed.ending, 0));
    Played expected = ResumedAfter(c.k, whole.out, whole.err);
    if (!c.pause.empty()) {
      // Shown before anything is read: the last of standard error before
      // what follows line k.
      std::size_t rest = whole.err.size() - Waiting(c.k).err + kKept.size();
      ASSERT_GE(resumed.err.size(), rest);
      std::string shown = resumed.err.substr(0, resumed.err.size() - rest);
      EXPECT_TRUE(shown.ends_with(kPausePrompt)) << shown;
      EXPECT_TRUE(shown.substr(shown.rfind("PAUSE ")).starts_with(c.pause))
          << shown;
    }
    EXPECT_TRUE(SameBytes(resumed.out, expected.out)) << "standard output";
    EXPECT_TRUE(SameBytes(resumed.err, expected.err)) << "standard error";
    EXPECT_EQ(ReadFile(dir / "game.jnl"), whole.journal);
  }
}

// A journal that ends at a pause answered otherwise than "go" goes on at
// that pause, asked again; the answer that ended the program stays in the
// journal.
TEST(Save, ResumesAtThePauseThatEndedIt) {
  const Walkthrough& whole = Whole();
  struct Case {
    std::size_t k;  // lines read before the pause
    std::string answer;
    std::string kept;  // the answer's line in the journal
  } cases[] = {
      {0, "\n", "pause\n"},
      {Go(2) - 1, "GO\n", "pause G\n"},
      {Go(3) - 1, "go on\n", "pause go\\x20\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    Dir dir;
    const std::vector<std::string> args = {"--save", "game.jnl"};
    Played ended =
        PlayLines(dir.Options(args), kStarted, whole.lines, 0, c.k, c.answer);
    EXPECT_TRUE(ExitedWith(ended.ending, 0));
    EXPECT_TRUE(
        ended.err.ends_with(std::string(kPausePrompt) + "STOP\n" + kKept));
    ASSERT_EQ(ReadFile(dir / "game.jnl"), JournalOf(c.k) + c.kept);

    Played resumed = PlayLines(dir.Options(args), kStarted, whole.lines, c.k,
                               whole.lines.size());
    EXPECT_TRUE(ExitedWith(resumed.ending, 0));
    Played expected = ResumedAfter(c.k, whole.out, whole.err);
    EXPECT_TRUE(SameBytes(resumed.out, expected.out));
    EXPECT_TRUE(SameBytes(resumed.err, expected.err));
    std::vector<std::string> journal = LineCopies(whole.journal);
    EXPECT_EQ(ReadFile(dir / "game.jnl"),
              LineRange(journal, 0, c.k + 1) + c.kept +
                  LineRange(journal, c.k + 1, journal.size()));
  }
}

// A journal cut at any byte, as a crash may leave it, resumes from its last
// complete line, and the game goes on to the same journal as if nothing had
// happened.
TEST(Save, ResumesAJournalCutAtAnyByte) {
  const Walkthrough& whole = Whole();
  constexpr std::size_t kSession = 4;  // go, SI, ESCUCHAR, INVENTARIO
  const std::string sample = JournalOf(kSession);
  const std::string header = LineCopies(sample)[0];
  Played uncut =
      PlayLines(Dir().Options({}), kStarted, whole.lines, 0, kSession, "\x04");

  for (std::size_t cut = 0; cut <= sample.size(); ++cut) {
    SCOPED_TRACE(cut);
    Dir dir;
    WriteFile(dir / "game.jnl", sample.substr(0, cut));
    // The game's lines whole in the cut journal, after its first line.
    std::size_t ends = 0;
    for (std::size_t i = 0; i < cut; ++i) ends += sample[i] == '\n';
    std::size_t kept = ends == 0 ? 0 : ends - 1;

    Played resumed = PlayLines(dir.Options({"--save", "game.jnl"}), kStarted,
                               whole.lines, kept, kSession, "\x04");
    EXPECT_TRUE(KilledBy(resumed.ending, SIGABRT));
    Played expected = ResumedAfter(kept, uncut.out, uncut.err);
    EXPECT_EQ(resumed.out, expected.out);
    EXPECT_EQ(resumed.err, expected.err);
    EXPECT_EQ(ReadFile(dir / "game.jnl"), sample);
  }
}

// However the player ends a kept game, its last line on standard error
// says where it is kept and how to go on, after the game's own last line:
// a pause answered otherwise than "go", an interrupt, a termination
// request.  Started by make play, the line says make play.
TEST(Save, SaysWhereTheGameIsKeptAfterItsLastLine) {
  struct Case {
    std::string name;
    int signal;        // sent once "go" is read; 0: none, "GO" is typed
    std::string last;  // the game's own last line
    std::vector<std::string> environment = {};
    std::string kept = kKept;
  } cases[] = {
      {"a pause answered GO", 0, "STOP\n"},
      {"an interrupt", SIGINT, "Interrupt\n"},
      {"a termination request", SIGTERM, "Killed\n"},
      {"started by make play",
       SIGINT,
       "Interrupt\n",
       {"CUEVA_MAKE_PLAY=/src/cueva/data/grudat31.dat"},
       KeptLine("game.jnl", "make play JOURNAL=game.jnl")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dir dir;
    ChildOptions options = dir.Options({"--save", "game.jnl"});
    options.environment = c.environment;
    ChildProcess child(options);
    ASSERT_TRUE(child.WaitUntilBlocked(kPausePrompt));
    if (c.signal == 0) {
      child.Type("GO\n");
    } else {
      ASSERT_TRUE(child.TypeAndWait("go\n"));
      child.Signal(c.signal);
    }
    Ending ending = child.Finish();
    EXPECT_TRUE(ExitedWith(ending, c.signal == 0 ? 0 : 1));
    EXPECT_TRUE(child.err().ends_with(c.last + c.kept)) << child.err();
  }
}

// --undo=N takes the journal's last N lines back, keeps them at the end of
// the file beside it, and resumes where they began: played from there, the
// game is the whole game again.  The answer that ended the program at a
// pause goes with the line before it.
TEST(Save, UndoResumesBeforeTheLinesTakenBack) {
  const Walkthrough& whole = Whole();
  struct Case {
    std::string name;
    std::size_t k;       // lines read before the game ends
    std::string ending;  // what ends it: an answer to a pause, or Ctrl-D
    std::string undo;
    std::size_t back;  // the walkthrough's lines taken back
  } cases[] = {
      {"one line", 40, "\x04", "--undo", 1},
      {"three lines", 40, "\x04", "--undo=3", 3},
      {"at a pause answered otherwise", Go(2) - 1, "GO\n", "--undo", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dir dir;
    PlayLines(dir.Options({"--save", "game.jnl"}), kStarted, whole.lines, 0,
              c.k, c.ending);
    const std::string before = ReadFile(dir / "game.jnl");
    const std::size_t from = c.k - c.back;

    Played resumed = PlayLines(dir.Options({c.undo, "--save", "game.jnl"}),
                               kStarted, whole.lines, from, whole.lines.size());
    EXPECT_TRUE(ExitedWith(resumed.ending, 0));
    EXPECT_TRUE(resumed.err.starts_with(
        "cueva: game.jnl: " + std::to_string(c.back) +
        (c.back == 1 ? " line" : " lines") +
        " taken back, kept at the end of game.jnl.undone\n"))
        << resumed.err;
    EXPECT_TRUE(
        resumed.out.ends_with(whole.out.substr(whole.out.size() - 500)));
    EXPECT_EQ(ReadFile(dir / "game.jnl"), whole.journal);
    EXPECT_EQ(ReadFile(dir / "game.jnl.undone"),
              before.substr(JournalOf(from).size()));
  }
}

// Journals that cannot be kept: one line naming the journal (and the line at
// fault), status 2, nothing played, and the file as it was.
TEST(Save, RefusesBadJournals) {
  const Walkthrough& whole = Whole();
  const std::string header = LineCopies(whole.journal)[0];
  const std::string other = JournalHeader(Sha256Hex("another cave"));
  struct Case {
    std::string name;
    std::optional<std::string> journal;  // nullopt: no such file
    std::string message;
    fs::perms file = fs::perms::owner_read | fs::perms::owner_write;
    fs::perms dir = fs::perms::owner_all;
  } cases[] = {
      {"another cave", other + "pause go\nline SI\n",
       "cueva: game.jnl:1: a journal of another cave: the data file is not "
       "the one it was kept with\n"},
      {"another version", "cueva journal 2 sha256:" + header.substr(23),
       "cueva: game.jnl:1: a journal of version 2, and this program reads "
       "version 1\n"},
      {"not a journal", "Querido diario:\nhoy fui a la cueva.\n",
       "cueva: game.jnl:1: not a journal\n"},
      {"a line that does not parse", header + "pause go\nline SI\nsalta\n",
       "cueva: game.jnl:4: not a line of a journal\n"},
      {"a bad escape", header + "pause go\nline S\\I\n",
       "cueva: game.jnl:3: not a line of a journal\n"},
      {"a cut line that cannot parse", header + "pause go\nlin\\",
       "cueva: game.jnl:3: not a line of a journal\n"},
      {"a command where the game pauses", header + "line go\n",
       "cueva: game.jnl:2: the game asks for a pause answer here\n"},
      {"a pause answer where the game reads a command",
       header + "pause go\npause go\n",
       "cueva: game.jnl:3: the game asks for a command line here\n"},
      {"a file that cannot be written", header + "pause go\n",
       "cueva: game.jnl: cannot keep the journal: Permission denied\n",
       fs::perms::owner_read},
      {"a file that cannot be created", std::nullopt,
       "cueva: game.jnl: cannot keep the journal: Permission denied\n",
       fs::perms::owner_read | fs::perms::owner_write,
       fs::perms::owner_read | fs::perms::owner_exec},
  };
  std::string unmade;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A mode taken away holds only for an unprivileged child.
    const bool unprivileged = c.file != Case{}.file || c.dir != Case{}.dir;
    if (unprivileged && !WhyNoUnprivilegedChild().empty()) {
      unmade += (unmade.empty() ? "" : ", ") + c.name;
      continue;
    }
    Dir dir;
    if (c.journal) WriteFile(dir / "game.jnl", *c.journal);
    ChildOptions options = dir.Options({"--save", "game.jnl"});
    options.unprivileged = unprivileged;
    if (unprivileged && ::geteuid() == 0) {
      ASSERT_EQ(::chown(dir.path().c_str(), kNobody, kNobody), 0);
      if (c.journal) {
        ASSERT_EQ(::chown((dir / "game.jnl").c_str(), kNobody, kNobody), 0);
      }
    }
    if (c.journal) fs::permissions(dir / "game.jnl", c.file);
    fs::permissions(dir.path(), c.dir);
    ChildProcess child(options);
    Ending ending = child.Finish();
    EXPECT_TRUE(ExitedWith(ending, 2));
    EXPECT_EQ(child.err(), c.message);
    EXPECT_EQ(child.out(), "");
    fs::permissions(dir.path(), fs::perms::owner_all);
    if (c.journal) {
      EXPECT_EQ(ReadFile(dir / "game.jnl"), *c.journal);
    } else {
      EXPECT_FALSE(fs::exists(dir / "game.jnl"));
    }
  }
  if (!unmade.empty()) {
    GTEST_SKIP() << "not made: " << unmade << ": " << WhyNoUnprivilegedChild();
  }
}

// A journal plays only the cave it was kept with, whatever its name: a
// changed copy of the cave is another cave.
TEST(Save, BelongsToItsCave) {
  Dir dir;
  const std::string cave = ReadFile(dir / "grudat31.dat");
  WriteFile(dir / "copy.dat", cave);
  std::string changed = cave;
  changed[changed.rfind('E')] = 'e';
  WriteFile(dir / "changed.dat", changed);
  // The start pause answered, the instructions declined.
  Played kept = PlayLines(dir.Options({"-s", "game.jnl"}), kStarted,
                          {"go\n", "no\n"}, 0, 2, "\x04");
  EXPECT_TRUE(KilledBy(kept.ending, SIGABRT));
  const std::string journal = ReadFile(dir / "game.jnl");

  ChildProcess refused(dir.Options({"-s", "game.jnl", "changed.dat"}));
  EXPECT_TRUE(ExitedWith(refused.Finish(), 2));
  EXPECT_EQ(refused.err(),
            "cueva: game.jnl:1: a journal of another cave: the data file is "
            "not the one it was kept with\n");
  EXPECT_EQ(ReadFile(dir / "game.jnl"), journal);

  // The copy is the same cave: the game resumes at the first place, and
  // shows the short game again, each typed line where it was typed: "go"
  // before the instructions question (one text entry), "no" after it.
  Played resumed = PlayLines(dir.Options({"--save=game.jnl", "copy.dat"}),
                             kStarted, {}, 0, 0, "\x04");
  EXPECT_TRUE(KilledBy(resumed.ending, SIGABRT));
  std::size_t question = kept.out.find("\n\n\n") + 3;
  EXPECT_EQ(resumed.out, "go\n" + kept.out.substr(0, question) + "no\n" +
                             kept.out.substr(question));
  ASSERT_TRUE(kept.err.ends_with(kKept));
  EXPECT_EQ(resumed.err, kept.err.substr(0, kept.err.size() - kKept.size()) +
                             KeptIn("game.jnl", " copy.dat"));
  EXPECT_EQ(ReadFile(dir / "game.jnl"), journal);
}

// Each option wants the name of a file.
TEST(Save, NeedsAFileName) {
  for (std::string option : {"save", "transcript"}) {
    SCOPED_TRACE(option);
    Dir dir;
    ChildProcess child(dir.Options({"--" + option + "="}));
    EXPECT_TRUE(ExitedWith(child.Finish(), 2));
    EXPECT_EQ(child.err(), "cueva: --" + option +
                               " needs the name of a file\nTry 'cueva "
                               "--help' for more information.\n");
  }
}

// A FIFO has no bytes to fingerprint without taking them from the game.
TEST(Save, RefusesADataFileThatIsNoRegularFile) {
  Dir dir;
  fs::remove(dir / "grudat31.dat");
  ASSERT_EQ(::mkfifo((dir / "grudat31.dat").c_str(), 0600), 0);
  ChildProcess child(dir.Options({"--save", "game.jnl"}));
  EXPECT_TRUE(ExitedWith(child.Finish(), 2));
  EXPECT_EQ(child.err(),
            "cueva: grudat31.dat: a game is kept only with a data file that "
            "is a regular file\n");
  EXPECT_FALSE(fs::exists(dir / "game.jnl"));
}

// The transcript never writes into the cave or the journal.
TEST(Save, RefusesATranscriptThatIsTheCaveOrTheJournal) {
  for (std::string name : {"grudat31.dat", "game.jnl"}) {
    SCOPED_TRACE(name);
    Dir dir;
    WriteFile(dir / "game.jnl", LineCopies(Whole().journal)[0]);
    const std::string cave = ReadFile(dir / "grudat31.dat");
    ChildProcess child(
        dir.Options({"--save", "game.jnl", "--transcript", name}));
    EXPECT_TRUE(ExitedWith(child.Finish(), 2));
    EXPECT_EQ(child.err(), "cueva: " + name +
                               ": cannot keep the transcript: it is the data "
                               "file or the journal\n");
    EXPECT_EQ(ReadFile(dir / "grudat31.dat"), cave);
    EXPECT_EQ(ReadFile(dir / "game.jnl"), LineCopies(Whole().journal)[0]);
  }
}

// A refused run makes no file: the transcript is checked before the
// journal is made, also when neither is there yet.
TEST(Save, ARefusedRunMakesNoFile) {
  struct Case {
    std::string name;
    std::string transcript;
    std::string link;  // a symbolic link named t.txt to this, when not empty
    std::string message;
  } cases[] = {
      {"a transcript in a folder that does not exist", "nada/t.txt", "",
       "cueva: nada/t.txt: cannot keep the transcript: No such file or "
       "directory\n"},
      {"a transcript that is a link to the new journal", "t.txt", "new.jnl",
       "cueva: t.txt: cannot keep the transcript: it is the data file or "
       "the journal\n"},
      {"a transcript that is a folder", "sub", "",
       "cueva: sub: cannot keep the transcript: Is a directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dir dir;
    fs::create_directory(dir / "sub");
    if (!c.link.empty()) fs::create_symlink(c.link, dir / "t.txt");
    ChildProcess child(
        dir.Options({"--save", "new.jnl", "--transcript", c.transcript}));
    EXPECT_TRUE(ExitedWith(child.Finish(), 2));
    EXPECT_EQ(child.err(), c.message);
    EXPECT_EQ(child.out(), "");
    EXPECT_FALSE(fs::exists(dir / "new.jnl"));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {"grudat31.dat", "sub"};
    if (!c.link.empty()) expected.push_back("t.txt");
    EXPECT_EQ(names, expected);
  }
}

// Each line kept reaches the disk before the game acts on it: the journal's
// file is synced once for each line, as strace sees it where it is there.
TEST(Save, SyncsTheJournalForEachLine) {
  std::string strace;
  for (std::string_view dirs = std::getenv("PATH") ? std::getenv("PATH") : "";
       strace.empty() && !dirs.empty();) {
    std::size_t colon = std::min(dirs.find(':'), dirs.size());
    fs::path candidate = fs::path(dirs.substr(0, colon)) / "strace";
    if (::access(candidate.c_str(), X_OK) == 0) strace = candidate.string();
    dirs.remove_prefix(std::min(colon + 1, dirs.size()));
  }
  if (strace.empty() ||
      std::system(
          (strace + " -qq -o /dev/null true >/dev/null 2>&1").c_str()) != 0) {
    GTEST_SKIP() << "strace is not on PATH, or cannot trace here (Debian "
                    "package strace)";
  }
  Dir dir;
  ChildOptions options = dir.Options({"--save", "game.jnl"});
  options.wrapper = {strace,
                     "-f",
                     "-qq",
                     "-e",
                     "trace=fdatasync",
                     "-o",
                     (dir / "syncs").string()};
  const std::vector<std::string> lines = {"go\n", "no\n", "MIRAR\n"};
  Played run = PlayLines(options, kStarted, lines, 0, lines.size(), "\x04");
  EXPECT_TRUE(KilledBy(run.ending, SIGABRT));
  EXPECT_EQ(LineCopies(ReadFile(dir / "game.jnl")).size(), lines.size() + 1);
  const std::string traced = ReadFile(dir / "syncs");
  std::size_t syncs = 0;
  for (std::string_view line : LinesOf(traced)) {
    syncs += line.find(" fdatasync(") != std::string_view::npos &&
             line.ends_with(" = 0\n");
  }
  EXPECT_EQ(syncs, lines.size()) << traced;
}

// A journal is kept by one game at a time; a directory is no journal.
TEST(Save, RefusesAJournalInUse) {
  Dir dir;
  fs::create_directory(dir / "folder");
  ChildProcess first(dir.Options({"--save", "game.jnl"}));
  ASSERT_TRUE(first.WaitUntilBlocked(PauseNotice(" INICIO  ") +
                                     std::string(kPausePrompt)));
  for (std::string name : {"game.jnl", "folder"}) {
    SCOPED_TRACE(name);
    ChildProcess second(dir.Options({"-s", name}));
    EXPECT_TRUE(ExitedWith(second.Finish(), 2));
    EXPECT_EQ(second.err(),
              "cueva: " + name + ": cannot keep the journal: " +
                  (name == "folder" ? "Is a directory"
                                    : "another game is keeping it") +
                  "\n");
  }
  first.Type("GO\n");
  EXPECT_TRUE(ExitedWith(first.Finish(), 0));
  EXPECT_EQ(ReadFile(dir / "game.jnl"),
            LineCopies(Whole().journal)[0] + "pause G\n");
}

// A cave named at a terminal keeps the game in a journal of its own in the
// player's data directory; a script on standard input, --no-save and
// --save keep none there, nor does the game started without FILE beside its
// grudat31.dat.  Keeping it changes nothing of what the game writes.
TEST(Save, ANamedCaveKeepsItsOwnJournal) {
  struct Case {
    std::string what;
    std::vector<std::string> args;
    std::string data_home;  // XDG_DATA_HOME, "{home}" the home; "" for none
    Input input;
    std::vector<std::string> home;  // the files in the home afterwards
  } cases[] = {
      {"at a terminal",
       {"otra.dat"},
       "",
       Input::kTerminal,
       {".local/share/cueva/otra.journal"}},
      {"XDG_DATA_HOME",
       {"otra.dat"},
       "{home}/d",
       Input::kTerminal,
       {"d/cueva/otra.journal"}},
      {"XDG_DATA_HOME not absolute",
       {"otra.dat"},
       "d",
       Input::kTerminal,
       {".local/share/cueva/otra.journal"}},
      {"a script", {"otra.dat"}, "", Input::kFileWithConsole, {}},
      {"--no-save", {"--no-save", "otra.dat"}, "", Input::kTerminal, {}},
      {"--save", {"--save", "game.jnl", "otra.dat"}, "", Input::kTerminal, {}},
      {"no FILE", {}, "", Input::kTerminal, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dir dir;
    fs::copy_file(dir / "grudat31.dat", dir / "otra.dat");
    TempDir home("cueva-home");
    ChildOptions options = dir.Options(c.args);
    options.input = c.input;
    options.home = home.path().string();
    if (!c.data_home.empty()) {
      std::string value = c.data_home;
      if (value.starts_with("{home}")) {
        value.replace(0, 6, home.path().string());
      }
      options.environment = {"XDG_DATA_HOME=" + value};
    }
    // The walkthrough's first two lines, the start pause's answer and the
    // instructions', then the end of input at the first command.
    const std::vector<std::string>& lines = Whole().lines;
    if (c.input != Input::kTerminal) options.stdin_file = lines[1];
    ChildProcess child(options);
    ASSERT_TRUE(child.WaitUntilBlocked(kPausePrompt));
    child.Type(c.input == Input::kTerminal ? lines[0] + lines[1] + "\x04"
                                           : lines[0]);
    EXPECT_TRUE(KilledBy(child.Finish(), SIGABRT));
    EXPECT_EQ(child.out().size(), Waiting(2).out);
    EXPECT_EQ(FilesUnder(home.path()), c.home);
  }
}

// The cave's own journal resumes the game on the next start: here at the
// first command, where the end of input ends it again, the journal as the
// first start left it.
TEST(Save, ANamedCaveResumesItsOwnJournal) {
  Dir dir;
  TempDir home("cueva-home");
  ChildOptions options = dir.Options({dir.path() + "/grudat31.dat"});
  options.home = home.path().string();
  const fs::path journal = home.path() / ".local/share/cueva/grudat31.journal";
  Played first = PlayLines(options, kStarted, Whole().lines, 0, 2, "\x04");
  EXPECT_TRUE(KilledBy(first.ending, SIGABRT));
  const std::string kept = ReadFile(journal);
  EXPECT_EQ(kept, LineRange(LineCopies(Whole().journal), 0, 3));

  ChildProcess second(options);
  ASSERT_TRUE(second.WaitUntilBlocked(kStarted));
  // Where the game stands: the last line typed, where it was typed, and the
  // screenful and more that the game wrote after it.
  EXPECT_EQ(second.out(), Whole().lines[1] + first.out.substr(Waiting(1).out));
  second.Type("\x04");
  EXPECT_TRUE(KilledBy(second.Finish(), SIGABRT));
  EXPECT_EQ(ReadFile(journal), kept);
}

// --new renames the journal with the date and time, never over a file of
// that name: here every name of the seconds around the start is taken, and
// the journal takes the next free one.
TEST(Save, NewNeverReplacesAFile) {
  Dir dir;
  const std::string header = LineCopies(Whole().journal)[0];
  WriteFile(dir / "game.jnl", header);
  std::vector<std::string> taken;
  std::time_t now = std::time(nullptr);
  for (std::time_t t = now - 2; t <= now + 8; ++t) {
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, ".%Y%m%d-%H%M%S", &tm);
    taken.push_back("game.jnl" + std::string(stamp));
    WriteFile(dir / taken.back(), "taken\n");
  }
  ChildOptions options = dir.Options({"--new", "--save", "game.jnl"});
  options.environment = {"TZ=UTC"};
  Played run = PlayLines(options, kStarted, Whole().lines, 0, 2, "\x04");
  EXPECT_TRUE(KilledBy(run.ending, SIGABRT));
  const std::string said = "cueva: the old journal is kept as ";
  ASSERT_TRUE(run.err.starts_with(said)) << run.err;
  std::string aside =
      run.err.substr(said.size(), run.err.find('\n') - said.size());
  ASSERT_TRUE(aside.ends_with("-1")) << aside;
  EXPECT_NE(
      std::find(taken.begin(), taken.end(), aside.substr(0, aside.size() - 2)),
      taken.end())
      << aside;
  EXPECT_EQ(ReadFile(dir / aside), header);
  for (const std::string& name : taken) {
    EXPECT_EQ(ReadFile(dir / name), "taken\n");
  }
  EXPECT_EQ(ReadFile(dir / "game.jnl"),
            LineRange(LineCopies(Whole().journal), 0, 3));
}

// After a look around and a command that only fails, the resumed game still
// shows where the player is: here the whole short game again, as the
// transcript of the first session holds it.  From the start pause's answer
// on, the game's text holds just 20 lines, but the view does not begin at
// an answer: it begins with the pause.
TEST(Save, ShowsWhereThePlayerIs) {
  Dir dir;
  const std::vector<std::string> lines = {"go\n", "no\n", "MIRAR\n",
                                          "COGER PU\xa5"
                                          "AL\n"};
  Played first = PlayLines(
      dir.Options({"--save", "game.jnl", "--transcript", "first.txt"}),
      kStarted, lines, 0, lines.size(), "\x04");
  EXPECT_TRUE(KilledBy(first.ending, SIGABRT));
  Played resumed = PlayLines(
      dir.Options({"--save", "game.jnl", "--transcript", "second.txt"}),
      kStarted, {}, 0, 0, "\x04");
  EXPECT_TRUE(KilledBy(resumed.ending, SIGABRT));
  EXPECT_TRUE(
      SameBytes(ReadFile(dir / "second.txt"), ReadFile(dir / "first.txt")));
  EXPECT_EQ(resumed.err, first.err);
}

// The transcript of a short session in a small cave: what the terminal
// showed, each typed line where it was typed; resumed from the journal, it
// goes on from where the game stood.
TEST(Save, TranscriptIsWhatTheTerminalShowed) {
  Dir dir;
  WriteFile(dir / "grudat31.dat",
            DataText()
                .Section(6)
                .Text(65, "QUIERES INSTRUCCIONES?")
                .Text(1, "ESCRIBE UNA O DOS PALABRAS.")
                .End()
                .Section(1)
                .Text(1, "ESTAS ANTE LA BOCA DE UNA CUEVA.")
                .End()
                .Section(0)
                .str());
  const std::vector<std::string> args = {"--save", "game.jnl", "--transcript",
                                         "session.txt"};
  const std::string kShown =
      PauseNotice(" INICIO  ") + std::string(kPausePrompt) + "go\n" +
      std::string(kPauseResumed) + "QUIERES INSTRUCCIONES?\n\n\n" + "no\n" +
      "ESTAS ANTE LA BOCA DE UNA CUEVA.\n\n\n";
  const std::string kFirst = kShown + kEndOfInput + kKept;
  Played first =
      PlayLines(dir.Options(args), kStarted, {"go\n", "no\n"}, 0, 2, "\x04");
  EXPECT_TRUE(KilledBy(first.ending, SIGABRT));
  EXPECT_TRUE(SameBytes(ReadFile(dir / "session.txt"), kFirst));

  // Resumed, the short game is shown again, as the terminal showed it.  The
  // small cave knows no words: the command gets the pause of an unknown
  // word, answered otherwise than "go".
  Played second =
      PlayLines(dir.Options(args), kStarted, {"mira\n", "GO\n"}, 0, 2);
  EXPECT_TRUE(ExitedWith(second.ending, 0));
  EXPECT_TRUE(SameBytes(
      ReadFile(dir / "session.txt"),
      kFirst + kShown + "mira\n" + "PAUSE  ERROR 6 EJECUCION PAUSADA  " +
          std::string(kPausePrompt) + "GO\n" + "STOP\n" + kKept));
}

// A resumed game's transcript is the whole session's from the line at which
// the view of where the game stands begins: both streams and the typed
// lines in the order the terminal showed them.  A short game is shown from
// the start; a long one from one of its last lines.
TEST(Save, ShowsWhereTheGameStandsAsTheTerminalShowedIt) {
  const Walkthrough& whole = Whole();
  const std::size_t n = whole.lines.size();
  Dir dir;
  PlayLines(dir.Options({"--save", "whole.jnl", "--transcript", "whole.txt"}),
            kStarted, whole.lines, 0, n);
  const std::string transcript = ReadFile(dir / "whole.txt");
  struct Case {
    std::string name;
    std::size_t k;  // lines read before the game ends
    bool from_start;
  } cases[] = {
      {"a short game", 1, true},
      {"a long game", 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string journal = "game" + std::to_string(c.k) + ".jnl";
    const std::string record = "game" + std::to_string(c.k) + ".txt";
    PlayLines(dir.Options({"--save", journal}), kStarted, whole.lines, 0, c.k,
              "\x04");
    Played resumed =
        PlayLines(dir.Options({"--save", journal, "--transcript", record}),
                  kStarted, whole.lines, c.k, n);
    EXPECT_TRUE(ExitedWith(resumed.ending, 0));
    View view = ViewAt(c.k, whole.out, whole.err);
    ASSERT_EQ(view.first == 0, c.from_start);
    // Where line `first` was typed: after all that was written before it,
    // and the lines typed before it.
    std::size_t from = view.from.out + view.from.err;
    for (std::size_t j = 1; j < view.first; ++j) {
      from += whole.lines[j - 1].size();
    }
    // But for its last line, which names the journal.
    const std::size_t end = transcript.size() - KeptIn("whole.jnl").size();
    EXPECT_TRUE(
        SameBytes(ReadFile(dir / record),
                  transcript.substr(from, end - from) + KeptIn(journal)));
  }
}

}  // namespace
}  // namespace cueva::e2e
