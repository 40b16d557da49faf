// SPDX-License-Identifier: MIT
#include "tools/cave_source.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "database/loader.h"
#include "engine/roles.h"
#include "tools/code_page.h"
#include "tools/role_names.h"
#include "tools/source_rules.h"
#include "world/tables.h"

namespace cueva::tools {

namespace {

// LocationHeader refuses a location of this name, which lets Destination test for it before it
// looks among the cave's locations.
constexpr std::string_view kHere = "here";
constexpr int kMaxCode = 9999999;  // what seven columns hold

// Lines and columns count from 1. A column of 0 means the position has none, and FormatDiagnostics
// then prints the line alone.
struct Pos {
  int line = 0;
  int column = 0;
};

// A line of the source: its number, its indentation and what follows it,
// trailing blanks cut.
struct Line {
  int number;
  int indent;
  std::string text;  // UTF-8, from the first character after the indentation
  // The characters before byte `counted` of the text, as ColumnOf last
  // counted them.
  mutable std::size_t counted = 0;
  // Mutable because ColumnOf takes the line as const; the two fields are only a cache and must
  // change together.
  mutable int characters = 0;
};

// The column (from 1) of byte `offset` of a line's text.  The count goes on
// from where the last one on the line stopped, so that the columns of a
// line's words, asked for in order, take one pass however long the line.
int ColumnOf(const Line& l, std::size_t offset) {
  offset = std::min(offset, l.text.size());
  // An offset before the cached one cannot be reached by counting on, so the count starts again
  // from the beginning.
  if (offset < l.counted) {
    l.counted = 0;
    l.characters = 0;
  }
  // UTF-8 continuation bytes, 10xxxxxx, are not counted. With an indentation of 4 and the text
  // "é=", the '=' is at byte 2 after one character, so its column is 4 + 1 + 1 = 6.
  for (; l.counted < offset; ++l.counted) {
    l.characters +=
        (static_cast<unsigned char>(l.text[l.counted]) & 0xC0) != 0x80;
  }
  return l.indent + 1 + l.characters;
}

Pos At(const Line& l, std::size_t offset) {
  return {l.number, ColumnOf(l, offset)};
}

// One line of a text: its content and where that content begins.
struct BodyLine {
  Pos pos;
  Pos bar;              // of a verbatim line, where its '|' stands
  std::string content;  // UTF-8; for a verbatim line, after the '|'
  bool verbatim = false;
  bool blank = false;  // a paragraph break
};

// `given` and `lines` are separate on purpose: a keyword with nothing after it is given but has no
// lines, which is how TextOf can tell an empty text from one that was never begun.
struct TextSource {
  Pos pos;  // the keyword that begins it
  bool given = false;
  std::vector<BodyLine> lines;
};

struct NameRef {
  std::string name;
  Pos pos;
};

// The names stay unresolved until Passages, because a passage may lead to a location declared
// further down and numbers are assigned only after every line is read.
struct PassageSource {
  Pos pos;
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

// The number is not optional as it is for locations and messages: ObjectHeader stores no object
// without one. ObjectLine sees to it that `both` never stands beside a text by state.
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
  Pos pos;
  std::string bytes;  // code page 850
  bool quoted = false;
};

enum class WordsOf { kMotion, kObject, kVerb, kMessage, kCode };

// Lines indented deeper than the entry add their words to the same `words`. CodeOf turns kind,
// name and number into the code those words carry.
struct VocabularyLine {
  Pos pos;
  WordsOf kind;
  NameRef name;    // the motion, object or message
  int number = 0;  // the verb or the code, as given
  std::vector<WordToken> words;
};

struct OrderDirective {
  Pos pos;
  std::string section;
  std::vector<NameRef> names;
};

// A character of a text or a word, decoded: its byte in the code page, and
// whether an escape gave it (escaped characters are taken as they are).
struct Char {
  char byte;
  bool escaped;
  Pos pos;
};

// Each byte with the high bit set counts as a letter, so names may hold accented characters; a
// name is compared as its bytes and not decoded.
bool IsNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
         (static_cast<unsigned char>(c) & 0x80) != 0;
}
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Why a carriage return cannot end `what`, a text line or a word: the data
// file has a line feed right after it, and the record layer takes the two
// as one line end.  Anywhere else the game reads a carriage return as it is.
std::string CrEnds(std::string_view what) {
  return "\\x0D ends " + std::string(what) +
         ": the game takes a carriage return right before a line end as part "
         "of it, and drops it";
}

class Parser {
 public:
  // Only a view is kept, so the source must outlive the call of Run. A parser serves one run,
  // since Run moves the cave and the diagnostics out of it.
  explicit Parser(std::string_view source) : source_(source) {}

  Compiled Run() {
    SplitLines();
    // Reading only collects declarations; Finish resolves them. An error does not stop either
    // stage, so one run can report many.
    for (std::size_t i = 0; i < lines_.size(); ++i) Statement(i);
    Finish();
    Compiled out;
    // Errors found by Finish come after those of the reading stage whatever line they are on, so
    // they are put in source order. The sort is stable, which keeps errors at one position in the
    // order they were found.
    std::stable_sort(diagnostics_.begin(), diagnostics_.end(),
                     [](const SourceDiagnostic& a, const SourceDiagnostic& b) {
                       return std::pair(a.line, a.column) <
                              std::pair(b.line, b.column);
                     });
    // One diagnostic is enough to withhold the cave. The test must come before the list is moved
    // out on the next line.
    out.ok = diagnostics_.empty();
    out.diagnostics = std::move(diagnostics_);
    if (out.ok) out.cave = std::move(cave_);
    return out;
  }

 private:
  // ---- Reporting ----

  void Error(Pos pos, std::string text) {
    diagnostics_.push_back({pos.line, pos.column, std::move(text)});
  }

  // ---- Lines ----

  void SplitLines() {
    int number = 0;
    std::size_t start = 0;
    while (start < source_.size()) {
      std::size_t end = source_.find('\n', start);
      // A last line without a line feed still counts. After it start is size + 1, which ends the
      // loop, and a source that ends in a line feed gets no extra empty line.
      if (end == std::string_view::npos) end = source_.size();
      std::string text(source_.substr(start, end - start));
      start = end + 1;
      ++number;
      // Lets sources with CR LF line ends read the same as those with LF alone.
      if (!text.empty() && text.back() == '\r') text.pop_back();
      std::size_t indent = 0;
      while (indent < text.size() && text[indent] == ' ') ++indent;
      if (indent < text.size() && text[indent] == '\t') {
        Error({number, static_cast<int>(indent) + 1},
              "a tab in the indentation: indent with blanks");
      }
      // A line of blanks alone becomes the empty text that Blank tests for. Trailing blanks go
      // here, so the rest of the parser need not expect them.
      std::size_t last = text.find_last_not_of(' ');
      text = last == std::string::npos ? ""
                                       : text.substr(indent, last + 1 - indent);
      lines_.push_back({number, static_cast<int>(indent), text});
    }
  }

  static bool Blank(const Line& l) { return l.text.empty(); }
  static bool Comment(const Line& l) {
    return !l.text.empty() && l.text[0] == '#';
  }

  // ---- Statements ----

  enum class Block { kNone, kMessage, kLocation, kObject, kVocabulary, kOrder };

  void Statement(std::size_t i) {
    const Line& l = lines_[i];
    // Comments go first, even inside a text, and so neither end a text nor break a paragraph. A
    // text line that must begin with '#' can be written after a '|'.
    if (Comment(l)) return;
    if (text_ != nullptr) {
      // An open text claims blank lines and whatever is indented deeper than its keyword. With
      // "long:" at indentation 2, a line at 4 belongs to the text, while one at 2 closes it and is
      // then read as a line of the location.
      if (Blank(l) || l.indent > text_indent_) {
        BodyLineOf(l);
        return;
      }
      text_ = nullptr;
    }
    if (Blank(l)) {
      // In a message a blank line is a paragraph break; in the other blocks it means nothing once
      // no text is open.
      if (block_ == Block::kMessage) BodyLineOf(l);
      return;
    }
    // Indentation 0 always starts something new, whatever block was open.
    if (l.indent == 0) {
      TopLevel(l);
      return;
    }
    switch (block_) {
      case Block::kNone:
        Error(At(l, 0), "an indented line outside any block");
        return;
      case Block::kMessage:
        // The text of a message is all its indented lines.
        BodyLineOf(l);
        return;
      case Block::kLocation: LocationLine(l); return;
      case Block::kObject: ObjectLine(l); return;
      case Block::kVocabulary: VocabularyLineOf(l); return;
      case Block::kOrder: OrderContinued(l); return;
    }
  }

  // A word of the line at `*at`, skipping blanks before it: a name, a number
  // or one of the signs ':', '=', '->'.  "" at the end of the line or of its
  // content before a comment.
  static std::string Token(const Line& l, std::size_t* at) {
    const std::string& t = l.text;
    while (*at < t.size() && t[*at] == ' ') ++*at;
    // `*at` is left on the '#' or at the end, so asking again gives "" again; the loops that read
    // tokens until "" rely on it.
    if (*at >= t.size() || t[*at] == '#') return "";
    std::size_t start = *at;
    // Tested before the single characters, so that '-' and '>' are not returned one by one. No
    // blanks are needed around the arrow: "E->HALL" gives "E", "->" and "HALL".
    if (t.compare(start, 2, "->") == 0) {
      *at += 2;
      return "->";
    }
    if (t[start] == ':' || t[start] == '=') {
      ++*at;
      return t.substr(start, 1);
    }
    // Dots stay in the token so that "LAMP.0" comes through whole for the order of the objects.
    // IsName refuses it, because a dot is no name character.
    if (IsNameChar(t[start])) {
      while (*at < t.size() && (IsNameChar(t[*at]) || t[*at] == '.')) ++*at;
      return t.substr(start, *at - start);
    }
    // Any other byte is a token by itself. `*at` has to move on here, or the loops over tokens
    // would never end. Callers also count on a token ending at `*at` when they subtract its size
    // to find its position.
    ++*at;
    return t.substr(start, 1);
  }

  static bool IsName(const std::string& token) {
    return !token.empty() && IsNameStart(token[0]) &&
           std::all_of(token.begin(), token.end(), IsNameChar);
  }
  // The limit of seven digits keeps std::stoi in range: 9999999 fits an int, and a longer run of
  // digits is no number at all.
  static bool IsNumber(const std::string& token) {
    return !token.empty() && token.size() <= 7 &&
           std::all_of(token.begin(), token.end(), IsDigit);
  }

  // Expects the end of the line (or a comment) at `at`; false, with an
  // error, when something else stands there.
  bool EndOfLine(const Line& l, std::size_t at) {
    // Works on a copy of the offset and reports the first stray token only. Several callers ignore
    // the result and go on, since the error alone is enough to withhold the cave.
    std::size_t here = at;
    std::string rest = Token(l, &here);
    if (!rest.empty()) {
      Error(At(l, here - rest.size()), "unexpected \"" + rest + "\"");
      return false;
    }
    return true;
  }

  void TopLevel(const Line& l) {
    // Closed before the header is read, so a header that fails leaves no block open and the lines
    // under it cannot be added to the block before.
    block_ = Block::kNone;
    std::size_t at = 0;
    std::string keyword = Token(l, &at);
    if (keyword == "message") {
      MessageHeader(l, at);
    } else if (keyword == "location") {
      LocationHeader(l, at);
    } else if (keyword == "object") {
      ObjectHeader(l, at);
    } else if (keyword == "vocabulary") {
      EndOfLine(l, at);
      block_ = Block::kVocabulary;
      // -1 marks the indentation as not yet known; the first line of the block sets it.
      vocabulary_indent_ = -1;
    } else if (keyword == "sections") {
      SectionsDirective(l, at);
    } else if (keyword == "order") {
      OrderDirectiveOf(l, at);
    } else if (keyword == "texts" || keyword == "travel" ||
               keyword == "attack") {
      Setting(l, keyword, at);
    } else {
      Error(At(l, 0),
            "\"" + keyword +
                "\" begins no block: a line at the start of a line begins "
                "message, location, object or vocabulary, or is a setting");
    }
  }

  // NAME [= VALUE] at `*at`; VALUE is returned as its token ("" when none).
  bool NameAndValue(const Line& l, std::size_t* at, const char* what,
                    NameRef* name, std::string* value, Pos* value_pos) {
    // The '=' is looked for on a copy of the offset, so when there is none `*at` stays right after
    // the name and the caller can still read a ':' there. `value` is left as the caller passed it.
    std::size_t before = *at;
    std::string token = Token(l, at);
    if (!IsName(token) || token.find('.') != std::string::npos) {
      Error(At(l, token.empty() ? l.text.size() : *at - token.size()),
            std::string("a name for the ") + what + " is missing" +
                (token.empty() ? "" : " (\"" + token + "\" is none)"));
      return false;
    }
    *name = {token, At(l, *at - token.size())};
    before = *at;
    if (Token(l, &before) == "=") {
      *at = before;
      *value = Token(l, at);
      *value_pos = At(l, *at - value->size());
      // Only a missing value is reported here. Whether the token is a number or a role is for the
      // caller to decide, as that differs by kind.
      if (value->empty()) {
        Error(At(l, *at), "a number or a name is missing after '='");
        return false;
      }
    }
    return true;
  }

  std::optional<int> NumberIn(const std::string& token, Pos pos, int lowest,
                              int highest, const char* what) {
    // The check must precede std::stoi, which throws on text that holds no number.
    if (!IsNumber(token)) {
      Error(pos, std::string("\"") + token + "\" is no " + what + " number");
      return std::nullopt;
    }
    int n = std::stoi(token);
    if (n < lowest || n > highest) {
      Error(pos, std::string(what) + " number " + token + " outside " +
                     std::to_string(lowest) + " to " + std::to_string(highest));
      return std::nullopt;
    }
    return n;
  }

  void MessageHeader(const Line& l, std::size_t at) {
    MessageSource m;
    std::string value;
    Pos value_pos;
    if (!NameAndValue(l, &at, "message", &m.name, &value, &value_pos)) return;
    // A name the engine knows brings its own number. The source may repeat that number but not
    // change it; for other names the number is optional and Number supplies it later.
    if (std::optional<int> role = MessageNamed(m.name.name)) {
      m.number = role;
      m.role = true;
      if (!value.empty() && value != std::to_string(*role)) {
        Error(value_pos, m.name.name + " is message " + std::to_string(*role) +
                             " of the engine");
      }
    } else if (!value.empty()) {
      m.number = NumberIn(value, value_pos, 1, kMessages, "message");
    }
    // A second message of the same name is not stored and opens no block, so its lines cannot run
    // into the first one's text.
    if (!Declare(message_names_, m.name, "message")) return;
    m.text.pos = m.name.pos;
    messages_.push_back(std::move(m));
    block_ = Block::kMessage;
    // An indentation of -1 says that the text is the whole block, and the last argument allows the
    // ':' to be left out after the name.
    TextAfterColon(l, at, &messages_.back().text, -1, true);
  }

  void LocationHeader(const Line& l, std::size_t at) {
    LocationSource loc;
    std::string value;
    Pos value_pos;
    if (!NameAndValue(l, &at, "location", &loc.name, &value, &value_pos)) {
      return;
    }
    // Destination looks for these names before the cave's locations, so a location that had one
    // could never be reached by a passage.
    if (loc.name.name == kHere || ComputedNamed(loc.name.name)) {
      Error(loc.name.pos, "\"" + loc.name.name +
                              "\" names a destination of the engine, not a "
                              "location of the cave");
      return;
    }
    if (!value.empty()) {
      // kLocations itself is allowed as a number, though passages may neither start there nor lead
      // there; Passages and Destination report those cases.
      loc.number = NumberIn(value, value_pos, 1, kLocations, "location");
    }
    EndOfLine(l, at);
    if (!Declare(location_names_, loc.name, "location")) return;
    locations_.push_back(std::move(loc));
    block_ = Block::kLocation;
  }

  void ObjectHeader(const Line& l, std::size_t at) {
    ObjectSource o;
    std::string value;
    Pos value_pos;
    if (!NameAndValue(l, &at, "object", &o.name, &value, &value_pos)) return;
    if (value.empty()) {
      Error(At(l, at),
            "an object needs its number or role: object " + o.name.name +
                " = LIGHTSRC, or = 13 (the engine fixes where each starts)");
      return;
    }
    // A role name is tried before a number. When neither fits, NumberIn has already reported it,
    // so the last branch just leaves.
    if (std::optional<int> role = ObjectNamed(value)) {
      o.number = *role;
    } else if (std::optional<int> n =
                   NumberIn(value, value_pos, 1, kObjects, "object")) {
      o.number = *n;
    } else {
      return;
    }
    EndOfLine(l, at);
    if (!Declare(object_names_, o.name, "object")) return;
    objects_.push_back(std::move(o));
    block_ = Block::kObject;
  }

  // Notes a name; false, with an error, when the kind has it already.
  bool Declare(std::map<std::string, Pos>& names, const NameRef& name,
               const char* what) {
    // emplace keeps the first entry when the name exists, so `it` points at the earlier
    // declaration and its line can be quoted.
    auto [it, fresh] = names.emplace(name.name, name.pos);
    if (!fresh) {
      Error(name.pos, std::string("there is a ") + what + " " + name.name +
                          " already, on line " +
                          std::to_string(it->second.line));
    }
    return fresh;
  }

  // A keyword ("long", "state 0", ...) followed by ':' at `at`; the text may
  // begin after it, and goes on in lines indented deeper than `indent`.
  void TextAfterColon(const Line& l, std::size_t at, TextSource* text,
                      int indent, bool colon_optional) {
    std::size_t after = at;
    std::string colon = Token(l, &after);
    if (colon != ":") {
      // An optional colon may be missing only if nothing else stands there. Otherwise the error is
      // reported and the rest of the line is still taken as text.
      if (!(colon_optional && colon.empty())) {
        Error(At(l, colon.empty() ? l.text.size() : after - colon.size()),
              "':' is missing before the text");
      }
      after = at;
    }
    // Set even if no text follows, so that a second keyword of the same kind is refused and TextOf
    // can report an empty text.
    text->given = true;
    std::size_t start = after;
    while (start < l.text.size() && l.text[start] == ' ') ++start;
    if (start < l.text.size()) {
      BodyLine body = Body(l, start);
      text->lines.push_back(body);
    }
    // Points into the last element of a vector. That holds because the headers that grow those
    // vectors stand at indentation 0, and Statement has cleared text_ by the time it reaches them.
    text_ = text;
    text_indent_ = indent < 0 ? 0 : indent;
    if (indent < 0) text_ = nullptr;  // a message's text is its block
    // Exactly one of the two pointers is set: text_ for a text under a keyword, which ends by
    // indentation, or this one for a message, which ends with its block.
    current_message_text_ = indent < 0 ? text : nullptr;
  }

  BodyLine Body(const Line& l, std::size_t start) {
    BodyLine b;
    std::string_view rest = std::string_view(l.text).substr(start);
    if (!rest.empty() && rest[0] == '|') {
      b.verbatim = true;
      b.bar = At(l, start);
      // One blank after the bar is a separator and is dropped; further ones belong to the text. "|
      // X" gives the content "  X", and its position is that of the first kept blank.
      std::size_t from = rest.size() > 1 && rest[1] == ' ' ? 2 : 1;
      b.content = std::string(rest.substr(from));
      b.pos = At(l, start + from);
    } else {
      // The rest of the line is taken as it stands, so a '#' further along is text and not a
      // comment.
      b.content = std::string(rest);
      b.pos = At(l, start);
    }
    return b;
  }

  void BodyLineOf(const Line& l) {
    TextSource* text = text_ != nullptr ? text_ : current_message_text_;
    if (text == nullptr) return;
    if (Blank(l)) {
      // Column 0, as a paragraph break has no character to point at. TextOf looks only at the
      // blank flag of such a line.
      text->lines.push_back({{l.number, 0}, {}, "", false, true});
      return;
    }
    text->lines.push_back(Body(l, 0));
  }

  void LocationLine(const Line& l) {
    LocationSource& loc = locations_.back();
    std::size_t at = 0;
    std::string keyword = Token(l, &at);
    // The token after the keyword is read on a copy of the offset. A motion may thus be called
    // "long" or "short": "long -> HALL" has no ':' next and is read as a passage.
    std::size_t probe = at;
    std::string next = Token(l, &probe);
    if ((keyword == "long" || keyword == "short") && next == ":") {
      TextSource& text = keyword == "long" ? loc.long_text : loc.short_text;
      if (text.given) {
        Error(At(l, 0), "location " + loc.name.name + " has a " + keyword +
                            " text already, on line " +
                            std::to_string(text.pos.line));
        return;
      }
      text.pos = At(l, 0);
      TextAfterColon(l, at, &text, l.indent, false);
      return;
    }
    PassageLine(l, loc);
  }

  void PassageLine(const Line& l, LocationSource& loc) {
    // The line is searched for its arrow before it is split into tokens. An arrow behind a '#'
    // belongs to a comment and does not make the line a passage.
    std::size_t arrow = l.text.find("->");
    std::size_t hash = l.text.find('#');
    if (arrow == std::string::npos ||
        (hash != std::string::npos && hash < arrow)) {
      Error(At(l, 0),
            "a line of a location is long:, short: or a passage, MOTIONS -> "
            "DESTINATION");
      return;
    }
    PassageSource p;
    p.pos = At(l, 0);
    std::size_t at = 0;
    while (at < arrow) {
      std::string token = Token(l, &at);
      if (token.empty() || token == "->") break;
      // Token leaves the offset behind the word, so its size is taken off to point at its first
      // character.
      Pos pos = At(l, at - token.size());
      if (!IsName(token)) {
        Error(pos, "\"" + token + "\" is no motion name");
        return;
      }
      // Past what the game holds the motions are counted, not kept.
      if (++motions_seen_ <= kTravel - 1) p.motions.push_back({token, pos});
    }
    if (p.motions.empty()) {
      Error(At(l, arrow), "no motion before '->'");
      return;
    }
    at = arrow + 2;
    std::string dest = Token(l, &at);
    if (!IsName(dest)) {
      Error(At(l, dest.empty() ? l.text.size() : at - dest.size()),
            "a destination after '->' is missing");
      return;
    }
    p.destination = {dest, At(l, at - dest.size())};
    // A passage with something after its destination is reported and not stored.
    if (EndOfLine(l, at)) loc.passages.push_back(std::move(p));
  }

  void ObjectLine(const Line& l) {
    ObjectSource& o = objects_.back();
    std::size_t at = 0;
    std::string keyword = Token(l, &at);
    TextSource* text = nullptr;
    std::string what = keyword;
    if (keyword == "text") {
      text = &o.both;
    } else if (keyword == "state") {
      std::string state = Token(l, &at);
      what = "state " + state;
      // Any other state leaves `text` null, so it gets the same error as an unknown keyword.
      if (state == "0") text = &o.state0;
      if (state == "1") text = &o.state1;
    }
    if (text == nullptr) {
      Error(At(l, 0),
            "a line of an object is text: (both states), state 0: or state "
            "1:");
      return;
    }
    if (text->given) {
      Error(At(l, 0), "object " + o.name.name + " has its " + what +
                          " text already, on line " +
                          std::to_string(text->pos.line));
      return;
    }
    // One text for both states and texts by state exclude each other, whichever came first; this
    // check and the next cover the two orders.
    if (o.both.given && text != &o.both) {
      Error(At(l, 0),
            "object " + o.name.name + " has one text for both states already");
      return;
    }
    if (text == &o.both && (o.state0.given || o.state1.given)) {
      Error(At(l, 0), "object " + o.name.name +
                          " has texts by state already: text: gives both");
      return;
    }
    text->pos = At(l, 0);
    TextAfterColon(l, at, text, l.indent, false);
  }

  // ---- The vocabulary ----

  void VocabularyLineOf(const Line& l) {
    // The first line of the block fixes the indentation of its entries. A line indented deeper
    // continues the last entry; the others begin a new one.
    if (vocabulary_indent_ < 0) vocabulary_indent_ = l.indent;
    if (l.indent > vocabulary_indent_ && !vocabulary_.empty()) {
      WordsOfLine(l, 0, vocabulary_.back());
      return;
    }
    VocabularyLine v;
    v.pos = At(l, 0);
    std::size_t at = 0;
    std::string kind = Token(l, &at);
    std::string value;
    Pos value_pos;
    if (kind == "motion") {
      v.kind = WordsOf::kMotion;
      if (!NameAndValue(l, &at, "motion", &v.name, &value, &value_pos)) return;
      // A vocabulary line is also what declares a motion. Objects and messages are only named here
      // and looked up in CodeOf, so they may be declared further down.
      DeclareMotion(v.name, value, value_pos);
    } else if (kind == "object" || kind == "message") {
      v.kind = kind == "object" ? WordsOf::kObject : WordsOf::kMessage;
      std::string name = Token(l, &at);
      if (!IsName(name)) {
        Error(At(l, at), "the name of the " + kind + " is missing");
        return;
      }
      v.name = {name, At(l, at - name.size())};
    } else if (kind == "verb" || kind == "code") {
      v.kind = kind == "verb" ? WordsOf::kVerb : WordsOf::kCode;
      std::string what = Token(l, &at);
      Pos pos = At(l, at - what.size());
      if (kind == "verb" && VerbNamed(what)) {
        v.number = *VerbNamed(what);
      } else if (IsNumber(what) &&
                 std::stoi(what) <= (kind == "verb" ? 999 : kMaxCode)) {
        v.number = std::stoi(what);
      } else {
        Error(pos, kind == "verb" ? "\"" + what +
                                        "\" is no verb: a verb is named TAKE, "
                                        "DROP, ... or numbered"
                                  : "\"" + what + "\" is no code");
        return;
      }
    } else {
      Error(At(l, 0),
            "a line of the vocabulary begins with motion, object, verb, "
            "message or code");
      return;
    }
    std::size_t colon_at = at;
    if (Token(l, &colon_at) != ":") {
      Error(At(l, at), "':' is missing before the words");
      return;
    }
    // Stored before its words are read, since WordsOfLine adds them to the stored entry, the same
    // way it does for continuation lines.
    vocabulary_.push_back(std::move(v));
    WordsOfLine(l, colon_at, vocabulary_.back());
  }

  void DeclareMotion(const NameRef& name, const std::string& value,
                     Pos value_pos) {
    // A motion may head several vocabulary lines. The first fixes its number; a later one may
    // leave the number out or repeat it. The value can be a role's name as well as a number.
    std::optional<int> number;
    if (!value.empty()) {
      if (std::optional<int> role = MotionNamed(value)) {
        number = role;
      } else {
        number = NumberIn(value, value_pos, 0, kMaxMotion, "motion");
        if (!number) return;
      }
    }
    auto found = motion_index_.find(name.name);
    if (found != motion_index_.end()) {
      const MotionSource& m = motions_[found->second];
      // Also an error if the first line gave no number: one given only later would be easy to
      // miss, so it has to stand at the declaration.
      if (number && (!m.number || *m.number != *number)) {
        Error(value_pos, "motion " + name.name + " is declared on line " +
                             std::to_string(m.name.pos.line) +
                             "; give its number there");
      }
      return;
    }
    MotionSource m{name, number, false};
    if (std::optional<int> role = MotionNamed(name.name)) {
      if (number && *number != *role) {
        Error(value_pos, name.name + " is motion " + std::to_string(*role) +
                             " of the engine");
      }
      // The role's number wins even over a different one that was given, which has been reported
      // just above.
      m.number = role;
      m.role = true;
    }
    // A position is kept and not a pointer, because motions_ may move its elements as it grows.
    motion_index_[name.name] = motions_.size();
    motions_.push_back(m);
  }

  void WordsOfLine(const Line& l, std::size_t at, VocabularyLine& v) {
    const std::string& t = l.text;
    while (true) {
      while (at < t.size() && t[at] == ' ') ++at;
      // A '#' begins a comment only where a word could begin; inside a word, as in A#B, it is part
      // of it.
      if (at >= t.size() || t[at] == '#') return;
      WordToken w;
      w.pos = At(l, at);
      std::size_t start = at;
      // One for each byte of the word, in order.
      std::vector<Char> chars;
      if (t[at] == '"') {
        // The next quote closes the word, and no backslash can hide it, since escapes are decoded
        // only afterwards. A quote inside the word is written \x22.
        std::size_t end = t.find('"', at + 1);
        if (end == std::string::npos) {
          Error(w.pos, "a quoted word without its closing '\"'");
          return;
        }
        w.quoted = true;
        if (!Decode(l, start + 1, t.substr(start + 1, end - start - 1),
                    &chars)) {
          return;
        }
        for (const Char& c : chars) w.bytes += c.byte;
        // A quoted word over five bytes is an error, while an unquoted one is cut: LANTERN becomes
        // LANTE. Quoting asks for the exact characters, so nothing is dropped without notice.
        if (w.bytes.size() > 5) {
          Error(w.pos,
                "a quoted word holds at most five characters, as the "
                "game keeps them");
          return;
        }
        at = end + 1;
      } else {
        while (at < t.size() && t[at] != ' ') ++at;
        if (!Decode(l, start, t.substr(start, at - start), &chars)) return;
        for (const Char& c : chars) {
          // Escaped bytes keep their case; they are meant as the exact byte.
          w.bytes += c.escaped ? c.byte : UpperCase(c.byte);
        }
        if (w.bytes.size() > 5) w.bytes.resize(5);
      }
      while (!w.bytes.empty() && w.bytes.back() == ' ') w.bytes.pop_back();
      if (w.bytes.ends_with('\r')) {
        // chars has one entry for each byte and the word was shortened only at its end, so the
        // last byte's index still finds its position.
        Error(chars[w.bytes.size() - 1].pos, CrEnds("a word"));
        return;
      }
      v.words.push_back(std::move(w));
    }
  }

  // Decodes UTF-8 `text`, which begins at byte `offset` of the line, into
  // code-page characters; \\ and \xHH are escapes.  False after an error.
  bool Decode(const Line& l, std::size_t offset, std::string_view text,
              std::vector<Char>* out) {
    // Collects all the characters by never asking the version below to stop.
    return Decode(l, offset, text, [out](const Char& c) {
      out->push_back(c);
      return true;
    });
  }

  // Hands each character of `text`, which begins at byte `offset` of the
  // line, to `take`, until `take` returns false.  The column is counted as
  // the characters go: a line of any length is read in one pass.  False,
  // reported, where the text is wrong.
  template <class Take>
  bool Decode(const Line& l, std::size_t offset, std::string_view text,
              Take take) {
    Pos pos = At(l, offset);
    // Each escape's bytes are a column each, as ColumnOf counts them; a
    // character of UTF-8 is one.
    auto step = [&](char byte, bool escaped, std::size_t bytes, int columns) {
      // `take` sees the position of the character itself; only then does the column move on. The
      // escape \x41 takes four bytes and four columns, while é takes two bytes and one column.
      bool more = take(Char{byte, escaped, pos});
      pos.column += columns;
      return std::pair(more, bytes);
    };
    for (std::size_t i = 0; i < text.size();) {
      std::pair<bool, std::size_t> taken;
      if (text[i] == '\t') {
        Error(pos, "a tab: write a blank, or \\x09 for a tab itself");
        return false;
      }
      if (text[i] == '\\') {
        auto hex = [](char c) {
          return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        };
        // The doubled backslash is tested before \xHH. The length checks make an escape cut off by
        // the end of the text an unknown one and keep the reads inside it.
        if (i + 1 < text.size() && text[i + 1] == '\\') {
          taken = step('\\', true, 2, 2);
        } else if (i + 3 < text.size() && text[i + 1] == 'x' &&
                   hex(text[i + 2]) && hex(text[i + 3])) {
          int value =
              std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16);
          // The data file is made of lines, so a line feed inside a text or a word would split its
          // record.
          if (value == '\n') {
            Error(pos, "a line end cannot stand in a text or a word");
            return false;
          }
          taken = step(static_cast<char>(value), true, 4, 4);
        } else {
          Error(pos,
                "an unknown escape: \\\\ is a backslash, \\xHH the byte HH "
                "of code page 850");
          return false;
        }
      } else {
        Utf8Char c = NextUtf8(text.substr(i));
        // A length of 0 is how NextUtf8 marks bytes that are not UTF-8. It has to be caught here,
        // as the loop could not move on by 0 bytes.
        if (c.length == 0) {
          Error(pos, "the source is not UTF-8 here");
          return false;
        }
        std::optional<char> byte = Cp850Of(c.code);
        if (!byte) {
          Error(pos, "\"" + std::string(text.substr(i, c.length)) +
                         "\" is not in code page 850, which the game speaks");
          return false;
        }
        // The cast keeps bytes from 0x80 up, which a signed char holds as negative, from being
        // taken for control characters. Real control characters must be escaped so that they can
        // be seen in the source.
        if (static_cast<unsigned char>(*byte) < 0x20 || *byte == 0x7F) {
          Error(pos, "a control character: write it as \\xHH");
          return false;
        }
        taken = step(*byte, false, c.length, 1);
      }
      // Stopping because `take` has had enough is no error, so the result is true.
      if (!taken.first) return true;
      i += taken.second;
    }
    return true;
  }

  // ---- Settings and layout ----

  void Setting(const Line& l, const std::string& keyword, std::size_t at) {
    std::string rest = l.text.substr(at);
    std::size_t hash = rest.find('#');
    if (hash != std::string::npos) rest = rest.substr(0, hash);
    while (!rest.empty() && rest.back() == ' ') rest.pop_back();
    // Gives what follows the prefix, nothing if the prefix is not there, and "" if nothing follows
    // it. Comment and trailing blanks are off already, so the callers can compare whole values.
    auto value = [&](std::string_view prefix) -> std::optional<std::string> {
      std::size_t start = rest.find_first_not_of(' ');
      if (start == std::string::npos) return std::nullopt;
      std::string_view r = std::string_view(rest).substr(start);
      if (!r.starts_with(prefix)) return std::nullopt;
      r.remove_prefix(prefix.size());
      std::size_t v = r.find_first_not_of(' ');
      return v == std::string_view::npos ? "" : std::string(r.substr(v));
    };
    if (keyword == "texts") {
      std::optional<std::string> v = value(":");
      if (v && (*v == "upper" || *v == "as written")) {
        // The settings are read only by Finish, so they hold for the whole source wherever they
        // stand, and the last one given counts.
        upper_texts_ = *v == "upper";
        return;
      }
      Error(At(l, 0), "texts: upper, or texts: as written");
    } else if (keyword == "travel") {
      std::optional<std::string> v = value("records:");
      if (v && (*v == "padded" || *v == "unpadded")) {
        padded_travel_ = *v == "padded";
        return;
      }
      Error(At(l, 0), "travel records: padded, or travel records: unpadded");
    } else {
      std::optional<std::string> v = value(":");
      if (v && *v == "here") {
        attack_here_ = true;
        return;
      }
      Error(At(l, 0), "attack: here");
    }
  }

  void SectionsDirective(const Line& l, std::size_t at) {
    std::size_t colon = at;
    if (Token(l, &colon) != ":") {
      Error(At(l, at), "':' is missing after sections");
      return;
    }
    // Kept because errors that concern the cave as a whole, such as its limits, are reported at
    // this line when there is one.
    sections_pos_ = At(l, 0);
    sections_given_ = true;
    for (std::string token; !(token = Token(l, &colon)).empty();) {
      Pos pos = At(l, colon - token.size());
      int number = 0;
      for (const SectionName& s : kSectionNames) {
        if (token == s.name) number = s.number;
      }
      if (number == 0) {
        Error(pos, "\"" + token +
                       "\" is no section: messages, long, short, objects, "
                       "vocabulary or travel");
        // The remaining names are still read, so that each bad one is reported.
        continue;
      }
      if (std::find(sections_.begin(), sections_.end(), number) !=
          sections_.end()) {
        Error(pos, "section " + token + " is named twice");
        continue;
      }
      sections_.push_back(number);
    }
  }

  void OrderDirectiveOf(const Line& l, std::size_t at) {
    OrderDirective o;
    o.pos = At(l, 0);
    o.section = Token(l, &at);
    if (o.section != "messages" && o.section != "long" &&
        o.section != "short" && o.section != "objects" &&
        o.section != "travel") {
      Error(At(l, at - o.section.size()),
            "order of messages, long, short, objects or travel");
      return;
    }
    std::size_t colon = at;
    if (Token(l, &colon) != ":") {
      Error(At(l, at), "':' is missing");
      return;
    }
    // Kept for Layout: a name can be checked only against the section's records, which are known
    // after everything is numbered and the texts are compiled.
    orders_.push_back(std::move(o));
    block_ = Block::kOrder;
    OrderNames(l, colon);
  }

  void OrderContinued(const Line& l) { OrderNames(l, 0); }

  void OrderNames(const Line& l, std::size_t at) {
    for (std::string token; !(token = Token(l, &at)).empty();) {
      orders_.back().names.push_back({token, At(l, at - token.size())});
    }
  }

  // ---- Resolving, once every line is read ----

  void Finish() {
    // The order matters. Word codes need the numbers of motions, objects and messages, passages
    // need those of locations and motions, and Layout counts the finished texts, words and
    // passages.
    NumberMessages();
    NumberLocations();
    NumberMotions();
    Objects();
    Texts();
    Vocabulary();
    Passages();
    Layout();
  }

  // Gives each item its number, its own or the rule's, and hands it to
  // `add`; an item without one, or with one taken, is reported instead.
  template <class Source, class Add>
  void Number(const std::vector<Source>& items, Numbered kind, const char* what,
              Add add) {
    std::vector<std::optional<int>> own;
    for (const Source& item : items) own.push_back(item.number);
    // All numbers are assigned in one call, in the order of the items, so the rule can take the
    // given ones into account; numbers[i] belongs to items[i].
    std::vector<int> numbers = AssignNumbers(kind, own);
    std::map<int, const Source*> by_number;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Source& item = items[i];
      if (numbers[i] == kNoneLeft) {
        Error(item.name.pos, std::string("no ") + what +
                                 " number is left for " + item.name.name);
        continue;
      }
      // An item whose number is taken never reaches `add`, so it has no place in cave_ and later
      // steps do not see it.
      if (Unique(by_number, numbers[i], item, what)) add(item, numbers[i]);
    }
  }

  void NumberMessages() {
    Number(messages_, Numbered::kMessage, "message",
           [&](const MessageSource& m, int n) {
             cave_.messages.push_back({m.name.name, n, {}});
             // The map holds the message's position in cave_.messages, not its number. Locations
             // and objects are kept the same way.
             message_of_[m.name.name] =
                 static_cast<int>(cave_.messages.size() - 1);
           });
  }

  void NumberLocations() {
    Number(locations_, Numbered::kLocation, "location",
           [&](const LocationSource& loc, int n) {
             Location out;
             out.name = loc.name.name;
             out.number = n;
             cave_.locations.push_back(std::move(out));
             location_of_[loc.name.name] =
                 static_cast<int>(cave_.locations.size() - 1);
             // Runs parallel to cave_.locations, so one index serves both, even when rejected
             // locations have been left out. The pointers hold because locations_ no longer grows
             // once the lines are read.
             location_source_.push_back(&loc);
           });
  }

  void NumberMotions() {
    Number(motions_, Numbered::kMotion, "motion",
           [&](const MotionSource& m, int n) {
             cave_.motions.push_back({m.name.name, n});
             // Unlike the other maps, this one holds the number itself.
             motion_of_[m.name.name] = n;
           });
  }

  template <class Source>
  bool Unique(std::map<int, const Source*>& by_number, int number,
              const Source& s, const char* what) {
    // The first item keeps the number; the later one is reported with the name and line of the
    // first.
    auto [it, fresh] = by_number.emplace(number, &s);
    if (!fresh) {
      Error(s.name.pos, std::string(what) + " number " +
                            std::to_string(number) + " is " +
                            it->second->name.name +
                            "'s already, on "
                            "line " +
                            std::to_string(it->second->name.pos.line));
    }
    return fresh;
  }

  void Objects() {
    std::map<int, const ObjectSource*> by_number;
    for (const ObjectSource& o : objects_) {
      if (!Unique(by_number, o.number, o, "object")) continue;
      cave_.objects.push_back({o.name.name, o.number, {}, {}, {}});
      object_of_[o.name.name] = static_cast<int>(cave_.objects.size() - 1);
      object_source_.push_back(&o);
    }
  }

  void Texts() {
    for (std::size_t i = 0; i < cave_.messages.size(); ++i) {
      // Never null here, since each message in cave_ came from messages_, and Declare lets a name
      // in only once, so the search finds the right one.
      const MessageSource& m = *FindMessageSource(cave_.messages[i].name);
      // A message may be empty. The texts of locations and objects may not be once their keyword
      // is given, hence the `true` below.
      cave_.messages[i].text = TextOf(m.text, false);
    }
    for (std::size_t i = 0; i < cave_.locations.size(); ++i) {
      const LocationSource& loc = *location_source_[i];
      cave_.locations[i].long_text = TextOf(loc.long_text, true);
      cave_.locations[i].short_text = TextOf(loc.short_text, true);
    }
    for (std::size_t i = 0; i < cave_.objects.size(); ++i) {
      const ObjectSource& o = *object_source_[i];
      cave_.objects[i].both = TextOf(o.both, true);
      cave_.objects[i].state0 = TextOf(o.state0, true);
      cave_.objects[i].state1 = TextOf(o.state1, true);
    }
  }

  const MessageSource* FindMessageSource(const std::string& name) const {
    for (const MessageSource& m : messages_) {
      if (m.name.name == name) return &m;
    }
    return nullptr;
  }

  // The lines of a text; `required`: a keyword that was given must have one.
  // A paragraph is wrapped as its characters come, one pass however long
  // its lines; no text is read further once the cave's texts hold more
  // lines than the game does.
  TextLines TextOf(const TextSource& text, bool required) {
    TextLines lines;
    // Past the limit each text comes back empty without a further error, because the excess has
    // been reported.
    if (text_full_) return lines;
    bool failed = false;
    Wrapping paragraph{&lines, {}, {}, {}, {}, {}};
    for (const BodyLine& b : text.lines) {
      if (b.blank) {
        EndParagraph(paragraph);
        continue;
      }
      // A line built so that columns come out as in the source: content at column 9 gets an
      // indentation of 8, and offset 0 is again 8 + 1 = 9.
      Line l{b.pos.line, b.pos.column - 1, b.content};
      std::vector<Char> verbatim;
      // A verbatim line closes the paragraph before it and so keeps its place among the wrapped
      // lines. An ordinary line closes only the word, and the paragraph runs on.
      if (b.verbatim) EndParagraph(paragraph);
      if (!b.verbatim) EndWord(paragraph);  // a line end is a blank
      bool ok = Decode(l, 0, b.content, [&](Char c) {
        // Applied before wrapping and only to characters written plainly; a byte given by an
        // escape keeps its case.
        if (upper_texts_ && !c.escaped) c.byte = UpperCase(c.byte);
        if (b.verbatim) {
          verbatim.push_back(c);
        } else {
          Add(paragraph, c);
        }
        // Ends the decoding once the limit is passed, so a very long text does not go on filling
        // memory.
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
      Error(text.pos, "the text is empty");
    }
    text_lines_ += static_cast<long>(lines.size());
    // EndParagraph may have added one more line since the last check. This call counts it and
    // reports if it was the one too many.
    Full(0);
    return lines;
  }

  // Whether the texts compiled so far, and `more` lines, are more than the
  // game holds; reported once.
  bool Full(std::size_t more) {
    if (text_full_) return true;
    long total = text_lines_ + static_cast<long>(more);
    // text_lines_ has the finished texts and `more` the one being compiled, which is why TextOf
    // adds its lines only at the end; doing it earlier would count them twice.
    if (total <= kTextLines - 2) return false;
    text_full_ = true;
    Error(sections_given_ ? sections_pos_ : Pos{1, 0},
          "the cave has more than " + std::to_string(kTextLines - 2) +
              " lines of text: the game holds " +
              std::to_string(kTextLines - 2));
    return true;
  }

  void Verbatim(const BodyLine& b, const std::vector<Char>& chars,
                TextLines* lines) {
    std::string line;
    // The bytes are joined first and trailing blanks cut after, so blanks written as \x20 at the
    // end go too.
    for (const Char& c : chars) line += c.byte;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line.empty()) {
      Error(b.bar, "a blank text line: the game stops at it without a word");
      return;
    }
    if (line.back() == '\r') {
      // Only the end was cut, so the index of the last byte still fits `chars`.
      Error(chars[line.size() - 1].pos, CrEnds("a text line"));
      return;
    }
    // Counted in code page bytes, one for each character, and not in the bytes of the UTF-8
    // source.
    if (line.size() > static_cast<std::size_t>(kTextWidth)) {
      Error(b.pos, "a text line of " + std::to_string(line.size()) +
                       " characters: the data file holds 100");
      return;
    }
    lines->push_back(line);
  }

  // A paragraph being wrapped as its words come (code-page bytes, none
  // blank): into lines of at most kWrapWidth columns, one blank between
  // words, as many words a line as fit; a longer word alone on its line.
  struct Wrapping {
    TextLines* lines;
    std::string line;  // the line being filled
    std::string word;  // the word being read
    Pos word_pos;
    Pos word_end;  // where the word's last character stands
    Pos line_end;  // where the line's last character stands
  };

  void Add(Wrapping& w, const Char& c) {
    // Only a plain blank ends a word. One written \x20 becomes part of it, so the line is not
    // broken there.
    if (c.byte == ' ' && !c.escaped) {
      EndWord(w);
      return;
    }
    if (w.word.empty()) w.word_pos = c.pos;
    w.word += c.byte;
    w.word_end = c.pos;
  }

  void EndWord(Wrapping& w) {
    if (w.word.empty()) return;
    if (w.word.size() > static_cast<std::size_t>(kTextWidth)) {
      // The word is still placed after the error, alone on its line, and wrapping goes on.
      Error(w.word_pos, "a word of " + std::to_string(w.word.size()) +
                            " characters: a text line holds 100");
    }
    // The 1 is the blank between them. A line of 60 and a word of 9 need 60 + 1 + 9 = 70 columns
    // and share the line only if kWrapWidth is at least 70.
    if (!w.line.empty() && w.line.size() + 1 + w.word.size() <=
                               static_cast<std::size_t>(kWrapWidth)) {
      w.line += ' ';
      w.line += w.word;
    } else {
      EndLine(w);
      w.line = std::move(w.word);
    }
    w.line_end = w.word_end;
    // The word may have been moved from, which leaves its content unspecified; clearing makes it
    // truly empty, as Add tests for that to note where a word begins.
    w.word.clear();
  }

  // Keeps the line filled so far, if any, as a line of the text.
  void EndLine(Wrapping& w) {
    if (w.line.empty()) return;
    // Only the last word of a line meets the line end, so a carriage return ending a word in the
    // middle of a line passes.
    if (w.line.back() == '\r') Error(w.line_end, CrEnds("a text line"));
    w.lines->push_back(std::move(w.line));
    w.line.clear();
  }

  void EndParagraph(Wrapping& w) {
    // The word has to go first, since it may still join the line. Both steps do nothing when
    // empty, so several blank lines in a row add no lines.
    EndWord(w);
    EndLine(w);
  }

  void Vocabulary() {
    // Remembers the pairs of code and spelling so that a plain spelling is not added when the cave
    // has already listed it under that code.
    std::set<std::pair<int, std::string>> written;
    for (const VocabularyLine& v : vocabulary_) {
      std::optional<int> code = CodeOf(v);
      if (!code) continue;
      for (const WordToken& w : v.words) {
        cave_.vocabulary.push_back({*code, w.bytes});
        written.insert({*code, w.bytes});
        // A quoted word is kept exactly as given and gets no second spelling. Others with an
        // accent are also entered without it, under the same code.
        if (w.quoted || !HasAccent(w.bytes)) continue;
        std::string plain = PlainSpelling(w.bytes);
        if (written.insert({*code, plain}).second) {
          cave_.vocabulary.push_back({*code, plain});
        }
      }
    }
  }

  std::optional<int> CodeOf(const VocabularyLine& v) {
    switch (v.kind) {
      case WordsOf::kMotion: {
        auto m = motion_of_.find(v.name.name);
        if (m == motion_of_.end()) return std::nullopt;  // reported
        // A motion's code is its number with no class added, so one over 999 would read as a word
        // of another class. It may still be used in passages, which is why a motion without words
        // passes.
        if (m->second > 999 && !v.words.empty()) {
          Error(v.name.pos, "motion " + v.name.name + " is numbered " +
                                std::to_string(m->second) +
                                ": a word can carry motions up to 999");
          return std::nullopt;
        }
        return m->second;
      }
      case WordsOf::kObject: {
        auto o = object_of_.find(v.name.name);
        if (o == object_of_.end()) {
          Error(v.name.pos, "no object named " + v.name.name);
          return std::nullopt;
        }
        // The class fills the thousands and the number the rest: object 13 gets kObjectClass *
        // 1000 + 13.
        return kObjectClass * 1000 +
               cave_.objects[static_cast<std::size_t>(o->second)].number;
      }
      case WordsOf::kMessage: {
        auto m = message_of_.find(v.name.name);
        if (m != message_of_.end()) {
          return kMessageClass * 1000 +
                 cave_.messages[static_cast<std::size_t>(m->second)].number;
        }
        // A word may carry one of the engine's messages even if the source does not declare that
        // message.
        if (std::optional<int> role = MessageNamed(v.name.name)) {
          return kMessageClass * 1000 + *role;
        }
        Error(v.name.pos, "no message named " + v.name.name);
        return std::nullopt;
      }
      case WordsOf::kVerb: return kVerbClass * 1000 + v.number;
      case WordsOf::kCode:
        // A code given as a number skips the classes above, so it is checked as a whole; an empty
        // string means it is accepted.
        if (std::string problem = CheckWordCode(v.number); !problem.empty()) {
          Error(v.pos, "code " + std::to_string(v.number) +
                           ": the game refuses it (" + problem + ")");
          return std::nullopt;
        }
        return v.number;
    }
    return std::nullopt;
  }

  void Passages() {
    for (std::size_t i = 0; i < cave_.locations.size(); ++i) {
      const LocationSource& src = *location_source_[i];
      Location& loc = cave_.locations[i];
      for (const PassageSource& p : src.passages) {
        Passage out;
        bool ok = true;
        // The loop goes on after a bad motion, and the destination is checked as well, so all
        // errors of a passage come out together. It is stored only if none was found.
        for (const NameRef& m : p.motions) {
          std::optional<int> number = MotionNumber(m.name);
          if (!number) {
            Error(m.pos, "no motion named " + m.name +
                             ": the vocabulary declares motions (motion " +
                             m.name + ": WORDS)");
            ok = false;
            continue;
          }
          if (*number < 1) {
            Error(m.pos, "motion " + m.name +
                             " is numbered 0: a passage "
                             "needs a motion from 1 to 1023");
            ok = false;
          }
          out.motions.push_back(*number);
        }
        std::optional<int> dest = Destination(p.destination, loc);
        if (!dest) ok = false;
        if (!ok) continue;
        if (loc.number >= kLocations) {
          Error(p.pos, "location " + loc.name + " is numbered " +
                           std::to_string(loc.number) +
                           ": only locations 1 to 299 have passages");
          continue;
        }
        out.destination = *dest;
        loc.passages.push_back(std::move(out));
      }
      // Appends a passage by the attack motion that leads back to the same location, after the
      // location's own. Forced locations and those with no passage are left as they are.
      if (attack_here_ && !loc.passages.empty() && !IsForced(loc.number)) {
        loc.passages.push_back({{kAttackMotion}, loc.number});
      }
    }
  }

  std::optional<int> MotionNumber(const std::string& name) const {
    auto m = motion_of_.find(name);
    // A motion the vocabulary declares comes first; the engine's names serve for those it does not
    // declare.
    if (m != motion_of_.end()) return m->second;
    return MotionNamed(name);
  }

  std::optional<int> Destination(const NameRef& d, const Location& from) {
    // The names of the engine go first; LocationHeader has made sure that no location bears one of
    // them.
    if (d.name == kHere) return from.number;
    if (std::optional<int> computed = ComputedNamed(d.name)) return computed;
    auto l = location_of_.find(d.name);
    if (l == location_of_.end()) {
      Error(d.pos, "no location named " + d.name);
      return std::nullopt;
    }
    int number = cave_.locations[static_cast<std::size_t>(l->second)].number;
    if (number >= kLocations) {
      Error(d.pos, "location " + d.name + " is numbered " +
                       std::to_string(number) +
                       ": passages lead to locations 1 to 299");
      return std::nullopt;
    }
    return number;
  }

  void Layout() {
    cave_.padded_travel = padded_travel_;
    // The default orders list the records each section has. Order checks the directives against
    // them, so they must be filled in first.
    cave_.message_order = DefaultMessageOrder(cave_);
    cave_.long_order = DefaultLongOrder(cave_);
    cave_.short_order = DefaultShortOrder(cave_);
    cave_.object_order = DefaultObjectOrder(cave_);
    cave_.travel_order = DefaultTravelOrder(cave_);
    for (const OrderDirective& o : orders_) Order(o);
    std::vector<int> needed = DefaultSections(cave_);
    if (!sections_given_) {
      // Without a directive the sections that have records are written in their default order, and
      // none can be missing.
      cave_.sections = needed;
      Limits();
      return;
    }
    cave_.sections = sections_;
    Limits();
    for (int n : needed) {
      if (std::find(sections_.begin(), sections_.end(), n) == sections_.end()) {
        for (const SectionName& s : kSectionNames) {
          if (s.number == n) {
            Error(sections_pos_, std::string("section ") + s.name +
                                     " has records but is not named here");
          }
        }
      }
    }
  }

  // What the game's tables hold, with the data file's sections in their
  // order (FillStore says how the text store is filled).
  void Limits() {
    Pos where = sections_given_ ? sections_pos_ : Pos{1, 0};
    long entries = 0;
    for (int section : cave_.sections) {
      if (section == kTravelSection) {
        entries += TravelEntries(cave_);
        // PassageLine stops keeping motions at kTravel - 1, so past that the kept passages give
        // too low a number. The count of all motions seen is used for the message instead.
        if (motions_seen_ > kTravel - 1) entries = motions_seen_;
        if (entries > kTravel - 2) {
          Error(where, "the cave has " + std::to_string(entries) +
                           " travel entries: the game holds " +
                           std::to_string(kTravel - 2));
        }
      } else if (section == kWordSection &&
                 cave_.vocabulary.size() >
                     static_cast<std::size_t>(kVocabulary - 1)) {
        Error(where, "the cave has " + std::to_string(cave_.vocabulary.size()) +
                         " words: the game holds " +
                         std::to_string(kVocabulary - 1));
      }
    }
    if (text_full_) return;  // reported already
    // Given the count of travel entries because the place of the texts in the store can depend on
    // the travel section, as the first error below shows.
    StoreFill fill = FillStore(cave_, entries);
    if (fill.falls_on_earlier) {
      Error(where,
            "a text section after the travel section falls on lines of the "
            "text store that the texts before it hold: put the travel "
            "section last");
    } else if (fill.lines > kTextLines - 2) {
      Error(where, "the cave has " + std::to_string(fill.lines) +
                       " lines of text: the game holds " +
                       std::to_string(kTextLines - 2));
    }
  }

  void Order(const OrderDirective& o) {
    if (o.section == "objects") {
      ObjectOrder(o);
      return;
    }
    std::vector<int>* order = o.section == "messages" ? &cave_.message_order
                              : o.section == "long"   ? &cave_.long_order
                              : o.section == "short"  ? &cave_.short_order
                                                      : &cave_.travel_order;
    // Both maps give positions in the vectors of cave_, which is also what the orders hold, so the
    // two can be compared directly.
    const std::map<std::string, int>& index =
        o.section == "messages" ? message_of_ : location_of_;
    std::vector<int> given;
    for (const NameRef& n : o.names) {
      auto found = index.find(n.name);
      // Having the name is not enough: a location without a short text, say, is not in the default
      // short order and cannot be placed in it.
      if (found == index.end() || std::find(order->begin(), order->end(),
                                            found->second) == order->end()) {
        Error(n.pos,
              "\"" + n.name + "\" has no record in section " + o.section);
        return;
      }
      if (std::find(given.begin(), given.end(), found->second) != given.end()) {
        Error(n.pos, "\"" + n.name + "\" is named twice");
        return;
      }
      given.push_back(found->second);
    }
    // Every name has a record and none is repeated, so an equal count means that all records are
    // named exactly once. On any error the default order stays.
    if (given.size() != order->size()) {
      Error(o.pos, "the order of section " + o.section + " names " +
                       std::to_string(given.size()) + " of its " +
                       std::to_string(order->size()) + " entries");
      return;
    }
    *order = given;
  }

  void ObjectOrder(const OrderDirective& o) {
    std::vector<ObjectEntry> given;
    for (const NameRef& n : o.names) {
      std::string name = n.name;
      ObjectText which = ObjectText::kBoth;
      // The size check leaves at least one character for the name. "LAMP.1" becomes the name LAMP
      // with kState1, and "LAMP" stands for the one text of both states.
      if (name.size() > 2 && name[name.size() - 2] == '.') {
        char state = name.back();
        name.resize(name.size() - 2);
        which = state == '0' ? ObjectText::kState0 : ObjectText::kState1;
        if (state != '0' && state != '1') {
          Error(n.pos, "\"" + n.name + "\": NAME, NAME.0 or NAME.1");
          return;
        }
      }
      auto found = object_of_.find(name);
      // Tests `found` before using it, so an unknown name matches no entry and is reported below
      // as no text of an object.
      auto same = [&](const ObjectEntry& e) {
        return found != object_of_.end() && e.object == found->second &&
               e.text == which;
      };
      if (std::none_of(cave_.object_order.begin(), cave_.object_order.end(),
                       same)) {
        Error(n.pos, "\"" + n.name + "\" is no text of an object");
        return;
      }
      if (std::any_of(given.begin(), given.end(), same)) {
        Error(n.pos, "\"" + n.name + "\" is named twice");
        return;
      }
      // `found` is valid here, because the search above succeeded only if the object exists.
      given.push_back({found->second, which});
    }
    if (given.size() != cave_.object_order.size()) {
      Error(o.pos, "the order of section objects names " +
                       std::to_string(given.size()) + " of its " +
                       std::to_string(cave_.object_order.size()) + " texts");
      return;
    }
    cave_.object_order = given;
  }

  std::string_view source_;
  std::vector<Line> lines_;
  std::vector<SourceDiagnostic> diagnostics_;

  Block block_ = Block::kNone;
  TextSource* text_ = nullptr;  // the text whose lines are being read
  int text_indent_ = 0;
  TextSource* current_message_text_ = nullptr;
  int vocabulary_indent_ = -1;

  std::vector<MessageSource> messages_;
  std::vector<LocationSource> locations_;
  std::vector<ObjectSource> objects_;
  std::vector<MotionSource> motions_;
  // Positions in motions_, used while lines are read; motion_of_ holds the final numbers and is
  // filled by Finish.
  std::map<std::string, std::size_t> motion_index_;
  std::vector<VocabularyLine> vocabulary_;
  std::vector<OrderDirective> orders_;
  std::map<std::string, Pos> message_names_, location_names_, object_names_;
  std::vector<int> sections_;
  Pos sections_pos_;
  bool sections_given_ = false;
  // The defaults for a source without settings: texts in upper case, padded travel records and no
  // added attack passages.
  bool upper_texts_ = true;
  bool padded_travel_ = true;
  bool attack_here_ = false;
  long motions_seen_ = 0;   // the motions of all passages, kept or not
  long text_lines_ = 0;     // the lines of the texts compiled so far
  bool text_full_ = false;  // more than the game holds: reported

  Cave cave_;
  std::map<std::string, int> message_of_, location_of_, object_of_;
  std::map<std::string, int> motion_of_;
  // These two give the source of each location and object in cave_ under the same index, and point
  // into locations_ and objects_, which must not change while Finish runs.
  std::vector<const LocationSource*> location_source_;
  std::vector<const ObjectSource*> object_source_;
};

}  // namespace

// Each call has a parser of its own, so nothing carries over from one source to the next.
Compiled CompileSource(std::string_view source) { return Parser(source).Run(); }

// One line for each diagnostic, as in "cave.txt:12:5: error: ...". Without a column it is
// "cave.txt:1: error: ...", and an empty list gives an empty string.
std::string FormatDiagnostics(std::string_view name,
                              const std::vector<SourceDiagnostic>& list) {
  std::string out;
  for (const SourceDiagnostic& d : list) {
    out += std::string(name) + ":" + std::to_string(d.line);
    if (d.column > 0) {
      out += ':';
      out += std::to_string(d.column);
    }
    out += ": error: " + d.text + "\n";
  }
  return out;
}

}  // namespace cueva::tools
