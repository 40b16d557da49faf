// SPDX-License-Identifier: MIT
#include "tools/lib/cave_model.h"

#include <algorithm>
#include <cstdio>

#include "database/loader.h"

namespace cueva::tools {

namespace {

constexpr std::size_t kMotionsPerRecord = 10;

std::string I7(int value) {
  char field[16];
  std::snprintf(field, sizeof field, "%7d", value);
  return field;
}

void Record(std::string& out, const std::string& text) {
  out += text;
  out += '\n';
}

void Text(std::string& out, int entry, const TextLines& lines) {
  for (const std::string& line : lines) Record(out, I7(entry) + line);
}

const TextLines& TextOf(const Object& o, ObjectText which) {
  switch (which) {
    case ObjectText::kBoth: return o.both;
    case ObjectText::kState0: return o.state0;
    case ObjectText::kState1: return o.state1;
  }
  return o.both;
}

int EntryOf(const Object& o, ObjectText which) {
  switch (which) {
    case ObjectText::kBoth: return 200 + o.number;
    case ObjectText::kState0: return o.number;
    case ObjectText::kState1: return 100 + o.number;
  }
  return 0;
}

void Travel(std::string& out, const Location& loc, bool padded) {
  for (const Passage& p : loc.passages) {
    for (std::size_t first = 0; first < p.motions.size();
         first += kMotionsPerRecord) {
      std::size_t last = std::min(first + kMotionsPerRecord, p.motions.size());
      std::string record = I7(loc.number) + I7(p.destination);
      for (std::size_t i = first; i < last; ++i) record += I7(p.motions[i]);
      if (padded) {
        for (std::size_t i = last - first; i < kMotionsPerRecord; ++i) {
          record += I7(0);
        }
      }
      Record(out, record);
    }
  }
}

}  // namespace

std::string DataFileOf(const Cave& cave) {
  std::string out;
  for (int section : cave.sections) {
    Record(out, I7(section));
    switch (section) {
      case kMessageSection:
        for (int i : cave.message_order) {
          const Message& m = cave.messages[static_cast<std::size_t>(i)];
          Text(out, m.number, m.text);
        }
        break;
      case kLongSection:
        for (int i : cave.long_order) {
          const Location& l = cave.locations[static_cast<std::size_t>(i)];
          Text(out, l.number, l.long_text);
        }
        break;
      case kShortSection:
        for (int i : cave.short_order) {
          const Location& l = cave.locations[static_cast<std::size_t>(i)];
          Text(out, l.number, l.short_text);
        }
        break;
      case kObjectSection:
        for (const ObjectEntry& e : cave.object_order) {
          const Object& o = cave.objects[static_cast<std::size_t>(e.object)];
          Text(out, EntryOf(o, e.text), TextOf(o, e.text));
        }
        break;
      case kWordSection:
        for (const WordRecord& w : cave.vocabulary) {
          Record(out, I7(w.code) + w.word);
        }
        break;
      case kTravelSection:
        for (int i : cave.travel_order) {
          Travel(out, cave.locations[static_cast<std::size_t>(i)],
                 cave.padded_travel);
        }
        break;
      default: break;
    }
    Record(out, I7(kSectionEnd));
  }
  Record(out, I7(kEndSection));
  return out;
}

}  // namespace cueva::tools
