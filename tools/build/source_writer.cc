// SPDX-License-Identifier: MIT
#include "tools/build/source_writer.h"

#include <algorithm>
#include <map>
#include <set>

#include "database/loader.h"
#include "engine/roles.h"
#include "tools/build/source_rules.h"
#include "tools/lib/cave_file.h"
#include "tools/lib/code_page.h"
#include "tools/lib/role_names.h"
#include "world/tables.h"
#include "world/world.h"

namespace cueva::tools {

namespace {

// The cast comes first because char may be signed, and a code-page character above 0x7F would then
// give a negative index into kDigits. 0xF0 gives the digits 15 and 0, so the text is \xF0.
std::string Hex(char c) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  auto b = static_cast<unsigned char>(c);
  return std::string("\\x") + kDigits[b >> 4] + kDigits[b & 15];
}

// Whether the source writes the code-page character as \xHH: control
// characters, and the no-break space and soft hyphen, which no reader would
// see.
bool NeedsEscape(char c) {
  auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F || b == 0xFF || b == 0xF0;
}

// A code-page character as the source writes it.
std::string Escaped(char c) {
  if (c == '\\') return "\\\\";
  if (NeedsEscape(c)) return Hex(c);
  return Utf8Of(std::string(1, c));
}

std::string EscapedText(std::string_view text) {
  std::string out;
  for (char c : text) out += Escaped(c);
  return out;
}

// A word of a paragraph: a '#' or '|' that begins a source line would make
// it a comment or a line of its own, so a word never begins with one.
std::string ParagraphWord(std::string_view word) {
  std::string out;
  // Only the first character is at risk, so A#B stays as it is while #A becomes \x23A.
  for (std::size_t i = 0; i < word.size(); ++i) {
    out += i == 0 && (word[i] == '#' || word[i] == '|') ? Hex(word[i])
                                                        : Escaped(word[i]);
  }
  return out;
}

// Whether the line can be a line of a paragraph: its words one blank apart,
// and no longer than the wrap width unless it is a word alone.
bool Plain(std::string_view line) {
  // The test for an empty line has to come first, as front and back need a character. Blanks at
  // either end rule a line out because a wrap of words would lose them.
  if (line.empty() || line.front() == ' ' || line.back() == ' ') return false;
  if (line.find("  ") != std::string_view::npos) return false;
  return line.size() <= static_cast<std::size_t>(kWrapWidth) ||
         line.find(' ') == std::string_view::npos;
}

// A text as pieces: a paragraph (lines the wrap gives back) or a line to be
// written as it is.
struct Piece {
  // When false, lines holds exactly one line; when true, it holds one or more, each of them Plain.
  // Pieces and Text lean on this when they take lines.back() and lines[0].
  bool paragraph;
  std::vector<std::string> lines;
};

std::vector<Piece> Pieces(const TextLines& text) {
  std::vector<Piece> pieces;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string& line = text[i];
    if (!Plain(line)) {
      pieces.push_back({false, {line}});
      continue;
    }
    bool joins = false;
    if (!pieces.empty() && pieces.back().paragraph) {
      const std::string& before = pieces.back().lines.back();
      std::size_t first = line.find(' ');
      std::size_t word = first == std::string::npos ? line.size() : first;
      // A line belongs to the paragraph only if its first word could not have stood at the end of
      // the line before, which is where a wrap breaks. With a width of 70, a line of 66 and a word
      // of 4 make 71 and join; a word of 3 makes 70, would have been pulled up, and so starts a
      // new paragraph.
      joins = before.size() + 1 + word > static_cast<std::size_t>(kWrapWidth);
    }
    if (joins) {
      pieces.back().lines.push_back(line);
    } else {
      pieces.push_back({true, {line}});
    }
  }
  return pieces;
}

std::string Indent(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

// Appends the source to out_ section by section. An object serves for one Write, as neither out_
// nor the set of declared motions is cleared, and the cave must outlive it, since only a reference
// is kept.
class Writer {
 public:
  explicit Writer(const Cave& cave) : cave_(cave) {}

  std::string Write(std::string_view preamble) {
    // A newline at the end of the preamble adds no further line, because rest is empty after it.
    // An empty line within the preamble becomes a bare #.
    for (std::string_view rest = preamble; !rest.empty();) {
      std::size_t end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      out_ += line.empty() ? "#\n" : "# " + std::string(line) + "\n";
      rest = end == std::string_view::npos ? "" : rest.substr(end + 1);
    }
    // The order matters: Settings sets sentences_, which Text reads, and attack_here_, which
    // Locations reads, and Layout needs the location_blocks_ that Locations stores.
    Settings();
    Vocabulary();
    Messages();
    Objects();
    Locations();
    Layout();
    return out_;
  }

 private:
  // Does nothing at the top or after an empty line, so a block can call it without knowing what
  // came before. It relies on out_ ending with a finished line.
  void Blank() {
    if (!out_.empty() && !out_.ends_with("\n\n")) out_ += "\n";
  }

  // ---- Settings ----

  bool AnyText() const {
    return std::any_of(cave_.messages.begin(), cave_.messages.end(),
                       [](const Message& m) { return !m.text.empty(); }) ||
           !cave_.long_order.empty() || !cave_.short_order.empty() ||
           !cave_.object_order.empty();
  }

  // Whether every location not forced that has passages ends them with
  // ATTACK leading to itself, and has others besides.
  bool AttackHere() const {
    bool any = false;
    for (const Location& l : cave_.locations) {
      if (l.passages.empty() || IsForced(l.number)) continue;
      const Passage& last = l.passages.back();
      // One location that breaks the pattern is enough for false, because the setting holds for
      // the whole cave and Locations then drops the last passage of every unforced location that
      // has any.
      if (l.passages.size() < 2 || last.destination != l.number ||
          last.motions != std::vector<int>{kAttackMotion}) {
        return false;
      }
      any = true;
    }
    return any;
  }

  void Settings() {
    attack_here_ = AttackHere();
    // Capitals made from sentence case cannot bring back small letters that the game's own texts
    // hold, so such texts are written with their letters unchanged.
    sentences_ = !TextsHoldSmallLetters(cave_);
    Blank();
    bool any = false;
    if (!sentences_) {
      out_ += "texts: as written\n";
      any = true;
    } else if (AnyText()) {
      out_ += CommentLines(
          "The texts are written in small letters, each sentence begun with a "
          "capital; the compiler writes them in capitals, as the game shows "
          "them.");
      out_ += "\n";
    }
    if (!cave_.padded_travel) {
      out_ += "travel records: unpadded\n";
      any = true;
    }
    if (attack_here_) {
      out_ += kAttackHereSetting;
      any = true;
    }
    if (any) out_ += "\n";
  }

  // ---- Names ----

  std::string MotionCalled(int number) const {
    for (const Motion& m : cave_.motions) {
      if (m.number == number) return m.name;
    }
    return MotionName(number);
  }

  const Location* LocationNumbered(int number) const {
    for (const Location& l : cave_.locations) {
      if (l.number == number) return &l;
    }
    return nullptr;
  }

  std::string LocationCalled(int number) const {
    if (const Location* l = LocationNumbered(number)) return l->name;
    return "location " + std::to_string(number);
  }

  std::string MessageCalled(int number) const {
    for (const Message& m : cave_.messages) {
      if (m.number == number) return m.name;
    }
    return MessageName(number);
  }

  std::string ObjectCalled(int number) const {
    for (const Object& o : cave_.objects) {
      if (o.number == number) return o.name;
    }
    return "";
  }

  // ---- Texts ----

  // A text after its keyword line (`head`, which ends in ':' or is a message
  // header), its lines indented `indent`.
  void Text(const std::string& head, const TextLines& text, int indent) {
    std::vector<Piece> pieces = Pieces(sentences_ ? SentenceCase(text) : text);
    if (pieces.size() == 1 && pieces[0].paragraph) {
      // The width of four lines lets a paragraph that may fit after the head come out as one
      // filled line, whose true width is then tested. If it is too wide, the text is filled anew
      // below the head.
      std::string inline_text = Paragraph(pieces[0], kSourceWidth * 4)[0];
      std::string line =
          head + (head.ends_with(":") ? " " : ": ") + inline_text;
      if (Width(line) <= kSourceWidth) {
        out_ += line + "\n";
        return;
      }
    }
    out_ += head + "\n";
    // Two paragraphs in a row need an empty line between them, or they would look like one. A line
    // with a bar parts them by itself, so in the sequence paragraph, paragraph, bar line,
    // paragraph only the first two get an empty line.
    bool after_paragraph = false;
    for (const Piece& p : pieces) {
      if (!p.paragraph) {
        out_ += Indent(indent) + "| " + EscapedText(p.lines[0]) + "\n";
        after_paragraph = false;
        continue;
      }
      if (after_paragraph) out_ += "\n";
      for (const std::string& line :
           Paragraph(p, kSourceWidth - static_cast<std::size_t>(indent))) {
        out_ += Indent(indent) + line + "\n";
      }
      after_paragraph = true;
    }
  }

  static std::vector<std::string> Paragraph(const Piece& p, std::size_t width) {
    std::vector<std::string> words;
    // The lines of a paragraph are Plain: their words one blank apart.
    for (const std::string& line : p.lines) {
      // Words are escaped before they are filled, so that \x23 takes up four characters and not
      // one. Each word is guarded, since any of them may land at the start of a source line.
      for (const std::string& w : WordsOf(line))
        words.push_back(ParagraphWord(w));
    }
    return Fill(words, width);
  }

  // ---- The vocabulary ----

  static bool Unquoted(std::string_view word) {
    // A quote or # matters only at the start: A"B may stand bare, while "AB may not. Blanks, small
    // letters and characters that need an escape force quotes wherever they are.
    if (word.empty() || word[0] == '"' || word[0] == '#') return false;
    for (char c : word) {
      if (c == ' ' || IsLowerCase(c) || NeedsEscape(c)) return false;
    }
    return true;
  }

  static std::string Quoted(std::string_view word) {
    std::string out = "\"";
    for (char c : word) out += c == '"' ? Hex(c) : Escaped(c);
    return out + "\"";
  }

  // The head of a line of words with the code; a motion number of the
  // travel table alone may lie beyond the codes of motion words.
  std::string LineHead(int code, bool motion, bool* declared_motion) {
    auto [kind, n] = DecodeWordCode(code);
    *declared_motion = false;
    if (motion || (code >= 0 && kind == kMotionClass)) {
      std::string name = MotionCalled(code);
      std::string head = "motion " + name;
      // The number is given at most once, on the line that first names the motion; later lines for
      // the same code show the name alone. The caller learns through declared_motion whether this
      // was that line, and adds the comment there.
      if (!motion_declared_.count(code)) {
        motion_declared_.insert(code);
        *declared_motion = true;
        if (!MotionImplicit(code)) head += " = " + std::to_string(code);
      }
      return head;
    }
    if (kind == kObjectClass && n >= 1 && n <= kObjects) {
      return "object " + ObjectCalled(n);
    }
    if (kind == kVerbClass) {
      std::string name = VerbName(n);
      return "verb " + (name.empty() ? std::to_string(n) : name);
    }
    if (kind == kMessageClass && n >= 1 && n <= kMessages) {
      return "message " + MessageCalled(n);
    }
    return "code " + std::to_string(code);
  }

  std::string MotionComment(int motion) const {
    for (const NamedNumber& m : kMotionNames) {
      if (m.number == motion) return std::string(m.what);
    }
    if (int reply = FailureReply(motion); reply != 0) {
      return "a move that finds no way answers " + MessageName(reply);
    }
    return "";
  }

  // Whether the declaration of the motion can leave its number out.
  bool MotionImplicit(int number) const {
    auto found = motion_implicit_.find(number);
    return found != motion_implicit_.end() && found->second;
  }

  // The motions in the order the vocabulary declares them: by their first
  // word, then those of the travel table alone.
  std::vector<int> MotionOrder() const {
    std::vector<int> order;
    auto add = [&](int n) {
      if (std::find(order.begin(), order.end(), n) == order.end()) {
        order.push_back(n);
      }
    };
    for (const WordRecord& w : cave_.vocabulary) {
      if (w.code >= 0 && DecodeWordCode(w.code).kind == kMotionClass) {
        add(w.code);
      }
    }
    for (const Motion& m : cave_.motions) {
      // A motion under its standard name needs no declaration. One with another name and no word
      // would otherwise appear in a passage without ever being declared.
      if (MotionName(m.number) != m.name) add(m.number);
    }
    return order;
  }

  void Vocabulary() {
    std::vector<int> order = MotionOrder();
    std::vector<bool> fixed;
    for (int n : order) fixed.push_back(MotionName(n) == MotionCalled(n));
    // This has to be worked out for the whole order before the first line is written, as LineHead
    // asks for it at once. The lists run in step: entry i of each is about the same motion.
    std::vector<bool> implicit = Implicit(Numbered::kMotion, order, fixed);
    for (std::size_t i = 0; i < order.size(); ++i) {
      motion_implicit_[order[i]] = implicit[i];
    }
    if (cave_.vocabulary.empty() && order.empty()) return;
    Blank();
    out_ += "vocabulary\n";
    std::set<std::pair<int, std::string>> written;
    const std::vector<WordRecord>& v = cave_.vocabulary;
    std::size_t i = 0;
    while (i < v.size()) {
      int code = v[i].code;
      std::vector<std::string> tokens;
      // Only neighbouring records with one code share a line. The codes 5, 5, 8, 5 give three
      // lines, which keeps the records in their order.
      for (; i < v.size() && v[i].code == code; ++i) {
        const std::string& word = v[i].word;
        written.insert({code, word});
        if (!Unquoted(word)) {
          tokens.push_back(Quoted(word));
          continue;
        }
        if (!HasAccent(word)) {
          tokens.push_back(EscapedText(word));
          continue;
        }
        // An accented word stands bare in two cases: its plain spelling is already written under
        // this code, or it is the very next record, which is then left out. ATRÁS, ATRAS gives the
        // one token ATRÁS; ATRÁS alone is quoted, so that no plain spelling is added.
        std::string plain = PlainSpelling(word);
        if (written.count({code, plain})) {
          tokens.push_back(EscapedText(word));
        } else if (i + 1 < v.size() && v[i + 1].code == code &&
                   v[i + 1].word == plain) {
          tokens.push_back(EscapedText(word));
          written.insert({code, plain});
          ++i;  // the compiler writes the plain spelling itself
        } else {
          tokens.push_back(Quoted(word));
        }
      }
      VocabularyLine(code, tokens, false);
    }
    // These motions have no words, so their lines end after the colon. Passing true keeps LineHead
    // from decoding numbers that go beyond the motion words.
    for (int n : order) {
      if (!motion_declared_.count(n)) VocabularyLine(n, {}, true);
    }
  }

  void VocabularyLine(int code, const std::vector<std::string>& tokens,
                      bool motion) {
    bool declared;
    std::string head = "  " + LineHead(code, motion, &declared) + ":";
    std::string comment = declared ? MotionComment(code) : "";
    std::string line = head;
    bool first_line = true;
    // Only when the first line ends is it known whether the comment fits beside it. If not, the
    // comment goes above, which still works because the line itself is not in out_ yet.
    auto end_line = [&] {
      if (first_line && !comment.empty() &&
          Width(line) + 3 + Width(comment) <= kSourceWidth) {
        line += "  # " + comment;
        comment.clear();
      }
      if (first_line && !comment.empty()) out_ += CommentLines(comment, 2);
      out_ += line + "\n";
      first_line = false;
    };
    for (const std::string& t : tokens) {
      // The two guards let a token wider than the line follow the head or the indent anyway,
      // instead of leaving a line without tokens.
      if (Width(line) + 1 + Width(t) > kSourceWidth && line != head &&
          line != "   ") {
        end_line();
        line = "   ";
      }
      line += " " + t;
    }
    end_line();
  }

  // ---- Messages ----

  std::vector<int> MessageBlocks() const {
    std::vector<int> order = cave_.message_order;
    for (std::size_t i = 0; i < cave_.messages.size(); ++i) {
      if (cave_.messages[i].text.empty()) order.push_back(static_cast<int>(i));
    }
    return order;
  }

  void Messages() {
    std::vector<int> blocks = MessageBlocks();
    std::vector<int> numbers;
    std::vector<bool> fixed;
    for (int i : blocks) {
      const Message& m = cave_.messages[static_cast<std::size_t>(i)];
      numbers.push_back(m.number);
      // A name known to MessageNamed gives the number by itself, so none is written after it.
      // Other names get one only where Implicit says that the compiler would not arrive at the
      // same number.
      fixed.push_back(MessageNamed(m.name).has_value());
    }
    std::vector<bool> implicit = Implicit(Numbered::kMessage, numbers, fixed);
    for (std::size_t k = 0; k < blocks.size(); ++k) {
      const Message& m = cave_.messages[static_cast<std::size_t>(blocks[k])];
      Blank();
      std::string when = WhenSpoken(m.number);
      if (!when.empty() && MessageName(m.number) == m.name) {
        out_ += CommentLines("Spoken " + when + ".");
      }
      std::string head = "message " + m.name;
      if (!fixed[k] && !implicit[k]) head += " = " + std::to_string(m.number);
      if (m.text.empty()) {
        out_ += head + "\n";
      } else {
        Text(head, m.text, 2);
      }
    }
  }

  // ---- Objects ----

  std::vector<int> ObjectBlocks() const {
    std::vector<int> order;
    // An object may have several entries here, and the first decides the place of its block. With
    // four objects and entries for 3, 3, 1, the order is 3, 1, 0, 2.
    for (const ObjectEntry& e : cave_.object_order) {
      if (std::find(order.begin(), order.end(), e.object) == order.end()) {
        order.push_back(e.object);
      }
    }
    for (std::size_t i = 0; i < cave_.objects.size(); ++i) {
      if (std::find(order.begin(), order.end(), static_cast<int>(i)) ==
          order.end()) {
        order.push_back(static_cast<int>(i));
      }
    }
    return order;
  }

  std::string ObjectComment(int n) const {
    return Joined(ObjectRoles(n, [&](int loc) { return LocationCalled(loc); }));
  }

  void Objects() {
    for (int i : ObjectBlocks()) {
      const Object& o = cave_.objects[static_cast<std::size_t>(i)];
      Blank();
      out_ += CommentLines(ObjectComment(o.number) + ".");
      std::string role = ObjectName(o.number);
      out_ += "object " + o.name + " = " +
              (role.empty() ? std::to_string(o.number) : role) + "\n";
      if (!o.both.empty()) Text("  text:", o.both, 4);
      if (!o.state0.empty()) Text("  state 0:", o.state0, 4);
      if (!o.state1.empty()) Text("  state 1:", o.state1, 4);
    }
  }

  // ---- Locations ----

  std::vector<int> LocationBlocks() const {
    std::vector<int> order;
    auto add = [&](const std::vector<int>& more) {
      for (int i : more) {
        if (std::find(order.begin(), order.end(), i) == order.end()) {
          order.push_back(i);
        }
      }
    };
    // The order of the blocks itself carries long_order, so Layout writes no line for it. With
    // long 2, 0, short 1, 2, no travel and four locations, the result is 2, 0, 1, 3; the last step
    // picks up the locations that none of the lists name.
    add(cave_.long_order);
    add(cave_.short_order);
    add(cave_.travel_order);
    std::vector<int> all;
    for (std::size_t i = 0; i < cave_.locations.size(); ++i) {
      all.push_back(static_cast<int>(i));
    }
    add(all);
    return order;
  }

  std::string Destination(int d, int from) const {
    if (d == from) return "here";
    if (std::string c = ComputedName(d); !c.empty()) return c;
    return LocationCalled(d);
  }

  void Locations() {
    std::vector<int> blocks = LocationBlocks();
    std::vector<int> numbers;
    for (int i : blocks) {
      numbers.push_back(cave_.locations[static_cast<std::size_t>(i)].number);
    }
    std::vector<bool> implicit = Implicit(
        Numbered::kLocation, numbers, std::vector<bool>(blocks.size(), false));
    for (std::size_t k = 0; k < blocks.size(); ++k) {
      const Location& l = cave_.locations[static_cast<std::size_t>(blocks[k])];
      Blank();
      if (LocationHasRole(l.number)) {
        out_ += CommentLines(Joined(LocationRoles(l.number)) + ".");
      }
      out_ += "location " + l.name +
              (implicit[k] ? "" : " = " + std::to_string(l.number)) + "\n";
      if (!l.long_text.empty()) Text("  long:", l.long_text, 4);
      if (!l.short_text.empty()) Text("  short:", l.short_text, 4);
      std::size_t count = l.passages.size();
      // The passage left out is the ATTACK one, which AttackHere has found to be the last of each
      // such location.
      if (attack_here_ && count > 0 && !IsForced(l.number)) --count;
      for (std::size_t p = 0; p < count; ++p) {
        const Passage& passage = l.passages[p];
        std::string line = " ";
        for (int m : passage.motions) {
          line += ' ';
          line += MotionCalled(m);
        }
        out_ +=
            line + " -> " + Destination(passage.destination, l.number) + "\n";
      }
    }
    location_blocks_ = blocks;
  }

  // ---- Layout ----

  void Names(const std::string& head, const std::vector<std::string>& names) {
    std::string line = head;
    for (const std::string& n : names) {
      if (Width(line) + 1 + Width(n) > kSourceWidth && line != head) {
        out_ += line + "\n";
        line = " ";
      }
      line += " " + n;
    }
    out_ += line + "\n";
  }

  void Layout() {
    // The cave as the compiler would lay it out without layout lines.
    Cave as_read = cave_;
    // as_read gets its locations and objects in the order of their blocks, which is how the source
    // presents them. The default orders therefore hold places in these two vectors, not in those
    // of cave_.
    std::vector<Location> locations;
    for (int i : location_blocks_) {
      locations.push_back(cave_.locations[static_cast<std::size_t>(i)]);
    }
    std::vector<Object> objects;
    std::vector<int> object_blocks = ObjectBlocks();
    for (int i : object_blocks) {
      objects.push_back(cave_.objects[static_cast<std::size_t>(i)]);
    }
    as_read.locations = locations;
    as_read.objects = objects;
    std::vector<std::string> lines;
    bool header = false;
    // The heading is written before the first difference only, so a cave in the default order gets
    // no layout part at all.
    auto begin = [&] {
      if (header) return;
      Blank();
      out_ += CommentLines(
          "The order of the records in the data file, where it is not "
          "the one the compiler takes by itself; it changes nothing in "
          "play.");
      header = true;
    };
    if (DefaultSections(as_read) != cave_.sections) {
      begin();
      std::vector<std::string> names;
      for (int s : cave_.sections) {
        for (const SectionName& n : kSectionNames) {
          if (n.number == s) names.push_back(n.name);
        }
      }
      Names("sections:", names);
    }
    auto location_names = [&](const std::vector<int>& order) {
      std::vector<std::string> names;
      for (int i : order) {
        names.push_back(cave_.locations[static_cast<std::size_t>(i)].name);
      }
      return names;
    };
    auto default_names = [&](const std::vector<int>& order) {
      std::vector<std::string> names;
      for (int i : order) {
        names.push_back(locations[static_cast<std::size_t>(i)].name);
      }
      return names;
    };
    // Names are compared because places mean different things on the two sides. For locations A, B
    // written as blocks B, A, the cave's order 1, 0 and the default 0, 1 both read B, A, and no
    // line is needed.
    if (location_names(cave_.short_order) !=
        default_names(DefaultShortOrder(as_read))) {
      begin();
      Names("order short:", location_names(cave_.short_order));
    }
    if (location_names(cave_.travel_order) !=
        default_names(DefaultTravelOrder(as_read))) {
      begin();
      Names("order travel:", location_names(cave_.travel_order));
    }
    // The suffix tells the entries of one object apart: for a name LAMP they are LAMP, LAMP.0 and
    // LAMP.1.
    auto entry_name = [](const Object& o, ObjectText t) {
      return o.name + (t == ObjectText::kBoth     ? ""
                       : t == ObjectText::kState0 ? ".0"
                                                  : ".1");
    };
    std::vector<std::string> actual, standard;
    for (const ObjectEntry& e : cave_.object_order) {
      actual.push_back(entry_name(
          cave_.objects[static_cast<std::size_t>(e.object)], e.text));
    }
    for (const ObjectEntry& e : DefaultObjectOrder(as_read)) {
      standard.push_back(
          entry_name(objects[static_cast<std::size_t>(e.object)], e.text));
    }
    if (actual != standard) {
      begin();
      Names("order objects:", actual);
    }
  }

  const Cave& cave_;
  std::string out_;
  bool attack_here_ = false;
  bool sentences_ = false;  // the texts in sentence case
  std::set<int> motion_declared_;
  std::map<int, bool> motion_implicit_;
  std::vector<int> location_blocks_;
};

}  // namespace

std::string SourceOf(const Cave& cave, std::string_view preamble) {
  return Writer(cave).Write(preamble);
}

}  // namespace cueva::tools
