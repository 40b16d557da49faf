// SPDX-License-Identifier: MIT
#ifndef CONSOLE_RECORD_IO_H_
#define CONSOLE_RECORD_IO_H_

#include <span>
#include <string>
#include <string_view>

#include "console/byte_stream.h"
#include "console/input_observer.h"
#include "console/layouts.h"
#include "console/platform.h"

namespace cueva {

// Unit numbers: they appear in the fatal report.
inline constexpr int kDataUnit = 1;    // the data file
inline constexpr int kInputUnit = 5;   // standard input
inline constexpr int kOutputUnit = 6;  // standard output
inline constexpr int kErrorUnit = 0;   // standard error

// How a read ended.  Every value but kOk is a failure of the fatal report.
enum class ReadResult {
  kOk,
  kEndInField,  // "fmt: end of file": the stream ended inside a field
  kEndAtStart,  // "read start: end of file": the unit's end was reached before
  kUnexpected,  // "fmt: read unexpected character" in an integer field
  kCantRead,    // "read start: can't read file": the created file cannot be
                // reopened
};

// One item of an output layout's field: `value` for an integer field,
// `chars` (exactly as wide as the field) for a character field.
struct OutItem {
  int value = 0;
  std::string_view chars;
};

// The record layer: every line the game reads or writes passes through here.
// Reads either complete or end the process with the fatal report; writes that
// the stream refuses are dropped and the game goes on.  Also owns the ways the
// process ends, since each of them closes the units first.
class RecordIo {
 public:
  explicit RecordIo(Platform& platform);

  Platform& platform() { return platform_; }

  // The observer to tell of each line read from the player; nullptr for
  // none.
  void set_input_observer(InputObserver* observer) { observer_ = observer; }
  // Tells the observer of a pause answer (see InputObserver::LineTaken).
  void TookPauseAnswer(std::string_view answer);

  // Connects units 0, 5 and 6 to the standard streams.
  void ConnectStandardUnits();

  // Connects unit 1 to the named file: read-write, else read-only, else
  // created empty; the open failure when it cannot even be created.
  void OpenDataFile(std::string_view name);

  // Reads one record of unit 1 or 5 with an input layout.  Integer fields go
  // to `ints` in order, character fields to `chars` one after another.  A
  // failure writes the fatal report and ends the process.
  void Read(int unit, const InLayout& layout, int* ints, char* chars);

  // The same read, but a failure is returned instead: the items are then
  // partly filled, and the stream stands where the failure was met (after an
  // unexpected character, SkipRecord goes on with the next line).
  ReadResult TryRead(int unit, const InLayout& layout, int* ints, char* chars);

  // Skips the rest of the current line of the unit, its line feed included.
  void SkipRecord(int unit);

  // For a reader that takes simple records of unit 1 itself (the loader):
  // the next record of unit 1 as a line whole in the stream's buffer, in
  // *line without its line end, exactly the bytes TryRead would read it
  // from.  Nothing is taken: TakeDataLine then takes the line as a TryRead
  // that read it would, or TryRead reads it.  False when TryRead would not
  // read from such a line (the unit is at its end or must be opened again,
  // or the stream ends before a line end, or the line is longer than the
  // buffer); only TryRead can then say what the read gives.  Ends the
  // process on an interrupt or termination request, as TryRead does.
  bool PeekDataLine(std::string_view* line) {
    // The same state TryRead starts from before it reads a whole line.
    if (data_.end_reached || data_.last_was_write) return false;
    ByteStream::LineStatus status = data_stream_.FindLine(line);
    if (status == ByteStream::LineStatus::kSignal) {
      EndOnSignal(platform_.PendingSignal());
    }
    return status == ByteStream::LineStatus::kLine;
  }
  // Takes the line PeekDataLine showed, its line end included; data_line()
  // is then its number.
  void TakeDataLine() {
    data_record_line_ = data_stream_.lines() + 1;
    data_stream_.TakeLine();
  }

  // The fatal report of a failed read of the unit with the layout, and the
  // abnormal end.
  [[noreturn]] void FailRead(ReadResult failure, int unit,
                             std::string_view layout);

  // The line number (from 1) of the record last read from unit 1.
  long data_line() const { return data_record_line_; }

  // Writes records to unit 6 with an output layout.
  void Write(OutLayout layout, std::span<const OutItem> items);
  // "(100A)" with one item per character: one record of exactly `chars`.
  void WriteLine(std::string_view chars);
  // "(/)": two line ends.
  void WriteBlankPair();

  // Writes straight to standard error (unit 0 carries no records).
  void WriteError(std::string_view bytes);

  // One byte of a pause answer, from standard input or from the console
  // device; kEndOfStream at the end of that stream.  Ends the process on
  // an interrupt or termination request.
  int ReadAnswerByte(Source source);
  // The console device for one answer; false when there is none.
  bool OpenConsole();
  void CloseConsole();

  // Closes every connected unit: the data file is closed, what standard
  // output holds is written out.  Safe to call more than once.
  void CloseAll();

  // The normal end: closes the units and exits with the status.
  [[noreturn]] void EndNormally(int status);

 private:
  struct Unit {
    bool connected = false;
    bool last_was_write = false;
    bool end_reached = false;
    std::string name;  // unit 1 only
  };

  Unit& UnitFor(int unit) { return unit == kDataUnit ? data_ : input_; }
  ByteStream& StreamFor(int unit) {
    return unit == kDataUnit ? data_stream_ : input_stream_;
  }

  // The next byte of a stream, ending the process on a signal.
  int Peek(ByteStream& s);

  // Reads a stream byte by byte for the field rules.
  class StreamCursor;

  // SkipRecord that keeps the bytes skipped, but for the line end, in
  // `taken` unless that is nullptr.
  void SkipRest(int unit, std::string* taken);

  void EndRecord(std::string& record);
  void CheckSignal();

  [[noreturn]] void FatalOpen(const std::string& error);
  [[noreturn]] void EndOnSignal(Signal signal);

  Platform& platform_;
  bool stdout_is_terminal_ = false;
  Unit data_;
  Unit input_;
  Unit output_;
  ByteStream data_stream_;
  ByteStream input_stream_;
  ByteStream console_stream_;
  long data_record_line_ = 0;
  std::string record_;  // the output record being built
  InputObserver* observer_ = nullptr;
};

}  // namespace cueva

#endif  // CONSOLE_RECORD_IO_H_
