// SPDX-License-Identifier: MIT
#include "keeping/keeping.h"

#include <algorithm>
#include <utility>

#include "i18n/translation.h"
#include "keeping/sha256.h"
#include "keeping/undo.h"

namespace cueva {

namespace {

// Messages begin with the program's name, and name the file as given.
std::string Named(const std::string& file) { return "cueva: " + file; }

std::string CannotKeepTranscript(const std::string& error) {
  return TrFill("cannot keep the transcript: {}", {Tr(error)});
}

}  // namespace

std::optional<std::string> Keeping::Open(const KeepingFiles& files,
                                         const std::string& data_file) {
  std::string cave;
  FileRead read = files.journal.empty()
                      ? FileRead::kCannotRead
                      : platform_.ReadRegularFile(data_file, &cave);
  if (read == FileRead::kNotRegular) {
    return Named(data_file) + ": " +
           Tr("a game is kept only with a data file that is a regular file");
  }
  // Open checks everything before it makes anything: a refused run leaves
  // every file as it was, and makes none.
  if (!files.transcript.empty()) {
    transcript_name_ = Named(files.transcript);
    // What the transcript appends would spoil the cave or the journal.
    if (platform_.SameFile(files.transcript, data_file) ||
        (!files.journal.empty() &&
         platform_.SameFile(files.transcript, files.journal))) {
      return transcript_name_ + ": " +
             Tr("cannot keep the transcript: it is the data file or the "
                "journal");
    }
    std::string error;
    if (!platform_.CanAppendToFile(files.transcript, &error)) {
      return transcript_name_ + ": " + CannotKeepTranscript(error);
    }
  }
  if (read == FileRead::kRead) {
    journal_name_ = Named(files.journal);
    // Nothing to take back from a journal not made yet, which stays unmade.
    if (files.undo > 0 && platform_.KindOf(files.journal) == PathKind::kNone) {
      return NothingToTakeBack(files.journal, files.undo);
    }
    std::string bytes;
    std::string error;
    journal_store_ = platform_.OpenJournalFile(files.journal, &bytes, &error);
    if (!journal_store_) {
      return journal_name_ + ": " +
             TrFill("cannot keep the journal: {}", {Tr(error)});
    }
    fingerprint_ = Sha256Hex(cave);
    contents_ = ParseJournal(bytes, fingerprint_);
    if (contents_.status != JournalContents::Status::kOk) {
      return JournalRefusal(journal_name_, contents_);
    }
    stored_ = bytes.size();
    if (files.undo > 0) {
      TakenBack taken = TakeBack(platform_, files.journal, *journal_store_,
                                 bytes, files.undo, contents_, &stored_);
      if (taken.refusal) return taken.refusal;
      platform_.Write(Sink::kStderr, taken.notice);
    }
    if (!files.go_on.empty()) kept_note_ = KeptNote(files.journal, files.go_on);
  }
  if (!files.transcript.empty()) {
    // Checked above; only a change made meanwhile fails here.
    std::string error;
    transcript_store_ = platform_.OpenTranscriptFile(files.transcript, &error);
    if (!transcript_store_) {
      return transcript_name_ + ": " + CannotKeepTranscript(error);
    }
  }
  return std::nullopt;
}

std::vector<std::string> Keeping::RecentLines(std::size_t count) const {
  std::vector<std::string> lines;
  for (auto entry = contents_.entries.rbegin();
       entry != contents_.entries.rend() && lines.size() < count; ++entry) {
    if (entry->reader == InputReader::kRecord) lines.push_back(entry->line);
  }
  std::reverse(lines.begin(), lines.end());
  return lines;
}

Platform& Keeping::WrapPlayerSide(Platform& player_side) {
  Platform* side = &player_side;
  if (transcript_store_) {
    transcript_ = std::make_unique<Transcript>(
        player_side, std::move(transcript_store_), transcript_name_);
    side = transcript_.get();
  }
  if (!kept_note_.empty()) {
    kept_note_layer_ = std::make_unique<KeptNoteLayer>(*side, kept_note_);
    side = kept_note_layer_.get();
  }
  player_side_ = side;
  return *side;
}

Platform& Keeping::WrapRecordSide(Platform& inner) {
  if (!journal_store_) return inner;
  journal_ =
      std::make_unique<Journal>(inner, std::move(journal_store_), journal_name_,
                                std::move(contents_), stored_, fingerprint_);
  journal_->set_next_observer(transcript_.get());
  // Its lines are the locale's, the player's: they go round the player's
  // encoding, which is between the two sides.
  if (player_side_ != nullptr) journal_->set_reports(player_side_);
  if (kept_note_layer_) kept_note_layer_->set_journal(journal_.get());
  return *journal_;
}

InputObserver* Keeping::observer() {
  if (journal_) return journal_.get();
  return transcript_.get();
}

}  // namespace cueva
