// SPDX-License-Identifier: MIT
// The outputs of the tools on a POSIX system.  A tool replaces by a rename
// only a regular file, or a name where there is none yet: a rename over a
// device, a FIFO or a link to standard output would put a regular file in
// its place, and what the tool wrote would reach no reader.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <random>

#include "console/platform_posix.h"
#include "i18n/translation.h"
#include "tools/lib/output_file.h"

namespace cueva::tools {

namespace {

// Decides how an output name is to be written, then writes it. PlanOutput examines what the name
// stands for now and returns a plan; WriteOutput carries it out on standard output, in place, or
// through Replace, which fills a temporary file and renames it. System call failures pass through
// Fail, which reads errno and so must run before another call can change it. The overloads that
// take an error stream wrap the ones that fill a string.
bool Fail(std::string* error) {
  *error = std::strerror(errno);
  return false;
}

bool SameAsStream(int fd, const struct stat& st) {
  struct stat stream;
  // An inode number is unique only within its device, so both must match.
  return ::fstat(fd, &stream) == 0 && stream.st_dev == st.st_dev &&
         stream.st_ino == st.st_ino;
}

bool WriteAll(int fd, std::string_view bytes, std::string* error) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    // A signal that arrived before any byte was written is no failure, so the write is tried
    // again. A short write also goes round: if 60 of 100 bytes are taken, the next turn offers the
    // other 40.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail(error);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A new file beside `path`, renamed over it once it holds all the bytes.
bool Replace(const std::string& path, const std::string& bytes,
             std::string* error) {
  struct stat old;
  bool existed = ::stat(path.c_str(), &old) == 0;
  std::string temporary;
  int fd = -1;
  for (int tries = 0; fd < 0 && tries < 100; ++tries) {
    // The temporary file stands in the same folder because rename does not work across file
    // systems. O_EXCL refuses a name already taken, and the loop then draws another number.
    temporary = path + ".new-" + std::to_string(std::random_device{}());
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                0666);
    if (fd < 0 && errno != EEXIST) return Fail(error);
  }
  if (fd < 0) return Fail(error);
  // The mode is set on the descriptor because the umask cuts the one given to open. The chain
  // stops at the first failure, so *error keeps that reason. fsync comes before the rename, so
  // that the name does not move to bytes the disk has yet to receive.
  bool ok =
      (!existed || ::fchmod(fd, old.st_mode & 07777) == 0 || Fail(error)) &&
      WriteAll(fd, bytes, error) && (::fsync(fd) == 0 || Fail(error));
  // The descriptor is closed in either case, but a failed close is reported only if nothing failed
  // earlier.
  if (::close(fd) != 0 && ok) ok = Fail(error);
  if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) ok = Fail(error);
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

}  // namespace

std::optional<Output> PlanOutput(const std::string& name,
                                 const std::vector<std::string>& inputs,
                                 std::string* error) {
  Output output;
  output.name = name;
  // Standard output gets a path here so that it too is compared with the inputs, as when the shell
  // has redirected it to one of them.
  std::string as = name == "-" ? "/dev/stdout" : name;
  for (const std::string& input : inputs) {
    if (SameFile(as, input)) {
      *error = TrFill("it is also the input {}", {input});
      return std::nullopt;
    }
  }
  if (name == "-") return output;
  struct stat st;
  if (::stat(name.c_str(), &st) != 0) {
    // The comma operator discards the false that Fail returns, so the result is an empty optional.
    if (errno != ENOENT) return Fail(error), std::nullopt;
    // Nothing there yet, or a link to a name where nothing is yet.
    output.way = Output::Way::kReplace;
    output.path = FileNamed(name);
    if (output.path.empty()) return Fail(error), std::nullopt;
    return output;
  }
  // This test comes before the one for a regular file: standard output redirected to a file is a
  // regular file too, and a rename over it would leave the open stream on the old one.
  for (int fd : {1, 2}) {
    if (SameAsStream(fd, st)) {
      output.way = Output::Way::kInPlace;
      output.fd = fd;
      return output;
    }
  }
  if (S_ISREG(st.st_mode)) {
    output.way = Output::Way::kReplace;
    output.path = FileNamed(name);
    if (output.path.empty()) return Fail(error), std::nullopt;
  } else if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
    output.way = Output::Way::kInPlace;
    output.path = name;
  } else {
    *error = S_ISDIR(st.st_mode) ? Nt("it is a directory")
             : S_ISBLK(st.st_mode)
                 ? Nt("it is a block device, not written over")
                 : Nt("it is no file that can be written");
    return std::nullopt;
  }
  return output;
}

bool WriteOutput(const Output& output, const std::string& bytes,
                 std::ostream& out, std::string* error) {
  switch (output.way) {
    case Output::Way::kStandardOutput:
      out << bytes;
      // Flushing now brings out an error that buffering would otherwise hide until after success
      // was reported.
      if (!out.flush()) {
        *error = Nt("write error");
        return false;
      }
      return true;
    case Output::Way::kInPlace: {
      // The descriptor is written past the stream's buffer, so text still waiting there must go
      // out first to keep its order.
      out.flush();
      if (output.fd >= 0) return WriteAll(output.fd, bytes, error);
      // There is no O_CREAT, since this way is planned only for something that exists. O_NOCTTY
      // keeps a terminal opened here from becoming the controlling one.
      int fd = ::open(output.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (fd < 0) return Fail(error);
      bool ok = WriteAll(fd, bytes, error);
      if (::close(fd) != 0 && ok) ok = Fail(error);
      return ok;
    }
    case Output::Way::kReplace: return Replace(output.path, bytes, error);
  }
  return false;  // Not reached: every way is handled.
}

namespace {

void SayNotWritten(const std::string& name, const std::string& error,
                   std::ostream& err) {
  err << name << ": " << TrFill("error: cannot be written: {}", {Tr(error)})
      << "\n";
}

}  // namespace

std::optional<Output> PlanOutput(const std::string& name,
                                 const std::vector<std::string>& inputs,
                                 std::ostream& err) {
  std::string error;
  std::optional<Output> output = PlanOutput(name, inputs, &error);
  if (!output) SayNotWritten(name, error, err);
  return output;
}

bool WriteOutput(const Output& output, const std::string& bytes,
                 std::ostream& out, std::ostream& err) {
  std::string error;
  // Passing a pointer to a string selects the overload that does the writing, not this one again.
  if (WriteOutput(output, bytes, out, &error)) return true;
  SayNotWritten(output.name, error, err);
  return false;
}

bool WriteWholeFile(const std::string& name, const std::string& bytes,
                    std::string* error) {
  std::optional<Output> output = PlanOutput(name, {}, error);
  // The plan is dereferenced only if there is one; otherwise *error already holds the refusal.
  return output && WriteOutput(*output, bytes, std::cout, error);
}

}  // namespace cueva::tools
