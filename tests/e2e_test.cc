// SPDX-License-Identifier: MIT
// The whole program, run as a player would run it: in a fresh working
// directory with its own data file, commands typed at a terminal or read from
// a file, and every byte of standard output and standard error compared.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "testing/reports.h"
#include "tests/child_process.h"
#include "tests/walkthrough.h"
#include "tools/lib/temp_dir.h"

namespace cueva::e2e {
namespace {

namespace fs = std::filesystem;

const std::string kStartNotice = "PAUSE   INICIO   EJECUCION PAUSADA  ";
const std::string kPrompt =
    "PARA REANUDAR TECLEA go OTRA ENTRADA TER-   MINARA CON EL PROGRAMA\n";
const std::string kResumed = std::string(29, ' ') + ".\n";
const std::string kStop = "STOP\n";

using cueva::testing::kDataUnitName;
using cueva::testing::kStdinUnitName;
using cueva::testing::OpenReport;
using cueva::testing::ReadReport;

std::string I7(int value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%7d", value);
  return buf;
}

// A record of the data file: a number in columns 1-7 and what follows it.
std::string Record(int number, std::string_view rest = "") {
  return I7(number) + std::string(rest) + "\n";
}

// The small cave of these tests: the instructions question (message 65),
// the instructions (message 1) and the long description of location 1.
const std::string kQuestion = "QUIERES INSTRUCCIONES?";
const std::string kInstructions = "ESCRIBE UNA O DOS PALABRAS.";
const std::string kEntrance = "ESTAS ANTE LA BOCA DE UNA CUEVA.";

std::string EntranceCave(const std::vector<std::string>& instructions = {
                             kInstructions}) {
  std::string data = Record(6) + Record(65, kQuestion);
  for (const std::string& line : instructions) data += Record(1, line);
  return data + Record(-1) + Record(1) + Record(1, kEntrance) + Record(-1) +
         Record(0);
}

// The small cave with a second place, reached from the first by the motion
// word NORTE.
const std::string kCorridor = "ESTAS EN UN PASILLO.";

std::string TwoPlaceCave() {
  return Record(6) + Record(65, kQuestion) + Record(-1) + Record(1) +
         Record(1, kEntrance) + Record(2, kCorridor) + Record(-1) + Record(4) +
         Record(2, "NORTE") + Record(-1) + Record(3) + I7(1) + I7(2) + I7(2) +
         "\n" + Record(-1) + Record(0);
}

// Lines of 100 characters, each with its number, so that their order shows.
std::vector<std::string> NumberedLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) {
    std::string line = "LINEA " + std::to_string(i) + " ";
    lines.push_back(line + std::string(100 - line.size(), '-'));
  }
  return lines;
}

// What a game writes on standard output up to its first command line, with
// the instructions declined.
const std::string kUpToCommand = kQuestion + "\n\n\n" + kEntrance + "\n\n\n";

// Typed at the terminal: the end of input at the start of a line.
constexpr std::string_view kEndOfInputKey = "\x04";

// A fresh working directory for one run of the program, removed with all
// it holds.
class WorkDir {
 public:
  WorkDir() : temp_("cueva-e2e"), dir_(temp_.path()) {}

  // Lets the unprivileged child (see ChildOptions) own the directory and
  // the data file, and gives them these permissions.
  void GiveToChild(fs::perms dir, std::optional<fs::perms> data) {
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(dir_.c_str(), kNobody, kNobody), 0);
      if (data) {
        ASSERT_EQ(::chown(DataPath().c_str(), kNobody, kNobody), 0);
      }
    }
    if (data) fs::permissions(DataPath(), *data);
    fs::permissions(dir_, dir);
  }

  fs::path DataPath() const { return dir_ / "grudat31.dat"; }

  void WriteData(const std::string& bytes) {
    std::ofstream(DataPath(), std::ios::binary) << bytes;
  }

  ChildOptions Options(Input input = Input::kTerminal,
                       std::string stdin_file = "") const {
    ChildOptions options;
    options.program = CUEVA_BINARY;
    options.directory = dir_.string();
    options.input = input;
    options.stdin_file = std::move(stdin_file);
    return options;
  }

 private:
  TempDir temp_;
  const fs::path& dir_;
};

// Standard input is the terminal: the pause answer is its next line.
TEST(Cueva, PauseAnswersOnTerminal) {
  const std::string kAfterGo =
      kStartNotice + kPrompt + kResumed +
      ReadReport("fmt: end of file", kStdinUnitName, "(4A5)");
  struct Case {
    std::string typed;
    std::string err;
    std::string out;
  } cases[] = {
      {"go\nno\n" + std::string(kEndOfInputKey), kAfterGo, kUpToCommand},
      {"go\nsi\n" + std::string(kEndOfInputKey), kAfterGo,
       kQuestion + "\n\n\n" + kInstructions + "\n\n\n" + kEntrance + "\n\n\n"},
      {"GO\n", kStartNotice + kPrompt + kStop, ""},
      {"go \n", kStartNotice + kPrompt + kStop, ""},
      {" go\n", kStartNotice + kPrompt + kStop, ""},
      {"gox\n", kStartNotice + kPrompt + kStop, ""},
      {"\n", kStartNotice + kPrompt + kStop, ""},
      {std::string(kEndOfInputKey), kStartNotice + kPrompt + kStop, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.typed));
    WorkDir dir;
    dir.WriteData(EntranceCave({kInstructions}));
    ChildProcess child(dir.Options());
    child.Type(c.typed);
    Ending ending = child.Finish();
    EXPECT_EQ(child.err(), c.err);
    EXPECT_EQ(child.out(), c.out);
    if (c.err.ends_with(kStop)) {
      EXPECT_TRUE(ExitedWith(ending, 0));
    } else {
      EXPECT_TRUE(KilledBy(ending, SIGABRT));
    }
  }
}

// Commands from a file, a console present: pause answers are typed at the
// console, whatever the file holds.
TEST(Cueva, PauseAnswersOnConsoleWhenStdinIsFile) {
  struct Case {
    std::string file;
    std::string typed;
    std::string err;
    std::string out;
    bool stopped;
  } cases[] = {
      {"no\n", "go\n",
       kStartNotice + kPrompt + kResumed +
           ReadReport("fmt: end of file", kStdinUnitName, "(4A5)"),
       kUpToCommand, false},
      {"go\nno\n", "x\n", kStartNotice + kPrompt + kStop, "", true},
      {"go\nno\n", std::string(kEndOfInputKey), kStartNotice + kPrompt + kStop,
       "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.typed));
    WorkDir dir;
    dir.WriteData(EntranceCave());
    ChildProcess child(dir.Options(Input::kFileWithConsole, c.file));
    child.Type(c.typed);
    Ending ending = child.Finish();
    EXPECT_EQ(child.err(), c.err);
    EXPECT_EQ(child.out(), c.out);
    EXPECT_TRUE(c.stopped ? ExitedWith(ending, 0) : KilledBy(ending, SIGABRT));
  }
}

// Every pause opens the console again for its answer: here the full text
// store's pause after the 999th line, which ends loading, and the start.
TEST(Cueva, EveryPauseAnswersOnConsole) {
  std::vector<std::string> lines = NumberedLines(998);
  std::string data = Record(6) + Record(65, kQuestion) + Record(-1) + Record(1);
  std::string description;
  for (const std::string& line : lines) {
    data += Record(1, line);
    description += line + "\n";
  }
  WorkDir dir;
  dir.WriteData(data + "this line is never read\n");
  ChildProcess child(dir.Options(Input::kFileWithConsole, "no\n"));
  child.Type("go\ngo\n");
  Ending ending = child.Finish();
  EXPECT_TRUE(KilledBy(ending, SIGABRT));
  EXPECT_EQ(child.err(),
            "PAUSE  DEMASI. LINEAS EJECUCION PAUSADA  " + kPrompt + kResumed +
                kStartNotice + kPrompt + kResumed +
                ReadReport("fmt: end of file", kStdinUnitName, "(4A5)"));
  EXPECT_EQ(child.out(), kQuestion + "\n\n\n" + description + "\n\n");
}

// Commands from a file and no controlling terminal: the first pause cannot
// be answered.
TEST(Cueva, PauseWithoutConsole) {
  WorkDir dir;
  dir.WriteData(EntranceCave());
  ChildProcess child(dir.Options(Input::kFileNoTerminal, "go\nno\n"));
  Ending ending = child.Finish();
  EXPECT_TRUE(ExitedWith(ending, 1));
  EXPECT_EQ(child.err(), kStartNotice + "s_paus: can't open con!\n");
  EXPECT_EQ(child.out(), "");
}

// Started without some of its standard streams (a shell's `<&-`), the
// program runs as if each were the null device: a closed standard input is
// an empty one, the pause is answered at the console, and nothing the
// program opens takes a standard stream's place (so the data file is never
// written).
TEST(Cueva, ClosedStandardStreams) {
  struct Case {
    std::string name;
    std::vector<int> closed;
    std::string err;
    std::string out;
  } cases[] = {
      {"standard input",
       {0},
       kStartNotice + kPrompt + kResumed +
           ReadReport("fmt: end of file", kStdinUnitName, "(4A5)"),
       kQuestion + "\n\n\n"},
      {"standard input and standard error", {0, 2}, "", kQuestion + "\n\n\n"},
      {"all three", {0, 1, 2}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkDir dir;
    dir.WriteData(EntranceCave());
    ChildOptions options = dir.Options();
    options.closed_streams = c.closed;
    ChildProcess child(options);
    child.Type("go\n");
    Ending ending = child.Finish();
    EXPECT_TRUE(KilledBy(ending, SIGABRT));
    EXPECT_EQ(child.err(), c.err);
    EXPECT_EQ(child.out(), c.out);
    EXPECT_EQ(ReadFile(dir.DataPath()), EntranceCave());
  }
}

// The record layer's failures: the report on standard error, then the
// abort.
TEST(Cueva, FatalReports) {
  struct Case {
    std::string name;
    std::string data;
    Input input;
    std::string stdin_file;
    std::string typed;
    std::string err;
    std::string out;
  } cases[] = {
      {"empty data file", "", Input::kTerminal, "", "",
       ReadReport("fmt: end of file", kDataUnitName, "(I7)"), ""},
      {"data file ends inside a record", Record(6) + "     6", Input::kTerminal,
       "", "", ReadReport("fmt: end of file", kDataUnitName, "(1I7,100A)"), ""},
      {"data file ends before section 0", Record(6) + Record(-1),
       Input::kTerminal, "", "",
       ReadReport("fmt: end of file", kDataUnitName, "(I7)"), ""},
      {"last line without line end, read again",
       Record(6) + I7(-1) + std::string(100, ' '), Input::kTerminal, "", "",
       ReadReport("read start: end of file", kDataUnitName, "(I7)"), ""},
      {"point in an entry number",
       Record(6) + Record(65, "x").replace(5, 1, "."), Input::kTerminal, "", "",
       ReadReport("fmt: read unexpected character", kDataUnitName,
                  "(1I7,100A)"),
       ""},
      {"end of typed input", EntranceCave(), Input::kTerminal, "",
       "go\nno\n" + std::string(kEndOfInputKey),
       kStartNotice + kPrompt + kResumed +
           ReadReport("fmt: end of file", kStdinUnitName, "(4A5)"),
       kUpToCommand},
      {"input file ends inside a line", EntranceCave(), Input::kFileWithConsole,
       "no\nmira", "go\n",
       kStartNotice + kPrompt + kResumed +
           ReadReport("fmt: end of file", kStdinUnitName, "(4A5)"),
       kUpToCommand},
      {"last input line of 20 columns without line end", EntranceCave(),
       Input::kFileWithConsole, "no" + std::string(18, ' '), "go\n",
       kStartNotice + kPrompt + kResumed +
           ReadReport("read start: end of file", kStdinUnitName, "(4A5)"),
       kUpToCommand},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkDir dir;
    dir.WriteData(c.data);
    ChildProcess child(dir.Options(c.input, c.stdin_file));
    child.Type(c.typed);
    Ending ending = child.Finish();
    EXPECT_TRUE(KilledBy(ending, SIGABRT));
    EXPECT_EQ(child.err(), c.err);
    EXPECT_EQ(child.out(), c.out);
  }
}

// A missing data file is created empty, and every later run ends the same
// way.
TEST(Cueva, MissingDataFileIsCreatedEmpty) {
  WorkDir dir;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    ChildProcess child(dir.Options());
    Ending ending = child.Finish();
    EXPECT_TRUE(KilledBy(ending, SIGABRT));
    EXPECT_EQ(child.err(),
              ReadReport("fmt: end of file", kDataUnitName, "(I7)"));
    ASSERT_TRUE(fs::is_regular_file(dir.DataPath()));
    EXPECT_EQ(fs::file_size(dir.DataPath()), 0u);
  }
}

// A symbolic link named grudat31.dat that leads nowhere is neither followed
// nor replaced: nothing is created, at its end or in its place, and the
// refused creation is reported.  Its end may lie in a directory that does
// not exist, or in one the player can write (where someone else planted it).
TEST(Cueva, DanglingSymbolicLink) {
  WorkDir elsewhere;
  const fs::path targets[] = {
      "no-such-directory/grudat31.dat",
      elsewhere.DataPath().parent_path() / "planted.dat",
  };
  for (const fs::path& target : targets) {
    SCOPED_TRACE(target);
    WorkDir dir;
    fs::create_symlink(target, dir.DataPath());
    ChildProcess child(dir.Options());
    Ending ending = child.Finish();
    EXPECT_TRUE(KilledBy(ending, SIGABRT));
    EXPECT_EQ(child.err(), OpenReport("File exists"));
    EXPECT_EQ(child.out(), "");
    EXPECT_TRUE(fs::is_symlink(dir.DataPath()));
    EXPECT_FALSE(fs::exists(dir.DataPath().parent_path() / target));
  }
}

// A data file that is a FIFO is read to its end: its writer sends part of a
// cave and closes it, and the program reports the end of the file.
TEST(Cueva, DataFileIsFifo) {
  WorkDir dir;
  ASSERT_EQ(::mkfifo(dir.DataPath().c_str(), 0600), 0);
  ChildProcess child(dir.Options());
  // Opened without waiting, so that a program that never opens it cannot
  // hold the test: there is no reader until the program has opened it.
  int fifo = -1;
  for (int tries = 0; fifo < 0 && tries < 10000; ++tries) {
    fifo = ::open(dir.DataPath().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fifo < 0) ::usleep(1000);
  }
  ASSERT_GE(fifo, 0) << "the program did not open the FIFO";
  std::string part = Record(6) + Record(65, kQuestion) + Record(-1);
  EXPECT_EQ(::write(fifo, part.data(), part.size()),
            static_cast<ssize_t>(part.size()));
  ::close(fifo);
  Ending ending = child.Finish();
  EXPECT_TRUE(KilledBy(ending, SIGABRT));
  EXPECT_EQ(child.err(), ReadReport("fmt: end of file", kDataUnitName, "(I7)"));
  EXPECT_EQ(child.out(), "");
}

// With no writer yet the program waits for one, and a termination request
// ends that wait as it ends any other.
TEST(Cueva, SignalWhileDataFifoHasNoWriter) {
  WorkDir dir;
  ASSERT_EQ(::mkfifo(dir.DataPath().c_str(), 0600), 0);
  ChildProcess child(dir.Options());
  ASSERT_TRUE(child.WaitUntilBlocked(""));
  child.Signal(SIGTERM);
  Ending ending = child.Finish();
  EXPECT_TRUE(ExitedWith(ending, 1));
  EXPECT_EQ(child.err(), "Killed\n");
  EXPECT_EQ(child.out(), "");
}

// A read that fails counts as the end of the stream: a directory of that
// name opens for reading, and its first read meets the end.
TEST(Cueva, DataFileIsDirectory) {
  WorkDir dir;
  fs::create_directory(dir.DataPath());
  ChildProcess child(dir.Options());
  Ending ending = child.Finish();
  EXPECT_TRUE(KilledBy(ending, SIGABRT));
  EXPECT_EQ(child.err(), ReadReport("fmt: end of file", kDataUnitName, "(I7)"));
  EXPECT_EQ(child.out(), "");
}

// A data file that exists but cannot be read: opening it "creates" it
// without cutting it, and the read cannot begin; when it cannot even be
// written, that creation is refused with the system's text.  Root reads it
// whatever its mode says, and plays it.  Each user makes the cases it can,
// and the test is skipped, with the reason, for those it cannot.
TEST(Cueva, UnreadableDataFile) {
  const std::string kAfterGo =
      kStartNotice + kPrompt + kResumed +
      ReadReport("fmt: end of file", kStdinUnitName, "(4A5)");
  struct Case {
    std::string name;
    fs::perms perms;
    bool unprivileged;  // else as the tests' own user, root for this case
    std::string err;
    std::string out = "";
  } cases[] = {
      {"writable only", fs::perms::owner_write, true,
       ReadReport("read start: can't read file", kDataUnitName, "(I7)")},
      {"no permission", fs::perms::none, true, OpenReport("Permission denied")},
      {"read by root", fs::perms::none, false, kAfterGo, kUpToCommand},
  };
  std::string unmade;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string& why =
        c.unprivileged ? WhyNoUnprivilegedChild() : WhyNoPrivilegedChild();
    if (!why.empty()) {
      unmade += (unmade.empty() ? "" : "; ") + c.name + ": " + why;
      continue;
    }
    WorkDir dir;
    dir.WriteData(EntranceCave());
    if (c.unprivileged) {
      dir.GiveToChild(fs::perms::owner_all, c.perms);
    } else {
      fs::permissions(dir.DataPath(), c.perms);
    }
    ChildOptions options = dir.Options();
    options.unprivileged = c.unprivileged;
    ChildProcess child(options);
    child.Type("go\nno\n" + std::string(kEndOfInputKey));
    Ending ending = child.Finish();
    EXPECT_TRUE(KilledBy(ending, SIGABRT));
    EXPECT_EQ(child.err(), c.err);
    EXPECT_EQ(child.out(), c.out);
    fs::permissions(dir.DataPath(), fs::perms::owner_read);
    EXPECT_EQ(ReadFile(dir.DataPath()), EntranceCave());
  }
  if (!unmade.empty()) GTEST_SKIP() << "not made: " << unmade;
}

// In a directory where it cannot be created, the missing data file gives the
// open failure.
TEST(Cueva, ReadOnlyDirectory) {
  if (!WhyNoUnprivilegedChild().empty()) {
    GTEST_SKIP() << WhyNoUnprivilegedChild();
  }
  WorkDir dir;
  dir.GiveToChild(fs::perms::owner_read | fs::perms::owner_exec, std::nullopt);
  ChildOptions options = dir.Options();
  options.unprivileged = true;
  ChildProcess child(options);
  Ending ending = child.Finish();
  EXPECT_TRUE(KilledBy(ending, SIGABRT));
  EXPECT_EQ(child.err(), OpenReport("Permission denied"));
  EXPECT_FALSE(fs::exists(dir.DataPath()));
}

// A blank text line, and a 999th travel entry, end the program without a
// word.
TEST(Cueva, SilentStops) {
  std::string travel = Record(3);
  for (int loc = 1; loc <= 100; ++loc) {
    std::string line = I7(loc) + I7(2);
    for (int m = 1; m <= 10; ++m) line += I7(m);
    travel += line + "\n";
  }
  const std::string cases[] = {
      Record(6) + Record(65, kQuestion) + Record(66) + Record(-1) + Record(0),
      travel + Record(-1) + Record(0),
  };
  for (const std::string& data : cases) {
    WorkDir dir;
    dir.WriteData(data);
    ChildProcess child(dir.Options());
    child.Type("go\nno\n");
    Ending ending = child.Finish();
    EXPECT_TRUE(ExitedWith(ending, 0));
    EXPECT_EQ(child.err(), "");
    EXPECT_EQ(child.out(), "");
  }
}

// Data the loader refuses: one line naming the file and the line, status 2.
TEST(Cueva, RejectsBadData) {
  WorkDir dir;
  dir.WriteData(Record(6) + Record(65, kQuestion) + Record(101, "FUERA") +
                Record(-1) + Record(0));
  ChildProcess child(dir.Options());
  Ending ending = child.Finish();
  EXPECT_TRUE(ExitedWith(ending, 2));
  EXPECT_EQ(child.err(),
            "grudat31.dat:3: message number 101 outside 1 to 100\n");
  EXPECT_EQ(child.out(), "");
}

// Signals that arrive while the program waits for input.  Standard output is
// a pipe, and what the game wrote is in it before the game waits.
TEST(Cueva, SignalsWhileWaiting) {
  struct Case {
    std::string name;
    int sig;        // 0: Ctrl-C typed at the terminal
    bool at_pause;  // else at the first command line
    Input input;
    std::string line;
    int ended_by;  // 0: exit status 1, else the signal that ends it
  } cases[] = {
      {"interrupt at command", SIGINT, false, Input::kTerminal, "Interrupt\n",
       0},
      {"Ctrl-C at command", 0, false, Input::kTerminal, "Interrupt\n", 0},
      {"termination at command", SIGTERM, false, Input::kTerminal, "Killed\n",
       0},
      {"interrupt at pause", SIGINT, true, Input::kTerminal, "Interrupt\n", 0},
      {"termination at pause on console", SIGTERM, true,
       Input::kFileWithConsole, "Killed\n", 0},
      {"interrupt at pause on console", SIGINT, true, Input::kFileWithConsole,
       "Interrupt\n", 0},
      {"floating-point fault", SIGFPE, false, Input::kTerminal,
       "Floating Exception\n", SIGABRT},
      {"abort signal", SIGABRT, false, Input::kTerminal, "IOT Trap\n", SIGABRT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkDir dir;
    dir.WriteData(EntranceCave());
    ChildProcess child(dir.Options(c.input, "no\n"));
    std::string before = kStartNotice + kPrompt;
    ASSERT_TRUE(child.WaitUntilBlocked(before));
    if (!c.at_pause) {
      ASSERT_TRUE(child.TypeAndWait("go\nno\n"));
      before += kResumed;
    }
    std::string out = c.at_pause ? "" : kUpToCommand;
    EXPECT_EQ(child.err(), before);
    EXPECT_EQ(child.out(), out);
    if (c.sig == 0) {
      child.Type("\x03");
    } else {
      child.Signal(c.sig);
    }
    Ending ending = child.Finish();
    EXPECT_TRUE(c.ended_by == 0 ? ExitedWith(ending, 1)
                                : KilledBy(ending, c.ended_by));
    EXPECT_EQ(child.err(), before + c.line);
    EXPECT_EQ(child.out(), out);
  }
}

// Started with interrupts ignored, the program keeps ignoring them.
TEST(Cueva, IgnoredInterruptStaysIgnored) {
  WorkDir dir;
  dir.WriteData(EntranceCave());
  ChildOptions options = dir.Options();
  options.ignore_interrupt = true;
  ChildProcess child(options);
  ASSERT_TRUE(child.WaitUntilBlocked(kStartNotice + kPrompt));
  child.Signal(SIGINT);
  child.Type("\x03");
  child.Type("x\n");
  Ending ending = child.Finish();
  EXPECT_TRUE(ExitedWith(ending, 0));
  EXPECT_EQ(child.err(), kStartNotice + kPrompt + kStop);
}

// Standard output refused (a pipe nobody reads, a file at the size limit
// that `ulimit -f` sets) is not noticed: the game goes on past writes that
// fail.  The instructions are longer than any buffer the program holds, so
// they are written while the game runs.
TEST(Cueva, StdoutRefusesWrites) {
  constexpr long kLimit = 4000;
  std::vector<std::string> lines(700, std::string(99, '-') + "|");
  std::string all = kQuestion + "\n\n\n";
  for (const std::string& line : lines) all += line + "\n";
  all += "\n\n" + kEntrance + "\n\n\n";
  struct Case {
    std::string name;
    Output output;
    long max_file_size;
    std::string out;
  } cases[] = {
      {"pipe read", Output::kPipe, -1, all},
      {"pipe closed", Output::kClosedPipe, -1, ""},
      {"file at its size limit", Output::kFile, kLimit, all.substr(0, kLimit)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkDir dir;
    dir.WriteData(EntranceCave(lines));
    ChildOptions options = dir.Options();
    options.output = c.output;
    options.max_file_size = c.max_file_size;
    ChildProcess child(options);
    child.Type("go\nsi\n" + std::string(kEndOfInputKey));
    Ending ending = child.Finish();
    EXPECT_TRUE(KilledBy(ending, SIGABRT));
    EXPECT_EQ(child.err(),
              kStartNotice + kPrompt + kResumed +
                  ReadReport("fmt: end of file", kStdinUnitName, "(4A5)"));
    EXPECT_EQ(child.out(), c.out);
  }
}

// A signal while the program waits to write to a full pipe.  Commands come
// from a file, so the game writes on until its buffer is full and the write
// blocks.  When the pipe is read once the program has taken the signal, what
// the program wrote before the signal comes out, in its order; when nobody
// reads it, the program gives up what it cannot write and ends all the same
// (well within ChildProcess::kTimeout), with the signal's line and status.
TEST(Cueva, SignalWhileWriteBlocked) {
  struct Case {
    std::string name;
    int sig;
    Output output;
    std::string line;
  } cases[] = {
      {"termination, pipe read", SIGTERM, Output::kFullPipe, "Killed\n"},
      {"termination, pipe never read", SIGTERM, Output::kStuckPipe, "Killed\n"},
      {"interrupt, pipe never read", SIGINT, Output::kStuckPipe, "Interrupt\n"},
  };
  std::vector<std::string> lines = NumberedLines(700);
  std::string all = std::string(kFullPipeFill, '#') + kQuestion + "\n\n\n";
  for (const std::string& line : lines) all += line + "\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkDir dir;
    dir.WriteData(EntranceCave(lines));
    ChildOptions options = dir.Options(Input::kFileWithConsole, "si\n");
    options.output = c.output;
    ChildProcess child(options);
    child.Type("go\n");
    // Past the pause, the program sleeps only in the blocked write.
    ASSERT_TRUE(child.WaitUntilBlocked(kPrompt + kResumed));
    child.Signal(c.sig);
    // The pipe is read only once the program has taken the signal and waits
    // again.
    ASSERT_TRUE(child.WaitUntilSignalTaken());
    Ending ending = child.Finish();
    EXPECT_TRUE(ExitedWith(ending, 1));
    EXPECT_EQ(child.err(), kStartNotice + kPrompt + kResumed + c.line);
    if (c.output != Output::kFullPipe) continue;
    // The program held more than it could write when the signal came.
    ASSERT_GT(child.out().size(), kFullPipeFill + 60000);
    EXPECT_EQ(child.out(), all.substr(0, child.out().size()));
    EXPECT_TRUE(child.out().ends_with("-\n"));
  }
}

// Standard output a pipe: each turn's text is in the pipe before the game
// waits for the next line, so a reader that shows what it receives (tee)
// keeps pace with the game.
TEST(Cueva, PipeGetsEachTurnBeforeTheNextCommand) {
  WorkDir dir;
  dir.WriteData(TwoPlaceCave());
  ChildProcess child(dir.Options());
  ASSERT_TRUE(child.WaitUntilBlocked(kStartNotice + kPrompt));
  struct Turn {
    std::string typed;
    std::string out;  // what the line adds to standard output
  } turns[] = {
      {"go\n", kQuestion + "\n\n\n"},
      {"no\n", kEntrance + "\n\n\n"},
      {"NORTE\n", kCorridor + "\n\n\n"},
  };
  std::string out;
  for (const Turn& turn : turns) {
    SCOPED_TRACE(turn.typed);
    ASSERT_TRUE(child.TypeAndWait(turn.typed));
    out += turn.out;
    EXPECT_EQ(child.out(), out);
  }
  child.Signal(SIGTERM);
  Ending ending = child.Finish();
  EXPECT_TRUE(ExitedWith(ending, 1));
  EXPECT_EQ(child.out(), out);
}

// Standard output a file, and the game killed while it waits for a command
// by a signal it leaves at its default (a hang-up, Ctrl-\ typed at the
// terminal): the file holds everything the game wrote before it waited.
TEST(Cueva, KilledWhileWaitingLosesNoOutput) {
  struct Case {
    std::string name;
    int sig;
    std::string typed;  // typed at the terminal instead of sending the signal
  } cases[] = {
      {"hang-up", SIGHUP, ""},
      {"Ctrl-\\ typed", SIGQUIT, "\x1c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkDir dir;
    dir.WriteData(EntranceCave());
    ChildOptions options = dir.Options();
    options.output = Output::kFile;
    ChildProcess child(options);
    ASSERT_TRUE(child.WaitUntilBlocked(kStartNotice + kPrompt));
    ASSERT_TRUE(child.TypeAndWait("go\nno\n"));
    if (c.typed.empty()) {
      child.Signal(c.sig);
    } else {
      child.Type(c.typed);
    }
    Ending ending = child.Finish();
    EXPECT_TRUE(KilledBy(ending, c.sig));
    EXPECT_EQ(child.out(), kUpToCommand);
  }
}

// Standard output a terminal: every record is shown before the program
// waits for the next line.
TEST(Cueva, StdoutTerminalShowsEachRecord) {
  WorkDir dir;
  dir.WriteData(EntranceCave());
  ChildOptions options = dir.Options();
  options.output = Output::kTerminal;
  ChildProcess child(options);
  ASSERT_TRUE(child.WaitUntilBlocked(kPrompt));
  ASSERT_TRUE(child.TypeAndWait("go\nno\n"));
  EXPECT_TRUE(child.WaitForTerminal(kUpToCommand));
  EXPECT_EQ(child.terminal(), kUpToCommand);
  child.Signal(SIGTERM);
  Ending ending = child.Finish();
  EXPECT_TRUE(ExitedWith(ending, 1));
  EXPECT_EQ(child.err(), kStartNotice + kPrompt + kResumed + "Killed\n");
  EXPECT_EQ(child.terminal(), kUpToCommand);
}

// Hostile input: whatever bytes a player or a pipe sends, the game reads
// columns 1-20 of each line, passes every byte through unchanged and goes on.
TEST(Cueva, HostileCommandLines) {
  const std::string kNotUnderstood = std::string("NO TE") + '\0' + "ENTIENDO.";
  const std::string kOdd = std::string("\xa5\0\x1a\xff\x80", 5);
  std::string data =
      Record(6) + Record(65, kQuestion) + Record(60, kNotUnderstood) +
      Record(61, "QUE DICES?") + Record(13, "NO PUEDES.") + Record(-1) +
      Record(1) + Record(1, kEntrance) + Record(2, "ESTAS EN UN PASILLO.") +
      Record(-1) + Record(4) + Record(2, "NORTE") + Record(2001, "COGER") +
      Record(2001, kOdd) + Record(-1) + Record(3) + I7(1) + I7(2) + I7(2) +
      "\n" + Record(-1) + Record(0);
  std::string lower_odd = kOdd;
  lower_odd[0] = '\xa4';  // the lower-case letter is not made upper case
  std::string commands = "no\n" + std::string(1 << 20, 'X') + "\n" + kOdd +
                         "\n" + lower_odd + "\nCOGER\rXYZ\n\x1a\nNORTE\r\n";
  WorkDir dir;
  dir.WriteData(data);
  ChildProcess child(dir.Options(Input::kFileWithConsole, commands));
  child.Type("go\n");
  Ending ending = child.Finish();
  EXPECT_TRUE(KilledBy(ending, SIGABRT));
  EXPECT_EQ(child.err(),
            kStartNotice + kPrompt + kResumed +
                ReadReport("fmt: end of file", kStdinUnitName, "(4A5)"));
  // The replies to lines not understood follow the fixed chance source:
  // 60, 60, then 61 (its fifth draw lies above 0.8).
  EXPECT_EQ(child.out(), kUpToCommand + kNotUnderstood + "\n\n\n" + "  " +
                             kOdd + " QUE ?\n\n" + kNotUnderstood + "\n\n\n" +
                             " COGER\rXYZ  QUE ?\n\n" + "QUE DICES?\n\n\n" +
                             "ESTAS EN UN PASILLO.\n\n\n");
}

// A data file of binary junk is refused by the first integer field it
// meets; nothing reaches standard output.
TEST(Cueva, BinaryJunkDataFile) {
  struct Case {
    std::string data;
    std::string report;
  } cases[] = {
      {std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\0",
                   10),
       ReadReport("fmt: read unexpected character", kDataUnitName, "(I7)")},
      {std::string(64, '\0'),
       ReadReport("fmt: read unexpected character", kDataUnitName, "(I7)")},
      {Record(6) + "\xff\xfe\x01\x02\n",
       ReadReport("fmt: read unexpected character", kDataUnitName,
                  "(1I7,100A)")},
      {Record(3) + "      1\x80\n",
       ReadReport("fmt: read unexpected character", kDataUnitName, "(12I7)")},
      {Record(6) + "     65" + std::string(200, '\x9b'),
       ReadReport("read start: end of file", kDataUnitName, "(1I7,100A)")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.data));
    WorkDir dir;
    dir.WriteData(c.data);
    ChildProcess child(dir.Options());
    Ending ending = child.Finish();
    EXPECT_TRUE(KilledBy(ending, SIGABRT));
    EXPECT_EQ(child.err(), c.report);
    EXPECT_EQ(child.out(), "");
  }
}

}  // namespace
}  // namespace cueva::e2e
