// SPDX-License-Identifier: MIT
// The install, as a packager makes it: `cmake --install` into a prefix of
// its own, and within DESTDIR; the files it puts there and nothing else; and
// the installed game playing the installed cave, named on its command line,
// from an empty directory.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/child_process.h"
#include "tests/temp_dir.h"
#include "tests/walkthrough.h"

namespace cueva::e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = CUEVA_SOURCE_DIR;

// What an install puts under its prefix, and where each file comes from in
// the source tree ("" for the programs, which are built).
struct InstalledFile {
  std::string path;
  std::string source;
};
const InstalledFile kInstalled[] = {
    {"bin/cueva", ""},
    {"bin/cueva-build", ""},
    {"bin/cueva-check", ""},
    {"bin/cueva-map", ""},
    {"bin/cueva-replay", ""},
    {"share/cueva/cueva.cave", "data/cueva.cave"},
    {"share/cueva/grudat31.dat", "data/grudat31.dat"},
    {"share/doc/cueva/README.md", "README.md"},
    {"share/doc/cueva/authoring.md", "docs/authoring.md"},
    {"share/doc/cueva/cave-source.md", "docs/cave-source.md"},
    {"share/doc/cueva/data-file.md", "docs/data-file.md"},
    {"share/doc/cueva/journal.md", "docs/journal.md"},
    {"share/man/man1/cueva-build.1", "docs/cueva-build.1"},
    {"share/man/man1/cueva-check.1", "docs/cueva-check.1"},
    {"share/man/man1/cueva-map.1", "docs/cueva-map.1"},
    {"share/man/man1/cueva-replay.1", "docs/cueva-replay.1"},
    {"share/man/man6/cueva.6", "docs/cueva.6"},
};

// Installs the build into `prefix`, within `destdir` unless it is empty;
// true when cmake succeeded.  What cmake says goes to the test's output.
bool Install(const std::string& prefix, const std::string& destdir) {
  std::string command =
      (destdir.empty() ? "env -u DESTDIR" : "env DESTDIR='" + destdir + "'") +
      " '" CUEVA_CMAKE "' --install '" CUEVA_BUILD_DIR "' --prefix '" + prefix +
      "'";
  return std::system(command.c_str()) == 0;
}

// The files under `root`, sorted, by their path from it.
std::vector<std::string> FilesUnder(const fs::path& root) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_directory()) {
      files.push_back(fs::relative(entry.path(), root).string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The files of kInstalled, and nothing else, under `root`: the programs
// executable, every other file a copy of its source.
void ExpectInstalled(const fs::path& root) {
  std::vector<std::string> expected;
  for (const InstalledFile& file : kInstalled) expected.push_back(file.path);
  EXPECT_EQ(FilesUnder(root), expected);
  for (const InstalledFile& file : kInstalled) {
    SCOPED_TRACE(file.path);
    fs::path installed = root / file.path;
    if (file.source.empty()) {
      EXPECT_TRUE(::access(installed.c_str(), X_OK) == 0);
    } else if (fs::exists(installed)) {
      EXPECT_EQ(ReadFile(installed), ReadFile(kSource / file.source));
    }
  }
}

TEST(Install, PrefixAndDestdir) {
  TempDir prefix("cueva-prefix");
  ASSERT_TRUE(Install(prefix.path().string(), ""));
  ExpectInstalled(prefix.path());

  // Within DESTDIR, the prefix is only where the files will be.
  TempDir stage("cueva-stage");
  ASSERT_TRUE(Install("/opt/cueva", stage.path().string()));
  ExpectInstalled(stage.path() / "opt/cueva");
  EXPECT_EQ(FilesUnder(stage.path()).size(), std::size(kInstalled));
}

// An install, and a directory of the player's to run its programs from.
class Installed : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Install(prefix_.path().string(), "")); }

  // The installed `program` on the installed cave, named by its path.
  ChildOptions Run(const std::string& program) const {
    ChildOptions options;
    options.program = (prefix_.path() / "bin" / program).string();
    options.args = {Cave()};
    options.directory = player_.path().string();
    return options;
  }
  std::string Cave() const {
    return (prefix_.path() / "share/cueva/grudat31.dat").string();
  }
  std::string Shared(const std::string& name) const {
    return (prefix_.path() / "share/cueva" / name).string();
  }

  TempDir prefix_{"cueva-prefix"};
  TempDir player_{"cueva-player"};
};

// The installed game plays the installed cave, and leaves the player's
// directory as it was: the walkthrough, byte for byte.
TEST_F(Installed, GamePlaysTheInstalledCave) {
  const fs::path record = kSource / "tests/walkthrough";
  Played run = Play(ReadFile(record / "input.txt"), Run("cueva"));
  EXPECT_TRUE(run.ending.exited) << "signal " << run.ending.signal;
  EXPECT_EQ(run.ending.status, 0);
  EXPECT_TRUE(SameBytes(run.out, ReadFile(record / "expected-stdout.txt")));
  EXPECT_TRUE(SameBytes(run.err, ReadFile(record / "expected-stderr.txt")));
  EXPECT_TRUE(fs::is_empty(player_.path()));
}

// The installed checker passes the installed cave.
TEST_F(Installed, CheckerPassesTheInstalledCave) {
  ChildProcess child(Run("cueva-check"));
  Ending ending = child.Finish();
  EXPECT_TRUE(ending.exited);
  EXPECT_EQ(ending.status, 0);
  EXPECT_EQ(child.out(), Cave() + ": 0 errors, 0 warnings\n");
  EXPECT_EQ(child.err(), "");
}

// The installed replay plays the installed cave with the installed game, the
// one beside it, to the walkthrough's transcript.
TEST_F(Installed, ReplayPlaysTheWalkthrough) {
  const fs::path record = kSource / "tests/walkthrough";
  ChildOptions options = Run("cueva-replay");
  options.args = {Cave(), (record / "input.txt").string(), "--expect",
                  (record / "transcript.txt").string()};
  options.input = Input::kFileNoTerminal;
  options.timeout = std::chrono::seconds(60);
  ChildProcess child(options);
  Ending ending = child.Finish();
  EXPECT_TRUE(ending.exited);
  EXPECT_EQ(ending.status, 0);
  EXPECT_EQ(child.out(), "");
  EXPECT_EQ(child.err(), "");
  EXPECT_TRUE(fs::is_empty(player_.path()));
}

// The installed compiler builds the installed cave from its installed source.
TEST_F(Installed, BuildMakesTheCaveFromItsSource) {
  ChildOptions options = Run("cueva-build");
  options.args = {Shared("cueva.cave"), "-o", "built.dat"};
  ChildProcess child(options);
  Ending ending = child.Finish();
  EXPECT_TRUE(ending.exited);
  EXPECT_EQ(ending.status, 0);
  EXPECT_EQ(child.err(), "");
  EXPECT_EQ(ReadFile(player_.path() / "built.dat"), ReadFile(Cave()));
}

}  // namespace
}  // namespace cueva::e2e
