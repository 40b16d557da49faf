// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "console/platform_posix.h"
#include "tools/lib/temp_dir.h"

namespace cueva {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names in a folder, sorted: nothing of a game's own is left there.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// One game's start on the journal: its store, or why it was refused.
struct Start {
  std::unique_ptr<Store> store;
  std::string bytes;
  std::string error;
};

Start OpenJournal(const fs::path& path, const JournalFileSeam* seam) {
  Start s;
  s.store = OpenJournalFile(path.string(), &s.bytes, &s.error, seam);
  return s;
}

// Two games start at once on a journal that does not exist: the second
// takes its steps between two of the first's.  Whichever order, one of them
// keeps the journal, the other finds it kept, and what the keeper appends
// reaches the file that has the journal's name; no other file is left.
TEST(JournalFile, TwoGamesStartingAtOnce) {
  struct Case {
    std::string name;
    JournalStep at;    // the first game's step before which the second runs
    bool second_ends;  // the second game ends before the first goes on
    bool first_keeps;  // the first game keeps the journal
  } cases[] = {
      // The old fault: the second found the first's new file before it was
      // locked, kept it, and the first then deleted it.
      {"once the first has named its file", JournalStep::kNamed, false, true},
      {"while the first makes its file", JournalStep::kNotFound, false, false},
      // The second played and ended: the first goes on with its journal.
      {"and ends while the first makes its file", JournalStep::kNotFound, true,
       true},
  };
  for (const Case& c : cases) {
    for (bool named_temporary : {false, true}) {
      SCOPED_TRACE(c.name + (named_temporary ? ", a temporary name" : ""));
      tools::TempDir dir("cueva-journal-race");
      const fs::path path = dir.path() / "game.jnl";
      Start second;
      JournalFileSeam seam;
      seam.named_temporary = named_temporary;
      seam.step = [&](JournalStep step) {
        if (step != c.at) return;
        JournalFileSeam plain;
        plain.named_temporary = named_temporary;
        second = OpenJournal(path, &plain);
        ASSERT_TRUE(second.store || c.at == JournalStep::kNamed)
            << second.error;
        if (c.second_ends) {
          std::string error;
          ASSERT_TRUE(second.store->Append("second\n", &error)) << error;
          second.store.reset();
        }
      };
      Start first = OpenJournal(path, &seam);
      if (c.second_ends) {
        ASSERT_TRUE(first.store) << first.error;
        EXPECT_EQ(first.bytes, "second\n");  // the journal it found
        EXPECT_FALSE(second.store);
      } else {
        Start& keeper = c.first_keeps ? first : second;
        Start& other = c.first_keeps ? second : first;
        ASSERT_TRUE(keeper.store) << keeper.error;
        EXPECT_FALSE(other.store);
        EXPECT_EQ(other.error, "another game is keeping it");
      }
      Start& kept = first.store ? first : second;
      ASSERT_TRUE(kept.store);
      std::string error;
      ASSERT_TRUE(kept.store->Append("kept\n", &error)) << error;
      EXPECT_EQ(Read(path), c.second_ends ? "second\nkept\n" : "kept\n");
      EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"game.jnl"});
      // And a third game, later, finds it kept.
      Start third = OpenJournal(path, nullptr);
      EXPECT_FALSE(third.store);
      EXPECT_EQ(third.error, "another game is keeping it");
    }
  }
}

// Many games started at the same moment on one new journal, as processes:
// one keeps it, every other is told so, and the keeper's line is in the
// file that has the journal's name.
TEST(JournalFile, ManyGamesStartingAtOnce) {
  constexpr int kGames = 8;
  constexpr int kRounds = 25;
  for (int round = 0; round < kRounds; ++round) {
    tools::TempDir dir("cueva-journal-race");
    const fs::path path = dir.path() / "game.jnl";
    int go[2];     // closed by the test: all start at once
    int tried[2];  // a byte from each game refused
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(tried), 0);
    std::vector<pid_t> games;
    for (int g = 0; g < kGames; ++g) {
      pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        ::alarm(10);  // a second keeper would wait for ever
        ::close(go[1]);
        char byte;
        if (::read(go[0], &byte, 1) != 0) ::_exit(3);
        Start s = OpenJournal(path, nullptr);
        if (!s.store) {
          if (::write(tried[1], "r", 1) != 1) ::_exit(5);
          ::_exit(s.error == "another game is keeping it" ? 1 : 6);
        }
        std::string line = "kept by " + std::to_string(::getpid()) + "\n";
        std::string error;
        if (!s.store->Append(line, &error)) ::_exit(4);
        // Holds the journal until every other game has tried.
        for (int other = 1; other < kGames; ++other) {
          if (::read(tried[0], &byte, 1) != 1) ::_exit(7);
        }
        ::_exit(0);
      }
      games.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);
    int kept = 0;
    pid_t keeper = 0;
    for (pid_t pid : games) {
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(WIFEXITED(status)) << "round " << round;
      int code = WEXITSTATUS(status);
      ASSERT_TRUE(code == 0 || code == 1) << "status " << code;
      if (code == 0) {
        ++kept;
        keeper = pid;
      }
    }
    ::close(tried[0]);
    ::close(tried[1]);
    ASSERT_EQ(kept, 1) << "round " << round;
    EXPECT_EQ(Read(path), "kept by " + std::to_string(keeper) + "\n");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"game.jnl"});
  }
}

// Every line kept reaches the disk before the game acts on it: each append
// and each cut of the journal is followed by a sync of its file.
TEST(JournalFile, SyncsEachLineKept) {
  tools::TempDir dir("cueva-journal-sync");
  const fs::path path = dir.path() / "game.jnl";
  std::vector<std::string> synced;  // what the file held at each sync
  JournalFileSeam seam;
  seam.sync = [&](int fd) {
    struct stat by_fd;
    struct stat by_name;
    EXPECT_EQ(::fstat(fd, &by_fd), 0);
    EXPECT_EQ(::stat(path.c_str(), &by_name), 0);
    EXPECT_EQ(by_fd.st_ino, by_name.st_ino);  // the journal's own file
    synced.push_back(Read(path));
    return ::fdatasync(fd);
  };
  for (bool exists : {false, true}) {
    SCOPED_TRACE(exists ? "a journal that exists" : "a new journal");
    synced.clear();
    Start s = OpenJournal(path, &seam);
    ASSERT_TRUE(s.store) << s.error;
    std::string error;
    const std::string kept = exists ? "uno\n" : "";  // left by the first
    ASSERT_TRUE(s.store->Append("uno\n", &error)) << error;
    ASSERT_TRUE(s.store->Append("dos\n", &error)) << error;
    ASSERT_TRUE(s.store->Truncate(kept.size() + 4, &error)) << error;
    EXPECT_EQ(synced,
              (std::vector<std::string>{kept + "uno\n", kept + "uno\ndos\n",
                                        kept + "uno\n"}));
  }
}

// The transcript's file is checked before anything is made: the name of
// one that is not there yet is compared where it would be made.
TEST(TranscriptFile, SameFileAndCanAppend) {
  tools::TempDir dir("cueva-transcript");
  const fs::path d = dir.path();
  std::ofstream(d / "cave.dat") << "cave";
  fs::create_directory(d / "sub");
  fs::create_symlink("cave.dat", d / "link-to-cave");
  fs::create_symlink("new.jnl", d / "link-to-new");
  fs::create_symlink("../new.jnl", d / "sub" / "up-to-new");
  fs::create_symlink("nada/x", d / "link-to-nowhere");
  auto at = [&](const std::string& name) { return (d / name).string(); };
  struct Same {
    std::string a, b;
    bool same;
  } same[] = {
      {"cave.dat", "link-to-cave", true},
      {"cave.dat", "sub/../cave.dat", true},
      {"new.jnl", "link-to-new", true},  // neither is there yet
      {"new.jnl", "sub/up-to-new", true},
      {"new.jnl", "sub/new.jnl", false},
      {"new.jnl", "other.jnl", false},
      {"cave.dat", "new.jnl", false},
      {"nada/x", "link-to-nowhere", false},  // no folder to make it in
  };
  for (const Same& s : same) {
    SCOPED_TRACE(s.a + " " + s.b);
    EXPECT_EQ(SameFile(at(s.a), at(s.b)), s.same);
    EXPECT_EQ(SameFile(at(s.b), at(s.a)), s.same);
  }
  struct Append {
    std::string name;
    std::string error;  // empty: it can
  } appends[] = {
      {"cave.dat", ""},
      {"new.txt", ""},
      {"link-to-new", ""},
      {"sub", "Is a directory"},
      {"nada/t", "No such file or directory"},
      {"link-to-nowhere", "No such file or directory"},
      {"cave.dat/t", "Not a directory"},
  };
  for (const Append& a : appends) {
    SCOPED_TRACE(a.name);
    std::string error;
    EXPECT_EQ(CanAppendToFile(at(a.name), &error), a.error.empty());
    EXPECT_EQ(error, a.error);
  }
  // Nothing was made.
  EXPECT_EQ(Names(d),
            (std::vector<std::string>{"cave.dat", "link-to-cave", "link-to-new",
                                      "link-to-nowhere", "sub"}));
}

}  // namespace
}  // namespace cueva
