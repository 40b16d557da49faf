#include "tools/replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tools/build_command.h"
#include "tools/cave_file.h"
#include "tools/skeleton.h"

namespace cueva::tools {
namespace {

namespace fs = std::filesystem;

// A working directory of the test's own, made under the temporary directory
// before a test changes TMPDIR, and left again with what it holds.
class WorkingDir {
 public:
  WorkingDir() : before_(fs::current_path()) {
    std::string pattern =
        (fs::temp_directory_path() / "cueva-replay-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp";
    path_ = pattern;
    fs::current_path(path_);
  }
  ~WorkingDir() {
    fs::current_path(before_);
    fs::remove_all(path_);
  }

 private:
  fs::path before_;
  fs::path path_;
};

// TMPDIR set for the test's length, and then as it was.
class TempDirVariable {
 public:
  explicit TempDirVariable(const std::string& value) {
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    ::setenv("TMPDIR", value.c_str(), 1);
  }
  ~TempDirVariable() {
    if (old_.empty()) {
      ::unsetenv("TMPDIR");
    } else {
      ::setenv("TMPDIR", old_.c_str(), 1);
    }
  }

 private:
  std::string old_;
};

int Replay(std::vector<std::string> args, std::string* out, std::string* err) {
  args.insert(args.begin(), "cueva-replay");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::ostringstream o, e;
  int status = ReplayCommand(static_cast<int>(args.size()), argv.data(), o, e);
  *out = o.str();
  *err = e.str();
  return status;
}

// A source is compiled in a directory of the run's own: where none can be
// made, cueva-replay refuses in one line, and the data file of the working
// directory is left as it was.
TEST(Replay, RefusesASourceWithoutATemporaryDirectory) {
  struct Case {
    std::string tmpdir;
    std::string error;  // the start of the line on standard error
  };
  const Case kCases[] = {
      // A directory where nothing can be made.
      {"/proc",
       "cueva-replay: error: cannot make a temporary directory in "
       "/proc: "},
      // No directory at all.
      {"not-a-directory",
       "cueva-replay: error: cannot make a temporary directory: "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.tmpdir);
    WorkingDir dir;
    const std::string data_file(kDataFileName);
    std::string error;
    ASSERT_TRUE(WriteWholeFile("cueva.cave", SkeletonSource(), &error));
    ASSERT_TRUE(WriteWholeFile("script.txt", SkeletonScript(), &error));
    ASSERT_TRUE(WriteWholeFile(data_file, "the user's file\n", &error));
    ASSERT_TRUE(WriteWholeFile("not-a-directory", "", &error));
    TempDirVariable tmpdir(c.tmpdir);
    std::string out, err;
    EXPECT_EQ(Replay({"--game=true", "cueva.cave", "script.txt"}, &out, &err),
              2);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(err.starts_with(c.error)) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    std::string data;
    ASSERT_TRUE(ReadWholeFile(data_file, &data, &error));
    EXPECT_EQ(data, "the user's file\n");
  }
}

}  // namespace
}  // namespace cueva::tools
