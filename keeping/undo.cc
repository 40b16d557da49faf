// SPDX-License-Identifier: MIT
#include "keeping/undo.h"

#include <algorithm>
#include <memory>

#include "i18n/translation.h"

namespace cueva {

namespace {

// Messages begin with the program's name, and name the file as given.
std::string Named(const std::string& file) { return "cueva: " + file; }

std::string Lines(long count) {
  return Fill(count == 1 ? Tr("{} line") : Tr("{} lines"),
              {std::to_string(count)});
}

// Where line `line` (from 1) of `bytes` begins.
std::size_t LineStart(std::string_view bytes, long line) {
  std::size_t at = 0;
  for (long l = 1; l < line; ++l) at = bytes.find('\n', at) + 1;
  return at;
}

std::string TooFew(const std::string& journal, long count, long held) {
  return Named(journal) + ": " +
         TrFill("cannot take back {}: the journal holds {}",
                {Lines(count), held == 0 ? Tr("none") : Lines(held)});
}

}  // namespace

std::string NothingToTakeBack(const std::string& journal, long count) {
  return TooFew(journal, count, 0);
}

std::string UndoneName(const std::string& journal) {
  return journal + ".undone";
}

TakenBack TakeBack(Platform& platform, const std::string& journal, Store& store,
                   std::string_view bytes, long count,
                   JournalContents& contents, std::size_t* stored) {
  // The entries from `first` on are taken back: the last `count` that are
  // played again, and the pauses' answers that ended a program after them.
  long played = 0;
  std::size_t first = contents.entries.size();
  while (first > 0 && played < count) {
    if (Replayed(contents.entries[--first])) ++played;
  }
  if (played < count) return {TooFew(journal, count, played), ""};
  std::size_t cut = LineStart(bytes, contents.lines[first]);
  std::string_view taken = bytes.substr(cut, contents.complete - cut);

  const std::string undone = UndoneName(journal);
  std::string kept;
  std::string error;
  std::unique_ptr<Store> aside =
      platform.OpenJournalFile(undone, &kept, &error);
  // A last line that a crash cut short is still in the journal.
  std::size_t whole =
      kept.rfind('\n') == std::string::npos ? 0 : kept.rfind('\n') + 1;
  bool done = aside && (whole == kept.size() || aside->Truncate(whole, &error));
  done = done && aside->Append(taken, &error);
  if (!done) {
    return {Named(undone) + ": " +
                TrFill("cannot keep the lines taken back: {}", {Tr(error)}),
            ""};
  }
  if (!store.Truncate(cut, &error)) {
    return {Named(journal) + ": " +
                TrFill("cannot take lines back: {}", {Tr(error)}),
            ""};
  }
  contents.entries.resize(first);
  contents.lines.resize(first);
  contents.complete = cut;
  *stored = cut;
  return {
      std::nullopt,
      Named(journal) + ": " +
          Fill(count == 1 ? Tr("{} line taken back, kept at the end of {}")
                          : Tr("{} lines taken back, kept at the end of {}"),
               {std::to_string(count), undone}) +
          "\n"};
}

}  // namespace cueva
