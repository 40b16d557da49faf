// SPDX-License-Identifier: MIT
#ifndef KEEPING_KEEPING_H_
#define KEEPING_KEEPING_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/input_observer.h"
#include "console/platform.h"
#include "console/store.h"
#include "keeping/journal.h"
#include "keeping/kept_note.h"
#include "keeping/transcript.h"

namespace cueva {

// What the command line asks to keep of a game, in files.
struct KeepingFiles {
  std::string journal;     // --save FILE; empty for none
  std::string transcript;  // --transcript FILE; empty for none
  // What the player types to go on with a game kept in the journal
  // (GoOnCommand); empty where the ending says nothing of it.
  std::string go_on = "";
  // --undo N: the lines to take back from the journal (keeping/undo.h)
  // before the game resumes; 0 for none.
  long undo = 0;
};

// The journal and the transcript of one run, in files, as layers around the
// platform: the transcript next to the player, the journal next to the
// record layer, with the player's encoding between them.
//
//   Keeping keeping(Platform::Default());
//   if (auto refusal = keeping.Open(files, data_file)) ... status 2
//   Platform* p = &keeping.WrapPlayerSide(Platform::Default());
//   ... the encoding layer around *p ...
//   p = &keeping.WrapRecordSide(*p);
//   StartProcess(*p, main_routine, keeping.observer());
class Keeping {
 public:
  // The files are the platform's: `files_platform` opens and checks them.
  explicit Keeping(Platform& files_platform) : platform_(files_platform) {}

  // Opens the files and reads the journal, checking it against the bytes of
  // the data file.  Returns the line that refuses them (without its line
  // end), or nullopt when the game can start.  Open checks all it can
  // before it makes a file, so a refusal leaves every file as it was and
  // makes none; it refuses a journal before it opens the transcript, and
  // writes to neither before the game reads its first line.  A data file
  // that cannot be read leaves nothing to keep: the game will end with its
  // own report.  Open refuses a data file that is not a regular file (a
  // FIFO), which has no bytes to fingerprint without taking them from the
  // game.  With `files.undo`, it takes the lines back from the journal
  // (TakeBack) once the journal is found good, and says so on standard
  // error; what refuses that refuses the start.
  std::optional<std::string> Open(const KeepingFiles& files,
                                  const std::string& data_file);

  // The last `count` lines of the journal that the record layer read
  // (commands and answers, not a pause's), oldest first, as the game took
  // them; none without a journal.  Called after Open and before
  // WrapRecordSide, which hands the journal's lines on.
  std::vector<std::string> RecentLines(std::size_t count) const;

  // The platform next to the player, with the transcript when there is one,
  // and over it, when the game is kept and a command goes on with it, the
  // line that says so at the end (KeptNoteLayer).
  Platform& WrapPlayerSide(Platform& player_side);
  // The platform of the record layer, with the journal when there is one.
  Platform& WrapRecordSide(Platform& inner);
  // Who the record layer tells of the lines read; nullptr for nobody.
  InputObserver* observer();

 private:
  Platform& platform_;
  std::string journal_name_;
  std::unique_ptr<Store> journal_store_;
  JournalContents contents_;
  std::size_t stored_ = 0;
  std::string fingerprint_;
  std::string transcript_name_;
  std::unique_ptr<Store> transcript_store_;

  std::string kept_note_;

  std::unique_ptr<Transcript> transcript_;
  std::unique_ptr<KeptNoteLayer> kept_note_layer_;
  std::unique_ptr<Journal> journal_;
  // The platform next to the player, which WrapPlayerSide gave.
  Platform* player_side_ = nullptr;
};

}  // namespace cueva

#endif  // KEEPING_KEEPING_H_
