// SPDX-License-Identifier: MIT
#include "editing/completion.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <utility>

#include "console/command_reader.h"
#include "console/memory_platform.h"
#include "console/record_io.h"
#include "database/database.h"
#include "database/loader.h"
#include "encoding/cp850.h"

namespace cueva {

namespace {

// Hears the vocabulary records, and nothing else, of a load that must
// never end the process.
class WordCollector final : public LoadListener {
 public:
  explicit WordCollector(std::vector<CaveWord>& words) : words_(words) {}

  void WordRecord(int /*place*/, int code, const Word& word,
                  long /*line*/) override {
    if (code == kVocabularyEnd) return;
    CaveWord found{std::string(View(word)), code};
    while (!found.text.empty() && found.text.back() == ' ') {
      found.text.pop_back();
    }
    if (found.text.empty()) return;
    if (std::find(words_.begin(), words_.end(), found) == words_.end()) {
      words_.push_back(std::move(found));
    }
  }
  void Problem(LoadProblem, const std::string&, long) override {}
  void ReadFailed(ReadResult, const InLayout&, long) override {}

 private:
  std::vector<CaveWord>& words_;
};

bool IsLeadByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// The lower-case letter of each upper-case letter outside ASCII that the
// code page holds in both cases; every other byte itself.
const std::array<unsigned char, 256>& LowerTable() {
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = static_cast<unsigned char>(b);
    for (int b = 0x80; b < 256; ++b) {
      unsigned char upper = cp850::UpperNonAscii(static_cast<unsigned char>(b));
      if (upper != b) t[upper] = static_cast<unsigned char>(b);
    }
    return t;
  }();
  return table;
}

char Lower(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return static_cast<char>(LowerTable()[static_cast<unsigned char>(c)]);
}

char Upper(char c) {
  return static_cast<char>(
      cp850::UpperNonAscii(static_cast<unsigned char>(upcase(c))));
}

// The letter without its accent, in upper case: Á, á and A give A, Ñ and ñ
// give N.  Any other byte is itself.
char Plain(char c) {
  static constexpr std::pair<std::u32string_view, char> kBases[] = {
      {U"ÀÁÂÃÄÅàáâãäå", 'A'}, {U"Çç", 'C'},  {U"ÈÉÊËèéêë", 'E'},
      {U"ÌÍÎÏìíîï", 'I'},     {U"Ññ", 'N'},  {U"ÒÓÔÕÖØòóôõöø", 'O'},
      {U"ÙÚÛÜùúûü", 'U'},     {U"Ýýÿ", 'Y'},
  };
  char32_t u = cp850::kToUnicode[static_cast<unsigned char>(c)];
  if (u < 0x80) return upcase(c);
  for (const auto& [letters, base] : kBases) {
    if (letters.find(u) != std::u32string_view::npos) return base;
  }
  return c;
}

std::string PlainWord(std::string_view word) {
  std::string plain(word);
  for (char& c : plain) c = Plain(c);
  return plain;
}

bool HasAccent(std::string_view word) {
  return std::any_of(word.begin(), word.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x80;
  });
}

// Whether a word typed in code page 850 is to be completed in lower case:
// when it has a lower-case letter, or no letter in either case.
bool TypedInLower(std::string_view typed) {
  bool upper = false;
  for (char c : typed) {
    if (Upper(c) != c) return true;
    if (Lower(c) != c) upper = true;
  }
  return !upper;
}

// A word of the game in the player's characters and case.
std::string PlayerForm(std::string_view word, bool lower) {
  std::string cased(word);
  if (lower) {
    for (char& c : cased) c = Lower(c);
  }
  std::string utf8;
  cp850::AppendUtf8(cased, &utf8);
  return utf8;
}

// Of the words with the same plain letters (PUÑAL and PUNAL), the one to
// show: one that begins as typed, and one written with its accents.
std::size_t Rank(std::string_view word, std::string_view typed) {
  return (word.starts_with(typed) ? 0 : 2) + (HasAccent(word) ? 0 : 1);
}

}  // namespace

std::vector<CaveWord> CaveWords(std::string data_file) {
  std::vector<CaveWord> words;
  MemoryPlatform platform;
  platform.data_file = std::move(data_file);
  RecordIo io(platform);
  auto db = std::make_unique<Database>();
  WordCollector collector(words);
  LoadWithListener(io, *db, kDataFileName, collector);
  return words;
}

Completion Complete(const std::vector<CaveWord>& words,
                    std::string_view before_cursor) {
  std::size_t start = before_cursor.rfind(' ');
  std::string_view typed_utf8 =
      before_cursor.substr(start == std::string_view::npos ? 0 : start + 1);
  Completion completion;
  if (typed_utf8.empty()) return completion;
  std::string typed = cp850::FromUtf8(typed_utf8);
  bool lower = TypedInLower(typed);
  for (char& c : typed) c = Upper(c);
  std::string plain = PlainWord(typed);

  std::vector<const CaveWord*> candidates;
  for (const CaveWord& word : words) {
    if (PlainWord(word.text).starts_with(plain)) candidates.push_back(&word);
  }
  // The words that fit, one for each spelling of plain letters, in the
  // order of those letters; none that a longer word of its meaning begins
  // with.
  std::map<std::string, std::string> fitting;
  for (const CaveWord* word : candidates) {
    std::string key = PlainWord(word->text);
    bool longer_one = std::any_of(
        candidates.begin(), candidates.end(), [&](const CaveWord* other) {
          std::string other_key = PlainWord(other->text);
          return other->code == word->code && other_key.size() > key.size() &&
                 other_key.starts_with(key);
        });
    if (longer_one) continue;
    auto [at, added] = fitting.emplace(key, word->text);
    if (!added && Rank(word->text, typed) < Rank(at->second, typed)) {
      at->second = word->text;
    }
  }
  if (fitting.empty()) return completion;
  std::size_t typed_chars = static_cast<std::size_t>(
      std::count_if(typed_utf8.begin(), typed_utf8.end(), IsLeadByte));
  if (fitting.size() == 1) {
    completion.erase = typed_chars;
    completion.insert = PlayerForm(fitting.begin()->second, lower) + " ";
    return completion;
  }
  std::string common = fitting.begin()->second;
  for (const auto& [key, word] : fitting) {
    auto [mismatch, ignored] =
        std::mismatch(common.begin(), common.end(), word.begin(), word.end());
    common.erase(mismatch, common.end());
  }
  if (common.size() > typed.size()) {
    completion.erase = typed_chars;
    completion.insert = PlayerForm(common, lower);
    return completion;
  }
  for (const auto& [key, word] : fitting) {
    completion.choices.push_back(PlayerForm(word, lower));
  }
  return completion;
}

std::string TypedForm(std::string_view game_line) {
  std::string line(game_line);
  for (std::size_t start = 0; start < line.size();) {
    std::size_t end = std::min(line.find(' ', start), line.size());
    auto word = line.begin() + static_cast<std::ptrdiff_t>(start);
    auto word_end = line.begin() + static_cast<std::ptrdiff_t>(end);
    if (std::any_of(word, word_end,
                    [](char c) { return c >= 'a' && c <= 'z'; })) {
      std::transform(word, word_end, word, [](char c) {
        return static_cast<unsigned char>(c) >= 0x80 ? Lower(c) : c;
      });
    }
    start = end + 1;
  }
  std::string utf8;
  cp850::AppendUtf8(line, &utf8);
  return utf8;
}

}  // namespace cueva
