// SPDX-License-Identifier: MIT
#include "keeping/transcript.h"

#include <utility>

#include "i18n/translation.h"

namespace cueva {

Transcript::Transcript(Platform& inner, std::unique_ptr<Store> store,
                       std::string name)
    : PlatformLayer(inner), store_(std::move(store)), name_(std::move(name)) {}

// The transcript forgets what the console held each time the game opens or
// closes it, as the game does.
bool Transcript::OpenConsole() {
  console_.clear();
  console_open_ = inner().OpenConsole();
  return console_open_;
}

void Transcript::CloseConsole() {
  inner().CloseConsole();
  console_open_ = false;
  console_.clear();
}

long Transcript::Read(Source source, char* buffer, std::size_t size) {
  long n = inner().Read(source, buffer, size);
  if (n > 0 && source != Source::kDataFile) {
    (source == Source::kConsole ? console_ : stdin_)
        .append(buffer, static_cast<std::size_t>(n));
  }
  return n;
}

void Transcript::Write(Sink sink, std::string_view bytes) {
  inner().Write(sink, bytes);
  Keep(bytes);
}

// The line as it was read, up to its line feed: the record layer takes
// whole lines, and a pause that stops at the first wrong byte still had the
// player type the whole line.
void Transcript::LineTaken(InputReader reader, std::string_view /*line*/) {
  std::string& read =
      reader == InputReader::kPause && console_open_ ? console_ : stdin_;
  std::size_t end = read.find('\n');
  std::size_t length = end == std::string::npos ? read.size() : end + 1;
  Keep(std::string_view(read).substr(0, length));
  read.erase(0, length);
}

void Transcript::Keep(std::string_view bytes) {
  if (failed_ || bytes.empty()) return;
  std::string error;
  if (!store_->Append(bytes, &error)) {
    failed_ = true;
    inner().Write(Sink::kStderr,
                  name_ + ": " +
                      TrFill("cannot write the transcript: {}", {Tr(error)}) +
                      "\n");
  }
}

}  // namespace cueva
