#include "console/journal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/pause.h"
#include "console/record_io.h"
#include "console/sha256.h"
#include "console/transcript.h"
#include "console/utf8_platform.h"
#include "testing/fake_platform.h"
#include "testing/test_util.h"

namespace cueva {
namespace {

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

// A small game on the record layer: the start pause, then every command
// line answered with "<line>!" until FIN, which pauses and begins again.
void MiniGame(RecordIo& io) {
  for (;;) {
    pause(io, "START");
    for (;;) {
      char line[20];
      io.Read(kInputUnit, kCommandLayout, nullptr, line);
      std::string word(line, 5);
      while (!word.empty() && word.back() == ' ') word.pop_back();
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

const std::string kEndOfInput =
    "fmt: end of file\napparent state: unit 5 (unnamed)\nlast format: "
    "(4A5)\nlately reading sequential formatted external IO\n";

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

// A journal that holds lines is replayed without showing anything; then the
// output of the last line replayed is shown, and the game reads on.
TEST(Journal, ResumesWhereTheGameStood) {
  struct Case {
    std::string name;
    std::vector<JournalEntry> kept;
    std::string input;
    std::optional<std::string> console;
    std::string err;  // from the resume on
    std::vector<JournalEntry> added;
  } cases[] = {
      {"after a command",
       {Pause("go"), Line("uno"), Line("dos")},
       "FIN\nGO\n",
       std::nullopt,
       PauseNotice("END") + kPrompt + "STOP\n",
       {Line("FIN"), Pause("G")}},
      {"after the start pause",
       {Pause("go")},
       "uno\n",
       std::nullopt,
       kResumed + kEndOfInput,
       {Line("uno")}},
      {"at the end pause, replayed without a console",
       {Pause("go"), Line("FIN")},
       "",
       "go\n",
       PauseNotice("END") + kPrompt + kResumed + PauseNotice("START") +
           kPrompt + kResumed + kEndOfInput,
       {Pause("go"), Pause("go")}},
      // The answer that ended the program is not replayed: the pause is
      // asked again.
      {"at a pause answered otherwise",
       {Pause("go"), Line("FIN"), Pause("")},
       "go\ngo\nuno\n",
       std::nullopt,
       PauseNotice("END") + kPrompt + kResumed + PauseNotice("START") +
           kPrompt + kResumed + kEndOfInput,
       {Pause("go"), Pause("go"), Line("uno")}},
      {"after a line that ends in a carriage return",
       {Pause("go"), Line("x\r")},
       "",
       std::nullopt,
       kEndOfInput,
       {}},
      {"in the second game",
       {Pause("go"), Line("FIN"), Pause("go"), Pause("go"), Line("tres")},
       "",
       std::nullopt,
       kEndOfInput,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string kept = kHeader + Lines(c.kept);
    JournalRun run(kept, c.input, c.console);
    run.Play();
    EXPECT_EQ(run.platform.err, c.err);
    EXPECT_EQ(run.journal, kept + Lines(c.added));
  }
}

// What the last replayed line wrote is shown, and nothing written before
// it, whether standard output is flushed at each record or at the end.
TEST(Journal, ShowsTheLastReplayedLinesOutput) {
  for (bool terminal : {false, true}) {
    SCOPED_TRACE(terminal);
    JournalRun run(kHeader + Lines({Pause("go"), Line("uno"), Line("dos")}));
    run.platform.stdout_terminal = terminal;
    run.Play();
    EXPECT_TRUE(run.ended->aborted);
    EXPECT_EQ(run.platform.out, "dos!\n");
    EXPECT_EQ(run.platform.err, kEndOfInput);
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

// The program ending while the journal still has lines: here the start
// pause, read from a line the mini game stops at.
TEST(Journal, RefusesAJournalLongerThanTheGame) {
  const std::string kept = kHeader + Lines({Pause("go"), Line("uno")});
  JournalRun run(kept);
  run.Play([](RecordIo& io) {
    pause(io, "START");
    io.EndNormally(0);
  });
  EXPECT_EQ(run.ended->status, 2);
  EXPECT_EQ(run.platform.err, "j:3: the game ends before it reads this line\n");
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
            kResumed +
                "j: cannot write to the journal: No space left on "
                "device\n");
  EXPECT_EQ(run.platform.out, "");  // "uno!" was never written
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
// the journal is used up: the whole game is replayed, and shown.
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
  EXPECT_EQ(fake.err, "Interrupt\n");
  EXPECT_EQ(fake.out, "dos!\n");
}

// The transcript: what was written and each line where the game took it,
// with standard input a terminal, a file with the console for the pauses,
// or resumed from a journal (which shows only where the game stood).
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
       "uno!\nFIN\nFIN!\n" + kEnd + "GO\nSTOP\n"},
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
    EXPECT_EQ(platform.out, "coger!\n");
    EXPECT_EQ(transcript, resume ? "coger!\n" + kEndOfInput
                                 : PauseNotice("START") + kPrompt + "go\n" +
                                       kResumed + "coger pu\u00f1al\n" +
                                       "coger!\n" + kEndOfInput);
  }
}

}  // namespace
}  // namespace cueva
