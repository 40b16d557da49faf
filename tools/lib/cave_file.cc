// SPDX-License-Identifier: MIT
#include "tools/lib/cave_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "console/memory_platform.h"
#include "console/record_io.h"
#include "i18n/translation.h"

namespace cueva::tools {

namespace {

// Notes where each entry came from, and passes every event on.
class CaveReader final : public LoadListener {
 public:
  // Both the cave and the second listener are kept by reference, so they must outlive the reader.
  // `also` may be null, which is why each handler tests it before passing the event on.
  CaveReader(CaveFile& cave, LoadListener* also) : cave_(cave), also_(also) {}

  void Section(int section, long line) override {
    if (also_) also_->Section(section, line);
  }
  void SectionEnd(int section, long line) override {
    if (also_) also_->SectionEnd(section, line);
  }
  void TextLine(int section, int entry, int store_line, bool continues,
                long line) override {
    // A continuation line leaves the tables alone, so an entry of several lines keeps the number
    // of its first one.
    if (!continues) {
      switch (section) {
        case kMessageSection:
          cave_.message_line[static_cast<std::size_t>(entry)] = line;
          break;
        case kObjectSection: {
          ObjectTextSlots texts = ObjectTextsOf(entry);
          cave_.object_line[static_cast<std::size_t>(texts.first)] = line;
          // A second slot of 0 means the object entry has one text only; otherwise both slots get
          // the same file line.
          if (texts.second != 0) {
            cave_.object_line[static_cast<std::size_t>(texts.second)] = line;
          }
          break;
        }
        case kLongSection:
          cave_.long_line[static_cast<std::size_t>(entry)] = line;
          break;
        // Whatever section has no case above is noted as a short description, so a further text
        // section needs a case of its own.
        default:
          cave_.short_line[static_cast<std::size_t>(entry)] = line;
          break;
      }
    }
    if (also_) also_->TextLine(section, entry, store_line, continues, line);
  }
  void TravelRecord(const int (&fields)[12], int first, int count, bool extends,
                    long line) override {
    auto loc = static_cast<std::size_t>(fields[0]);
    // 0 stands for not yet seen, so later records of the same location do not replace the first
    // line.
    if (cave_.travel_line[loc] == 0) cave_.travel_line[loc] = line;
    // One record can fill several places: with first 40 and count 3, places 40, 41 and 42 all get
    // this line.
    for (int p = first; p < first + count; ++p) {
      cave_.entry_line[static_cast<std::size_t>(p)] = line;
    }
    if (also_) also_->TravelRecord(fields, first, count, extends, line);
  }
  void WordRecord(int place, int code, const Word& word, long line) override {
    cave_.word_line[static_cast<std::size_t>(place)] = line;
    // Each record overwrites the count, so the last one decides. An end record at place 301 leaves
    // 300 words; without an end record the last place stored counts as a word.
    cave_.words = code == kVocabularyEnd ? place - 1 : place;
    if (also_) also_->WordRecord(place, code, word, line);
  }
  void Problem(LoadProblem problem, const std::string& what,
               long line) override {
    if (also_) also_->Problem(problem, what, line);
  }
  void ReadFailed(ReadResult failure, const InLayout& layout,
                  long line) override {
    if (also_) also_->ReadFailed(failure, layout, line);
  }

 private:
  CaveFile& cave_;
  LoadListener* also_;
};

}  // namespace

bool ReadArgumentFile(const Options& options, std::string* name,
                      std::string* bytes, int* status) {
  if (std::optional<EarlyEnd> end = options.EndEarly()) {
    std::cout << end->out;
    std::cerr << end->err;
    *status = end->status;
    return false;
  }
  *name = options.operands().empty() ? std::string(kDataFileName)
                                     : options.operands()[0];
  if (!ReadWholeFile(*name, bytes, std::cerr)) {
    *status = kUsageStatus;
    return false;
  }
  return true;
}

bool ReadWholeFile(const std::string& name, std::string* bytes,
                   std::ostream& err) {
  std::string error;
  // The type of the third argument picks the overload that fills a string. Its reason comes back
  // untranslated and is translated here.
  if (ReadWholeFile(name, bytes, &error)) return true;
  err << name << ": " << TrFill("error: cannot be read: {}", {Tr(error)})
      << "\n";
  return false;
}

bool ReadWholeFile(const std::string& name, std::string* bytes,
                   std::string* error) {
  std::error_code ec;
  // Tested before opening, because some systems let a directory be opened and fail only on
  // reading. With `ec` the test does not throw; if it fails itself, the open below decides.
  if (std::filesystem::is_directory(name, ec)) {
    *error = Nt("it is a directory");
    return false;
  }
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    *error = std::strerror(errno);
    return false;
  }
  std::ostringstream all;
  all << in.rdbuf();
  if (in.bad()) {
    *error = Nt("read error");
    return false;
  }
  *bytes = all.str();
  return true;
}

long CaveFile::LocationLine(int loc) const {
  auto i = static_cast<std::size_t>(loc);
  // The smallest line other than 0 wins: 0, 120 and 340 give 120, and three zeros give 0.
  long lines[] = {long_line[i], short_line[i], travel_line[i]};
  long best = 0;
  for (long l : lines) {
    if (l != 0 && (best == 0 || l < best)) best = l;
  }
  return best;
}

CaveFile ReadCave(std::string bytes, LoadListener* also) {
  CaveFile cave;
  cave.bytes = std::move(bytes);
  // Nothing here ends the process: the tools' listeners never ask for it.
  MemoryPlatform platform;
  platform.data_file = cave.bytes;
  RecordIo io(platform);
  CaveReader reader(cave, also);
  // The loader fills the tables of `db` while the reader notes the lines in the same pass, so both
  // use the same indexes.
  cave.outcome = LoadWithListener(io, *cave.db, kDataFileName, reader);
  return cave;
}

std::string MotionWords(const CaveFile& cave, int motion) {
  const Database& db = *cave.db;
  std::string words;
  for (int i = 1; i <= cave.words; ++i) {
    WordCode code = DecodeWordCode(db.vcode[i]);
    if (code.kind != kMotionClass || code.number != motion) continue;
    // A word already in the vocabulary is found at its first place.
    bool earlier = false;
    // The comparison covers earlier words of every class: a word at place 5 as an object and at
    // place 9 as a motion is left out here.
    for (int j = 1; j < i && !earlier; ++j)
      earlier = db.vword[j] == db.vword[i];
    if (earlier) continue;
    if (!words.empty()) words += ' ';
    words += Trimmed(db.vword[i]);
  }
  return words;
}

std::string Trimmed(const Word& word) {
  std::string s(View(word));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string FirstLine(const TextStore& text, int k) {
  // An entry number outside the table gives an empty string instead of an access out of bounds.
  if (k <= 0 || k > kTextLines) return "";
  return std::string(text.txtbuf[k].data(),
                     static_cast<std::size_t>(text.txtlen[k]));
}

// The views point into the caller's text, which must outlive them. "a\nb" gives "a\n" and "b";
// empty text gives no lines.
std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

std::vector<std::string> WordsOf(std::string_view text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    // Adjacent blanks make `end` equal `start` and add nothing, so "a  b" gives two words. Only
    // the blank separates: a tab or line end stays within its word.
    if (end > start) words.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

}  // namespace cueva::tools
