// SPDX-License-Identifier: MIT
#include "tools/build/source_numbering.h"

#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "console/word.h"
#include "database/database.h"
#include "database/loader.h"
#include "engine/roles.h"
#include "tools/build/source_rules.h"
#include "tools/build/source_texts.h"
#include "tools/lib/code_page.h"
#include "tools/lib/role_names.h"
#include "world/tables.h"

namespace cueva::tools {

namespace {

class Numbering {
 public:
  Numbering(const SourceBlocks& blocks, SourceErrors& errors)
      : b_(blocks),
        errors_(errors),
        texts_(blocks.upper_texts, blocks.WholeCave(), errors) {}

  NumberedCave Run() {
    NumberMessages();
    NumberLocations();
    NumberMotions();
    NumberObjects();
    Texts();
    Vocabulary();
    Passages();
    out_.texts_full = texts_.full();
    return std::move(out_);
  }

 private:
  void Error(SourcePos pos, std::string text) {
    errors_.Error(pos, std::move(text));
  }

  // ---- Numbers ----

  // Gives each item its number, its own or the rule's, and hands it to
  // `add`; reports instead an item left without one, or whose number
  // another item has.
  template <class Source, class Add>
  void Number(const std::vector<Source>& items, Numbered kind, const char* what,
              Add add) {
    std::vector<std::optional<int>> own;
    for (const Source& item : items) own.push_back(item.number);
    std::vector<int> numbers = AssignNumbers(kind, own);
    std::map<int, const Source*> by_number;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Source& item = items[i];
      if (numbers[i] == kNoneLeft) {
        Error(item.name.pos, std::string("no ") + what +
                                 " number is left for " + item.name.name);
        continue;
      }
      if (Unique(by_number, numbers[i], item, what)) add(item, numbers[i]);
    }
  }

  // Notes that `s` has `number`; false, with an error, when another has it.
  template <class Source>
  bool Unique(std::map<int, const Source*>& by_number, int number,
              const Source& s, const char* what) {
    auto [it, fresh] = by_number.emplace(number, &s);
    if (!fresh) {
      Error(s.name.pos, std::string(what) + " number " +
                            std::to_string(number) + " is " +
                            it->second->name.name + "'s already, on line " +
                            std::to_string(it->second->name.pos.line));
    }
    return fresh;
  }

  void NumberMessages() {
    Number(b_.messages, Numbered::kMessage, "message",
           [&](const MessageSource& m, int n) {
             cave().messages.push_back({m.name.name, n, {}, m.name.pos});
             out_.message_of[m.name.name] =
                 static_cast<int>(cave().messages.size() - 1);
             message_source_.push_back(&m);
           });
  }

  void NumberLocations() {
    Number(b_.locations, Numbered::kLocation, "location",
           [&](const LocationSource& loc, int n) {
             Location out;
             out.name = loc.name.name;
             out.number = n;
             out.pos = loc.name.pos;
             out.long_pos = loc.long_text.pos;
             out.short_pos = loc.short_text.pos;
             cave().locations.push_back(std::move(out));
             out_.location_of[loc.name.name] =
                 static_cast<int>(cave().locations.size() - 1);
             location_source_.push_back(&loc);
           });
  }

  void NumberMotions() {
    Number(b_.motions, Numbered::kMotion, "motion",
           [&](const MotionSource& m, int n) {
             cave().motions.push_back({m.name.name, n, m.name.pos});
             motion_of_[m.name.name] = n;
           });
  }

  // Objects have their numbers from the source, by role or number.
  void NumberObjects() {
    std::map<int, const ObjectSource*> by_number;
    for (const ObjectSource& o : b_.objects) {
      if (!Unique(by_number, o.number, o, "object")) continue;
      cave().objects.push_back({o.name.name,
                                o.number,
                                {},
                                {},
                                {},
                                o.name.pos,
                                o.both.pos,
                                o.state0.pos,
                                o.state1.pos});
      out_.object_of[o.name.name] = static_cast<int>(cave().objects.size() - 1);
      object_source_.push_back(&o);
    }
  }

  // ---- Texts ----

  void Texts() {
    for (std::size_t i = 0; i < cave().messages.size(); ++i) {
      cave().messages[i].text = texts_.Compile(message_source_[i]->text, false);
    }
    for (std::size_t i = 0; i < cave().locations.size(); ++i) {
      const LocationSource& loc = *location_source_[i];
      cave().locations[i].long_text = texts_.Compile(loc.long_text, true);
      cave().locations[i].short_text = texts_.Compile(loc.short_text, true);
    }
    for (std::size_t i = 0; i < cave().objects.size(); ++i) {
      const ObjectSource& o = *object_source_[i];
      cave().objects[i].both = texts_.Compile(o.both, true);
      cave().objects[i].state0 = texts_.Compile(o.state0, true);
      cave().objects[i].state1 = texts_.Compile(o.state1, true);
    }
  }

  // ---- The vocabulary ----

  // Each word with its code, and after a word with an accent its plain
  // spelling, unless the code has that word already.
  void Vocabulary() {
    std::set<std::pair<int, std::string>> written;
    for (const VocabularyLine& v : b_.vocabulary) {
      std::optional<int> code = CodeOf(v);
      if (!code) continue;
      for (const WordToken& w : v.words) {
        std::string spelled = w.quoted ? w.bytes : w.full;
        cave().vocabulary.push_back({*code, w.bytes, w.pos, spelled});
        written.insert({*code, w.bytes});
        if (w.quoted || !HasAccent(w.bytes)) continue;
        std::string plain = PlainSpelling(w.bytes);
        if (written.insert({*code, plain}).second) {
          cave().vocabulary.push_back(
              {*code, plain, w.pos, PlainSpelling(spelled)});
        }
      }
    }
  }

  std::optional<int> CodeOf(const VocabularyLine& v) {
    switch (v.kind) {
      case WordsFor::kMotion: return MotionCode(v);
      case WordsFor::kObject: return ObjectCode(v);
      case WordsFor::kMessage: return MessageCode(v);
      case WordsFor::kVerb: return EncodeWordCode(kVerbClass, v.number);
      case WordsFor::kCode: return GivenCode(v);
    }
    return std::nullopt;
  }

  std::optional<int> MotionCode(const VocabularyLine& v) {
    auto m = motion_of_.find(v.name.name);
    if (m == motion_of_.end()) return std::nullopt;  // reported
    if (m->second >= kCodesPerClass && !v.words.empty()) {
      Error(v.name.pos, "motion " + v.name.name + " is numbered " +
                            std::to_string(m->second) +
                            ": a word can carry motions up to 999");
      return std::nullopt;
    }
    return EncodeWordCode(kMotionClass, m->second);
  }

  std::optional<int> ObjectCode(const VocabularyLine& v) {
    auto o = out_.object_of.find(v.name.name);
    if (o == out_.object_of.end()) {
      Error(v.name.pos, "no object named " + v.name.name);
      return std::nullopt;
    }
    return EncodeWordCode(
        kObjectClass,
        cave().objects[static_cast<std::size_t>(o->second)].number);
  }

  // A message of the cave's own, or one the engine speaks by its name.
  std::optional<int> MessageCode(const VocabularyLine& v) {
    auto m = out_.message_of.find(v.name.name);
    if (m != out_.message_of.end()) {
      return EncodeWordCode(
          kMessageClass,
          cave().messages[static_cast<std::size_t>(m->second)].number);
    }
    if (std::optional<int> role = MessageNamed(v.name.name)) {
      return EncodeWordCode(kMessageClass, *role);
    }
    Error(v.name.pos, "no message named " + v.name.name);
    return std::nullopt;
  }

  // A code given as it is, which the game must load.
  std::optional<int> GivenCode(const VocabularyLine& v) {
    if (std::string problem = CheckWordCode(v.number); !problem.empty()) {
      Error(v.pos, "code " + std::to_string(v.number) +
                       ": the game refuses it (" + problem + ")");
      return std::nullopt;
    }
    return v.number;
  }

  // ---- Passages ----

  // The passages of each location, and with `attack: here` one more,
  // ATTACK -> here, at the end of those of a location that is not forced.
  void Passages() {
    for (std::size_t i = 0; i < cave().locations.size(); ++i) {
      Location& loc = cave().locations[i];
      for (const PassageSource& p : location_source_[i]->passages) {
        if (std::optional<Passage> passage = PassageOf(p, loc)) {
          loc.passages.push_back(std::move(*passage));
        }
      }
      if (b_.attack_here && !loc.passages.empty() && !IsForced(loc.number)) {
        loc.passages.push_back({{kAttackMotion}, loc.number, b_.attack_pos});
      }
    }
  }

  // The passage with its motions and destination numbered; nullopt, after
  // its errors, when one of them is wrong.
  std::optional<Passage> PassageOf(const PassageSource& p,
                                   const Location& from) {
    Passage out;
    bool ok = true;
    for (const NameRef& m : p.motions) {
      std::optional<int> number = PassageMotion(m);
      if (!number) {
        ok = false;
        continue;
      }
      if (*number < 1) ok = false;
      out.motions.push_back(*number);
    }
    std::optional<int> dest = Destination(p.destination, from);
    if (!dest || !ok) return std::nullopt;
    if (from.number >= kLocations) {
      Error(p.pos, "location " + from.name + " is numbered " +
                       std::to_string(from.number) +
                       ": only locations 1 to 299 have passages");
      return std::nullopt;
    }
    out.destination = *dest;
    out.pos = p.pos;
    return out;
  }

  // The number of a passage's motion: the motion of that name, or with a
  // role of that name, else the one the player gets by typing it as a word;
  // reported where there is none and where it is 0.
  std::optional<int> PassageMotion(const NameRef& m) {
    auto declared = motion_of_.find(m.name);
    std::optional<int> number = declared != motion_of_.end()
                                    ? std::optional<int>(declared->second)
                                    : MotionNamed(m.name);
    std::string other;  // what the word finds instead of a motion
    if (!number) number = TypedMotion(m.name, &other);
    if (!number) {
      Error(m.pos, "no motion named " + m.name +
                       (other.empty() ? "" : ", and the word finds " + other) +
                       ": the vocabulary declares motions (motion " + m.name +
                       ": WORDS)");
    } else if (*number < 1) {
      Error(m.pos, "motion " + m.name +
                       " is numbered 0: a passage needs a motion from 1 to "
                       "1023");
    }
    return number;
  }

  // The motion that a player who types `name` gets, as the game looks the
  // word up: the first word of the vocabulary that is its first five
  // letters, upper-cased, if that word carries a motion.  nullopt when no
  // word is it, or, with *other saying what, when the word carries
  // something else.
  std::optional<int> TypedMotion(const std::string& name, std::string* other) {
    std::string word;
    for (std::string_view rest = name; !rest.empty();) {
      Utf8Char c = NextUtf8(rest);
      std::optional<char> byte = c.length == 0 ? std::nullopt : Cp850Of(c.code);
      if (!byte) return std::nullopt;
      if (word.size() < Word().size()) {
        word += UpperCase(*byte);
      }
      rest.remove_prefix(c.length);
    }
    for (const WordRecord& w : cave().vocabulary) {
      if (w.word != word) continue;
      auto [kind, n] = DecodeWordCode(w.code);
      if (w.code >= 0 && kind == kMotionClass) return n;
      *other = KindOfCode(kind, n);
      return std::nullopt;
    }
    return std::nullopt;
  }

  // What a word's code gives, for an error: "object candil", "verb TAKE".
  std::string KindOfCode(int kind, int n) const {
    if (kind == kObjectClass) {
      for (const Object& o : out_.cave.objects) {
        if (o.number == n) return "object " + o.name;
      }
      return "object " + std::to_string(n);
    }
    if (kind == kVerbClass) {
      std::string verb = VerbName(n);
      return "verb " + (verb.empty() ? std::to_string(n) : verb);
    }
    for (const Message& m : out_.cave.messages) {
      if (m.number == n) return "message " + m.name;
    }
    return "message " + std::to_string(n);
  }

  std::optional<int> Destination(const NameRef& d, const Location& from) {
    if (d.name == kHere) return from.number;
    if (std::optional<int> computed = ComputedNamed(d.name)) return computed;
    auto l = out_.location_of.find(d.name);
    if (l == out_.location_of.end()) {
      Error(d.pos, "no location named " + d.name);
      return std::nullopt;
    }
    int number = cave().locations[static_cast<std::size_t>(l->second)].number;
    if (number >= kLocations) {
      Error(d.pos, "location " + d.name + " is numbered " +
                       std::to_string(number) +
                       ": passages lead to locations 1 to 299");
      return std::nullopt;
    }
    return number;
  }

  Cave& cave() { return out_.cave; }

  const SourceBlocks& b_;
  SourceErrors& errors_;
  TextCompiler texts_;
  NumberedCave out_;
  std::map<std::string, int> motion_of_;  // the number of each motion
  // The block of each message, location and object of the cave.
  std::vector<const MessageSource*> message_source_;
  std::vector<const LocationSource*> location_source_;
  std::vector<const ObjectSource*> object_source_;
};

}  // namespace

NumberedCave NumberSource(const SourceBlocks& blocks, SourceErrors& errors) {
  return Numbering(blocks, errors).Run();
}

}  // namespace cueva::tools
