// SPDX-License-Identifier: MIT
#include "console/memory_platform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace cueva {

OpenResult MemoryPlatform::OpenDataFile(const std::string& /*name*/,
                                        std::string* /*error*/) {
  data_pos_ = 0;
  return OpenResult::kReadOnly;
}

bool MemoryPlatform::ReopenDataFile(const std::string& /*name*/) {
  data_pos_ = 0;
  return true;
}

bool MemoryPlatform::MakeDirectories(const std::string& /*path*/,
                                     std::string* error) {
  *error = "Read-only file system";
  return false;
}

RenameResult MemoryPlatform::RenameNew(const std::string& /*from*/,
                                       const std::string& /*to*/,
                                       std::string* /*error*/) {
  return RenameResult::kMissing;
}

long MemoryPlatform::Read(Source source, char* buffer, std::size_t size) {
  if (source != Source::kDataFile) return 0;
  return Copy(data_file, data_pos_, buffer, size);
}

void MemoryPlatform::Exit(int /*status*/) { std::abort(); }

void MemoryPlatform::Abort() { std::abort(); }

long MemoryPlatform::Copy(std::string_view from, std::size_t& pos, char* buffer,
                          std::size_t size) {
  std::size_t n = std::min(size, from.size() - pos);
  std::memcpy(buffer, from.data() + pos, n);
  pos += n;
  return static_cast<long>(n);
}

}  // namespace cueva
