// SPDX-License-Identifier: MIT
#include "tools/build/source_lexer.h"

#include <algorithm>

#include "tools/lib/code_page.h"

namespace cueva::tools {

namespace {

// A byte with its high bit set counts as a letter, so the bytes of a UTF-8 character stay together
// in a name. Whether they are valid UTF-8 is not checked here.
bool IsNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
         (static_cast<unsigned char>(c) & 0x80) != 0;
}
// The dot is left out on purpose: Token adds it itself, and IsName can then refuse "pan.0".
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The escape at the start of `text`, which begins with a backslash.
std::optional<DecodedChar> DecodeEscape(std::string_view text, SourcePos pos,
                                        SourceErrors& errors) {
  if (text.size() > 1 && text[1] == '\\') return DecodedChar{'\\', true, 2, 2};
  // All four bytes must be there, so "\x4" falls through to the unknown escape below.
  if (text.size() > 3 && text[1] == 'x' && IsHexDigit(text[2]) &&
      IsHexDigit(text[3])) {
    // Two hex digits are certain by now, so stoi cannot throw and the value lies within 0 to 255.
    int value = std::stoi(std::string(text.substr(2, 2)), nullptr, 16);
    if (value == '\n') {
      errors.Error(pos, "a line end cannot stand in a text or a word");
      return std::nullopt;
    }
    return DecodedChar{static_cast<char>(value), true, 4, 4};
  }
  errors.Error(pos,
               "an unknown escape: \\\\ is a backslash, \\xHH the byte HH "
               "of code page 850");
  return std::nullopt;
}

}  // namespace

std::string CrEndsProblem(std::string_view what) {
  return "\\x0D ends " + std::string(what) +
         ": the game takes a carriage return right before a line end as part "
         "of it, and drops it";
}

// It moves the list out, so it is called on an object that is done with. The sort must be stable
// to keep errors of one place in the order found.
std::vector<SourceDiagnostic> SourceErrors::Sorted() && {
  std::stable_sort(list_.begin(), list_.end(),
                   [](const SourceDiagnostic& a, const SourceDiagnostic& b) {
                     return std::pair(a.line, a.column) <
                            std::pair(b.line, b.column);
                   });
  return std::move(list_);
}

SourcePos SourceLine::At(std::size_t offset) const {
  offset = std::min(offset, text.size());
  // The count only runs forward, so an earlier offset starts it again from the beginning of the
  // text. The counts are kept between calls, and hold only while the text stays unchanged.
  if (offset < counted_) {
    counted_ = 0;
    characters_ = 0;
  }
  for (; counted_ < offset; ++counted_) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. With indent 2, byte 9
    // of "año ñu x" has 7 characters before it, which gives column 2 + 1 + 7 = 10.
    characters_ += (static_cast<unsigned char>(text[counted_]) & 0xC0) != 0x80;
  }
  return {number, indent + 1 + characters_};
}

std::vector<SourceLine> SplitLines(std::string_view source,
                                   SourceErrors& errors) {
  std::vector<SourceLine> lines;
  int number = 0;
  std::size_t start = 0;
  // A line feed at the very end opens no further line, and an empty source gives none.
  while (start < source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    std::string text(source.substr(start, end - start));
    start = end + 1;
    ++number;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::size_t indent = 0;
    while (indent < text.size() && text[indent] == ' ') ++indent;
    // The line is kept after the error, its text beginning with the tab, so later lines keep their
    // numbers.
    if (indent < text.size() && text[indent] == '\t') {
      errors.Error({number, static_cast<int>(indent) + 1},
                   "a tab in the indentation: indent with blanks");
    }
    // For "  Bien.  " the indent is 2 and the last non-blank is at 6, so five bytes remain. A line
    // of blanks alone has no such byte and becomes empty.
    std::size_t last = text.find_last_not_of(' ');
    text =
        last == std::string::npos ? "" : text.substr(indent, last + 1 - indent);
    lines.emplace_back(number, static_cast<int>(indent), std::move(text));
  }
  return lines;
}

std::string Token(const SourceLine& line, std::size_t* at) {
  const std::string& t = line.text;
  while (*at < t.size() && t[*at] == ' ') ++*at;
  // `*at` stays on the end or the '#', so further calls return "" again.
  if (*at >= t.size() || t[*at] == '#') return "";
  std::size_t start = *at;
  if (t.compare(start, 2, "->") == 0) {
    *at += 2;
    return "->";
  }
  if (t[start] == ':' || t[start] == '=') {
    ++*at;
    return t.substr(start, 1);
  }
  // Digits and letters share this run, so "12a" is one token that neither IsName nor IsNumber
  // accepts. A dot can carry a run on but not begin it.
  if (IsNameChar(t[start])) {
    while (*at < t.size() && (IsNameChar(t[*at]) || t[*at] == '.')) ++*at;
    return t.substr(start, *at - start);
  }
  // Taking at least one byte here makes sure that a loop over the tokens ends.
  ++*at;
  return t.substr(start, 1);
}

bool IsName(const std::string& token) {
  return !token.empty() && IsNameStart(token[0]) &&
         std::all_of(token.begin(), token.end(), IsNameChar);
}

// Seven digits at most keep the value within 9999999, which fits an int of 32 bits. Leading zeros
// count towards the seven.
bool IsNumber(const std::string& token) {
  return !token.empty() && token.size() <= 7 &&
         std::all_of(token.begin(), token.end(), IsDigit);
}

// `text` must not be empty, as its first byte is read unchecked; Decode calls this only while
// bytes remain.
std::optional<DecodedChar> DecodeChar(std::string_view text, SourcePos pos,
                                      SourceErrors& errors) {
  if (text[0] == '\t') {
    errors.Error(pos, "a tab: write a blank, or \\x09 for a tab itself");
    return std::nullopt;
  }
  if (text[0] == '\\') return DecodeEscape(text, pos, errors);
  Utf8Char c = NextUtf8(text);
  if (c.length == 0) {
    errors.Error(pos, "the source is not UTF-8 here");
    return std::nullopt;
  }
  std::optional<char> byte = Cp850Of(c.code);
  if (!byte) {
    errors.Error(pos, "\"" + std::string(text.substr(0, c.length)) +
                          "\" is not in code page 850, which the game speaks");
    return std::nullopt;
  }
  // Escapes have returned before this test, so \x01 is accepted while the bare byte 1 is an error.
  if (static_cast<unsigned char>(*byte) < 0x20 || *byte == 0x7F) {
    errors.Error(pos, "a control character: write it as \\xHH");
    return std::nullopt;
  }
  return DecodedChar{*byte, false, c.length, 1};
}

}  // namespace cueva::tools
