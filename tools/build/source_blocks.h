// SPDX-License-Identifier: MIT
#ifndef TOOLS_BUILD_SOURCE_BLOCKS_H_
#define TOOLS_BUILD_SOURCE_BLOCKS_H_

// A cave source as the parser reads it (source_parser.h), before anything
// is numbered: its blocks with the names as they are written and the place
// of each, numbers only where the source gives them, texts as their lines
// stand, and the settings and layout lines.  The numbering
// (source_numbering.h) and the layout (source_layout.h) make the cave of it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/build/source_lexer.h"

namespace cueva::tools {

// The destination of a passage that names the passage's own location.
inline constexpr std::string_view kHere = "here";

struct NameRef {
  std::string name;
  SourcePos pos;
};

// One line of a text: its content and where that content begins.
struct BodyLine {
  SourcePos pos;
  SourcePos bar;        // of a verbatim line, where its '|' stands
  std::string content;  // UTF-8; for a verbatim line, after the '|'
  bool verbatim = false;
  bool blank = false;  // a paragraph break
};

struct TextSource {
  SourcePos pos;  // the keyword that begins it
  bool given = false;
  std::vector<BodyLine> lines;
};

struct PassageSource {
  SourcePos pos;
  std::vector<NameRef> motions;
  NameRef destination;
};

struct MessageSource {
  NameRef name;
  std::optional<int> number;
  bool role = false;
  TextSource text;
};

struct LocationSource {
  NameRef name;
  std::optional<int> number;
  TextSource long_text;
  TextSource short_text;
  std::vector<PassageSource> passages;
};

struct ObjectSource {
  NameRef name;
  int number = 0;
  TextSource both;
  TextSource state0;
  TextSource state1;
};

struct MotionSource {
  NameRef name;
  std::optional<int> number;
  bool role = false;
};

struct WordToken {
  SourcePos pos;
  std::string bytes;  // code page 850
  std::string full;   // a plain word as written, upper-cased, not cut
  bool quoted = false;
};

// What a line of the vocabulary gives words to.
enum class WordsFor { kMotion, kObject, kVerb, kMessage, kCode };

struct VocabularyLine {
  SourcePos pos;
  WordsFor kind;
  NameRef name;    // the motion, object or message
  int number = 0;  // the verb or the code, as given
  std::vector<WordToken> words;
};

struct OrderDirective {
  SourcePos pos;
  std::string section;
  std::vector<NameRef> names;
};

struct SourceBlocks {
  std::vector<MessageSource> messages;
  std::vector<LocationSource> locations;
  std::vector<ObjectSource> objects;
  std::vector<MotionSource> motions;  // as the vocabulary declares them
  std::vector<VocabularyLine> vocabulary;
  std::vector<OrderDirective> orders;

  // The settings, with what each is without its line.
  bool upper_texts = true;
  bool padded_travel = true;
  bool attack_here = false;
  SourcePos attack_pos;  // the attack line
  // The sections line.
  bool sections_given = false;
  SourcePos sections_pos;
  std::vector<int> sections;

  // The motions of all passages, kept or not: past what the game holds
  // they are counted, not kept.
  long motions_seen = 0;

  // Where the compiler reports an error of the cave as a whole: at the
  // sections line, else at line 1.
  SourcePos WholeCave() const {
    return sections_given ? sections_pos : SourcePos{1, 0};
  }
};

}  // namespace cueva::tools

#endif  // TOOLS_BUILD_SOURCE_BLOCKS_H_
