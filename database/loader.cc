// SPDX-License-Identifier: MIT
#include "database/loader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "console/pause.h"
#include "database/plain_record.h"

namespace cueva {

namespace {

// The column of a text line's last character that is not a blank, 0 for a
// line of blanks.  Eight columns at a time: most lines end well before 100.
int TextLength(const char* line) {
  // Eight blanks as one word; its bytes are equal, so byte order does not matter. A blank line of
  // 100 columns goes 100, 92, down to 4, and the byte loop then takes it to 0.
  constexpr std::uint64_t kBlanks = 0x2020202020202020u;
  int length = kTextWidth;
  while (length >= 8) {
    std::uint64_t word;
    std::memcpy(&word, line + length - 8, 8);
    if (word != kBlanks) break;
    length -= 8;
  }
  while (length > 0 && line[length - 1] == ' ') --length;
  return length;
}

std::string Outside(std::string_view what, int value, int low, int high) {
  return std::string(what) + " " + std::to_string(value) + " outside " +
         std::to_string(low) + " to " + std::to_string(high);
}

// How many motion numbers a travel record gives: up to its first 0.  (The
// loops over a record's ten motions are unrolled: each turn would cost more
// in the loop's own test than in its work.)
int MotionCount(const int (&fields)[12]) {
  int count = 0;
#pragma GCC unroll 10
  for (; count < 10; ++count) {
    if (fields[2 + count] == 0) break;
  }
  return count;
}

inline bool InRange(int value, int low, int high) {
  return value >= low && value <= high;
}

// Whether the checks below find nothing wrong: what the loader asks of each
// record, without the words that say what is wrong.
[[gnu::always_inline]] inline bool TextEntryFits(int section, int entry) {
  switch (section) {
    case kMessageSection: return InRange(entry, 1, kMessages);
    case kObjectSection: return InRange(entry, 1, 300) && entry != 200;
    default: return InRange(entry, 1, kLocations);
  }
}

// `count` is MotionCount(fields).
[[gnu::always_inline]] inline bool TravelRecordFits(const int (&fields)[12],
                                                    int count,
                                                    bool location_has_entries) {
  if (!InRange(fields[0], 1, kLocations - 1)) return false;
  if (count == 0) return location_has_entries;
  if (!InRange(fields[1], 1, kMaxDestination)) return false;
#pragma GCC unroll 10
  for (int m = 0; m < count; ++m) {
    if (!InRange(fields[2 + m], 1, kMaxMotion)) return false;
  }
  return true;
}

bool WordCodeFits(int code) {
  WordCode w = DecodeWordCode(code);
  return code >= 0 &&
         (w.kind != kObjectClass || InRange(w.number, 1, kObjects));
}

// The listener of the game itself: every problem ends the process, or
// pauses, exactly where the loader meets it.
class GameListener final : public LoadListener {
 public:
  GameListener(RecordIo& io, std::string_view name) : io_(io), name_(name) {}

  void Problem(LoadProblem problem, const std::string& what,
               long line) override {
    switch (problem) {
      case LoadProblem::kBadData:
        io_.WriteError(std::string(name_) + ":" + std::to_string(line) + ": " +
                       what + "\n");
        // There is no break because the process ends here; control that came back would fall into
        // the silent stop below.
        io_.EndNormally(2);
      case LoadProblem::kBlankLine:
      case LoadProblem::kTravelFull: stop(io_);
      // Control comes back only after the answer "go"; the loader then ends with kFull.
      case LoadProblem::kTextStoreFull: pause(io_, "DEMASI. LINEAS"); return;
      case LoadProblem::kVocabularyFull: pause(io_, "DEMAS.PALABRAS"); return;
    }
  }

  void ReadFailed(ReadResult failure, const InLayout& layout,
                  long /*line*/) override {
    io_.FailRead(failure, kDataUnit, layout.text);
  }

 private:
  RecordIo& io_;
  std::string_view name_;
};

// How a section ended.
enum class SectionResult { kGoOn, kFull, kBroken };

// The listener's type is a parameter, so that the game's own listener,
// whose calls for each record do nothing, costs nothing.
template <class Listener>
class Loader {
 public:
  Loader(RecordIo& io, Database& db, std::string_view name, Listener& listener,
         RecordPath path)
      : io_(io), db_(db), name_(name), listener_(listener), path_(path) {}

  LoadOutcome Run() {
    io_.OpenDataFile(name_);
    for (;;) {
      int section;
      ReadResult read = Read<kSectionLayout>(&section, nullptr);
      if (read != ReadResult::kOk) {
        // An unreadable section number leaves no way to read what follows.
        listener_.ReadFailed(read, kSectionLayout, io_.data_line());
        return LoadOutcome::kBroken;
      }
      listener_.Section(section, io_.data_line());
      if (section == kEndSection) return LoadOutcome::kComplete;
      SectionResult result;
      if (section == kTravelSection) {
        result = TravelSection();
      } else if (section == kWordSection) {
        result = VocabularySection();
      } else {
        result = TextSection(section);
      }
      if (result == SectionResult::kFull) return LoadOutcome::kFull;
      if (result == SectionResult::kBroken) return LoadOutcome::kBroken;
    }
  }

 private:
  void Problem(LoadProblem problem, const std::string& what) {
    listener_.Problem(problem, what, io_.data_line());
  }

  // Reads one record as RecordIo::TryRead does, a plain one at once on the
  // fast path.
  template <const InLayout& kLayout>
  ReadResult Read(int* ints, char* chars) {
    std::string_view line;
    if (path_ == RecordPath::kFast && io_.PeekDataLine(&line) &&
        ReadPlainRecord<kLayout>(line, ints, chars)) {
      io_.TakeDataLine();
      plain_line_ = line;
      return ReadResult::kOk;
    }
    plain_line_ = {};
    return io_.TryRead(kDataUnit, kLayout, ints, chars);
  }

  // TextLength of `text`, the text columns of the text record just read.
  // When the fast path read it, they are its line's columns 8-107 and blanks
  // after the line's end: the line, still in the stream's buffer, says it
  // with no more than a look at its last bytes.
  int TextLengthRead(const char* text) const {
    if (plain_line_.data() == nullptr) return TextLength(text);
    constexpr std::size_t kFirst = kTextLayout.fields[0].width;  // entry
    std::string_view columns =
        plain_line_.substr(std::min(plain_line_.size(), kFirst), kTextWidth);
    std::size_t length = columns.find_last_not_of(' ');
    return length == std::string_view::npos ? 0 : static_cast<int>(length + 1);
  }

  // Reads one record; false when it is to be left out.  *broken is set when
  // nothing more can be read.
  template <const InLayout& kLayout>
  bool ReadRecord(int* ints, char* chars, bool* broken) {
    ReadResult read = Read<kLayout>(ints, chars);
    if (read == ReadResult::kOk) return true;
    listener_.ReadFailed(read, kLayout, io_.data_line());
    if (read == ReadResult::kUnexpected) {
      io_.SkipRecord(kDataUnit);
    } else {
      *broken = true;
    }
    return false;
  }

  // Gives a reference, so the caller can test the slot and then fill it. The entry is used as an
  // index unchecked and must have passed CheckTextEntry. Description 205 gives slot 105 here; its
  // second slot, 5, is left to TextSection.
  int& Slot(int section, int entry) {
    TextStore& t = db_.text;
    switch (section) {
      case kMessageSection: return t.msgstart[entry];
      case kObjectSection: return t.objtext[ObjectTextsOf(entry).first];
      case kLongSection: return t.roomlong[entry];
      default: return t.roomshort[entry];
    }
  }

  SectionResult TextSection(int section) {
    TextStore& t = db_.text;
    for (;;) {
      int entry;
      // Every record, the end record too, is read into the next free line;
      // only a stored line moves fillpos on.
      char* line = t.txtbuf[fillpos_].data();
      bool broken = false;
      if (!ReadRecord<kTextLayout>(&entry, line, &broken)) {
        if (broken) return SectionResult::kBroken;
        continue;
      }
      if (entry == kSectionEnd) {
        listener_.SectionEnd(section, io_.data_line());
        return SectionResult::kGoOn;
      }
      int length = TextLengthRead(line);
      if (length == 0) {
        Problem(LoadProblem::kBlankLine,
                "text line blank in all its 100 text columns: the game stops "
                "here without a word");
        continue;
      }
      if (!TextEntryFits(section, entry)) {
        Problem(LoadProblem::kBadData, CheckTextEntry(section, entry));
        continue;
      }
      int& slot = Slot(section, entry);
      bool continues = slot != 0;
      if (continues && fillpos_ == 1) {
        Problem(LoadProblem::kBadData,
                "line continues an entry but no line comes before it");
        continue;
      }
      t.txtlen[fillpos_] = length;
      t.txtmore[fillpos_] = 0;
      if (!continues) {
        slot = fillpos_;
        if (section == kObjectSection) {
          if (int second = ObjectTextsOf(entry).second; second != 0) {
            t.objtext[second] = fillpos_;
          }
        }
      } else {
        t.txtmore[fillpos_ - 1] = fillpos_;
      }
      listener_.TextLine(section, entry, fillpos_, continues, io_.data_line());
      ++fillpos_;
      if (fillpos_ == kTextLines) {
        Problem(LoadProblem::kTextStoreFull,
                "text store full: this line fills the last of its 999 lines; "
                "the game pauses with DEMASI. LINEAS and reads no further");
        return SectionResult::kFull;
      }
    }
  }

  SectionResult TravelSection() {
    // The records of a second travel section are read and checked, but not
    // stored: the fill counter would start again over the first one.
    bool second = travel_seen_;
    if (second) Problem(LoadProblem::kBadData, "a second travel section");
    travel_seen_ = true;
    if (!second) fillpos_ = 1;
    for (;;) {
      int f[12];
      bool broken = false;
      if (!ReadRecord<kTravelLayout>(f, nullptr, &broken)) {
        if (broken) return SectionResult::kBroken;
        continue;
      }
      int location = f[0];
      if (location == kSectionEnd) {
        listener_.SectionEnd(kTravelSection, io_.data_line());
        return SectionResult::kGoOn;
      }
      bool has_entries =
          InRange(location, 1, kLocations) && db_.trvfirst[location] != 0;
      int count = MotionCount(f);
      if (!TravelRecordFits(f, count, has_entries)) {
        Problem(LoadProblem::kBadData, CheckTravelRecord(f, has_entries));
        continue;
      }
      if (second) continue;
      int first = fillpos_;
      if (!has_entries) {
        db_.trvfirst[location] = fillpos_;
      } else {
        db_.trvent[fillpos_ - 1] = -db_.trvent[fillpos_ - 1];
      }
#pragma GCC unroll 10
      for (int m = 0; m < count; ++m) {
        db_.trvent[fillpos_] = f[1] * kMotionModulus + f[2 + m];
        ++fillpos_;
        if (fillpos_ == kTravel) {
          Problem(LoadProblem::kTravelFull,
                  "travel table full: this record stores a 999th travel entry "
                  "(998 fit), and the game stops here without a word");
          return SectionResult::kBroken;
        }
      }
      db_.trvent[fillpos_ - 1] = -db_.trvent[fillpos_ - 1];
      listener_.TravelRecord(f, first, count, has_entries, io_.data_line());
    }
  }

  SectionResult VocabularySection() {
    // A record left out takes no place.
    for (int v = 1; v <= kVocabulary;) {
      int code;
      Word word;
      bool broken = false;
      if (!ReadRecord<kWordLayout>(&code, word.data(), &broken)) {
        if (broken) return SectionResult::kBroken;
        continue;
      }
      if (code != kVocabularyEnd && !WordCodeFits(code)) {
        Problem(LoadProblem::kBadData, CheckWordCode(code));
        continue;
      }
      db_.vcode[v] = code;
      db_.vword[v] = word;
      listener_.WordRecord(v, code, word, io_.data_line());
      if (code == kVocabularyEnd) {
        listener_.SectionEnd(kWordSection, io_.data_line());
        return SectionResult::kGoOn;
      }
      ++v;
    }
    Problem(LoadProblem::kVocabularyFull,
            "vocabulary full: 1000 words without the end record (999 fit); "
            "the game pauses with DEMAS.PALABRAS and reads no further");
    return SectionResult::kFull;
  }

  RecordIo& io_;
  Database& db_;
  std::string_view name_;
  Listener& listener_;
  RecordPath path_;
  // The line of the record last read when the fast path read it, valid
  // until the next read; no data when the record layer read it.
  std::string_view plain_line_;
  // Next free line of the text store, or next free place in trvent during a travel section; from 1
  // to 999 whenever a record is about to be stored.
  int fillpos_ = 1;
  bool travel_seen_ = false;
};

}  // namespace

std::string CheckTextEntry(int section, int entry) {
  if (TextEntryFits(section, entry)) return "";
  switch (section) {
    case kMessageSection: return Outside("message number", entry, 1, kMessages);
    case kObjectSection:
      if (entry == 200) return "object description number 200 names no object";
      return Outside("object description number", entry, 1, 300);
    default: return Outside("location", entry, 1, kLocations);
  }
}

std::string CheckTravelRecord(const int (&fields)[12],
                              bool location_has_entries) {
  int count = MotionCount(fields);
  if (TravelRecordFits(fields, count, location_has_entries)) return "";
  int location = fields[0];
  if (!InRange(location, 1, kLocations - 1)) {
    return Outside("travel location", location, 1, kLocations - 1);
  }
  if (count == 0) {
    return "travel record without motions for a location without entries";
  }
  if (!InRange(fields[1], 1, kMaxDestination)) {
    return Outside("destination", fields[1], 1, kMaxDestination);
  }
  for (int m = 0; m < count; ++m) {
    if (!InRange(fields[2 + m], 1, kMaxMotion)) {
      return Outside("motion number", fields[2 + m], 1, kMaxMotion);
    }
  }
  return "";  // Not reached: TravelRecordFits took it.
}

std::string CheckWordCode(int code) {
  if (WordCodeFits(code)) return "";
  if (code < 0) return "negative vocabulary code " + std::to_string(code);
  return Outside("object word number", DecodeWordCode(code).number, 1,
                 kObjects);
}

LoadOutcome LoadWithListener(RecordIo& io, Database& db, std::string_view name,
                             LoadListener& listener, RecordPath path) {
  return Loader<LoadListener>(io, db, name, listener, path).Run();
}

void loaddata(RecordIo& io, Database& db, std::string_view name,
              RecordPath path) {
  GameListener listener(io, name);
  Loader<GameListener>(io, db, name, listener, path).Run();
}

}  // namespace cueva
