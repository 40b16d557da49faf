// SPDX-License-Identifier: MIT
#ifndef TOOLS_BUILD_SOURCE_TEXTS_H_
#define TOOLS_BUILD_SOURCE_TEXTS_H_

// The texts of a cave source compiled into the lines of the data file: a
// paragraph wrapped to kWrapWidth columns as its characters come, one pass
// however long its lines; a verbatim line as it stands; the letters
// upper-cased unless the source says `texts: as written`.  The compiler
// counts the lines of all the texts against what the game's text store
// holds.

#include <cstddef>
#include <string>
#include <vector>

#include "tools/build/source_blocks.h"
#include "tools/build/source_lexer.h"
#include "tools/lib/cave_model.h"

namespace cueva::tools {

class TextCompiler {
 public:
  // `upper`: upper-case the letters that no escape gives.  `whole_cave`:
  // where to report that the texts hold too many lines.
  TextCompiler(bool upper, SourcePos whole_cave, SourceErrors& errors)
      : upper_(upper), whole_cave_(whole_cave), errors_(errors) {}

  // The lines of a text; `required`: a keyword that was given must have
  // one.  Once the texts hold more lines than the game does, no text is
  // read further: its lines are empty.
  TextLines Compile(const TextSource& text, bool required);

  // Whether the texts compiled so far hold more lines than the game does
  // (reported once).
  bool full() const { return full_; }

 private:
  // A paragraph being wrapped as its words come (code-page bytes, none
  // blank): into lines of at most kWrapWidth columns, one blank between
  // words, as many words a line as fit; a longer word alone on its line.
  struct Wrapping {
    TextLines* lines;
    std::string line;  // the line being filled
    std::string word;  // the word being read
    SourcePos word_pos;
    SourcePos word_end;  // where the word's last character stands
    SourcePos line_end;  // where the line's last character stands
  };

  bool Full(std::size_t more);
  void Verbatim(const BodyLine& b, const std::vector<SourceChar>& chars,
                TextLines* lines);
  void Add(Wrapping& w, const SourceChar& c);
  void EndWord(Wrapping& w);
  void EndLine(Wrapping& w);
  void EndParagraph(Wrapping& w);

  bool upper_;
  SourcePos whole_cave_;
  SourceErrors& errors_;
  long lines_ = 0;  // the lines of the texts compiled so far
  bool full_ = false;
};

}  // namespace cueva::tools

#endif  // TOOLS_BUILD_SOURCE_TEXTS_H_
