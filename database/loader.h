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

// The entry number that ends a section, and the code that ends the vocabulary.
inline constexpr int kSectionEnd = -1;

inline constexpr int kMaxDestination = 313;  // 300-313 are computed
inline constexpr int kMaxMotion = 1023;

// Reads the whole data file into `db`, which must be all zero, up to its
// section-0 record.  Returns when loading is complete, or early after "go"
// to the pause of a full text store or a full vocabulary (the rest of the
// file is then left unread).  Ends the process itself on every failure: the
// fatal report of the record layer, the silent stop (a blank text line, a
// full travel table), a pause not answered with "go", and the rejection of
// data that would reach outside the tables or lead nowhere, which writes
// "NAME:LINE: what is wrong" to standard error and exits with status 2.
void loaddata(RecordIo& io, Database& db,
              std::string_view name = kDataFileName);

// The checks behind the rejections, one per kind of record; each returns what
// is wrong, or an empty string.
std::string CheckTextEntry(int section, int entry);
std::string CheckTravelRecord(const int (&fields)[12], bool location_has_entries);
std::string CheckWordCode(int code);

}  // namespace cueva

#endif  // DATABASE_LOADER_H_
