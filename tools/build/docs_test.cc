// SPDX-License-Identifier: MIT
// docs/authoring.md gives the numbers the engine fixes and the texts it
// writes itself: its tables must be the engine's own, row for row, so that
// a change to the engine shows here.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/messages.h"
#include "engine/roles.h"
#include "testing/test_util.h"
#include "tools/build/source_rules.h"
#include "tools/lib/cave_file.h"
#include "tools/lib/code_page.h"
#include "tools/lib/role_names.h"
#include "world/tables.h"
#include "world/world.h"

namespace cueva::tools {
namespace {

std::string Authoring() {
  std::string text, error;
  EXPECT_TRUE(ReadWholeFile(CUEVA_DOCS "/authoring.md", &text, &error))
      << error;
  return text;
}

// A row that begins with these cells.
void ExpectRow(const std::string& doc, const std::vector<std::string>& cells) {
  std::string row = "\n|";
  for (const std::string& c : cells) row += " " + c + " |";
  EXPECT_NE(doc.find(row), std::string::npos) << row;
}

std::string Code(std::string_view name) {
  std::string code(1, '`');
  code += name;
  code += '`';
  return code;
}

TEST(Docs, TheEnginesNumbersInAuthoring) {
  std::string doc = Authoring();
  std::vector<int> free;
  for (int n = 1; n <= kMessages; ++n) {
    if (MessageHasRole(n)) {
      ExpectRow(doc, {Code(MessageName(n)), std::to_string(n), WhenSpoken(n)});
    } else {
      free.push_back(n);
    }
  }
  // The free messages, as runs: "14, 41, 49 to 51, ..., 79 and 81 to 100".
  std::vector<std::string> runs;
  for (std::size_t i = 0; i < free.size();) {
    std::size_t j = i;
    while (j + 1 < free.size() && free[j + 1] == free[j] + 1) ++j;
    std::string run = std::to_string(free[i]);
    if (j == i + 1) {
      runs.push_back(run);
      runs.push_back(std::to_string(free[j]));
    } else {
      runs.push_back(j > i ? run + " to " + std::to_string(free[j]) : run);
    }
    i = j + 1;
  }
  std::string sentence;
  for (std::size_t k = 0; k < runs.size(); ++k) {
    sentence += (k == 0 ? "" : k + 1 == runs.size() ? " and " : ", ") + runs[k];
  }
  std::string flat = doc;
  for (char& c : flat) c = c == '\n' ? ' ' : c;
  EXPECT_NE(flat.find("Every other message, " + sentence + ", is"),
            std::string::npos)
      << sentence;

  for (const NamedNumber& v : kVerbNames) {
    int reply = jspkt(v.number);
    ExpectRow(doc, {Code(v.name), std::to_string(v.number), std::string(v.what),
                    reply == 0 ? "none"
                               : Code(MessageName(reply)) + " (" +
                                     std::to_string(reply) + ")"});
  }
  for (int obj = 1; obj <= WEAPON; ++obj) {
    std::string name = ObjectName(obj);
    int start = iplt[static_cast<std::size_t>(obj)];
    std::vector<std::string> roles =
        ObjectRoles(obj, [](int loc) { return std::to_string(loc); });
    std::string what = roles.empty() || roles[0].starts_with("starts") ||
                               roles[0] == "fixed in place"
                           ? ""
                           : roles[0];
    ExpectRow(doc, {std::to_string(obj), name.empty() ? "" : Code(name), what,
                    start != 0      ? std::to_string(start)
                    : obj == WEAPON ? "where the dwarves wake"
                                    : "nowhere",
                    ifixt[static_cast<std::size_t>(obj)] != 0 ? "yes" : ""});
  }
  for (const NamedNumber& m : kMotionNames) {
    ExpectRow(doc,
              {Code(m.name), std::to_string(m.number), std::string(m.what)});
  }
  for (const ComputedDestination& c : kComputed) {
    std::string leads;
    for (std::size_t i = 0; i < c.leads_to.size() && c.leads_to[i] != 0; ++i) {
      leads += (i == 0 ? "" : "; ") + std::to_string(c.leads_to[i]) + " (" +
               std::string(c.when[i]) + ")";
    }
    ExpectRow(doc, {Code(c.name), std::to_string(c.number), leads});
  }
  for (int loc = 1; loc < kLocations; ++loc) {
    if (LocationHasRole(loc)) {
      ExpectRow(doc, {std::to_string(loc), Joined(LocationRoles(loc))});
    }
  }
}

// A layout as the document shows it, in a code span: its texts as they
// stand (in UTF-8), `wwwww` and `ttttt` for the first and second word of
// five letters, `nn` for a number in two columns.
std::string Shown(OutLayout layout) {
  std::string out = "`";
  int words = 0;
  for (const OutPiece& p : layout) {
    auto width = static_cast<std::size_t>(p.width);
    switch (p.kind) {
      case OutPiece::kLiteral: out += Utf8Of(p.text); break;
      case OutPiece::kInt: out += std::string(width, 'n'); break;
      case OutPiece::kChars:
        out += std::string(width, words++ == 0 ? 'w' : 't');
        break;
      case OutPiece::kRecordEnd: break;
    }
  }
  return out + "`";
}

// The texts the engine writes itself: its replies and the dwarves' reports
// by their layouts, its pauses by their texts and the exchange around them,
// each with when it is written.
TEST(Docs, TheEnginesOwnTextsInAuthoring) {
  std::string doc = Authoring();
  for (const ComposedText& t : kComposedTexts) {
    std::string shown = Shown(t.layout);
    if (!t.long_layout.empty()) shown += " or " + Shown(t.long_layout);
    ExpectRow(doc, {shown, std::string(t.when)});
  }
  for (const EnginePause& p : kEnginePauses) {
    ExpectRow(doc, {Code(p.text), std::string(p.when)});
  }
  // The loader's two, which its tests hold to its code.
  for (std::string_view text : {"DEMASI. LINEAS", "DEMAS.PALABRAS"}) {
    EXPECT_NE(doc.find("\n| " + Code(text) + " | while the cave is loaded"),
              std::string::npos)
        << text;
  }
  std::string exchange = cueva::testing::PauseNotice(kEndPause) +
                         std::string(cueva::testing::kPausePrompt) + "go\n" +
                         std::string(cueva::testing::kPauseResumed);
  EXPECT_NE(doc.find("```\n" + exchange + "```\n"), std::string::npos)
      << exchange;
}

}  // namespace
}  // namespace cueva::tools
