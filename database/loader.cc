#include "database/loader.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "console/pause.h"

namespace cueva {

namespace {

std::string Outside(std::string_view what, int value, int low, int high) {
  return std::string(what) + " " + std::to_string(value) + " outside " +
         std::to_string(low) + " to " + std::to_string(high);
}

// How many motion numbers a travel record gives: up to its first 0.
int MotionCount(const int (&fields)[12]) {
  int count = 0;
  while (count < 10 && fields[2 + count] != 0) ++count;
  return count;
}

class Loader {
 public:
  Loader(RecordIo& io, Database& db, std::string_view name)
      : io_(io), db_(db), name_(name) {}

  void Run() {
    io_.OpenDataFile(name_);
    for (;;) {
      int section;
      io_.Read(kDataUnit, kSectionLayout, &section, nullptr);
      bool go_on;
      if (section == kEndSection) return;
      if (section == kTravelSection) {
        go_on = Travel();
      } else if (section == kWordSection) {
        go_on = Vocabulary();
      } else {
        go_on = Text(section);
      }
      if (!go_on) return;
    }
  }

 private:
  [[noreturn]] void Reject(const std::string& what) {
    io_.WriteError(std::string(name_) + ":" + std::to_string(io_.data_line()) +
                   ": " + what + "\n");
    io_.EndNormally(2);
  }

  int& Slot(int section, int entry) {
    TextStore& t = db_.text;
    switch (section) {
      case kMessageSection:
        return t.msgstart[entry];
      case kObjectSection:
        return t.objtext[entry <= 199 ? entry : entry - 100];
      case kLongSection:
        return t.roomlong[entry];
      default:
        return t.roomshort[entry];
    }
  }

  // Returns false when loading ends early (a full store answered with "go").
  bool Text(int section) {
    TextStore& t = db_.text;
    for (;;) {
      int entry;
      char* line = t.txtbuf[fillpos_].data();
      io_.Read(kDataUnit, kTextLayout, &entry, line);
      if (entry == kSectionEnd) return true;
      int length = kTextWidth;
      while (length > 0 && line[length - 1] == ' ') --length;
      if (length == 0) stop(io_);
      if (std::string problem = CheckTextEntry(section, entry); !problem.empty()) {
        Reject(problem);
      }
      t.txtlen[fillpos_] = length;
      t.txtmore[fillpos_] = 0;
      int& slot = Slot(section, entry);
      if (slot == 0) {
        slot = fillpos_;
        if (section == kObjectSection && entry > 200) {
          t.objtext[entry - 200] = fillpos_;
        }
      } else {
        if (fillpos_ == 1) Reject("line continues an entry but no line comes before it");
        t.txtmore[fillpos_ - 1] = fillpos_;
      }
      ++fillpos_;
      if (fillpos_ == kTextLines) {
        pause(io_, "DEMASI. LINEAS");
        return false;
      }
    }
  }

  bool Travel() {
    if (travel_seen_) Reject("a second travel section");
    travel_seen_ = true;
    fillpos_ = 1;
    for (;;) {
      int f[12];
      io_.Read(kDataUnit, kTravelLayout, f, nullptr);
      int location = f[0];
      if (location == kSectionEnd) return true;
      bool has_entries = location >= 1 && location <= kLocations &&
                         db_.trvfirst[location] != 0;
      if (std::string problem = CheckTravelRecord(f, has_entries); !problem.empty()) {
        Reject(problem);
      }
      if (!has_entries) {
        db_.trvfirst[location] = fillpos_;
      } else {
        db_.trvent[fillpos_ - 1] = -db_.trvent[fillpos_ - 1];
      }
      for (int m = 0; m < MotionCount(f); ++m) {
        db_.trvent[fillpos_] = f[1] * kMotionModulus + f[2 + m];
        ++fillpos_;
        if (fillpos_ == kTravel) stop(io_);
      }
      db_.trvent[fillpos_ - 1] = -db_.trvent[fillpos_ - 1];
    }
  }

  bool Vocabulary() {
    for (int v = 1; v <= kVocabulary; ++v) {
      io_.Read(kDataUnit, kWordLayout, &db_.vcode[v], db_.vword[v].data());
      if (db_.vcode[v] == kVocabularyEnd) return true;
      if (std::string problem = CheckWordCode(db_.vcode[v]); !problem.empty()) {
        Reject(problem);
      }
    }
    pause(io_, "DEMAS.PALABRAS");
    return false;
  }

  RecordIo& io_;
  Database& db_;
  std::string_view name_;
  int fillpos_ = 1;
  bool travel_seen_ = false;
};

}  // namespace

std::string CheckTextEntry(int section, int entry) {
  switch (section) {
    case kMessageSection:
      if (entry < 1 || entry > kMessages) {
        return Outside("message number", entry, 1, kMessages);
      }
      return "";
    case kObjectSection:
      if (entry < 1 || entry > 300) {
        return Outside("object description number", entry, 1, 300);
      }
      if (entry == 200) return "object description number 200 names no object";
      return "";
    default:
      if (entry < 1 || entry > kLocations) {
        return Outside("location", entry, 1, kLocations);
      }
      return "";
  }
}

std::string CheckTravelRecord(const int (&fields)[12],
                              bool location_has_entries) {
  int location = fields[0];
  if (location < 1 || location > kLocations - 1) {
    return Outside("travel location", location, 1, kLocations - 1);
  }
  int count = MotionCount(fields);
  if (count == 0) {
    if (location_has_entries) return "";
    return "travel record without motions for a location without entries";
  }
  if (fields[1] < 1 || fields[1] > kMaxDestination) {
    return Outside("destination", fields[1], 1, kMaxDestination);
  }
  for (int m = 0; m < count; ++m) {
    if (fields[2 + m] < 1 || fields[2 + m] > kMaxMotion) {
      return Outside("motion number", fields[2 + m], 1, kMaxMotion);
    }
  }
  return "";
}

std::string CheckWordCode(int code) {
  if (code < 0) return "negative vocabulary code " + std::to_string(code);
  if (code / 1000 == kObjectClass) {
    int object = code % 1000;
    if (object < 1 || object > kObjects) {
      return Outside("object word number", object, 1, kObjects);
    }
  }
  return "";
}

void loaddata(RecordIo& io, Database& db, std::string_view name) {
  Loader(io, db, name).Run();
}

}  // namespace cueva
