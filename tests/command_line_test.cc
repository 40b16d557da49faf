// SPDX-License-Identifier: MIT
// The command lines of the game and of the tools, run as a user runs them:
// the real programs in a fresh working directory that holds a few caves, and
// in each case the exit status, both outputs, and the files the directory
// holds afterwards.

#include "tests/command_line.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "testing/test_util.h"
#include "tests/child_process.h"
#include "tools/check/data_check.h"
#include "tools/check/diagnostics.h"
#include "tools/lib/cave_file.h"
#include "tools/map/cave_map.h"

namespace cueva::e2e {
namespace {

namespace fs = std::filesystem;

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

// What the checks say of caves/warn.cave.
const std::string kWarning =
    "caves/warn.cave:14:9: warning: message ayuda (14) is never spoken\n";

std::string Refusal(std::string_view program, std::string_view what) {
  return std::string(program) + ": " + std::string(what) + "\nTry '" +
         std::string(program) + " --help' for more information.\n";
}

// Every `mark` in `text` replaced by `path`.
std::string Placed(std::string text, std::string_view mark,
                   const fs::path& path) {
  for (std::size_t at; (at = text.find(mark)) != std::string::npos;) {
    text.replace(at, mark.size(), path.string());
  }
  return text;
}

// Every "{dir}" in `text` replaced by the working directory.
std::string InDir(std::string text, const FilesDir& dir) {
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
  FilesDir dir;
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
  for (std::string program : {"cueva-check", "cueva-map"}) {
    std::string binary =
        program == "cueva-check" ? CUEVA_CHECK_BINARY : CUEVA_MAP_BINARY;
    cases.push_back({program + " without FILE, and no grudat31.dat",
                     binary,
                     {},
                     2,
                     "",
                     "grudat31.dat: error: cannot be read: No such file or "
                     "directory\n"});
    cases.push_back({program + " FILE a directory",
                     binary,
                     {"sub"},
                     2,
                     "",
                     "sub: error: cannot be read: it is a directory\n"});
  }
  // The checker's report, and its status: 1 for errors, 0 for warnings
  // alone or for nothing.
  cases.push_back({"cueva-check a clean cave",
                   CUEVA_CHECK_BINARY,
                   {"caves/clean.dat"},
                   0,
                   "caves/clean.dat: 0 errors, 0 warnings\n",
                   ""});
  cases.push_back({"cueva-check a cave with errors",
                   CUEVA_CHECK_BINARY,
                   {"cave.dat"},
                   1,
                   tools::FormatReport(
                       "cave.dat", tools::CheckData(CaveNamed("CUEVA UNO"))),
                   ""});
  cases.push_back({"cueva-check a cave with warnings",
                   CUEVA_CHECK_BINARY,
                   {"caves/warned.dat"},
                   0,
                   tools::FormatReport("caves/warned.dat",
                                       tools::CheckData(WarnedCaveText())),
                   ""});
  // The map of the cave on standard output.
  cases.push_back({"cueva-map a cave",
                   CUEVA_MAP_BINARY,
                   {"caves/clean.dat"},
                   0,
                   tools::CaveMap(tools::ReadCave(CleanCaveText())),
                   ""});
  // A FILE with a space, and one after --.
  cases.push_back({"cueva-check FILE with a space",
                   CUEVA_CHECK_BINARY,
                   {"my cave.dat"},
                   1,
                   "my cave.dat:",
                   "",
                   kFiles,
                   true});
  // A source is compiled in memory, and checked in its own terms.
  cases.push_back({"cueva-check a cave source",
                   CUEVA_CHECK_BINARY,
                   {"caves/warn.cave"},
                   0,
                   kWarning + "caves/warn.cave: 0 errors, 1 warning\n",
                   ""});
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
      // What the checks of the compiled cave find: a warning is said and
      // the file written, unless --Werror; an error writes nothing.
      {"build a source the checks warn of",
       kBuild,
       {"caves/warn.cave", "-o", "sub/w.dat"},
       0,
       "",
       kWarning,
       kFiles + " sub/w.dat"},
      {"build with --Werror a source the checks warn of",
       kBuild,
       {"--Werror", "caves/warn.cave", "-o", "sub/w.dat"},
       1,
       "",
       kWarning},
      {"build a source in which the checks find errors",
       kBuild,
       {"caves/open.cave"},
       1,
       "",
       "caves/open.cave:3:3: warning: location entrada (1) has no travel "
       "entries: a player who comes there cannot leave\n"
       "caves/open.cave: error: the file has no vocabulary: every command "
       "pauses the game with ERROR 6\n"
       "caves/open.cave: error: message INSTRUCTIONS (1), which the game "
       "speaks as the instructions, on a yes to INSTRUCTIONS_QUESTION, is not "
       "defined\n"
       "caves/open.cave: error: message ENTER_STREAM (70), which the game "
       "speaks for ENTER STREAM and ENTER WATER, is not defined\n"
       "caves/open.cave: error: message WEST (17), which the game speaks when "
       "WEST begins a tenth command line, is not defined\n"
       "caves/open.cave: error: message NOT_UNDERSTOOD (60), which the game "
       "speaks to a command it cannot use, is not defined\n"
       "caves/open.cave: error: message REPHRASE (61), which the game speaks "
       "to a command it cannot use, is not defined\n"
       "caves/open.cave: error: message NO_WAY (13), which the game speaks to "
       "a command it cannot use, and at a location without travel entries, "
       "is not defined\n"},
      {"--Werror with --decompile",
       kBuild,
       {"--Werror", "-d", "cave.dat"},
       2,
       "",
       Refusal("cueva-build", "--Werror is for compiling a source")},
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

}  // namespace
}  // namespace cueva::e2e
