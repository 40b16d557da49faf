// SPDX-License-Identifier: MIT
#include "tools/build/source_texts.h"

#include "database/text_store.h"
#include "tools/lib/code_page.h"

namespace cueva::tools {

// Decodes a text character by character and sends each line one of two ways: verbatim lines are
// gathered whole and checked by Verbatim, while other lines feed Add, which builds words that
// EndWord places on lines and EndLine stores. The running total lines_ and the flag full_ last
// across calls, so one TextCompiler must serve all the texts of a cave for the limit to hold for
// them together.
TextLines TextCompiler::Compile(const TextSource& text, bool required) {
  TextLines lines;
  if (full_) return lines;
  bool failed = false;
  Wrapping paragraph{&lines, {}, {}, {}, {}, {}};
  for (const BodyLine& b : text.lines) {
    if (b.blank) {
      EndParagraph(paragraph);
      continue;
    }
    std::vector<SourceChar> verbatim;
    // The open paragraph is stored first; otherwise its last line would come after the verbatim
    // one.
    if (b.verbatim) EndParagraph(paragraph);
    if (!b.verbatim) EndWord(paragraph);  // a line end is a blank
    bool ok = Decode(b.pos, b.content, errors_, [&](SourceChar c) {
      // An escape gives an exact byte, so its letter keeps its case.
      if (upper_ && !c.escaped) c.byte = UpperCase(c.byte);
      if (b.verbatim) {
        verbatim.push_back(c);
      } else {
        Add(paragraph, c);
      }
      return !Full(lines.size());
    });
    if (!ok) {
      failed = true;  // reported: the text is not empty for want of it
      continue;
    }
    if (b.verbatim) Verbatim(b, verbatim, &lines);
    if (Full(lines.size())) break;
  }
  EndParagraph(paragraph);
  if (lines.empty() && text.given && required && !failed) {
    errors_.Error(text.pos, "the text is empty");
  }
  lines_ += static_cast<long>(lines.size());
  // The last EndParagraph may have added a line since the check in the loop, so the total is
  // checked once more.
  Full(0);
  return lines;
}

// Whether the texts compiled so far, and `more` lines, are more than the
// game holds; reported once.
bool TextCompiler::Full(std::size_t more) {
  if (full_) return true;
  long total = lines_ + static_cast<long>(more);
  if (total <= kTextLines - 2) return false;
  full_ = true;
  errors_.Error(whole_cave_, "the cave has more than " +
                                 std::to_string(kTextLines - 2) +
                                 " lines of text: the game holds " +
                                 std::to_string(kTextLines - 2));
  return true;
}

void TextCompiler::Verbatim(const BodyLine& b,
                            const std::vector<SourceChar>& chars,
                            TextLines* lines) {
  std::string line;
  for (const SourceChar& c : chars) line += c.byte;
  while (!line.empty() && line.back() == ' ') line.pop_back();
  if (line.empty()) {
    errors_.Error(b.bar,
                  "a blank text line: the game stops at it without a word");
    return;
  }
  if (line.back() == '\r') {
    // line holds one byte for each entry of chars and was trimmed only at its end, so the same
    // index finds the position.
    errors_.Error(chars[line.size() - 1].pos, CrEndsProblem("a text line"));
    return;
  }
  if (line.size() > static_cast<std::size_t>(kTextWidth)) {
    errors_.Error(b.pos, "a text line of " + std::to_string(line.size()) +
                             " characters: the data file holds 100");
    return;
  }
  lines->push_back(line);
}

void TextCompiler::Add(Wrapping& w, const SourceChar& c) {
  // An escaped blank becomes part of the word, so no line is broken there.
  if (c.byte == ' ' && !c.escaped) {
    EndWord(w);
    return;
  }
  if (w.word.empty()) w.word_pos = c.pos;
  w.word += c.byte;
  w.word_end = c.pos;
}

void TextCompiler::EndWord(Wrapping& w) {
  if (w.word.empty()) return;
  if (w.word.size() > static_cast<std::size_t>(kTextWidth)) {
    errors_.Error(w.word_pos, "a word of " + std::to_string(w.word.size()) +
                                  " characters: a text line holds 100");
  }
  // With 72 columns, a line of 70 cannot take "B C": 70 + 1 + 3 is 74.
  if (!w.line.empty() && w.line.size() + 1 + w.word.size() <=
                             static_cast<std::size_t>(kWrapWidth)) {
    w.line += ' ';
    w.line += w.word;
  } else {
    EndLine(w);
    w.line = std::move(w.word);
  }
  // Kept for EndLine, which may run after a later word has moved word_end on.
  w.line_end = w.word_end;
  w.word.clear();
}

// Keeps the line filled so far, if any, as a line of the text.
void TextCompiler::EndLine(Wrapping& w) {
  if (w.line.empty()) return;
  if (w.line.back() == '\r') {
    errors_.Error(w.line_end, CrEndsProblem("a text line"));
  }
  w.lines->push_back(std::move(w.line));
  w.line.clear();
}

void TextCompiler::EndParagraph(Wrapping& w) {
  // The pending word must join the line before the line is stored, or it would slip into the next
  // paragraph.
  EndWord(w);
  EndLine(w);
}

}  // namespace cueva::tools
