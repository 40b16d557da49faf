// SPDX-License-Identifier: MIT
#ifndef DATABASE_LOADER_H_
#define DATABASE_LOADER_H_

#include <string>
#include <string_view>

#include "console/record_io.h"
#include "database/database.h"

namespace cueva {

inline constexpr std::string_view kDataFileName = "grudat31.dat";

// Section numbers of the data file; any other number reads as a section of
// short descriptions.
inline constexpr int kEndSection = 0;
inline constexpr int kLongSection = 1;
inline constexpr int kShortSection = 2;
inline constexpr int kTravelSection = 3;
inline constexpr int kWordSection = 4;
inline constexpr int kObjectSection = 5;
inline constexpr int kMessageSection = 6;

// The object texts (ObjectText) that an object description of the data file
// fills, by its number: 1-199 the text of that number; 201-300 both texts of
// object number - 200, `first` the one of state 1.  200 names no object.
struct ObjectTextSlots {
  int first;
  int second;  // 0: none
};
constexpr ObjectTextSlots ObjectTextsOf(int description) {
  if (description <= 199) return {description, 0};
  return {description - 100, description - 200};
}

// The entry number that ends a section, and the code that ends the vocabulary.
inline constexpr int kSectionEnd = -1;

inline constexpr int kMaxDestination = 313;  // 300-313 are computed
inline constexpr int kMaxMotion = 1023;

// What can stop the loading of a data file, besides the record layer's
// failures.  The game's own listener ends the process (or pauses) at each.
enum class LoadProblem {
  kBadData,         // data that would reach outside the tables or lead
                    // nowhere: the game writes "NAME:LINE: what" and exits 2
  kBlankLine,       // a text line blank in all 100 columns: the silent stop
  kTextStoreFull,   // line 999 of the store filled: the pause "DEMASI. LINEAS"
  kTravelFull,      // a 999th travel entry: the silent stop
  kVocabularyFull,  // 1000 words without the end record: "DEMAS.PALABRAS"
};

// Told by the loader what every record of the data file did, and of every
// problem.  The game's listener (the one loaddata uses) ends the process or
// pauses exactly as the game does; a checking tool's listener notes the
// problem and returns, and the loader then goes on as each method says.
// `line` is the file's line (from 1) of the record concerned.
class LoadListener {
 public:
  virtual ~LoadListener() = default;

  // A section-number record.
  virtual void Section(int /*section*/, long /*line*/) {}
  // A section's end record.
  virtual void SectionEnd(int /*section*/, long /*line*/) {}
  // A text line stored in line `store_line` of the store for `entry` of
  // `section`.  `continues`: its slot was taken, so the line was chained to
  // the line stored just before it (store_line - 1).
  virtual void TextLine(int /*section*/, int /*entry*/, int /*store_line*/,
                        bool /*continues*/, long /*line*/) {}
  // A travel record stored: `count` entries from place `first` of trvent.
  // `extends`: the location already had entries, so the end mark of the
  // entry at place first - 1 was taken off.
  virtual void TravelRecord(const int (&/*fields*/)[12], int /*first*/,
                            int /*count*/, bool /*extends*/, long /*line*/) {}
  // A vocabulary record stored at `place`, the end record included.
  virtual void WordRecord(int /*place*/, int /*code*/, const Word& /*word*/,
                          long /*line*/) {}

  // A problem in the record on `line`; `what` says it in English.  When this
  // returns, a record at fault is left out (nothing of it is stored) and
  // loading goes on, except that a full text store, travel table or
  // vocabulary ends loading there.
  virtual void Problem(LoadProblem problem, const std::string& what,
                       long line) = 0;
  // A read of the record on `line` failed.  When this returns, an unexpected
  // character leaves that record out and loading goes on with the next line
  // (in a section-number record, loading ends); the end of the file ends
  // loading.
  virtual void ReadFailed(ReadResult failure, const InLayout& layout,
                          long line) = 0;
};

// How LoadWithListener ended.
enum class LoadOutcome {
  kComplete,  // the section-0 record was read
  kFull,      // a full text store or vocabulary ended loading, as after "go"
  kBroken,    // the game would not have started: a full travel table, the
              // end of the file, an unreadable section number
};

// How the loader reads its records.  kFast reads a record whose integer
// fields are plain straight from its line (database/plain_record.h) and
// leaves every other record to the record layer; kGeneral leaves every
// record to the record layer.  On any bytes both fill the same tables, tell
// a listener the same and end the process the same way; kGeneral is kept to
// show that (the loader's tests and a fuzz target run both).
enum class RecordPath { kFast, kGeneral };

// The loader itself, for a caller with a listener of its own (the author
// tools): reads the data file into `db`, which must be all zero, telling
// `listener` of every record and problem.  loaddata is this with the game's
// listener.
LoadOutcome LoadWithListener(RecordIo& io, Database& db, std::string_view name,
                             LoadListener& listener,
                             RecordPath path = RecordPath::kFast);

// Reads the whole data file into `db`, which must be all zero, up to its
// section-0 record.  Returns when loading is complete, or early after "go"
// to the pause of a full text store or a full vocabulary (the rest of the
// file is then left unread).  Ends the process itself on every failure: the
// fatal report of the record layer, the silent stop (a blank text line, a
// full travel table), a pause not answered with "go", and the rejection of
// data that would reach outside the tables or lead nowhere, which writes
// "NAME:LINE: what is wrong" to standard error and exits with status 2.
void loaddata(RecordIo& io, Database& db, std::string_view name = kDataFileName,
              RecordPath path = RecordPath::kFast);

// The checks behind the rejections, one per kind of record; each returns what
// is wrong, or an empty string.
std::string CheckTextEntry(int section, int entry);
std::string CheckTravelRecord(const int (&fields)[12],
                              bool location_has_entries);
std::string CheckWordCode(int code);

}  // namespace cueva

#endif  // DATABASE_LOADER_H_
