// SPDX-License-Identifier: MIT
#include "testing/test_util.h"

#include <locale.h>

#include <algorithm>
#include <cstdio>

#include "database/loader.h"
#include "encoding/cp850.h"
#include "engine/gruf4-31.h"
#include "tools/build/cave_source.h"
#include "tools/lib/cave_file.h"
#include "tools/lib/cave_model.h"
#include "world/world.h"

namespace cueva::testing {

// Builds data files in fixed columns, runs the game on them in-process, and spells out the output
// to expect. Every numeric field goes through I7, and every DataText record through Raw, which
// ends the line; SmallCave collects a test's own records and lays out all sections in str().
// GameRun plays from the very start, while GameAt loads at once and enters the turn engine at a
// chosen point. Both end only when the fake platform throws ProcessEnded, which they catch and
// return.
std::string I7(int value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%7d", value);
  return buf;
}

std::string TextRecord(int entry, std::string_view text) {
  return I7(entry) + std::string(text);
}

// There is no line feed at the end, as the prompt follows on the same line. With a text "X" the
// notice starts "PAUSE  X", with two spaces.
std::string PauseNotice(std::string_view text) {
  std::string notice = "PAUSE ";
  if (!text.empty()) notice += " " + std::string(text);
  return notice + " EJECUCION PAUSADA  ";
}

std::string Numbered(std::string_view name, int number) {
  std::string s(name);
  s += std::to_string(number);
  return s;
}

// Zero or a negative count gives the empty string.
std::string Repeat(const std::string& s, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += s;
  return all;
}

std::string ToCp850(std::string_view utf8) { return cp850::FromUtf8(utf8); }

std::string ToUtf8(std::string_view cp850) {
  std::string utf8;
  cp850::AppendUtf8(cp850, &utf8);
  return utf8;
}

// newlocale gives a null handle when the locale is missing. The one it makes is freed again, since
// only its existence matters, and the process's locale is not changed.
bool HaveUtf8Locale() {
  locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  if (utf8 == locale_t{}) return false;
  freelocale(utf8);
  return true;
}

DataText& DataText::Section(int number) { return Raw(I7(number)); }

DataText& DataText::Text(int entry, std::string_view text) {
  return Raw(TextRecord(entry, text));
}

DataText& DataText::End() { return Raw(I7(-1)); }

DataText& DataText::Travel(int location, int destination,
                           std::initializer_list<int> motions) {
  std::string line = I7(location) + I7(destination);
  for (int m : motions) line += I7(m);
  return Raw(line);
}

DataText& DataText::Word(int code, std::string_view word) {
  return Raw(I7(code) + std::string(word));
}

DataText& DataText::Raw(std::string_view line) {
  text_ += line;
  text_ += '\n';
  return *this;
}

// The literal for location 2 is split after \xA4 because the A that follows would otherwise be
// read as a further hex digit. Word(-1, "") writes the same record as End().
std::string MapCave() {
  return DataText()
      .Section(1)
      .Text(1, "ENTRADA LARGA")
      .Text(2,
            "UNA \"SALA\" CON UNA PI\xA4"
            "ATA Y MUCHAS COSAS MAS QUE CONTAR")
      .End()
      .Section(2)
      .Text(1, "ENTRADA")
      .Text(16, "TOBOGAN")
      .End()
      .Section(5)
      .Text(208, "UNA REJA")
      .End()
      .Section(3)
      .Travel(1, 2, {2, 5})
      .Travel(1, 301, {3})
      .Travel(1, 1, {21})
      .Travel(2, 16, {1})
      .Travel(16, 15, {1})
      .End()
      .Section(4)
      .Word(2, "NORTE")
      .Word(2, "N")
      .Word(3, "PUERT")
      .Word(1009, "HUELL")
      .Word(-1, "")
      .Section(0)
      .str();
}

// Both the data file and the error text go through the same loop, but records are filtered only
// after a successful compilation.
std::vector<std::string> CompiledRecords(std::string_view source) {
  tools::Compiled c = tools::CompileSource(source);
  std::string text = c.ok ? tools::DataFileOf(c.cave)
                          : tools::FormatDiagnostics("cave", c.diagnostics);
  std::vector<std::string> records;
  for (std::string_view line : tools::LinesOf(text)) {
    line.remove_suffix(1);  // its line end
    // A line counts as a section or end record when it is exactly seven bytes wide and its number
    // is from -1 to 6: "     -1" goes, "      7" stays. `c.ok` and the width are tested first so
    // that std::stoi never sees the error text or a longer record.
    bool section = c.ok && line.size() == 7 &&
                   std::stoi(std::string(line)) >= -1 &&
                   std::stoi(std::string(line)) <= 6;
    if (!section) records.emplace_back(line);
  }
  return records;
}

std::string FirstCompileError(std::string_view source) {
  tools::Compiled c = tools::CompileSource(source);
  if (c.diagnostics.empty()) return "";
  return tools::FormatDiagnostics("cave", {c.diagnostics.front()});
}

// Uses the same formatter and source name as FirstCompileError, so the two strings can be compared
// directly.
std::string CompileError(const SourceErrorCase& expected) {
  return tools::FormatDiagnostics(
      "cave", {{expected.line, expected.column, expected.text}});
}

// Only sets up the platform; nothing is read until Run, so a test can still change the platform in
// between.
GameRun::GameRun(std::string data, std::string input)
    : io_(platform_), game_(std::make_unique<Game>(io_)) {
  platform_.data_file = std::move(data);
  platform_.stdin_bytes = std::move(input);
  platform_.stdin_terminal = true;
}

// The units are connected outside the try block, so only an ending during Play is caught and
// returned.
ProcessEnded GameRun::Run() {
  io_.ConnectStandardUnits();
  try {
    Play(*game_);
  } catch (const ProcessEnded& ended) {
    return ended;
  }
  return ProcessEnded{-1, false};  // Not reached: Play never returns.
}

namespace {

constexpr int kCaveLocations = 99;

// The line's own end and two empty lines: "M5" becomes "M5\n\n\n".
std::string Entry(std::string_view line) {
  return std::string(line) + "\n\n\n";
}

}  // namespace

// The record is stored as finished text, so records appear in the order of the calls.
SmallCave& SmallCave::Travel(int location, int destination,
                             std::initializer_list<int> motions) {
  DataText record;
  record.Travel(location, destination, motions);
  travel_ += record.str();
  return *this;
}

SmallCave& SmallCave::Word(int code, std::string_view word) {
  DataText record;
  record.Word(code, word);
  words_ += record.str();
  return *this;
}

SmallCave& SmallCave::WithoutLong(int location) {
  no_long_.insert(location);
  return *this;
}

SmallCave& SmallCave::WithoutShort(int location) {
  no_short_.insert(location);
  return *this;
}

// Takes the text number, not the object: 3 drops "O3", and 103 drops "P3".
SmallCave& SmallCave::WithoutObjectText(int text) {
  no_object_text_.insert(text);
  return *this;
}

SmallCave& SmallCave::FullVocabulary() {
  full_vocabulary_ = true;
  return *this;
}

// Writes sections 6, 1, 2 and 5, then the travel and the vocabulary, which comes last so that it
// can be left open for FullVocabulary.
std::string SmallCave::str() const {
  DataText d;
  d.Section(6);
  for (int n = 1; n <= kMessages; ++n) d.Text(n, Numbered("M", n));
  d.End().Section(1);
  for (int n = 1; n <= kCaveLocations; ++n) {
    if (!no_long_.count(n)) d.Text(n, Numbered("L", n));
  }
  d.End().Section(2);
  for (int n = 1; n <= kCaveLocations; ++n) {
    if (!no_short_.count(n)) d.Text(n, Numbered("S", n));
  }
  d.End().Section(5);
  for (int n = 1; n <= SmallCave::kObjectWords; ++n) {
    if (!no_object_text_.count(n)) d.Text(n, Numbered("O", n));
    if (!no_object_text_.count(n + 100)) d.Text(n + 100, Numbered("P", n));
  }
  d.End();
  std::string text = d.str();
  // Without any travel record the whole section is left out, rather than written empty.
  if (!travel_.empty()) text += I7(3) + "\n" + travel_ + I7(-1) + "\n";

  DataText v;
  for (int m : SmallCave::kMotions) v.Word(m, Numbered("G", m));
  for (int n = 1; n <= SmallCave::kObjectWords; ++n)
    v.Word(EncodeWordCode(kObjectClass, n), Numbered("OB", n));
  for (int n = 0; n <= 17; ++n) {
    v.Word(EncodeWordCode(kVerbClass, n), Numbered("V", n));
  }
  v.Word(EncodeWordCode(kMessageClass, 5), "T5")
      .Word(EncodeWordCode(kMessageClass, 9), "T9");
  // The test's own words come first, ahead of the standard ones.
  std::string words = words_ + v.str();
  if (full_vocabulary_) {
    // Each record ends in one line feed, so this counts the records already there. The standard
    // words are 66 (25 motions, 21 objects, 18 verbs, 2 messages); with no words of the test's
    // own, filling starts at "Z66". The running number keeps the filler words distinct.
    int count = static_cast<int>(std::count(words.begin(), words.end(), '\n'));
    for (int n = count; n < kVocabulary; ++n) {
      words += I7(3009) + "Z" + std::to_string(n) + "\n";
    }
    return text + I7(4) + "\n" + words;  // loading ends at the pause
  }
  return text + I7(4) + "\n" + words + I7(-1) + "\n" + I7(0) + "\n";
}

std::string Msg(int n) { return Entry(Numbered("M", n)); }
std::string Long(int location) { return Entry(Numbered("L", location)); }
std::string Short(int location) { return Entry(Numbered("S", location)); }
// Any state other than 0 expects the "P" text.
std::string Obj(int object, int state) {
  return Entry(Numbered(state == 0 ? "O" : "P", object));
}
std::string Reply(std::string_view line) { return std::string(line) + "\n\n"; }

std::string PauseGo(std::string_view text) {
  return PauseNotice(text) + std::string(kPausePrompt) +
         std::string(kPauseResumed);
}

std::string PauseStop(std::string_view text) {
  return PauseNotice(text) + std::string(kPausePrompt) + "STOP\n";
}

// Built during static initialization, so it must not be used to initialize a global in another
// source file.
const std::string kEndOfInput =
    ReadReport("fmt: end of file", kStdinUnitName, "(4A5)");

// Connects the units and loads here, so changes a test makes to the platform afterwards cannot
// affect loading. A pause while loading takes its answer from `input`, and an ending then leaves
// the constructor as an exception.
GameAt::GameAt(std::string data, std::string input)
    : io_(platform_), game_(std::make_unique<Game>(io_)) {
  platform_.data_file = std::move(data);
  platform_.stdin_bytes = std::move(input);
  platform_.stdin_terminal = true;
  io_.ConnectStandardUnits();
  loaddata(io_, game_->db);
  newgame(game_->w);
  Place(1);
}

void GameAt::Place(int location) { game_->here = game_->dest = location; }

// Each Step returns the point to go on from; the loop has no other way out than the exception.
ProcessEnded GameAt::RunFrom(Point p) {
  try {
    for (;;) p = Step(*game_, p);
  } catch (const ProcessEnded& ended) {
    return ended;
  }
}

// Follows `objnext` from the head in `roomobj` until object 0. The size test lets in one more
// after 100, hence the limit of 101.
std::vector<int> ObjectsAt(const World& w, int loc) {
  std::vector<int> objects;
  for (int obj = w.roomobj[loc]; obj != 0 && objects.size() <= 100;
       obj = w.objnext[obj]) {
    objects.push_back(obj);
  }
  return objects;
}

// The object is unlinked before `objloc` is overwritten, because the old value names the list it
// is in. A value of 0 or below means no unlinking is done.
void Carry(World& w, int obj) {
  if (w.objloc[obj] > 0) unlinkobj(w, obj, w.objloc[obj]);
  w.objloc[obj] = kCarried;
}

// Advances the caller's `chance`, and does not return if `test` never holds.
int DrawsUntil(Chance& chance, const std::function<bool(float)>& test) {
  for (int n = 1;; ++n) {
    if (test(chance.ran())) return n;
  }
}

// Steps a fresh source forward until its next eight values equal those of `chance`; the steps
// taken are the answer. Comparing eight values rather than one keeps a chance repeat from passing
// as the same position. Both sides are compared on copies, so `chance` does not move and `fresh`
// advances by one per round.
int DrawsMade(const Chance& chance) {
  Chance fresh;
  for (int n = 0; n <= 100000; ++n, fresh.Next()) {
    Chance a = chance, b = fresh;
    bool same = true;
    for (int k = 0; k < 8 && same; ++k) same = a.Next() == b.Next();
    if (same) return n;
  }
  return -1;
}

}  // namespace cueva::testing
