// SPDX-License-Identifier: MIT
#include "tools/solve/names.h"

#include <algorithm>

#include "tools/lib/cave_file.h"
#include "tools/lib/code_page.h"
#include "tools/lib/role_names.h"

namespace cueva::solve {

namespace {

// The first column of a second word from which the game reads its five
// letters whole (getin reads columns 1 to 20), counted from 0.
constexpr std::size_t kLastSecondWordColumn = 15;

// An empty name counts as no name, and looking up with find adds no entry for a number the map
// lacks.
std::string Labelled(const std::map<int, std::string>& names,
                     const std::string& kind, int n) {
  auto it = names.find(n);
  if (it == names.end() || it->second.empty()) {
    return kind + " " + std::to_string(n);
  }
  return it->second + " (" + std::to_string(n) + ")";
}

// The code the game's lookup finds for a word: the code at its first
// place, before the end record; nullopt when it finds none.
std::optional<int> LookUp(const Database& db, const Word& w) {
  // Entries count from 1. The end record is tested before the word, so nothing stored in it or
  // after it can match.
  for (int i = 1; i <= kVocabulary; ++i) {
    if (db.vcode[i] == kVocabularyEnd) return std::nullopt;
    if (db.vword[i] == w) return db.vcode[i];
  }
  return std::nullopt;
}

// Whether a player typing `s` as a word gives the game `code`.
bool TypesAs(const Database& db, const std::string& s, int code) {
  if (s.empty() || s.find(' ') != std::string::npos) return false;
  // This runs on the whole spelling, before the cut, so a lower case letter past the fifth also
  // rules it out.
  if (std::any_of(s.begin(), s.end(), tools::IsLowerCase)) return false;
  Word w = MakeWord(s.substr(0, std::min<std::size_t>(s.size(), 5)));
  if (ReadByEngine(w)) return false;
  // An optional without a value never equals an int, so a word the vocabulary lacks fails here
  // too.
  return LookUp(db, w) == code;
}

}  // namespace

std::string CaveNames::Location(int location) const {
  return Labelled(locations, "location", location);
}
std::string CaveNames::Object(int object) const {
  return Labelled(objects, "object", object);
}
std::string CaveNames::Message(int message) const {
  return Labelled(messages, "message", message);
}

// Names are tried before digits, so a location named "12" wins over location number 12. If two
// locations share a name, the lower number is found, as the map is ordered.
std::optional<int> CaveNames::LocationNamed(std::string_view name) const {
  for (const auto& [number, n] : locations) {
    if (n == name) return number;
  }
  // At most three digits get through, so stoi cannot overflow. The number is not checked against
  // the cave: "999" returns 999, and the caller must check its range.
  if (name.empty() || name.size() > 3 ||
      !std::all_of(name.begin(), name.end(),
                   [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::stoi(std::string(name));
}

CaveNames RoleNames() {
  CaveNames names;
  for (int obj = 1; obj <= kObjects; ++obj) {
    names.objects[obj] = tools::ObjectName(obj);
  }
  for (int m = 1; m <= kMessages; ++m) {
    names.messages[m] = tools::MessageName(m);
  }
  return names;
}

CaveNames NamesOf(const tools::Cave& cave) {
  // Role names go in first and the cave's own are assigned over them, so the objects and messages
  // the cave does not list keep theirs.
  CaveNames names = RoleNames();
  for (const tools::Location& l : cave.locations) {
    names.locations[l.number] = l.name;
  }
  for (const tools::Object& o : cave.objects) names.objects[o.number] = o.name;
  for (const tools::Message& m : cave.messages) {
    names.messages[m.number] = m.name;
  }
  for (const tools::WordRecord& w : cave.vocabulary) {
    if (!w.spelled.empty()) names.spelled[w.code].push_back(w.spelled);
  }
  return names;
}

Spelling::Spelling(const Database& db, const CommandSet& commands,
                   const CaveNames& names)
    : commands_(commands) {
  // One spelling is pushed for each typed word, in the order of words(), because Word() indexes
  // spelled_ by that place.
  for (const TypedWord& typed : commands.words()) {
    std::string chosen = tools::Trimmed(typed.spelling);
    auto it = names.spelled.find(typed.code);
    if (it != names.spelled.end()) {
      for (const std::string& s : it->second) {
        std::string plain = tools::PlainSpelling(s);
        if (TypesAs(db, plain, typed.code)) {
          chosen = plain;
          break;
        }
      }
    }
    spelled_.push_back(chosen);
  }
  for (int c = 0; c < commands.size(); ++c) {
    // `commands_` is a reference, so the command set must outlive this object. If two commands had
    // the same line, the later one would be kept.
    command_of_[commands.commands()[static_cast<std::size_t>(c)].line] = c;
  }
}

std::string Spelling::Line(std::string_view line) const {
  auto it = command_of_.find(line);
  if (it == command_of_.end()) return std::string(line);
  const Command& c = commands_.commands()[static_cast<std::size_t>(it->second)];
  std::string first = Word(c.first);
  if (c.second < 0) return first;
  // The second word begins at column first.size() + 1, counted from 0. A first word of 14 letters
  // puts it at 15, the last column allowed; one of 15 would put it at 16, so the typed spelling is
  // used instead.
  if (first.size() > kLastSecondWordColumn - 1) {
    first = tools::Trimmed(
        commands_.words()[static_cast<std::size_t>(c.first)].spelling);
  }
  return first + " " + Word(c.second);
}

}  // namespace cueva::solve
