// SPDX-License-Identifier: MIT
// Where the tools write what they make, run as an author runs them in a
// working directory of the command-line tests (tests/command_line.h).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/child_process.h"
#include "tests/command_line.h"
#include "tests/walkthrough.h"
#include "tools/lib/pseudo_terminal.h"

namespace cueva::e2e {
namespace {

namespace fs = std::filesystem;

// Where the tools write: standard output for "-", a device or a FIFO in
// place, a regular file (also through a link, which is kept) replaced in
// one step with its permissions; never over one of their inputs, nor into a
// folder.
TEST(CommandLine, WhereTheToolsWrite) {
  const std::string kBuild = CUEVA_BUILD_BINARY;
  const std::string kReplay = CUEVA_REPLAY_BINARY;
  FilesDir dir;
  const fs::path& d = dir.path();
  ASSERT_TRUE(ExitedWith(
      RunIn(dir, kBuild, {"cave.cave", "-o", "built.dat"}).ending, 0));
  const std::string data = ReadFile(d / "built.dat");
  ASSERT_TRUE(data.starts_with("      6\n")) << data;

  // Standard output, as "-" and through a link such as /dev/stdout.  (Never
  // the system's own /dev names: a tool that replaced them would replace
  // them for the whole machine.)
  fs::create_symlink("/proc/self/fd/1", d / "stdout");
  for (std::string name : {"-", "stdout"}) {
    SCOPED_TRACE(name);
    Played run = RunIn(dir, kBuild, {"cave.cave", "-o", name});
    EXPECT_TRUE(ExitedWith(run.ending, 0));
    EXPECT_EQ(run.out, data);
    EXPECT_EQ(run.err, "");
  }
  EXPECT_TRUE(fs::is_symlink(d / "stdout"));
  {
    Played run = RunIn(dir, kBuild, {"-d", "cave.dat", "--output=-"});
    EXPECT_TRUE(ExitedWith(run.ending, 0));
    EXPECT_TRUE(run.out.starts_with("# The cave of cave.dat")) << run.out;
  }
  {
    // cueva-replay's record on standard output is the file it would write.
    std::ofstream(d / "script.txt") << "go\nno\nfin\n";
    Played file = RunIn(dir, kReplay, {"cave.dat", "script.txt", "-r", "t"});
    Played shown = RunIn(dir, kReplay, {"cave.dat", "script.txt", "-r", "-"});
    EXPECT_EQ(file.ending.status, shown.ending.status);
    EXPECT_NE(shown.out, "");
    EXPECT_EQ(shown.out, ReadFile(d / "t"));
  }
  {
    // A character device, here a terminal of the test's own: written in
    // place, and what is written comes out of the terminal.
    tools::PseudoTerminal terminal;
    std::string error;
    ASSERT_TRUE(terminal.Open({.output_as_written = true}, &error)) << error;
    const std::string& device = terminal.name();
    Played run = RunIn(dir, kBuild, {"cave.cave", "-o", device});
    EXPECT_TRUE(ExitedWith(run.ending, 0));
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_TRUE(fs::is_character_file(device));
    std::string shown;
    char buffer[4096];
    for (ssize_t n;
         (n = ::read(terminal.master(), buffer, sizeof buffer)) > 0;) {
      shown.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(shown, data);
  }
  {
    // A FIFO is written, not replaced: its reader gets the data file.
    // (The reader opens it first, so that a tool that never opens it
    // leaves the test waiting for nothing.)
    ASSERT_EQ(::mkfifo((d / "pipe").c_str(), 0600), 0);
    int fifo = ::open((d / "pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fifo, 0);
    Played run = RunIn(dir, kBuild, {"cave.cave", "-o", "pipe"});
    std::string got;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fifo, buffer, sizeof buffer)) > 0;) {
      got.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fifo);
    EXPECT_TRUE(ExitedWith(run.ending, 0));
    EXPECT_EQ(got, data);
    EXPECT_TRUE(fs::is_fifo(d / "pipe"));
  }
  {
    // Through a link: the file it leads to is replaced, with its
    // permissions, and the link kept; a link to no file yet makes it.
    std::ofstream(d / "sub" / "target.dat") << "old\n";
    fs::permissions(d / "sub" / "target.dat", fs::perms::owner_read |
                                                  fs::perms::owner_write |
                                                  fs::perms::group_read);
    fs::create_symlink("sub/target.dat", d / "link.dat");
    fs::create_symlink("sub/new.dat", d / "new-link.dat");
    for (std::string name : {"link.dat", "new-link.dat"}) {
      Played run = RunIn(dir, kBuild, {"cave.cave", "-o", name});
      EXPECT_TRUE(ExitedWith(run.ending, 0)) << name;
      EXPECT_TRUE(fs::is_symlink(d / name)) << name;
      EXPECT_EQ(ReadFile(d / name), data) << name;
    }
    EXPECT_EQ(
        fs::status(d / "sub" / "target.dat").permissions(),
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  }
  fs::create_symlink("cave.cave", d / "source-link.cave");
  const std::string source = ReadFile(d / "cave.cave");
  const std::string cave = ReadFile(d / "cave.dat");
  struct Refused {
    std::string program;
    std::vector<std::string> args;
    std::string err;
  } refused[] = {
      {kBuild,
       {"cave.cave", "-o", "cave.cave"},
       "cave.cave: error: cannot be written: it is also the input "
       "cave.cave\n"},
      {kBuild,
       {"cave.cave", "-o", "source-link.cave"},
       "source-link.cave: error: cannot be written: it is also the input "
       "cave.cave\n"},
      {kBuild,
       {"source-link.cave", "-o", "./cave.cave"},
       "./cave.cave: error: cannot be written: it is also the input "
       "source-link.cave\n"},
      {kBuild,
       {"-d", "cave.dat", "-o", "cave.dat"},
       "cave.dat: error: cannot be written: it is also the input cave.dat\n"},
      {kBuild,
       {"cave.cave", "-o", "sub"},
       "sub: error: cannot be written: it is a directory\n"},
      {kReplay,
       {"cave.dat", "cave.cave", "--record", "cave.cave"},
       "cave.cave: error: cannot be written: it is also the input "
       "cave.cave\n"},
      {kReplay,
       {"cave.dat", "cave.cave", "--record", "cave.dat"},
       "cave.dat: error: cannot be written: it is also the input cave.dat\n"},
      {kReplay,
       {"cave.cave", "cave.dat", "-r", "source-link.cave"},
       "source-link.cave: error: cannot be written: it is also the input "
       "cave.cave\n"},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.err);
    Played run = RunIn(dir, r.program, r.args);
    EXPECT_TRUE(ExitedWith(run.ending, 2));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, r.err);
  }
  EXPECT_EQ(ReadFile(d / "cave.cave"), source);
  EXPECT_EQ(ReadFile(d / "cave.dat"), cave);
  EXPECT_TRUE(fs::is_symlink(d / "source-link.cave"));
}

}  // namespace
}  // namespace cueva::e2e
