// SPDX-License-Identifier: MIT
// Journal and transcript files on a POSIX system.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/file_store.h"

namespace cueva {

namespace {

class FileStore final : public Store {
 public:
  FileStore(int fd, bool durable) : fd_(fd), durable_(durable) {}
  ~FileStore() override { ::close(fd_); }

  bool Truncate(std::size_t size, std::string* error) override {
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) return Fail(error);
    return Sync(error);
  }

  bool Append(std::string_view bytes, std::string* error) override {
    while (!bytes.empty()) {
      ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return Fail(error);
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return Sync(error);
  }

 private:
  static bool Fail(std::string* error) {
    *error = std::strerror(errno);
    return false;
  }

  bool Sync(std::string* error) {
    while (durable_ && ::fdatasync(fd_) != 0) {
      if (errno != EINTR) return Fail(error);
    }
    return true;
  }

  int fd_;
  bool durable_;
};

// Makes the new name of a file created in it survive a crash.
void SyncDirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "."
                    : slash == 0               ? "/"
                                               : path.substr(0, slash);
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool ReadFrom(int fd, std::string* bytes) {
  bytes->clear();
  char buffer[1 << 16];
  for (off_t at = 0;;) {
    ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    bytes->append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
}

}  // namespace

std::unique_ptr<Store> OpenJournalFile(const std::string& path,
                                       std::string* bytes, std::string* error) {
  int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
  bool created = false;
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC,
                0666);
    created = fd >= 0;
  }
  if (fd < 0) {
    *error = std::strerror(errno);
    return nullptr;
  }
  auto refuse = [&](std::string reason) {
    ::close(fd);
    if (created) ::unlink(path.c_str());
    *error = std::move(reason);
    return nullptr;
  };
  struct stat st;
  if (::fstat(fd, &st) != 0) return refuse(std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return refuse("not a regular file");
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return refuse("another game is keeping it");
    return refuse(std::strerror(errno));
  }
  if (!ReadFrom(fd, bytes)) return refuse(std::strerror(errno));
  if (created) SyncDirectoryOf(path);
  return std::make_unique<FileStore>(fd, true);
}

std::unique_ptr<Store> OpenTranscriptFile(const std::string& path,
                                          std::string* error) {
  int fd =
      ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    *error = std::strerror(errno);
    return nullptr;
  }
  return std::make_unique<FileStore>(fd, false);
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa;
  struct stat sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

FileRead ReadRegularFile(const std::string& path, std::string* bytes) {
  // Opening a FIFO does not wait for its writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return FileRead::kCannotRead;
  struct stat st;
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
