// SPDX-License-Identifier: MIT
#include "console/byte_stream.h"

#include <cstring>

namespace cueva {

long ByteStream::Refill() {
  std::size_t have = len_ - pos_;
  if (pos_ > 0) {
    std::memmove(buffer_, buffer_ + pos_, have);
    pos_ = 0;
    len_ = have;
  }
  long got = platform_.Read(source_, buffer_ + len_, kSize - len_);
  if (got > 0) {
    len_ += static_cast<std::size_t>(got);
  } else if (got == 0) {
    at_end_ = true;
  }
  return got;
}

// Makes sure the buffer holds the next byte and, when that is a carriage
// return, the byte after it too, so that a CR LF pair is seen as one line feed.
int ByteStream::SlowPeek() {
  for (;;) {
    std::size_t have = len_ - pos_;
    bool enough = have >= 2 || (have == 1 && buffer_[pos_] != '\r');
    if (enough || at_end_) break;
    if (Refill() == kInterrupted) return kInterrupted;
  }
  if (pos_ == len_) return kEndOfStream;
  if (buffer_[pos_] == '\r' && pos_ + 1 < len_ && buffer_[pos_ + 1] == '\n') {
    return '\n';
  }
  return static_cast<unsigned char>(buffer_[pos_]);
}

ByteStream::LineStatus ByteStream::FindLineAfterRefill(std::string_view* line) {
  for (;;) {
    if (at_end_ || (pos_ == 0 && len_ == kSize)) return LineStatus::kNoLine;
    // Where the bytes already searched end, once Refill has moved them.
    std::size_t searched = len_ - pos_;
    if (Refill() == kInterrupted) return LineStatus::kSignal;
    const void* nl = std::memchr(buffer_ + searched, '\n', len_ - searched);
    if (nl != nullptr) {
      ShowLine(static_cast<std::size_t>(static_cast<const char*>(nl) - buffer_),
               line);
      return LineStatus::kLine;
    }
  }
}

}  // namespace cueva
