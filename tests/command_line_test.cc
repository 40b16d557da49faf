// SPDX-License-Identifier: MIT
// The command lines of the game and of the tools, run as a user runs them:
// the real programs in a fresh working directory that holds a few caves, and
// in each case the exit status, both outputs, and the files the directory
// holds afterwards.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/test_util.h"
#include "tests/child_process.h"
#include "tests/temp_dir.h"

namespace cueva::e2e {
namespace {

namespace fs = std::filesystem;
using cueva::testing::DataText;

// A cave whose first location says which cave it is.
std::string Cave(std::string_view name) {
  return DataText()
      .Section(6)
      .Text(65, "QUIERES INSTRUCCIONES?")
      .End()
      .Section(1)
      .Text(1, name)
      .End()
      .Section(0)
      .str();
}

// What the game writes up to its first command line, instructions declined.
std::string UpToCommand(std::string_view name) {
  return "QUIERES INSTRUCCIONES?\n\n\n" + std::string(name) + "\n\n\n";
}

// Typed at the terminal: the start pause answered, the instructions
// declined, then the end of input.
constexpr std::string_view kTyped = "go\nno\n\x04";

// What the game writes on standard error for kTyped.  (A function: the
// texts it is made of belong to another file's start-up.)
std::string PlayedErr() {
  return cueva::testing::PauseGo(" INICIO  ") + cueva::testing::kEndOfInput;
}

// The data file's fatal report for an empty file.
std::string EmptyFileReport(std::string_view name) {
  return cueva::testing::ReadReport("fmt: end of file",
                                    "1 named " + std::string(name), "(I7)");
}

// What --version writes, the same for every program but its name.
std::string Version(std::string_view program) {
  return std::string(program) + " (Cueva) " CUEVA_VERSION
                                "\n"
                                "Copyright (c) 2026 The Cueva authors\n"
                                "License MIT: "
                                "<https://spdx.org/licenses/MIT.html>.\n"
                                "This is free software: you are free to "
                                "change and redistribute it.\n"
                                "There is NO WARRANTY, to the extent "
                                "permitted by law.\n";
}

std::string Refusal(std::string_view program, std::string_view what) {
  return std::string(program) + ": " + std::string(what) + "\nTry '" +
         std::string(program) + " --help' for more information.\n";
}

// The first location of caves/acentos.dat, in code page 850 as the data
// file holds it, and in UTF-8.
const std::string kAccentsCp850 =
    "\xA8"
    "D\xE0"
    "NDE EST\xB5S?";
const std::string kAccentsUtf8 = "¿DÓNDE ESTÁS?";

// A cave source, and one with an error at line 3, column 3: a motion that
// the vocabulary does not declare.
const std::string kSource =
    "message INSTRUCTIONS_QUESTION: QUIERES INSTRUCCIONES?\n"
    "location entrada = 1\n  long: CUEVA DE FUENTE\n";
const std::string kBadSource =
    "location entrada = 1\n  long: CUEVA DE FUENTE\n  N -> entrada\n";

// `text` with a carriage return before each line feed.
std::string Crlf(std::string_view text) {
  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

// What every working directory holds at the start, in the order a listing
// gives it.  locked.dat cannot be read by the program.
const std::string kFiles =
    "-dash.dat cave.cave cave.dat caves/ caves/acentos.dat caves/bad.cave "
    "caves/bad.dat caves/crlf.dat caves/empty.dat locked.dat my cave.dat sub/";
// The same with the grudat31.dat that the game without FILE, and
// cueva-build without --output, make in the working directory.
const std::string kFilesAndGrudat =
    "-dash.dat cave.cave cave.dat caves/ caves/acentos.dat caves/bad.cave "
    "caves/bad.dat caves/crlf.dat caves/empty.dat grudat31.dat locked.dat "
    "my cave.dat sub/";

// A fresh working directory with the files of kFiles, removed with all it
// holds.  Its files are readable by everyone (but locked.dat), so that the
// program may also run as the unprivileged user.
class WorkDir {
 public:
  WorkDir() : temp_("cueva-args"), dir_(temp_.path()) {
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
    fs::create_directory(dir_ / "caves");
    fs::create_directory(dir_ / "sub");
    Write("cave.dat", Cave("CUEVA UNO"));
    Write("my cave.dat", Cave("CUEVA CON ESPACIO"));
    Write("-dash.dat", Cave("CUEVA CON GUION"));
    Write("caves/bad.dat", DataText()
                               .Section(6)
                               .Text(65, "QUIERES INSTRUCCIONES?")
                               .Text(101, "FUERA")
                               .End()
                               .Section(0)
                               .str());
    Write("caves/empty.dat", "");
    Write("caves/acentos.dat", Cave(kAccentsCp850));
    Write("caves/crlf.dat", Crlf(Cave("CUEVA CON CRLF")));
    Write("cave.cave", kSource);
    Write("caves/bad.cave", kBadSource);
    Write("locked.dat", Cave("CUEVA CERRADA"));
    if (::geteuid() == 0 && WhyNoUnprivilegedChild().empty() &&
        ::chown((dir_ / "locked.dat").c_str(), kNobody, kNobody) != 0) {
      throw std::runtime_error("chown");
    }
    fs::permissions(dir_ / "locked.dat", fs::perms::owner_write);
  }
  const fs::path& path() const { return dir_; }

  // Every file and folder in it (folders with a slash), sorted, separated
  // by blanks.
  std::string Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      std::string name = fs::relative(entry.path(), dir_).string();
      names.push_back(entry.is_directory() ? name + "/" : name);
    }
    std::sort(names.begin(), names.end());
    std::string all;
    for (const std::string& name : names) {
      all += (all.empty() ? "" : " ") + name;
    }
    return all;
  }

 private:
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  TempDir temp_;
  const fs::path& dir_;
};

// Every `mark` in `text` replaced by `path`.
std::string Placed(std::string text, std::string_view mark,
                   const fs::path& path) {
  for (std::size_t at; (at = text.find(mark)) != std::string::npos;) {
    text.replace(at, mark.size(), path.string());
  }
  return text;
}

// Every "{dir}" in `text` replaced by the working directory.
std::string InDir(std::string text, const WorkDir& dir) {
  return Placed(std::move(text), "{dir}", dir.path());
}

// The line after a game of FILE, kept in the cave's own journal in the
// child's home ("{home}"), that says to go on with the game and `args`.
std::string KeptInHome(std::string_view journal, std::string_view args) {
  return cueva::testing::KeptLine(
      "{home}/.local/share/cueva/" + std::string(journal),
      std::string(CUEVA_BINARY) + " " + std::string(args));
}

// Ended by the abort signal, after a fatal report.
constexpr int kAborted = -SIGABRT;

struct Case {
  std::string name;
  std::string program;
  std::vector<std::string> args;  // "{dir}" is the working directory
  int status;                     // or kAborted
  std::string out;                // all of it, or its start when `out_begins`
  std::string err;
  std::string files = kFiles;  // what the directory holds afterwards
  bool out_begins = false;
  bool unprivileged = false;
};

void Check(const Case& c) {
  SCOPED_TRACE(c.name);
  WorkDir dir;
  ChildOptions options;
  options.program = c.program;
  for (const std::string& arg : c.args) {
    options.args.push_back(InDir(arg, dir));
  }
  options.directory = dir.path().string();
  options.unprivileged = c.unprivileged;
  TempDir home("cueva-home");
  if (c.unprivileged && ::geteuid() == 0) {
    ASSERT_EQ(::chown(home.path().c_str(), kNobody, kNobody), 0);
  }
  options.home = home.path().string();
  ChildProcess child(options);
  child.Type(kTyped);
  Ending ending = child.Finish();
  ASSERT_FALSE(ending.timed_out);
  if (c.status == kAborted) {
    EXPECT_FALSE(ending.exited);
    EXPECT_EQ(ending.signal, SIGABRT);
  } else {
    EXPECT_TRUE(ending.exited) << "signal " << ending.signal;
    EXPECT_EQ(ending.status, c.status);
  }
  if (c.out_begins) {
    EXPECT_TRUE(child.out().starts_with(c.out)) << child.out();
  } else {
    EXPECT_EQ(child.out(), InDir(c.out, dir));
  }
  EXPECT_EQ(child.err(), Placed(InDir(c.err, dir), "{home}", home.path()));
  EXPECT_EQ(dir.Files(), c.files);
}

// Checks every case but those that need an unprivileged child where none
// can be had; says which those are, and why, for the test to be skipped
// once the others have run.
std::string CheckAll(std::span<const Case> cases) {
  std::string unmade;
  for (const Case& c : cases) {
    if (c.unprivileged && !WhyNoUnprivilegedChild().empty()) {
      unmade += (unmade.empty() ? "" : ", ") + c.name;
    } else {
      Check(c);
    }
  }
  if (unmade.empty()) return "";
  return "not made: " + unmade + ": " + WhyNoUnprivilegedChild();
}

TEST(CommandLine, Game) {
  const std::string kGame = CUEVA_BINARY;
  const std::string kHelpStart = "Usage: cueva [OPTION]... [FILE]\n";
  const Case cases[] = {
      // The data file named, however it is written, and nothing created.
      {"relative FILE",
       kGame,
       {"cave.dat"},
       kAborted,
       UpToCommand("CUEVA UNO"),
       PlayedErr() + KeptInHome("cave.journal", "cave.dat")},
      {"absolute FILE",
       kGame,
       {"{dir}/cave.dat"},
       kAborted,
       UpToCommand("CUEVA UNO"),
       PlayedErr() + KeptInHome("cave.journal", "{dir}/cave.dat")},
      {"FILE with a space",
       kGame,
       {"my cave.dat"},
       kAborted,
       UpToCommand("CUEVA CON ESPACIO"),
       PlayedErr() + KeptInHome("my cave.journal", "'my cave.dat'")},
      {"FILE after --",
       kGame,
       {"--", "-dash.dat"},
       kAborted,
       UpToCommand("CUEVA CON GUION"),
       PlayedErr() + KeptInHome("-dash.journal", "-- -dash.dat")},
      // Without FILE: grudat31.dat of the working directory, created empty
      // when it is missing.
      {"no FILE",
       kGame,
       {},
       kAborted,
       "",
       EmptyFileReport("grudat31.dat"),
       kFilesAndGrudat},
      // Reports name FILE as given.
      {"rejected FILE",
       kGame,
       {"caves/bad.dat"},
       2,
       "",
       "caves/bad.dat:3: message number 101 outside 1 to 100\n"},
      {"rejected absolute FILE",
       kGame,
       {"{dir}/caves/bad.dat"},
       2,
       "",
       "{dir}/caves/bad.dat:3: message number 101 outside 1 to 100\n"},
      {"empty FILE",
       kGame,
       {"caves/empty.dat"},
       kAborted,
       "",
       EmptyFileReport("caves/empty.dat")},
      // A FILE that cannot be read: one line, no pause, nothing created.
      {"missing FILE",
       kGame,
       {"nada.dat"},
       2,
       "",
       "cueva: nada.dat: No such file or directory\n"},
      {"missing absolute FILE",
       kGame,
       {"{dir}/caves/nada.dat"},
       2,
       "",
       "cueva: {dir}/caves/nada.dat: No such file or directory\n"},
      {"missing grudat31.dat named",
       kGame,
       {"grudat31.dat"},
       2,
       "",
       "cueva: grudat31.dat: No such file or directory\n"},
      {"FILE a directory",
       kGame,
       {"sub"},
       2,
       "",
       "cueva: sub: Is a directory\n"},
      {"FILE unreadable",
       kGame,
       {"locked.dat"},
       2,
       "",
       "cueva: locked.dat: Permission denied\n",
       kFiles,
       false,
       true},
      {"FILE ending in a blank",
       kGame,
       {"cave.dat "},
       2,
       "",
       "cueva: cave.dat : the name of a data file cannot end in a blank\n"},
      {"option after --",
       kGame,
       {"--", "--help"},
       2,
       "",
       "cueva: --help: No such file or directory\n"},
      {"- is a FILE",
       kGame,
       {"-"},
       2,
       "",
       "cueva: -: No such file or directory\n"},
      // --help and --version, wherever they stand.
      {"--help", kGame, {"--help"}, 0, kHelpStart, "", kFiles, true},
      {"-h", kGame, {"-h"}, 0, kHelpStart, "", kFiles, true},
      {"--help after FILE",
       kGame,
       {"nada.dat", "--help"},
       0,
       kHelpStart,
       "",
       kFiles,
       true},
      {"--version", kGame, {"--version"}, 0, Version("cueva"), ""},
      {"-V", kGame, {"-V", "cave.dat"}, 0, Version("cueva"), ""},
      // Wrong command lines: one line naming the fault, the pointer to
      // --help, status 2, and nothing read or created.
      {"unknown option",
       kGame,
       {"--bogus"},
       2,
       "",
       Refusal("cueva", "unrecognized option '--bogus'")},
      {"unknown option before FILE",
       kGame,
       {"-x", "cave.dat"},
       2,
       "",
       Refusal("cueva", "invalid option -- 'x'")},
      {"value not allowed",
       kGame,
       {"--version=2"},
       2,
       "",
       Refusal("cueva", "option '--version' doesn't allow an argument")},
      {"--save and --no-save",
       kGame,
       {"--no-save", "--save", "game.jnl", "cave.dat"},
       2,
       "",
       Refusal("cueva", "--save and --no-save exclude each other")},
      {"--undo and --new",
       kGame,
       {"--undo", "--new", "cave.dat"},
       2,
       "",
       Refusal("cueva", "--undo and --new exclude each other")},
      {"--undo and --no-save",
       kGame,
       {"--no-save", "--undo=2", "cave.dat"},
       2,
       "",
       Refusal("cueva", "--undo and --no-save exclude each other")},
      {"--undo=0",
       kGame,
       {"--undo=0", "cave.dat"},
       2,
       "",
       Refusal("cueva",
               "invalid argument '0' for '--undo' (a number of lines, from "
               "1)")},
      {"--undo=dos",
       kGame,
       {"--undo=dos", "cave.dat"},
       2,
       "",
       Refusal("cueva",
               "invalid argument 'dos' for '--undo' (a number of lines, from "
               "1)")},
      // grudat31.dat of the working directory keeps no journal.
      {"--undo without a journal",
       kGame,
       {"--undo"},
       2,
       "",
       "cueva: --undo takes lines back from a journal, and this game keeps "
       "none (--save names one)\n"},
      {"--undo with an empty journal",
       kGame,
       {"--undo", "cave.dat"},
       2,
       "",
       "cueva: {home}/.local/share/cueva/cave.journal: cannot take back 1 "
       "line: the journal holds none\n"},
      {"--no-save, and --new with no journal to set aside",
       kGame,
       {"--no-save", "--new", "cave.dat"},
       kAborted,
       UpToCommand("CUEVA UNO"),
       PlayedErr()},
      {"extra argument",
       kGame,
       {"cave.dat", "nada.dat"},
       2,
       "",
       Refusal("cueva", "extra operand 'nada.dat'")},
      // The player's characters chosen, whatever standard output is (here a
      // pipe): in UTF-8 the data file's code page 850 reaches the player
      // converted, and the pause's ASCII as it is.
      {"--encoding=utf-8",
       kGame,
       {"--encoding=utf-8", "caves/acentos.dat"},
       kAborted,
       UpToCommand(kAccentsUtf8),
       PlayedErr() + KeptInHome("acentos.journal", "caves/acentos.dat")},
      {"--encoding utf-8",
       kGame,
       {"caves/acentos.dat", "--encoding", "utf-8"},
       kAborted,
       UpToCommand(kAccentsUtf8),
       PlayedErr() + KeptInHome("acentos.journal", "caves/acentos.dat")},
      {"--enc=UTF8",
       kGame,
       {"--enc=UTF8", "caves/acentos.dat"},
       kAborted,
       UpToCommand(kAccentsUtf8),
       PlayedErr() + KeptInHome("acentos.journal", "caves/acentos.dat")},
      {"--encoding=cp850",
       kGame,
       {"--encoding=cp850", "caves/acentos.dat"},
       kAborted,
       UpToCommand(kAccentsCp850),
       PlayedErr() + KeptInHome("acentos.journal", "caves/acentos.dat")},
      {"--encoding=utf-8 then cp850",
       kGame,
       {"--encoding=utf-8", "--encoding=CP850", "caves/acentos.dat"},
       kAborted,
       UpToCommand(kAccentsCp850),
       PlayedErr() + KeptInHome("acentos.journal", "caves/acentos.dat")},
      {"automatic, standard output a pipe",
       kGame,
       {"caves/acentos.dat"},
       kAborted,
       UpToCommand(kAccentsCp850),
       PlayedErr() + KeptInHome("acentos.journal", "caves/acentos.dat")},
      // A name it does not know, or none: refused before anything is read or
      // created, and before FILE is looked at.
      {"unknown encoding",
       kGame,
       {"--encoding=latin1"},
       2,
       "",
       Refusal("cueva",
               "invalid argument 'latin1' for '--encoding' (utf-8 or cp850)")},
      {"empty encoding",
       kGame,
       {"--encoding=", "cave.dat"},
       2,
       "",
       Refusal("cueva",
               "invalid argument '' for '--encoding' (utf-8 or cp850)")},
      {"unknown encoding before a missing FILE",
       kGame,
       {"nada.dat", "--encoding", "utf-16"},
       2,
       "",
       Refusal("cueva",
               "invalid argument 'utf-16' for '--encoding' (utf-8 or cp850)")},
      {"encoding missing",
       kGame,
       {"cave.dat", "--encoding"},
       2,
       "",
       Refusal("cueva", "option '--encoding' requires an argument")},
      {"--help before an unknown encoding",
       kGame,
       {"--encoding=latin1", "--help"},
       0,
       kHelpStart,
       "",
       kFiles,
       true},
  };
  if (std::string unmade = CheckAll(cases); !unmade.empty()) {
    GTEST_SKIP() << unmade;
  }
}

// The tools read their command lines the same way.
TEST(CommandLine, Tools) {
  std::vector<Case> cases;
  for (std::string program : {"cueva-check", "cueva-map"}) {
    std::string binary =
        program == "cueva-check" ? CUEVA_CHECK_BINARY : CUEVA_MAP_BINARY;
    std::string help_start = "Usage: " + program + " [OPTION]... [FILE]\n";
    std::string version = Version(program);
    std::vector<Case> mine = {
        {"--help", binary, {"--help"}, 0, help_start, "", kFiles, true},
        {"-h", binary, {"-h", "cave.dat"}, 0, help_start, "", kFiles, true},
        {"--version", binary, {"--version"}, 0, version, ""},
        {"unknown option",
         binary,
         {"--bogus"},
         2,
         "",
         Refusal(program, "unrecognized option '--bogus'")},
        {"extra argument",
         binary,
         {"cave.dat", "cave.dat"},
         2,
         "",
         Refusal(program, "extra operand 'cave.dat'")},
        {"missing FILE",
         binary,
         {"nada.dat"},
         2,
         "",
         "nada.dat: error: cannot be read: No such file or directory\n"},
        {"FILE unreadable",
         binary,
         {"locked.dat"},
         2,
         "",
         "locked.dat: error: cannot be read: Permission denied\n",
         kFiles,
         false,
         true},
        {"--help after --",
         binary,
         {"--", "--help"},
         2,
         "",
         "--help: error: cannot be read: No such file or directory\n"},
    };
    for (Case& c : mine) {
      c.name = program + " " + c.name;
      cases.push_back(std::move(c));
    }
  }
  // A FILE with a space, and one after --.
  cases.push_back({"cueva-check FILE with a space",
                   CUEVA_CHECK_BINARY,
                   {"my cave.dat"},
                   1,
                   "my cave.dat:",
                   "",
                   kFiles,
                   true});
  cases.push_back({"cueva-map FILE after --",
                   CUEVA_MAP_BINARY,
                   {"--", "-dash.dat"},
                   0,
                   "digraph cueva {\n",
                   "",
                   kFiles,
                   true});
  if (std::string unmade = CheckAll(cases); !unmade.empty()) {
    GTEST_SKIP() << unmade;
  }
}

// The tools that write files: cueva-build, and cueva-replay's refusals
// (its plays are tests/replay_test.cc's).
TEST(CommandLine, BuildAndReplay) {
  const std::string kBuild = CUEVA_BUILD_BINARY;
  const std::string kReplay = CUEVA_REPLAY_BINARY;
  const Case cases[] = {
      {"build --help",
       kBuild,
       {"--help"},
       0,
       "Usage: cueva-build [OPTION]... FILE\n",
       "",
       kFiles,
       true},
      {"build --version", kBuild, {"--version"}, 0, Version("cueva-build"), ""},
      {"build without FILE",
       kBuild,
       {},
       2,
       "",
       Refusal("cueva-build", "missing FILE")},
      {"build unknown option",
       kBuild,
       {"--bogus", "cave.dat"},
       2,
       "",
       Refusal("cueva-build", "unrecognized option '--bogus'")},
      {"build two modes",
       kBuild,
       {"-d", "-n", "sub"},
       2,
       "",
       Refusal("cueva-build", "--decompile and --new exclude each other")},
      {"build --new with --output",
       kBuild,
       {"--new", "sub", "-o", "x"},
       2,
       "",
       Refusal("cueva-build", "--new writes into its directory: no --output")},
      // A source built into grudat31.dat of the working directory; with an
      // error, nothing is written.
      {"build a source", kBuild, {"cave.cave"}, 0, "", "", kFilesAndGrudat},
      {"build a source with an error",
       kBuild,
       {"caves/bad.cave"},
       1,
       "",
       "caves/bad.cave:3:3: error: no motion named N: the vocabulary declares "
       "motions (motion N: WORDS)\n"},
      {"build a missing source",
       kBuild,
       {"nada.cave"},
       2,
       "",
       "nada.cave: error: cannot be read: No such file or directory\n"},
      {"decompile to standard output",
       kBuild,
       {"--decompile", "cave.dat"},
       0,
       "# The cave of cave.dat, written by cueva-build --decompile.\n",
       "",
       kFiles,
       true},
      {"decompile into a file",
       kBuild,
       {"-d", "cave.dat", "-o", "sub/cave.cave"},
       0,
       "",
       "",
       kFiles + " sub/cave.cave"},
      {"decompile a file not in the canonical layout",
       kBuild,
       {"--decompile", "caves/crlf.dat"},
       0,
       "# The cave of crlf.dat, written by cueva-build --decompile.\n",
       "caves/crlf.dat: note: not in the canonical layout; the source compiles "
       "to a data file that plays the same but whose bytes differ\n",
       kFiles,
       true},
      {"decompile a file the game rejects",
       kBuild,
       {"--decompile", "caves/bad.dat"},
       1,
       "",
       "caves/bad.dat:3: message number 101 outside 1 to 100\n"},
      {"decompile into a missing directory",
       kBuild,
       {"--decompile", "cave.dat", "--output=nada/cave.cave"},
       2,
       "",
       "nada/cave.cave: error: cannot be written: No such file or "
       "directory\n"},
      {"a skeleton in an empty directory",
       kBuild,
       {"--new", "sub"},
       0,
       "",
       "",
       kFiles + " sub/cueva.cave sub/walkthrough.txt"},
      {"a skeleton over files",
       kBuild,
       {"--new", "caves"},
       2,
       "",
       "caves: error: exists and is not an empty directory\n"},
      {"replay --help",
       kReplay,
       {"--help"},
       0,
       "Usage: cueva-replay [OPTION]... CAVE SCRIPT\n",
       "",
       kFiles,
       true},
      {"replay --version", kReplay, {"-V"}, 0, Version("cueva-replay"), ""},
      {"replay without operands",
       kReplay,
       {},
       2,
       "",
       Refusal("cueva-replay", "missing CAVE and SCRIPT")},
      {"replay with three operands",
       kReplay,
       {"cave.dat", "a", "b"},
       2,
       "",
       Refusal("cueva-replay", "extra operand 'b'")},
  };
  if (std::string unmade = CheckAll(cases); !unmade.empty()) {
    GTEST_SKIP() << unmade;
  }
}

struct ToolRun {
  Ending ending;
  std::string out, err;
};

ToolRun RunIn(const WorkDir& dir, const std::string& program,
              std::vector<std::string> args) {
  ChildOptions options;
  options.program = program;
  options.args = std::move(args);
  options.directory = dir.path().string();
  options.input = Input::kFileNoTerminal;
  ChildProcess child(options);
  Ending ending = child.Finish();
  return {ending, child.out(), child.err()};
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where the tools write: standard output for "-", a device or a FIFO in
// place, a regular file (also through a link, which is kept) replaced in
// one step with its permissions; never over one of their inputs, nor into a
// folder.
TEST(CommandLine, WhereTheToolsWrite) {
  const std::string kBuild = CUEVA_BUILD_BINARY;
  const std::string kReplay = CUEVA_REPLAY_BINARY;
  WorkDir dir;
  const fs::path& d = dir.path();
  ASSERT_TRUE(ExitedWith(
      RunIn(dir, kBuild, {"cave.cave", "-o", "built.dat"}).ending, 0));
  const std::string data = ReadAll(d / "built.dat");
  ASSERT_TRUE(data.starts_with("      6\n")) << data;

  // Standard output, as "-" and through a link such as /dev/stdout.  (Never
  // the system's own /dev names: a tool that replaced them would replace
  // them for the whole machine.)
  fs::create_symlink("/proc/self/fd/1", d / "stdout");
  for (std::string name : {"-", "stdout"}) {
    SCOPED_TRACE(name);
    ToolRun run = RunIn(dir, kBuild, {"cave.cave", "-o", name});
    EXPECT_TRUE(ExitedWith(run.ending, 0));
    EXPECT_EQ(run.out, data);
    EXPECT_EQ(run.err, "");
  }
  EXPECT_TRUE(fs::is_symlink(d / "stdout"));
  {
    ToolRun run = RunIn(dir, kBuild, {"-d", "cave.dat", "--output=-"});
    EXPECT_TRUE(ExitedWith(run.ending, 0));
    EXPECT_TRUE(run.out.starts_with("# The cave of cave.dat")) << run.out;
  }
  {
    // cueva-replay's record on standard output is the file it would write.
    std::ofstream(d / "script.txt") << "go\nno\nfin\n";
    ToolRun file = RunIn(dir, kReplay, {"cave.dat", "script.txt", "-r", "t"});
    ToolRun shown = RunIn(dir, kReplay, {"cave.dat", "script.txt", "-r", "-"});
    EXPECT_EQ(file.ending.status, shown.ending.status);
    EXPECT_NE(shown.out, "");
    EXPECT_EQ(shown.out, ReadAll(d / "t"));
  }
  {
    // A character device, here a terminal of the test's own: written in
    // place, and what is written comes out of the terminal.
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string device = ::ptsname(master);
    int slave = ::open(device.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    struct termios raw;
    ASSERT_EQ(::tcgetattr(slave, &raw), 0);
    ::cfmakeraw(&raw);
    ASSERT_EQ(::tcsetattr(slave, TCSANOW, &raw), 0);
    ToolRun run = RunIn(dir, kBuild, {"cave.cave", "-o", device});
    EXPECT_TRUE(ExitedWith(run.ending, 0));
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_TRUE(fs::is_character_file(device));
    std::string shown;
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    char buffer[4096];
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) {
      shown.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(shown, data);
    ::close(slave);
    ::close(master);
  }
  {
    // A FIFO is written, not replaced: its reader gets the data file.
    // (The reader opens it first, so that a tool that never opens it
    // leaves the test waiting for nothing.)
    ASSERT_EQ(::mkfifo((d / "pipe").c_str(), 0600), 0);
    int fifo = ::open((d / "pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fifo, 0);
    ToolRun run = RunIn(dir, kBuild, {"cave.cave", "-o", "pipe"});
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
      ToolRun run = RunIn(dir, kBuild, {"cave.cave", "-o", name});
      EXPECT_TRUE(ExitedWith(run.ending, 0)) << name;
      EXPECT_TRUE(fs::is_symlink(d / name)) << name;
      EXPECT_EQ(ReadAll(d / name), data) << name;
    }
    EXPECT_EQ(
        fs::status(d / "sub" / "target.dat").permissions(),
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  }
  fs::create_symlink("cave.cave", d / "source-link.cave");
  const std::string source = ReadAll(d / "cave.cave");
  const std::string cave = ReadAll(d / "cave.dat");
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
    ToolRun run = RunIn(dir, r.program, r.args);
    EXPECT_TRUE(ExitedWith(run.ending, 2));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, r.err);
  }
  EXPECT_EQ(ReadAll(d / "cave.cave"), source);
  EXPECT_EQ(ReadAll(d / "cave.dat"), cave);
  EXPECT_TRUE(fs::is_symlink(d / "source-link.cave"));
}

}  // namespace
}  // namespace cueva::e2e
