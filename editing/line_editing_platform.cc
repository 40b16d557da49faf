// SPDX-License-Identifier: MIT
#include "editing/line_editing_platform.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace cueva {

namespace {

// The only answer that goes on from a pause: recalling it would be no help.
constexpr std::string_view kPauseGo = "go";

// What a terminal shows of Ctrl-C.
constexpr std::string_view kInterruptEcho = "^C";

}  // namespace

// Both the chosen encoding and the one picked automatically must be UTF-8, so a forced UTF-8 alone
// does not bring the editor up.
bool WantsLineEditor(Platform& platform, Encoding encoding) {
  return encoding == Encoding::kUtf8 &&
         AutomaticEncoding(platform) == Encoding::kUtf8 &&
         platform.StdinIsTerminal();
}

LineEditingPlatform::LineEditingPlatform(Platform& inner, std::string data_file,
                                         std::vector<std::string> history,
                                         Opener open)
    : PlatformLayer(inner),
      open_(std::move(open)),
      data_file_(std::move(data_file)),
      history_(std::move(history)) {}

// Opens the editor on the first call only. tried_ is set before the attempt, so a failed open is
// not repeated and later reads go to the inner platform.
bool LineEditingPlatform::Opened() {
  if (!tried_) {
    tried_ = true;
    editor_ = open_(*this, inner().Environment("TERM").value_or(""));
    for (const std::string& line : history_) {
      if (editor_) editor_->AddHistory(TypedForm(line));
    }
    history_.clear();
  }
  return editor_ != nullptr;
}

// Hands out one edited line in pieces: a line of 10 bytes read with size 4 gives 4, 4 and 2, and
// the call after that edits a new line.
long LineEditingPlatform::Read(Source source, char* buffer, std::size_t size) {
  if (source != Source::kStdin || !Opened()) {
    return inner().Read(source, buffer, size);
  }
  if (taken_ == line_.size()) {
    line_.clear();
    taken_ = 0;
    // What the game wrote shows before the line is typed after it.
    inner().Flush(Sink::kStdout);
    switch (editor_->ReadLine(&line_)) {
      case EditedLine::kLine: break;
      case EditedLine::kEnd: return 0;
      case EditedLine::kCutShort:
        // As the terminal itself echoes it, before the game's "Interrupt".
        if (inner().PendingSignal() == Signal::kInterrupt) {
          inner().Write(Sink::kStdout, kInterruptEcho);
          inner().Flush(Sink::kStdout);
        }
        return kInterrupted;
    }
    // The history takes the line without its line end; line_ keeps it for the caller.
    std::string typed =
        line_.ends_with('\n') ? line_.substr(0, line_.size() - 1) : line_;
    if (!typed.empty() && typed != kPauseGo) editor_->AddHistory(typed);
  }
  std::size_t n = std::min(size, line_.size() - taken_);
  std::memcpy(buffer, line_.data() + taken_, n);
  taken_ += n;
  return static_cast<long>(n);
}

// Bypasses Read above, which would hand out bytes of an edited line or start another edit.
long LineEditingPlatform::ReadKey(char* byte) {
  return inner().Read(Source::kStdin, byte, 1);
}

// Loads the vocabulary on the first call only; a data file that can't be read is not tried again.
Completion LineEditingPlatform::Complete(std::string_view before_cursor) {
  if (!words_read_) {
    words_read_ = true;
    std::string bytes;
    if (inner().ReadRegularFile(data_file_, &bytes) == FileRead::kRead) {
      words_ = CaveWords(std::move(bytes));
    }
  }
  // The qualifier is needed: the member's name hides the free function.
  return cueva::Complete(words_, before_cursor);
}

}  // namespace cueva
