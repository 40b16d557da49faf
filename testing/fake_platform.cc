// SPDX-License-Identifier: MIT
#include "testing/fake_platform.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace cueva {

// Keeps a whole operating environment in maps and strings that a test fills in beforehand and
// inspects afterwards. File calls first resolve `links` through Followed, and those that append
// ask AppendRefused next. A store handed out writes straight into `files`, so it must not outlive
// the platform. Input is copied out of the strings by Read at one position per source, and
// standard output waits in `pending_out_` until Flush. Exit and Abort throw, which unwinds the
// program back into the test.
FakePlatform::FakePlatform() = default;
FakePlatform::~FakePlatform() = default;

// Three outcomes: a readable file opens as kReadOnly; a missing one that may not be created fails;
// the rest count as kCreated. That includes a file that exists but is unreadable: its contents
// stay, and Read then gives 0 bytes for it.
OpenResult FakePlatform::OpenDataFile(const std::string& /*name*/,
                                      std::string* error) {
  data_pos_ = 0;
  if (data_file && data_readable) {
    data_open = true;
    return OpenResult::kReadOnly;
  }
  if (!data_file && !data_creatable) {
    *error = "Permission denied";
    return OpenResult::kFailed;
  }
  if (!data_file) data_file = "";
  data_open = true;
  return OpenResult::kCreated;
}

// Unlike OpenDataFile this never creates the file. Reading starts again from byte 0.
bool FakePlatform::ReopenDataFile(const std::string& /*name*/) {
  data_pos_ = 0;
  data_open = data_file && data_readable;
  return data_open;
}

// At most one of the two reasons applies; on success `*error` is left as it was.
bool FakePlatform::CanReadFile(const std::string& /*name*/,
                               std::string* error) {
  if (!data_file) *error = "No such file or directory";
  if (data_file && !data_readable) *error = "Permission denied";
  return data_file && data_readable;
}

std::optional<std::string> FakePlatform::Environment(const std::string& name) {
  auto found = environment.find(name);
  if (found == environment.end()) return std::nullopt;
  return found->second;
}

// `paths` is searched by the name as given, and wins over `files`; only the search in `files`
// follows links.
PathKind FakePlatform::KindOf(const std::string& path) {
  auto found = paths.find(path);
  if (found != paths.end()) return found->second;
  return files.contains(Followed(path)) ? PathKind::kRegular : PathKind::kNone;
}

bool FakePlatform::MakeDirectories(const std::string& path,
                                   std::string* error) {
  if (directories_refused) {
    *error = *directories_refused;
    return false;
  }
  // Visits each prefix that ends before a slash, then the whole path: "/a/b" gives "/a" and
  // "/a/b". The search starts at 1 so that a leading slash yields no empty prefix.
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    // try_emplace leaves an existing entry alone, so a path of another kind shows up in the check
    // below. Directories made before such a failure stay.
    PathKind& kind =
        paths.try_emplace(path.substr(0, end), PathKind::kDirectory)
            .first->second;
    if (kind != PathKind::kDirectory) {
      *error = "Not a directory";
      return false;
    }
    if (end == std::string::npos) return true;
  }
}

// Works on `paths` alone. A missing source is reported before a taken target, and renaming a path
// to itself gives kTaken.
RenameResult FakePlatform::RenameNew(const std::string& from,
                                     const std::string& to,
                                     std::string* /*error*/) {
  auto found = paths.find(from);
  if (found == paths.end()) return RenameResult::kMissing;
  if (paths.contains(to)) return RenameResult::kTaken;
  paths[to] = found->second;
  paths.erase(from);
  return RenameResult::kRenamed;
}

// A file of `files`, appended to and cut where it lies.
class FakePlatform::FileStore final : public Store {
 public:
  FileStore(FakePlatform& platform, std::string path, bool locked)
      : platform_(platform), path_(std::move(path)), locked_(locked) {}
  // Only a store that took the lock gives it back, so closing a transcript cannot unlock a journal
  // at the same path.
  ~FileStore() override {
    if (locked_) platform_.locked_.erase(path_);
  }

  // A size beyond the present end lengthens the file with zero bytes, as resize does.
  bool Truncate(std::size_t size, std::string* /*error*/) override {
    platform_.files[path_].resize(size);
    return true;
  }
  bool Append(std::string_view bytes, std::string* /*error*/) override {
    platform_.files[path_] += bytes;
    return true;
  }

 private:
  FakePlatform& platform_;
  std::string path_;
  bool locked_;
};

// Takes at most one step more than there are links, so a circle ends too: with a to b and b to a,
// starting at a gives b after three steps.
std::string FakePlatform::Followed(const std::string& path) const {
  std::string name = path;
  // A circle of links leads nowhere further after one round.
  for (std::size_t n = 0; n <= links.size(); ++n) {
    auto link = links.find(name);
    if (link == links.end()) break;
    name = link->second;
  }
  return name;
}

// A scripted refusal comes before the check for a directory, so its text is the one reported.
std::optional<std::string> FakePlatform::AppendRefused(
    const std::string& path) const {
  auto refusal = refusals.find(path);
  if (refusal != refusals.end()) return refusal->second;
  auto kind = paths.find(path);
  if (kind != paths.end() && kind->second == PathKind::kDirectory) {
    return "Is a directory";
  }
  return std::nullopt;
}

std::unique_ptr<Store> FakePlatform::OpenJournalFile(const std::string& path,
                                                     std::string* bytes,
                                                     std::string* error) {
  std::string name = Followed(path);
  if (std::optional<std::string> refused = AppendRefused(name)) {
    *error = *refused;
    return nullptr;
  }
  // Any path known to `paths` but without contents in `files` is turned down, whatever its kind.
  if (paths.contains(name) && !files.contains(name)) {
    *error = "not a regular file";
    return nullptr;
  }
  if (locked_.contains(name)) {
    *error = "another game is keeping it";
    return nullptr;
  }
  *bytes = files[name];
  // The lock is taken under the followed name, so two links to one file exclude each other. It
  // comes after all the checks, so a failed open leaves nothing locked.
  locked_.insert(name);
  return std::make_unique<FileStore>(*this, name, true);
}

// Makes no file and does not look at the journal locks.
bool FakePlatform::CanAppendToFile(const std::string& path,
                                   std::string* error) {
  std::optional<std::string> refused = AppendRefused(Followed(path));
  if (refused) *error = *refused;
  return !refused;
}

std::unique_ptr<Store> FakePlatform::OpenTranscriptFile(const std::string& path,
                                                        std::string* error) {
  std::string name = Followed(path);
  if (std::optional<std::string> refused = AppendRefused(name)) {
    *error = *refused;
    return nullptr;
  }
  // Makes an empty file when there is none, and keeps the contents of an existing one for Append
  // to add to.
  files.try_emplace(name);
  return std::make_unique<FileStore>(*this, name, false);
}

bool FakePlatform::SameFile(const std::string& a, const std::string& b) {
  return Followed(a) == Followed(b);
}

// `*bytes` is written only on kRead. Contents in `files` take precedence over an entry in `paths`.
FileRead FakePlatform::ReadRegularFile(const std::string& path,
                                       std::string* bytes) {
  std::string name = Followed(path);
  if (refusals.contains(name)) return FileRead::kCannotRead;
  if (auto file = files.find(name); file != files.end()) {
    *bytes = file->second;
    return FileRead::kRead;
  }
  return paths.contains(name) ? FileRead::kNotRegular : FileRead::kCannotRead;
}

bool FakePlatform::OpenConsole() {
  console_pos_ = 0;
  console_open = console.has_value();
  return console_open;
}

long FakePlatform::Read(Source source, char* buffer, std::size_t size) {
  const std::string* bytes = nullptr;
  std::size_t* pos = nullptr;
  switch (source) {
    case Source::kStdin:
      // Nothing moves the position afterwards, so every later read of standard input is
      // interrupted too. If the input is shorter than the mark, the signal never comes.
      if (signal_at_stdin && stdin_pos_ >= *signal_at_stdin) {
        pending_ = signal_kind;
        return kInterrupted;
      }
      bytes = &stdin_bytes;
      pos = &stdin_pos_;
      break;
    case Source::kConsole:
      if (!console_open) return 0;
      bytes = &*console;
      pos = &console_pos_;
      break;
    case Source::kDataFile:
      if (!data_open || !data_readable) return 0;
      bytes = &*data_file;
      pos = &data_pos_;
      break;
  }
  // At the end of the bytes this is 0, which is how the end of input is told.
  std::size_t n = std::min({size, read_chunk, bytes->size() - *pos});
  if (source == Source::kStdin && signal_at_stdin) {
    // Stops a read exactly at the mark: with the mark at 5 and ten bytes of input, the first large
    // read gives 5 and the next is interrupted. The difference cannot wrap, because the check
    // above has returned once the position reaches the mark.
    n = std::min(n, *signal_at_stdin - stdin_pos_);
  }
  std::memcpy(buffer, bytes->data() + *pos, n);
  *pos += n;
  return static_cast<long>(n);
}

// Standard error reaches `screen` at once. With "a" written to standard output, "b" to standard
// error and then a flush, `screen` reads "ba".
void FakePlatform::Write(Sink sink, std::string_view bytes) {
  if (sink == Sink::kStderr) {
    err += bytes;
    screen += bytes;
  } else {
    pending_out_ += bytes;
  }
}

void FakePlatform::Flush(Sink sink) {
  if (sink != Sink::kStdout) return;
  out += pending_out_;
  screen += pending_out_;
  pending_out_.clear();
}

// Does not flush: standard output still pending here never reaches `out`, so a test can notice a
// forgotten Flush.
void FakePlatform::Exit(int status) { throw ProcessEnded{status, false}; }

void FakePlatform::Abort() { throw ProcessEnded{0, true}; }

}  // namespace cueva
