// SPDX-License-Identifier: MIT
#include "tools/check/data_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "testing/clean_cave.h"

namespace cueva::tools {
namespace {

using testing::CleanCave;

TEST(DataCheck, SmallCaveIsClean) {
  CleanCave cave;
  CheckResult result = CheckData(cave.Text());
  EXPECT_EQ(FormatReport("grudat31.dat", result),
            "grudat31.dat: 0 errors, 0 warnings\n");
}

// The program: its report on standard output, and its exit status.
struct ProgramRun {
  int status;
  std::string out, err;
};

ProgramRun RunCheck(const std::string& dir, const std::string& args) {
  std::string command = "cd '" + dir + "' && '" CUEVA_CHECK_BINARY "' " + args +
                        " >out 2>err; echo $? >status";
  EXPECT_EQ(std::system(command.c_str()), 0);
  auto read = [&](const char* name) {
    std::ifstream in(dir + name);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  };
  return {std::atoi(read("status").c_str()), read("out"), read("err")};
}

TEST(CuevaCheckProgram, ExitStatus) {
  // Of its own: other runs of the tests may share the temporary directory.
  std::string dir = ::testing::TempDir() + "cueva_check_program_" +
                    std::to_string(std::random_device{}()) + "/";
  ASSERT_EQ(std::system(
                ("rm -rf '" + dir + "' && mkdir -p '" + dir + "sub'").c_str()),
            0);
  std::ofstream(dir + "clean.dat") << CleanCave().Text();
  CleanCave bad;
  bad.messages.erase(60);
  std::ofstream(dir + "bad.dat") << bad.Text();

  ProgramRun clean = RunCheck(dir, "clean.dat");
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.out, "clean.dat: 0 errors, 0 warnings\n");
  EXPECT_EQ(clean.err, "");

  ProgramRun errors = RunCheck(dir, "bad.dat");
  EXPECT_EQ(errors.status, 1);
  EXPECT_EQ(errors.out, FormatReport("bad.dat", CheckData(bad.Text())));

  // Warnings alone do not fail.
  CleanCave warned;
  warned.messages[99] = "SOBRA";
  std::ofstream(dir + "warned.dat") << warned.Text();
  EXPECT_EQ(RunCheck(dir, "warned.dat").status, 0);

  ProgramRun missing = RunCheck(dir, "");  // grudat31.dat by default
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err,
            "grudat31.dat: error: cannot be read: No such file or directory\n");

  ProgramRun directory = RunCheck(dir, "sub");
  EXPECT_EQ(directory.status, 2);
  EXPECT_EQ(directory.err, "sub: error: cannot be read: it is a directory\n");
  EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
}

}  // namespace
}  // namespace cueva::tools
