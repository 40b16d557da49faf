// SPDX-License-Identifier: MIT
#ifndef KEEPING_KEPT_NOTE_H_
#define KEEPING_KEPT_NOTE_H_

#include <string>
#include <string_view>
#include <utility>

#include "console/platform.h"
#include "console/platform_layer.h"
#include "keeping/game_files.h"

namespace cueva {

class Journal;

// What a player types to go on with the game of a start made with
// `program` (argv[0]) and `request`: the same command, as a shell reads
// it, with what picks the same cave and journal (FILE, --save), or `make
// play` with its CAVE and JOURNAL when make play started the game (it sets
// CUEVA_MAKE_PLAY to the shipped cave, the CAVE it plays by default).
// Empty where the player goes on otherwise: a web page offers its own way.
// The platform's build picks the file (go_on_posix.cc, go_on_web.cc).
std::string GoOnCommand(Platform& platform, std::string_view program,
                        const StartRequest& request);

// The line that says where a game is kept and how to go on with it, with
// its line end.
std::string KeptNote(const std::string& journal, const std::string& go_on);

// Says, when the program ends with a game kept in its journal, where it is
// kept and how to go on: the KeptNote line on standard error, after all the
// game wrote (standard output is written out first).  It says so when the
// game ends as a player ends it: a pause answered otherwise than "go" and
// every end of status 0, an interrupt or a termination request and every
// end of status 1, and the abnormal end after the end of the input; never
// for status 2 (a journal refused, a line that cannot be written, a cave
// rejected), and never while the journal holds no line at all.
//
// The signals of a POSIX process only note the request, and the program
// ends from its own loop, after the game's "Interrupt" or "Killed" line: so
// the note is made before the game starts, and ending the process writes it
// with the platform's plain write, as it writes that line.
class KeptNoteLayer final : public PlatformLayer {
 public:
  KeptNoteLayer(Platform& inner, std::string note)
      : PlatformLayer(inner), note_(std::move(note)) {}

  // The journal whose lines make the game kept; until it is set, none.
  void set_journal(const Journal* journal) { journal_ = journal; }

  [[noreturn]] void Exit(int status) override;
  [[noreturn]] void Abort() override;

 private:
  void Say();

  std::string note_;
  const Journal* journal_ = nullptr;
};

}  // namespace cueva

#endif  // KEEPING_KEPT_NOTE_H_
