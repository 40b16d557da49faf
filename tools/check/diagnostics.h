// SPDX-License-Identifier: MIT
#ifndef TOOLS_CHECK_DIAGNOSTICS_H_
#define TOOLS_CHECK_DIAGNOSTICS_H_

// What the checker of data files finds, and the report it prints.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cueva::tools {

struct Diagnostic {
  long line;  // the file's line (from 1) at fault; 0: the world as a whole
  bool error;
  std::string text;
  bool world = false;  // found by the checks of the world as a whole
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
  void Error(long line, std::string text) { Add(line, true, std::move(text)); }
  void Warning(long line, std::string text) {
    Add(line, false, std::move(text));
  }

  // What is found from here on is of the world, not of single records.
  void BeginWorld() { world_ = true; }

  // The diagnostics: those of single records first, then those of the world;
  // each by line, those of the world as a whole last; of one line, in the
  // order they were found.
  CheckResult Done();

 private:
  void Add(long line, bool error, std::string text);

  CheckResult result_;
  bool world_ = false;
};

// The report as the checker prints it: one line per diagnostic,
// "NAME:LINE: error: ..." or "NAME: warning: ...", then a summary line
// "NAME: 2 errors, 1 warning".
std::string FormatReport(std::string_view name, const CheckResult& result);

// Numbers as the diagnostics write them: "7"; "3, 7 and 9".
std::string Num(long n);
std::string NumberList(const std::vector<int>& numbers);

// A word as the diagnostics write it: in double quotes.
std::string InQuotes(std::string_view word);

}  // namespace cueva::tools

#endif  // TOOLS_CHECK_DIAGNOSTICS_H_
