#include "console/byte_stream.h"

#include <cstring>

namespace cueva {

// Makes sure the buffer holds the next byte and, when that is a carriage
// return, the byte after it too, so that a CR LF pair is seen as one line feed.
int ByteStream::SlowPeek() {
  for (;;) {
    std::size_t have = len_ - pos_;
    bool enough = have >= 2 || (have == 1 && buffer_[pos_] != '\r');
    if (enough || at_end_) break;
    if (pos_ > 0) {
      std::memmove(buffer_, buffer_ + pos_, have);
      pos_ = 0;
      len_ = have;
    }
    long got = platform_.Read(source_, buffer_ + len_, kSize - len_);
    if (got == Platform::kInterrupted) return kInterrupted;
    if (got <= 0) {
      at_end_ = true;
    } else {
      len_ += static_cast<std::size_t>(got);
    }
  }
  if (pos_ == len_) return kEnd;
  if (buffer_[pos_] == '\r' && pos_ + 1 < len_ && buffer_[pos_ + 1] == '\n') {
    return '\n';
  }
  return static_cast<unsigned char>(buffer_[pos_]);
}

}  // namespace cueva
