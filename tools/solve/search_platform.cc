// SPDX-License-Identifier: MIT
#include "tools/solve/search_platform.h"

#include <algorithm>
#include <cstring>

#include "tools/solve/commands.h"

namespace cueva::solve {

long SearchPlatform::Read(Source source, char* buffer, std::size_t size) {
  if (source != Source::kStdin)
    return MemoryPlatform::Read(source, buffer, size);
  if (line_pos_ == line_.size()) {
    line_ = lines_.NextLine(pause_asked_);
    line_ += '\n';
    line_pos_ = 0;
    pause_asked_ = false;
  }
  std::size_t n = std::min(size, line_.size() - line_pos_);
  std::memcpy(buffer, line_.data() + line_pos_, n);
  line_pos_ += n;
  return static_cast<long>(n);
}

void SearchPlatform::Write(Sink sink, std::string_view bytes) {
  if (sink == Sink::kStderr) {
    // The pause's notice comes in one write before its answer is read.
    if (bytes.starts_with("PAUSE")) pause_asked_ = true;
    return;
  }
  // A message's line of a search database, with its line end.
  if (bytes.size() == 3 && bytes[0] == kSpokenTag && bytes[2] == '\n') {
    auto n = static_cast<unsigned char>(bytes[1]);
    if (n <= kMessages) spoken_.set(n);
  }
}

void SearchPlatform::Exit(int status) {
  line_pos_ = line_.size();
  throw ProcessEnd{status};
}

void SearchPlatform::Abort() {
  line_pos_ = line_.size();
  throw ProcessEnd{-1};
}

}  // namespace cueva::solve
