// SPDX-License-Identifier: MIT
#ifndef CONSOLE_STORE_H_
#define CONSOLE_STORE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace cueva {

// Where a journal or a transcript keeps its bytes, as the platform opened
// it (Platform::OpenJournalFile, Platform::OpenTranscriptFile): a file on
// POSIX, the page's storage in a browser, a string in tests.  The journal's
// logic knows only these calls.
class Store {
 public:
  Store() = default;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  virtual ~Store() = default;

  // Cuts what is kept to its first `size` bytes.  On failure returns false
  // with the system's text in *error.
  virtual bool Truncate(std::size_t size, std::string* error) = 0;

  // Adds the bytes at the end.  A journal's store returns only once they
  // would survive a crash of the machine.  On failure returns false
  // with the system's text in *error; part of the bytes may then be kept.
  virtual bool Append(std::string_view bytes, std::string* error) = 0;
};

}  // namespace cueva

#endif  // CONSOLE_STORE_H_
