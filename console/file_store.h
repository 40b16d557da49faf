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

// Reads the whole file at `path`.  False when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string* bytes);

}  // namespace cueva

#endif  // CONSOLE_FILE_STORE_H_
