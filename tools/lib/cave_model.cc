// SPDX-License-Identifier: MIT
#include "tools/lib/cave_model.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "database/loader.h"

namespace cueva::tools {

namespace {

// Turns a Cave into the text of its data file, one record to a line, and on request lists the
// source place of each line. DataFileOf walks the sections in the cave's own order, finds their
// entries through the order vectors and hands them to a FileWriter, whose Text and Travel build
// records that go out through Record. The order vectors index the entity vectors without a range
// check, so whoever fills a Cave must keep the two in agreement.
constexpr std::size_t kMotionsPerRecord = 10;

// The width is a minimum: 27 comes out as five blanks and "27", but a number of more than seven
// characters is not cut and pushes the later columns to the right.
std::string I7(int value) {
  char field[16];
  std::snprintf(field, sizeof field, "%7d", value);
  return field;
}

// The data file as it is written, and where each of its lines comes from.
class FileWriter {
 public:
  explicit FileWriter(std::vector<SourcePos>* places) : places_(places) {}

  // The line and its place are appended together, which keeps entry n - 1 of places_ on line n. A
  // line feed inside `text` would break that.
  void Record(const std::string& text, SourcePos pos = {}) {
    out_ += text;
    out_ += '\n';
    if (places_ != nullptr) places_->push_back(pos);
  }

  void Text(int entry, const TextLines& lines, SourcePos pos) {
    for (const std::string& line : lines) Record(I7(entry) + line, pos);
  }

  void Travel(const Location& loc, bool padded) {
    for (const Passage& p : loc.passages) {
      // A passage of 23 motions gives three records, with `first` at 0, 10 and 20; a passage
      // without motions gives none.
      for (std::size_t first = 0; first < p.motions.size();
           first += kMotionsPerRecord) {
        std::size_t last =
            std::min(first + kMotionsPerRecord, p.motions.size());
        std::string record = I7(loc.number) + I7(p.destination);
        for (std::size_t i = first; i < last; ++i) record += I7(p.motions[i]);
        if (padded) {
          // Here last - first is the number of motions just written, so three motions are followed
          // by seven zeros.
          for (std::size_t i = last - first; i < kMotionsPerRecord; ++i) {
            record += I7(0);
          }
        }
        Record(record, p.pos);
      }
    }
  }

  // Moves the text out of the writer, so it is called once, after the last record.
  std::string Done() { return std::move(out_); }

 private:
  std::string out_;
  std::vector<SourcePos>* places_;
};

const TextLines& TextOf(const Object& o, ObjectText which) {
  switch (which) {
    case ObjectText::kBoth: return o.both;
    case ObjectText::kState0: return o.state0;
    case ObjectText::kState1: return o.state1;
  }
  return o.both;
}

SourcePos PosOf(const Object& o, ObjectText which) {
  switch (which) {
    case ObjectText::kBoth: return o.both_pos;
    case ObjectText::kState0: return o.state0_pos;
    case ObjectText::kState1: return o.state1_pos;
  }
  return o.pos;
}

// The offsets keep the three texts of an object apart within one section: object 12 has entry 12
// for state 0, 112 for state 1 and 212 for the text of both.
int EntryOf(const Object& o, ObjectText which) {
  switch (which) {
    case ObjectText::kBoth: return 200 + o.number;
    case ObjectText::kState0: return o.number;
    case ObjectText::kState1: return 100 + o.number;
  }
  return 0;
}

}  // namespace

bool BeginsLate(const TextLines& text) {
  // std::all_of is true for an empty range, so a text without lines has to be ruled out first.
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](const std::string& line) {
           return !line.empty() && line[0] == ' ';
         });
}

std::string DataFileOf(const Cave& cave, std::vector<SourcePos>* places) {
  // Record only appends, so entries left from an earlier use would shift every place.
  if (places != nullptr) places->clear();
  FileWriter out(places);
  for (int section : cave.sections) {
    out.Record(I7(section));
    switch (section) {
      case kMessageSection:
        for (int i : cave.message_order) {
          const Message& m = cave.messages[static_cast<std::size_t>(i)];
          out.Text(m.number, m.text, m.pos);
        }
        break;
      case kLongSection:
        for (int i : cave.long_order) {
          const Location& l = cave.locations[static_cast<std::size_t>(i)];
          out.Text(l.number, l.long_text, l.long_pos);
        }
        break;
      case kShortSection:
        for (int i : cave.short_order) {
          const Location& l = cave.locations[static_cast<std::size_t>(i)];
          out.Text(l.number, l.short_text, l.short_pos);
        }
        break;
      case kObjectSection:
        for (const ObjectEntry& e : cave.object_order) {
          const Object& o = cave.objects[static_cast<std::size_t>(e.object)];
          out.Text(EntryOf(o, e.text), TextOf(o, e.text), PosOf(o, e.text));
        }
        break;
      case kWordSection:
        for (const WordRecord& w : cave.vocabulary) {
          out.Record(I7(w.code) + w.word, w.pos);
        }
        break;
      case kTravelSection:
        for (int i : cave.travel_order) {
          out.Travel(cave.locations[static_cast<std::size_t>(i)],
                     cave.padded_travel);
        }
        break;
      default: break;
    }
    out.Record(I7(kSectionEnd));
  }
  out.Record(I7(kEndSection));
  return out.Done();
}

}  // namespace cueva::tools
