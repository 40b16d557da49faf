// SPDX-License-Identifier: MIT
#ifndef CONSOLE_PLATFORM_POSIX_H_
#define CONSOLE_PLATFORM_POSIX_H_

// What the POSIX platform does with the files that keep a game and with the
// locale, as plain functions: the platform's methods of the same names call
// them, the tests of the real files call them with a JournalFileSeam, and
// the tools' own POSIX code, which runs without a Platform, asks them of its
// outputs and its terminal.  Each does what the Platform method of its name
// promises (platform.h).

#include <functional>
#include <memory>
#include <string>

#include "console/platform.h"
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
// to see each sync.  The platform passes none.
struct JournalFileSeam {
  std::function<void(JournalStep)> step;  // called as each step is reached
  // Called in place of fdatasync(2) on the journal's file, and returns what
  // it would.
  std::function<int(int fd)> sync;
  // Makes a new journal under a temporary name, as where the system cannot
  // make a file without a name.
  bool named_temporary = false;
};

std::unique_ptr<Store> OpenJournalFile(const std::string& path,
                                       std::string* bytes, std::string* error,
                                       const JournalFileSeam* seam = nullptr);
bool CanAppendToFile(const std::string& path, std::string* error);
std::unique_ptr<Store> OpenTranscriptFile(const std::string& path,
                                          std::string* error);
bool SameFile(const std::string& a, const std::string& b);
FileRead ReadRegularFile(const std::string& path, std::string* bytes);

std::string LocaleCharset();

// The file that `path` names once the symbolic links at its end are
// followed: its real name when it exists, else the name that making it
// would make (where a link to a name that does not exist yet leads).
// Empty, with errno set, when it leads nowhere a file could be (a folder
// that does not exist, too many links).
std::string FileNamed(const std::string& path);

}  // namespace cueva

#endif  // CONSOLE_PLATFORM_POSIX_H_
