// SPDX-License-Identifier: MIT
// The install, as a packager makes it: `cmake --install` into a prefix of
// its own, and within DESTDIR, in the places the build was configured with
// and in Debian's places for a game; the files it puts there and nothing
// else; and the installed programs run from an empty directory, the game
// typed as a player types it: alone, from an empty home, where it plays the
// installed cave and keeps and resumes the game in the player's data
// directory.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "testing/reports.h"
#include "tests/child_process.h"
#include "tests/walkthrough.h"
#include "tools/lib/temp_dir.h"

namespace cueva::e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = CUEVA_SOURCE_DIR;
const fs::path kRecord = kSource / "tests/walkthrough";

// Where an install puts its files, under its prefix.
struct Layout {
  std::string games;  // the game
  std::string bin;    // the authors' tools
  std::string data;   // the shipped cave
  std::string man;
  std::string doc;
  std::string locale;  // the translations
};

// The places this build was configured with.
const Layout kConfigured = {CUEVA_GAMES_BINDIR, CUEVA_BINDIR, CUEVA_DATADIR,
                            CUEVA_MANDIR,       CUEVA_DOCDIR, CUEVA_LOCALEDIR};
// Debian's places for a game; the rest as GNUInstallDirs has them.
const Layout kDebian = {
    "games",           "bin",         "share/games/cueva", "share/man",
    "share/doc/cueva", "share/locale"};

// What an install puts under its prefix, and where each file comes from
// ("" for the programs, which are built).
struct InstalledFile {
  std::string path;
  fs::path source;
};

// The files of an install of the build in `build` with `layout`: the
// manual pages that name places are the build's, made for them.
std::vector<InstalledFile> FilesOf(const Layout& l, const fs::path& build) {
  std::vector<InstalledFile> files = {
      {l.games + "/cueva", ""},
      {l.bin + "/cueva-build", ""},
      {l.bin + "/cueva-check", ""},
      {l.bin + "/cueva-map", ""},
      {l.bin + "/cueva-replay", ""},
      {l.bin + "/cueva-solve", ""},
      {l.data + "/cueva.cave", kSource / "data/cueva.cave"},
      {l.data + "/grudat31.dat", kSource / "data/grudat31.dat"},
      {l.doc + "/README.md", kSource / "README.md"},
      {l.doc + "/authoring.md", kSource / "docs/authoring.md"},
      {l.doc + "/cave-source.md", kSource / "docs/cave-source.md"},
      {l.doc + "/data-file.md", kSource / "docs/data-file.md"},
      {l.doc + "/journal.md", kSource / "docs/journal.md"},
      {l.man + "/man1/cueva-build.1", build / "docs/cueva-build.1"},
      {l.man + "/man1/cueva-check.1", build / "docs/cueva-check.1"},
      {l.man + "/man1/cueva-map.1", kSource / "docs/cueva-map.1"},
      {l.man + "/man1/cueva-replay.1", kSource / "docs/cueva-replay.1"},
      {l.man + "/man1/cueva-solve.1", kSource / "docs/cueva-solve.1"},
      {l.man + "/man6/cueva.6", build / "docs/cueva.6"},
  };
#ifdef CUEVA_HAS_CATALOGUES
  files.push_back({l.locale + "/es/LC_MESSAGES/cueva.mo",
                   build / "locale/es/LC_MESSAGES/cueva.mo"});
#endif
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.path < b.path; });
  return files;
}

// Why the configured places cannot be tested under a prefix of the test's
// own; "" when they can.
std::string AbsolutePlace() {
  for (const std::string& place :
       {kConfigured.games, kConfigured.bin, kConfigured.data, kConfigured.man,
        kConfigured.doc, kConfigured.locale}) {
    if (fs::path(place).is_absolute()) {
      return "the build installs into " + place + ", outside any prefix";
    }
  }
  return "";
}

// Installs the build in `build` into `prefix`, within `destdir` unless it is
// empty; true when cmake succeeded.  What cmake says goes to the test's
// output.
bool Install(const fs::path& build, const std::string& prefix,
             const std::string& destdir) {
  std::string command =
      (destdir.empty() ? "env -u DESTDIR" : "env DESTDIR='" + destdir + "'") +
      " '" CUEVA_CMAKE "' --install '" + build.string() + "' --prefix '" +
      prefix + "'";
  return std::system(command.c_str()) == 0;
}

// A build of this source for Debian's places, in a folder of this build's
// own, kept: only its first run builds everything.
bool BuildForDebian(const fs::path& build) {
  std::string configure =
      "'" CUEVA_CMAKE "' -S '" CUEVA_SOURCE_DIR "' -B '" + build.string() +
      "' -DCMAKE_CXX_COMPILER='" CUEVA_CXX
      "' -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "
      "-DCMAKE_INSTALL_PREFIX=/usr -DCUEVA_GAMES_BINDIR=games "
      "-DCUEVA_DATADIR=share/games/cueva >/dev/null";
  std::string make =
      "'" CUEVA_CMAKE "' --build '" + build.string() + "' -j 4 >/dev/null";
  return std::system(configure.c_str()) == 0 && std::system(make.c_str()) == 0;
}

// The files of `expected`, and nothing else, under `root`: the programs
// executable, every other file a copy of its source.
void ExpectInstalled(const fs::path& root,
                     const std::vector<InstalledFile>& expected) {
  std::vector<std::string> paths;
  for (const InstalledFile& file : expected) paths.push_back(file.path);
  EXPECT_EQ(FilesUnder(root), paths);
  for (const InstalledFile& file : expected) {
    SCOPED_TRACE(file.path);
    fs::path installed = root / file.path;
    if (file.source.empty()) {
      EXPECT_TRUE(::access(installed.c_str(), X_OK) == 0);
    } else if (fs::exists(installed)) {
      EXPECT_EQ(ReadFile(installed), ReadFile(file.source));
    }
  }
}

TEST(Install, PrefixAndDestdir) {
  if (std::string why = AbsolutePlace(); !why.empty()) GTEST_SKIP() << why;
  const std::vector<InstalledFile> files =
      FilesOf(kConfigured, CUEVA_BUILD_DIR);
  TempDir prefix("cueva-prefix");
  ASSERT_TRUE(Install(CUEVA_BUILD_DIR, prefix.path().string(), ""));
  ExpectInstalled(prefix.path(), files);

  // Within DESTDIR, the prefix is only where the files will be.
  TempDir stage("cueva-stage");
  ASSERT_TRUE(Install(CUEVA_BUILD_DIR, "/opt/cueva", stage.path().string()));
  ExpectInstalled(stage.path() / "opt/cueva", files);
  EXPECT_EQ(FilesUnder(stage.path()).size(), files.size());
}

// The walkthrough's lines, and what the game writes for them.
struct Walkthrough {
  std::vector<std::string> lines = LineCopies(ReadFile(kRecord / "input.txt"));
  std::string out = ReadFile(kRecord / "expected-stdout.txt");
  std::string err = ReadFile(kRecord / "expected-stderr.txt");
};

// The installed game typed alone by a player whose home is `home`, from
// the directory `player`.
ChildOptions Typed(const fs::path& game, const fs::path& player,
                   const fs::path& home) {
  ChildOptions options;
  options.program = game.string();
  options.directory = player.string();
  options.home = home.string();
  return options;
}

// `program` given an option it does not know, from `dir`, in a UTF-8
// locale whose language is Spanish (wherever glibc has C.UTF-8).
Played RefusedInSpanish(const fs::path& program, const fs::path& dir) {
  ChildOptions options;
  options.program = program.string();
  options.args = {"--colour"};
  options.directory = dir.string();
  options.locale = {"LANG=C.UTF-8", "LANGUAGE=es"};
  return RunToEnd(options);
}

// The cueva-replay `replay` playing the walkthrough's lines on `cave` from
// `dir`, held to the walkthrough's transcript.
Played ReplayedWalkthrough(const fs::path& replay, const std::string& cave,
                           const fs::path& dir) {
  ChildOptions options;
  options.program = replay.string();
  options.args = {cave, (kRecord / "input.txt").string(), "--expect",
                  (kRecord / "transcript.txt").string()};
  options.directory = dir.string();
  options.timeout = std::chrono::seconds(60);
  return RunToEnd(options);
}

// A packager's build for Debian, staged within DESTDIR: the game in
// /usr/games, its cave in /usr/share/games/cueva, the tools in /usr/bin, and
// the manual page naming those places.  Typed alone from an empty home, the
// staged game plays the cave staged beside it and keeps the game in
// $XDG_DATA_HOME/cueva/; the staged cueva-replay finds the staged game.
TEST(Install, DebianLayout) {
  const fs::path build = fs::path(CUEVA_BUILD_DIR) / "install-debian";
  ASSERT_TRUE(BuildForDebian(build));
  TempDir stage("cueva-stage");
  ASSERT_TRUE(Install(build, "/usr", stage.path().string()));
  const fs::path usr = stage.path() / "usr";
  ExpectInstalled(usr, FilesOf(kDebian, build));
  std::string page = ReadFile(usr / "share/man/man6/cueva.6");
  EXPECT_NE(page.find("\n.I /usr/share/games/cueva/grudat31.dat\n"),
            std::string::npos);
  EXPECT_NE(page.find("\n.I /usr/games/cueva\n"), std::string::npos);
  EXPECT_EQ(page.find("/usr/local"), std::string::npos);

  TempDir player("cueva-player");
  TempDir home("cueva-home");
#ifdef CUEVA_HAS_CATALOGUES
  {
    // The staged game speaks the staged Spanish, from /usr/games to
    // /usr/share/locale.
    Played refused = RefusedInSpanish(usr / "games/cueva", player.path());
    EXPECT_TRUE(ExitedWith(refused.ending, 2));
    EXPECT_TRUE(refused.err.starts_with("cueva: opción desconocida"))
        << refused.err;
  }
#endif
  ChildOptions options = Typed(usr / "games/cueva", player.path(), home.path());
  options.environment = {"XDG_DATA_HOME=" + (home.path() / "data").string()};
  const Walkthrough w;
  Played run = Play(LineRange(w.lines, 0, w.lines.size()), options);
  EXPECT_TRUE(ExitedWith(run.ending, 0));
  EXPECT_TRUE(SameBytes(run.out, w.out));
  EXPECT_TRUE(SameBytes(
      run.err,
      w.err + testing::KeptLine(
                  (home.path() / "data/cueva/grudat31.journal").string(),
                  (usr / "games/cueva").string())));
  EXPECT_TRUE(fs::is_empty(player.path()));
  EXPECT_EQ(FilesUnder(home.path()),
            std::vector<std::string>{"data/cueva/grudat31.journal"});

  Played replayed = ReplayedWalkthrough(
      usr / "bin/cueva-replay",
      (usr / "share/games/cueva/grudat31.dat").string(), player.path());
  EXPECT_TRUE(ExitedWith(replayed.ending, 0));
  EXPECT_EQ(replayed.out, "");
  EXPECT_EQ(replayed.err, "");
}

// An install, and a directory of the player's to run its programs from.
class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string why = AbsolutePlace(); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(Install(CUEVA_BUILD_DIR, prefix_.path().string(), ""));
  }

  // The installed tool `program` on the installed cave, named by its path.
  ChildOptions Run(const std::string& program) const {
    ChildOptions options;
    options.program = (prefix_.path() / kConfigured.bin / program).string();
    options.args = {InstalledCave()};
    options.directory = player_.path().string();
    return options;
  }
  fs::path Game() const { return prefix_.path() / kConfigured.games / "cueva"; }
  std::string InstalledCave() const { return Shared("grudat31.dat"); }
  std::string Shared(const std::string& name) const {
    return (prefix_.path() / kConfigured.data / name).string();
  }

  TempDir prefix_{"cueva-prefix"};
  TempDir player_{"cueva-player"};
};

// The installed game and tools find the installed Spanish (a UTF-8 locale
// with LANGUAGE=es is Spanish wherever glibc has C.UTF-8).
TEST_F(Installed, SpeaksTheLocalesLanguage) {
#ifndef CUEVA_HAS_CATALOGUES
  GTEST_SKIP() << "this build has no catalogues: msgfmt was not found";
#endif
  for (const fs::path& program :
       {Game(), prefix_.path() / kConfigured.bin / "cueva-check"}) {
    SCOPED_TRACE(program);
    Played refused = RefusedInSpanish(program, player_.path());
    EXPECT_TRUE(ExitedWith(refused.ending, 2));
    EXPECT_TRUE(refused.err.starts_with(program.filename().string() +
                                        ": opción desconocida '--colour'\n"))
        << refused.err;
  }
}

// The installed game plays the installed cave named on its command line,
// and leaves the player's directory as it was: the walkthrough, byte for
// byte, and the line that says where the game is kept.
TEST_F(Installed, GamePlaysTheInstalledCave) {
  TempDir home("cueva-home");
  ChildOptions options = Run("cueva");
  options.program = Game().string();
  options.home = home.path().string();
  Played run = Play(ReadFile(kRecord / "input.txt"), options);
  EXPECT_TRUE(ExitedWith(run.ending, 0));
  EXPECT_TRUE(SameBytes(run.out, ReadFile(kRecord / "expected-stdout.txt")));
  EXPECT_TRUE(SameBytes(
      run.err,
      ReadFile(kRecord / "expected-stderr.txt") +
          testing::KeptLine(
              (home.path() / ".local/share/cueva/grudat31.journal").string(),
              Game().string() + " " + InstalledCave())));
  EXPECT_TRUE(fs::is_empty(player_.path()));
}

// Typed alone from an empty home, the installed game plays the installed
// cave and keeps the game in ~/.local/share/cueva/grudat31.journal, the
// folders made; Ctrl-C, and the next start resumes it to the walkthrough's
// end.  --new then sets that journal aside, renamed with the date and time,
// and plays a new game from its start.
TEST_F(Installed, TypedFromAnEmptyHomeKeepsAndResumes) {
  const Walkthrough w;
  const std::size_t k = w.lines.size() / 2;
  TempDir home("cueva-home");
  const fs::path journal = home.path() / ".local/share/cueva/grudat31.journal";
  ChildOptions options = Typed(Game(), player_.path(), home.path());
  const std::string kept_line =
      testing::KeptLine(journal.string(), Game().string());
  {
    ChildProcess child(options);
    ASSERT_TRUE(child.WaitUntilBlocked("INICIO"));
    ASSERT_TRUE(TypeLines(child, w.lines, 0, k));
    child.Type("\x03");
    EXPECT_TRUE(ExitedWith(child.Finish(), 1));
    EXPECT_TRUE(child.err().ends_with("Interrupt\n" + kept_line))
        << child.err();
  }
  // The journal's first line names the cave, and each line typed follows.
  ASSERT_TRUE(fs::exists(journal));
  EXPECT_EQ(LinesOf(ReadFile(journal)).size(), k + 1);
  EXPECT_EQ(fs::status(journal.parent_path()).permissions() & fs::perms::all,
            fs::perms::owner_all);

  Played resumed = PlayLines(options, "", w.lines, k, w.lines.size());
  EXPECT_TRUE(ExitedWith(resumed.ending, 0));
  // It ends as the whole game does.
  EXPECT_TRUE(resumed.out.ends_with(w.out.substr(w.out.size() - 400)));
  EXPECT_TRUE(
      resumed.err.ends_with(w.err.substr(w.err.size() - 200) + kept_line));
  const std::string kept = ReadFile(journal);
  EXPECT_EQ(LinesOf(kept).size(), w.lines.size() + 1);

  options.args = {"--new"};
  Played fresh = Play(LineRange(w.lines, 0, w.lines.size()), options);
  EXPECT_TRUE(ExitedWith(fresh.ending, 0));
  EXPECT_TRUE(SameBytes(fresh.out, w.out));
  std::smatch aside;
  const std::regex said("cueva: the old journal is kept as (" +
                        journal.string() + "\\.[0-9]{8}-[0-9]{6})\n");
  ASSERT_TRUE(std::regex_search(fresh.err, aside, said)) << fresh.err;
  EXPECT_EQ(aside.position(0), 0);
  EXPECT_TRUE(SameBytes(fresh.err.substr(aside.length(0)), w.err + kept_line));
  // The game resumed is the whole game: the new one kept the same lines.
  EXPECT_EQ(ReadFile(aside[1].str()), kept);
  EXPECT_EQ(ReadFile(journal), kept);
  EXPECT_TRUE(fs::is_empty(player_.path()));
}

// The installed checker passes the installed cave.
TEST_F(Installed, CheckerPassesTheInstalledCave) {
  ChildProcess child(Run("cueva-check"));
  Ending ending = child.Finish();
  EXPECT_TRUE(ExitedWith(ending, 0));
  EXPECT_EQ(child.out(), InstalledCave() + ": 0 errors, 0 warnings\n");
  EXPECT_EQ(child.err(), "");
}

// The installed replay plays the installed cave with the installed game, to
// the walkthrough's transcript.
TEST_F(Installed, ReplayPlaysTheWalkthrough) {
  Played run =
      ReplayedWalkthrough(prefix_.path() / kConfigured.bin / "cueva-replay",
                          InstalledCave(), player_.path());
  EXPECT_TRUE(ExitedWith(run.ending, 0));
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(fs::is_empty(player_.path()));
}

// The installed compiler builds the installed cave from its installed source.
TEST_F(Installed, BuildMakesTheCaveFromItsSource) {
  ChildOptions options = Run("cueva-build");
  options.args = {Shared("cueva.cave"), "-o", "built.dat"};
  ChildProcess child(options);
  Ending ending = child.Finish();
  EXPECT_TRUE(ExitedWith(ending, 0));
  EXPECT_EQ(child.err(), "");
  EXPECT_EQ(ReadFile(player_.path() / "built.dat"), ReadFile(InstalledCave()));
}

}  // namespace
}  // namespace cueva::e2e
