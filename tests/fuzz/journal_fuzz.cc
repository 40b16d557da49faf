// SPDX-License-Identifier: MIT
// Fuzzes the journal reader: any bytes either are refused or read as
// entries that, written again, read back the same; the complete lines never
// reach past the bytes, and what follows them holds no line end.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "keeping/journal_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace cueva;
  static const std::string kCave(64, 'a');
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  JournalContents read = ParseJournal(bytes, kCave);
  if (read.status != JournalContents::Status::kOk) return 0;
  if (read.complete > size) std::abort();
  if (bytes.substr(read.complete).find('\n') != std::string_view::npos) {
    std::abort();
  }
  std::string again = JournalHeader(kCave);
  for (const JournalEntry& entry : read.entries) again += JournalLine(entry);
  JournalContents reread = ParseJournal(again, kCave);
  if (reread.status != JournalContents::Status::kOk ||
      reread.entries != read.entries || reread.complete != again.size()) {
    std::abort();
  }
  return 0;
}
