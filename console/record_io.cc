// SPDX-License-Identifier: MIT
#include "console/record_io.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace cueva {

namespace {

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// Appends `value` right-aligned in `width` columns, or asterisks when it does
// not fit.
void AppendInt(std::string& out, int value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) > width) {
    out.append(static_cast<std::size_t>(width), '*');
    return;
  }
  out.append(static_cast<std::size_t>(width) - digits.size(), ' ');
  out += digits;
}

}  // namespace

RecordIo::RecordIo(Platform& platform)
    : platform_(platform),
      data_stream_(platform, Source::kDataFile),
      input_stream_(platform, Source::kStdin),
      console_stream_(platform, Source::kConsole) {}

void RecordIo::ConnectStandardUnits() {
  input_ = Unit{};
  input_.connected = true;
  output_ = Unit{};
  output_.connected = true;
  output_.last_was_write = true;
  stdout_is_terminal_ = platform_.StdoutIsTerminal();
}

void RecordIo::OpenDataFile(std::string_view name) {
  std::string trimmed(name);
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
  std::string error;
  OpenResult result = platform_.OpenDataFile(trimmed, &error);
  data_ = Unit{};
  data_.connected = true;
  data_.name = std::move(trimmed);
  // A request that came while the open waited (for a FIFO's writer) ends the
  // process, whatever became of the open.
  CheckSignal();
  if (result == OpenResult::kFailed) FatalOpen(error);
  data_.last_was_write = result == OpenResult::kCreated;
  data_stream_.Reset();
}

int RecordIo::Peek(ByteStream& s) {
  int c = s.Peek();
  if (c == kInterrupted) EndOnSignal(platform_.PendingSignal());
  return c;
}

void RecordIo::Read(int unit, const InLayout& layout, int* ints, char* chars) {
  ReadResult result = TryRead(unit, layout, ints, chars);
  if (result != ReadResult::kOk) FailRead(result, unit, layout.text);
}

// The field rules read through a cursor: the stream itself, byte by byte, or
// a line already whole in the stream's buffer.  A cursor's Peek shows the
// next byte, '\n' for the line end (which no field takes) or
// kEndOfStream at the end of the stream; Skip takes the byte.

class RecordIo::StreamCursor {
 public:
  // The bytes taken are kept in `taken` unless that is nullptr.
  StreamCursor(RecordIo& io, ByteStream& s, std::string* taken)
      : io_(io), s_(s), taken_(taken) {}
  int Peek() { return peeked_ = io_.Peek(s_); }
  void Skip() {
    if (taken_ != nullptr) *taken_ += static_cast<char>(peeked_);
    s_.Skip();
  }

 private:
  RecordIo& io_;
  ByteStream& s_;
  std::string* taken_;
  int peeked_ = 0;
};

namespace {

class LineCursor {
 public:
  explicit LineCursor(std::string_view line) : line_(line) {}
  int Peek() const {
    return pos_ < line_.size() ? static_cast<unsigned char>(line_[pos_]) : '\n';
  }
  void Skip() { ++pos_; }
  std::size_t taken() const { return pos_; }
  // Up to n bytes from here, fewer where the line ends.
  std::string_view Ahead(std::size_t n) const {
    return line_.substr(pos_, std::min(n, line_.size() - pos_));
  }
  void Advance(std::size_t n) { pos_ += n; }
  // How many bytes of the line are left from here.
  std::size_t Room() const { return line_.size() - pos_; }
  // The next bytes for a character field of `width` columns, blanks past the
  // line end.
  void Copy(char* out, int width) {
    std::size_t n =
        std::min(static_cast<std::size_t>(width), line_.size() - pos_);
    std::memcpy(out, line_.data() + pos_, n);
    std::memset(out + n, ' ', static_cast<std::size_t>(width) - n);
    pos_ += n;
  }

 private:
  std::string_view line_;
  std::size_t pos_ = 0;
};

// Integer input: leading blanks are skipped, a sign may come first, blanks
// between and after digits count for nothing, and a comma or the line end
// ends the field early (a comma is taken, the line end is not).  A field of
// blanks, or a sign without digits, reads 0.
template <class Cursor>
ReadResult ReadIntField(Cursor& s, int width, int* value) {
  int col = 0;
  int c = 0;
  while (col < width) {
    c = s.Peek();
    if (c == kEndOfStream) return ReadResult::kEndInField;
    if (c != ' ') break;
    s.Skip();
    ++col;
  }
  *value = 0;
  if (col == width || c == '\n') return ReadResult::kOk;
  if (c == ',') {
    s.Skip();
    return ReadResult::kOk;
  }

  bool negative = false;
  long long v = 0;
  bool bad = false;
  if (c == '-' || c == '+') {
    negative = c == '-';
  } else if (IsDigit(c)) {
    v = c - '0';
  } else {
    // The first character alone decides: the field is not read on, so the
    // end of the stream right after it changes nothing.
    return ReadResult::kUnexpected;
  }
  s.Skip();
  ++col;

  for (; col < width; ++col) {
    c = s.Peek();
    if (c == kEndOfStream) return ReadResult::kEndInField;
    if (c == '\n') break;
    s.Skip();
    if (bad) continue;  // the rest of a bad field is read and dropped
    if (IsDigit(c)) {
      v = v * 10 + (c - '0');
    } else if (c == ',') {
      break;
    } else if (c != ' ') {
      bad = true;
    }
  }
  if (bad) return ReadResult::kUnexpected;
  *value = static_cast<int>(negative ? -v : v);
  return ReadResult::kOk;
}

// Character input: the next `width` bytes exactly as they are; columns beyond
// the line end read as blanks.
template <class Cursor>
ReadResult ReadCharField(Cursor& s, int width, char* out) {
  for (int col = 0; col < width; ++col) {
    int c = s.Peek();
    if (c == kEndOfStream) return ReadResult::kEndInField;
    if (c == '\n') {
      out[col] = ' ';
    } else {
      out[col] = static_cast<char>(c);
      s.Skip();
    }
  }
  return ReadResult::kOk;
}

ReadResult ReadCharField(LineCursor& s, int width, char* out) {
  s.Copy(out, width);
  return ReadResult::kOk;
}

// How many blanks a field begins with.  `room` is how many bytes may be
// read from the field's start on; with eight of them the blanks are found
// in one step, since most fields are mostly blanks.
std::size_t LeadingBlanks(std::string_view field, std::size_t room) {
  if constexpr (std::endian::native == std::endian::little) {
    if (room >= 8 && field.size() <= 8) {
      constexpr std::uint64_t kBlanks = 0x2020202020202020u;
      std::uint64_t word;
      std::memcpy(&word, field.data(), 8);
      std::uint64_t differs = word ^ kBlanks;
      std::size_t blanks =
          differs == 0
              ? 8
              : static_cast<std::size_t>(std::countr_zero(differs)) / 8;
      return std::min(blanks, field.size());
    }
  }
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  return i;
}

// The integer rule on a whole line, for the common field of blanks and
// digits: the bytes it can reach are all there, so they are looked at
// directly.  Any other field goes by the rule above.
ReadResult ReadIntField(LineCursor& s, int width, int* value) {
  std::string_view field = s.Ahead(static_cast<std::size_t>(width));
  std::size_t i = LeadingBlanks(field, s.Room());
  int v = 0;
  for (std::size_t j = i; j < field.size(); ++j) {
    char c = field[j];
    if (IsDigit(c)) {
      v = v * 10 + (c - '0');
    } else if (c != ' ' || j == i) {
      return ReadIntField<LineCursor>(s, width, value);
    }
  }
  s.Advance(field.size());
  *value = v;
  return ReadResult::kOk;
}

// Fills the layout's items from the cursor, in order.
template <class Cursor>
ReadResult ReadFields(Cursor& s, const InLayout& layout, int* ints,
                      char* chars) {
  for (int f = 0; f < layout.field_count; ++f) {
    const InField& field = layout.fields[static_cast<std::size_t>(f)];
    if (field.kind == 'A') {
      // Repeated character fields take consecutive columns: one run.
      int width = field.width * field.count;
      if (ReadResult r = ReadCharField(s, width, chars); r != ReadResult::kOk) {
        return r;
      }
      chars += width;
      continue;
    }
    for (int n = 0; n < field.count; ++n) {
      if (ReadResult r = ReadIntField(s, field.width, ints++);
          r != ReadResult::kOk) {
        return r;
      }
    }
  }
  return ReadResult::kOk;
}

}  // namespace

ReadResult RecordIo::TryRead(int unit, const InLayout& layout, int* ints,
                             char* chars) {
  assert(unit == kDataUnit || unit == kInputUnit);
  Unit& u = UnitFor(unit);
  ByteStream& s = StreamFor(unit);
  if (u.end_reached) return ReadResult::kEndAtStart;
  if (u.last_was_write) {
    if (!platform_.ReopenDataFile(u.name)) return ReadResult::kCantRead;
    u.last_was_write = false;
    s.Reset();
  }
  if (unit == kDataUnit) data_record_line_ = s.lines() + 1;

  // Nearly every record is a whole line in the buffer: read it from there.
  std::string_view line;
  switch (s.FindLine(&line)) {
    case ByteStream::LineStatus::kLine: {
      LineCursor cursor(line);
      ReadResult result = ReadFields(cursor, layout, ints, chars);
      if (result == ReadResult::kOk) {
        s.TakeLine();  // what follows the last field is ignored
        if (unit == kInputUnit && observer_ != nullptr) {
          observer_->LineTaken(InputReader::kRecord, line);
        }
      } else {
        s.Advance(cursor.taken());
      }
      return result;
    }
    case ByteStream::LineStatus::kSignal:
      EndOnSignal(platform_.PendingSignal());
    case ByteStream::LineStatus::kNoLine: break;
  }

  // The observer hears of the whole line, also of what no field took.
  std::string taken;
  std::string* keep =
      unit == kInputUnit && observer_ != nullptr ? &taken : nullptr;
  StreamCursor cursor(*this, s, keep);
  ReadResult result = ReadFields(cursor, layout, ints, chars);
  if (result != ReadResult::kOk) return result;
  // The read skips the rest of the line unread.  It accepts a last line
  // without a line end; the next read of the unit then fails.
  SkipRest(unit, keep);
  if (keep != nullptr) observer_->LineTaken(InputReader::kRecord, taken);
  return ReadResult::kOk;
}

void RecordIo::SkipRecord(int unit) { SkipRest(unit, nullptr); }

void RecordIo::SkipRest(int unit, std::string* taken) {
  Unit& u = UnitFor(unit);
  ByteStream& s = StreamFor(unit);
  for (;;) {
    int c = Peek(s);
    if (c == kEndOfStream) {
      u.end_reached = true;
      break;
    }
    s.Skip();
    if (c == '\n') break;
    if (taken != nullptr) *taken += static_cast<char>(c);
  }
}

void RecordIo::TookPauseAnswer(std::string_view answer) {
  if (observer_ != nullptr) observer_->LineTaken(InputReader::kPause, answer);
}

void RecordIo::Write(OutLayout layout, std::span<const OutItem> items) {
  record_.clear();
  std::size_t next_item = 0;
  for (std::size_t i = 0;; ++i) {
    if (i == layout.size()) {
      // A layout used up while items remain starts again on a new record.
      if (next_item == items.size()) break;
      EndRecord(record_);
      i = 0;
    }
    const OutPiece& piece = layout[i];
    switch (piece.kind) {
      case OutPiece::kLiteral: record_ += piece.text; break;
      case OutPiece::kRecordEnd: EndRecord(record_); break;
      case OutPiece::kInt:
      case OutPiece::kChars:
        if (next_item == items.size()) {
          EndRecord(record_);
          return;
        }
        if (piece.kind == OutPiece::kInt) {
          AppendInt(record_, items[next_item].value, piece.width);
        } else {
          assert(items[next_item].chars.size() ==
                 static_cast<std::size_t>(piece.width));
          record_ += items[next_item].chars;
        }
        ++next_item;
        break;
    }
  }
  EndRecord(record_);
}

void RecordIo::WriteLine(std::string_view chars) {
  record_.assign(chars);
  EndRecord(record_);
}

void RecordIo::WriteBlankPair() { Write(kBlankPairLayout, {}); }

void RecordIo::EndRecord(std::string& record) {
  record += '\n';
  platform_.Write(Sink::kStdout, record);
  if (stdout_is_terminal_) platform_.Flush(Sink::kStdout);
  record.clear();
  CheckSignal();
}

void RecordIo::WriteError(std::string_view bytes) {
  platform_.Write(Sink::kStderr, bytes);
}

int RecordIo::ReadAnswerByte(Source source) {
  ByteStream& s = source == Source::kConsole ? console_stream_ : input_stream_;
  int c = Peek(s);
  if (c != kEndOfStream) s.Skip();
  return c;
}

bool RecordIo::OpenConsole() {
  console_stream_.Reset();
  return platform_.OpenConsole();
}

void RecordIo::CloseConsole() { platform_.CloseConsole(); }

void RecordIo::CheckSignal() {
  Signal signal = platform_.PendingSignal();
  if (signal != Signal::kNone) EndOnSignal(signal);
}

void RecordIo::CloseAll() {
  if (data_.connected) platform_.CloseDataFile();
  if (output_.connected) platform_.Flush(Sink::kStdout);
  data_ = Unit{};
  input_ = Unit{};
  output_ = Unit{};
}

void RecordIo::EndNormally(int status) {
  CloseAll();
  platform_.Exit(status);
  std::abort();  // Not reached: Exit does not return.
}

void RecordIo::EndOnSignal(Signal signal) {
  WriteError(signal == Signal::kInterrupt ? "Interrupt\n" : "Killed\n");
  EndNormally(1);
}

void RecordIo::FailRead(ReadResult failure, int unit, std::string_view layout) {
  assert(failure != ReadResult::kOk);
  std::string report;
  switch (failure) {
    case ReadResult::kOk:
    case ReadResult::kEndInField: report = "fmt: end of file\n"; break;
    case ReadResult::kEndAtStart: report = "read start: end of file\n"; break;
    case ReadResult::kUnexpected:
      report = "fmt: read unexpected character\n";
      break;
    case ReadResult::kCantRead: report = "read start: can't read file\n"; break;
  }
  report += "apparent state: unit " + std::to_string(unit);
  report += unit == kDataUnit ? " named " + data_.name + "\n" : " (unnamed)\n";
  report += "last format: ";
  report += layout;
  report += "\nlately reading sequential formatted external IO\n";
  WriteError(report);
  CloseAll();
  platform_.Abort();
  std::abort();  // Not reached: Abort does not return.
}

void RecordIo::FatalOpen(const std::string& error) {
  WriteError("open: " + error + "\napparent state: unit 1 named " + data_.name +
             "\nlately writing direct unformatted external IO\n");
  CloseAll();
  platform_.Abort();
  std::abort();  // Not reached: Abort does not return.
}

}  // namespace cueva
