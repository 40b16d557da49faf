/*
 * Watches the records of a data file as they are read and reports what would make the game
 * misbehave or lose text. Calls must come in file order, because Section and SectionEnd set the
 * state that TextLine, TravelRecord, WordRecord and ReadFailed judge their lines by. The checker
 * mirrors who owns the text store, the index places and the vocabulary, and compares each new
 * record with those earlier ones. Findings go to the shared DiagnosticList under the file's line
 * numbers, counted from 1; the raw lines are consulted where a record has lost the author's
 * spelling.
 */
#include "tools/record_checks.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "tools/cave_file.h"
#include "world/tables.h"

namespace cueva::tools {

namespace {

// Section numbers without a case count as short descriptions, in step with SlotOf and the warning
// in Section.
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

// The file's lines, for what the records do not keep: the whole word as the
// author wrote it, and what follows the section-0 record.
class Lines {
 public:
  explicit Lines(const std::string& bytes) : bytes_(bytes) {
    starts_.push_back(0);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // A line end that is the last byte starts no further line, so "a\nb\n" has two lines,
      // starting at 0 and 2.
      if (bytes[i] == '\n' && i + 1 < bytes.size()) starts_.push_back(i + 1);
    }
    // The constructor has already pushed a start at 0, which an empty file must not keep, or it
    // would count one line.
    if (bytes.empty()) starts_.clear();
  }

  long count() const { return static_cast<long>(starts_.size()); }

  // Gives the line without its end, whether that is a line feed alone or a carriage return before
  // it. A number outside 1 to count() gives an empty view, so callers need no check of their own.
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
  // Held by reference, and the views that Line returns point into it.
  const std::string& bytes_;
  std::vector<std::size_t> starts_;
};

class RecordChecker final : public RecordChecks {
 public:
  RecordChecker(DiagnosticList& report, const std::string& bytes)
      : report_(report), lines_(bytes) {}

  bool vocabulary_seen() const override { return vocabulary_line_ != 0; }

  void Section(int section, long line) override {
    current_ = section;
    if (section < kEndSection || section > kMessageSection) {
      // Only a warning: the records that follow are still tracked, in the table of short
      // descriptions.
      report_.Warning(line, "section number " + Num(section) +
                                " is read as short descriptions (section 2)");
    }
    if (section == kWordSection) {
      // Must be tested before vocabulary_line_ is overwritten below, since the message names the
      // earlier section's line.
      if (vocabulary_seen()) {
        report_.Error(line,
                      "a second vocabulary section: its words are stored from "
                      "place 1 over those of the section on line " +
                          Num(vocabulary_line_));
      }
      vocabulary_line_ = line;
      // Words are compared within one section only, because a second section stores its words from
      // place 1 again.
      words_.clear();
    }
    if (section == kTravelSection) travel_begun_ = true;
    // Stays set once any other section follows the travel section; TextLine then looks for
    // overlaps.
    if (section != kTravelSection && travel_begun_)
      after_travel_section_ = true;
    // Lets each section report its first overlap, and no more than that.
    overlap_reported_ = false;
    if (section == kEndSection && lines_.TextAfter(line)) {
      report_.Warning(line + 1,
                      "lines after the section-0 record are never read");
    }
  }

  // Between sections there is no current one, so that ReadFailed does not say the file ended
  // inside a section already closed.
  void SectionEnd(int /*section*/, long /*line*/) override { current_.reset(); }

  // Records who owns each store line and checks that a continuing line lands behind its own entry.
  // store_line must not exceed kTextLines, and must be at least 1 when continues is true, as the
  // line before it is looked up.
  void TextLine(int section, int entry, int store_line, bool continues,
                long line) override {
    auto [table, index] = SlotOf(section, entry);
    Owner owner{store_line, section, entry, line};
    if (!continues) {
      slots_[{table, index}] = owner;
      if (section == kObjectSection) {
        // One object text can fill two index places; a second place of 0 means there is none.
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
    // Returns before last_location_ changes, so an empty record does not come between two records
    // of one location.
    if (count == 0) {
      report_.Warning(line, "travel record without motions changes nothing");
      return;
    }
    // With records for locations 1, 2 and 1 again, the third is reported if it extends: the list
    // being extended is that of location 2.
    if (extends && last_location_ != loc) {
      report_.Error(line, "travel records of location " + Num(loc) +
                              " are not together: this record extends the "
                              "list of location " +
                              Num(last_location_) + " (line " +
                              Num(last_travel_line_) +
                              ") instead of location " + Num(loc) + "'s");
    }
    // Updated after an error too, so further records of the same location are not reported again.
    last_location_ = loc;
    last_travel_line_ = line;
  }

  void WordRecord(int /*place*/, int code, const Word& word,
                  long line) override {
    // The end record carries no word to check.
    if (code == kVocabularyEnd) return;
    std::string shown = InQuotes(Shown(word, line));
    // The thousands give the class and the rest the number: code 2013 splits into 2 and 13.
    int kind = code / 1000;
    int number = code % 1000;
    if (kind > kMessageClass) {
      report_.Error(line, "word " + shown + " has code " + Num(code) +
                              ", which is of no class: typing it pauses the "
                              "game with NO NO");
    } else if (kind == kVerbClass && (number < 1 || number > kHighestVerb)) {
      report_.Error(line, "verb word " + shown + " has verb number " +
                              Num(number) + " outside 1 to " +
                              Num(kHighestVerb) +
                              ": typing it pauses the game with ERROR 5 or "
                              "OOPS");
    }
    bool lower = std::any_of(word.begin(), word.end(),
                             [](char c) { return c >= 'a' && c <= 'z'; });
    bool blank = word == kBlankWord;
    // At most one of these spelling reports is made for a word, and lower case comes first.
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
    auto found = words_.find(word);
    // The first word with a spelling keeps its entry, and later ones are compared with it without
    // replacing it.
    if (found == words_.end()) {
      words_[word] = {code, line};
      return;
    }
    std::string first = "the word on line " + Num(found->second.line);
    // Shows the stored form when it differs from the written one: ENTRADA stored as ENTRA adds
    // (read as "ENTRA"), which explains why two different spellings collide.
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
    // The section-0 record is not a section with an end record, so it keeps the general wording.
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
        // The record would have begun past the last line, so the report goes to the last line that
        // exists.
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
    // 0 in an owner that no text line has filled.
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
    // The letter keeps tables apart: message 5 and long description 5 are different places.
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
    // Index 7 is column 8, where the word begins.
    for (std::size_t col = 7; col < text.size() && text[col] != ' '; ++col) {
      shown += text[col];
    }
    // A blank inside the word stops the loop early; the stored word then tells more.
    if (shown.size() < Trimmed(word).size()) shown = Trimmed(word);
    return shown;
  }

  DiagnosticList& report_;
  const Lines lines_;
  std::optional<int> current_;  // the section being read; none between them
  // 0 until a vocabulary section is seen.
  long vocabulary_line_ = 0;
  std::map<Word, Seen> words_;  // of the vocabulary section being read
  bool travel_begun_ = false;
  bool after_travel_section_ = false;
  bool overlap_reported_ = false;
  int filled_before_travel_ = 0;
  std::map<std::pair<char, int>, Owner> slots_;
  // Places already reported, so a long misplaced text gives one error, not one for each line.
  std::set<std::pair<char, int>> reported_;
  // One element more than the store has lines, so that store line numbers serve as indexes
  // directly.
  std::array<Owner, kTextLines + 1> lines_of_store_{};
  int last_location_ = 0;
  long last_travel_line_ = 0;
};

}  // namespace

// The checker keeps references to both arguments, so report and bytes must outlive it.
std::unique_ptr<RecordChecks> RecordChecks::Make(DiagnosticList& report,
                                                 const std::string& bytes) {
  return std::make_unique<RecordChecker>(report, bytes);
}

}  // namespace cueva::tools
