// SPDX-License-Identifier: MIT
#ifndef KEEPING_GAME_FILES_H_
#define KEEPING_GAME_FILES_H_

// Which cave a start of the game plays, and which journal keeps the game:
// one rule, from what the command line asks and where the program stands.
//
// The cave, the first of:
//   1. FILE, when the command line names one;
//   2. grudat31.dat (CavePlaces::file_name) of the working directory, when
//      anything at all has that name there: the program as it always was;
//   3. the installed cave: grudat31.dat of the directory that
//      CavePlaces::from_program leads to from the program's own directory,
//      when it is there (the program in its build tree finds none);
//   4. grudat31.dat of the working directory, which the game creates empty
//      and reports, as it always did.
// The journal, the first of:
//   1. --save JOURNAL;
//   2. none, with --no-save;
//   3. for FILE or the installed cave, when it is a regular file and
//      standard input is a terminal (a player types; a script does not
//      resume an old game): NAME.journal, NAME being the cave's file name
//      without its extension, in the folder kJournalFolder of the user's
//      data directory ($XDG_DATA_HOME when it is an absolute path, else
//      $HOME/.local/share), made when missing;
//   4. none.
// --new sets the journal aside before the game starts, when there is one
// and it exists: renamed JOURNAL.YYYYMMDD-HHMMSS with the local date and
// time (-1, -2... added while that name is taken), never removed, never
// over another file.

#include <optional>
#include <string>
#include <string_view>

#include "console/platform.h"

namespace cueva {

// The way from the directory of the installed game to the directory of the
// installed cave, as the build configured the two.
extern const char kDataFromProgram[];

// Where the program looks for a cave when no FILE is named.
struct CavePlaces {
  std::string_view file_name;     // the cave's file: grudat31.dat
  std::string_view from_program;  // kDataFromProgram
};

// The journals' folder, in the user's data directory.
inline constexpr char kJournalFolder[] = "cueva";

// What the command line asks of the files.
struct StartRequest {
  std::optional<std::string> file = std::nullopt;     // FILE
  std::optional<std::string> journal = std::nullopt;  // --save JOURNAL
  bool no_save = false;                               // --no-save
  bool fresh = false;                                 // --new
};

// The files of one start, as the rule chose them.
struct GameFiles {
  std::string data_file;
  // A path the program must check before the game starts (FILE or the
  // installed cave); false for grudat31.dat of the working directory, which
  // the game opens as it always did.
  bool named = false;
  std::string journal;  // "" for none
  // The folder to make for the journal; "" when the journal needs none made.
  std::string journal_folder;
  bool set_aside = false;  // --new, with a journal
  // When not empty, the line that refuses the start: a journal is due and
  // has no place.
  std::string refusal;
};

// Chooses by the rule; looks at the environment, the program's file and
// the working directory, and changes nothing.
GameFiles ChooseGameFiles(Platform& platform, const StartRequest& request,
                          const CavePlaces& places);

// Makes the journal's folder, and sets the old journal aside, saying on
// standard error under which name it is kept.  Returns the line that
// refuses the start (GameFiles::refusal, a folder that cannot be made, a
// journal that cannot be set aside), or nullopt.
std::optional<std::string> PrepareGameFiles(Platform& platform,
                                            const GameFiles& files);

// The name of a journal set aside at `when`, the n-th tried (from 0).
std::string AsideName(const std::string& journal, const LocalTime& when, int n);

}  // namespace cueva

#endif  // KEEPING_GAME_FILES_H_
