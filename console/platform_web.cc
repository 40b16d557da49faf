// SPDX-License-Identifier: MIT
// The platform in a web page, for the WebAssembly build.
//
// The page is the terminal: it types lines into standard input, shows what
// the program writes to standard output and standard error, and holds the
// data file, which it fetched before the program started.  A read of
// standard input waits for the page without blocking the browser: the wait
// is an asynchronous JavaScript call, and Asyncify unwinds the program's
// stack while it waits and rewinds it when the line comes.  The page's side
// of each call is in web/cueva-page.js (see console/web_page.h).
//
// The journal's file is kept in the page's lasting storage under the name
// the program gives it, so that a game stays in the browser when the page is
// closed and resumes when it is opened again.  The only file to read
// otherwise is the cave the page fetched.  A page keeps no transcript.
//
// There are no signals in a page.  An interrupt comes from the page (Ctrl-C
// at the command line) and is reported like a signal that arrived while the
// read waited.  An ending hands its status to the page and then leaves the
// program suspended for good: the page drops this instance and starts a new
// one for a new game.

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/platform.h"
#include "console/text_marker.h"
#include "console/web_page.h"

namespace cueva {

namespace {

std::string Reason(web::StorageResult result) {
  return result == web::StorageResult::kFull
             ? "the browser's storage is full"
             : "the browser keeps no storage for this page";
}

// A journal in the page's storage.
class PageStore final : public Store {
 public:
  explicit PageStore(std::string name) : name_(std::move(name)) {}

  bool Truncate(std::size_t size, std::string* error) override {
    return Done(web::TruncateStorage(name_, size), error);
  }

  bool Append(std::string_view bytes, std::string* error) override {
    return Done(web::AppendStorage(name_, bytes), error);
  }

 private:
  static bool Done(web::StorageResult result, std::string* error) {
    if (result == web::StorageResult::kOk) return true;
    *error = Reason(result);
    return false;
  }

  std::string name_;
};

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
    if (web::HasPageFile(name)) return true;
    *error = Nt("No such file or directory");
    return false;
  }

  void CloseDataFile() override {
    data_open_ = false;
    data_.clear();
    pos_ = 0;
  }

  // The page has no environment and no file system of its own: its files
  // are the ones it fetched, which cannot be renamed, and what it keeps in
  // its storage, and nothing else.
  std::optional<std::string> Environment(const std::string&) override {
    return std::nullopt;
  }
  std::string ProgramFile() override { return ""; }
  PathKind KindOf(const std::string& path) override {
    return web::HasPageFile(path) || Kept(path) ? PathKind::kRegular
                                                : PathKind::kNone;
  }
  bool MakeDirectories(const std::string&, std::string* error) override {
    *error = Nt("Function not implemented");
    return false;
  }
  RenameResult RenameNew(const std::string&, const std::string&,
                         std::string* error) override {
    *error = Nt("Function not implemented");
    return RenameResult::kFailed;
  }
  // The page's clock is not the game's business.
  LocalTime Now() override { return {}; }
  // The page shows UTF-8.
  std::string LocaleCharset() override { return "UTF-8"; }

  // A journal is held by one page at a time, as a file is locked by one
  // game.
  std::unique_ptr<Store> OpenJournalFile(const std::string& path,
                                         std::string* bytes,
                                         std::string* error) override {
    if (!web::HoldsStorage(path)) {
      *error = Nt("another game is keeping it");
      return nullptr;
    }
    web::StorageResult read = web::ReadStorage(path, bytes);
    if (read != web::StorageResult::kOk) {
      *error = Reason(read);
      return nullptr;
    }
    return std::make_unique<PageStore>(path);
  }
  bool CanAppendToFile(const std::string&, std::string* error) override {
    *error = Nt("a web page keeps no transcript");
    return false;
  }
  std::unique_ptr<Store> OpenTranscriptFile(const std::string&,
                                            std::string* error) override {
    *error = Nt("a web page keeps no transcript");
    return nullptr;
  }
  // A page has one name for each thing it keeps.
  bool SameFile(const std::string& a, const std::string& b) override {
    return a == b && (web::HasPageFile(a) || Kept(a));
  }
  FileRead ReadRegularFile(const std::string& path,
                           std::string* bytes) override {
    return web::ReadPageFile(path, bytes) ? FileRead::kRead
                                          : FileRead::kCannotRead;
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
    int n = web::ReadInput(buffer, size);
    return n < 0 ? kInterrupted : n;
  }

  void Write(Sink sink, std::string_view bytes) override {
    if (sink == Sink::kStderr) {
      web::Show(2, bytes);
    } else {
      out_.append(bytes);
    }
  }

  void Flush(Sink sink) override {
    if (sink == Sink::kStderr || out_.empty()) return;
    web::Show(1, out_);
    out_.clear();
  }

  void InstallSignalHandlers() override {}

  Signal PendingSignal() override {
    switch (web::PendingSignal()) {
      case 0: return Signal::kNone;
      case 1: return Signal::kInterrupt;
      default: return Signal::kTerminate;
    }
  }

  [[noreturn]] void Exit(int status) override { web::End(status, false); }

  // Like the POSIX abort, it writes out nothing that is still buffered.
  [[noreturn]] void Abort() override { web::End(0, true); }

 private:
  bool Load(const std::string& name) { return web::ReadPageFile(name, &data_); }

  // Whether the page's storage keeps something under the name.
  static bool Kept(const std::string& name) {
    std::string kept;
    return web::ReadStorage(name, &kept) == web::StorageResult::kOk &&
           !kept.empty();
  }

  bool WasCreated(const std::string& name) const {
    return std::find(created_.begin(), created_.end(), name) != created_.end();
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
