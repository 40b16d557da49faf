// SPDX-License-Identifier: MIT
// A resumed game goes like this:
//   1. Keeping::Open reads the journal's file through the platform, and
//      ParseJournal checks it against the cave's fingerprint: the entries
//      to replay, and how much of the file is whole.
//   2. The game starts as it always does.  Read serves each read of the
//      player's streams the next entry to replay, and Hold starts a Shown
//      for it; Write and Flush keep what the game writes in the last Shown,
//      and Trim forgets what a screenful no longer needs.
//   3. The record layer and the pause report each line the game takes
//      (LineTaken): a line that is not the entry served, or read by
//      another reader, refuses the journal (Refuse), and so does an end of
//      the program once the game has read some entries but not all (End).
//   4. Once the entries are used up, the first real read, or the end of
//      the program, shows where the game stands (Release).  From then on
//      every call passes through, and Append keeps each line the game takes
//      before it acts on it, mending first a line that a crash cut short.

#include "keeping/journal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "i18n/translation.h"

namespace cueva {

Journal::Journal(Platform& inner, std::unique_ptr<Store> store,
                 std::string name, JournalContents contents, std::size_t stored,
                 std::string fingerprint)
    : PlatformLayer(inner),
      store_(std::move(store)),
      name_(std::move(name)),
      fingerprint_(std::move(fingerprint)),
      empty_(contents.entries.empty()),
      has_header_(contents.has_header),
      complete_(contents.complete),
      stored_(stored) {
  for (std::size_t i = 0; i < contents.entries.size(); ++i) {
    if (!Replayed(contents.entries[i])) continue;
    replay_.push_back(std::move(contents.entries[i]));
    lines_.push_back(contents.lines[i]);
  }
  released_ = replay_.empty();
  if (!released_) shown_.emplace_back();
}

bool Journal::OpenConsole() {
  // The journal holds the answer: no console is needed for it.
  if (Serving()) {
    faked_console_ = true;
    return true;
  }
  return inner().OpenConsole();
}

void Journal::CloseConsole() {
  if (faked_console_) {
    faked_console_ = false;
    return;
  }
  inner().CloseConsole();
}

long Journal::Read(Source source, char* buffer, std::size_t size) {
  if (source == Source::kDataFile) return inner().Read(source, buffer, size);
  if (!Serving()) {
    Release();
    return inner().Read(source, buffer, size);
  }
  if (bytes_at_ == bytes_.size()) {
    const JournalEntry& entry = replay_[served_++];
    bytes_ = entry.line;
    bytes_at_ = 0;
    // A carriage return right before the line feed would be taken as part
    // of the line end: one more keeps it in the line.
    if (entry.line.ends_with('\r')) bytes_ += '\r';
    bytes_ += '\n';
    Hold(bytes_, entry.reader == InputReader::kPause);
  }
  // Served from where the last read stopped: a line of any length is
  // handed over in one pass.
  std::size_t n = std::min(size, bytes_.size() - bytes_at_);
  std::memcpy(buffer, bytes_.data() + bytes_at_, n);
  bytes_at_ += n;
  return static_cast<long>(n);
}

void Journal::Write(Sink sink, std::string_view bytes) {
  if (released_) {
    inner().Write(sink, bytes);
    return;
  }
  Shown& last = shown_.back();
  last.held.push_back(Held{sink, false, std::string(bytes)});
  if (sink == Sink::kStdout) {
    auto ends = static_cast<long>(std::count(bytes.begin(), bytes.end(), '\n'));
    last.text_lines += ends;
    shown_lines_ += ends;
  }
}

void Journal::Flush(Sink sink) {
  if (released_) {
    inner().Flush(sink);
  } else {
    shown_.back().held.push_back(Held{sink, true, {}});
  }
}

void Journal::Hold(const std::string& typed, bool pause) {
  Trim();
  shown_.push_back(Shown{typed, pause, {}, 0});
}

// The view begins at the latest line from which on the text holds enough
// and that is no pause's answer.  What comes before it is never needed
// again: the lines still to come only add text after it.
void Journal::Trim() {
  std::size_t begin = 0;
  long rest = shown_lines_;  // the text lines from shown_[i] on
  for (std::size_t i = 1; i < shown_.size(); ++i) {
    rest -= shown_[i - 1].text_lines;
    if (rest < kShownLines) break;
    if (!shown_[i].pause) begin = i;
  }
  for (; begin > 0; --begin) {
    shown_lines_ -= shown_.front().text_lines;
    shown_.pop_front();
  }
}

// The journal hides an interrupt that arrives while it replays, and the game
// acts on it once the journal is used up: the replay itself never waits.
Signal Journal::PendingSignal() {
  return Serving() ? Signal::kNone : inner().PendingSignal();
}

void Journal::Release() {
  if (released_) return;
  released_ = true;
  Trim();
  for (const Shown& shown : shown_) {
    // The line shows where it was typed, before what the game wrote after
    // it on either stream.
    if (!shown.typed.empty()) {
      inner().Write(Sink::kStdout, shown.typed);
      inner().Flush(Sink::kStdout);
    }
    for (const Held& h : shown.held) {
      if (h.flush) {
        inner().Flush(h.sink);
      } else {
        inner().Write(h.sink, h.bytes);
      }
    }
  }
  shown_.clear();
}

// The program ending before it has taken every line of the journal did not
// play the game the journal holds.  Ending before it read anything is the
// cave's business (a rejected data file), not the journal's.
void Journal::End() {
  if (served_ > 0 && taken_ < replay_.size()) {
    Refuse(lines_[taken_], Tr("the game ends before it reads this line"));
  }
  Release();
}

void Journal::Exit(int status) {
  End();
  inner().Exit(status);
  std::abort();  // Not reached: Exit does not return.
}

void Journal::Abort() {
  End();
  inner().Abort();
  std::abort();  // Not reached: Abort does not return.
}

void Journal::LineTaken(InputReader reader, std::string_view line) {
  if (taken_ < served_) {
    const JournalEntry& expected = replay_[taken_];
    if (expected.reader != reader) {
      Refuse(lines_[taken_], reader == InputReader::kPause
                                 ? Tr("the game asks for a pause answer here")
                                 : Tr("the game asks for a command line here"));
    }
    if (expected.line != line) {
      Refuse(lines_[taken_], Tr("the game does not read this line here"));
    }
    ++taken_;
    return;
  }
  Append(JournalEntry{reader, std::string(line)});
  if (next_ != nullptr) next_->LineTaken(reader, line);
}

void Journal::Append(const JournalEntry& entry) {
  std::string bytes = has_header_ ? "" : JournalHeader(fingerprint_);
  bytes += JournalLine(entry);
  std::string error;
  // A line cut short by a crash, or a first line cut short, is dropped
  // before the journal goes on.
  bool ok = stored_ == complete_ || store_->Truncate(complete_, &error);
  if (ok) stored_ = complete_;
  ok = ok && store_->Append(bytes, &error);
  if (!ok) {
    // The game cannot go on without keeping its promise: nothing of what
    // it has read is lost, and this line it has not acted on.
    Reports().Write(Sink::kStderr,
                    name_ + ": " +
                        TrFill("cannot write to the journal: {}", {Tr(error)}) +
                        "\n");
    inner().Flush(Sink::kStdout);
    inner().Exit(2);
  }
  has_header_ = true;
  empty_ = false;
  stored_ += bytes.size();
  complete_ = stored_;
}

void Journal::Refuse(long line, std::string_view what) {
  Reports().Write(Sink::kStderr, name_ + ":" + std::to_string(line) + ": " +
                                     std::string(what) + "\n");
  inner().Exit(2);
  std::abort();  // Not reached: Exit does not return.
}

}  // namespace cueva
