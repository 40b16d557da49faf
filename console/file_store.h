// SPDX-License-Identifier: MIT
#ifndef CONSOLE_FILE_STORE_H_
#define CONSOLE_FILE_STORE_H_

#include <functional>
#include <memory>
#include <string>

#include "console/store.h"

namespace cueva {

// The steps of OpenJournalFile at which another game starting at the same
// moment may take its turn.
enum class JournalStep {
  kNotFound,  // no file has the journal's name: this game makes one
  kNamed,     // the file this game made has the journal's name
};

// What a test may put between the steps of OpenJournalFile and under the
// journal's syncs, to play two games starting at once in either order, and
// to see each sync.  The program passes none.
struct JournalFileSeam {
  std::function<void(JournalStep)> step;  // called as each step is reached
  // Called in place of fdatasync(2) on the journal's file, and returns what
  // it would.
  std::function<int(int fd)> sync;
  // Makes a new journal under a temporary name, as where the system cannot
  // make a file without a name.
  bool named_temporary = false;
};

// Opens the journal file at `path` for reading and appending, creating it
// empty when it does not exist, and reads all it holds into *bytes.  The
// file must be a regular file, and it stays locked against a second game
// keeping the same journal: of two games that start at once on a journal
// that does not exist, one makes it and keeps it, and the other finds it
// kept.  A symbolic link to a name that does not exist makes the file it
// names.  Every append reaches the disk before it returns.  On failure
// returns nullptr with the reason in *error, and no file is left made.
std::unique_ptr<Store> OpenJournalFile(const std::string& path,
                                       std::string* bytes, std::string* error,
                                       const JournalFileSeam* seam = nullptr);

// Whether the file at `path` could be opened for appending, or made there
// when it does not exist, without opening, making or changing anything.  On
// false, *error says why.  (What changes between this and the opening may
// still make the opening fail.)
bool CanAppendToFile(const std::string& path, std::string* error);

// Opens the file at `path` for appending, creating it when it does not
// exist.  On failure returns nullptr with the reason in *error.
std::unique_ptr<Store> OpenTranscriptFile(const std::string& path,
                                          std::string* error);

// Whether both names lead to one file: a file that exists, or, where
// neither exists yet, the one file that making either would make (the same
// name in the same folder, once symbolic links are followed).
bool SameFile(const std::string& a, const std::string& b);

// The file that `path` names once the symbolic links at its end are
// followed: its real name when it exists, else the name that making it
// would make (where a link to a name that does not exist yet leads).
// Empty, with errno set, when it leads nowhere a file could be (a folder
// that does not exist, too many links).
std::string FileNamed(const std::string& path);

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
