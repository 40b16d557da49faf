// SPDX-License-Identifier: MIT
#ifndef TESTS_COMMAND_LINE_H_
#define TESTS_COMMAND_LINE_H_

// The working directory of the command-line tests (command_line_test.cc,
// tools_output_test.cc): a few caves and sources that the programs are
// given by name, and a program run there to its end.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/child_process.h"

namespace cueva::e2e {

// A cave whose first location says which cave it is.
std::string CaveNamed(std::string_view name);

// The first location of caves/acentos.dat, in code page 850 as the data
// file holds it, and in UTF-8.
extern const std::string kAccentsCp850;
extern const std::string kAccentsUtf8;

// The checker's clean cave (caves/clean.dat), and the same with a message
// that nothing speaks (caves/warned.dat): a warning, and no error.
std::string CleanCaveText();
std::string WarnedCaveText();

// What every working directory holds at the start, in the order a listing
// gives it.  locked.dat cannot be read by the program.
extern const std::string kFiles;
// The same with the grudat31.dat that the game without FILE, and
// cueva-build without --output, make in the working directory.
extern const std::string kFilesAndGrudat;

// A fresh working directory with the files of kFiles, removed with all it
// holds.  Its files are readable by everyone (but locked.dat), so that the
// program may also run as the unprivileged user.  cave.dat is
// CaveNamed("CUEVA UNO"); cave.cave a source that compiles and checks
// clean, caves/warn.cave the same with a message nothing speaks (a warning
// at line 14, column 9), caves/open.cave one that compiles and that the
// checks find errors in, caves/bad.cave one with an error at line 3,
// column 3.
class FilesDir {
 public:
  FilesDir();
  const std::filesystem::path& path() const { return temp_.path(); }

  // Every file and folder in it (folders with a slash), sorted, separated
  // by blanks.
  std::string Files() const;

 private:
  void Write(const std::string& name, const std::string& bytes);

  TempDir temp_;
};

// The program run in the directory, to its end.
Played RunIn(const FilesDir& dir, const std::string& program,
             std::vector<std::string> args);

}  // namespace cueva::e2e

#endif  // TESTS_COMMAND_LINE_H_
