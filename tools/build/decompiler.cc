// SPDX-License-Identifier: MIT
#include "tools/build/decompiler.h"

#include <algorithm>
#include <map>
#include <set>

#include "database/travel.h"
#include "engine/roles.h"
#include "tools/build/source_rules.h"
#include "tools/lib/cave_file.h"
#include "tools/lib/code_page.h"
#include "tools/lib/role_names.h"

namespace cueva::tools {

namespace {

// What the loader told of each record, for what the tables do not keep: the
// order of the records and which travel entries came in one record.
class Recorder final : public LoadListener {
 public:
  struct Travel {
    int first;
    int count;
    long line;
  };

  // The section a section number stands for: any number that is not one of
  // the others is read as short descriptions.
  static int Kind(int section) {
    bool known = section >= kLongSection && section <= kMessageSection;
    return known ? section : kShortSection;
  }

  void Section(int section, long /*line*/) override {
    int kind = Kind(section);
    if (section != kEndSection &&
        std::find(sections.begin(), sections.end(), kind) == sections.end()) {
      sections.push_back(kind);
    }
    if (section == kTravelSection) {
      after_travel_ = true;
      next_line_ = 1;
    }
  }
  void TextLine(int /*section*/, int /*entry*/, int store_line,
                bool /*continues*/, long line) override {
    Into(store_line, line);
    if (!after_travel_) before_travel_ = store_line;
    next_line_ = store_line + 1;
  }
  // A text section's end record is read into the next free line of the
  // store, and its bytes stay there.
  void SectionEnd(int section, long line) override {
    if (section != kTravelSection && section != kWordSection &&
        next_line_ <= kTextLines) {
      Into(next_line_, line);
    }
  }
  void TravelRecord(const int (&/*fields*/)[12], int first, int count,
                    bool /*extends*/, long line) override {
    if (count > 0) travel.push_back({first, count, line});
    next_line_ = first + count;  // the travel table is filled by the same count
  }
  void Problem(LoadProblem problem, const std::string& what,
               long line) override {
    if (problem == LoadProblem::kTextStoreFull) full_line = line;
    if (problem == LoadProblem::kTextStoreFull ||
        problem == LoadProblem::kVocabularyFull) {
      return;  // loading ends there, as after "go"
    }
    if (error.empty()) error = std::to_string(line) + ": " + what;
  }
  void ReadFailed(ReadResult /*failure*/, const InLayout& /*layout*/,
                  long line) override {
    if (error.empty()) {
      error = std::to_string(line) + ": the game cannot read this record";
    }
  }

  std::vector<int> sections;  // in file order, odd numbers as kShortSection
  std::vector<Travel> travel;
  std::string error;
  // The file line whose bytes each line of the text store holds; 0: none.
  std::array<long, kTextLines + 1> text_line{};
  // The line of the first record after the travel section read into a line
  // of the store that texts before it hold; 0: none.
  long over_earlier_line = 0;
  // The line whose text filled the store's last line, 0: none.
  long full_line = 0;

 private:
  // The record on file line `line` is read into line `store_line`.
  void Into(int store_line, long line) {
    text_line[static_cast<std::size_t>(store_line)] = line;
    if (after_travel_ && store_line <= before_travel_ &&
        over_earlier_line == 0) {
      over_earlier_line = line;
    }
  }

  int next_line_ = 1;  // the next free line of the store
  bool after_travel_ = false;
  int before_travel_ = 0;  // the last line stored before the travel section
};

// The lines of the entry at line k of the store, as the game prints them;
// *changed when one had to be cut or left out to be written back, and
// *ends_in_cr the line of the store of the first one that ends in a
// carriage return once cut (0: none).
TextLines Entry(const TextStore& t, int k, bool* changed, int* ends_in_cr) {
  TextLines lines;
  *ends_in_cr = 0;
  for (; k > 0 && k <= kTextLines; ++k) {
    std::string line(t.txtbuf[k].data(), static_cast<std::size_t>(t.txtlen[k]));
    std::size_t last = line.find_last_not_of(' ');
    if (last + 1 != line.size()) *changed = true;
    if (last != std::string::npos) lines.push_back(line.substr(0, last + 1));
    if (*ends_in_cr == 0 && !lines.empty() && lines.back().ends_with('\r')) {
      *ends_in_cr = k;
    }
    if (t.txtmore[k] == 0) break;
  }
  return lines;
}

// Names unique within their kind, made from a word of the cave where there
// is one.
class Names {
 public:
  explicit Names(std::set<std::string> taken) : taken_(std::move(taken)) {}

  // `base` as a name: letters, digits and '_', no accents; made unique.
  std::string Make(std::string_view base, bool lower) {
    std::string name;
    for (char c : PlainSpelling(base)) {
      if (lower)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
      bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      bool digit = c >= '0' && c <= '9';
      if (letter || c == '_' || (digit && !name.empty())) name += c;
    }
    if (name.empty()) name = lower ? "x" : "X";
    std::string unique = name;
    for (int n = 2; taken_.count(unique) != 0; ++n) {
      unique = name + "_" + std::to_string(n);
    }
    taken_.insert(unique);
    return unique;
  }

  void Take(const std::string& name) { taken_.insert(name); }

 private:
  std::set<std::string> taken_;
};

// The words of a text in plain capitals, in order: the runs of letters,
// accents taken off.  With `clause`, those before the first mark that ends
// a clause.
std::vector<std::string> PlainWords(const TextLines& text, bool clause) {
  std::vector<std::string> words;
  std::string word;
  for (const std::string& line : text) {
    for (char c : line + " ") {
      char plain = UpperCase(PlainLetter(c));
      if (plain >= 'A' && plain <= 'Z') {
        word += plain;
        continue;
      }
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (clause && std::string_view(".,;:!?").find(c) != std::string::npos) {
        return words;
      }
    }
  }
  return words;
}

// The words that say nothing of a place: articles, prepositions, the verbs
// a description begins with.
bool Filler(std::string_view word) {
  static const std::set<std::string_view> kFiller = {
      "A",      "AL",     "ANTE",  "BAJO",   "CERCA", "CON",     "CUANTO",
      "CONTRA", "CUANDO", "DE",    "DEBAJO", "DEL",   "DELANTE", "DENTRO",
      "DESDE",  "DETRAS", "E",     "EL",     "EN",    "ENCIMA",  "ENTRE",
      "ES",     "ESTA",   "ESTAN", "ESTAS",  "ESTOY", "FRENTE",  "FUERA",
      "HA",     "HACIA",  "HAS",   "HASTA",  "HAY",   "JUNTO",   "LA",
      "LAS",    "LO",     "LOS",   "MUY",    "O",     "PARA",    "POR",
      "QUE",    "SE",     "SOBRE", "SU",     "SUS",   "TE",      "TRAS",
      "TU",     "TUS",    "U",     "UN",     "UNA",   "UNAS",    "UNOS",
      "Y",      "YA",
  };
  return word.size() < 2 || kFiller.count(word) != 0;
}

// A location's name from its short description, else its long one: the
// first two words that say something of the place, before the first mark
// that ends a clause ("ESTÁS JUNTO AL MOLINO VIEJO." is molino_viejo);
// "" when there are none.  A long description, which a forced location
// has alone, tells rather what the player does ("TE SIENTAS EN EL TOBOGÁN
// Y TE DEJAS CAER"): its first word that ends in S is taken for that verb
// and left out, and one word named (tobogan).
std::string PlaceName(const TextLines& short_text, const TextLines& long_text) {
  bool from_long = short_text.empty();
  int most = from_long ? 1 : 2;
  bool first = true;
  std::string name;
  int words = 0;
  for (const std::string& w :
       PlainWords(from_long ? long_text : short_text, true)) {
    if (Filler(w) || words == most) continue;
    bool verb = from_long && first && w.ends_with('S');
    first = false;
    if (verb) continue;
    name += (words++ == 0 ? "" : "_") + w;
  }
  return name;
}

// An object's name: the longest word of its texts that one of its
// vocabulary words, five letters, begins (CANDI gives CANDIL); else its
// first word; else the longest word of its texts; "" without either.
std::string ThingName(const std::vector<std::string>& vocabulary,
                      const std::vector<const TextLines*>& texts) {
  std::string found, longest;
  for (const TextLines* t : texts) {
    for (const std::string& w : PlainWords(*t, false)) {
      if (!Filler(w) && w.size() > longest.size()) longest = w;
      for (const std::string& v : vocabulary) {
        std::string plain = PlainSpelling(v);
        if (!plain.empty() && w.starts_with(plain) && w.size() > found.size()) {
          found = w;
        }
      }
    }
  }
  if (!found.empty()) return found;
  return vocabulary.empty() ? longest : vocabulary[0];
}

// The first word of the vocabulary with the code, trailing blanks cut.
std::string FirstWord(const CaveFile& file, int code) {
  for (int i = 1; i <= file.words; ++i) {
    if (file.db->vcode[i] == code) return Trimmed(file.db->vword[i]);
  }
  return "";
}

// The file line of entry n of one of CaveFile's tables of first lines.
template <std::size_t N>
long Line(const std::array<long, N>& lines, int n) {
  return lines[static_cast<std::size_t>(n)];
}

// The indexes of `items`, ordered by the line each one's record begins on;
// those without a line are left out.
template <class Line>
std::vector<int> ByLine(std::size_t count, Line line_of) {
  std::vector<std::pair<long, int>> lines;
  for (std::size_t i = 0; i < count; ++i) {
    long line = line_of(static_cast<int>(i));
    if (line != 0) lines.emplace_back(line, static_cast<int>(i));
  }
  std::sort(lines.begin(), lines.end());
  std::vector<int> order;
  for (const auto& [line, i] : lines) order.push_back(i);
  return order;
}

class Builder {
 public:
  Builder(const CaveFile& file, const Recorder& recorder)
      : file_(file), db_(*file.db), t_(file.db->text), rec_(recorder) {}

  std::vector<std::string> notes;
  // Why the file has no source, as "LINE: what", for the first line that
  // has none; "" when it has one.
  std::string error;

  Cave Build() {
    Vocabulary();
    Messages();
    Locations();
    Objects();
    Motions();
    Sections();
    cave_.padded_travel = Padded();
    return std::move(cave_);
  }

 private:
  // The text at line k of the store, for `what`.
  TextLines Text(int k, const std::string& what) {
    bool changed = false;
    int ends_in_cr = 0;
    TextLines lines = Entry(t_, k, &changed, &ends_in_cr);
    if (ends_in_cr != 0) {
      NoSource(rec_.text_line[static_cast<std::size_t>(ends_in_cr)],
               "a text line");
    }
    if (changed) {
      notes.push_back(what +
                      " has a line that the game prints blank or ending in "
                      "blanks, since a text after the travel section falls on "
                      "it: it is left out, or cut, in the source");
    }
    return lines;
  }

  // The file's order of sections, but where a text section after the travel
  // section falls on lines of the store that the texts before it hold: the
  // texts are as the game prints them, which a source gives only with the
  // travel section after them.
  void Sections() {
    cave_.sections = rec_.sections;
    long entries = TravelEntries(cave_);
    StoreFill fill = FillStore(cave_, entries);
    if (fill.falls_on_earlier) {
      auto travel = std::find(cave_.sections.begin(), cave_.sections.end(),
                              kTravelSection);
      std::rotate(travel, travel + 1, cave_.sections.end());
      notes.push_back(
          "a text section after the travel section falls on lines of the "
          "text store that the texts before it hold: the source puts the "
          "travel section last, with the texts as the game prints them");
      fill = FillStore(cave_, entries);
    }
    if (fill.lines > kTextLines - 2) {
      long line = rec_.full_line != 0 ? rec_.full_line : rec_.over_earlier_line;
      Refuse(line, std::to_string(line) +
                       ": the texts as the game prints them run to line " +
                       std::to_string(fill.lines) +
                       " of the text store, and a source gives " +
                       std::to_string(kTextLines - 2) + " at most");
    }
  }

  // A text line or word that ends in a carriage return reads so only where
  // the record goes on after it, and a data file the compiler writes has
  // the line end right there.
  void NoSource(long line, std::string_view what) {
    Refuse(line, std::to_string(line) + ": " + std::string(what) +
                     " that ends in a carriage return (\\x0D) has no source: "
                     "the compiler writes the line end right after it, and "
                     "the game drops a carriage return there");
  }

  // Keeps `why` as the error, unless one on an earlier line is kept.
  void Refuse(long line, std::string why) {
    if (!error.empty() && line >= error_line_) return;
    error_line_ = line;
    error = std::move(why);
  }

  void Vocabulary() {
    for (int i = 1; i <= file_.words; ++i) {
      cave_.vocabulary.push_back({db_.vcode[i], Trimmed(db_.vword[i]), {}});
      if (cave_.vocabulary.back().word.ends_with('\r')) {
        NoSource(file_.word_line[static_cast<std::size_t>(i)], "a word");
      }
    }
  }

  // The numbers 1 to `most` of class `word_class` that a word of the
  // vocabulary names.
  std::set<int> Worded(int word_class, int most) const {
    std::set<int> worded;
    for (const WordRecord& w : cave_.vocabulary) {
      auto [kind, n] = DecodeWordCode(w.code);
      if (kind == word_class && n >= 1 && n <= most) worded.insert(n);
    }
    return worded;
  }

  // An entry whose lines the game all prints blank is left out (with its
  // note): a message, location or object that has nothing else is none.
  void Messages() {
    std::set<int> worded = Worded(kMessageClass, kMessages);
    std::set<std::string> taken;
    for (int n = 1; n <= kMessages; ++n) {
      if (MessageHasRole(n)) taken.insert(MessageName(n));
    }
    Names names(taken);
    for (int n = 1; n <= kMessages; ++n) {
      TextLines text = Text(t_.msgstart[n], "message " + std::to_string(n));
      if (text.empty() && worded.count(n) == 0) continue;
      std::string name = MessageName(n);
      if (name.empty()) {
        // A message of the cave's own is named after its first word, whole
        // as its text has it, or by its number without one.
        std::vector<std::string> words =
            Words(EncodeWordCode(kMessageClass, n));
        if (words.size() > 1) words.resize(1);
        std::string word = words.empty() ? "" : ThingName(words, {&text});
        name =
            names.Make(word.empty() ? "msg" + std::to_string(n) : word, true);
      }
      cave_.messages.push_back({name, n, std::move(text), {}});
    }
    cave_.message_order = ByLine(cave_.messages.size(), [&](int i) {
      const Message& m = cave_.messages[static_cast<std::size_t>(i)];
      return m.text.empty() ? 0 : Line(file_.message_line, m.number);
    });
  }

  void Locations() {
    std::set<int> numbers;  // those with travel entries or that one leads to
    for (int n = 1; n <= kLocations; ++n) {
      if (db_.trvfirst[n] != 0) numbers.insert(n);
    }
    for (int place = 1; place <= kTravel; ++place) {
      if (file_.entry_line[static_cast<std::size_t>(place)] == 0) continue;
      int d = EntryAt(db_, place).destination;
      if (d >= 1 && d < kLocations) numbers.insert(d);
    }
    std::set<std::string> taken = {"here"};
    for (const ComputedDestination& c : kComputed)
      taken.insert(std::string(c.name));
    Names names(taken);
    std::map<int, int> index;
    for (int n = 1; n <= kLocations; ++n) {
      Location loc;
      std::string what = "location " + std::to_string(n);
      loc.long_text = Text(t_.roomlong[n], "the long description of " + what);
      loc.short_text =
          Text(t_.roomshort[n], "the short description of " + what);
      if (loc.long_text.empty() && loc.short_text.empty() &&
          numbers.count(n) == 0) {
        continue;
      }
      index[n] = static_cast<int>(cave_.locations.size());
      loc.number = n;
      std::string place = PlaceName(loc.short_text, loc.long_text);
      loc.name =
          names.Make(place.empty() ? "loc" + std::to_string(n) : place, true);
      loc.passages = Passages(n);
      cave_.locations.push_back(std::move(loc));
    }
    auto location = [&](int i) -> const Location& {
      return cave_.locations[static_cast<std::size_t>(i)];
    };
    std::size_t count = cave_.locations.size();
    cave_.long_order = ByLine(count, [&](int i) {
      const Location& l = location(i);
      return l.long_text.empty() ? 0 : Line(file_.long_line, l.number);
    });
    cave_.short_order = ByLine(count, [&](int i) {
      const Location& l = location(i);
      return l.short_text.empty() ? 0 : Line(file_.short_line, l.number);
    });
    cave_.travel_order = ByLine(count, [&](int i) {
      int n = location(i).number;
      return n < kLocations && db_.trvfirst[n] != 0
                 ? file_.entry_line[static_cast<std::size_t>(db_.trvfirst[n])]
                 : 0;
    });
  }

  // The record of each travel entry, by its place in trvent.
  int RecordOf(int place) const {
    for (std::size_t r = 0; r < rec_.travel.size(); ++r) {
      const Recorder::Travel& t = rec_.travel[r];
      if (place >= t.first && place < t.first + t.count) {
        return static_cast<int>(r);
      }
    }
    return -1;
  }

  std::vector<Passage> Passages(int loc) const {
    std::vector<Passage> passages;
    if (loc >= kLocations) return passages;
    int record = -2;
    for (TravelEntry e : TravelList(db_, loc)) {
      int r = RecordOf(e.place);
      if (r != record || passages.empty()) {
        // A record of ten motions and the next one to the same destination
        // are written as one passage, which the compiler splits again.
        bool joins =
            !passages.empty() && passages.back().destination == e.destination &&
            passages.back().motions.size() % 10 == 0 && r == record + 1;
        if (!joins) passages.push_back({{}, e.destination, {}});
        record = r;
      }
      passages.back().motions.push_back(e.motion);
    }
    return passages;
  }

  void Objects() {
    std::set<int> worded = Worded(kObjectClass, kObjects);
    Names names({});
    for (int n = 1; n <= kObjects; ++n) {
      Object o;
      int s0 = t_.objtext[n];
      int s1 = n + 100 <= kObjectTexts ? t_.objtext[n + 100] : 0;
      std::string what = "the description of object " + std::to_string(n);
      if (s0 != 0 && s0 == s1) {
        o.both = Text(s0, what);
      } else {
        o.state0 = Text(s0, what + " in state 0");
        o.state1 = Text(s1, what + " in state 1");
      }
      if (o.both.empty() && o.state0.empty() && o.state1.empty() &&
          worded.count(n) == 0) {
        continue;
      }
      o.number = n;
      std::string thing = ThingName(Words(EncodeWordCode(kObjectClass, n)),
                                    {&o.both, &o.state0, &o.state1});
      o.name =
          names.Make(thing.empty() ? "obj" + std::to_string(n) : thing, true);
      cave_.objects.push_back(std::move(o));
    }
    std::vector<std::pair<long, ObjectEntry>> entries;
    for (std::size_t i = 0; i < cave_.objects.size(); ++i) {
      const Object& o = cave_.objects[i];
      int index = static_cast<int>(i);
      // `text` is object text number `slot` (object + 100 x state).
      auto add = [&](const TextLines& text, ObjectText which, int slot) {
        if (text.empty()) return;
        entries.push_back({Line(file_.object_line, slot), {index, which}});
      };
      add(o.both, ObjectText::kBoth, o.number);
      add(o.state0, ObjectText::kState0, o.number);
      add(o.state1, ObjectText::kState1, 100 + o.number);
    }
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [line, entry] : entries)
      cave_.object_order.push_back(entry);
  }

  void Motions() {
    std::set<int> numbers;
    for (const WordRecord& w : cave_.vocabulary) {
      if (w.code >= 0 && DecodeWordCode(w.code).kind == kMotionClass) {
        numbers.insert(w.code);
      }
    }
    for (const Location& l : cave_.locations) {
      for (const Passage& p : l.passages) {
        numbers.insert(p.motions.begin(), p.motions.end());
      }
    }
    std::set<std::string> taken;
    for (const NamedNumber& m : kMotionNames) taken.insert(std::string(m.name));
    Names names(taken);
    for (int n : numbers) {
      std::string name = MotionName(n);
      if (name.empty()) {
        std::string word = FirstWord(file_, n);
        name = names.Make(word.empty() ? "MOTION" + std::to_string(n) : word,
                          false);
      }
      cave_.motions.push_back({name, n, {}});
    }
  }

  // The words of the vocabulary with the code, in order.
  std::vector<std::string> Words(int code) const {
    std::vector<std::string> words;
    for (const WordRecord& w : cave_.vocabulary) {
      if (w.code == code) words.push_back(w.word);
    }
    return words;
  }

  // Whether the travel records are filled out with zeros to twelve fields.
  bool Padded() const {
    std::vector<std::string_view> lines = LinesOf(file_.bytes);
    int padded = 0, short_records = 0;
    for (const Recorder::Travel& t : rec_.travel) {
      if (t.count == 10) continue;
      auto at = static_cast<std::size_t>(t.line);
      std::string_view line =
          at >= 1 && at <= lines.size() ? lines[at - 1] : "";
      if (line.ends_with('\n')) line.remove_suffix(1);
      if (line.ends_with('\r')) line.remove_suffix(1);
      if (line.size() >= 84) {
        ++padded;
      } else {
        ++short_records;
      }
    }
    return padded >= short_records;
  }

  const CaveFile& file_;
  const Database& db_;
  const TextStore& t_;
  const Recorder& rec_;
  Cave cave_;
  long error_line_ = 0;
};

}  // namespace

Decompiled Decompile(const std::string& bytes) {
  Recorder recorder;
  CaveFile file = ReadCave(bytes, &recorder);
  Decompiled out;
  if (!recorder.error.empty() || file.outcome == LoadOutcome::kBroken) {
    out.error = recorder.error.empty() ? "the game cannot load the file"
                                       : recorder.error;
    return out;
  }
  Builder builder(file, recorder);
  Cave cave = builder.Build();
  if (!builder.error.empty()) {
    out.error = builder.error;
    return out;
  }
  out.notes = builder.notes;
  if (TextsHoldSmallLetters(cave)) {
    out.notes.push_back(
        "the texts hold small letters: every text is written as it stands "
        "(texts: as written), those in capitals too, not in small letters");
  }
  out.cave = std::move(cave);
  out.ok = true;
  return out;
}

}  // namespace cueva::tools
