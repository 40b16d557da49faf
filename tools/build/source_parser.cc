// SPDX-License-Identifier: MIT
#include "tools/build/source_parser.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "database/database.h"
#include "database/loader.h"
#include "tools/lib/cave_model.h"
#include "tools/lib/code_page.h"
#include "tools/lib/role_names.h"
#include "world/tables.h"

namespace cueva::tools {

namespace {

// Reads the lines of a cave source in one pass and gathers them into blocks, with names kept as
// written next to their positions. Indentation steers it: a line at column one opens a block or
// gives a setting, and an indented line goes to the open text or to the handler of the open block.
// A header handler appends its item and then sets the block, so the lines that follow work on the
// last item of its vector. An error is reported and the reading goes on with the next line, so one
// run can report several errors.
constexpr int kMaxCode = 9999999;        // what seven columns hold
constexpr std::size_t kWordLetters = 5;  // what the game keeps of a word

// One parser serves one run, since Run moves the blocks out. The two text pointers point into
// elements of b_'s vectors, so a new element may be appended to such a vector only when its old
// pointer is no longer used or is about to be replaced.
class Parser {
 public:
  explicit Parser(SourceErrors& errors) : errors_(errors) {}

  SourceBlocks Run(const std::vector<SourceLine>& lines) {
    for (const SourceLine& l : lines) Statement(l);
    return std::move(b_);
  }

 private:
  void Error(SourcePos pos, std::string text) {
    errors_.Error(pos, std::move(text));
  }

  // ---- Statements ----

  enum class Block { kNone, kMessage, kLocation, kObject, kVocabulary, kOrder };

  // A line of a text goes on while the lines are blank or indented deeper
  // than its keyword; every other line that is not a comment begins a block
  // at the start of a line, or goes on the block it is indented in.
  void Statement(const SourceLine& l) {
    // Comments go before the test for an open text, so a comment line between two lines of a text
    // neither ends the text nor enters it.
    if (l.Comment()) return;
    // Set only for the texts of locations and objects. With "long:" at indent 2, a line at indent
    // 3 or more belongs to the text; a line at indent 2 closes it and falls through to be read as
    // a line of the block.
    if (text_ != nullptr) {
      if (l.Blank() || l.indent > text_indent_) {
        BodyLineOf(l);
        return;
      }
      text_ = nullptr;
    }
    if (l.Blank()) {
      // In a message a blank line is part of the text, even one that stands just before the next
      // block. Elsewhere, outside an open text, blank lines mean nothing.
      if (block_ == Block::kMessage) BodyLineOf(l);
      return;
    }
    if (l.indent == 0) {
      TopLevel(l);
      return;
    }
    switch (block_) {
      case Block::kNone:
        // A header that fails leaves no block open, so the indented lines under it end up here
        // too, as do those under a setting.
        Error(l.At(0), "an indented line outside any block");
        return;
      case Block::kMessage:
        // The text of a message is all its indented lines.
        BodyLineOf(l);
        return;
      case Block::kLocation: LocationLine(l); return;
      case Block::kObject: ObjectLine(l); return;
      case Block::kVocabulary: VocabularyLineOf(l); return;
      case Block::kOrder: OrderNames(l, 0); return;
    }
  }

  // Expects the end of the line (or a comment) at `at`; false, with an
  // error, when something else stands there.
  bool EndOfLine(const SourceLine& l, std::size_t at) {
    // Looks ahead on a copy. Token leaves the position just past the token it returns, so
    // subtracting the token's size gives its first column; positions are worked out this way all
    // through the parser.
    std::size_t here = at;
    std::string rest = Token(l, &here);
    if (!rest.empty()) {
      Error(l.At(here - rest.size()), "unexpected \"" + rest + "\"");
      return false;
    }
    return true;
  }

  void TopLevel(const SourceLine& l) {
    // Closed first and opened again only by a handler that succeeds. Otherwise the lines under a
    // refused header would be added to the item before it.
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
      // The result is not needed: something after the keyword is reported, but the block opens all
      // the same so that its lines are read.
      EndOfLine(l, at);
      block_ = Block::kVocabulary;
      // The next line read sets the indent again, so two vocabulary blocks may be indented
      // differently.
      vocabulary_indent_ = -1;
    } else if (keyword == "sections") {
      SectionsDirective(l, at);
    } else if (keyword == "order") {
      OrderDirectiveOf(l, at);
    } else if (keyword == "texts" || keyword == "travel" ||
               keyword == "attack") {
      Setting(l, keyword, at);
    } else {
      Error(l.At(0),
            "\"" + keyword +
                "\" begins no block: a line at the start of a line begins "
                "message, location, object or vocabulary, or is a setting");
    }
  }

  // NAME [= VALUE] at `*at`; VALUE is returned as its token ("" when none).
  bool NameAndValue(const SourceLine& l, std::size_t* at, const char* what,
                    NameRef* name, std::string* value, SourcePos* value_pos) {
    // For "message propio = 14: x" this gives the name propio and the value 14, and leaves `*at`
    // before the colon for the caller to read.
    std::string token = Token(l, at);
    if (!IsName(token)) {
      Error(l.At(token.empty() ? l.text.size() : *at - token.size()),
            std::string("a name for the ") + what + " is missing" +
                (token.empty() ? "" : " (\"" + token + "\" is none)"));
      return false;
    }
    *name = {token, l.At(*at - token.size())};
    // The '=' is looked for on a copy of the position: when it is not there, `*at` must stay just
    // after the name, so that the caller still finds the ':' or the end of the line.
    std::size_t after = *at;
    if (Token(l, &after) == "=") {
      *at = after;
      *value = Token(l, at);
      *value_pos = l.At(*at - value->size());
      if (value->empty()) {
        Error(l.At(*at), "a number or a name is missing after '='");
        return false;
      }
    }
    return true;
  }

  // Both bounds are allowed. An empty result means that the error has been reported already, so
  // callers add none of their own.
  std::optional<int> NumberIn(const std::string& token, SourcePos pos,
                              int lowest, int highest, const char* what) {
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

  // Notes a name; false, with an error, when the kind has it already.
  bool Declare(std::map<std::string, SourcePos>& names, const NameRef& name,
               const char* what) {
    // emplace keeps the first entry, so a third declaration also points to the line of the first.
    // Each kind has its own map: a location and an object may share a name.
    auto [it, fresh] = names.emplace(name.name, name.pos);
    if (!fresh) {
      Error(name.pos, std::string("there is a ") + what + " " + name.name +
                          " already, on line " +
                          std::to_string(it->second.line));
    }
    return fresh;
  }

  // ---- Messages, locations and objects ----

  void MessageHeader(const SourceLine& l, std::size_t at) {
    MessageSource m;
    std::string value;
    SourcePos value_pos;
    if (!NameAndValue(l, &at, "message", &m.name, &value, &value_pos)) return;
    // The name alone can fix the number. A different number after '=' is reported, but the message
    // keeps the number of its role.
    if (std::optional<int> role = MessageNamed(m.name.name)) {
      m.number = role;
      m.role = true;
      if (!value.empty() && value != std::to_string(*role)) {
        Error(value_pos, m.name.name + " is message " + std::to_string(*role) +
                             " of the engine");
      }
    } else if (!value.empty()) {
      // A number that cannot be read or is out of range leaves the message without one. The
      // message is still taken, so the lines of its text are not reported as strays.
      m.number = NumberIn(value, value_pos, 1, kMessages, "message");
    }
    if (!Declare(message_names_, m.name, "message")) return;
    // The text of a message has no keyword line of its own, so it takes the position of the name.
    m.text.pos = m.name.pos;
    // The message goes into the vector before its text is begun, because TextAfterColon keeps the
    // address of the text it is given; the address inside the local `m` would be gone after this
    // method.
    b_.messages.push_back(std::move(m));
    block_ = Block::kMessage;
    TextAfterColon(l, at, &b_.messages.back().text, -1, true);
  }

  void LocationHeader(const SourceLine& l, std::size_t at) {
    LocationSource loc;
    std::string value;
    SourcePos value_pos;
    if (!NameAndValue(l, &at, "location", &loc.name, &value, &value_pos)) {
      return;
    }
    // Passages name locations and the engine's destinations in the same place, after the arrow. A
    // location called "here" would make "ANY -> here" mean two things.
    if (loc.name.name == kHere || ComputedNamed(loc.name.name)) {
      Error(loc.name.pos, "\"" + loc.name.name +
                              "\" names a destination of the engine, not a "
                              "location of the cave");
      return;
    }
    if (!value.empty()) {
      loc.number = NumberIn(value, value_pos, 1, kLocations, "location");
    }
    // A stray token is reported but does not stop the location, so its texts and passages are
    // still read.
    EndOfLine(l, at);
    if (!Declare(location_names_, loc.name, "location")) return;
    b_.locations.push_back(std::move(loc));
    block_ = Block::kLocation;
  }

  void ObjectHeader(const SourceLine& l, std::size_t at) {
    ObjectSource o;
    std::string value;
    SourcePos value_pos;
    if (!NameAndValue(l, &at, "object", &o.name, &value, &value_pos)) return;
    // Unlike a message or a location, an object cannot go without a value; the return leaves no
    // block open.
    if (value.empty()) {
      Error(l.At(at),
            "an object needs its number or role: object " + o.name.name +
                " = LIGHTSRC, or = 13 (the engine fixes where each starts)");
      return;
    }
    // A role name is tried before a number: "object pan = EDIBLE" and "object miga = 19" both give
    // 19. The clash between the two is not looked for here, where only names are compared.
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
    b_.objects.push_back(std::move(o));
    block_ = Block::kObject;
  }

  // ---- Texts ----

  // A keyword ("long", "state 0", ...) followed by ':' at `at`; the text may
  // begin after it, and goes on in lines indented deeper than `indent`, or,
  // for a message (`indent` -1), in all the lines of its block.
  void TextAfterColon(const SourceLine& l, std::size_t at, TextSource* text,
                      int indent, bool colon_optional) {
    std::size_t after = at;
    std::string colon = Token(l, &after);
    if (colon != ":") {
      // A message header may end without a colon, its text being all in the lines below. When
      // something other than a colon stands there, the error is reported and the text is read from
      // `at`, so the lines that follow still have a place to go.
      if (!(colon_optional && colon.empty())) {
        Error(l.At(colon.empty() ? l.text.size() : after - colon.size()),
              "':' is missing before the text");
      }
      after = at;
    }
    // Set even when no line follows, so an empty "long:" counts as given and a second one is
    // refused.
    text->given = true;
    std::size_t start = after;
    while (start < l.text.size() && l.text[start] == ' ') ++start;
    // The rest of the line is taken as it stands: a '#' in it stays in the content.
    if (start < l.text.size()) text->lines.push_back(Body(l, start));
    // One of the two pointers is set and the other cleared, so BodyLineOf has a single place to
    // put a line. A message clears text_ because its lines are told by the open block and not by
    // their depth.
    text_ = indent < 0 ? nullptr : text;
    text_indent_ = indent < 0 ? 0 : indent;
    current_message_text_ = indent < 0 ? text : nullptr;
  }

  // A bar marks a verbatim line, and one space after it belongs to the mark: "| a" and "|a" both
  // give "a", while "|  a" gives " a". The position moves along with the content, so an error
  // found later in the text points to the right column.
  static BodyLine Body(const SourceLine& l, std::size_t start) {
    BodyLine b;
    std::string_view rest = std::string_view(l.text).substr(start);
    if (!rest.empty() && rest[0] == '|') {
      b.verbatim = true;
      b.bar = l.At(start);
      std::size_t from = rest.size() > 1 && rest[1] == ' ' ? 2 : 1;
      b.content = std::string(rest.substr(from));
      b.pos = l.At(start + from);
    } else {
      b.content = std::string(rest);
      b.pos = l.At(start);
    }
    return b;
  }

  void BodyLineOf(const SourceLine& l) {
    TextSource* text = text_ != nullptr ? text_ : current_message_text_;
    if (text == nullptr) return;
    if (l.Blank()) {
      // A blank line is kept as a line with its own flag, since it has no content or column to
      // tell it by.
      text->lines.push_back({{l.number, 0}, {}, "", false, true});
      return;
    }
    // The text of a line begins after its indentation, so the indent is not part of the content.
    // Leading spaces that should count go after a bar.
    text->lines.push_back(Body(l, 0));
  }

  void LocationLine(const SourceLine& l) {
    // There is a last location, since its block is opened only after one has been appended.
    LocationSource& loc = b_.locations.back();
    std::size_t at = 0;
    std::string keyword = Token(l, &at);
    std::size_t probe = at;
    std::string next = Token(l, &probe);
    // The colon decides, not the word alone: "long -> b" is read as a passage whose motion is
    // named long. The look ahead uses `probe`, so that TextAfterColon still finds the colon from
    // `at`.
    if ((keyword == "long" || keyword == "short") && next == ":") {
      TextSource& text = keyword == "long" ? loc.long_text : loc.short_text;
      if (text.given) {
        Error(l.At(0), "location " + loc.name.name + " has a " + keyword +
                           " text already, on line " +
                           std::to_string(text.pos.line));
        return;
      }
      // Set only after the test for a text already given, whose error needs the line of the first
      // one.
      text.pos = l.At(0);
      TextAfterColon(l, at, &text, l.indent, false);
      return;
    }
    PassageLine(l, loc);
  }

  void PassageLine(const SourceLine& l, LocationSource& loc) {
    std::size_t arrow = l.text.find("->");
    std::size_t hash = l.text.find('#');
    // An arrow after a '#' is part of a comment and makes no passage.
    if (arrow == std::string::npos ||
        (hash != std::string::npos && hash < arrow)) {
      Error(l.At(0),
            "a line of a location is long:, short: or a passage, MOTIONS -> "
            "DESTINATION");
      return;
    }
    PassageSource p;
    p.pos = l.At(0);
    // An error before or after the arrow leaves out the whole passage, not just the name at fault.
    if (!Motions(l, arrow, &p)) return;
    std::size_t at = arrow + 2;
    std::string dest = Token(l, &at);
    if (!IsName(dest)) {
      Error(l.At(dest.empty() ? l.text.size() : at - dest.size()),
            "a destination after '->' is missing");
      return;
    }
    // The destination stays a name here, because its location may be declared further down the
    // source.
    p.destination = {dest, l.At(at - dest.size())};
    if (EndOfLine(l, at)) loc.passages.push_back(std::move(p));
  }

  // The motions of a passage, before its arrow.
  bool Motions(const SourceLine& l, std::size_t arrow, PassageSource* p) {
    std::size_t at = 0;
    while (at < arrow) {
      std::string token = Token(l, &at);
      // The loop may stop here before the position reaches the arrow: blanks before the arrow are
      // skipped by Token, which then returns the arrow itself.
      if (token.empty() || token == "->") break;
      SourcePos pos = l.At(at - token.size());
      if (!IsName(token)) {
        Error(pos, "\"" + token + "\" is no motion name");
        return false;
      }
      // Past what the game holds the motions are counted, not kept.
      if (++b_.motions_seen <= kTravel - 1) p->motions.push_back({token, pos});
    }
    if (p->motions.empty()) {
      Error(l.At(arrow), "no motion before '->'");
      return false;
    }
    return true;
  }

  void ObjectLine(const SourceLine& l) {
    ObjectSource& o = b_.objects.back();
    std::size_t at = 0;
    std::string keyword = Token(l, &at);
    TextSource* text = nullptr;
    std::string what = keyword;
    if (keyword == "text") {
      text = &o.both;
    } else if (keyword == "state") {
      std::string state = Token(l, &at);
      what = "state " + state;
      // Another state, such as "state 2", leaves `text` null and so gets the same error as an
      // unknown keyword.
      if (state == "0") text = &o.state0;
      if (state == "1") text = &o.state1;
    }
    if (text == nullptr) {
      Error(l.At(0),
            "a line of an object is text: (both states), state 0: or state "
            "1:");
      return;
    }
    // Must come before the position is set, or the error for a repeated text would name the line
    // of the repeat.
    if (!ObjectTextFree(l, o, *text, what)) return;
    text->pos = l.At(0);
    TextAfterColon(l, at, text, l.indent, false);
  }

  // Whether the object can take the text `what`: not given yet, and not
  // given another way (one text for both states, or one for each).
  bool ObjectTextFree(const SourceLine& l, const ObjectSource& o,
                      const TextSource& text, const std::string& what) {
    if (text.given) {
      Error(l.At(0), "object " + o.name.name + " has its " + what +
                         " text already, on line " +
                         std::to_string(text.pos.line));
      return false;
    }
    // The addresses are compared, so `text` must be a member of `o` and not a copy. "text:" and
    // then "state 0:" is refused here, "state 0:" and then "text:" by the next test; "state 0:"
    // and then "state 1:" passes both.
    if (o.both.given && &text != &o.both) {
      Error(l.At(0),
            "object " + o.name.name + " has one text for both states already");
      return false;
    }
    if (&text == &o.both && (o.state0.given || o.state1.given)) {
      Error(l.At(0), "object " + o.name.name +
                         " has texts by state already: text: gives both");
      return false;
    }
    return true;
  }

  // ---- The vocabulary ----

  // A line of the vocabulary names what its words are for and gives the
  // first of them after a ':'; a line indented deeper goes on with the words.
  void VocabularyLineOf(const SourceLine& l) {
    // The first line of the block fixes the depth at which its lines begin. If that is 2, a line
    // at 4 adds words to the line before it, and one at 2 starts a new line of the vocabulary.
    if (vocabulary_indent_ < 0) vocabulary_indent_ = l.indent;
    if (l.indent > vocabulary_indent_ && !b_.vocabulary.empty()) {
      WordsOfLine(l, 0, b_.vocabulary.back());
      return;
    }
    VocabularyLine v;
    v.pos = l.At(0);
    std::size_t at = 0;
    // A motion is declared while its head is read, so it exists even if the colon after it is
    // missing.
    if (!VocabularyHead(l, &at, &v)) return;
    std::size_t colon_at = at;
    if (Token(l, &colon_at) != ":") {
      Error(l.At(at), "':' is missing before the words");
      return;
    }
    // Appended before its words are read, and kept when it has none yet: they may all stand in
    // deeper lines below.
    b_.vocabulary.push_back(std::move(v));
    WordsOfLine(l, colon_at, b_.vocabulary.back());
  }

  // What a line of the vocabulary gives words to, at `*at`.
  bool VocabularyHead(const SourceLine& l, std::size_t* at, VocabularyLine* v) {
    std::string kind = Token(l, at);
    if (kind == "motion") return MotionHead(l, at, v);
    if (kind == "object" || kind == "message") {
      return NamedHead(l, kind, at, v);
    }
    if (kind == "verb" || kind == "code") return NumberedHead(l, kind, at, v);
    Error(l.At(0),
          "a line of the vocabulary begins with motion, object, verb, "
          "message or code");
    return false;
  }

  // motion NAME [= NUMBER or ROLE], which declares the motion.
  bool MotionHead(const SourceLine& l, std::size_t* at, VocabularyLine* v) {
    v->kind = WordsFor::kMotion;
    std::string value;
    SourcePos value_pos;
    if (!NameAndValue(l, at, "motion", &v->name, &value, &value_pos)) {
      return false;
    }
    // Of the heads of the vocabulary, this one alone declares a name. The object and message heads
    // just refer to names, which may be declared later in the source.
    DeclareMotion(v->name, value, value_pos);
    return true;
  }

  // object NAME or message NAME.
  bool NamedHead(const SourceLine& l, const std::string& kind, std::size_t* at,
                 VocabularyLine* v) {
    v->kind = kind == "object" ? WordsFor::kObject : WordsFor::kMessage;
    std::string name = Token(l, at);
    if (!IsName(name)) {
      Error(l.At(*at), "the name of the " + kind + " is missing");
      return false;
    }
    v->name = {name, l.At(*at - name.size())};
    return true;
  }

  // verb NAME or NUMBER, or code NUMBER.
  bool NumberedHead(const SourceLine& l, const std::string& kind,
                    std::size_t* at, VocabularyLine* v) {
    bool verb = kind == "verb";
    v->kind = verb ? WordsFor::kVerb : WordsFor::kCode;
    std::string what = Token(l, at);
    SourcePos pos = l.At(*at - what.size());
    // A verb's name is tried first. A number must stay below kCodesPerClass because it is counted
    // within the class of verbs: verb 17 is written as code 2017, and a larger number would run
    // into the next class.
    if (verb && VerbNamed(what)) {
      v->number = *VerbNamed(what);
      return true;
    }
    // IsNumber has to come first, since std::stoi throws on a token that does not begin with a
    // number.
    if (IsNumber(what) &&
        std::stoi(what) <= (verb ? kCodesPerClass - 1 : kMaxCode)) {
      v->number = std::stoi(what);
      return true;
    }
    Error(pos, verb ? "\"" + what +
                          "\" is no verb: a verb is named TAKE, DROP, ... or "
                          "numbered"
                    : "\"" + what + "\" is no code");
    return false;
  }

  // A motion is declared once, with its number if it has one; its name
  // when the engine gives it a role.
  void DeclareMotion(const NameRef& name, const std::string& value,
                     SourcePos value_pos) {
    std::optional<int> number;
    if (!value.empty()) {
      // The value may be a role's name or a number. Zero is accepted here, though a passage cannot
      // use a motion numbered 0.
      if (std::optional<int> role = MotionNamed(value)) {
        number = role;
      } else {
        number = NumberIn(value, value_pos, 0, kMaxMotion, "motion");
        if (!number) return;
      }
    }
    auto found = motion_index_.find(name.name);
    // The same motion may head several lines of the vocabulary. A later line may leave the number
    // out or repeat it: after "motion N = 30: A", both "motion N: B" and "motion N = 30: B" pass,
    // but a number that the first line did not give is an error.
    if (found != motion_index_.end()) {
      const MotionSource& m = b_.motions[found->second];
      if (number && (!m.number || *m.number != *number)) {
        Error(value_pos, "motion " + name.name + " is declared on line " +
                             std::to_string(m.name.pos.line) +
                             "; give its number there");
      }
      return;
    }
    MotionSource m{name, number, false};
    // The role of the name wins: "motion BACK: ATRÁS" gets 8 without a number, and a different one
    // is reported but not used.
    if (std::optional<int> role = MotionNamed(name.name)) {
      if (number && *number != *role) {
        Error(value_pos, name.name + " is motion " + std::to_string(*role) +
                             " of the engine");
      }
      m.number = role;
      m.role = true;
    }
    // The size before the append is the index of the new motion, so this line comes first. An
    // index is kept, not a pointer, because the vector moves its elements when it grows.
    motion_index_[name.name] = b_.motions.size();
    b_.motions.push_back(m);
  }

  // The words of a vocabulary line from `at` on, up to a comment.
  void WordsOfLine(const SourceLine& l, std::size_t at, VocabularyLine& v) {
    const std::string& t = l.text;
    while (true) {
      while (at < t.size() && t[at] == ' ') ++at;
      // A '#' begins a comment only where a word could begin. Inside quotes, or in the middle of a
      // plain word as in "a#b", it is part of the word.
      if (at >= t.size() || t[at] == '#') return;
      WordToken w;
      w.pos = l.At(at);
      std::vector<SourcePos> places;  // one for each byte of the word
      bool ok = t[at] == '"' ? QuotedWord(l, &at, &w, &places)
                             : PlainWord(l, &at, &w, &places);
      // The rest of the line is given up after an error, because `at` has not moved past a quoted
      // word that failed; the words before it stay.
      if (!ok) return;
      while (!w.bytes.empty() && w.bytes.back() == ' ') w.bytes.pop_back();
      if (w.bytes.ends_with('\r')) {
        // `places` has one entry for each byte decoded and may be longer than the word after
        // trimming or cutting, but the two still match from the start, so this is the place of the
        // last byte left.
        Error(places[w.bytes.size() - 1], CrEndsProblem("a word"));
        return;
      }
      // A word may be empty: \"\" after "verb 17:" gives a record with the code 2017 and nothing
      // after it.
      v.words.push_back(std::move(w));
    }
  }

  // A word in quotes, taken as it stands.
  bool QuotedWord(const SourceLine& l, std::size_t* at, WordToken* w,
                  std::vector<SourcePos>* places) {
    const std::string& t = l.text;
    std::size_t start = *at;
    // The next quote closes the word, so a quote cannot stand inside one as such.
    std::size_t end = t.find('"', start + 1);
    if (end == std::string::npos) {
      Error(w->pos, "a quoted word without its closing '\"'");
      return false;
    }
    w->quoted = true;
    std::string_view inside =
        std::string_view(t).substr(start + 1, end - start - 1);
    if (!DecodeAll(l, start + 1, inside, [&](const SourceChar& c) {
          w->bytes += c.byte;
          places->push_back(c.pos);
        })) {
      return false;
    }
    // Counted after decoding, one byte for each character: \"ATRÁS\" fits with five, though its Á
    // takes two bytes in the source. A quoted word that is too long is refused, not cut, as it is
    // meant to be kept exactly as written.
    if (w->bytes.size() > kWordLetters) {
      Error(w->pos,
            "a quoted word holds at most five characters, as the game "
            "keeps them");
      return false;
    }
    *at = end + 1;
    return true;
  }

  // A word up to the next blank, upper-cased and cut to five letters.
  bool PlainWord(const SourceLine& l, std::size_t* at, WordToken* w,
                 std::vector<SourcePos>* places) {
    const std::string& t = l.text;
    std::size_t start = *at;
    while (*at < t.size() && t[*at] != ' ') ++*at;
    std::string_view word = std::string_view(t).substr(start, *at - start);
    if (!DecodeAll(l, start, word, [&](const SourceChar& c) {
          // An escaped character keeps its byte as given; upper-casing would turn it into another
          // one.
          w->bytes += c.escaped ? c.byte : UpperCase(c.byte);
          places->push_back(c.pos);
        })) {
      return false;
    }
    // The whole word is kept before the cut: PUÑALADA stays in `full`, while `bytes` becomes
    // PUÑAL.
    w->full = w->bytes;
    if (w->bytes.size() > kWordLetters) w->bytes.resize(kWordLetters);
    return true;
  }

  // Decodes the whole of `text`, which begins at byte `offset` of the line,
  // before handing any character to `take`: a word with an error in it is
  // left out whole.  False after an error.
  template <class Take>
  bool DecodeAll(const SourceLine& l, std::size_t offset, std::string_view text,
                 Take take) {
    std::vector<SourceChar> chars;
    if (!Decode(l.At(offset), text, errors_, [&](const SourceChar& c) {
          chars.push_back(c);
          return true;
        })) {
      return false;
    }
    for (const SourceChar& c : chars) take(c);
    return true;
  }

  // ---- Settings and layout ----

  // The value of a setting after `prefix` ("" when it has none), or nullopt
  // when the prefix is not there.
  static std::optional<std::string> SettingValue(std::string_view rest,
                                                 std::string_view prefix) {
    // Takes \" records: padded\" with the prefix \"records:\" to \"padded\". The value is what is
    // left of the line and not one token, because \"as written\" has a blank in it.
    std::size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
    std::string_view r = rest.substr(start);
    if (!r.starts_with(prefix)) return std::nullopt;
    r.remove_prefix(prefix.size());
    std::size_t v = r.find_first_not_of(' ');
    return v == std::string_view::npos ? "" : std::string(r.substr(v));
  }

  void Setting(const SourceLine& l, const std::string& keyword,
               std::size_t at) {
    // The comment and the blanks at the end are cut off first, since the values below are compared
    // whole.
    std::string rest = l.text.substr(at);
    std::size_t hash = rest.find('#');
    if (hash != std::string::npos) rest = rest.substr(0, hash);
    while (!rest.empty() && rest.back() == ' ') rest.pop_back();
    if (keyword == "texts") {
      std::optional<std::string> v = SettingValue(rest, ":");
      if (v && (*v == "upper" || *v == "as written")) {
        // A setting given twice is no error: the last one holds.
        b_.upper_texts = *v == "upper";
        return;
      }
      Error(l.At(0), "texts: upper, or texts: as written");
    } else if (keyword == "travel") {
      std::optional<std::string> v = SettingValue(rest, "records:");
      if (v && (*v == "padded" || *v == "unpadded")) {
        b_.padded_travel = *v == "padded";
        return;
      }
      Error(l.At(0), "travel records: padded, or travel records: unpadded");
    } else {
      std::optional<std::string> v = SettingValue(rest, ":");
      if (v && *v == "here") {
        b_.attack_here = true;
        b_.attack_pos = l.At(0);
        return;
      }
      Error(l.At(0), "attack: here");
    }
  }

  void SectionsDirective(const SourceLine& l, std::size_t at) {
    std::size_t colon = at;
    if (Token(l, &colon) != ":") {
      Error(l.At(at), "':' is missing after sections");
      return;
    }
    b_.sections_pos = l.At(0);
    // Set before the names are read, so the directive counts as given even when it names no
    // section or none that is known.
    b_.sections_given = true;
    for (std::string token; !(token = Token(l, &colon)).empty();) {
      SourcePos pos = l.At(colon - token.size());
      // Zero stands for a name not found in the table.
      int number = 0;
      for (const SectionName& s : kSectionNames) {
        if (token == s.name) number = s.number;
      }
      if (number == 0) {
        Error(pos, "\"" + token +
                       "\" is no section: messages, long, short, objects, "
                       "vocabulary or travel");
        // Just this name is skipped; the rest of the line is still read.
        continue;
      }
      std::vector<int>& sections = b_.sections;
      // The numbers are kept in the order written. A second sections line adds to the same list,
      // so a section it repeats is reported as well.
      if (std::find(sections.begin(), sections.end(), number) !=
          sections.end()) {
        Error(pos, "section " + token + " is named twice");
        continue;
      }
      sections.push_back(number);
    }
  }

  void OrderDirectiveOf(const SourceLine& l, std::size_t at) {
    OrderDirective o;
    o.pos = l.At(0);
    o.section = Token(l, &at);
    if (o.section != "messages" && o.section != "long" &&
        o.section != "short" && o.section != "objects" &&
        o.section != "travel") {
      Error(l.At(at - o.section.size()),
            "order of messages, long, short, objects or travel");
      return;
    }
    std::size_t colon = at;
    if (Token(l, &colon) != ":") {
      Error(l.At(at), "':' is missing");
      return;
    }
    b_.orders.push_back(std::move(o));
    // Opened only once the directive is in the vector, because OrderNames adds to the last one,
    // both for this line and for the indented lines that go on with it.
    block_ = Block::kOrder;
    OrderNames(l, colon);
  }

  // The names of an order line, or of the lines that go on with it.
  void OrderNames(const SourceLine& l, std::size_t at) {
    // The names are taken as they come, without a check that they exist: what they refer to may be
    // declared further down. An empty token marks the end of the line or a comment.
    for (std::string token; !(token = Token(l, &at)).empty();) {
      b_.orders.back().names.push_back({token, l.At(at - token.size())});
    }
  }

  SourceErrors& errors_;
  SourceBlocks b_;

  Block block_ = Block::kNone;
  TextSource* text_ = nullptr;  // the text whose lines are being read
  // Has a meaning only while text_ is set.
  int text_indent_ = 0;
  TextSource* current_message_text_ = nullptr;
  // Below zero until the first line of a vocabulary block has been read.
  int vocabulary_indent_ = -1;

  std::map<std::string, std::size_t> motion_index_;  // into b_.motions
  // Where each name was first declared, kept to refuse a second declaration and to name the line
  // of the first.
  std::map<std::string, SourcePos> message_names_, location_names_,
      object_names_;
};

}  // namespace

// The blocks are returned even after errors, without the items that were refused, so a caller has
// to look at `errors` to know whether they are complete.
SourceBlocks ParseSource(const std::vector<SourceLine>& lines,
                         SourceErrors& errors) {
  return Parser(errors).Run(lines);
}

}  // namespace cueva::tools
