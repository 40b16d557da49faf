// SPDX-License-Identifier: MIT
#ifndef DATABASE_PLAIN_RECORD_H_
#define DATABASE_PLAIN_RECORD_H_

#include <string_view>

#include "console/layouts.h"

namespace cueva {

// The loader's fast reader: a record of the data file read straight from its
// line when all its integer fields are plain, as a data file writes them.
// An integer field is plain when its columns, as far as the line reaches,
// hold blanks and digits, with at most a minus sign before the first digit;
// a field that the line ends before or inside is plain as far as it goes.
//
// `line` is the whole record without its line end, as
// RecordIo::PeekDataLine shows it.  Returns true when every integer field is
// plain, with `ints` and `chars` filled exactly as RecordIo::TryRead fills
// them from that line; the record layer then takes the line as its read
// would.  Returns false for any other record, which only the record layer
// can read: nothing is written to `chars` then, and `ints` may be partly
// filled.  For the data file's layouts: kSectionLayout, kTextLayout,
// kTravelLayout and kWordLayout.
template <const InLayout& kLayout>
bool ReadPlainRecord(std::string_view line, int* ints, char* chars);

}  // namespace cueva

#endif  // DATABASE_PLAIN_RECORD_H_
