// SPDX-License-Identifier: MIT
#ifndef TOOLS_SOLVE_REPORT_H_
#define TOOLS_SOLVE_REPORT_H_

// What cueva-solve says about a cave: the report for people (UTF-8 text,
// one answer a line, the dead ends with their scripts), the same in JSON
// for other tools, and the exit status the answers give.

#include <string>

#include "tools/solve/names.h"
#include "tools/solve/solver.h"

namespace cueva::solve {

// What the report is about, besides the solution.
struct ReportContext {
  std::string cave;  // as named on the command line
  const SolveOptions* options = nullptr;
  const CaveNames* names = nullptr;
  const Spelling* spelling = nullptr;  // spells the words never used
  const CommandSet* commands = nullptr;
};

// Whether the cave can be won with the chance the search was asked for.
Answer Winnable(const Solution& sol, const SolveOptions& options);

// 0: winnable and no dead end, the search complete; 1: not winnable, or a
// dead end proved; 2: a bound stopped the search before either answer.
int ExitStatus(const Solution& sol, const SolveOptions& options);

std::string TextReport(const Solution& sol, const ReportContext& context);
std::string JsonReport(const Solution& sol, const ReportContext& context);

}  // namespace cueva::solve

#endif  // TOOLS_SOLVE_REPORT_H_
