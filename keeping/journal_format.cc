// SPDX-License-Identifier: MIT
#include "keeping/journal_format.h"

#include <array>

#include "encoding/cp850.h"
#include "i18n/translation.h"

namespace cueva {

namespace {

// Turns journal entries into lines of text and back, and says where a damaged or foreign journal
// goes wrong. Writing gives a header with the version and the cave's digest, then one tagged line
// for each entry, with the game's code page bytes as UTF-8 and awkward ones escaped. Reading goes
// line by line and grades each as whole, cut short or bad, so that a tail left by a crash can be
// dropped while other damage refuses the journal. What JournalLine escapes, ParseText must undo,
// or a replayed line would differ from the one typed.
constexpr std::string_view kMagic = "cueva journal ";
constexpr std::string_view kDigestTag = " sha256:";
// A SHA-256 digest has 32 bytes, each written as two hexadecimal digits.
constexpr std::size_t kDigestSize = 64;

struct Tag {
  std::string_view word;
  InputReader reader;
};
// The words begin with different letters, so a cut line such as "pa" can begin only one of them.
constexpr std::array<Tag, 2> kTags = {{
    {"line", InputReader::kRecord},
    {"pause", InputReader::kPause},
}};

// How far a line of the journal parses.  kPrefix: its bytes end where more
// bytes could still make a line that parses, as when a crash cut the last
// line short.
enum class Parse { kOk, kPrefix, kBad };

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes an unsigned char because a plain char may be signed: bytes from 0x80 up would then be
// negative and pass as below 0x20.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// The no-break space and the soft hyphen, which an editor shows as a blank
// or not at all.
bool Unseen(unsigned char c) {
  char32_t u = cp850::kToUnicode[c];
  return u == 0x00A0 || u == 0x00AD;
}

// The text of an entry, after its tag and blank, with its escapes undone.
Parse ParseText(std::string_view text, std::string* out) {
  // Each turn consumes one character or one escape and adds one byte to *out. On kPrefix or kBad,
  // *out keeps what was decoded before that point.
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      // One character in UTF-8, which the code page must hold.
      char32_t u;
      std::size_t length;
      switch (cp850::Utf8Decoder::Next(text.substr(i), &u, &length)) {
        case cp850::Utf8Decoder::Step::kUnfinished: return Parse::kPrefix;
        case cp850::Utf8Decoder::Step::kInvalid: return Parse::kBad;
        case cp850::Utf8Decoder::Step::kChar: break;
      }
      char byte = cp850::FromUnicode(u);
      if (byte == cp850::kUnknown) return Parse::kBad;
      *out += byte;
      // The two lengths differ: "ñ" takes two bytes of text but adds one to *out.
      i += length;
      continue;
    }
    if (c != '\\') {
      // A raw control character, even a tab, is refused, since JournalLine writes them only as
      // escapes.
      if (IsControl(c)) return Parse::kBad;
      *out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (i + 1 == text.size()) return Parse::kPrefix;
    switch (text[i + 1]) {
      case '\\': *out += '\\'; break;
      case 't': *out += '\t'; break;
      case 'r': *out += '\r'; break;
      case 'x': {
        int value = 0;
        // Reads exactly two digits: for \x41, 4 and then 4 * 16 + 1 = 65, the letter A. The text
        // ending before the second digit is a cut, not an error.
        for (std::size_t j = i + 2; j < i + 4; ++j) {
          if (j == text.size()) return Parse::kPrefix;
          int digit = HexValue(text[j]);
          if (digit < 0) return Parse::kBad;
          value = value * 16 + digit;
        }
        *out += static_cast<char>(value);
        // Skips the two digits; the step after the switch skips the backslash and the x.
        i += 2;
        break;
      }
      default: return Parse::kBad;
    }
    i += 2;
  }
  return Parse::kOk;
}

Parse ParseEntry(std::string_view line, JournalEntry* entry) {
  for (const Tag& tag : kTags) {
    if (line.size() < tag.word.size()) {
      // An empty line also lands here, as a prefix of the first tag; ParseJournal still refuses it
      // when it has a line end.
      if (tag.word.starts_with(line)) return Parse::kPrefix;
      continue;
    }
    if (!line.starts_with(tag.word)) continue;
    std::string_view rest = line.substr(tag.word.size());
    entry->reader = tag.reader;
    entry->line.clear();
    if (rest.empty()) return Parse::kOk;
    // A longer word such as "lines" is not the tag, and falls through to kBad.
    if (rest[0] != ' ') continue;
    return ParseText(rest.substr(1), &entry->line);
  }
  return Parse::kBad;
}

// The first line.  ParseHeader sets *version once it has seen all of the
// version's digits, so that ParseJournal reports a version other than ours
// as such.
struct Header {
  // Starts as kBad, so a return that sets nothing else refuses the line.
  Parse parse = Parse::kBad;
  long version = -1;
  // Points into the line parsed, so it lasts only as long as those bytes.
  std::string_view digest;
};

Header ParseHeader(std::string_view line) {
  Header h;
  if (line.size() < kMagic.size() || !line.starts_with(kMagic)) {
    if (kMagic.starts_with(line)) h.parse = Parse::kPrefix;
    return h;
  }
  std::size_t i = kMagic.size();
  long version = 0;
  std::size_t digits = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    // Nine digits, at most 999999999, fit even a 32-bit long, so the sum below cannot overflow.
    if (++digits > 9) return h;
    version = version * 10 + (line[i] - '0');
  }
  // More digits could follow: a line cut after "1" may have been "12", so the version stays unset.
  if (i == line.size()) {
    h.parse = Parse::kPrefix;
    return h;
  }
  if (digits == 0) return h;
  h.version = version;
  if (version != kJournalVersion) return h;
  std::string_view rest = line.substr(i);
  if (rest.size() <= kDigestTag.size()) {
    if (kDigestTag.starts_with(rest)) h.parse = Parse::kPrefix;
    return h;
  }
  if (!rest.starts_with(kDigestTag)) return h;
  h.digest = rest.substr(kDigestTag.size());
  if (h.digest.size() > kDigestSize) return h;
  for (char c : h.digest) {
    if (HexValue(c) < 0) return h;
  }
  h.parse = h.digest.size() == kDigestSize ? Parse::kOk : Parse::kPrefix;
  return h;
}

// Compares digit values, so "ab" matches "AB". The sizes are compared first, which keeps b[i] in
// range.
bool SameDigest(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (HexValue(a[i]) != HexValue(b[i])) return false;
  }
  return true;
}

// Starts from new contents, so entries parsed before the bad line are not handed on.
JournalContents Refused(JournalContents::Status status, long line,
                        long version = 0) {
  JournalContents c;
  c.status = status;
  c.bad_line = line;
  c.version = version;
  return c;
}

}  // namespace

std::string JournalHeader(std::string_view fingerprint) {
  return std::string(kMagic) + std::to_string(kJournalVersion) +
         std::string(kDigestTag) + std::string(fingerprint) + "\n";
}

// The bytes are in the code page, and each becomes itself, an escape or a UTF-8 character. A pause
// answer "go " gives "pause go\x20"; an empty line gives the bare tag.
std::string JournalLine(const JournalEntry& entry) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out(entry.reader == InputReader::kPause ? "pause" : "line");
  if (!entry.line.empty()) out += ' ';
  for (std::size_t i = 0; i < entry.line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(entry.line[i]);
    bool last = i + 1 == entry.line.size();
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (IsControl(c) || (c == ' ' && last) || Unseen(c)) {
      // A blank at the end is escaped, so that no editor drops it.
      out += "\\x";
      // The high four bits come first: 0x1B gives 1 and then B.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else if (c >= 0x80) {
      cp850::AppendUtf8(entry.line.substr(i, 1), &out);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\n";
}

// The result points into `bytes`, and is empty unless the first line is whole and its header
// parses.
std::string_view JournalFingerprint(std::string_view bytes) {
  std::size_t end = bytes.find('\n');
  if (end == std::string_view::npos) return {};
  std::string_view line = bytes.substr(0, end);
  if (line.ends_with('\r')) line.remove_suffix(1);
  Header header = ParseHeader(line);
  return header.parse == Parse::kOk ? header.digest : std::string_view();
}

JournalContents ParseJournal(std::string_view bytes,
                             std::string_view fingerprint) {
  JournalContents c;
  long number = 0;
  // After a good header, "line n\nli" gives one entry, numbered 2, and `complete` stops 7 bytes
  // past the header: the cut "li" is left out.
  for (std::size_t pos = 0; pos < bytes.size();) {
    ++number;
    std::size_t end = bytes.find('\n', pos);
    bool whole = end != std::string_view::npos;
    std::string_view line = bytes.substr(pos, whole ? end - pos : bytes.npos);
    // Accepts files saved with CR LF line ends. No typed carriage return is lost, since
    // JournalLine writes those as \r.
    if (line.ends_with('\r')) line.remove_suffix(1);

    Parse parse;
    JournalEntry entry;
    if (number == 1) {
      Header header = ParseHeader(line);
      // Comes before the parse result is looked at, because ParseHeader leaves another version as
      // kBad, which would be reported as a bad line.
      if (header.version >= 0 && header.version != kJournalVersion) {
        return Refused(JournalContents::Status::kUnknownVersion, 1,
                       header.version);
      }
      parse = header.parse;
      if (whole && parse == Parse::kOk &&
          !SameDigest(header.digest, fingerprint)) {
        return Refused(JournalContents::Status::kOtherCave, 1);
      }
    } else {
      parse = ParseEntry(line, &entry);
    }

    // A crash cut short a last line that has no line end: the parser drops
    // it when it begins a line that could parse.
    if (!whole && parse != Parse::kBad) break;
    // Without a line end, only kBad gets here: bytes that no cut could explain. With one, kPrefix
    // is as bad as kBad, for nothing more can follow.
    if (!whole || parse != Parse::kOk) {
      return Refused(JournalContents::Status::kBadLine, number);
    }
    if (number == 1) {
      c.has_header = true;
    } else {
      c.entries.push_back(std::move(entry));
      c.lines.push_back(number);
    }
    // Journal::Append truncates the store to `complete`, so it moves only past a line that was
    // accepted.
    pos = end + 1;
    c.complete = pos;
  }
  return c;
}

std::string JournalRefusal(std::string_view name,
                           const JournalContents& contents) {
  std::string where =
      std::string(name) + ":" + std::to_string(contents.bad_line) + ": ";
  switch (contents.status) {
    case JournalContents::Status::kOk: break;
    case JournalContents::Status::kOtherCave:
      return where + Tr("a journal of another cave: the data file is not "
                        "the one it was kept with");
    case JournalContents::Status::kUnknownVersion:
      return where +
             TrFill(
                 "a journal of version {}, and this program reads version {}",
                 {std::to_string(contents.version),
                  std::to_string(kJournalVersion)});
    case JournalContents::Status::kBadLine:
      // A bad first line means the file is probably something else, so it gets its own message.
      if (contents.bad_line == 1) return where + Tr("not a journal");
      return where + Tr("not a line of a journal");
  }
  return where;
}

}  // namespace cueva
