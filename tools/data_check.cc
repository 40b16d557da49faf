/*
 * Checks a game data file in two stages and turns what it finds into a sorted list of errors and
 * warnings. While ReadCave loads the bytes, a listener judges single records, since that takes
 * their order and their spelling in the file. If the load did not break, a second stage works on
 * the loaded world: it gathers the words a command can find, computes from them which locations
 * the player reaches and which travel entries he uses, and bases its later checks on these two
 * results. Both stages write to one shared report, sorted by line at the end.
 */
#include "tools/data_check.h"

#include <algorithm>
#include <bitset>
#include <climits>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "database/loader.h"
#include "engine/messages.h"
#include "engine/roles.h"
#include "tools/cave_file.h"
#include "world/tables.h"
#include "world/world.h"

namespace cueva::tools {

namespace {

constexpr int kMotions = kMaxMotion + 1;  // motion numbers 0-1023
using MotionSet = std::bitset<kMotions>;

std::string Num(long n) { return std::to_string(n); }

// "3, 7 and 9".
std::string List(const std::vector<int>& numbers) {
  std::string out;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) out += i + 1 == numbers.size() ? " and " : ", ";
    out += Num(numbers[i]);
  }
  return out;
}

std::string Trimmed(const Word& w) {
  std::string s(View(w));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The locations a destination of the travel table can lead to.
std::vector<int> Results(int destination) {
  // A computed destination stands for several possible locations, so its nonzero ones are returned
  // and callers treat each as reachable. A destination without a computed rule is its own single
  // result.
  if (const ComputedDestination* c = FindComputed(destination)) {
    std::vector<int> out;
    for (int loc : c->leads_to) {
      if (loc != 0) out.push_back(loc);
    }
    return out;
  }
  return {destination};
}

// A travel entry packs two numbers into one: its absolute value is destination * kMotionModulus +
// motion. The sign belongs to neither number but marks the last entry of a location's list, hence
// the std::abs. For -(5 * kMotionModulus + 3), Motion gives 3 and Destination gives 5.
int Motion(int entry) { return std::abs(entry) % kMotionModulus; }
int Destination(int entry) { return std::abs(entry) / kMotionModulus; }

// The place of the entry that the travel search of `loc` takes for motion
// `m`, or 0 when none matches.
int Select(const Database& db, int loc, int m) {
  // A first place of 0 means the location has no list. The entry is compared before its sign is
  // tested, so the last entry can still match, and the first match wins: with entries for motions
  // 4, kAnyMotion and 6, a search for 6 takes the second one and does not get to the third.
  if (db.trvfirst[loc] == 0) return 0;
  for (int i = db.trvfirst[loc]; i <= kTravel; ++i) {
    int motion = Motion(db.trvent[i]);
    if (motion == kAnyMotion || motion == m) return i;
    if (db.trvent[i] < 0) break;
  }
  return 0;
}

// The places of a location's entries, in order.
std::vector<int> Entries(const Database& db, int loc) {
  // Walks the list with the same start and end rules as Select. The two must stay alike, since
  // UnusedEntries compares the places listed here with those that Select took.
  std::vector<int> out;
  if (db.trvfirst[loc] == 0) return out;
  for (int i = db.trvfirst[loc]; i <= kTravel; ++i) {
    out.push_back(i);
    if (db.trvent[i] < 0) break;
  }
  return out;
}

std::string EntryName(int section, int entry) {
  switch (section) {
    case kMessageSection: return "message " + Num(entry);
    case kObjectSection: return "object description " + Num(entry);
    case kLongSection: return "the long description of location " + Num(entry);
    default: return "the short description of location " + Num(entry);
  }
}

std::string_view RecordName(const InLayout& layout) {
  if (layout.text == kTextLayout.text) return "text record";
  if (layout.text == kTravelLayout.text) return "travel record";
  if (layout.text == kWordLayout.text) return "vocabulary record";
  return "section-number record";
}

// Collects diagnostics.
class Report {
 public:
  void Error(long line, std::string text) { Add(line, true, std::move(text)); }
  void Warning(long line, std::string text) {
    Add(line, false, std::move(text));
  }

  // Moves the result out, so call it once, after the last check. The stable sort keeps diagnostics
  // of one line in the order they were reported.
  CheckResult Done() {
    std::stable_sort(result_.diagnostics.begin(), result_.diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) {
                       return Key(a) < Key(b);
                     });
    return std::move(result_);
  }

 private:
  static long Key(const Diagnostic& d) {
    return d.line == 0 ? LONG_MAX : d.line;
  }

  void Add(long line, bool error, std::string text) {
    result_.diagnostics.push_back({line, error, std::move(text)});
    ++(error ? result_.errors : result_.warnings);
  }

  CheckResult result_;
};

// The file's lines, for what the records do not keep: the whole word as the
// author wrote it, and what follows the section-0 record.
class Lines {
 public:
  // Keeps a reference to the bytes, and Line returns views into them, so the string must outlive
  // this object and stay unchanged.
  explicit Lines(const std::string& bytes) : bytes_(bytes) {
    starts_.push_back(0);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // A line end that closes the file starts no further line: "A\nB\n" gives starts 0 and 2 and
      // a count of 2, the same as "A\nB".
      if (bytes[i] == '\n' && i + 1 < bytes.size()) starts_.push_back(i + 1);
    }
    if (bytes.empty()) starts_.clear();
  }

  long count() const { return static_cast<long>(starts_.size()); }

  std::string_view Line(long line) const {
    if (line < 1 || line > count()) return {};
    std::size_t start = starts_[static_cast<std::size_t>(line - 1)];
    std::size_t end = bytes_.find('\n', start);
    if (end == std::string::npos) end = bytes_.size();
    std::string_view text(bytes_.data() + start, end - start);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    return text;
  }

  // Whether anything but blanks and line ends follows line `line`.
  bool TextAfter(long line) const {
    for (long l = line + 1; l <= count(); ++l) {
      for (char c : Line(l)) {
        if (c != ' ' && c != '\t') return true;
      }
    }
    return false;
  }

 private:
  const std::string& bytes_;
  std::vector<std::size_t> starts_;
};

// The checks of single records, made while the loader reads them.
class RecordChecks final : public LoadListener {
 public:
  RecordChecks(Report& report, const Lines& lines)
      : report_(report), lines_(lines) {}

  bool vocabulary_seen() const { return vocabulary_line_ != 0; }

  void Section(int section, long line) override {
    current_ = section;
    if (section < kEndSection || section > kMessageSection) {
      report_.Warning(line, "section number " + Num(section) +
                                " is read as short descriptions (section 2)");
    }
    if (section == kWordSection) {
      if (vocabulary_seen()) {
        report_.Error(line,
                      "a second vocabulary section: its words are stored from "
                      "place 1 over those of the section on line " +
                          Num(vocabulary_line_));
      }
      vocabulary_line_ = line;
      words_.clear();
    }
    // Two flags, because overlap counts only in a section that follows travel: travel_begun_ stops
    // the raising of filled_before_travel_, and after_travel_section_ turns on the test against
    // it. Clearing overlap_reported_ below allows one overlap error per section.
    if (section == kTravelSection) travel_begun_ = true;
    if (section != kTravelSection && travel_begun_)
      after_travel_section_ = true;
    overlap_reported_ = false;
    if (section == kEndSection && lines_.TextAfter(line)) {
      report_.Warning(line + 1,
                      "lines after the section-0 record are never read");
    }
  }

  void SectionEnd(int /*section*/, long /*line*/) override { current_.reset(); }

  void TextLine(int section, int entry, int store_line, bool continues,
                long line) override {
    auto [table, index] = SlotOf(section, entry);
    Owner owner{store_line, section, entry, line};
    if (!continues) {
      slots_[{table, index}] = owner;
      if (section == kObjectSection) {
        // One object record can fill two places of its index. Both get the same owner, so a later
        // continuation that looks up either place finds the text that took it last.
        if (int second = ObjectTextsOf(entry).second; second != 0) {
          slots_[{table, second}] = owner;
        }
      }
    } else {
      const Owner& first = slots_[{table, index}];
      const Owner& before = lines_of_store_[store_line - 1];
      owner = before;  // the line runs on from the line before it
      owner.line = line;
      if (before.head != first.head) {
        // The insert succeeds once for each slot, so a long misplaced entry gives one error and
        // not one for every line.
        if (reported_.insert({table, index}).second) {
          report_.Error(
              line, EntryName(section, entry) + " goes on here, but " +
                        "the line stored before this one belongs to " +
                        EntryName(before.section, before.entry) + " (line " +
                        Num(before.line) +
                        "): this line is printed with that entry, "
                        "not with " +
                        EntryName(section, entry) + " begun on line " +
                        Num(first.line));
        }
      } else if (first.entry != entry) {
        // The run is unbroken here, but the slot holds another entry number. Slots are keyed by
        // place and not by entry number, so an object entry mapped to a place already claimed
        // replaces its owner.
        if (reported_.insert({table, index}).second) {
          report_.Error(line, EntryName(section, entry) +
                                  " has its place taken by " +
                                  EntryName(first.section, first.entry) +
                                  " (line " + Num(first.line) +
                                  "): this line goes on with that text");
        }
      }
    }
    lines_of_store_[store_line] = owner;

    if (!travel_begun_) {
      filled_before_travel_ = std::max(filled_before_travel_, store_line);
    } else if (after_travel_section_ && store_line <= filled_before_travel_ &&
               !overlap_reported_) {
      overlap_reported_ = true;
      report_.Error(line, "text after the travel section is stored from line " +
                              Num(store_line) + " of the text store, over " +
                              "lines that texts before the travel section fill "
                              "(up to line " +
                              Num(filled_before_travel_) +
                              "): the earlier entries would print the later "
                              "text");
    }
  }

  void TravelRecord(const int (&fields)[12], int /*first*/, int count,
                    bool extends, long line) override {
    int loc = fields[0];
    // Returns before last_location_ is touched, so an empty record does not break up the run of a
    // location's records.
    if (count == 0) {
      report_.Warning(line, "travel record without motions changes nothing");
      return;
    }
    // An extending record joins the list being built, whatever location it names. With records for
    // 5, 7 and again 5, the third would lengthen the list of 7. last_location_ then becomes 5, so
    // further records of 5 right behind it raise no second error.
    if (extends && last_location_ != loc) {
      report_.Error(line, "travel records of location " + Num(loc) +
                              " are not together: this record extends the "
                              "list of location " +
                              Num(last_location_) + " (line " +
                              Num(last_travel_line_) +
                              ") instead of location " + Num(loc) + "'s");
    }
    last_location_ = loc;
    last_travel_line_ = line;
  }

  void WordRecord(int /*place*/, int code, const Word& word,
                  long line) override {
    if (code == kVocabularyEnd) return;
    std::string shown = "\"" + Shown(word, line) + "\"";
    // A code holds the class in its thousands and the number in the rest: 2005 is class 2, number
    // 5. The end code has returned above, since it is no word.
    int kind = code / 1000;
    int number = code % 1000;
    if (kind > kMessageClass) {
      report_.Error(line, "word " + shown + " has code " + Num(code) +
                              ", which is of no class: typing it pauses the "
                              "game with NO NO");
    } else if (kind == kVerbClass && (number < 1 || number > kHighestVerb)) {
      report_.Error(line, "verb word " + shown + " has verb number " +
                              Num(number) +
                              " outside 1 to 16: typing it "
                              "pauses the game with ERROR 5 or OOPS");
    }
    bool lower = std::any_of(word.begin(), word.end(),
                             [](char c) { return c >= 'a' && c <= 'z'; });
    bool blank = word == kBlankWord;
    if (lower) {
      report_.Error(line, "word " + shown +
                              " is not upper case: it can never "
                              "match a command, which is upper-cased");
    } else if (word[0] == ' ' && !blank) {
      report_.Error(line, "word " + shown +
                              " begins with a blank: it can "
                              "never match a command");
    } else if (blank) {
      report_.Warning(line, "blank word: it matches an empty command line");
    }
    // The first word of a spelling stays in the map and later ones are compared with it, because
    // that is the one a command finds. A repeat with the same code changes nothing and is a
    // warning; one with another code can never take effect and is an error.
    auto found = words_.find(word);
    if (found == words_.end()) {
      words_[word] = {code, line};
      return;
    }
    std::string first = "the word on line " + Num(found->second.line);
    // The file may spell a word longer than what was stored. Then both forms are shown, as
    // otherwise the reader could not see why two different spellings count as the same word.
    std::string read_as = Shown(word, line) == Trimmed(word)
                              ? ""
                              : " (read as \"" + Trimmed(word) + "\")";
    if (found->second.code == code) {
      report_.Warning(line, "word " + shown + read_as + " repeats " + first);
    } else {
      report_.Error(line, "word " + shown + read_as + " is the same as " +
                              first + ", which has code " +
                              Num(found->second.code) +
                              ": only that one is ever found");
    }
  }

  void Problem(LoadProblem /*problem*/, const std::string& what,
               long line) override {
    report_.Error(line, what);
  }

  void ReadFailed(ReadResult failure, const InLayout& layout,
                  long line) override {
    std::string where = "before the section-0 record";
    if (current_ && *current_ != kEndSection) {
      where = "inside section " + Num(*current_) + ", before its end record";
    }
    switch (failure) {
      case ReadResult::kUnexpected:
        report_.Error(line, std::string(RecordName(layout)) +
                                " has a character that its integer field "
                                "cannot read: the game ends here with \"fmt: "
                                "read unexpected character\"");
        return;
      case ReadResult::kEndInField:
        if (line > lines_.count()) {
          report_.Error(lines_.count(), "the file ends " + where +
                                            ": the game ends with \"fmt: end "
                                            "of file\"");
        } else {
          report_.Error(line, "the file ends inside this " +
                                  std::string(RecordName(layout)) +
                                  ", which is shorter than its layout " +
                                  std::string(layout.text) +
                                  " and has no line end: the game ends with "
                                  "\"fmt: end of file\"");
        }
        return;
      case ReadResult::kEndAtStart:
        report_.Error(line,
                      "the file ends after this line, which has no line "
                      "end, " +
                          where +
                          ": the game ends with \"read "
                          "start: end of file\"");
        return;
      case ReadResult::kOk:
      case ReadResult::kCantRead:
        report_.Error(line, "the file cannot be read");
        return;
    }
  }

 private:
  // Who holds a line of the text store: the first line of its run, and the
  // entry and file line that stored it.
  struct Owner {
    // Two lines belong to the same run exactly when their heads are equal; 0 is the state of a
    // store line nobody has filled.
    int head = 0;
    int section = 0;
    int entry = 0;
    long line = 0;
  };
  struct Seen {
    int code;
    long line;
  };

  // The index table and place a text record's entry number fills.
  static std::pair<char, int> SlotOf(int section, int entry) {
    switch (section) {
      case kMessageSection: return {'m', entry};
      case kObjectSection: return {'o', ObjectTextsOf(entry).first};
      case kLongSection: return {'l', entry};
      default: return {'s', entry};
    }
  }

  // The word as the author wrote it, up to the first blank after column 8.
  std::string Shown(const Word& word, long line) const {
    std::string_view text = lines_.Line(line);
    std::string shown;
    // The word starts in column 8, which is index 7.
    for (std::size_t col = 7; col < text.size() && text[col] != ' '; ++col) {
      shown += text[col];
    }
    // A blank in front or inside ends the loop early: for a stored word "A B" it yields "A". The
    // stored spelling is longer and is shown instead.
    if (shown.size() < Trimmed(word).size()) shown = Trimmed(word);
    return shown;
  }

  Report& report_;
  const Lines& lines_;
  std::optional<int> current_;  // the section being read; none between them
  long vocabulary_line_ = 0;
  std::map<Word, Seen> words_;  // of the vocabulary section being read
  bool travel_begun_ = false;
  bool after_travel_section_ = false;
  bool overlap_reported_ = false;
  int filled_before_travel_ = 0;
  std::map<std::pair<char, int>, Owner> slots_;
  std::set<std::pair<char, int>> reported_;
  std::array<Owner, kTextLines + 1> lines_of_store_{};
  int last_location_ = 0;
  long last_travel_line_ = 0;
};

// Whether a command can ever find the word at place i: upper case, not
// begun with a blank unless all blank, and not already at an earlier place.
bool Usable(const Database& db, int i) {
  const Word& w = db.vword[i];
  if (std::any_of(w.begin(), w.end(),
                  [](char c) { return c >= 'a' && c <= 'z'; })) {
    return false;
  }
  if (w[0] == ' ' && w != kBlankWord) return false;
  // The first of equal words hides the later ones, so a repeated word offers the player nothing
  // new.
  for (int j = 1; j < i; ++j) {
    if (db.vword[j] == w) return false;
  }
  return true;
}

// What the vocabulary offers the player: the words a command can find.
struct Vocabulary {
  std::bitset<kMotions> motions;  // motion words, by motion number
  std::bitset<kHighestVerb + 1> verbs;
  std::bitset<kObjects + 1> objects;
  bool any_motion = false;
  bool any_object = false;

  explicit Vocabulary(const CaveFile& cave) {
    const Database& db = *cave.db;
    for (int i = 1; i <= cave.words; ++i) {
      if (!Usable(db, i)) continue;
      int kind = db.vcode[i] / 1000;
      int number = db.vcode[i] % 1000;
      if (kind == kMotionClass) {
        motions[static_cast<std::size_t>(number)] = true;
        any_motion = true;
      } else if (kind == kObjectClass) {
        objects[static_cast<std::size_t>(number)] = true;
        any_object = true;
      } else if (kind == kVerbClass && number >= 1 && number <= kHighestVerb) {
        verbs[static_cast<std::size_t>(number)] = true;
      }
    }
  }

  bool Verb(int v) const { return verbs[static_cast<std::size_t>(v)]; }
  bool Object(int o) const {
    return o == 0 ? any_object : objects[static_cast<std::size_t>(o)];
  }
  bool AnyVerb(const std::array<int, 6>& numbers) const {
    return std::any_of(numbers.begin(), numbers.end(),
                       [&](int v) { return v != 0 && Verb(v); });
  }
};

// Where the player can go: the locations he can reach from location 1, and
// by which motions the travel search runs at each.
class Travel {
 public:
  Travel(const CaveFile& cave, const Vocabulary& words)
      : db_(*cave.db), words_(words) {
    // Searches for a fixed point. Passes repeat until one adds no location and no arrival motion;
    // the sets can only grow, so this ends. The final pass runs on the complete sets and records
    // the entries taken, so Taken gives its full answer only once the constructor is done.
    reached_[kStartLocation] = true;
    for (bool changed = true; changed;) changed = Pass(nullptr);
    Pass(&taken_);
  }

  bool Reached(int loc) const {
    return reached_[static_cast<std::size_t>(loc)];
  }
  bool Dwarves() const { return Reached(kArmingLocation); }
  bool Taken(int place) const {
    return taken_[static_cast<std::size_t>(place)];
  }
  // The motions the travel search of `loc` runs with: the player's at a
  // location where commands are read, those that bring him in at a
  // forced-motion location.  Back, look and 67 read no entry and are left
  // out.
  MotionSet Searched(int loc) const {
    if (IsForced(loc)) return arrivals_[static_cast<std::size_t>(loc)];
    MotionSet m = words_.motions;
    m[kBackMotion] = m[kLookMotion] = m[kWhereMotion] = false;
    if (words_.Object(BARRIER)) {
      if (int barrier = BarrierMotion(loc); barrier != 0) m[barrier] = true;
    }
    // This depends on Reached, so a pass that reaches the arming location widens the search at
    // locations already visited. That is one reason why a single pass is not enough.
    if (Dwarves() && words_.Verb(12)) m[kAttackMotion] = true;
    return m;
  }
  // The first entry to take the player to `loc`; 0 when none does.
  int FirstArrival(int loc) const {
    return first_arrival_[static_cast<std::size_t>(loc)];
  }

 private:
  // One pass over the reached locations; true when it reached something
  // new.  With `taken`, notes every entry the searches take.
  bool Pass(std::bitset<kTravel + 1>* taken) {
    bool changed = false;
    for (int loc = 1; loc < kLocations; ++loc) {
      if (!Reached(loc)) continue;
      MotionSet motions = Searched(loc);
      for (int m = 0; m < kMotions; ++m) {
        if (!motions[static_cast<std::size_t>(m)]) continue;
        int place = Select(db_, loc, m);
        if (place == 0) continue;
        if (taken) (*taken)[static_cast<std::size_t>(place)] = true;
        for (int to : Results(Destination(db_.trvent[place]))) {
          auto t = static_cast<std::size_t>(to);
          if (!reached_[t]) {
            reached_[t] = changed = true;
          }
          // Keeps the lowest place in the travel table, not the first one found, so the result
          // does not depend on the order of the passes.
          if (first_arrival_[t] == 0 || place < first_arrival_[t]) {
            first_arrival_[t] = place;
          }
          // A forced-motion location hands the motion on, so a new arrival motion counts as a
          // change even where the location was reached before: it may select another entry there.
          // If forced location 20 is reached by motion 4 first and by motion 6 later, an entry for
          // 6 comes into play only in the later step.
          if (IsForced(to) && !arrivals_[t][static_cast<std::size_t>(m)]) {
            arrivals_[t][static_cast<std::size_t>(m)] = true;
            changed = true;
          }
        }
      }
    }
    return changed;
  }

  const Database& db_;
  const Vocabulary& words_;
  std::bitset<kLocations + 1> reached_;
  std::array<MotionSet, kLocations + 1> arrivals_{};
  std::array<int, kLocations + 1> first_arrival_{};
  std::bitset<kTravel + 1> taken_;
};

// The checks of the world as a whole, once the file is loaded.
class WorldChecks {
 public:
  WorldChecks(const CaveFile& cave, Report& report)
      : cave_(cave),
        db_(*cave.db),
        report_(report),
        words_(cave),
        travel_(cave, words_) {}

  void Run(bool vocabulary_seen) {
    if (!vocabulary_seen) {
      report_.Error(0,
                    "the file has no vocabulary: every command pauses the "
                    "game with ERROR 6");
    }
    MessageWords();
    EngineMessages();
    UnusedMessages();
    Locations();
    ForcedLocations();
    UnusedEntries();
    Objects();
  }

 private:
  // Decides whether play can get to the point where the engine speaks a message, so that an
  // undefined one is reported only if it can be called for. The meaning of numbers changes with
  // need: motion or verb numbers, a location, the two ends of a range, or destinations. A 0 in
  // front means any motion word or, for the dwarves, that no verb is needed.
  bool Holds(const EngineMessage& m) const {
    const Travel& t = travel_;
    switch (m.need) {
      case Need::kAlways: return true;
      case Need::kMotionWord:
        if (m.numbers[0] == 0) return words_.any_motion;
        return std::any_of(m.numbers.begin(), m.numbers.end(), [&](int n) {
          return n != 0 && words_.motions[static_cast<std::size_t>(n)];
        });
      case Need::kVerbWord: return words_.AnyVerb(m.numbers);
      case Need::kVerbAndObject:
        return words_.AnyVerb(m.numbers) && words_.Object(m.object);
      case Need::kVerbAndMotion:
        return words_.AnyVerb(m.numbers) && words_.any_motion;
      case Need::kObjectWord: return words_.Object(m.object);
      case Need::kDwarvesWake:
        return t.Dwarves() && (m.numbers[0] == 0 || words_.AnyVerb(m.numbers));
      case Need::kReachable:
        return t.Reached(m.numbers[0]) && !IsForced(m.numbers[0]);
      case Need::kInTheDark:
        for (int loc = kLastLitLocation + 1; loc < kLocations; ++loc) {
          if (t.Reached(loc) && !IsForced(loc)) return true;
        }
        return false;
      case Need::kWhere:
        if (!words_.motions[kWhereMotion]) return false;
        for (int loc = m.numbers[0]; loc <= m.numbers[1]; ++loc) {
          if (t.Reached(loc) && !IsForced(loc) && db_.trvfirst[loc] != 0) {
            return true;
          }
        }
        return false;
      case Need::kDestination:
        for (int place = 1; place < kTravel; ++place) {
          // An entry that no search takes cannot send the player anywhere, so it does not make the
          // message needed.
          if (!t.Taken(place)) continue;
          int d = Destination(db_.trvent[place]);
          if (std::find(m.numbers.begin(), m.numbers.end(), d) !=
              m.numbers.end()) {
            return true;
          }
        }
        return false;
    }
    return false;
  }

  bool Defined(int message) const {
    return message >= 1 && message <= kMessages &&
           db_.text.msgstart[message] != 0;
  }

  void MessageWords() {
    for (int i = 1; i <= cave_.words; ++i) {
      if (db_.vcode[i] / 1000 != kMessageClass) continue;
      int n = db_.vcode[i] % 1000;
      long line = cave_.word_line[static_cast<std::size_t>(i)];
      std::string word = "\"" + Trimmed(db_.vword[i]) + "\"";
      if (n < 1 || n > kMessages) {
        report_.Error(line, "message word " + word + " speaks message " +
                                Num(n) + ", outside 1 to 100");
      } else if (!Defined(n)) {
        report_.Error(line, "message word " + word + " speaks message " +
                                Num(n) + ", which is not defined");
      }
    }
  }

  void EngineMessages() {
    std::set<int> reported;
    for (const EngineMessage& m : kEngineMessages) {
      if (Defined(m.message) || reported.count(m.message) || !Holds(m))
        continue;
      reported.insert(m.message);
      report_.Error(0, "message " + Num(m.message) +
                           ", which the game speaks " + std::string(m.what) +
                           ", is not defined");
    }
    for (int v = 1; v <= kHighestVerb; ++v) {
      int m = jspkt(v);
      if (m == 0 || !words_.Verb(v) || Defined(m) || reported.count(m))
        continue;
      reported.insert(m);
      report_.Error(0, "message " + Num(m) + ", the default reply of verb " +
                           Num(v) + ", is not defined");
    }
  }

  void UnusedMessages() {
    // Counts each message the engine table lists as used, without asking Holds. The warning is
    // thus kept for messages that neither the engine, a verb nor a word of the file names. A jspkt
    // of 0 sets bit 0, which the last loop does not read.
    std::bitset<kMessages + 1> used;
    for (const EngineMessage& m : kEngineMessages)
      used[static_cast<std::size_t>(m.message)] = true;
    for (int v = 1; v <= kHighestVerb; ++v)
      used[static_cast<std::size_t>(jspkt(v))] = true;
    for (int i = 1; i <= cave_.words; ++i) {
      int n = db_.vcode[i] % 1000;
      if (db_.vcode[i] / 1000 == kMessageClass && n >= 1 && n <= kMessages) {
        used[static_cast<std::size_t>(n)] = true;
      }
    }
    for (int n = 1; n <= kMessages; ++n) {
      if (Defined(n) && !used[static_cast<std::size_t>(n)]) {
        report_.Warning(cave_.message_line[static_cast<std::size_t>(n)],
                        "message " + Num(n) + " is never spoken");
      }
    }
  }

  // The locations to which the engine itself sends the player.
  bool EngineSends(int loc) const {
    if (loc == kStartLocation) return true;
    for (int place = 1; place < kTravel; ++place) {
      if (!travel_.Taken(place)) continue;
      const ComputedDestination* c =
          FindComputed(Destination(db_.trvent[place]));
      if (c && std::find(c->leads_to.begin(), c->leads_to.end(), loc) !=
                   c->leads_to.end()) {
        return true;
      }
    }
    return false;
  }

  // Whether the data file or the engine makes anything of the location.
  bool InWorld(int loc) const {
    if (cave_.LocationLine(loc) != 0 || OnRoute(loc)) return true;
    for (int place = 1; place < kTravel; ++place) {
      if (cave_.entry_line[static_cast<std::size_t>(place)] != 0 &&
          Destination(db_.trvent[place]) == loc) {
        return true;
      }
    }
    return loc == kStartLocation;
  }

  // The line to blame for a location: its own records, else the first entry
  // that leads there.
  long LineOf(int loc) const {
    if (long line = cave_.LocationLine(loc); line != 0) return line;
    int place = travel_.FirstArrival(loc);
    return place == 0 ? 0 : cave_.entry_line[static_cast<std::size_t>(place)];
  }

  void Locations() {
    for (int loc = 1; loc < kLocations; ++loc) {
      if (!travel_.Reached(loc)) {
        // An unreached location is an error on the dwarves' route, a warning if it has records of
        // its own, and passed over in silence if just an entry points to it.
        if (!InWorld(loc)) continue;
        if (OnRoute(loc)) {
          report_.Error(
              LineOf(loc),
              "location " + Num(loc) +
                  " on the dwarves' route cannot be "
                  "reached from location 1" +
                  (loc == kArmingLocation ? ": the dwarves never wake" : ""));
        } else if (cave_.LocationLine(loc) != 0) {
          report_.Warning(
              cave_.LocationLine(loc),
              "location " + Num(loc) + " cannot be reached from location 1");
        }
        continue;
      }
      Described(loc);
      if (!IsForced(loc) && db_.trvfirst[loc] == 0) {
        report_.Warning(LineOf(loc), "location " + Num(loc) +
                                         " has no travel entries: a player "
                                         "who comes there cannot leave");
      }
    }
  }

  void Described(int loc) {
    const TextStore& t = db_.text;
    if (t.roomlong[loc] != 0) return;
    std::string what =
        t.roomshort[loc] != 0
            ? " has a short description but no long one: the first visit "
              "prints nothing"
            : " has no description: nothing is printed there";
    bool engine = EngineSends(loc);
    long line = engine ? cave_.LocationLine(loc) : LineOf(loc);
    if (IsForced(loc) && !engine) {
      report_.Warning(line, "forced-motion location " + Num(loc) + what);
    } else {
      report_.Error(line,
                    "location " + Num(loc) + " can be reached but" + what);
    }
  }

  std::string MotionName(int m) const {
    std::string words = MotionWords(cave_, m);
    return words.empty() ? Num(m) : Num(m) + " (" + words + ")";
  }

  void ForcedLocations() {
    // Filled across the whole loop and reported after it, as several starts and motions can find
    // the same circle. The key is the circle from its lowest location on, the value the motions
    // that run it.
    std::map<std::vector<int>, std::vector<int>> circles;  // locations: motions
    for (int loc : kForcedLocations) {
      if (!travel_.Reached(loc)) continue;
      long line = cave_.travel_line[static_cast<std::size_t>(loc)];
      if (line == 0) line = LineOf(loc);
      if (db_.trvfirst[loc] == 0) {
        report_.Error(line, "forced-motion location " + Num(loc) +
                                " has no travel entries: a player who comes "
                                "there hears message 13 and is left there");
        continue;
      }
      MotionSet arrivals = travel_.Searched(loc);
      std::vector<int> missing;
      for (int m = 0; m < kMotions; ++m) {
        if (!arrivals[static_cast<std::size_t>(m)]) continue;
        if (Select(db_, loc, m) == 0) {
          missing.push_back(m);
        } else {
          FollowChain(loc, m, circles);
        }
      }
      if (!missing.empty()) {
        std::string list;
        for (std::size_t i = 0; i < missing.size() && i < 8; ++i) {
          if (i > 0) list += ", ";
          list += MotionName(missing[i]);
        }
        if (missing.size() > 8)
          list +=
              " and " + Num(static_cast<long>(missing.size() - 8)) + " more";
        report_.Error(line, "forced-motion location " + Num(loc) +
                                " has no entry for motion " + list +
                                ", by which the player can arrive: he gets the "
                                "failure reply and is left there (an entry "
                                "with motion 1 takes every motion)");
      }
    }
    for (const auto& [locations, motions] : circles) {
      std::string path;
      for (int loc : locations) path += Num(loc) + " -> ";
      path += Num(locations.front());
      std::vector<int> shown = motions;
      if (shown.size() > 5) shown.resize(5);
      std::string by = "motion " + List(shown);
      if (motions.size() > 5) {
        by += " and " + Num(static_cast<long>(motions.size() - 5)) + " more";
      }
      long line =
          cave_.travel_line[static_cast<std::size_t>(locations.front())];
      report_.Error(line,
                    "forced moves go round in a circle without a command "
                    "read: " +
                        path + ", by " + by);
    }
  }

  // Follows the forced moves by motion `m` from forced-motion location
  // `start` and notes each circle it can run into.  The motion stays the
  // same all along a chain.
  void FollowChain(
      int start, int m,
      std::map<std::vector<int>, std::vector<int>>& circles) const {
    std::vector<int> path{start};
    Walk(path, m, circles);
  }

  void Walk(std::vector<int>& path, int m,
            std::map<std::vector<int>, std::vector<int>>& circles) const {
    // Depth-first search over the forced moves: path holds the locations from the start to the
    // present one, and a computed destination can branch. A location already on the path is not
    // entered again, so the recursion ends.
    int place = Select(db_, path.back(), m);
    if (place == 0) return;
    for (int to : Results(Destination(db_.trvent[place]))) {
      if (!IsForced(to)) continue;
      auto seen = std::find(path.begin(), path.end(), to);
      if (seen != path.end()) {
        // With moves 3 -> 7 -> 9 -> 7, the walk from 3 comes back to 7, not to 3. Nothing is lost
        // by skipping it: Pass noted the same motion as an arrival at 7, so 7 gets a walk of its
        // own.
        if (seen != path.begin()) continue;  // found from its own start
        // Begin the circle at its lowest location, so that it is noted once.
        std::vector<int> circle(path.begin(), path.end());
        // From 9 the path is 9, 7 and from 7 it is 7, 9; both turn into 7, 9 and share one key.
        // Rotation keeps the order of travel, which sorting would destroy.
        std::rotate(circle.begin(),
                    std::min_element(circle.begin(), circle.end()),
                    circle.end());
        std::vector<int>& motions = circles[circle];
        if (std::find(motions.begin(), motions.end(), m) == motions.end()) {
          motions.push_back(m);
        }
        continue;
      }
      path.push_back(to);
      Walk(path, m, circles);
      path.pop_back();
    }
  }

  // Entries that no search takes, at locations the player can reach.
  void UnusedEntries() {
    for (int loc = 1; loc < kLocations; ++loc) {
      if (!travel_.Reached(loc)) continue;
      std::vector<int> places = Entries(db_, loc);
      for (std::size_t k = 0; k < places.size(); ++k) {
        int place = places[k];
        if (travel_.Taken(place)) continue;
        int m = Motion(db_.trvent[place]);
        std::string why;
        long earlier = 0;
        for (std::size_t j = 0; j < k && earlier == 0; ++j) {
          int before = Motion(db_.trvent[places[j]]);
          if (before == kAnyMotion || before == m) {
            earlier = cave_.entry_line[static_cast<std::size_t>(places[j])];
          }
        }
        // Order matters: the three motions without a search come first, because for them an
        // earlier entry is not the cause. After that, an earlier entry is the reason if it has the
        // same motion or takes any.
        if (m == kBackMotion || m == kLookMotion || m == kWhereMotion) {
          why = "motion " + Num(m) + " never reads the travel entries";
        } else if (earlier != 0) {
          why = "an entry on line " + Num(earlier) + " takes it first";
        } else if (m == kAnyMotion) {
          why = "the entries before it take every motion used here";
        } else if (IsForced(loc)) {
          why = "no player arrives at this forced-motion location by motion " +
                Num(m);
        } else {
          why = "no word that a command can find has motion " + Num(m);
        }
        report_.Warning(cave_.entry_line[static_cast<std::size_t>(place)],
                        "travel entry of location " + Num(loc) +
                            " for motion " + Num(m) +
                            " is never taken: " + why);
      }
    }
  }

  bool StateChanges(const StateChange& c) const {
    return words_.Verb(c.verb) &&
           (c.object_word == 0 || words_.Object(c.object_word)) &&
           (c.also_verb == 0 || words_.Verb(c.also_verb));
  }

  bool InCave(int obj) const {
    // The weapon is judged by whether the dwarves wake and not by iplt. For the other objects a
    // start of 0 means they are not in the cave.
    if (obj == WEAPON) return travel_.Dwarves();
    return iplt[static_cast<std::size_t>(obj)] != 0;
  }

  void Objects() {
    // objtext holds the text of an object in state 0 at its own number and that of state 1 at the
    // number plus 100: object 7 uses 7 and 107.
    const TextStore& t = db_.text;
    std::set<int> warned;
    for (int obj = 1; obj <= kObjects; ++obj) {
      auto o = static_cast<std::size_t>(obj);
      bool changes =
          std::any_of(std::begin(kStateChanges), std::end(kStateChanges),
                      [&](const StateChange& c) { return c.object == obj; });
      int start = obj == WEAPON ? 0 : iplt[o];
      if (!InCave(obj)) {
        if (t.objtext[o] != 0 || (obj < kObjects && t.objtext[o + 100] != 0)) {
          long line = cave_.object_line[t.objtext[o] != 0 ? o : o + 100];
          report_.Warning(line, "object " + Num(obj) +
                                    " has a description but is never in the "
                                    "cave");
        }
        continue;
      }
      if (start != 0 && !travel_.Reached(start)) continue;
      if (t.objtext[o] == 0) {
        report_.Error(
            0,
            "object " + Num(obj) +
                (start != 0 ? ", which starts at location " + Num(start) + ","
                            : ", which the dwarves leave where they wake,") +
                " has no description: it is there unseen");
      }
      for (const StateChange& c : kStateChanges) {
        // The insert stands last, so an object is marked as warned just when the warning really
        // follows; after that, further changes of the object are passed over.
        if (c.object != obj || !StateChanges(c) || t.objtext[o + 100] != 0 ||
            !warned.insert(obj).second) {
          continue;
        }
        report_.Warning(0, "object " + Num(obj) +
                               " has no description in state 1, which verb " +
                               Num(c.verb) +
                               " gives it: it is then there "
                               "unseen");
      }
      // Equal starts mean that one text serves both states, as when a single object record fills
      // two places, so the text in state 1 was not written for that state alone.
      if (!changes && obj < kObjects && t.objtext[o + 100] != 0 &&
          t.objtext[o + 100] != t.objtext[o]) {
        report_.Warning(cave_.object_line[o + 100],
                        "object " + Num(obj) +
                            " has a description in state "
                            "1, which it never reaches");
      }
    }
  }

  const CaveFile& cave_;
  const Database& db_;
  Report& report_;
  // Must stay declared before travel_: members are built in this order, and the constructor of
  // Travel already asks words_ for its motions.
  Vocabulary words_;
  Travel travel_;
};

}  // namespace

CheckResult CheckData(std::string bytes) {
  Report report;
  Lines lines(bytes);
  RecordChecks records(report, lines);
  // bytes is passed as it is and not moved, because lines still refers to it while the loader
  // calls the listener.
  CaveFile cave = ReadCave(bytes, &records);
  // A file the game cannot load to its end leaves no world to speak of.
  if (cave.outcome != LoadOutcome::kBroken) {
    WorldChecks(cave, report).Run(records.vocabulary_seen());
  }
  return report.Done();
}

std::string FormatReport(std::string_view name, const CheckResult& result) {
  std::string out;
  for (const Diagnostic& d : result.diagnostics) {
    out += name;
    if (d.line != 0) out += ":" + Num(d.line);
    out += d.error ? ": error: " : ": warning: ";
    out += d.text + "\n";
  }
  auto count = [](int n, std::string_view what) {
    return Num(n) + " " + std::string(what) + (n == 1 ? "" : "s");
  };
  out += std::string(name) + ": " + count(result.errors, "error") + ", " +
         count(result.warnings, "warning") + "\n";
  return out;
}

}  // namespace cueva::tools
