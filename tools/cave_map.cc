/*
 * Turns a loaded cave into one string of Graphviz DOT. CaveMap first walks the locations and
 * travel entries to mark which locations and computed destinations occur, then writes the nodes,
 * and last the edges for computed destinations, travel entries and the dwarves' route. Marking has
 * to be finished before anything is written, because a location may be known only as the
 * destination of a later one. Labels stay in code page 850 until Quoted escapes and converts them,
 * so whatever measures or cuts a label must do so before that.
 */
#include "tools/cave_map.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <string_view>

#include "database/travel.h"
#include "engine/roles.h"
#include "world/tables.h"

namespace cueva::tools {

namespace {

constexpr std::size_t kLabelWidth = 32;  // characters of a description shown

// Code page 850, bytes 0x80 to 0xFF.
constexpr auto kCp850 = std::to_array<char32_t>({
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA,
    0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6,
    0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC,
    0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC,
    0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1,
    0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5,
    0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0,
    0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518,
    0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4,
    0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2,
    0x25A0, 0x00A0,
});
// Quoted indexes the table with c - 0x80 for bytes 0x80 to 0xFF, that is 0 to 127, and makes no
// other range check.
static_assert(kCp850.size() == 128);

// Writes one to three bytes and has no four-byte form, so c must lie below 0x10000, as the table's
// entries do. For example 0xE9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The text as a DOT string: quotes and backslashes escaped, a line feed
// written as DOT's line break, other control bytes shown as '?', the code
// page turned into UTF-8.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    // Plain char may be signed; without the cast a byte from 0x80 up could be negative, pass for a
    // control character and never reach the table.
    auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c == 0x7F) {
      out += '?';
    } else if (c >= 0x80) {
      AppendUtf8(out, kCp850[c - 0x80]);
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

// A node's name: a letter and a number.  Appended rather than written
// "L" + std::to_string(n): g++ 12 wrongly reports an overlapping copy
// (-Wrestrict) when it inlines that operator+ in an optimised build.
std::string Name(char letter, int number) {
  std::string name(1, letter);
  name += std::to_string(number);
  return name;
}

// The letter keeps the two kinds of node apart: L for locations and C for computed destinations,
// so equal numbers cannot collide.
std::string Node(int loc) { return Name('L', loc); }

// A text index of 0 means there is no such text. A first line that is only blanks gives "", which
// CaveMap takes as no description.
std::string Description(const TextStore& text, int loc) {
  int k = text.roomshort[loc] != 0 ? text.roomshort[loc] : text.roomlong[loc];
  std::string line = FirstLine(text, k);
  std::size_t first = line.find_first_not_of(' ');
  line = first == std::string::npos ? "" : line.substr(first);
  // The cut is made on code page bytes, one for each character, before Quoted widens them to
  // UTF-8, so it cannot split a character. A line of 40 characters becomes its first 32 and three
  // dots.
  if (line.size() > kLabelWidth) line = line.substr(0, kLabelWidth) + "...";
  return line;
}

std::string MotionLabel(const CaveFile& cave, int motion) {
  if (motion == kAnyMotion) return "any";
  std::string words = MotionWords(cave, motion);
  return words.empty() ? "motion " + std::to_string(motion) : words;
}

}  // namespace

std::string CaveMap(const CaveFile& cave) {
  const Database& db = *cave.db;
  const TextStore& text = db.text;
  // One slot more than the highest number, so that a number is its own index; bitset's operator[]
  // does not check the range.
  std::bitset<kLocations + 1> shown;
  std::bitset<kLastComputed + 1> computed;
  // The start is drawn even if it has no text, no passage and no place on the route.
  shown[kStartLocation] = true;
  for (int loc = 1; loc < kLocations; ++loc) {
    if (text.roomlong[loc] || text.roomshort[loc] || db.trvfirst[loc] ||
        OnRoute(loc)) {
      shown[static_cast<std::size_t>(loc)] = true;
    }
  }
  for (int place = 1; place < kTravel; ++place) {
    // Places without a source line are passed over, so nothing they hold can put a location on the
    // map.
    if (cave.entry_line[static_cast<std::size_t>(place)] == 0) continue;
    int destination = EntryAt(db, place).destination;
    if (const ComputedDestination* c = FindComputed(destination)) {
      computed[static_cast<std::size_t>(destination)] = true;
      for (int to : c->leads_to) {
        // A 0 in leads_to is a filler, not a location.
        if (to != 0) shown[static_cast<std::size_t>(to)] = true;
      }
    } else if (destination >= 1 && destination < kLocations) {
      shown[static_cast<std::size_t>(destination)] = true;
    }
  }

  std::string out =
      "digraph cueva {\n"
      "  graph [fontname=\"Helvetica\", fontsize=10, labelloc=b, label="
      "\"Boxes are locations, dashed where the player is moved on at once; "
      "red: the dwarves' route; diamonds: computed destinations\"];\n"
      "  node [shape=box, style=rounded, fontname=\"Helvetica\", "
      "fontsize=10];\n"
      "  edge [fontname=\"Helvetica\", fontsize=8];\n";
  for (int loc = 1; loc < kLocations; ++loc) {
    if (!shown[static_cast<std::size_t>(loc)]) continue;
    std::string label = std::to_string(loc);
    std::string description = Description(text, loc);
    // This is a real line feed, which Quoted turns into DOT's line break, putting the number above
    // the description.
    if (!description.empty()) label += "\n" + description;
    out += "  " + Node(loc) + " [label=" + Quoted(label);
    // A node's own style replaces the default given for all nodes, so "rounded" has to be repeated
    // here.
    if (IsForced(loc)) out += ", style=\"rounded,dashed\"";
    if (OnRoute(loc)) out += ", color=red, penwidth=2";
    out += "];\n";
  }
  for (const ComputedDestination& c : kComputed) {
    if (!computed[static_cast<std::size_t>(c.number)]) continue;
    std::string node = Name('C', c.number);
    out += "  " + node + " [shape=diamond, style=solid, label=" +
           Quoted(std::to_string(c.number)) + "];\n";
    // The first 0 ends the list, and the size check ends a list that fills the array; when[i]
    // labels the edge to leads_to[i].
    for (std::size_t i = 0; i < c.leads_to.size() && c.leads_to[i] != 0; ++i) {
      out += "  " + node + " -> " + Node(c.leads_to[i]) +
             " [style=dashed, label=" + Quoted(c.when[i]) + "];\n";
    }
  }
  for (int loc = 1; loc < kLocations; ++loc) {
    for (TravelEntry e : TravelList(db, loc)) {
      // The same FindComputed test as in the marking pass, so an entry's edge ends at the diamond
      // drawn for its destination.
      std::string to = FindComputed(e.destination) ? Name('C', e.destination)
                                                   : Node(e.destination);
      out += "  " + Node(loc) + " -> " + to +
             " [label=" + Quoted(MotionLabel(cave, e.motion)) + "];\n";
    }
  }
  // The route, position by position, without moving the locations about.
  for (std::size_t p = 1; p + 1 < dtrav.size(); ++p) {
    int from = dtrav[p];
    int to = dtrav[p + 1];
    // A position that holds no location number breaks the chain here; its neighbours are not
    // joined across it.
    if (from < 1 || from >= kLocations || to < 1 || to >= kLocations) continue;
    out += "  " + Node(from) + " -> " + Node(to) +
           " [color=red, style=dotted, constraint=false, arrowsize=0.5];\n";
  }
  out += "}\n";
  return out;
}

}  // namespace cueva::tools
