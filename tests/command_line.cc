// SPDX-License-Identifier: MIT
#include "tests/command_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "testing/clean_cave.h"
#include "testing/test_util.h"
#include "tests/walkthrough.h"

namespace cueva::e2e {

namespace {

namespace fs = std::filesystem;
using cueva::testing::DataText;

// A source that compiles and checks clean: cueva-build writes its data
// file without a word.
const std::string kSource =
    "message INSTRUCTIONS_QUESTION: QUIERES INSTRUCCIONES?\n"
    "message INSTRUCTIONS: UNA CUEVA.\n"
    "message WEST: DI O.\n"
    "message ENTER_STREAM: NO HAY AGUA.\n"
    "message NOT_UNDERSTOOD: NO TE ENTIENDO.\n"
    "message REPHRASE: DILO DE OTRO MODO.\n"
    "message NO_WAY: NO SE COMO.\n"
    "message CANNOT_GO: NO PUEDES.\n"
    "vocabulary\n  motion N: NORTE\n"
    "location entrada = 1\n  long: CUEVA DE FUENTE\n  N -> here\n";
// The same with a message that no word speaks: the checks warn.
const std::string kWarnedSource = kSource + "message ayuda: NADIE LA DICE.\n";
// A source that compiles, and in which the checks find errors.
const std::string kOpenSource =
    "message INSTRUCTIONS_QUESTION: QUIERES INSTRUCCIONES?\n"
    "location entrada = 1\n  long: CUEVA DE FUENTE\n";
// A source with an error at line 3, column 3: a motion that the vocabulary
// does not declare.
const std::string kBadSource =
    "location entrada = 1\n  long: CUEVA DE FUENTE\n  N -> entrada\n";

// `text` with a carriage return before each line feed.
std::string Crlf(std::string_view text) {
  // A carriage return goes in at every line feed, even one that already follows a carriage return:
  // "A\n" becomes "A\r\n", but "A\r\n" would become "A\r\r\n". The input must therefore have bare
  // line feeds.
  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

// A cave the game rejects: message 101 is past the messages it holds.
std::string RejectedCaveText() {
  return DataText()
      .Section(6)
      .Text(65, "QUIERES INSTRUCCIONES?")
      .Text(101, "FUERA")
      .End()
      .Section(0)
      .str();
}

}  // namespace

std::string CaveNamed(std::string_view name) {
  return DataText()
      .Section(6)
      .Text(65, "QUIERES INSTRUCCIONES?")
      .End()
      .Section(1)
      .Text(1, name)
      .End()
      .Section(0)
      .str();
}

// The literal is split after \xA8 because a hex escape takes in every hex digit that follows:
// joined to the D, it would read as the single escape \xA8D, too large for a char.
const std::string kAccentsCp850 =
    "\xA8"
    "D\xE0"
    "NDE EST\xB5S?";
// The same 13 characters as kAccentsCp850, but 16 bytes long, since ¿, Ó and Á take two bytes each
// here.
const std::string kAccentsUtf8 = "¿DÓNDE ESTÁS?";

std::string CleanCaveText() { return cueva::testing::CleanCave().Text(); }

std::string WarnedCaveText() {
  cueva::testing::CleanCave warned;
  // Only this entry differs from CleanCaveText, so any difference in what a checker says of the
  // two caves comes from it.
  warned.messages[99] = "SOBRA";
  return warned.Text();
}

// Compared with FilesDir::Files(), so it follows byte order: '.' sorts before 's', which puts
// cave.dat ahead of caves/. A file added in the constructor must be added here and in
// kFilesAndGrudat, at its sorted place. The blank in "my cave.dat" means that the string cannot be
// split back into names.
const std::string kFiles =
    "-dash.dat cave.cave cave.dat caves/ caves/acentos.dat caves/bad.cave "
    "caves/bad.dat caves/clean.dat caves/crlf.dat caves/empty.dat "
    "caves/open.cave caves/warn.cave caves/warned.dat locked.dat my cave.dat "
    "sub/";
const std::string kFilesAndGrudat =
    "-dash.dat cave.cave cave.dat caves/ caves/acentos.dat caves/bad.cave "
    "caves/bad.dat caves/clean.dat caves/crlf.dat caves/empty.dat "
    "caves/open.cave caves/warn.cave caves/warned.dat grudat31.dat locked.dat "
    "my cave.dat sub/";

FilesDir::FilesDir() : temp_("cueva-args") {
  const fs::path& dir = temp_.path();
  // Mode 0755: a child of root that has become nobody can enter and list the folder, but cannot
  // create files in it.
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read |
                           fs::perms::others_exec);
  // The folders come before the files, because the names under caves/ are written straight into
  // them.
  fs::create_directory(dir / "caves");
  fs::create_directory(dir / "sub");
  Write("cave.dat", CaveNamed("CUEVA UNO"));
  Write("my cave.dat", CaveNamed("CUEVA CON ESPACIO"));
  Write("-dash.dat", CaveNamed("CUEVA CON GUION"));
  Write("caves/bad.dat", RejectedCaveText());
  Write("caves/empty.dat", "");
  Write("caves/acentos.dat", CaveNamed(kAccentsCp850));
  Write("caves/crlf.dat", Crlf(CaveNamed("CUEVA CON CRLF")));
  Write("caves/clean.dat", CleanCaveText());
  Write("caves/warned.dat", WarnedCaveText());
  Write("cave.cave", kSource);
  Write("caves/bad.cave", kBadSource);
  Write("caves/warn.cave", kWarnedSource);
  Write("caves/open.cave", kOpenSource);
  Write("locked.dat", CaveNamed("CUEVA CERRADA"));
  // Giving the file to nobody makes the unprivileged child its owner, just as an ordinary user's
  // child owns it, so the mode set below acts alike in both cases. When the probe finds that no
  // such child can run, the file stays root's.
  if (::geteuid() == 0 && WhyNoUnprivilegedChild().empty() &&
      ::chown((dir / "locked.dat").c_str(), kNobody, kNobody) != 0) {
    throw std::runtime_error("chown");
  }
  // Mode 0200: the owner may write the file but not read it, and others may do neither. A process
  // that is still root reads it all the same.
  fs::permissions(dir / "locked.dat", fs::perms::owner_write);
}

std::string FilesDir::Files() const {
  std::vector<std::string> names;
  // The iterator gives entries in no specified order, hence the sort below. Only names are
  // gathered, so locked.dat is listed without being opened.
  for (const auto& entry : fs::recursive_directory_iterator(path())) {
    std::string name = fs::relative(entry.path(), path()).string();
    names.push_back(entry.is_directory() ? name + "/" : name);
  }
  std::sort(names.begin(), names.end());
  std::string all;
  for (const std::string& name : names) {
    all += (all.empty() ? "" : " ") + name;
  }
  return all;
}

void FilesDir::Write(const std::string& name, const std::string& bytes) {
  WriteFile(path() / name, bytes);
}

Played RunIn(const FilesDir& dir, const std::string& program,
             std::vector<std::string> args) {
  // What is not set here keeps its default: standard input is an empty file, and the child keeps
  // the user of the tests, even root. RunToEnd unlinks that input file before the child starts, so
  // Files() does not list it afterwards.
  ChildOptions options;
  options.program = program;
  options.args = std::move(args);
  options.directory = dir.path().string();
  return RunToEnd(options);
}

}  // namespace cueva::e2e
