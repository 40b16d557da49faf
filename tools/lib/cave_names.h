// SPDX-License-Identifier: MIT
#ifndef TOOLS_LIB_CAVE_NAMES_H_
#define TOOLS_LIB_CAVE_NAMES_H_

// How a tool's report calls the engine's numbers of one cave, and where the
// cave's source declares each: the one mapping from numbers to the source's
// names and places, for every tool that speaks of a compiled cave.
//
// Without a source (a data file has no names) a report names a number by the
// engine's role names alone: "location 27", "object 12 (SWITCHOBJ)",
// "message 15 (LOOK)", "motion 21 (ATTACK)", "verb 7 (LIGHT_ON)" (the labels
// of role_names.h).  With the cave that CompileSource (tools/build/
// cave_source.h) made of a source, it names what the source declares by the
// source's own name, with what the engine knows it by in brackets:
// "location sotano (27)", "object palanca (SWITCHOBJ)", "object corona
// (13)", "message LOOK (15)", "message ayuda (14)", "motion N (2)", "verb
// LIGHT_ON (7)"; a number the source declares nothing for keeps the engine's
// label ("location 27").  And it says where the source declares each thing
// (its name in the block's header, or where the vocabulary first names a
// motion) and where each line of the cave's data file (DataFileOf) comes
// from, so that a report can stand at that block and cite the source's
// lines.

#include <string>
#include <vector>

#include "tools/lib/cave_model.h"

namespace cueva::tools {

class CaveNames {
 public:
  // The engine's names alone.
  CaveNames() = default;
  // The names and places of a cave compiled from a source.
  explicit CaveNames(const Cave& cave);

  // Whether the names come from a source.
  bool from_source() const { return from_source_; }

  // The same names without the engine's numbers in brackets after the
  // source's names ("location sotano"), so that the reports of two
  // numberings of one source can be compared.
  CaveNames WithoutNumbers() const;

  // The label of a number, as above.  Numbers outside the engine's ranges
  // get the engine's label.
  std::string Location(int location) const;
  std::string Message(int message) const;
  std::string Object(int object) const;
  std::string Motion(int motion) const;
  std::string Verb(int verb) const;

  // How a report cites line `line` of the cave's data file: "line 275"; with
  // a source, the line of the source its record comes from ("line 860").
  std::string Line(long line) const;
  // Where the source declares what line `line` (from 1) of the data file
  // holds; no place without a source, or for a section's number or end.
  SourcePos RecordPos(long line) const;

  // What the source declares: a location, a message, an object or a motion.
  enum class Kind { kLocation, kMessage, kObject, kMotion };
  // The source's own name of the number; "" where it declares none.
  std::string Name(Kind kind, int number) const;
  // Where the source declares the number; no place (line 0) where it
  // declares none.
  SourcePos Pos(Kind kind, int number) const;

 private:
  struct Declared {
    std::string name;  // "": none
    SourcePos pos;
  };
  const Declared& Find(Kind kind, int number) const;
  // "WORD NAME (NUMBER)" for a number the source names, or whose `role`
  // name a source would use; `engine` for the others.
  std::string Label(const char* word, const std::string& name, int number,
                    const std::string& role, const std::string& engine) const;

  bool from_source_ = false;
  bool numbers_ = true;  // the engine's numbers after the source's names
  // By number: locations 1-300, messages 1-100, objects 1-100, motions
  // 0-1023; index 0 unused but for motions.
  std::vector<Declared> locations_, messages_, objects_, motions_;
  std::vector<SourcePos> records_;  // of each line of the data file
};

}  // namespace cueva::tools

#endif  // TOOLS_LIB_CAVE_NAMES_H_
