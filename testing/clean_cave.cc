// SPDX-License-Identifier: MIT
#include "testing/clean_cave.h"

#include "testing/test_util.h"
#include "tools/check/data_check.h"
#include "tools/lib/cave_file.h"

namespace cueva::testing {

// Starts from eleven locations joined in a ring, so that each can be reached from the others by
// motions 2 and 3 alone. Location 16 hangs off location 1: motion 4 leads there and motion 1 leads
// back.
CleanCave::CleanCave() {
  const int ring[] = {1, 15, 17, 19, 27, 28, 30, 36, 41, 60, 62};
  constexpr int n = sizeof ring / sizeof ring[0];
  for (int i = 0; i < n; ++i) {
    long_texts[ring[i]] = "LUGAR " + std::to_string(ring[i]);
    travel.push_back({ring[i], ring[(i + 1) % n], {2}});
    // Adding n keeps the index from going negative: at i = 0 it is (0 + 11 - 1) % 11 = 10, so
    // location 1 leads back to 62.
    travel.push_back({ring[i], ring[(i + n - 1) % n], {3}});
    if (ring[i] == 1) travel.push_back({1, 16, {4}});
  }
  long_texts[16] = "TOBOGAN";
  travel.push_back({16, 1, {1}});
  for (int obj : {9, 11, 12, 13, 14, 16, 21}) {
    objects[obj] = "OBJETO " + std::to_string(obj);
  }
  for (int m : {1,  2,  3,  4,  5,  6,  7,  12, 13, 16, 17,
                20, 21, 23, 52, 53, 54, 60, 61, 65, 70}) {
    messages[m] = "MENSAJE " + std::to_string(m);
  }
  words = {{2, "NORTE"}, {3, "SUR"}, {4, "ESTE"}};
}

// The new records take the place of the location's first old one, and its other old ones are
// dropped, so the order of the rest stands. A location without records gets them at the end; an
// empty `records` removes the location's travel.
void CleanCave::SetTravel(int location, std::vector<Record> records) {
  std::vector<Record> kept;
  bool placed = false;
  for (const Record& r : travel) {
    if (r.location != location) {
      kept.push_back(r);
    } else if (!placed) {
      kept.insert(kept.end(), records.begin(), records.end());
      placed = true;
    }
  }
  if (!placed) kept.insert(kept.end(), records.begin(), records.end());
  travel = kept;
}

std::string CleanCave::Text() const {
  DataText d;
  auto texts = [&](int section, const std::map<int, std::string>& t) {
    // An empty map leaves out the whole section, its number and end record too.
    if (t.empty()) return;
    d.Section(section);
    for (const auto& [entry, text] : t) d.Text(entry, text);
    d.End();
  };
  texts(1, long_texts);
  texts(2, short_texts);
  texts(5, objects);
  texts(6, messages);
  std::string out = d.str() + before_travel;
  DataText rest;
  rest.Section(3);
  for (const Record& r : travel) {
    std::string line = I7(r.location) + I7(r.destination);
    for (int m : r.motions) line += I7(m);
    rest.Raw(line);
  }
  DataText vocabulary;
  // Section 3 is ended here and not in `rest`, so that `more_travel` still falls inside it. The -1
  // after `more_words` does the same for section 4.
  vocabulary.End().Section(4);
  for (const auto& [code, word] : words) vocabulary.Word(code, word);
  return out + rest.str() + more_travel + vocabulary.str() + more_words +
         I7(-1) + "\n" + at_end + I7(0) + "\n";
}

long LineAt(const std::string& text, std::size_t at) {
  // Text that was not found gives 0, which is no line's number.
  if (at == std::string::npos) return 0;
  long line = 1;
  for (std::size_t i = 0; i < at; ++i) line += text[i] == '\n';
  return line;
}

long LineOf(const std::string& text, const std::string& needle) {
  return LineAt(text, text.find(needle));
}

// Matches only at the start of a line, and a record that begins a longer line matches too. The
// first line has no line feed before it, hence its own test.
long RecordLine(const std::string& text, const std::string& record) {
  if (text.compare(0, record.size(), record) == 0) return 1;
  std::size_t at = text.find("\n" + record);
  return at == std::string::npos ? 0 : LineAt(text, at) + 1;
}

long TextLines(const CleanCave& c) {
  return static_cast<long>(c.long_texts.size() + c.short_texts.size() +
                           c.objects.size() + c.messages.size());
}
// Counts motions, not records: a record with three motions adds 3.
long TravelEntries(const CleanCave& c) {
  long n = 0;
  for (const CleanCave::Record& r : c.travel)
    n += static_cast<long>(r.motions.size());
  return n;
}

Lines Diagnostics(const std::string& data) {
  std::string report =
      tools::FormatReport("grudat31.dat", tools::CheckData(data));
  Lines lines;
  for (std::string_view line : tools::LinesOf(report)) {
    line.remove_suffix(1);  // every line of the report has its line end
    lines.emplace_back(line);
  }
  lines.pop_back();  // the summary
  return lines;
}

// The file name must be the one Diagnostics gives to FormatReport, or no expected line would
// match.
std::string At(long line, std::string_view text) {
  return "grudat31.dat:" + std::to_string(line) + ": " + std::string(text);
}
std::string OfWorld(std::string_view text) {
  return "grudat31.dat: " + std::string(text);
}

}  // namespace cueva::testing
