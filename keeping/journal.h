// SPDX-License-Identifier: MIT
#ifndef KEEPING_JOURNAL_H_
#define KEEPING_JOURNAL_H_

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/input_observer.h"
#include "console/platform_layer.h"
#include "console/store.h"
#include "keeping/journal_format.h"

namespace cueva {

// Keeps a game in a journal (journal_format.h), and resumes it from there.
//
// As the platform of the record layer, wrapping the platform below, it first
// replays the journal: it serves each read of standard input or of the
// console device the next line of the journal, whichever the game asks for,
// while it holds back everything the game writes and hides any interrupt.
// When the journal is used up, the first real read (or the end of the
// program) shows the player where the game stands, as the terminal showed
// it: the last replayed lines, each written on standard output as it was
// read and followed by what it made the game write on either stream, in the
// order written.  They begin at the latest line from which on the game's
// text on standard output holds at least kShownLines lines, and that is no
// pause's answer (which shows after its pause); where no line is such, at
// the start, with what the game wrote before it read any.  From then on
// everything passes through.
//
// As the record layer's input observer it appends every line read for real
// to the journal, and makes it reach the store, before the game acts on it;
// it does not append the lines it replays again.  A pause answer other than
// "go" ended the program that read it: the journal keeps it but does not
// replay it, so the game resumes at that pause and asks it again.
//
// The journal refuses itself as a bad journal when the game does not follow
// it (a line read by another reader than the journal says, the program
// ending before the journal is used up): one line on standard error, status
// 2, the store untouched.
class Journal final : public PlatformLayer, public InputObserver {
 public:
  // How many lines of the game's text, at the least, show where a resumed
  // game stands: about a screenful.
  static constexpr long kShownLines = 20;

  // `contents` is what ParseJournal gave (status kOk) for the store's bytes,
  // `stored` how many bytes the store held, `name` what begins its messages
  // ("cueva: FILE"), `fingerprint` the cave's, for a journal that has no
  // first line yet.
  Journal(Platform& inner, std::unique_ptr<Store> store, std::string name,
          JournalContents contents, std::size_t stored,
          std::string fingerprint);

  // The observer that the journal tells, after itself, of each line read
  // for real.
  void set_next_observer(InputObserver* next) { next_ = next; }

  // Where the journal's own lines go on standard error: the platform next
  // to the player, under the player's encoding, for they are said in the
  // locale's characters, not the game's; inner() until this is set.
  void set_reports(Platform* reports) { reports_ = reports; }

  // Whether the journal holds no line yet: it held none when the game
  // started, and the game has read none since.
  bool empty() const { return empty_; }

  // Platform.
  bool OpenConsole() override;
  void CloseConsole() override;
  long Read(Source source, char* buffer, std::size_t size) override;
  void Write(Sink sink, std::string_view bytes) override;
  void Flush(Sink sink) override;
  Signal PendingSignal() override;
  [[noreturn]] void Exit(int status) override;
  [[noreturn]] void Abort() override;

  // InputObserver.
  void LineTaken(InputReader reader, std::string_view line) override;

 private:
  Platform& Reports() { return reports_ != nullptr ? *reports_ : inner(); }

  // A call of Write or Flush held back while replaying.
  struct Held {
    Sink sink;
    bool flush;
    std::string bytes;
  };
  // One replayed line as it was read, and what the game wrote after it
  // until it read the next; the first of them holds what the game wrote
  // before it read any, and no line.
  struct Shown {
    std::string typed;   // with its line end; empty for the first
    bool pause = false;  // the answer to a pause
    std::vector<Held> held;
    long text_lines = 0;  // line ends written to standard output
  };

  // Whether lines remain to be served.
  bool Serving() const {
    return served_ < replay_.size() || bytes_at_ < bytes_.size();
  }
  // Keeps what the replayed line `typed` makes the game write, and forgets
  // what is no longer needed to show where the game stands.
  void Hold(const std::string& typed, bool pause);
  // Forgets the oldest of shown_ that the view of where the game stands no
  // longer needs.
  void Trim();
  // Shows where the game stands; from then on everything passes through.
  void Release();
  // Before the program ends: refuses the journal when the game has read
  // some of its lines but not all, else shows where the game stands.
  void End();
  // A bad journal: its line, status 2.
  [[noreturn]] void Refuse(long line, std::string_view what);
  void Append(const JournalEntry& entry);

  std::unique_ptr<Store> store_;
  std::string name_;
  std::string fingerprint_;
  InputObserver* next_ = nullptr;
  Platform* reports_ = nullptr;

  // The lines to replay, and the number of each one's line in the journal.
  std::vector<JournalEntry> replay_;
  std::vector<long> lines_;
  std::size_t served_ = 0;    // lines handed to a read so far
  std::string bytes_;         // the last one served, with its line end
  std::size_t bytes_at_ = 0;  // how much of it has been served
  std::size_t taken_ = 0;     // lines the game has taken so far
  bool faked_console_ = false;
  bool released_ = false;
  std::deque<Shown> shown_;  // the last replayed lines, and what they wrote
  long shown_lines_ = 0;     // the text_lines of all of shown_

  bool empty_;

  // What the first append must mend: a first line to write, a cut tail to
  // drop.
  bool has_header_;
  std::size_t complete_;
  std::size_t stored_;
};

}  // namespace cueva

#endif  // KEEPING_JOURNAL_H_
