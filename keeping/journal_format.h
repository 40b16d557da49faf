// SPDX-License-Identifier: MIT
#ifndef KEEPING_JOURNAL_FORMAT_H_
#define KEEPING_JOURNAL_FORMAT_H_

// The journal file: every line the program read from the player, in the
// order read, so that replaying the lines plays the same game again.  Text,
// one entry per line, each line ended by a line feed (docs/journal.md):
//
//   cueva journal 1 sha256:<64 hexadecimal digits>
//   pause go
//   line SI
//   line COGER CANDIL
//
// The first line holds the format's version and the SHA-256 of the data
// file's bytes.  Every other line is "line" (a command line or an answer,
// read by the record layer) or "pause" (a pause answer), then, unless the
// line read was empty, a blank and the line.  The file is UTF-8: a byte of
// code page 850 from 0x80 on is written as its character.  In the line a
// backslash is written "\\", a tab "\t", a carriage return "\r"; any other
// control byte, a blank at the line's end, the no-break space and the soft
// hyphen "\xHH"; the reader takes "\xHH" for any byte.  A carriage return
// right before a line feed is taken as part of the line end.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/input_observer.h"

namespace cueva {

inline constexpr int kJournalVersion = 1;

// One line the program read, as the game took it (code page 850, without
// its line end).
struct JournalEntry {
  InputReader reader = InputReader::kRecord;
  std::string line;

  bool operator==(const JournalEntry&) const = default;
};

// Whether a replay of the journal plays the entry again: every line but a
// pause's answer other than "go", which ended the program that read it
// (the game then resumes at that pause and asks it again).
inline bool Replayed(const JournalEntry& entry) {
  return entry.reader == InputReader::kRecord || entry.line == "go";
}

// The first line of a journal of the cave whose fingerprint (64 hexadecimal
// digits) is given, with its line end.
std::string JournalHeader(std::string_view fingerprint);
// The line of one entry, with its line end.
std::string JournalLine(const JournalEntry& entry);

// What a journal's bytes hold, or why they are refused.
struct JournalContents {
  enum class Status {
    kOk,
    kOtherCave,       // the first line names another data file's bytes
    kUnknownVersion,  // the first line names a version this program lacks
    kBadLine,         // a line that does not parse
  };
  Status status = Status::kOk;
  long bad_line = 0;  // the line at fault (from 1), for every status but kOk
  long version = 0;   // for kUnknownVersion

  // Only with kOk: the entries in order, with the number of each one's line.
  std::vector<JournalEntry> entries;
  std::vector<long> lines;
  // Whether the first line is there whole.  False for an empty journal and
  // for one cut inside its first line: it starts afresh.
  bool has_header = false;
  // How many bytes the complete lines take.  Less than the whole when the
  // journal was cut inside a line, which is then dropped: the bytes after
  // the last line end are the beginning of a line that could have parsed.
  std::size_t complete = 0;
};

// The fingerprint that the first line of a journal names, in its 64
// hexadecimal digits; empty when the bytes do not begin with the whole first
// line of a journal of this version.  A tool that plays a journal with
// whatever cave it was kept with parses it with this fingerprint.
std::string_view JournalFingerprint(std::string_view bytes);

// Reads a journal's bytes, checking them against the fingerprint of the
// cave about to be played.
JournalContents ParseJournal(std::string_view bytes,
                             std::string_view fingerprint);

// The one line that says why the journal named `name` is refused, without
// its line end (contents.status is not kOk).
std::string JournalRefusal(std::string_view name,
                           const JournalContents& contents);

}  // namespace cueva

#endif  // KEEPING_JOURNAL_FORMAT_H_
