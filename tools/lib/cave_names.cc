// SPDX-License-Identifier: MIT
#include "tools/lib/cave_names.h"

#include "database/database.h"
#include "database/loader.h"
#include "tools/lib/role_names.h"
#include "world/tables.h"

namespace cueva::tools {

// Answers what a cave's source calls an engine number and where it declares it, and words the
// labels for reports. The constructor copies names and places into one table per kind, indexed by
// number, so the cave need not outlive the object; it runs DataFileOf only for the places of the
// lines and drops the text. Name and Pos look things up through Find, and the label methods choose
// between the source's name, a role name and the engine's label.
CaveNames::CaveNames(const Cave& cave)
    : from_source_(true),
      locations_(kLocations + 1),
      messages_(kMessages + 1),
      objects_(kObjects + 1),
      motions_(kMaxMotion + 1) {
  auto add = [](std::vector<Declared>& table, int n, const std::string& name,
                SourcePos pos) {
    // A number outside the table is dropped instead of growing it. When two declarations share a
    // number, the later one replaces the earlier.
    if (n < 0 || static_cast<std::size_t>(n) >= table.size()) return;
    table[static_cast<std::size_t>(n)] = {name, pos};
  };
  for (const tools::Location& l : cave.locations) {
    add(locations_, l.number, l.name, l.pos);
  }
  for (const tools::Message& m : cave.messages) {
    add(messages_, m.number, m.name, m.pos);
  }
  for (const tools::Object& o : cave.objects) {
    add(objects_, o.number, o.name, o.pos);
  }
  for (const tools::Motion& m : cave.motions) {
    add(motions_, m.number, m.name, m.pos);
  }
  DataFileOf(cave, &records_);
}

std::string CaveNames::Line(long line) const {
  SourcePos pos = RecordPos(line);
  // A line with no place, such as a section's number, is cited by its number in the data file.
  return "line " + std::to_string(pos.line != 0 ? pos.line : line);
}

SourcePos CaveNames::RecordPos(long line) const {
  if (line < 1 || static_cast<std::size_t>(line) > records_.size()) return {};
  return records_[static_cast<std::size_t>(line - 1)];
}

CaveNames CaveNames::WithoutNumbers() const {
  CaveNames names = *this;
  names.numbers_ = false;
  return names;
}

const CaveNames::Declared& CaveNames::Find(Kind kind, int number) const {
  // Find returns a reference, so the empty declaration for a miss must outlive the call.
  static const Declared kNone;
  const std::vector<Declared>* table = nullptr;
  switch (kind) {
    case Kind::kLocation: table = &locations_; break;
    case Kind::kMessage: table = &messages_; break;
    case Kind::kObject: table = &objects_; break;
    case Kind::kMotion: table = &motions_; break;
  }
  // A default-constructed CaveNames has empty tables, so every lookup in it ends here and the
  // labels fall back to the engine's.
  if (number < 0 || static_cast<std::size_t>(number) >= table->size()) {
    return kNone;
  }
  return (*table)[static_cast<std::size_t>(number)];
}

std::string CaveNames::Name(Kind kind, int number) const {
  return Find(kind, number).name;
}

SourcePos CaveNames::Pos(Kind kind, int number) const {
  return Find(kind, number).pos;
}

std::string CaveNames::Label(const char* word, const std::string& name,
                             int number, const std::string& role,
                             const std::string& engine) const {
  // With a source, an undeclared number that has a role is still written in the source's form;
  // with neither name nor role it gets `engine`.
  std::string called = name;
  // A source names what has a role by the engine's name, declared or not.
  if (from_source_ && called.empty()) called = role;
  if (called.empty()) return engine;
  std::string label = std::string(word) + " " + called;
  return numbers_ ? label + " (" + std::to_string(number) + ")" : label;
}

std::string CaveNames::Location(int location) const {
  return Label("location", Name(Kind::kLocation, location), location, "",
               "location " + std::to_string(location));
}

std::string CaveNames::Message(int message) const {
  return Label("message", Name(Kind::kMessage, message), message,
               tools::MessageName(message), MessageLabel(message));
}

std::string CaveNames::Motion(int motion) const {
  return Label("motion", Name(Kind::kMotion, motion), motion,
               tools::MotionName(motion), MotionLabel(motion));
}

std::string CaveNames::Verb(int verb) const {
  // A Cave holds no verb declarations, so the name is passed empty and the role decides.
  return Label("verb", "", verb, VerbName(verb), VerbLabel(verb));
}

// An object is written after its name as the source writes it after "=":
// by its role, or by its number.
std::string CaveNames::Object(int object) const {
  // Name returns by value; binding the result to a const reference keeps it alive to the end of
  // the method.
  const std::string& name = Name(Kind::kObject, object);
  // Unlike in Label, a role does not stand in for a missing name here.
  if (name.empty()) return ObjectLabel(object);
  std::string role = tools::ObjectName(object);
  std::string label = "object " + name;
  if (!numbers_) return label;
  return label + " (" + (role.empty() ? std::to_string(object) : role) + ")";
}

}  // namespace cueva::tools
