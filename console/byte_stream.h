// SPDX-License-Identifier: MIT
#ifndef CONSOLE_BYTE_STREAM_H_
#define CONSOLE_BYTE_STREAM_H_

#include <cstddef>
#include <cstring>
#include <string_view>

#include "console/platform.h"

namespace cueva {

// A buffered input stream in text mode: a carriage return directly before a
// line feed is dropped, every other byte passes unchanged.
class ByteStream {
 public:
  ByteStream(Platform& platform, Source source)
      : platform_(platform), source_(source) {}

  // The next byte without taking it: 0-255, kEndOfStream at the end of the
  // stream, or kInterrupted when a signal arrived while waiting for input.
  int Peek() {
    if (pos_ + 1 < len_ && buffer_[pos_] != '\r') {
      return static_cast<unsigned char>(buffer_[pos_]);
    }
    return SlowPeek();
  }

  // Takes the byte that Peek shows.
  void Skip() {
    if (buffer_[pos_] == '\r' && pos_ + 1 < len_ && buffer_[pos_ + 1] == '\n') {
      ++pos_;
    }
    if (buffer_[pos_] == '\n') ++lines_;
    ++pos_;
  }

  // Makes the whole current line visible at once, when it fits in the
  // buffer: kLine with *line set to its bytes, without its line feed and
  // without a carriage return right before that.  kNoLine when the stream
  // ends before a line feed or the line is longer than the buffer; the
  // byte-by-byte reading then takes over.  kSignal when an interrupt or
  // termination request arrived while waiting for input.
  enum class LineStatus { kLine, kNoLine, kSignal };
  LineStatus FindLine(std::string_view* line) {
    // Nearly always the line end is in the buffer already: found inline.
    const void* nl = std::memchr(buffer_ + pos_, '\n', len_ - pos_);
    if (nl == nullptr) return FindLineAfterRefill(line);
    ShowLine(static_cast<std::size_t>(static_cast<const char*>(nl) - buffer_),
             line);
    return LineStatus::kLine;
  }

  // Takes the first n bytes of the line FindLine showed.
  void Advance(std::size_t n) { pos_ += n; }
  // Takes the whole line FindLine showed, its line end included.
  void TakeLine() {
    pos_ = line_end_;
    ++lines_;
  }

  // Forgets what is buffered, for a stream that was closed and opened again.
  void Reset() {
    pos_ = len_ = 0;
    at_end_ = false;
  }

  // How many line feeds have been taken.
  long lines() const { return lines_; }

 private:
  int SlowPeek();
  // FindLine when the buffer holds no line end after pos_.
  LineStatus FindLineAfterRefill(std::string_view* line);
  // Shows the line from pos_ to the line feed at `end`.
  void ShowLine(std::size_t end, std::string_view* line) {
    line_end_ = end + 1;
    if (end > pos_ && buffer_[end - 1] == '\r') --end;
    *line = std::string_view(buffer_ + pos_, end - pos_);
  }
  // Moves what is left to the start of the buffer and reads more after it.
  // Returns what Platform::Read returned.
  long Refill();

  static constexpr std::size_t kSize = 4096;
  Platform& platform_;
  Source source_;
  char buffer_[kSize];
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  bool at_end_ = false;
  std::size_t line_end_ = 0;  // just past the line feed FindLine found
  long lines_ = 0;
};

}  // namespace cueva

#endif  // CONSOLE_BYTE_STREAM_H_
