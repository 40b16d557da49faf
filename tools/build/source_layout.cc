// SPDX-License-Identifier: MIT
#include "tools/build/source_layout.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "database/database.h"
#include "database/loader.h"
#include "tools/build/source_rules.h"

namespace cueva::tools {

namespace {

// Settles the order in which a numbered cave's records and sections stand, and reports where the
// result exceeds the game's tables. Run first gives each kind of record its default order, then
// lets the source's order lines replace those defaults, then picks the sections, and only then
// measures the tables, since the measuring walks the chosen sections. An order line is taken whole
// or not at all, so a faulty one leaves the order that stood before it. Everything is written into
// the caller's cave, and faults are gathered in the shared error list while the work goes on.
class Layout {
 public:
  Layout(const SourceBlocks& blocks, NumberedCave& numbered,
         SourceErrors& errors)
      : b_(blocks), n_(numbered), cave_(numbered.cave), errors_(errors) {}

  void Run() {
    cave_.padded_travel = b_.padded_travel;
    // The defaults must be in place before the order lines are read: each line is checked against
    // the current order, which serves as the list of entries that exist.
    cave_.message_order = DefaultMessageOrder(cave_);
    cave_.long_order = DefaultLongOrder(cave_);
    cave_.short_order = DefaultShortOrder(cave_);
    cave_.object_order = DefaultObjectOrder(cave_);
    cave_.travel_order = DefaultTravelOrder(cave_);
    for (const OrderDirective& o : b_.orders) Order(o);
    std::vector<int> needed = DefaultSections(cave_);
    // The sections needed are computed even when the source names its own, because SectionsNamed
    // compares the two lists at the end.
    cave_.sections = b_.sections_given ? b_.sections : needed;
    Limits();
    if (b_.sections_given) SectionsNamed(needed);
  }

 private:
  // Reporting does not end the caller's work; a method that must stop after a fault returns by
  // itself.
  void Error(SourcePos pos, std::string text) {
    errors_.Error(pos, std::move(text));
  }

  // ---- The order of the entries ----

  // An order line of messages, long or short descriptions, or travel.
  void Order(const OrderDirective& o) {
    if (o.section == "objects") {
      ObjectOrder(o);
      return;
    }
    // Any section name not matched here falls through to the travel order. Long, short and travel
    // entries are all looked up by location name.
    std::vector<int>* order = o.section == "messages" ? &cave_.message_order
                              : o.section == "long"   ? &cave_.long_order
                              : o.section == "short"  ? &cave_.short_order
                                                      : &cave_.travel_order;
    const std::map<std::string, int>& index =
        o.section == "messages" ? n_.message_of : n_.location_of;
    std::vector<int> given;
    for (const NameRef& n : o.names) {
      auto found = index.find(n.name);
      // A known name is not enough: a location without a short description, say, is in the index
      // but not in the short order, and is refused here.
      if (found == index.end() || std::find(order->begin(), order->end(),
                                            found->second) == order->end()) {
        Error(n.pos,
              "\"" + n.name + "\" has no record in section " + o.section);
        return;
      }
      // Without this test, A A for a section holding A and B would pass the count below and lose
      // B.
      if (std::find(given.begin(), given.end(), found->second) != given.end()) {
        Error(n.pos, "\"" + n.name + "\" is named twice");
        return;
      }
      given.push_back(found->second);
    }
    // The names are distinct and each has an entry, so equal counts mean that the line is a
    // complete reordering. Two names for three entries are reported, and the old order stays.
    if (given.size() != order->size()) {
      Error(o.pos, "the order of section " + o.section + " names " +
                       std::to_string(given.size()) + " of its " +
                       std::to_string(order->size()) + " entries");
      return;
    }
    *order = given;
  }

  // The order line of the objects' texts: NAME for one text for both
  // states, NAME.0 and NAME.1 for the text of each.
  void ObjectOrder(const OrderDirective& o) {
    std::vector<ObjectEntry> given;
    for (const NameRef& n : o.names) {
      std::optional<ObjectEntry> entry = ObjectEntryNamed(n);
      if (!entry) return;
      auto same = [&](const ObjectEntry& e) {
        return e.object == entry->object && e.text == entry->text;
      };
      if (std::any_of(given.begin(), given.end(), same)) {
        Error(n.pos, "\"" + n.name + "\" is named twice");
        return;
      }
      given.push_back(*entry);
    }
    if (given.size() != cave_.object_order.size()) {
      Error(o.pos, "the order of section objects names " +
                       std::to_string(given.size()) + " of its " +
                       std::to_string(cave_.object_order.size()) + " texts");
      return;
    }
    cave_.object_order = given;
  }

  // The text of an object that a name of the order line names; nullopt,
  // reported, when it names none.
  std::optional<ObjectEntry> ObjectEntryNamed(const NameRef& n) {
    std::string name = n.name;
    ObjectText which = ObjectText::kBoth;
    // The suffix is exactly a dot and one character: corona.1 becomes corona with the text of
    // state 1, while corona.x is an error. In corona.10 the last character but one is no dot, so
    // the whole is looked up as a name.
    if (name.size() > 2 && name[name.size() - 2] == '.') {
      char state = name.back();
      name.resize(name.size() - 2);
      which = state == '0' ? ObjectText::kState0 : ObjectText::kState1;
      if (state != '0' && state != '1') {
        Error(n.pos, "\"" + n.name + "\": NAME, NAME.0 or NAME.1");
        return std::nullopt;
      }
    }
    auto found = n_.object_of.find(name);
    auto same = [&](const ObjectEntry& e) {
      return found != n_.object_of.end() && e.object == found->second &&
             e.text == which;
    };
    // The form must match too: an object listed with one text for both states is not found by
    // NAME.0.
    if (std::none_of(cave_.object_order.begin(), cave_.object_order.end(),
                     same)) {
      Error(n.pos, "\"" + n.name + "\" is no text of an object");
      return std::nullopt;
    }
    // Reading the iterator here relies on the test above: an entry can match only when the name
    // was found.
    return ObjectEntry{found->second, which};
  }

  // ---- The sections ----

  // Every section that has records must be named in the sections line.
  void SectionsNamed(const std::vector<int>& needed) {
    // Only missing sections are reported, one error for each; naming a section that has no records
    // is no error here.
    for (int n : needed) {
      if (std::find(b_.sections.begin(), b_.sections.end(), n) !=
          b_.sections.end()) {
        continue;
      }
      for (const SectionName& s : kSectionNames) {
        if (s.number == n) {
          Error(b_.sections_pos, std::string("section ") + s.name +
                                     " has records but is not named here");
        }
      }
    }
  }

  // What the game's tables hold, with the data file's sections in their
  // order (FillStore says how the text store is filled).
  void Limits() {
    long entries = 0;
    // Only the sections listed are measured. If a sections line leaves out travel, the entry count
    // passed on stays 0, and SectionsNamed reports the omission when travel has records.
    for (int section : cave_.sections) {
      if (section == kTravelSection) entries += TravelTableEntries();
      if (section == kWordSection) Words();
    }
    if (n_.texts_full) return;  // reported already
    StoreFill fill = FillStore(cave_, entries);
    // At most one of these two reports is made, the overlap taking precedence over the line count.
    if (fill.falls_on_earlier) {
      Error(b_.WholeCave(),
            "a text section after the travel section falls on lines of the "
            "text store that the texts before it hold: put the travel "
            "section last");
    } else if (fill.lines > kTextLines - 2) {
      Error(b_.WholeCave(), "the cave has " + std::to_string(fill.lines) +
                                " lines of text: the game holds " +
                                std::to_string(kTextLines - 2));
    }
  }

  // The entries of the travel table, reported when the game cannot hold
  // them all.
  long TravelTableEntries() {
    long entries = TravelEntries(cave_);
    // A motion count this high replaces the computed one and is sure to be reported: were kTravel
    // 100, 99 motions would leave the computed count, while 100 would be reported against a limit
    // of 98.
    if (b_.motions_seen > kTravel - 1) entries = b_.motions_seen;
    if (entries > kTravel - 2) {
      Error(b_.WholeCave(), "the cave has " + std::to_string(entries) +
                                " travel entries: the game holds " +
                                std::to_string(kTravel - 2));
    }
    // The count is returned even when it is too high, so that the text store is still measured.
    return entries;
  }

  // The words of the cave, reported when the game cannot hold them all.
  void Words() {
    if (cave_.vocabulary.size() > static_cast<std::size_t>(kVocabulary - 1)) {
      Error(b_.WholeCave(),
            "the cave has " + std::to_string(cave_.vocabulary.size()) +
                " words: the game holds " + std::to_string(kVocabulary - 1));
    }
  }

  const SourceBlocks& b_;
  NumberedCave& n_;
  // Refers to the cave inside n_, so changes made through it are what the caller sees.
  Cave& cave_;
  SourceErrors& errors_;
};

}  // namespace

void LayOutRecords(const SourceBlocks& blocks, NumberedCave& numbered,
                   SourceErrors& errors) {
  Layout(blocks, numbered, errors).Run();
}

}  // namespace cueva::tools
