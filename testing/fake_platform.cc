// SPDX-License-Identifier: MIT
#include "testing/fake_platform.h"

#include <algorithm>
#include <cstring>

namespace cueva {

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

bool FakePlatform::ReopenDataFile(const std::string& /*name*/) {
  data_pos_ = 0;
  data_open = data_file && data_readable;
  return data_open;
}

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

PathKind FakePlatform::KindOf(const std::string& path) {
  auto found = paths.find(path);
  return found == paths.end() ? PathKind::kNone : found->second;
}

bool FakePlatform::MakeDirectories(const std::string& path,
                                   std::string* error) {
  if (directories_refused) {
    *error = *directories_refused;
    return false;
  }
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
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
  std::size_t n = std::min({size, read_chunk, bytes->size() - *pos});
  if (source == Source::kStdin && signal_at_stdin) {
    n = std::min(n, *signal_at_stdin - stdin_pos_);
  }
  std::memcpy(buffer, bytes->data() + *pos, n);
  *pos += n;
  return static_cast<long>(n);
}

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

void FakePlatform::Exit(int status) { throw ProcessEnded{status, false}; }

void FakePlatform::Abort() { throw ProcessEnded{0, true}; }

}  // namespace cueva
