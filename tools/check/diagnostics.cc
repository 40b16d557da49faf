// SPDX-License-Identifier: MIT
#include "tools/check/diagnostics.h"

#include <algorithm>
#include <climits>

#include "i18n/translation.h"

namespace cueva::tools {

namespace {

std::pair<bool, long> Key(const Diagnostic& d) {
  return {d.world, d.line == 0 ? LONG_MAX : d.line};
}

}  // namespace

void DiagnosticList::Add(long line, bool error, std::string text, About about) {
  result_.diagnostics.push_back({line, error, std::move(text), world_, about});
  ++(error ? result_.errors : result_.warnings);
}

CheckResult DiagnosticList::Done() {
  std::stable_sort(
      result_.diagnostics.begin(), result_.diagnostics.end(),
      [](const Diagnostic& a, const Diagnostic& b) { return Key(a) < Key(b); });
  return std::move(result_);
}

std::string FormatReport(std::string_view name, const CheckResult& result) {
  std::string out;
  for (const Diagnostic& d : result.diagnostics) {
    out += name;
    if (d.line != 0) out += ":" + Num(d.line);
    out += d.error ? ": error: " : ": warning: ";
    out += d.text + "\n";
  }
  return out + SummaryLine(name, result.errors, result.warnings);
}

std::string SummaryLine(std::string_view name, int errors, int warnings) {
  // The kinds of each finding stay "error" and "warning", which editors
  // read; the summary is said in the locale's language.
  return std::string(name) + ": " +
         Fill(errors == 1 ? Tr("{} error") : Tr("{} errors"), {Num(errors)}) +
         ", " +
         Fill(warnings == 1 ? Tr("{} warning") : Tr("{} warnings"),
              {Num(warnings)}) +
         "\n";
}

std::string Num(long n) { return std::to_string(n); }

std::string InQuotes(std::string_view word) {
  return "\"" + std::string(word) + "\"";
}

std::string NumberList(const std::vector<int>& numbers) {
  std::string out;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) out += i + 1 == numbers.size() ? " and " : ", ";
    out += Num(numbers[i]);
  }
  return out;
}

}  // namespace cueva::tools
