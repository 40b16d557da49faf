// SPDX-License-Identifier: MIT
#ifndef TOOLS_LIB_CAVE_MODEL_H_
#define TOOLS_LIB_CAVE_MODEL_H_

// A cave as its source names it: its messages, locations, objects and
// motions, each with a symbolic name and its number; the vocabulary; and the
// order in which the data file holds the records.  The compiler reads it
// from a source (cave_source.h) and writes the data file from it (DataFileOf
// below); the decompiler reads it from a data file (decompiler.h) and writes
// the source from it (source_writer.h).  A cave compiled from a source
// knows where the source declares each thing (SourcePos), for the reports
// that speak in the source's terms (cave_names.h); a decompiled one has no
// places.

#include <string>
#include <vector>

namespace cueva::tools {

// The lines of a text entry as the data file holds them: code page 850, each
// 1 to 100 characters, not blank, without trailing blanks.  Empty: no entry.
using TextLines = std::vector<std::string>;

// What a blank at the start of a text line means, for the compiler and the
// checker alike: the game prints it, so a line that begins with blanks is
// shown indented (a source writes one as a '|' line that keeps its blanks).
// Only a text whose every line begins with a blank reads as one written a
// column late, a fault of a data file written by hand.
bool BeginsLate(const TextLines& text);

// Texts are wrapped to lines of this many columns, so that an 80-column
// console shows them with room to spare.  A data-file record holds up to
// kTextWidth (100).
inline constexpr int kWrapWidth = 72;

// A place in a cave source: its line and column, both from 1 (column 0: the
// line as a whole).  Line 0: no place, as in a cave read from a data file.
struct SourcePos {
  int line = 0;
  int column = 0;
};

// One travel record: up to ten motions (more are written as several records
// with the same destination), each an entry "motion leads to destination".
struct Passage {
  std::vector<int> motions;  // 1-1023
  int destination = 0;       // a location 1-299, or 300-313 computed
  SourcePos pos;             // its passage line
};

struct Message {
  std::string name;
  int number = 0;  // 1-100
  TextLines text;
  SourcePos pos;  // its name in the block's header
};

struct Location {
  std::string name;
  int number = 0;  // 1-300
  TextLines long_text;
  TextLines short_text;
  std::vector<Passage> passages;  // their records, in order
  SourcePos pos;                  // its name in the block's header
  SourcePos long_pos, short_pos;  // the keywords of its texts
};

struct Object {
  std::string name;
  int number = 0;    // 1-100
  TextLines both;    // one text for both states
  TextLines state0;  // or a text for each state
  TextLines state1;
  SourcePos pos;                               // its name in the block's header
  SourcePos both_pos, state0_pos, state1_pos;  // the keywords of its texts
};

struct Motion {
  std::string name;
  int number = 0;  // 0-1023
  SourcePos pos;   // where the vocabulary first names it
};

// A vocabulary record: the code, kind x 1000 + number, and the word as it
// stands in columns 8-12 (at most five characters, trailing blanks cut).
struct WordRecord {
  int code = 0;
  std::string word;
  SourcePos pos;  // the word in its vocabulary line
  // The word as a source spells it, not cut to five letters (code page
  // 850); "" where the cave was read from its data file.  The data file
  // does not hold it.
  std::string spelled = "";
};

// Which text of an object a record of the object section holds.
enum class ObjectText { kBoth, kState0, kState1 };
struct ObjectEntry {
  int object;  // an index into Cave::objects
  ObjectText text;
};

// The data-file sections, by the names the source gives them.
struct SectionName {
  int number;
  const char* name;
};
inline constexpr SectionName kSectionNames[] = {
    {6, "messages"}, {1, "long"},       {2, "short"},
    {5, "objects"},  {4, "vocabulary"}, {3, "travel"},
};

struct Cave {
  std::vector<Message> messages;
  std::vector<Location> locations;
  std::vector<Object> objects;
  std::vector<Motion> motions;  // every motion a record uses, with its name
  std::vector<WordRecord> vocabulary;

  // The data file's layout.  The sections in file order (section numbers,
  // each at most once, 0 not among them); the entries of each section in
  // file order (indexes into the vectors above); whether each travel record
  // is filled out with zeros to its twelve fields.
  std::vector<int> sections;
  std::vector<int> message_order;
  std::vector<int> long_order;
  std::vector<int> short_order;
  std::vector<ObjectEntry> object_order;
  std::vector<int> travel_order;
  bool padded_travel = true;
};

// The data file of the cave, in the canonical layout: each number
// right-aligned in its seven columns, texts and words from column 8 without
// trailing blanks, nothing after a record's last field but, in travel
// records, the zeros that fill it out (when padded_travel); a line feed after
// every record, the section-0 record last.  With `places`, also where the
// source declares what each line of the file holds: (*places)[LINE - 1] for
// the file's line LINE, the text's keyword or the block's name for a text
// line, the passage for a travel record, the word for a vocabulary record;
// no place (line 0) for a section's number or end.
std::string DataFileOf(const Cave& cave,
                       std::vector<SourcePos>* places = nullptr);

}  // namespace cueva::tools

#endif  // TOOLS_LIB_CAVE_MODEL_H_
