// The platform in a web page, for the WebAssembly build.
//
// The page is the terminal: it types lines into standard input, shows what
// the program writes to standard output and standard error, and holds the
// data file, which it fetched before the program started.  A read of
// standard input waits for the page without blocking the browser: the wait
// is an asynchronous JavaScript call, and Asyncify unwinds the program's
// stack while it waits and rewinds it when the line comes.  The page's side
// of each call is in web/cueva-page.js (the object `Module.cuevaHost`).
//
// There are no signals in a page.  An interrupt comes from the page (Ctrl-C
// at the command line) and is reported like a signal that arrived while the
// read waited.  An ending hands its status to the page and then leaves the
// program suspended for good: the page drops this instance and starts a new
// one for a new game.

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/platform.h"

namespace cueva {

namespace {

// The calls into the page.  Their bodies are JavaScript, which clang-format
// would take for C++.
// clang-format off

// The size of the named file the page holds, or -1 when it has none.
EM_JS(int, cueva_file_size, (const char* name), {
  return Module.cuevaHost.fileSize(UTF8ToString(name));
});

// Copies the named file's bytes to `out`.
EM_JS(void, cueva_file_copy, (const char* name, char* out), {
  HEAPU8.set(Module.cuevaHost.fileBytes(UTF8ToString(name)), out);
});

// Waits for the page's next bytes of standard input and copies at most `size`
// of them to `out`; the page keeps the rest for the next call.  Returns how
// many were copied, 0 at the end of input, -1 on an interrupt.
EM_ASYNC_JS(int, cueva_read_input, (char* out, int size), {
  const bytes = await Module.cuevaHost.readInput(size);
  if (bytes === null) return -1;
  HEAPU8.set(bytes, out);
  return bytes.length;
});

// Hands bytes to the page: stream 1 standard output, 2 standard error.
EM_JS(void, cueva_write, (int stream, const char* bytes, int size), {
  Module.cuevaHost.write(stream, HEAPU8.slice(bytes, bytes + size));
});

// 0 none, 1 interrupt, 2 termination request.
EM_JS(int, cueva_pending_signal, (), {
  return Module.cuevaHost.pendingSignal();
});

// Tells the page how the program ended: with the status, or abnormally (the
// status then means nothing).
EM_JS(void, cueva_ended, (int status, int aborted), {
  Module.cuevaHost.ended(status, aborted !== 0);
});

// Never returns: the program stays suspended while the page shows its end.
EM_ASYNC_JS(void, cueva_suspend, (), { await new Promise(() => {}); });

// clang-format on

class WebPlatform final : public Platform {
 public:
  // The page is a terminal for both streams.
  bool StdinIsTerminal() override { return true; }
  bool StdoutIsTerminal() override { return true; }

  // The page's files are read-only; a name the page does not hold behaves as
  // a file that had to be created, empty.
  OpenResult OpenDataFile(const std::string& name, std::string*) override {
    CloseDataFile();
    data_open_ = true;
    if (Load(name)) return OpenResult::kReadOnly;
    created_.push_back(name);
    return OpenResult::kCreated;
  }

  bool ReopenDataFile(const std::string& name) override {
    CloseDataFile();
    data_open_ = Load(name) || WasCreated(name);
    return data_open_;
  }

  bool CanReadFile(const std::string& name, std::string* error) override {
    if (cueva_file_size(name.c_str()) >= 0 || WasCreated(name)) return true;
    *error = "No such file or directory";
    return false;
  }

  void CloseDataFile() override {
    data_open_ = false;
    data_.clear();
    pos_ = 0;
  }

  // The page has no console device apart from the terminal itself.
  bool OpenConsole() override { return false; }
  void CloseConsole() override {}

  long Read(Source source, char* buffer, std::size_t size) override {
    if (source == Source::kDataFile) {
      if (!data_open_) return 0;
      std::size_t n = std::min(size, data_.size() - pos_);
      std::memcpy(buffer, data_.data() + pos_, n);
      pos_ += n;
      return static_cast<long>(n);
    }
    if (source == Source::kConsole) return 0;
    Flush(Sink::kStdout);
    if (PendingSignal() != Signal::kNone) return kInterrupted;
    int max = static_cast<int>(std::min<std::size_t>(size, 1 << 20));
    int n = cueva_read_input(buffer, max);
    return n < 0 ? kInterrupted : n;
  }

  void Write(Sink sink, std::string_view bytes) override {
    if (sink == Sink::kStderr) {
      Send(2, bytes);
    } else {
      out_.append(bytes);
    }
  }

  void Flush(Sink sink) override {
    if (sink == Sink::kStderr || out_.empty()) return;
    Send(1, out_);
    out_.clear();
  }

  void InstallSignalHandlers() override {}

  Signal PendingSignal() override {
    switch (cueva_pending_signal()) {
      case 0: return Signal::kNone;
      case 1: return Signal::kInterrupt;
      default: return Signal::kTerminate;
    }
  }

  [[noreturn]] void Exit(int status) override { End(status, false); }

  // Like the POSIX abort, it writes out nothing that is still buffered.
  [[noreturn]] void Abort() override { End(0, true); }

 private:
  bool Load(const std::string& name) {
    int size = cueva_file_size(name.c_str());
    if (size < 0) return false;
    data_.assign(static_cast<std::size_t>(size), '\0');
    if (size > 0) cueva_file_copy(name.c_str(), data_.data());
    return true;
  }

  bool WasCreated(const std::string& name) const {
    return std::find(created_.begin(), created_.end(), name) != created_.end();
  }

  static void Send(int stream, std::string_view bytes) {
    if (!bytes.empty()) {
      cueva_write(stream, bytes.data(), static_cast<int>(bytes.size()));
    }
  }

  [[noreturn]] static void End(int status, bool aborted) {
    cueva_ended(status, aborted ? 1 : 0);
    for (;;) cueva_suspend();
  }

  std::string data_;
  std::size_t pos_ = 0;
  bool data_open_ = false;
  std::vector<std::string> created_;  // names opened as new, empty files
  std::string out_;
};

}  // namespace

Platform& Platform::Default() {
  static WebPlatform platform;
  return platform;
}

}  // namespace cueva
