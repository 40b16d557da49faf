// SPDX-License-Identifier: MIT
#include "keeping/journal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "console/pause.h"
#include "console/record_io.h"
#include "encoding/utf8_platform.h"
#include "keeping/sha256.h"
#include "keeping/transcript.h"
#include "testing/fake_platform.h"
#include "testing/test_util.h"

namespace cueva {
namespace {

using testing::kEndOfInput;
using testing::PauseNotice;
using testing::RunToEnd;

const std::string kCave = Sha256Hex("cave");
const std::string kHeader = JournalHeader(kCave);
const std::string kPrompt(testing::kPausePrompt);
const std::string kResumed(testing::kPauseResumed);

// Kept in memory; every call can be made to fail.
class MemoryStore final : public Store {
 public:
  explicit MemoryStore(std::string* bytes) : bytes_(*bytes) {}
  bool Truncate(std::size_t size, std::string* error) override {
    if (fail_) return Fail(error);
    bytes_.resize(size);
    return true;
  }
  bool Append(std::string_view bytes, std::string* error) override {
    if (fail_) return Fail(error);
    bytes_ += bytes;
    return true;
  }
  bool fail_ = false;

 private:
  static bool Fail(std::string* error) {
    *error = "No space left on device";
    return false;
  }
  std::string& bytes_;
};

// The first five columns of a command line, without their trailing blanks.
std::string ReadWord(RecordIo& io) {
  char line[20];
  io.Read(kInputUnit, kCommandLayout, nullptr, line);
  std::string word(line, 5);
  while (!word.empty() && word.back() == ' ') word.pop_back();
  return word;
}

// A small game on the record layer: the start pause, then every command
// line answered with "<line>!" until FIN, which pauses and begins again.
void MiniGame(RecordIo& io) {
  for (;;) {
    pause(io, "START");
    for (;;) {
      std::string word = ReadWord(io);
      io.WriteLine(word + "!");
      if (word == "FIN") break;
    }
    pause(io, "END");
  }
}

std::string Lines(const std::vector<JournalEntry>& entries) {
  std::string text;
  for (const JournalEntry& e : entries) text += JournalLine(e);
  return text;
}

JournalEntry Line(std::string line) {
  return {InputReader::kRecord, std::move(line)};
}
JournalEntry Pause(std::string line) {
  return {InputReader::kPause, std::move(line)};
}

// A game played with a journal whose store holds `journal`: standard input
// is a terminal unless a console is given.
struct JournalRun {
  FakePlatform platform;
  std::string journal;
  bool fail = false;  // every call of the store fails
  std::optional<ProcessEnded> ended;

  explicit JournalRun(std::string journal_bytes, std::string input = "",
                      std::optional<std::string> console = std::nullopt)
      : journal(std::move(journal_bytes)) {
    platform.stdin_bytes = std::move(input);
    platform.stdin_terminal = !console.has_value();
    platform.console = std::move(console);
  }

  template <class Game = void (*)(RecordIo&)>
  void Play(Game game = MiniGame) {
    JournalContents contents = ParseJournal(journal, kCave);
    ASSERT_EQ(contents.status, JournalContents::Status::kOk);
    auto store = std::make_unique<MemoryStore>(&journal);
    store->fail_ = fail;
    Journal keeper(platform, std::move(store), "j", contents, journal.size(),
                   kCave);
    RecordIo io(keeper);
    io.ConnectStandardUnits();
    io.set_input_observer(&keeper);
    ended = RunToEnd([&] { game(io); });
    ASSERT_TRUE(ended);
  }
};

// A new journal gets its first line and each line read, whichever reader
// took it; a journal cut short is mended before it goes on.
TEST(Journal, KeepsEveryLineRead) {
  const std::string kLines =
      Lines({Pause("go"), Line(std::string("a\\\xa4\r", 4)), Line("FIN  x"),
             Pause("go"), Pause("G")});
  struct Case {
    std::string journal;
  } cases[] = {
      {""},
      {"cueva jou"},           // cut inside its first line
      {kHeader},               // first line only
      {kHeader + "line NOR"},  // cut inside a line never acted on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.journal);
    JournalRun run(c.journal, "go\na\\\xa4\r\r\nFIN  x\ngo\nGO\n");
    run.Play();
    EXPECT_EQ(run.ended->status, 0);
    EXPECT_EQ(run.journal, kHeader + kLines);
    EXPECT_EQ(run.platform.out, "a\\\xa4\r!\nFIN!\n");
    EXPECT_EQ(run.platform.err, PauseNotice("START") + kPrompt + kResumed +
                                    PauseNotice("END") + kPrompt + kResumed +
                                    PauseNotice("START") + kPrompt + "STOP\n");
  }
}

// The lines that the record layer reads byte by byte are kept whole too: a
// command line longer than the input stream's buffer, and a last line with
// no line end, its trailing blanks included.
TEST(Journal, KeepsALineReadByteByByte) {
  const std::string kLong = "uno " + std::string(5000, 'x');
  const std::string kLast = "dos                 ";  // 20 columns
  JournalRun run(kHeader, "go\n" + kLong + "\n" + kLast);
  run.Play();
  EXPECT_EQ(run.journal,
            kHeader + Lines({Pause("go"), Line(kLong), Line(kLast)}));
  EXPECT_EQ(run.platform.out, "uno x!\ndos!\n");
}

// A journal that holds lines is replayed without showing anything; then it
// shows where the game stands (here each command writes one line, so that
// the view goes back to the start), and the game reads on.
TEST(Journal, ResumesWhereTheGameStood) {
  const std::string kStart = PauseNotice("START") + kPrompt + kResumed;
  const std::string kEnd = PauseNotice("END") + kPrompt;
  struct Case {
    std::string name;
    std::vector<JournalEntry> kept;
    std::string input;
    std::optional<std::string> console;
    std::string out;
    std::string err;
    std::vector<JournalEntry> added;
    // Standard input a file even without a console: a pause has none.
    bool stdin_file = false;
  } cases[] = {
      {"after a command",
       {Pause("go"), Line("uno"), Line("dos")},
       "FIN\nGO\n",
       std::nullopt,
       "go\nuno\nuno!\ndos\ndos!\nFIN!\n",
       kStart + kEnd + "STOP\n",
       {Line("FIN"), Pause("G")}},
      {"after the start pause",
       {Pause("go")},
       "uno\n",
       std::nullopt,
       "go\nuno!\n",
       kStart + kEndOfInput,
       {Line("uno")}},
      // The journal answers the pause that has no console to read from.
      {"after the start pause, replayed without a console",
       {Pause("go"), Line("uno")},
       "",
       std::nullopt,
       "go\nuno\nuno!\n",
       kStart + kEndOfInput,
       {},
       true},
      {"at the end pause, answered from the console",
       {Pause("go"), Line("FIN")},
       "",
       "go\n",
       "go\nFIN\nFIN!\n",
       kStart + kEnd + kResumed + kStart + kEndOfInput,
       {Pause("go"), Pause("go")}},
      // The answer that ended the program is not replayed: the pause is
      // asked again.
      {"at a pause answered otherwise",
       {Pause("go"), Line("FIN"), Pause("")},
       "go\ngo\nuno\n",
       std::nullopt,
       "go\nFIN\nFIN!\nuno!\n",
       kStart + kEnd + kResumed + kStart + kEndOfInput,
       {Pause("go"), Pause("go"), Line("uno")}},
      // Shown as it was read, with both carriage returns.
      {"after a line that ends in a carriage return",
       {Pause("go"), Line("x\r")},
       "",
       std::nullopt,
       "go\nx\r\r\nx\r!\n",
       kStart + kEndOfInput,
       {}},
      // Served in many reads, and the next line after it.
      {"after a line longer than any read",
       {Pause("go"), Line(std::string(9000, 'x')), Line("dos")},
       "",
       std::nullopt,
       "go\n" + std::string(9000, 'x') + "\nxxxxx!\ndos\ndos!\n",
       kStart + kEndOfInput,
       {}},
      {"in the second game",
       {Pause("go"), Line("FIN"), Pause("go"), Pause("go"), Line("tres")},
       "",
       std::nullopt,
       "go\nFIN\nFIN!\ngo\ngo\ntres\ntres!\n",
       kStart + kEnd + kResumed + kStart + kEndOfInput,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string kept = kHeader + Lines(c.kept);
    JournalRun run(kept, c.input, c.console);
    if (c.stdin_file) run.platform.stdin_terminal = false;
    run.Play();
    EXPECT_EQ(run.platform.out, c.out);
    EXPECT_EQ(run.platform.err, c.err);
    EXPECT_EQ(run.journal, kept + Lines(c.added));
  }
}

// A game whose command lines say how many lines it writes: "3" writes
// "3:1" to "3:3"; "P3" pauses first.
int Count(const std::string& word) {
  return std::atoi(word.c_str() + (word.starts_with('P') ? 1 : 0));
}
void CountingGame(RecordIo& io) {
  pause(io, "START");
  for (;;) {
    std::string word = ReadWord(io);
    if (word.starts_with('P')) pause(io, "P");
    for (int i = 1; i <= Count(word); ++i) {
      io.WriteLine(word + ":" + std::to_string(i));
    }
  }
}

// What the counting game writes for the line `word`, after its pause.
std::string Counted(const std::string& word) {
  std::string text;
  for (int i = 1; i <= Count(word); ++i) {
    text += word + ":" + std::to_string(i) + "\n";
  }
  return text;
}

// Where the game stands is shown as the terminal showed it: the last lines
// replayed, each where it was typed and followed by what it made the game
// write on either stream, from the line on which the game's text holds at
// least Journal::kShownLines lines, and never from a pause's answer; or
// from the start.  The same bytes reach standard output whether it is
// flushed at each record or at the end.
TEST(Journal, ShowsWhereTheGameStands) {
  static_assert(Journal::kShownLines == 20);
  const std::string kStart = PauseNotice("START") + kPrompt;
  struct Piece {
    Sink sink;
    std::string bytes;
  };
  auto out = [](std::string bytes) { return Piece{Sink::kStdout, bytes}; };
  auto err = [](std::string bytes) { return Piece{Sink::kStderr, bytes}; };
  // A line typed, and what the counting game wrote for it.
  auto line = [&](std::string word) {
    return out(word + "\n" + Counted(word));
  };
  struct Case {
    std::string name;
    std::vector<JournalEntry> kept;
    std::vector<Piece> shown;
    bool at_pause = false;  // the game then waits at a pause
  } cases[] = {
      {"fewer lines: back to the start",
       {Pause("go"), Line("3"), Line("4")},
       {err(kStart), out("go\n"), err(kResumed), line("3"), line("4")}},
      {"twenty lines",
       {Pause("go"), Line("5"), Line("10"), Line("10")},
       {line("10"), line("10")}},
      {"at least twenty lines",
       {Pause("go"), Line("5"), Line("9"), Line("10"), Line("3")},
       {line("9"), line("10"), line("3")}},
      {"the last line alone",
       {Pause("go"), Line("3"), Line("25")},
       {line("25")}},
      {"from the pause that the answer answered",
       {Pause("go"), Line("10"), Line("P5"), Pause("go"), Line("15")},
       {out("P5\n"), err(PauseNotice("P") + kPrompt), out("go\n"),
        err(kResumed), out(Counted("P5")), line("15")}},
      {"at a pause",
       {Pause("go"), Line("25"), Line("P5")},
       {line("25"), out("P5\n"), err(PauseNotice("P") + kPrompt)},
       true},
  };
  for (bool terminal : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name + (terminal ? ", at a terminal" : ""));
      JournalRun run(kHeader + Lines(c.kept));
      run.platform.stdout_terminal = terminal;
      run.Play(CountingGame);
      std::string shown_out;
      std::string shown_err;
      std::string screen;
      for (const Piece& piece : c.shown) {
        (piece.sink == Sink::kStdout ? shown_out : shown_err) += piece.bytes;
        screen += piece.bytes;
      }
      const std::string end = c.at_pause ? "STOP\n" : kEndOfInput;
      EXPECT_EQ(run.platform.out, shown_out);
      EXPECT_EQ(run.platform.err, shown_err + end);
      if (terminal) {
        EXPECT_EQ(run.platform.screen, screen + end);
      }
    }
  }
}

// A journal the game does not follow is refused before anything shows, and
// is left as it was.
TEST(Journal, RefusesAJournalTheGameDoesNotFollow) {
  struct Case {
    std::vector<JournalEntry> kept;
    std::string message;
  } cases[] = {
      {{Line("go")}, "j:2: the game asks for a pause answer here\n"},
      {{Pause("go"), Pause("go")},
       "j:3: the game asks for a command line here\n"},
      {{Pause("go"), Line("FIN"), Line("uno")},
       "j:4: the game asks for a pause answer here\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::string kept = kHeader + Lines(c.kept);
    JournalRun run(kept, "go\nuno\n");
    run.Play();
    EXPECT_FALSE(run.ended->aborted);
    EXPECT_EQ(run.ended->status, 2);
    EXPECT_EQ(run.platform.err, c.message);
    EXPECT_EQ(run.platform.out, "");
    EXPECT_EQ(run.journal, kept);
  }
}

// The program ending while the journal still has lines, with a status or
// aborted: here the start pause, read from a line the mini game stops at.
TEST(Journal, RefusesAJournalLongerThanTheGame) {
  const std::string kept = kHeader + Lines({Pause("go"), Line("uno")});
  for (bool abort : {false, true}) {
    SCOPED_TRACE(abort ? "aborted" : "exited");
    JournalRun run(kept);
    run.Play([abort](RecordIo& io) {
      pause(io, "START");
      if (abort) io.platform().Abort();
      io.EndNormally(0);
    });
    EXPECT_FALSE(run.ended->aborted);
    EXPECT_EQ(run.ended->status, 2);
    EXPECT_EQ(run.platform.err,
              "j:3: the game ends before it reads this line\n");
    EXPECT_EQ(run.journal, kept);
  }
}

// A cave the game rejects ends it before it reads any line: that is the
// cave's fault, not the journal's, and the cave's own report is what shows.
TEST(Journal, LeavesACaveRejectedBeforeAnyLineToTheCave) {
  const std::string kept = kHeader + Lines({Pause("go"), Line("uno")});
  const std::string kReport =
      "grudat31.dat:3: message number 101 outside 1 to 100\n";
  JournalRun run(kept);
  run.Play([&kReport](RecordIo& io) {
    io.WriteError(kReport);
    io.EndNormally(2);
  });
  EXPECT_FALSE(run.ended->aborted);
  EXPECT_EQ(run.ended->status, 2);
  EXPECT_EQ(run.platform.err, kReport);
  EXPECT_EQ(run.platform.out, "");
  EXPECT_EQ(run.journal, kept);
}

// A line that cannot reach the journal ends the game before it acts on it.
TEST(Journal, EndsWhenALineCannotBeKept) {
  JournalRun run(kHeader + Lines({Pause("go")}), "uno\n");
  run.platform.stdout_terminal = true;
  run.fail = true;
  run.Play();
  EXPECT_EQ(run.ended->status, 2);
  EXPECT_EQ(run.platform.err,
            PauseNotice("START") + kPrompt + kResumed +
                "j: cannot write to the journal: No space left on "
                "device\n");
  EXPECT_EQ(run.platform.out, "go\n");  // "uno!" was never written
  EXPECT_EQ(run.journal, kHeader + Lines({Pause("go")}));
}

// The fake platform with an interrupt pending from the start.
class Interrupted final : public PlatformLayer {
 public:
  explicit Interrupted(FakePlatform& fake) : PlatformLayer(fake) {}
  long Read(Source, char*, std::size_t) override { return kInterrupted; }
  void InstallSignalHandlers() override {}
  Signal PendingSignal() override { return Signal::kInterrupt; }
};

// An interrupt that arrives while the journal is replayed is acted on once
// the journal is used up: the whole game is replayed, and where it stands
// shown.
TEST(Journal, InterruptWaitsForTheReplay) {
  FakePlatform fake;
  fake.stdin_terminal = true;
  fake.stdout_terminal = true;
  Interrupted platform(fake);
  std::string journal =
      kHeader + Lines({Pause("go"), Line("uno"), Line("dos")});
  Journal keeper(platform, std::make_unique<MemoryStore>(&journal), "j",
                 ParseJournal(journal, kCave), journal.size(), kCave);
  RecordIo io(keeper);
  io.ConnectStandardUnits();
  io.set_input_observer(&keeper);
  std::optional<ProcessEnded> ended = RunToEnd([&] { MiniGame(io); });
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->status, 1);
  EXPECT_EQ(fake.err,
            PauseNotice("START") + kPrompt + kResumed + "Interrupt\n");
  EXPECT_EQ(fake.out, "go\nuno\nuno!\ndos\ndos!\n");
}

// The transcript: what was written and each line where the game took it,
// with standard input a terminal, a file with the console for the pauses,
// or resumed from a journal, whose view of where the game stands here goes
// back to the start: the same transcript as the whole session at a
// terminal.
TEST(Transcript, RecordsTheSessionAsThePlayerSawIt) {
  const std::string kStart = PauseNotice("START") + kPrompt;
  const std::string kEnd = PauseNotice("END") + kPrompt;
  struct Case {
    std::string name;
    std::string input;
    std::optional<std::string> console;
    std::optional<std::vector<JournalEntry>> journal;
    std::string transcript;
  } cases[] = {
      {"at a terminal", "go\nuno\nFIN\ngo\nGO\n", std::nullopt, std::nullopt,
       kStart + "go\n" + kResumed + "uno\nuno!\nFIN\nFIN!\n" + kEnd + "go\n" +
           kResumed + kStart + "GO\nSTOP\n"},
      {"commands from a file", "uno\nFIN\n", "go\n", std::nullopt,
       kStart + "go\n" + kResumed + "uno\nuno!\nFIN\nFIN!\n" + kEnd + "go\n" +
           kResumed + kStart + "go\n" + kResumed + kEndOfInput},
      {"resumed", "FIN\nGO\n", std::nullopt,
       std::vector<JournalEntry>{Pause("go"), Line("uno")},
       kStart + "go\n" + kResumed + "uno\nuno!\nFIN\nFIN!\n" + kEnd +
           "GO\nSTOP\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform platform;
    platform.stdin_bytes = c.input;
    platform.stdin_terminal = !c.console.has_value();
    platform.console = c.console;
    std::string transcript;
    Transcript recorder(platform, std::make_unique<MemoryStore>(&transcript),
                        "t");
    std::string journal = kHeader + (c.journal ? Lines(*c.journal) : "");
    Journal keeper(recorder, std::make_unique<MemoryStore>(&journal), "j",
                   ParseJournal(journal, kCave), journal.size(), kCave);
    keeper.set_next_observer(&recorder);
    RecordIo io(c.journal ? static_cast<Platform&>(keeper) : recorder);
    io.ConnectStandardUnits();
    io.set_input_observer(c.journal ? static_cast<InputObserver*>(&keeper)
                                    : &recorder);
    ASSERT_TRUE(RunToEnd([&] { MiniGame(io); }));
    EXPECT_EQ(transcript, c.transcript);
  }
}

// A transcript that cannot be written is given up, and the game goes on.
TEST(Transcript, GivesUpWhenItCannotBeWritten) {
  FakePlatform platform;
  platform.stdin_bytes = "go\nuno\n";
  platform.stdin_terminal = true;
  std::string transcript;
  auto store = std::make_unique<MemoryStore>(&transcript);
  store->fail_ = true;
  Transcript recorder(platform, std::move(store), "t");
  RecordIo io(recorder);
  io.ConnectStandardUnits();
  io.set_input_observer(&recorder);
  ASSERT_TRUE(RunToEnd([&] { MiniGame(io); }));
  EXPECT_EQ(platform.err, PauseNotice("START") +
                              "t: cannot write the transcript: No space left "
                              "on device\n" +
                              kPrompt + kResumed + kEndOfInput);
  EXPECT_EQ(platform.out, "uno!\n");
  EXPECT_EQ(transcript, "");
}

// The agreed stack: the journal next to the record layer, the UTF-8 layer,
// the transcript next to the player.  The journal keeps the game's code page
// 850 (written in its file as UTF-8 characters), the transcript the
// player's UTF-8, and a resumed game reads the same bytes as the first.
TEST(Transcript, AndJournalAroundTheUtf8Layer) {
  const std::string kTyped = "go\ncoger pu\u00f1al\n";  // puñal in UTF-8
  // The layer upper-cases the letters outside ASCII, the game the rest.
  const std::string kGame =
      "coger pu\xa5"
      "al";
  std::string journal;
  for (bool resume : {false, true}) {
    SCOPED_TRACE(resume);
    FakePlatform platform;
    platform.stdin_bytes = resume ? "" : kTyped;
    platform.stdin_terminal = true;
    std::string transcript;
    Transcript recorder(platform, std::make_unique<MemoryStore>(&transcript),
                        "t");
    Utf8Platform utf8(recorder);
    Journal keeper(utf8, std::make_unique<MemoryStore>(&journal), "j",
                   ParseJournal(journal, kCave), journal.size(), kCave);
    keeper.set_next_observer(&recorder);
    RecordIo io(keeper);
    io.ConnectStandardUnits();
    io.set_input_observer(&keeper);
    ASSERT_TRUE(RunToEnd([&] { MiniGame(io); }));
    EXPECT_EQ(journal, kHeader + "pause go\nline coger pu\u00d1al\n");
    EXPECT_EQ(ParseJournal(journal, kCave).entries,
              (std::vector<JournalEntry>{Pause("go"), Line(kGame)}));
    // Resumed, the typed line is shown as the game took it, in the
    // player's characters: its ñ raised.
    const std::string typed =
        resume ? "coger pu\u00d1al\n" : "coger pu\u00f1al\n";
    EXPECT_EQ(platform.out, (resume ? "go\n" + typed : "") + "coger!\n");
    EXPECT_EQ(transcript, PauseNotice("START") + kPrompt + "go\n" + kResumed +
                              typed + "coger!\n" + kEndOfInput);
  }
}

}  // namespace
}  // namespace cueva
