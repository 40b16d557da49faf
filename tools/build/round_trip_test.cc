// SPDX-License-Identifier: MIT
// Data files through the decompiler, the source writer and the compiler:
// a file in the canonical layout comes back byte for byte; any other file
// the game loads comes back as one that plays the same, and is then
// canonical.

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "database/travel.h"
#include "testing/clean_cave.h"
#include "testing/test_util.h"
#include "tools/build/cave_source.h"
#include "tools/build/decompiler.h"
#include "tools/build/source_writer.h"
#include "tools/lib/cave_file.h"
#include "tools/lib/code_page.h"

namespace cueva::tools {
namespace {

struct Trip {
  std::string source;
  std::string back;  // the data file compiled from the source
  std::string failure;
};

Trip Through(const std::string& bytes) {
  Trip trip;
  Decompiled d = Decompile(bytes);
  if (!d.ok) {
    trip.failure = "does not decompile: " + d.error;
    return trip;
  }
  trip.source = SourceOf(d.cave, "a test");
  Compiled c = CompileSource(trip.source);
  if (!c.ok) {
    trip.failure = "the source does not compile:\n" +
                   FormatDiagnostics("source", c.diagnostics) + "\n" +
                   trip.source;
    return trip;
  }
  trip.back = DataFileOf(c.cave);
  return trip;
}

// The first line where two files differ, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  std::string la, lb;
  for (int line = 1;; ++line) {
    bool ga = static_cast<bool>(std::getline(x, la));
    bool gb = static_cast<bool>(std::getline(y, lb));
    if (!ga && !gb) return "no difference";
    if (la != lb || ga != gb) {
      return "line " + std::to_string(line) + ": \"" + la + "\" against \"" +
             lb + "\"";
    }
  }
}

::testing::AssertionResult SameBytes(const std::string& bytes) {
  Trip trip = Through(bytes);
  if (!trip.failure.empty()) {
    return ::testing::AssertionFailure() << trip.failure;
  }
  if (trip.back == bytes) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << FirstDifference(trip.back, bytes) << "\n"
         << trip.source;
}

// The lines of an entry as they show on a screen: blanks at the end cut,
// blank lines left out.
std::vector<std::string> Entry(const TextStore& t, int k) {
  std::vector<std::string> lines;
  for (; k > 0 && k <= kTextLines; ++k) {
    std::string line(t.txtbuf[k].data(), static_cast<std::size_t>(t.txtlen[k]));
    std::size_t last = line.find_last_not_of(' ');
    if (last != std::string::npos) lines.push_back(line.substr(0, last + 1));
    if (t.txtmore[k] == 0) break;
  }
  return lines;
}

// Whether two data files play the same: every text shows the same lines,
// the vocabulary looks up the same words, every location has the same
// travel entries in the same order.
::testing::AssertionResult SameGame(const std::string& a,
                                    const std::string& b) {
  CaveFile x = ReadCave(a), y = ReadCave(b);
  const TextStore& s = x.db->text;
  const TextStore& t = y.db->text;
  for (int n = 1; n <= kMessages; ++n) {
    if (Entry(s, s.msgstart[n]) != Entry(t, t.msgstart[n])) {
      return ::testing::AssertionFailure() << "message " << n;
    }
  }
  for (int n = 1; n <= kLocations; ++n) {
    if (Entry(s, s.roomlong[n]) != Entry(t, t.roomlong[n]) ||
        Entry(s, s.roomshort[n]) != Entry(t, t.roomshort[n])) {
      return ::testing::AssertionFailure() << "location " << n;
    }
  }
  for (int n = 1; n <= kObjectTexts; ++n) {
    if (Entry(s, s.objtext[n]) != Entry(t, t.objtext[n])) {
      return ::testing::AssertionFailure() << "object text " << n;
    }
  }
  if (x.words != y.words) {
    return ::testing::AssertionFailure() << x.words << " words, " << y.words;
  }
  for (int i = 1; i <= x.words; ++i) {
    if (x.db->vword[i] != y.db->vword[i] || x.db->vcode[i] != y.db->vcode[i]) {
      return ::testing::AssertionFailure() << "word " << i;
    }
  }
  for (int loc = 1; loc < kLocations; ++loc) {
    std::vector<std::pair<int, int>> ex, ey;
    for (TravelEntry e : TravelList(*x.db, loc)) {
      ex.emplace_back(e.motion, e.destination);
    }
    for (TravelEntry e : TravelList(*y.db, loc)) {
      ey.emplace_back(e.motion, e.destination);
    }
    if (ex != ey) return ::testing::AssertionFailure() << "travel of " << loc;
  }
  return ::testing::AssertionSuccess();
}

TEST(RoundTrip, ShippedCave) {
  std::string bytes, error;
  ASSERT_TRUE(ReadWholeFile(CUEVA_SHIPPED_CAVE, &bytes, &error)) << error;
  EXPECT_TRUE(SameBytes(bytes));
}

// The fixtures of the tests, each in the canonical layout: the checker's
// clean cave, the engine's test cave (with its verbs 0 and 17 and its
// objects' texts by object), the map's, and a file of its own.
TEST(RoundTrip, TestFixtures) {
  using cueva::testing::CleanCave;
  using cueva::testing::DataText;
  using cueva::testing::SmallCave;
  CleanCave described;
  described.short_texts[15] = "SALA";
  described.objects[113] = "TRECE, OTRO";
  described.messages[99] = "SOBRA";
  described.words.push_back({3099, "SOBRA"});
  const std::string files[] = {
      CleanCave().Text(),
      described.Text(),
      SmallCave().str(),
      SmallCave()
          .Travel(1, 2, {2, 3})
          .Travel(2, 301, {1})
          .Word(2001, "COGE")
          .str(),
      cueva::testing::MapCave(),
      // An empty section, and two records in a row to one destination.
      DataText()
          .Section(2)
          .End()
          .Section(3)
          .Travel(1, 2, {2, 5})
          .Travel(1, 2, {3})
          .End()
          .Section(0)
          .str(),
      // Carriage returns inside a text line and a word, which the game
      // reads as they are.
      DataText()
          .Section(6)
          .Text(1, "EL C\rUCE")
          .Text(1, "\rDOS")
          .End()
          .Section(4)
          .Word(3001, "C\rUCE")
          .Word(-1, "")
          .Section(0)
          .str(),
  };
  for (const std::string& f : files) {
    SCOPED_TRACE(f.substr(0, 200));
    EXPECT_TRUE(SameBytes(f));
  }
}

std::string FileOf(const char* name) {
  std::ifstream in(std::string(CUEVA_LOADER_CORPUS) + "/" + name,
                   std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// Files the game loads that are not in the canonical layout: numbers that
// stand elsewhere in their columns, commas, carriage returns, a travel
// record that extends another location's list, entries given twice, text
// past the layout, a text section after the travel section read over
// earlier texts.  They come back as files that play the same, which come
// back again byte for byte.
TEST(RoundTrip, OtherFilesPlayTheSame) {
  using cueva::testing::CleanCave;
  using cueva::testing::DataText;
  using cueva::testing::I7;
  CleanCave apart;
  apart.travel.push_back({1, 16, {5}});  // extends the list of 16
  apart.words.push_back({5, "OESTE"});
  CleanCave chained;
  chained.before_travel = I7(6) + "\n" + I7(98) + "UNO\n" + I7(99) + "DOS\n" +
                          I7(98) + "UNO OTRA VEZ\n" + I7(-1) + "\n";
  const std::string files[] = {
      FileOf("crlf.dat"),
      FileOf("small.dat"),
      apart.Text(),
      chained.Text(),
      DataText()
          .Section(6)
          .Raw("    1  HOLA                                     ")
          .Raw("3,TRES")
          .Raw("      2" + std::string(100, 'X') + "PERDIDO")
          .End()
          .Section(7)
          .Text(5, "SIETE")
          .End()
          .Section(4)
          .Raw("      2NORTEAMERICA")
          .Word(-1, "")
          .Section(3)
          .Raw("      1      2      2      0      9")
          .Raw("1,3,4")
          .End()
          .Section(0)
          .Raw("not read")
          .str(),
      // The long descriptions' end record, after the travel section, is read
      // over message 1's second line, which prints its XY: the source puts
      // the travel section last.
      DataText()
          .Section(6)
          .Text(1, "UNO")
          .Text(1, "DOS")
          .End()
          .Section(3)
          .Travel(1, 1, {2})
          .End()
          .Section(1)
          .Raw(I7(-1) + "XY")
          .Section(0)
          .str(),
  };
  for (const std::string& f : files) {
    SCOPED_TRACE(f.substr(0, 200));
    Trip trip = Through(f);
    ASSERT_EQ(trip.failure, "");
    EXPECT_TRUE(SameGame(trip.back, f));
    EXPECT_TRUE(SameBytes(trip.back));
    EXPECT_EQ(Through(trip.back).source, trip.source);
  }
}

// A file the game does not load has no source.
TEST(RoundTrip, FileTheGameRejects) {
  using cueva::testing::I7;
  Decompiled d = Decompile(I7(6) + "\n" + I7(150) + "MUCHO\n" + I7(-1) + "\n" +
                           I7(0) + "\n");
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(d.error, "2: message number 150 outside 1 to 100");
  EXPECT_FALSE(Decompile("").ok);
}

// ---- Random caves ----

class RandomCave {
 public:
  explicit RandomCave(unsigned seed) : random_(seed) {}

  Cave Make() {
    Cave cave;
    int messages = Number(0, 12);
    std::set<int> used;
    for (int i = 0; i < messages; ++i) {
      int n = Fresh(used, 1, kMessages);
      cave.messages.push_back({"m", n, Chance(0.8) ? Text() : TextLines{}, {}});
    }
    used.clear();
    int locations = Number(0, 15);
    for (int i = 0; i < locations; ++i) {
      Location l;
      l.number = Fresh(used, 1, Chance(0.05) ? kLocations : kLocations - 1);
      if (Chance(0.7)) l.long_text = Text();
      if (Chance(0.5)) l.short_text = Text();
      if (l.number < kLocations && Chance(0.7)) {
        for (int p = Number(1, 4); p > 0; --p) {
          Passage passage;
          passage.destination = Number(1, 313);
          for (int m = Chance(0.1) ? Number(10, 23) : Number(1, 4); m > 0;
               --m) {
            passage.motions.push_back(Chance(0.1) ? Number(1, 1023)
                                                  : Number(1, 70));
          }
          l.passages.push_back(passage);
        }
      }
      cave.locations.push_back(l);
    }
    used.clear();
    for (int i = Number(0, 10); i > 0; --i) {
      Object o;
      o.number = Fresh(used, 1, kObjects);
      if (Chance(0.4)) {
        o.both = Text();
      } else {
        if (Chance(0.8)) o.state0 = Text();
        if (Chance(0.5) && o.number < kObjects) o.state1 = Text();
      }
      cave.objects.push_back(o);
    }
    for (int i = Number(0, 40); i > 0; --i) {
      int code = Code(cave);
      std::string word = Word();
      // Now and then a word with an accent, and after it, as the compiler
      // writes it, its plain spelling.
      bool accent = Chance(0.3);
      if (accent) word[0] = '\xA5';
      cave.vocabulary.push_back({code, word, {}});
      if (accent && Chance(0.6)) {
        cave.vocabulary.push_back({code, Plain(word), {}});
      }
    }
    Layout(cave);
    return cave;
  }

 private:
  bool Chance(double p) {
    return std::uniform_real_distribution<>(0, 1)(random_) < p;
  }
  int Number(int lowest, int highest) {
    return std::uniform_int_distribution<>(lowest, highest)(random_);
  }
  int Fresh(std::set<int>& used, int lowest, int highest) {
    for (;;) {
      int n = Number(lowest, highest);
      if (used.insert(n).second) return n;
    }
  }

  // A line or word of a data file ends in neither: the game would not read
  // the carriage return (a source cannot say it, and the decompiler refuses
  // it), nor the blanks.
  static bool EndsInBlankOrCr(const std::string& s) {
    return s.ends_with(' ') || s.ends_with('\r');
  }

  char Character() {
    static const std::string kCommon =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefg.,;:!?\"'#|\\-()0123456789"
        "\xB5\x90\xD6\xE0\xE9\xA5\xA8\xAD\xA4\xA0";
    if (Chance(0.03)) {
      char c;
      do {
        c = static_cast<char>(Number(1, 255));
      } while (c == '\n');
      return c;
    }
    return kCommon[static_cast<std::size_t>(
        Number(0, static_cast<int>(kCommon.size()) - 1))];
  }

  // A line: now and then a paragraph line as wrapping makes them, now and
  // then anything a record holds.
  std::string Line(int width) {
    std::string line;
    while (line.find_first_not_of(' ') == std::string::npos) {
      line.clear();
      if (Chance(0.1)) line = std::string(Number(1, 4), ' ');
      for (int i = Number(1, width); i > 0; --i) line += Character();
      line.resize(std::min(line.size(), static_cast<std::size_t>(width)));
      while (EndsInBlankOrCr(line)) line.pop_back();
    }
    return line;
  }

  TextLines Text() {
    TextLines t;
    for (int i = Number(1, 4); i > 0; --i) {
      t.push_back(Line(Chance(0.1) ? kTextWidth : kWrapWidth));
    }
    return t;
  }

  std::string Word() {
    std::string w;
    for (int i = Number(1, 5); i > 0; --i) w += Character();
    while (EndsInBlankOrCr(w)) w.pop_back();
    if (w.empty()) w = Chance(0.2) ? "" : "X";
    return w;
  }

  static std::string Plain(const std::string& w) {
    std::string p = w;
    p[0] = 'N';
    return p;
  }

  int Code(const Cave& cave) {
    switch (Number(0, 5)) {
      case 0: return Number(0, 999);
      case 1: {
        int count = static_cast<int>(cave.objects.size());
        if (count == 0) return EncodeWordCode(kObjectClass, Number(1, 100));
        auto pick = static_cast<std::size_t>(Number(0, count - 1));
        return EncodeWordCode(kObjectClass, cave.objects[pick].number);
      }
      case 2: return EncodeWordCode(kVerbClass, Number(0, 20));
      case 3: return EncodeWordCode(kMessageClass, Number(1, 120));
      case 4: return Number(4000, 99999);
      default: return Number(1, 70);
    }
  }

  void Layout(Cave& cave) {
    cave.sections.clear();
    for (const SectionName& s : kSectionNames) {
      if (Chance(0.85)) cave.sections.push_back(s.number);
    }
    std::shuffle(cave.sections.begin(), cave.sections.end(), random_);
    auto has = [&](int section) {
      return std::find(cave.sections.begin(), cave.sections.end(), section) !=
             cave.sections.end();
    };
    // What a section left out would have held goes too.
    auto indexes = [](std::size_t n, auto keep) {
      std::vector<int> order;
      for (std::size_t i = 0; i < n; ++i) {
        if (keep(i)) order.push_back(static_cast<int>(i));
      }
      return order;
    };
    for (Message& m : cave.messages) {
      if (!has(6)) m.text.clear();
    }
    for (Location& l : cave.locations) {
      if (!has(1)) l.long_text.clear();
      if (!has(2)) l.short_text.clear();
      if (!has(3)) l.passages.clear();
    }
    for (Object& o : cave.objects) {
      if (!has(5)) o.both.clear(), o.state0.clear(), o.state1.clear();
    }
    if (!has(4)) cave.vocabulary.clear();
    cave.message_order = indexes(cave.messages.size(), [&](std::size_t i) {
      return !cave.messages[i].text.empty();
    });
    cave.long_order = indexes(cave.locations.size(), [&](std::size_t i) {
      return !cave.locations[i].long_text.empty();
    });
    cave.short_order = indexes(cave.locations.size(), [&](std::size_t i) {
      return !cave.locations[i].short_text.empty();
    });
    cave.travel_order = indexes(cave.locations.size(), [&](std::size_t i) {
      return !cave.locations[i].passages.empty();
    });
    for (std::size_t i = 0; i < cave.objects.size(); ++i) {
      const Object& o = cave.objects[i];
      int index = static_cast<int>(i);
      if (!o.both.empty())
        cave.object_order.push_back({index, ObjectText::kBoth});
      if (!o.state0.empty()) {
        cave.object_order.push_back({index, ObjectText::kState0});
      }
      if (!o.state1.empty()) {
        cave.object_order.push_back({index, ObjectText::kState1});
      }
    }
    for (std::vector<int>* order : {&cave.message_order, &cave.long_order,
                                    &cave.short_order, &cave.travel_order}) {
      std::shuffle(order->begin(), order->end(), random_);
    }
    std::shuffle(cave.object_order.begin(), cave.object_order.end(), random_);
    cave.padded_travel = Chance(0.5);
  }

  std::mt19937 random_;
};

// Whether the game loads the file and its text store keeps every line
// apart: no text section after the travel section falls on lines stored
// before it.
class Kept final : public LoadListener {
 public:
  void Section(int section, long /*line*/) override {
    section_ = section;
    if (section == kTravelSection) travel_ = true, fill_ = 1;
  }
  void TextLine(int /*section*/, int /*entry*/, int store_line,
                bool /*continues*/, long /*line*/) override {
    if (!travel_) {
      before_ = std::max(before_, store_line);
    } else if (store_line <= before_) {
      kept = false;
    }
    fill_ = store_line + 1;
  }
  void TravelRecord(const int (&)[12], int first, int count, bool,
                    long) override {
    fill_ = first + count;
  }
  // The end record of a text section is read into the next line of the
  // store too.
  void SectionEnd(int /*section*/, long /*line*/) override {
    if (travel_ && section_ != kTravelSection && section_ != kWordSection &&
        fill_ <= before_) {
      kept = false;
    }
  }
  void Problem(LoadProblem, const std::string&, long) override { kept = false; }
  void ReadFailed(ReadResult, const InLayout&, long) override { kept = false; }

  bool kept = true;

 private:
  bool travel_ = false;
  int section_ = 0;
  int before_ = 0;
  int fill_ = 1;
};

bool TextKept(const std::string& bytes) {
  Kept kept;
  ReadCave(bytes, &kept);
  return kept.kept;
}

// The cave with every letter of its texts in capitals, as a source that
// leaves them to the compiler makes them: its source is then written in
// sentence case.
Cave InCapitals(Cave cave) {
  auto upper = [](TextLines& text) {
    for (std::string& line : text) {
      for (char& c : line) c = UpperCase(c);
    }
  };
  for (Message& m : cave.messages) upper(m.text);
  for (Location& l : cave.locations) {
    upper(l.long_text);
    upper(l.short_text);
  }
  for (Object& o : cave.objects) {
    upper(o.both);
    upper(o.state0);
    upper(o.state1);
  }
  return cave;
}

TEST(RoundTrip, RandomCaves) {
  int tried = 0;
  for (unsigned seed = 1; tried < 300; ++seed) {
    Cave cave = RandomCave(seed).Make();
    std::string bytes = DataFileOf(cave);
    // A cave whose texts after the travel section fall on earlier lines of
    // the store prints other texts than it holds: not one of these.
    if (!TextKept(bytes)) continue;
    ++tried;
    SCOPED_TRACE("seed " + std::to_string(seed));
    EXPECT_TRUE(SameBytes(bytes));
    std::string capitals = DataFileOf(InCapitals(cave));
    EXPECT_TRUE(SameBytes(capitals));
    EXPECT_EQ(Through(capitals).source.find("texts: as written"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace cueva::tools
