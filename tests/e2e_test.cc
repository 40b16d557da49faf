// The whole program, run as a player would run it: in a fresh working
// directory with its own data file, commands typed at a terminal or read from
// a file, and every byte of standard output and standard error compared.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "testing/reports.h"
#include "tests/child_process.h"

namespace cueva::e2e {
namespace {

namespace fs = std::filesystem;

const std::string kStartNotice = "PAUSE   INICIO   EJECUCION PAUSADA  ";
const std::string kPrompt =
    "PARA REANUDAR TECLEA go OTRA ENTRADA TER-   MINARA CON EL PROGRAMA\n";
const std::string kResumed = std::string(29, ' ') + ".\n";
const std::string kStop = "STOP\n";

const std::string kDataUnit = "1 named grudat31.dat";
const std::string kStdinUnit = "5 (unnamed)";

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

std::string Cave(const std::vector<std::string>& instructions = {
                     kInstructions}) {
  std::string data = Record(6) + Record(65, kQuestion);
  for (const std::string& line : instructions) data += Record(1, line);
  return data + Record(-1) + Record(1) + Record(1, kEntrance) + Record(-1) +
         Record(0);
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
constexpr std::string_view kEndOfInput = "\x04";

::testing::AssertionResult ExitedWith(const Ending& e, int status) {
  if (e.timed_out) return ::testing::AssertionFailure() << "timed out";
  if (e.exited && e.status == status) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "exited " << e.exited << " status "
                                       << e.status << " signal " << e.signal;
}

::testing::AssertionResult KilledBy(const Ending& e, int sig) {
  if (e.timed_out) return ::testing::AssertionFailure() << "timed out";
  if (!e.exited && e.signal == sig) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "exited " << e.exited << " status "
                                       << e.status << " signal " << e.signal;
}

// A fresh working directory for one run of the program, removed with all
// it holds.
class WorkDir {
 public:
  WorkDir() {
    std::string pattern =
        (fs::temp_directory_path() / "cueva-e2e-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("mkdtemp");
    }
    dir_ = pattern;
  }
  ~WorkDir() {
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }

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
  fs::path dir_;
};

// Standard input is the terminal: the pause answer is its next line.
TEST(Cueva, PauseAnswersOnTerminal) {
  const std::string kAfterGo =
      kStartNotice + kPrompt + kResumed +
      ReadReport("fmt: end of file", kStdinUnit, "(4A5)");
  struct Case {
    std::string typed;
    std::string err;
    std::string out;
  } cases[] = {
      {"go\nno\n" + std::string(kEndOfInput), kAfterGo, kUpToCommand},
      {"go\nsi\n" + std::string(kEndOfInput), kAfterGo,
       kQuestion + "\n\n\n" + kInstructions + "\n\n\n" + kEntrance + "\n\n\n"},
      {"GO\n", kStartNotice + kPrompt + kStop, ""},
      {"go \n", kStartNotice + kPrompt + kStop, ""},
      {" go\n", kStartNotice + kPrompt + kStop, ""},
      {"gox\n", kStartNotice + kPrompt + kStop, ""},
      {"\n", kStartNotice + kPrompt + kStop, ""},
      {std::string(kEndOfInput), kStartNotice + kPrompt + kStop, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.typed));
    WorkDir dir;
    dir.WriteData(Cave({kInstructions}));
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
           ReadReport("fmt: end of file", kStdinUnit, "(4A5)"),
       kUpToCommand, false},
      {"go\nno\n", "x\n", kStartNotice + kPrompt + kStop, "", true},
      {"go\nno\n", std::string(kEndOfInput), kStartNotice + kPrompt + kStop, "",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.typed));
    WorkDir dir;
    dir.WriteData(Cave());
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
                ReadReport("fmt: end of file", kStdinUnit, "(4A5)"));
  EXPECT_EQ(child.out(), kQuestion + "\n\n\n" + description + "\n\n");
}

// Commands from a file and no controlling terminal: the first pause cannot
// be answered.
TEST(Cueva, PauseWithoutConsole) {
  WorkDir dir;
  dir.WriteData(Cave());
  ChildProcess child(dir.Options(Input::kFileNoTerminal, "go\nno\n"));
  Ending ending = child.Finish();
  EXPECT_TRUE(ExitedWith(ending, 1));
  EXPECT_EQ(child.err(), kStartNotice + "s_paus: can't open con!\n");
  EXPECT_EQ(child.out(), "");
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
       ReadReport("fmt: end of file", kDataUnit, "(I7)"), ""},
      {"data file ends inside a record", Record(6) + "     6", Input::kTerminal,
       "", "", ReadReport("fmt: end of file", kDataUnit, "(1I7,100A)"), ""},
      {"data file ends before section 0", Record(6) + Record(-1),
       Input::kTerminal, "", "",
       ReadReport("fmt: end of file", kDataUnit, "(I7)"), ""},
      {"last line without line end, read again",
       Record(6) + I7(-1) + std::string(100, ' '), Input::kTerminal, "", "",
       ReadReport("read start: end of file", kDataUnit, "(I7)"), ""},
      {"point in an entry number",
       Record(6) + Record(65, "x").replace(5, 1, "."), Input::kTerminal, "", "",
       ReadReport("fmt: read unexpected character", kDataUnit, "(1I7,100A)"),
       ""},
      {"end of typed input", Cave(), Input::kTerminal, "",
       "go\nno\n" + std::string(kEndOfInput),
       kStartNotice + kPrompt + kResumed +
           ReadReport("fmt: end of file", kStdinUnit, "(4A5)"),
       kUpToCommand},
      {"input file ends inside a line", Cave(), Input::kFileWithConsole,
       "no\nmira", "go\n",
       kStartNotice + kPrompt + kResumed +
           ReadReport("fmt: end of file", kStdinUnit, "(4A5)"),
       kUpToCommand},
      {"last input line of 20 columns without line end", Cave(),
       Input::kFileWithConsole, "no" + std::string(18, ' '), "go\n",
       kStartNotice + kPrompt + kResumed +
           ReadReport("read start: end of file", kStdinUnit, "(4A5)"),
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
    EXPECT_EQ(child.err(), ReadReport("fmt: end of file", kDataUnit, "(I7)"));
    ASSERT_TRUE(fs::is_regular_file(dir.DataPath()));
    EXPECT_EQ(fs::file_size(dir.DataPath()), 0u);
  }
}

// The data file can be neither opened nor created (its name leads into a
// directory that does not exist): the system's text, and no layout line.
TEST(Cueva, DataFileCannotBeCreated) {
  WorkDir dir;
  fs::create_symlink("no-such-directory/grudat31.dat", dir.DataPath());
  ChildProcess child(dir.Options());
  Ending ending = child.Finish();
  EXPECT_TRUE(KilledBy(ending, SIGABRT));
  EXPECT_EQ(child.err(), OpenReport("No such file or directory"));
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
  EXPECT_EQ(child.err(), ReadReport("fmt: end of file", kDataUnit, "(I7)"));
  EXPECT_EQ(child.out(), "");
}

// A data file that exists but cannot be read: opening it "creates" it
// without cutting it, and the read cannot begin.
TEST(Cueva, UnreadableDataFile) {
  WorkDir dir;
  dir.WriteData(Cave());
  dir.GiveToChild(fs::perms::owner_all, fs::perms::owner_write);
  ChildOptions options = dir.Options();
  options.unprivileged = true;
  ChildProcess child(options);
  Ending ending = child.Finish();
  EXPECT_TRUE(KilledBy(ending, SIGABRT));
  EXPECT_EQ(child.err(),
            ReadReport("read start: can't read file", kDataUnit, "(I7)"));
  EXPECT_EQ(child.out(), "");
  std::ifstream data(dir.DataPath(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(data), {}), Cave());
}

// In a directory where it cannot be created, the missing data file gives the
// open failure.
TEST(Cueva, ReadOnlyDirectory) {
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
// a pipe, held back by the program until it ends: what it wrote before the
// signal must all be there then.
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
    dir.WriteData(Cave());
    ChildProcess child(dir.Options(c.input, "no\n"));
    std::string before = kStartNotice + kPrompt;
    ASSERT_TRUE(child.WaitUntilBlocked(before));
    if (!c.at_pause) {
      ASSERT_TRUE(child.TypeAndWait("go\nno\n"));
      before += kResumed;
    }
    EXPECT_EQ(child.err(), before);
    EXPECT_EQ(child.out(), "");  // still in the program's buffer
    if (c.sig == 0) {
      child.Type("\x03");
    } else {
      child.Signal(c.sig);
    }
    Ending ending = child.Finish();
    EXPECT_TRUE(c.ended_by == 0 ? ExitedWith(ending, 1)
                                : KilledBy(ending, c.ended_by));
    EXPECT_EQ(child.err(), before + c.line);
    EXPECT_EQ(child.out(), c.at_pause ? "" : kUpToCommand);
  }
}

// Started with interrupts ignored, the program keeps ignoring them.
TEST(Cueva, IgnoredInterruptStaysIgnored) {
  WorkDir dir;
  dir.WriteData(Cave());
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

// Standard output refused (a pipe nobody reads) is not noticed: the game
// goes on past writes that fail.  The instructions are longer than any
// buffer the program holds, so they are written while the game runs.
TEST(Cueva, StdoutClosedPipe) {
  std::vector<std::string> lines(700, std::string(99, '-') + "|");
  std::string instructions;
  for (const std::string& line : lines) instructions += line + "\n";
  for (Output output : {Output::kPipe, Output::kClosedPipe}) {
    SCOPED_TRACE(output == Output::kPipe ? "read" : "closed");
    WorkDir dir;
    dir.WriteData(Cave(lines));
    ChildOptions options = dir.Options();
    options.output = output;
    ChildProcess child(options);
    child.Type("go\nsi\n" + std::string(kEndOfInput));
    Ending ending = child.Finish();
    EXPECT_TRUE(KilledBy(ending, SIGABRT));
    EXPECT_EQ(child.err(),
              kStartNotice + kPrompt + kResumed +
                  ReadReport("fmt: end of file", kStdinUnit, "(4A5)"));
    EXPECT_EQ(child.out(), output == Output::kPipe
                               ? kQuestion + "\n\n\n" + instructions + "\n\n" +
                                     kEntrance + "\n\n\n"
                               : "");
  }
}

// A signal while the program waits to write to a full pipe: once the pipe is
// read, what the program wrote before the signal comes out, in its order.
TEST(Cueva, SignalWhileWriteBlocked) {
  std::vector<std::string> lines = NumberedLines(700);
  std::string all = std::string(kFullPipeFill, '#') + kQuestion + "\n\n\n";
  for (const std::string& line : lines) all += line + "\n";
  WorkDir dir;
  dir.WriteData(Cave(lines));
  ChildOptions options = dir.Options();
  options.output = Output::kFullPipe;
  ChildProcess child(options);
  ASSERT_TRUE(child.WaitUntilBlocked(kPrompt));
  ASSERT_TRUE(child.TypeAndWait("go\nsi\n"));  // then blocked writing
  child.Signal(SIGTERM);
  // The pipe is read only once the program has taken the signal and waits
  // again.
  ASSERT_TRUE(child.WaitUntilSignalTaken());
  Ending ending = child.Finish();
  EXPECT_TRUE(ExitedWith(ending, 1));
  EXPECT_EQ(child.err(), kStartNotice + kPrompt + kResumed + "Killed\n");
  // The program held more than it could write when the signal came.
  ASSERT_GT(child.out().size(), kFullPipeFill + 60000);
  EXPECT_EQ(child.out(), all.substr(0, child.out().size()));
  EXPECT_TRUE(child.out().ends_with("-\n"));
}

// Standard output a terminal: every record is shown before the program
// waits for the next line.
TEST(Cueva, StdoutTerminalShowsEachRecord) {
  WorkDir dir;
  dir.WriteData(Cave());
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
                ReadReport("fmt: end of file", kStdinUnit, "(4A5)"));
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
       ReadReport("fmt: read unexpected character", kDataUnit, "(I7)")},
      {std::string(64, '\0'),
       ReadReport("fmt: read unexpected character", kDataUnit, "(I7)")},
      {Record(6) + "\xff\xfe\x01\x02\n",
       ReadReport("fmt: read unexpected character", kDataUnit, "(1I7,100A)")},
      {Record(3) + "      1\x80\n",
       ReadReport("fmt: read unexpected character", kDataUnit, "(12I7)")},
      {Record(6) + "     65" + std::string(200, '\x9b'),
       ReadReport("read start: end of file", kDataUnit, "(1I7,100A)")},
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
