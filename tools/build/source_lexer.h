// SPDX-License-Identifier: MIT
#ifndef TOOLS_BUILD_SOURCE_LEXER_H_
#define TOOLS_BUILD_SOURCE_LEXER_H_

// The lexer of cave sources: the source cut into lines, each with its number
// and indentation; the tokens of a line; and the characters of a text or a
// word, their UTF-8 and escapes decoded into code page 850.  Everything it
// hands on knows its place in the source, for the errors that the parser
// and the numbering find later.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/build/cave_source.h"

namespace cueva::tools {

// The errors of one compilation, in the order they are found.
class SourceErrors {
 public:
  void Error(SourcePos pos, std::string text) {
    list_.push_back({pos.line, pos.column, std::move(text)});
  }
  bool empty() const { return list_.empty(); }

  // The errors by line and column; those of one place in the order found.
  std::vector<SourceDiagnostic> Sorted() &&;

 private:
  std::vector<SourceDiagnostic> list_;
};

// A line of the source: its number, its indentation and what follows it,
// trailing blanks cut.
class SourceLine {
 public:
  SourceLine(int line_number, int indentation, std::string content)
      : number(line_number), indent(indentation), text(std::move(content)) {}

  bool Blank() const { return text.empty(); }
  bool Comment() const { return !text.empty() && text[0] == '#'; }

  // The place of byte `offset` of the text.  The count of characters goes
  // on from where the last one on the line stopped, so that the places of a
  // line's words, asked for in order, take one pass however long the line.
  SourcePos At(std::size_t offset) const;

  int number;
  int indent;
  std::string text;  // UTF-8, from the first character after the indentation

 private:
  // The characters before byte `counted_` of the text, as At last counted.
  mutable std::size_t counted_ = 0;
  mutable int characters_ = 0;
};

// Cuts the source into lines at its line feeds, dropping a carriage return
// before one, and reports a tab in a line's indentation.
std::vector<SourceLine> SplitLines(std::string_view source,
                                   SourceErrors& errors);

// The token of the line at `*at`, blanks before it skipped, and `*at` moved
// past it: a name (letters, digits, '_', dots, any byte outside ASCII), a
// number, one of the signs ':', '=' and '->', or any other single byte.
// "" at the end of the line and where a comment begins.
std::string Token(const SourceLine& line, std::size_t* at);

// Whether a token is a name: it does not begin with a digit, and holds no
// dot.  Whether it is a number: one to seven digits.
bool IsName(const std::string& token);
bool IsNumber(const std::string& token);

// A character of a text or a word, decoded: its byte in the code page,
// whether an escape gave it (the compiler takes escaped characters as they
// are), and its place.
struct SourceChar {
  char byte;
  bool escaped;
  SourcePos pos;
};

// Why a carriage return cannot end `what`, a text line or a word: the data
// file has a line feed right after it, and the record layer takes the two
// as one line end.  Anywhere else the game reads a carriage return as it is.
std::string CrEndsProblem(std::string_view what);

// The character at the start of `text`, at `pos`: its byte, whether an
// escape gave it, how many bytes of the text and how many columns it takes
// (an escape's bytes a column each, a character of UTF-8 one).  \\ is a
// backslash, \xHH the byte HH.  nullopt, reported at `pos`, where the text
// is wrong: a tab, an unknown escape, a line feed, bytes that are not UTF-8,
// a character the code page lacks, a control character.
struct DecodedChar {
  char byte;
  bool escaped;
  std::size_t bytes;
  int columns;
};
std::optional<DecodedChar> DecodeChar(std::string_view text, SourcePos pos,
                                      SourceErrors& errors);

// Hands each character of `text`, which begins at `pos`, to `take` until
// `take` returns false.  It counts the columns as the characters go, so
// that it reads a line of any length in one pass.  False, reported, where
// the text is wrong.
template <class Take>
bool Decode(SourcePos pos, std::string_view text, SourceErrors& errors,
            Take take) {
  for (std::size_t i = 0; i < text.size();) {
    // A printable ASCII character, the most of any text, stands for itself.
    char b = text[i];
    std::optional<DecodedChar> c =
        b >= ' ' && b < 0x7F && b != '\\'
            ? DecodedChar{b, false, 1, 1}
            : DecodeChar(text.substr(i), pos, errors);
    if (!c) return false;
    if (!take(SourceChar{c->byte, c->escaped, pos})) return true;
    pos.column += c->columns;
    i += c->bytes;
  }
  return true;
}

}  // namespace cueva::tools

#endif  // TOOLS_BUILD_SOURCE_LEXER_H_
