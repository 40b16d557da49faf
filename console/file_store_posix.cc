// SPDX-License-Identifier: MIT
// The files that keep a game, on a POSIX system: the POSIX platform's
// journal and transcript.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "console/platform_posix.h"
#include "console/text_marker.h"

namespace cueva {

namespace {

// The system's reason for the last call that failed.
bool Fail(std::string* error) {
  *error = std::strerror(errno);
  return false;
}
std::unique_ptr<Store> Failed(std::string* error) {
  Fail(error);
  return nullptr;
}

class FileStore final : public Store {
 public:
  // `sync` makes what was written reach the disk; none for a store that is
  // not durable.
  FileStore(int fd, std::function<int(int)> sync)
      : fd_(fd), sync_(std::move(sync)) {}
  ~FileStore() override { ::close(fd_); }

  bool Truncate(std::size_t size, std::string* error) override {
    // No seek is needed afterwards: both openers use O_APPEND, so the next write lands at the new
    // end.
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) return Fail(error);
    return Sync(error);
  }

  bool Append(std::string_view bytes, std::string* error) override {
    // write may take only part of the bytes: if 4 of 10 go out, the loop comes round with the
    // other 6. A failure can therefore leave the first part in the file.
    while (!bytes.empty()) {
      ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return Fail(error);
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return Sync(error);
  }

 private:
  bool Sync(std::string* error) {
    while (sync_ && sync_(fd_) != 0) {
      if (errno != EINTR) return Fail(error);
    }
    return true;
  }

  int fd_;
  std::function<int(int)> sync_;
};

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "."
         : slash == 0               ? "/"
                                    : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

// Makes the new name of a file created in it survive a crash.
void SyncDirectoryOf(const std::string& path) {
  int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool ReadFrom(int fd, std::string* bytes) {
  bytes->clear();
  char buffer[1 << 16];
  // pread takes its own offset, so the descriptor's position stays put. Only a read of 0 bytes,
  // the end of the file, counts as success.
  for (off_t at = 0;;) {
    ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    bytes->append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
}

// Where a name leads: to a file that exists (`made` empty), or to the file
// `made` that making it would make in the folder (dev, ino).
struct Place {
  dev_t dev = 0;
  ino_t ino = 0;
  std::string made;  // the name, as found after the links, of a file to make
  std::string base;  // its last part
  bool directory = false;  // the file that exists is a directory

  bool operator==(const Place& o) const {
    return dev == o.dev && ino == o.ino && base == o.base;
  }
};

// Follows the symbolic links at the end of `path` (a link to a name that
// does not exist yet included) to where it leads.  False, with errno set,
// when it leads nowhere a file could be: a folder that does not exist, too
// many links.
bool Locate(const std::string& path, Place* place) {
  constexpr int kMostLinks = 40;  // as the system follows at most
  std::string name = path;
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat st;
    if (::stat(name.c_str(), &st) == 0) {
      *place = {st.st_dev, st.st_ino, "", "", S_ISDIR(st.st_mode)};
      return true;
    }
    if (errno != ENOENT) return false;
    char target[4096];
    ssize_t n = ::readlink(name.c_str(), target, sizeof target);
    if (n < 0) {
      // Nothing has the name: a file made there goes into its folder.
      if (::stat(FolderOf(name).c_str(), &st) != 0) return false;
      if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
      }
      *place = {st.st_dev, st.st_ino, name, BaseOf(name), false};
      return true;
    }
    std::string link(target, static_cast<std::size_t>(n));
    name = link.starts_with('/') ? link : FolderOf(name) + "/" + link;
  }
  errno = ELOOP;
  return false;
}

// Makes the journal `name`, locked before it has a name, and then names it,
// unless a file has the name already.  Returns the file, or -1 with errno
// set: EEXIST when another file has the name.
int MakeJournal(const std::string& name, bool named_temporary) {
  if (!named_temporary) {
    int fd =
        ::open(FolderOf(name).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd >= 0) {
      std::string self = "/proc/self/fd/" + std::to_string(fd);
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
          ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(),
                   AT_SYMLINK_FOLLOW) == 0) {
        return fd;
      }
      int e = errno;
      ::close(fd);
      errno = e;
      // Without /proc the file cannot be named: it is made again below.
      if (e != ENOENT) return -1;
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      return -1;  // the system makes such files, but not here
    }
  }
  // A file under a name that only this game uses, removed once it has the
  // journal's name as well, or failed to get it.
  std::string temporary;
  int fd = -1;
  for (unsigned n = 0; fd < 0 && n < 100; ++n) {
    temporary = FolderOf(name) + "/." + BaseOf(name) + ".new-" +
                std::to_string(::getpid()) + "-" + std::to_string(n);
    fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return -1;
  }
  if (fd < 0) return -1;
  int named = ::flock(fd, LOCK_EX | LOCK_NB) == 0
                  ? ::link(temporary.c_str(), name.c_str())
                  : -1;
  int e = errno;
  ::unlink(temporary.c_str());
  if (named != 0) {
    ::close(fd);
    errno = e;
    return -1;
  }
  return fd;
}

}  // namespace

// Two games may start at once on a journal that does not exist.  The file
// this one makes is locked before it has a name: made without one
// (O_TMPFILE), or under a temporary name no other game uses, then linked to
// the journal's name by linkat(2) or link(2), which never replace a file
// that has the name.  So there is no moment at which the journal's name leads
// to a file that is not locked by the game that made it, and a game that finds
// a file by the name either locks it (its maker has ended) or finds it kept.
// The game whose link fails drops only its own file, which has no other name
// and that no other game holds, and opens the winner's as it would any
// journal.  No journal that has its name is ever unlinked.
std::unique_ptr<Store> OpenJournalFile(const std::string& path,
                                       std::string* bytes, std::string* error,
                                       const JournalFileSeam* seam) {
  auto step = [seam](JournalStep s) {
    if (seam != nullptr && seam->step) seam->step(s);
  };
  std::function<int(int)> sync = ::fdatasync;
  if (seam != nullptr && seam->sync) sync = seam->sync;
  // Once for a journal that exists; once more when another game names its
  // new file first.
  for (int tries = 0; tries < 2; ++tries) {
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    bool created = false;
    if (fd < 0 && errno == ENOENT) {
      step(JournalStep::kNotFound);
      Place place;
      if (!Locate(path, &place)) return Failed(error);
      if (place.made.empty()) continue;  // made meanwhile: open it
      fd = MakeJournal(place.made, seam != nullptr && seam->named_temporary);
      if (fd < 0 && errno == EEXIST) continue;
      if (fd < 0) return Failed(error);
      // Opened for reading and appending: O_TMPFILE takes no O_APPEND.
      int flags = ::fcntl(fd, F_GETFL);
      if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_APPEND) != 0) {
        ::close(fd);
        return Failed(error);
      }
      created = true;
      step(JournalStep::kNamed);
    }
    if (fd < 0) return Failed(error);
    auto refuse = [&](std::string reason) {
      ::close(fd);
      *error = std::move(reason);
      return nullptr;
    };
    struct stat st;
    if (::fstat(fd, &st) != 0) return refuse(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return refuse(Nt("not a regular file"));
    if (!created && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) return refuse(Nt("another game is keeping it"));
      return refuse(std::strerror(errno));
    }
    if (!ReadFrom(fd, bytes)) return refuse(std::strerror(errno));
    if (created) SyncDirectoryOf(path);
    return std::make_unique<FileStore>(fd, std::move(sync));
  }
  *error = Nt("another game is keeping it");
  return nullptr;
}

bool CanAppendToFile(const std::string& path, std::string* error) {
  Place place;
  if (!Locate(path, &place)) return Fail(error);
  if (place.made.empty()) {
    if (place.directory) {
      errno = EISDIR;
      return Fail(error);
    }
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
      return Fail(error);
    }
    return true;
  }
  if (::faccessat(AT_FDCWD, FolderOf(place.made).c_str(), W_OK | X_OK,
                  AT_EACCESS) != 0) {
    return Fail(error);
  }
  return true;
}

std::unique_ptr<Store> OpenTranscriptFile(const std::string& path,
                                          std::string* error) {
  int fd =
      ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return Failed(error);
  return std::make_unique<FileStore>(fd, nullptr);
}

bool SameFile(const std::string& a, const std::string& b) {
  Place pa;
  Place pb;
  return Locate(a, &pa) && Locate(b, &pb) && pa == pb;
}

std::string FileNamed(const std::string& path) {
  Place place;
  if (!Locate(path, &place)) return "";
  if (!place.made.empty()) return place.made;
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return "";
  std::string name(real);
  std::free(real);
  return name;
}

FileRead ReadRegularFile(const std::string& path, std::string* bytes) {
  // Opening a FIFO does not wait for its writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return FileRead::kCannotRead;
  struct stat st;
  // Stays the answer when fstat or ReadFrom fails; in the latter case *bytes may hold a part of
  // the file.
  FileRead result = FileRead::kCannotRead;
  if (::fstat(fd, &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      result = FileRead::kNotRegular;
    } else if (ReadFrom(fd, bytes)) {
      result = FileRead::kRead;
    }
  }
  ::close(fd);
  return result;
}

}  // namespace cueva
