// SPDX-License-Identifier: MIT
#ifndef TOOLS_LIB_TEMP_DIR_H_
#define TOOLS_LIB_TEMP_DIR_H_

// A directory of its own under the temporary directory, for what a tool or
// a test makes on the side (cueva-replay compiles a source there).

#include <filesystem>
#include <string>
#include <string_view>

namespace cueva::tools {

// A fresh directory, PREFIX-XXXXXX in the temporary directory (TMPDIR, else
// /tmp), removed with all it holds, its owner's permissions given back
// first should its user have taken them away.
class TempDir {
 public:
  // Makes the directory; throws std::runtime_error, saying why, when it
  // cannot (as a test wants it).
  explicit TempDir(std::string_view prefix);
  // Makes the directory; when it cannot, path() is empty and *error says
  // why, in a phrase such as "cannot make a temporary directory in /proc:
  // Permission denied".
  TempDir(std::string_view prefix, std::string* error);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace cueva::tools

#endif  // TOOLS_LIB_TEMP_DIR_H_
