// SPDX-License-Identifier: MIT
#include "tools/check/record_checks.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "console/layouts.h"
#include "tools/check/record_columns.h"
#include "tools/lib/cave_file.h"
#include "tools/lib/cave_model.h"
#include "tools/lib/code_page.h"
#include "world/tables.h"

namespace cueva::tools {

namespace {

// Where the text of a text record, and the word of a vocabulary record,
// begins (from 0): after the one number field.
constexpr auto kAfterNumber =
    static_cast<std::size_t>(kTextLayout.fields[0].width);
static_assert(kWordLayout.fields[0].width == kTextLayout.fields[0].width);

std::string EntryName(int section, int entry) {
  switch (section) {
    case kMessageSection: return "message " + Num(entry);
    case kObjectSection: return "object description " + Num(entry);
    case kLongSection: return "the long description of location " + Num(entry);
    default: return "the short description of location " + Num(entry);
  }
}

RecordKind KindOf(const InLayout& layout) {
  if (layout.text == kTextLayout.text) return RecordKind::kText;
  if (layout.text == kTravelLayout.text) return RecordKind::kTravel;
  if (layout.text == kWordLayout.text) return RecordKind::kWord;
  return RecordKind::kSectionNumber;
}

std::string_view RecordName(RecordKind kind) {
  switch (kind) {
    case RecordKind::kText: return "text record";
    case RecordKind::kTravel: return "travel record";
    case RecordKind::kWord: return "vocabulary record";
    case RecordKind::kSectionNumber: return "section-number record";
  }
  return "";  // Not reached: every kind has its case.
}

// The file's lines, for what the records do not keep: the whole word as the
// author wrote it, and what follows the section-0 record.
class Lines {
 public:
  explicit Lines(const std::string& bytes) : bytes_(bytes) {
    starts_.push_back(0);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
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

class RecordChecker final : public RecordChecks {
 public:
  RecordChecker(DiagnosticList& report, const std::string& bytes,
                const CaveNames& names)
      : report_(report), lines_(bytes), names_(names) {}

  bool vocabulary_seen() const override { return vocabulary_line_ != 0; }
  bool broken() const override { return broken_; }

  void Finish() override {
    bool utf8 = utf8_line_ != 0 && !not_utf8_;
    if (!utf8) {
      for (const auto& [line, text] : lower_letters_) Error(line, text);
    }
    if (utf8) {
      Warning(utf8_line_,
              "the file looks like UTF-8: this line holds \"" + utf8_char_ +
                  "\" as the bytes " + utf8_bytes_ +
                  ", and the game reads code page 850, one byte a character; "
                  "convert the file with iconv -f UTF-8 -t CP850");
    }
  }

  void Section(int section, long line) override {
    Look(line, RecordKind::kSectionNumber);
    EntryEnds();
    current_ = section;
    section_line_ = line;
    blank_start_reported_ = false;
    if (section < kEndSection || section > kMessageSection) {
      Warning(line, "section number " + Num(section) +
                        " is read as short descriptions (section 2)");
    }
    if (section == kWordSection) {
      if (vocabulary_seen()) {
        Error(line,
              "a second vocabulary section: its words are stored from "
              "place 1 over those of the section on line " +
                  Num(vocabulary_line_));
      }
      vocabulary_line_ = line;
      words_.clear();
    }
    if (section == kTravelSection) travel_begun_ = true;
    if (section != kTravelSection && travel_begun_)
      after_travel_section_ = true;
    overlap_reported_ = false;
    if (section == kEndSection && lines_.TextAfter(line)) {
      Warning(line + 1, "lines after the section-0 record are never read");
    }
  }

  void SectionEnd(int /*section*/, long line) override {
    Look(line, KindNow());
    EntryEnds();
    current_.reset();
  }

  void TextLine(int section, int entry, int store_line, bool continues,
                long line) override {
    Look(line, RecordKind::kText);
    if (!continues) EntryEnds();
    if (late_.lines.empty()) late_.line = line;
    TextColumns(line);
    auto [table, index] = SlotOf(section, entry);
    Owner owner{store_line, section, entry, line};
    if (!continues) {
      slots_[{table, index}] = owner;
      if (section == kObjectSection) {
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
          Error(line, EntryName(section, entry) + " goes on here, but " +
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
          Error(line, EntryName(section, entry) + " has its place taken by " +
                          EntryName(first.section, first.entry) + " (line " +
                          Num(first.line) +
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
      Error(line, "text after the travel section is stored from line " +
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
    Look(line, RecordKind::kTravel);
    int loc = fields[0];
    if (count == 0) {
      Warning(line, "travel record without motions changes nothing");
      return;
    }
    if (extends && last_location_ != loc) {
      Error(line, "travel records of location " + Num(loc) +
                      " are not together: this record extends the "
                      "list of location " +
                      Num(last_location_) + " (line " + Num(last_travel_line_) +
                      ") instead of location " + Num(loc) + "'s");
    }
    last_location_ = loc;
    last_travel_line_ = line;
  }

  void WordRecord(int /*place*/, int code, const Word& word,
                  long line) override {
    Look(line, RecordKind::kWord);
    if (code == kVocabularyEnd) return;
    Utf8(line, lines_.Line(line).substr(
                   std::min(kAfterNumber, lines_.Line(line).size())));
    std::string shown = InQuotes(Shown(word, line));
    auto [kind, number] = DecodeWordCode(code);
    if (kind > kMessageClass) {
      Error(line, "word " + shown + " has code " + Num(code) +
                      ", which is of no class: typing it pauses the "
                      "game with NO NO");
    } else if (kind == kVerbClass && (number < 1 || number > kHighestVerb)) {
      Error(line, "verb word " + shown + " has verb number " + Num(number) +
                      " outside 1 to " + Num(kHighestVerb) +
                      ": typing it pauses the game with ERROR 5 or "
                      "OOPS");
    }
    bool lower = std::any_of(word.begin(), word.end(), IsLowerCase);
    bool ascii_lower = std::any_of(word.begin(), word.end(),
                                   [](char c) { return c >= 'a' && c <= 'z'; });
    bool blank = word == kBlankWord;
    std::string not_upper = "word " + shown +
                            " is not upper case: it can never match a "
                            "command, which is upper-cased";
    if (ascii_lower) {
      Error(line, not_upper);
    } else if (lower) {
      // A byte of a UTF-8 character may read as a lower-case letter: when
      // the file looks like UTF-8, that is the cause, said once.
      lower_letters_.push_back({line, not_upper});
    } else if (word[0] == ' ' && !blank) {
      Error(line, "word " + shown +
                      " begins with a blank: it can "
                      "never match a command");
    } else if (blank) {
      Warning(line, "blank word: it matches an empty command line");
    }
    auto found = words_.find(word);
    if (found == words_.end()) {
      words_[word] = {code, line};
      return;
    }
    std::string first = "the word on " + names_.Line(found->second.line);
    std::string read_as = Shown(word, line) == Trimmed(word)
                              ? ""
                              : " (read as \"" + Trimmed(word) + "\")";
    if (found->second.code == code) {
      Warning(line, "word " + shown + read_as + " repeats " + first);
    } else {
      Error(line, "word " + shown + read_as + " is the same as " + first +
                      ", which has code " + Num(found->second.code) +
                      ": only that one is ever found");
    }
  }

  void Problem(LoadProblem /*problem*/, const std::string& what,
               long line) override {
    Look(line, KindNow());
    Error(line, what);
  }

  void ReadFailed(ReadResult failure, const InLayout& layout,
                  long line) override {
    RecordKind kind = KindOf(layout);
    if (failure == ReadResult::kUnexpected) Look(line, kind);
    std::string where = "before the section-0 record";
    if (current_ && *current_ != kEndSection) {
      where = "inside section " + Num(*current_) + ", before its end record";
    }
    switch (failure) {
      case ReadResult::kUnexpected: {
        Unreadable u = UnreadableCharacter(lines_.Line(line), kind);
        Error(line, std::string(RecordName(kind)) + " has " + u.what +
                        ", which its integer field cannot read: the game "
                        "ends here with \"fmt: read unexpected character\"" +
                        (u.hint.empty() ? "" : "; " + u.hint));
        return;
      }
      case ReadResult::kEndInField:
        if (line > lines_.count()) {
          Error(lines_.count(), "the file ends " + where +
                                    ": the game ends with \"fmt: end "
                                    "of file\"");
        } else {
          Error(line, "the file ends inside this " +
                          std::string(RecordName(kind)) +
                          ", which is shorter than its layout " +
                          std::string(layout.text) +
                          " and has no line end: the game ends with "
                          "\"fmt: end of file\"");
        }
        return;
      case ReadResult::kEndAtStart:
        Error(line,
              "the file ends after this line, which has no line "
              "end, " +
                  where +
                  ": the game ends with \"read "
                  "start: end of file\"");
        return;
      case ReadResult::kOk:
      case ReadResult::kCantRead:
        Error(line, "the file cannot be read");
        return;
    }
  }

 private:
  void Error(long line, std::string text) {
    if (!broken_) report_.Error(line, std::move(text));
  }
  void Warning(long line, std::string text) {
    if (!broken_) report_.Warning(line, std::move(text));
  }

  RecordKind KindNow() const {
    if (!current_ || *current_ == kEndSection)
      return RecordKind::kSectionNumber;
    if (*current_ == kTravelSection) return RecordKind::kTravel;
    if (*current_ == kWordSection) return RecordKind::kWord;
    return RecordKind::kText;
  }

  // At the first event of each line, before what the loader made of it:
  // the section left without its end record, and what the record's columns
  // show.
  void Look(long line, RecordKind kind) {
    if (line == looked_ || broken_) return;
    looked_ = line;
    std::string_view text = lines_.Line(line);
    int number = 0;
    if (kind != RecordKind::kSectionNumber && current_ &&
        LooksLikeSectionNumber(text, &number)) {
      Error(section_line_,
            "section " + Num(*current_) + ", begun here, has no end record " +
                "(-1) before line " + Num(line) + ", \"" + std::string(text) +
                "\", which seems to begin section " + Num(number) +
                ": the game reads that line, and the lines after it, as " +
                std::string(kind == RecordKind::kText     ? "text records"
                            : kind == RecordKind::kTravel ? "travel records"
                                                          : "words") +
                " of this section");
      broken_ = true;
      return;
    }
    if (std::optional<ColumnCause> cause = ColumnsCause(text, kind)) {
      if (cause->error) {
        Error(line, cause->text);
      } else {
        Warning(line, cause->text);
      }
      // A section number read wrong leaves the rest in the wrong layouts.
      if (cause->error && kind == RecordKind::kSectionNumber) broken_ = true;
    }
  }

  // The text of a record: its width, what stands beyond its 100 columns, a
  // blank at its start, and whether it looks like UTF-8.
  void TextColumns(long line) {
    std::string_view record = lines_.Line(line);
    std::string_view text =
        record.substr(std::min(kAfterNumber, record.size()));
    std::string_view kept =
        text.substr(0, std::min<std::size_t>(kTextWidth, text.size()));
    if (text.size() > kept.size() &&
        text.substr(kept.size()).find_first_not_of(' ') !=
            std::string_view::npos) {
      Error(line, "text beyond column " + Num(kAfterNumber + kTextWidth) +
                      " is lost: a text record holds 100 columns of text, 8 "
                      "to " +
                      Num(kAfterNumber + kTextWidth));
    }
    std::size_t width = kept.find_last_not_of(' ') + 1;
    if (width > static_cast<std::size_t>(kWrapWidth)) {
      Warning(line, "text line of " + Num(static_cast<long>(width)) +
                        " columns: longer than " + Num(kWrapWidth) +
                        ", it runs past an 80-column console's edge");
    }
    late_.lines.push_back(std::string(kept));
    Utf8(line, kept);
  }

  // The text entry read so far has ended: an entry written a column late,
  // the first of its section, is a warning.  A compiled source lays out
  // its records itself, and a blank at the start of its lines is meant.
  void EntryEnds() {
    if (!names_.from_source() && !blank_start_reported_ &&
        BeginsLate(late_.lines)) {
      blank_start_reported_ = true;
      Warning(late_.line,
              "every line of this text begins with a blank in column 8, "
              "which the game prints: the text seems written a column late, "
              "and the text of a record begins in column 8 (the first such "
              "text of this section)");
    }
    late_.lines.clear();
  }

  // Notes the first valid UTF-8 sequence of two bytes or more in the texts
  // and words, and whether any byte above 127 is not part of one.
  void Utf8(long line, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
      if (static_cast<unsigned char>(text[i]) < 0x80) {
        ++i;
        continue;
      }
      Utf8Char c = NextUtf8(text.substr(i));
      if (c.length == 0) {
        not_utf8_ = true;
        ++i;
        continue;
      }
      if (utf8_line_ == 0) {
        utf8_line_ = line;
        utf8_char_ = std::string(text.substr(i, c.length));
        for (std::size_t k = 0; k < c.length; ++k) {
          char hex[4];
          std::snprintf(hex, sizeof hex, "%02X",
                        static_cast<unsigned char>(text[i + k]));
          if (k > 0) utf8_bytes_ += ' ';
          utf8_bytes_ += hex;
        }
      }
      i += c.length;
    }
  }

  // Who holds a line of the text store: the first line of its run, and the
  // entry and file line that stored it.
  struct Owner {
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
    for (std::size_t col = kAfterNumber; col < text.size() && text[col] != ' ';
         ++col) {
      shown += text[col];
    }
    if (shown.size() < Trimmed(word).size()) shown = Trimmed(word);
    return shown;
  }

  DiagnosticList& report_;
  const Lines lines_;
  const CaveNames& names_;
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
  long looked_ = 0;        // the last line looked at
  long section_line_ = 0;  // where the section being read began
  bool broken_ = false;    // a section without its end record: no more
  bool blank_start_reported_ = false;
  // The text entry being read: its first line, and its lines' text.
  struct {
    long line = 0;
    TextLines lines;
  } late_;
  long utf8_line_ = 0;
  std::string utf8_char_, utf8_bytes_;
  bool not_utf8_ = false;
  // Words with a lower-case letter outside ASCII, reported at the end
  // unless the file looks like UTF-8.
  std::vector<std::pair<long, std::string>> lower_letters_;
};

}  // namespace

std::unique_ptr<RecordChecks> RecordChecks::Make(DiagnosticList& report,
                                                 const std::string& bytes,
                                                 const CaveNames& names) {
  return std::make_unique<RecordChecker>(report, bytes, names);
}

}  // namespace cueva::tools
