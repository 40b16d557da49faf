// SPDX-License-Identifier: MIT
#ifndef CONSOLE_FILE_STORE_H_
#define CONSOLE_FILE_STORE_H_

#include <memory>
#include <string>

#include "console/store.h"

namespace cueva {

// Opens the journal file at `path` for reading and appending, creating it
// empty when it does not exist, and reads all it holds into *bytes.  The
// file must be a regular file, and it stays locked against a second game
// keeping the same journal.  Every append reaches the disk before it
// returns.  On failure returns nullptr with the reason in *error.
std::unique_ptr<Store> OpenJournalFile(const std::string& path,
                                       std::string* bytes, std::string* error);

// Opens the file at `path` for appending, creating it when it does not
// exist.  On failure returns nullptr with the reason in *error.
std::unique_ptr<Store> OpenTranscriptFile(const std::string& path,
                                          std::string* error);

// Whether both names lead to one file that exists.
bool SameFile(const std::string& a, const std::string& b);

// How ReadRegularFile went.
enum class FileRead {
  kRead,
  kCannotRead,  // it cannot be opened or read
  kNotRegular,  // it is not a regular file (a FIFO, a device): not read
};

// Reads the whole file at `path`, when it is a regular file.  Anything else
// is left unread, for the one reader it may allow.
FileRead ReadRegularFile(const std::string& path, std::string* bytes);

}  // namespace cueva

#endif  // CONSOLE_FILE_STORE_H_
