// SPDX-License-Identifier: MIT
#include "keeping/kept_note.h"

#include <cstdlib>

#include "i18n/translation.h"
#include "keeping/journal.h"

namespace cueva {

namespace {

// The endings of a game that its player made: a pause answered otherwise,
// and an interrupt or a termination request.
bool EndedByThePlayer(int status) { return status == 0 || status == 1; }

}  // namespace

std::string KeptNote(const std::string& journal, const std::string& go_on) {
  return "cueva: " +
         TrFill("the game is kept in {}; to go on with it: {}",
                {journal, go_on}) +
         "\n";
}

void KeptNoteLayer::Say() {
  if (journal_ == nullptr || journal_->empty()) return;
  inner().Flush(Sink::kStdout);
  inner().Write(Sink::kStderr, note_);
}

void KeptNoteLayer::Exit(int status) {
  if (EndedByThePlayer(status)) Say();
  inner().Exit(status);
  std::abort();  // Not reached: Exit does not return.
}

void KeptNoteLayer::Abort() {
  Say();
  inner().Abort();
  std::abort();  // Not reached: Abort does not return.
}

}  // namespace cueva
