// SPDX-License-Identifier: MIT
#ifndef KEEPING_UNDO_H_
#define KEEPING_UNDO_H_

// Taking lines back from a journal (--undo N), so that the game resumes as
// it stood before them.  The lines taken back are never lost: they are
// added, in the journal's own line format and in their order, to the end of
// a file beside the journal, JOURNAL.undone, which only ever grows; the
// lines of the last undo are its last ones, and put back at the journal's
// end, they play again.
//
// A line is a line the game plays again: a command line, an answer, or a
// pause's "go".  A pause's answer that ended the program is none (the game
// asks that pause again), and goes with the line before it: so taking back
// one line of a game that ended at a pause takes back the last move, and
// the answer that ended it.
//
// The journal stays locked all along, and it is cut only once the lines
// taken back have reached the disk in JOURNAL.undone: a crash between the
// two leaves them in both, never in neither.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/platform.h"
#include "console/store.h"
#include "keeping/journal_format.h"

namespace cueva {

// The file beside `journal` that keeps the lines taken back from it.
std::string UndoneName(const std::string& journal);

// The line that refuses to take `count` lines back from `journal`, which
// holds none.
std::string NothingToTakeBack(const std::string& journal, long count);

// What TakeBack did.
struct TakenBack {
  // The line that refuses it (without its line end): then nothing changed.
  std::optional<std::string> refusal;
  // Otherwise what to tell the player, with its line end.
  std::string notice;
};

// Takes the last `count` lines (from 1) back from the journal `journal`,
// open in `store` (locked), whose bytes `bytes` parsed as `contents`: adds
// them to UndoneName(journal), which `platform` opens, then cuts the
// journal before them, and leaves `contents` and *stored (the store's size)
// as the journal now is.  Refuses a count beyond the journal's lines, and
// a file of the lines taken back that cannot be opened or added to; a
// journal that cannot then be cut is refused too, its lines then in both.
TakenBack TakeBack(Platform& platform, const std::string& journal, Store& store,
                   std::string_view bytes, long count,
                   JournalContents& contents, std::size_t* stored);

}  // namespace cueva

#endif  // KEEPING_UNDO_H_
