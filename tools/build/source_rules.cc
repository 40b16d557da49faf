// SPDX-License-Identifier: MIT
#include "tools/build/source_rules.h"

#include <algorithm>
#include <set>

#include "database/loader.h"
#include "tools/lib/cave_file.h"
#include "tools/lib/code_page.h"
#include "tools/lib/role_names.h"

namespace cueva::tools {

namespace {

// Turns a cave model into the numbers, section orders and line counts that a data file needs, and
// wraps words for the source's own lines. PoolOf and Free give the range and the role test that
// numbering rests on; Implicit runs AssignNumbers again and again to learn which numbers may be
// left out, so a change to the assignment changes both. The default layouts look just at which
// texts, passages and words are present. FillStore follows cave.sections, so that order must be
// set before it is called. No function here keeps state between calls.
struct Pool {
  int lowest;
  int highest;
};

Pool PoolOf(Numbered kind) {
  switch (kind) {
    case Numbered::kMessage: return {1, kMessages};
    case Numbered::kLocation: return {1, kLocations - 1};
    // The parser accepts a written motion number up to 1023, but the numbers handed out stop at
    // 999.
    case Numbered::kMotion: return {1, 999};
  }
  // Lowest above highest makes an empty pool, from which AssignNumbers can give nothing.
  return {1, 0};
}

// Looks at the engine's roles alone; whether another item holds the number is for AssignNumbers to
// check in its taken set.
bool Free(Numbered kind, int n) {
  switch (kind) {
    case Numbered::kMessage: return !MessageHasRole(n);
    case Numbered::kLocation: return !LocationHasRole(n);
    case Numbered::kMotion: return !MotionHasRole(n);
  }
  return false;
}

}  // namespace

std::vector<int> AssignNumbers(Numbered kind,
                               const std::vector<std::optional<int>>& own) {
  // All written numbers are collected first, so that an item without one cannot take a number
  // written further down. With own {none, 1, none}, and 2 and 3 free of roles, the result is {2,
  // 1, 3}.
  std::set<int> taken;
  for (const std::optional<int>& n : own) {
    if (n) taken.insert(*n);
  }
  Pool pool = PoolOf(kind);
  int next = pool.lowest;
  std::vector<int> numbers;
  for (const std::optional<int>& n : own) {
    if (n) {
      numbers.push_back(*n);
      continue;
    }
    // The search never goes back: a number passed over is taken or has a role, and stays so for
    // the rest of the call.
    while (next <= pool.highest && (taken.count(next) || !Free(kind, next))) {
      ++next;
    }
    if (next > pool.highest) {
      // The marker keeps the result in step with own, and later items with a number of their own
      // still get it.
      numbers.push_back(kNoneLeft);
      continue;
    }
    taken.insert(next);
    numbers.push_back(next++);
  }
  return numbers;
}

bool TextsHoldSmallLetters(const Cave& cave) {
  auto small = [](const TextLines& t) {
    return std::any_of(t.begin(), t.end(), [](const std::string& line) {
      return std::any_of(line.begin(), line.end(), IsLowerCase);
    });
  };
  return std::any_of(cave.messages.begin(), cave.messages.end(),
                     [&](const Message& m) { return small(m.text); }) ||
         std::any_of(cave.locations.begin(), cave.locations.end(),
                     [&](const Location& l) {
                       return small(l.long_text) || small(l.short_text);
                     }) ||
         std::any_of(
             cave.objects.begin(), cave.objects.end(), [&](const Object& o) {
               return small(o.both) || small(o.state0) || small(o.state1);
             });
}

TextLines SentenceCase(const TextLines& text) {
  TextLines out = text;
  // The flag outlives the line, so a sentence that runs on stays in small letters: {"HOLA. VEN",
  // "AQUI."} becomes {"Hola. Ven", "aqui."}.
  bool begins = true;  // the next letter begins a sentence
  for (std::string& line : out) {
    for (char& c : line) {
      char lower = LowerCase(c);
      // A letter is a character that LowerCase changes or one that is in lower case already.
      // Blanks and quotes match no branch and leave the flag as it is.
      if (lower != c || IsLowerCase(c)) {
        if (!begins) c = lower;
        begins = false;
      } else if (c == '.' || c == '!' || c == '?') {
        begins = true;
      } else if (c >= '0' && c <= '9') {
        // A digit can begin a sentence too: "5 MONEDAS" becomes "5 monedas".
        begins = false;
      }
    }
  }
  return out;
}

std::vector<bool> Implicit(Numbered kind, const std::vector<int>& numbers,
                           const std::vector<bool>& fixed) {
  std::vector<bool> implicit(numbers.size());
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    // Starts with as many items left out as could be; the rounds below only ever take items away,
    // so the loop ends. `fixed` must be as long as `numbers`.
    implicit[i] = !fixed[i] && Free(kind, numbers[i]);
  }
  // Each round makes explicit the numbers that the rule would not give; the
  // numbers made explicit are then taken, so the rule may change for others.
  for (;;) {
    std::vector<std::optional<int>> own;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      own.push_back(implicit[i] ? std::nullopt
                                : std::optional<int>(numbers[i]));
    }
    // For numbers {1, 3, 2}, all free and none fixed, the first round gives {1, 2, 3} and makes
    // the last two explicit. The second then gives {1, 3, 2}, and only the first item stays
    // implicit.
    std::vector<int> given = AssignNumbers(kind, own);
    bool changed = false;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      if (implicit[i] && given[i] != numbers[i]) {
        implicit[i] = false;
        changed = true;
      }
    }
    if (!changed) return implicit;
  }
}

std::vector<int> DefaultSections(const Cave& cave) {
  // Indexed by section number, so kMessageSection must be the highest number used here and in
  // kSectionNames.
  bool has[kMessageSection + 1] = {};
  for (const Message& m : cave.messages)
    has[kMessageSection] |= !m.text.empty();
  for (const Location& l : cave.locations) {
    has[kLongSection] |= !l.long_text.empty();
    has[kShortSection] |= !l.short_text.empty();
    has[kTravelSection] |= !l.passages.empty();
  }
  for (const Object& o : cave.objects) {
    has[kObjectSection] |=
        !o.both.empty() || !o.state0.empty() || !o.state1.empty();
  }
  has[kWordSection] = !cave.vocabulary.empty();
  std::vector<int> sections;
  for (const SectionName& s : kSectionNames) {
    if (has[s.number]) sections.push_back(s.number);
  }
  return sections;
}

long TravelEntries(const Cave& cave) {
  long entries = 0;
  for (const Location& l : cave.locations) {
    for (const Passage& p : l.passages) {
      // "N S -> fuera" and "ANY -> here" together make 2 + 1 = 3 entries.
      entries += static_cast<long>(p.motions.size());
    }
  }
  return entries;
}

namespace {

long TextLinesOf(const Cave& cave, int section) {
  long lines = 0;
  auto count = [&](const TextLines& t) {
    lines += static_cast<long>(t.size());
  };
  for (const Message& m : cave.messages) {
    if (section == kMessageSection) count(m.text);
  }
  for (const Location& l : cave.locations) {
    if (section == kLongSection) count(l.long_text);
    if (section == kShortSection) count(l.short_text);
  }
  for (const Object& o : cave.objects) {
    if (section == kObjectSection) {
      count(o.both);
      count(o.state0);
      count(o.state1);
    }
  }
  return lines;
}

}  // namespace

StoreFill FillStore(const Cave& cave, long entries) {
  StoreFill out;
  // fill is the next free line of the store; before_travel is the last line held by texts read
  // ahead of the travel section.
  long fill = 1, before_travel = 0;
  bool travel = false;
  for (int section : cave.sections) {
    if (section == kTravelSection) {
      travel = true;
      fill = entries + 1;
      continue;
    }
    if (section == kWordSection) continue;
    if (travel && fill <= before_travel) {
      out.falls_on_earlier = true;
      return out;
    }
    fill += TextLinesOf(cave, section);
    if (!travel) before_travel = fill - 1;
    out.lines = std::max(out.lines, fill - 1);
    // out.lines is set before this test, so a caller sees a count above the limit when the store
    // overflows.
    if (fill - 1 > kTextLines - 2) return out;
  }
  return out;
}

std::vector<ObjectEntry> DefaultObjectOrder(const Cave& cave) {
  std::vector<ObjectEntry> order;
  for (std::size_t i = 0; i < cave.objects.size(); ++i) {
    const Object& o = cave.objects[i];
    int index = static_cast<int>(i);
    if (!o.both.empty()) order.push_back({index, ObjectText::kBoth});
    if (!o.state0.empty()) order.push_back({index, ObjectText::kState0});
  }
  // A second pass puts the state 1 texts after all the others: two objects with both states give 0
  // and 1 for state 0, then 0 and 1 for state 1. The indexes are positions in cave.objects, not
  // object numbers.
  for (std::size_t i = 0; i < cave.objects.size(); ++i) {
    if (!cave.objects[i].state1.empty()) {
      order.push_back({static_cast<int>(i), ObjectText::kState1});
    }
  }
  return order;
}

namespace {

// Gives positions in the cave's vector, not the numbers of the items, and leaves out those for
// which `has` is false.
template <class Has>
std::vector<int> Indexes(std::size_t count, Has has) {
  std::vector<int> order;
  for (std::size_t i = 0; i < count; ++i) {
    if (has(i)) order.push_back(static_cast<int>(i));
  }
  return order;
}

}  // namespace

std::vector<int> DefaultLongOrder(const Cave& cave) {
  return Indexes(cave.locations.size(), [&](std::size_t i) {
    return !cave.locations[i].long_text.empty();
  });
}

std::vector<int> DefaultShortOrder(const Cave& cave) {
  return Indexes(cave.locations.size(), [&](std::size_t i) {
    return !cave.locations[i].short_text.empty();
  });
}

std::vector<int> DefaultTravelOrder(const Cave& cave) {
  return Indexes(cave.locations.size(), [&](std::size_t i) {
    return !cave.locations[i].passages.empty();
  });
}

std::vector<int> DefaultMessageOrder(const Cave& cave) {
  return Indexes(cave.messages.size(),
                 [&](std::size_t i) { return !cave.messages[i].text.empty(); });
}

std::size_t Width(std::string_view s) {
  std::size_t n = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: "ñ" is two bytes
  // and counts as one.
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

std::vector<std::string> Fill(const std::vector<std::string>& words,
                              std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  for (const std::string& w : words) {
    // The 1 is the blank between words: at width 7, "uno" and "dos" share a line (3 + 1 + 3) and
    // "tres" begins the next.
    if (!line.empty() && Width(line) + 1 + Width(w) <= width) {
      line += ' ' + w;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    line = w;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string CommentLines(std::string_view text, int indent) {
  std::vector<std::string> words = WordsOf(text);
  if (!words.empty() && words[0][0] >= 'a' && words[0][0] <= 'z') {
    words[0][0] = static_cast<char>(words[0][0] - 'a' + 'A');
  }
  std::string out;
  std::string margin(static_cast<std::size_t>(indent), ' ');
  // The 2 is for "# ": an indent of 2 leaves 74 columns for words. The width is unsigned, so the
  // indent must not exceed 76.
  for (const std::string& line :
       Fill(words, kSourceWidth - static_cast<std::size_t>(indent) - 2)) {
    out += margin + "# " + line + "\n";
  }
  return out;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  // The separator depends on what is joined so far, not on the position: {"", "a"} gives "a".
  for (const std::string& p : parts) out += (out.empty() ? "" : "; ") + p;
  return out;
}

}  // namespace cueva::tools
