// SPDX-License-Identifier: MIT
#include "tools/map/cave_map.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <string_view>

#include "database/travel.h"
#include "engine/roles.h"
#include "tools/lib/code_page.h"
#include "tools/lib/reachability.h"
#include "tools/lib/role_names.h"
#include "world/tables.h"

namespace cueva::tools {

namespace {

constexpr std::size_t kLabelWidth = 32;  // characters of a description shown

// The text as a DOT string: quotes and backslashes escaped, a line feed
// written as DOT's line break, other control bytes shown as '?', the code
// page turned into UTF-8.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c == 0x7F) {
      out += '?';
    } else if (c >= 0x80) {
      out += Utf8Of(std::string_view(&ch, 1));
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

// A node's name: a letter and a number.
std::string Name(char letter, int number) {
  return letter + std::to_string(number);
}

std::string Node(int loc) { return Name('L', loc); }

std::string Description(const TextStore& text, int loc) {
  int k = text.roomshort[loc] != 0 ? text.roomshort[loc] : text.roomlong[loc];
  std::string line = FirstLine(text, k);
  std::size_t first = line.find_first_not_of(' ');
  line = first == std::string::npos ? "" : line.substr(first);
  if (line.size() > kLabelWidth) line = line.substr(0, kLabelWidth) + "...";
  return line;
}

// A motion as an edge names it: its words; "any" for ANY, "motion N" for
// one without words.
std::string EdgeLabel(const CaveFile& cave, int motion) {
  if (motion == kAnyMotion) return "any";
  std::string words = MotionWords(cave, motion);
  return words.empty() ? "motion " + std::to_string(motion) : words;
}

// The objects that start at `loc` and that the cave describes or names, each
// by its number and its role name or its first word.
std::string Objects(const CaveFile& cave, int loc) {
  const Database& db = *cave.db;
  std::string out;
  for (int obj = 1; obj <= kObjects; ++obj) {
    if (iplt[static_cast<std::size_t>(obj)] != loc) continue;
    std::string word;
    for (int i = 1; i <= cave.words && word.empty(); ++i) {
      if (db.vcode[i] == EncodeWordCode(kObjectClass, obj)) {
        word = Trimmed(db.vword[i]);
      }
    }
    bool described =
        db.text.objtext[obj] != 0 || db.text.objtext[ObjectText(obj, 1)] != 0;
    if (word.empty() && !described) continue;
    std::string name = ObjectName(obj);
    if (name.empty()) name = word;
    out += (out.empty() ? "" : ", ") + std::to_string(obj) +
           (name.empty() ? "" : " " + name);
  }
  return out;
}

// What the map shows: the start, every location with a description, a
// passage or a place on the dwarves' route, and every one a passage leads
// to; the computed destinations that the passages lead to.
struct Shown {
  std::bitset<kLocations + 1> locations;
  std::bitset<kLastComputed + 1> computed;
};

Shown WhatIsShown(const CaveFile& cave) {
  const Database& db = *cave.db;
  const TextStore& text = db.text;
  Shown shown;
  shown.locations[kStartLocation] = true;
  for (int loc = 1; loc < kLocations; ++loc) {
    if (text.roomlong[loc] || text.roomshort[loc] || db.trvfirst[loc] ||
        OnRoute(loc)) {
      shown.locations[static_cast<std::size_t>(loc)] = true;
    }
  }
  for (int place = 1; place < kTravel; ++place) {
    if (cave.entry_line[static_cast<std::size_t>(place)] == 0) continue;
    int destination = EntryAt(db, place).destination;
    if (FindComputed(destination)) {
      shown.computed[static_cast<std::size_t>(destination)] = true;
    }
    for (int to : LeadsTo(destination)) {
      if (to >= 1 && to < kLocations) {
        shown.locations[static_cast<std::size_t>(to)] = true;
      }
    }
  }
  return shown;
}

// The graph's opening: its legend and the looks of its nodes and edges.
std::string Header(const MapOptions& options) {
  return "digraph cueva {\n"
         "  graph [fontname=\"Helvetica\", fontsize=10, labelloc=b, label="
         "\"Boxes are locations: grey where dark, dashed where the player is "
         "moved on at once; red: the dwarves' route; diamonds: computed "
         "destinations; under a description, the objects that start there" +
         std::string(options.self_loops
                         ? ""
                         : "; passages back to their own location are left "
                           "out") +
         "\"];\n"
         "  node [shape=box, style=rounded, fontname=\"Helvetica\", "
         "fontsize=10];\n"
         "  edge [fontname=\"Helvetica\", fontsize=8];\n";
}

// A node for each location shown: its number, description and objects,
// drawn as dark, forced or on the route.
std::string LocationNodes(const CaveFile& cave, const Shown& shown) {
  std::string out;
  for (int loc = 1; loc < kLocations; ++loc) {
    if (!shown.locations[static_cast<std::size_t>(loc)]) continue;
    std::string label = std::to_string(loc);
    std::string description = Description(cave.db->text, loc);
    if (!description.empty()) label += "\n" + description;
    std::string objects = Objects(cave, loc);
    if (!objects.empty()) label += "\n" + objects;
    out += "  " + Node(loc) + " [label=" + Quoted(label);
    if (IsForced(loc)) {
      out += ", style=\"rounded,dashed\"";
    } else if (loc > kLastLitLocation) {
      out += ", style=\"rounded,filled\", fillcolor=gray88";
    }
    if (OnRoute(loc)) out += ", color=red, penwidth=2";
    out += "];\n";
  }
  return out;
}

// A diamond for each computed destination shown, with a dashed edge to each
// location it can lead to.
std::string ComputedNodes(const Shown& shown) {
  std::string out;
  for (const ComputedDestination& c : kComputed) {
    if (!shown.computed[static_cast<std::size_t>(c.number)]) continue;
    std::string node = Name('C', c.number);
    out += "  " + node + " [shape=diamond, style=solid, label=" +
           Quoted(std::to_string(c.number)) + "];\n";
    for (std::size_t i = 0; i < c.leads_to.size() && c.leads_to[i] != 0; ++i) {
      out += "  " + node + " -> " + Node(c.leads_to[i]) +
             " [style=dashed, label=" + Quoted(c.when[i]) + "];\n";
    }
  }
  return out;
}

// One edge for all the passages from `loc` to one place, labelled with the
// words of each.
std::string PassageEdges(const CaveFile& cave, int loc,
                         const MapOptions& options) {
  std::vector<std::pair<std::string, std::vector<std::string>>> edges;
  for (TravelEntry e : TravelList(*cave.db, loc)) {
    if (e.destination == loc && !options.self_loops) continue;
    std::string to = FindComputed(e.destination) ? Name('C', e.destination)
                                                 : Node(e.destination);
    auto edge = std::find_if(edges.begin(), edges.end(),
                             [&](const auto& x) { return x.first == to; });
    if (edge == edges.end()) {
      edges.push_back({to, {}});
      edge = edges.end() - 1;
    }
    std::string label = EdgeLabel(cave, e.motion);
    if (std::find(edge->second.begin(), edge->second.end(), label) ==
        edge->second.end()) {
      edge->second.push_back(label);
    }
  }
  std::string out;
  for (const auto& [to, labels] : edges) {
    std::string label;
    for (const std::string& l : labels)
      label += (label.empty() ? "" : ", ") + l;
    out += "  " + Node(loc) + " -> " + to + " [label=" + Quoted(label) + "];\n";
  }
  return out;
}

// The route, position by position, drawn without moving the locations
// about.
std::string RouteEdges() {
  std::string out;
  for (std::size_t p = 1; p + 1 < dtrav.size(); ++p) {
    int from = dtrav[p];
    int to = dtrav[p + 1];
    if (from < 1 || from >= kLocations || to < 1 || to >= kLocations) continue;
    out += "  " + Node(from) + " -> " + Node(to) +
           " [color=red, style=dotted, constraint=false, arrowsize=0.5];\n";
  }
  return out;
}

}  // namespace

std::string CaveMap(const CaveFile& cave, const MapOptions& options) {
  Shown shown = WhatIsShown(cave);
  std::string out =
      Header(options) + LocationNodes(cave, shown) + ComputedNodes(shown);
  for (int loc = 1; loc < kLocations; ++loc) {
    out += PassageEdges(cave, loc, options);
  }
  return out + RouteEdges() + "}\n";
}

}  // namespace cueva::tools
