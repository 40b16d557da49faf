// SPDX-License-Identifier: MIT
#include "tools/solve/commands.h"

#include <algorithm>
#include <map>
#include <set>

#include "tools/lib/cave_file.h"
#include "tools/solve/state_codec.h"

namespace cueva::solve {

namespace {

// The places the lookup reaches: up to the end record, or all of them.
int WordsSeen(const Database& db, bool* has_end) {
  for (int i = 1; i <= kVocabulary; ++i) {
    if (db.vcode[i] == kVocabularyEnd) {
      *has_end = true;
      return i - 1;
    }
  }
  *has_end = false;
  return kVocabulary;
}

// Whether a player can type the word so that getin reads it back whole: it
// begins with a character other than a blank, has no blank inside and no
// lower-case letter (every a-z of a line is made upper case).
bool Typeable(const Word& w) {
  if (w[0] == ' ') return false;
  bool blank = false;
  for (char c : w) {
    if (c == ' ') {
      blank = true;
    } else if (blank || (c >= 'a' && c <= 'z')) {
      return false;
    }
  }
  return true;
}

bool Ascii(const Word& w) {
  return std::all_of(w.begin(), w.end(), [](char c) {
    return static_cast<unsigned char>(c) < 128;
  });
}

// How good a spelling of its code is: lower is better.
int Rank(const Word& w) {
  return (ReadByEngine(w) ? 2 : 0) + (Ascii(w) ? 0 : 1);
}

Word UnknownWord(const std::set<Word>& spellings) {
  for (char c : {'Z', 'Q', 'X'}) {
    for (int n = 1; n <= 5; ++n) {
      Word w = MakeWord(std::string(static_cast<std::size_t>(n), c));
      if (!spellings.contains(w)) return w;
    }
  }
  return kBlankWord;  // Not reached in a vocabulary of at most 1000 words.
}

}  // namespace

bool ReadByEngine(const Word& w) {
  return w == MakeWord("ENTER") || w == MakeWord("WEST");
}

CommandSet::CommandSet(const Database& db) {
  bool has_end = false;
  int seen = WordsSeen(db, &has_end);
  // The spelling that stands for each code, by code.
  std::set<Word> spellings;
  std::map<int, Word> chosen;
  std::set<int> codes;
  for (int i = 1; i <= seen; ++i) {
    const Word& w = db.vword[i];
    if (!spellings.insert(w).second) continue;  // a later place of a spelling
    codes.insert(db.vcode[i]);
    if (!Typeable(w)) continue;
    int code = db.vcode[i];
    auto it = chosen.find(code);
    if (it == chosen.end() || Rank(w) < Rank(it->second)) chosen[code] = w;
  }
  for (int code : codes) {
    if (!chosen.contains(code)) untyped_.push_back(code);
  }
  std::vector<int> motions, verbs, objects, messages;
  for (const auto& [code, spelling] : chosen) {
    int index = static_cast<int>(words_.size());
    words_.push_back({code, spelling});
    switch (DecodeWordCode(code).kind) {
      case kMotionClass: motions.push_back(index); break;
      case kObjectClass: objects.push_back(index); break;
      case kMessageClass: messages.push_back(index); break;
      default: verbs.push_back(index); break;  // verbs, and codes from 4000
    }
  }
  int unknown = static_cast<int>(words_.size());
  words_.push_back({kVocabularyEnd, UnknownWord(spellings)});

  std::set<int> named;
  for (int w : objects) named.insert(DecodeWordCode(words_[w].code).number);
  free_places_out_ = true;
  for (int obj : MovableObjects()) free_places_out_ &= named.contains(obj);
  auto takes_alone = [&](int w) {
    return DecodeWordCode(words_[w].code).number == 1;
  };

  auto one = [&](int w) {
    commands_.push_back({tools::Trimmed(words_[w].spelling), w});
  };
  auto two = [&](int a, int b) {
    commands_.push_back({tools::Trimmed(words_[a].spelling) + " " +
                             tools::Trimmed(words_[b].spelling),
                         a, b});
  };
  for (int w : motions) one(w);
  for (int w : verbs) {
    if (!(free_places_out_ && takes_alone(w))) one(w);
  }
  for (int w : objects) one(w);
  for (int w : messages) one(w);
  for (int v : verbs) {
    for (int o : objects) two(v, o);
  }
  for (int o : objects) {
    for (int v : verbs) two(o, v);
  }
  one(unknown);
}

std::unique_ptr<Database> CommandSet::SearchDatabase(const Database& db) const {
  auto out = std::make_unique<Database>(db);
  TextStore& t = out->text;
  t = TextStore{};
  for (int n = 1; n <= kMessages; ++n) {
    if (db.text.msgstart[n] == 0) continue;
    t.txtbuf[n][0] = kSpokenTag;
    t.txtbuf[n][1] = static_cast<char>(n);
    t.txtlen[n] = 2;
    t.msgstart[n] = n;
  }
  bool has_end = false;
  WordsSeen(db, &has_end);
  if (has_end) {
    // The lookup scans from the first place: the first words of most
    // commands (verbs, then objects) come first.
    auto order = [](int code) {
      switch (DecodeWordCode(code).kind) {
        case kObjectClass: return 1;
        case kMotionClass: return 2;
        case kMessageClass: return 3;
        default: return 0;
      }
    };
    std::vector<TypedWord> sorted;
    for (const TypedWord& w : words_) {
      if (w.code != kVocabularyEnd) sorted.push_back(w);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const TypedWord& a, const TypedWord& b) {
                       return order(a.code) < order(b.code);
                     });
    int place = 1;
    for (const TypedWord& w : sorted) {
      out->vword[place] = w.spelling;
      out->vcode[place] = w.code;
      ++place;
    }
    out->vword[place] = kBlankWord;
    out->vcode[place] = kVocabularyEnd;
    for (++place; place <= kVocabulary; ++place) {
      out->vword[place] = kBlankWord;
      out->vcode[place] = 0;
    }
  }
  return out;
}

}  // namespace cueva::solve
