// SPDX-License-Identifier: MIT
#include "tools/lib/temp_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace cueva::tools {

namespace {

namespace fs = std::filesystem;

// The new directory; empty, with *error saying why, when none can be made.
fs::path MadeDirectory(std::string_view prefix, std::string* error) {
  std::error_code ec;
  // The error_code overload reports failure through ec instead of throwing, so both constructors
  // get it as an empty path and *error.
  fs::path parent = fs::temp_directory_path(ec);
  if (ec) {
    *error = "cannot make a temporary directory: " + ec.message();
    return {};
  }
  std::string pattern = (parent / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp overwrites the six X's in place, so pattern must be writable and afterwards holds the
  // name actually created.
  if (::mkdtemp(pattern.data()) == nullptr) {
    *error = "cannot make a temporary directory in " + parent.string() + ": " +
             std::strerror(errno);
    return {};
  }
  return pattern;
}

}  // namespace

TempDir::TempDir(std::string_view prefix) {
  std::string error;
  path_ = MadeDirectory(prefix, &error);
  if (path_.empty()) throw std::runtime_error(error);
}

TempDir::TempDir(std::string_view prefix, std::string* error)
    : path_(MadeDirectory(prefix, error)) {}

TempDir::~TempDir() {
  // Empty after the two-argument constructor failed: there is no directory to remove.
  if (path_.empty()) return;
  std::error_code ec;
  // Listing and unlinking entries needs the owner's read, write and search bits; only the top
  // directory gets them back, not subdirectories. Errors go to ec, unread, because a destructor
  // must not throw.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

}  // namespace cueva::tools
