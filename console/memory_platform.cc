// SPDX-License-Identifier: MIT
#include "console/memory_platform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace cueva {

namespace {

// Why nothing can be made.
constexpr char kNoFiles[] = "Read-only file system";

}  // namespace

OpenResult MemoryPlatform::OpenDataFile(const std::string& /*name*/,
                                        std::string* /*error*/) {
  // Rewinding also keeps the position within `data_file`, which Copy relies on: after putting
  // shorter bytes there, open or reopen before the next Read.
  data_pos_ = 0;
  return OpenResult::kReadOnly;
}

bool MemoryPlatform::ReopenDataFile(const std::string& /*name*/) {
  data_pos_ = 0;
  return true;
}

bool MemoryPlatform::MakeDirectories(const std::string& /*path*/,
                                     std::string* error) {
  *error = kNoFiles;
  return false;
}

RenameResult MemoryPlatform::RenameNew(const std::string& /*from*/,
                                       const std::string& /*to*/,
                                       std::string* /*error*/) {
  // Agrees with KindOf, which finds nothing under any name; unlike kFailed, this result promises
  // no text in *error.
  return RenameResult::kMissing;
}

std::unique_ptr<Store> MemoryPlatform::OpenJournalFile(
    const std::string& /*path*/, std::string* /*bytes*/, std::string* error) {
  *error = kNoFiles;
  return nullptr;
}

bool MemoryPlatform::CanAppendToFile(const std::string& /*path*/,
                                     std::string* error) {
  *error = kNoFiles;
  return false;
}

std::unique_ptr<Store> MemoryPlatform::OpenTranscriptFile(
    const std::string& /*path*/, std::string* error) {
  *error = kNoFiles;
  return nullptr;
}

FileRead MemoryPlatform::ReadRegularFile(const std::string& /*path*/,
                                         std::string* bytes) {
  *bytes = data_file;
  return FileRead::kRead;
}

long MemoryPlatform::Read(Source source, char* buffer, std::size_t size) {
  // Zero is how Platform::Read reports the end of a stream.
  if (source != Source::kDataFile) return 0;
  return Copy(data_file, data_pos_, buffer, size);
}

void MemoryPlatform::Exit(int /*status*/) { std::abort(); }

void MemoryPlatform::Abort() { std::abort(); }

long MemoryPlatform::Copy(std::string_view from, std::size_t& pos, char* buffer,
                          std::size_t size) {
  // `pos` must not exceed the size of `from`, or the unsigned subtraction wraps. With 10 bytes,
  // `pos` 8 and `size` 4, this takes 2 and moves `pos` to 10; the next call returns 0, the end.
  std::size_t n = std::min(size, from.size() - pos);
  std::memcpy(buffer, from.data() + pos, n);
  pos += n;
  return static_cast<long>(n);
}

}  // namespace cueva
