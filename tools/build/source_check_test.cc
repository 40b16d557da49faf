// SPDX-License-Identifier: MIT
#include "tools/build/source_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tools/build/skeleton.h"
#include "tools/check/data_check.h"
#include "tools/check/diagnostics.h"
#include "tools/lib/cave_file.h"
#include "tools/lib/cave_names.h"

namespace cueva::tools {
namespace {

// A small cave that checks clean, to which each case adds a line or two.
const std::string kClean =
    "message INSTRUCTIONS_QUESTION: ¿Quieres instrucciones?\n"
    "message INSTRUCTIONS: Una cueva.\n"
    "message WEST: Di O.\n"
    "message ENTER_STREAM: No hay agua.\n"
    "message NOT_UNDERSTOOD: No te entiendo.\n"
    "message REPHRASE: Dilo de otro modo.\n"
    "message NO_WAY: No sé cómo.\n"
    "message CANNOT_GO: No puedes.\n"
    "vocabulary\n"
    "  motion N: NORTE\n"
    "location entrada = 1\n"
    "  long: Estás en la entrada.\n"
    "  N -> here\n";

std::string Report(const std::string& source) {
  SourceCheck check = CheckSource(source);
  return FormatDiagnostics("cueva.cave", check.diagnostics) +
         SummaryLine("cueva.cave", check.errors, check.warnings);
}

TEST(SourceCheck, FindingsStandAtTheirBlocksInTheSourcesNames) {
  struct Case {
    const char* name;
    std::string source;
    std::string report;
  };
  const Case cases[] = {
      {"clean", kClean, "cueva.cave: 0 errors, 0 warnings\n"},
      {"a message no word speaks, at its name",
       kClean + "message ayuda: Busca la salida.\n",
       "cueva.cave:14:9: warning: message ayuda (14) is never spoken\n"
       "cueva.cave: 0 errors, 1 warning\n"},
      {"a passage taken first by one before it, cited by its source line",
       kClean + "  N -> here\n",
       "cueva.cave:14:3: warning: travel entry of location entrada (1) for "
       "motion N (2) is never taken: an entry on line 13 takes it first\n"
       "cueva.cave: 0 errors, 1 warning\n"},
      {"a location nothing leads to, with the number it got",
       kClean + "location sala\n  long: Una sala.\n  N -> entrada\n",
       "cueva.cave:15:3: warning: location sala (34) cannot be reached from "
       "location entrada (1)\n"
       "cueva.cave: 0 errors, 1 warning\n"},
      {"an object never in the cave, at its text",
       kClean + "object corona = 17\n  text: Una corona.\n",
       "cueva.cave:15:3: warning: object corona (17) has a description but "
       "is never in the cave\n"
       "cueva.cave: 0 errors, 1 warning\n"},
      {"a message the engine speaks, missing: the cave as a whole",
       kClean.substr(0, kClean.find("message CANNOT_GO")) +
           kClean.substr(kClean.find("vocabulary")),
       "cueva.cave: error: message CANNOT_GO (12), which the game speaks "
       "when a motion finds no travel entry, is not defined\n"
       "cueva.cave: 1 error, 0 warnings\n"},
      {"the compiler's errors, and no checks", kClean + "  S -> here\n",
       "cueva.cave:14:3: error: no motion named S: the vocabulary declares "
       "motions (motion S: WORDS)\n"
       "cueva.cave: 1 error, 0 warnings\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Report(c.source), c.report);
  }
}

// A '|' line that keeps blanks before its text is printed indented, as
// meant: neither the source's checks nor those of its data file warn.  A
// text all of whose lines are indented reads, in a data file, as one
// written a column late; in a source, as meant.
TEST(SourceCheck, AnIndentedLineMeansTheSameToCompilerAndChecker) {
  std::string indented = kClean;
  indented.replace(indented.find("Una cueva.\n"), 11,
                   "Una cueva\n  |   con sangría.\n");
  std::string all = kClean;
  all.replace(all.find("Una cueva.\n"), 11, "\n  |   Una cueva.\n");
  for (const std::string& source : {indented, all}) {
    EXPECT_EQ(Report(source), "cueva.cave: 0 errors, 0 warnings\n");
  }
  EXPECT_EQ(CheckData(DataFileOf(CompileSource(indented).cave)).warnings, 0);
  EXPECT_EQ(FormatReport("d", CheckData(DataFileOf(CompileSource(all).cave))),
            "d:3: warning: every line of this text begins with a blank in "
            "column 8, which the game prints: the text seems written a column "
            "late, and the text of a record begins in column 8 (the first "
            "such text of this section)\n"
            "d: 0 errors, 1 warning\n");
}

// `source` with the number of the location numbered `number` left out;
// *name the location's name.
std::string Forgotten(std::string source, int number, std::string* name) {
  std::string written = " = " + std::to_string(number) + "\n";
  for (std::size_t at = source.find(written); at != std::string::npos;
       at = source.find(written, at + 1)) {
    std::size_t line = source.rfind('\n', at) + 1;
    if (source.compare(line, 9, "location ") == 0) {
      *name = source.substr(line + 9, at - line - 9);
      return source.erase(at, written.size() - 1);
    }
  }
  ADD_FAILURE() << "no location " << number;
  return source;
}

// The outside author's case: the number of a location with a role left
// out of the shipped cave gives one report, at that location, naming it and
// the number, with what follows from it as notes; nothing else is reported.
TEST(SourceCheck, AForgottenNumberIsOneReportAtItsLocation) {
  std::string source, error;
  ASSERT_TRUE(ReadWholeFile(CUEVA_SHIPPED_SOURCE, &source, &error)) << error;
  for (int number : {27, 1, 19, 79}) {
    SCOPED_TRACE(number);
    std::string name;
    SourceCheck check = CheckSource(Forgotten(source, number, &name));
    ASSERT_TRUE(check.compiled);
    ASSERT_GE(check.diagnostics.size(), 2u);
    const SourceDiagnostic& first = check.diagnostics[0];
    EXPECT_NE(first.severity, SourceDiagnostic::Severity::kNote);
    EXPECT_TRUE(first.text.starts_with("location " + name + " has no number"))
        << first.text;
    EXPECT_NE(first.text.find(" = " + std::to_string(number) + ", "),
              std::string::npos)
        << first.text;
    EXPECT_EQ(check.errors + check.warnings, 1);
    for (std::size_t i = 1; i < check.diagnostics.size(); ++i) {
      EXPECT_EQ(check.diagnostics[i].severity,
                SourceDiagnostic::Severity::kNote);
    }
  }
}

// The line (from 1) on which `text` begins in `source`.
std::string LineOf(const std::string& source, const std::string& text) {
  std::size_t at = source.find(text);
  EXPECT_NE(at, std::string::npos) << text;
  return std::to_string(
      std::count(source.begin(), source.begin() + static_cast<long>(at), '\n') +
      1);
}

// Of two locations without a number, the one that the missing number would
// mend is named; the other's own finding stays as it is.
TEST(SourceCheck, TheLocationThatMendsItIsNamed) {
  std::string name;
  std::string source = Forgotten(SkeletonSource(), 27, &name);
  ASSERT_EQ(name, "lago");
  source += "location desvan\n  long: Un desván.\n  S -> cabana\n";
  EXPECT_EQ(Report(source),
            "cueva.cave:" + LineOf(source, "location lago\n") +
                ":10: error: location lago has no number, so it got 34, where "
                "nothing happens by itself; no location has 27, to which the "
                "engine gives a role (on the dwarves' route; object 13 starts "
                "here; SWITCHOBJ_27_31 can lead here): with location lago = "
                "27, the finding below goes away\n"
                "cueva.cave: note: location 27 on the dwarves' route cannot be "
                "reached from location entrada (1), although the dwarves can "
                "wake\n"
                "cueva.cave:" +
                LineOf(source, "  long: Un desv") +
                ":3: warning: location desvan (35) cannot be reached from "
                "location entrada (1)\n"
                "cueva.cave: 1 error, 1 warning\n");
}

// Two locations without a number that the missing one would mend alike: the
// findings cannot tell which was meant, and each is reported as it is.
TEST(SourceCheck, NoLocationIsNamedWhenTwoMendItAlike) {
  std::string source = "attack: here\n" + kClean;
  source.replace(source.find("  motion N: NORTE\n"), 18,
                 "  motion N: NORTE\n  motion S: SUR\n");
  source.replace(source.find("  N -> here\n"), 12,
                 "  N -> norte\n  S -> sur\n");
  source +=
      "location norte\n  long: Sales al norte.\n  ANY -> NEW_GAME\n"
      "location sur\n  long: Sales al sur.\n  ANY -> NEW_GAME\n";
  std::string report = Report(source);
  EXPECT_EQ(report.find("has no number"), std::string::npos) << report;
  for (std::string name : {"norte (34)", "sur (35)"}) {
    EXPECT_NE(report.find("warning: travel entry of location " + name +
                          " for motion ATTACK (21) is never taken"),
              std::string::npos)
        << report;
  }
}

}  // namespace
}  // namespace cueva::tools
