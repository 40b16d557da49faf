// SPDX-License-Identifier: MIT
#ifndef TOOLS_CHECK_DIAGNOSTICS_H_
#define TOOLS_CHECK_DIAGNOSTICS_H_

// What the checker of data files finds, and the report it prints.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/lib/cave_names.h"

namespace cueva::tools {

// The one thing of the cave a finding is about, where it is one: a
// location, a message, an object or a motion, by its number (0: nothing in
// particular).  A report in the source's terms stands at its block when the
// finding has no line of its own.
struct About {
  CaveNames::Kind kind = CaveNames::Kind::kLocation;
  int number = 0;
};
inline About AboutLocation(int n) { return {CaveNames::Kind::kLocation, n}; }
inline About AboutMessage(int n) { return {CaveNames::Kind::kMessage, n}; }
inline About AboutObject(int n) { return {CaveNames::Kind::kObject, n}; }

struct Diagnostic {
  long line;  // the file's line (from 1) at fault; 0: the world as a whole
  bool error;
  std::string text;
  bool world = false;  // found by the checks of the world as a whole
  About about;
};

struct CheckResult {
  // Those of the records first, in file order; then those of the world, in
  // file order, the problems of the world as a whole last.
  std::vector<Diagnostic> diagnostics;
  int errors = 0;
  int warnings = 0;
};

// Collects the diagnostics of one check, in any order.
class DiagnosticList {
 public:
  void Error(long line, std::string text, About about = {}) {
    Add(line, true, std::move(text), about);
  }
  void Warning(long line, std::string text, About about = {}) {
    Add(line, false, std::move(text), about);
  }

  // What is found from here on is of the world, not of single records.
  void BeginWorld() { world_ = true; }

  // The diagnostics: those of single records first, then those of the world;
  // each by line, those of the world as a whole last; of one line, in the
  // order they were found.
  CheckResult Done();

 private:
  void Add(long line, bool error, std::string text, About about);

  CheckResult result_;
  bool world_ = false;
};

// The report as the checker prints it: one line per diagnostic,
// "NAME:LINE: error: ..." or "NAME: warning: ...", then a summary line
// "NAME: 2 errors, 1 warning".
std::string FormatReport(std::string_view name, const CheckResult& result);
// The summary line alone, with its line end.
std::string SummaryLine(std::string_view name, int errors, int warnings);

// Numbers as the diagnostics write them: "7"; "3, 7 and 9".
std::string Num(long n);
std::string NumberList(const std::vector<int>& numbers);

// A word as the diagnostics write it: in double quotes.
std::string InQuotes(std::string_view word);

}  // namespace cueva::tools

#endif  // TOOLS_CHECK_DIAGNOSTICS_H_
