// SPDX-License-Identifier: MIT
#include "tools/build/source_check.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "database/database.h"
#include "engine/roles.h"
#include "tools/build/source_rules.h"
#include "tools/check/data_check.h"
#include "tools/lib/cave_names.h"
#include "tools/lib/reachability.h"
#include "tools/lib/role_names.h"
#include "world/tables.h"

namespace cueva::tools {

namespace {

using Severity = SourceDiagnostic::Severity;

// The most numberings the search for forgotten numbers compiles and checks,
// so that a source with very many locations without a number is still
// checked in a moment, and the most forgotten numbers it reports.
constexpr int kMostTrials = 400;
constexpr int kMostCauses = 5;

// A finding of the checks as the source has it, and its key: whether it is
// an error, and its text with the source's names but not the engine's
// numbers, by which the findings of two numberings of one source are
// compared.
struct Finding {
  SourceDiagnostic said;
  std::string key;
};

std::string Key(const Diagnostic& d) { return (d.error ? "E" : "W") + d.text; }
bool IsErrorKey(const std::string& key) { return key[0] == 'E'; }

// Where the source has a finding: the block behind its record, else the
// block of what it is about.
SourcePos PlaceOf(const Diagnostic& d, const CaveNames& names) {
  if (SourcePos pos = names.RecordPos(d.line); pos.line != 0) return pos;
  if (d.about.number != 0) return names.Pos(d.about.kind, d.about.number);
  return {};
}

std::vector<Finding> Findings(const Cave& cave) {
  CaveNames names(cave);
  std::string data = DataFileOf(cave);
  CheckResult numbered = CheckData(data, names);
  // The same checks give the same findings in the same order.
  CheckResult bare = CheckData(data, names.WithoutNumbers());
  std::vector<Finding> out;
  for (std::size_t i = 0; i < numbered.diagnostics.size(); ++i) {
    const Diagnostic& d = numbered.diagnostics[i];
    SourcePos pos = PlaceOf(d, names);
    out.push_back({{pos.line, pos.column, d.text,
                    d.error ? Severity::kError : Severity::kWarning},
                   Key(bare.diagnostics[i])});
  }
  return out;
}

std::multiset<std::string> Keys(const Cave& cave) {
  std::multiset<std::string> keys;
  CaveNames names = CaveNames(cave).WithoutNumbers();
  for (const Diagnostic& d : CheckData(DataFileOf(cave), names).diagnostics) {
    keys.insert(Key(d));
  }
  return keys;
}

// The locations with a role that the findings name by number alone, as
// "location 27": numbers that no location of the source has.
std::set<int> MissingLocations(const std::vector<Finding>& findings) {
  static constexpr std::string_view kWord = "location ";
  std::set<int> out;
  for (const Finding& f : findings) {
    const std::string& text = f.said.text;
    for (std::size_t at = text.find(kWord); at != std::string::npos;
         at = text.find(kWord, at + 1)) {
      std::size_t i = at + kWord.size();
      int n = 0;
      while (i < text.size() && n < kLocations &&
             std::isdigit(static_cast<unsigned char>(text[i]))) {
        n = n * 10 + (text[i++] - '0');
      }
      if (n >= 1 && n < kLocations && LocationHasRole(n)) out.insert(n);
    }
  }
  return out;
}

// The locations that a location numbered `n` would have passages to or
// from in a cave built as the engine means it: its neighbours on the
// dwarves' route, and the locations whose passages lead to a computed
// destination that can pick it.
std::set<int> Neighbours(int n, const Cave& cave) {
  std::set<int> out;
  for (std::size_t p = 1; p < dtrav.size(); ++p) {
    if (dtrav[p] != n) continue;
    for (int next : {dtrav[p - 1], p + 1 < dtrav.size() ? dtrav[p + 1] : 0}) {
      if (next >= 1 && next < kLocations && next != n) out.insert(next);
    }
  }
  for (const Location& l : cave.locations) {
    for (const Passage& p : l.passages) {
      if (FindComputed(p.destination) == nullptr) continue;
      for (int to : LeadsTo(p.destination)) {
        if (to == n && l.number != n) out.insert(l.number);
      }
    }
  }
  return out;
}

// How many of `neighbours` the location numbered `loc` has a passage to or
// from.
int Adjacency(int loc, const std::set<int>& neighbours, const Cave& cave) {
  std::set<int> linked;
  for (const Location& l : cave.locations) {
    for (const Passage& p : l.passages) {
      for (int to : LeadsTo(p.destination)) {
        if (l.number == loc && neighbours.count(to)) linked.insert(to);
        if (to == loc && neighbours.count(l.number)) linked.insert(l.number);
      }
    }
  }
  return static_cast<int>(linked.size());
}

// A forgotten number: the location without a number that was meant to have
// it, and the findings of the source that it ends.
struct Cause {
  SourceDraft::Unnumbered location;
  int got = 0;     // the number it gets now
  int number = 0;  // the one it lacks
  std::vector<std::size_t> ends;
};

// Looks for forgotten numbers, one at a time: of all the numberings that
// give one location without a number one missing number, the one that ends
// the most findings and brings no error; then the next, from there.
class CauseSearch {
 public:
  CauseSearch(const SourceDraft& draft, const Cave& cave,
              const std::vector<Finding>& findings)
      : draft_(draft), cave_(cave), candidates_(draft.UnnumberedLocations()) {
    std::set<int> numbered;
    for (const Location& l : cave.locations) numbered.insert(l.number);
    for (const SourceDraft::Unnumbered& c : candidates_) {
      bool any = false;
      for (const Location& l : cave.locations) {
        if (l.name != c.name) continue;
        pins_[c.name] = l.number;
        for (const Passage& p : l.passages) {
          for (int m : p.motions) any = any || m == kAnyMotion;
        }
      }
      takes_any_.push_back(any);
    }
    missing_ = MissingLocations(findings);
    // A passage for ANY belongs to a forced location: a location without a
    // number that has one may lack the number of a forced location, which
    // the findings may not name.
    for (int loc : kForcedLocations) {
      if (!numbered.count(loc) && !missing_.count(loc)) forced_.insert(loc);
    }
    for (std::size_t i = 0; i < findings.size(); ++i) {
      baseline_.push_back({findings[i].key, static_cast<long>(i)});
    }
  }

  std::vector<Cause> Run() {
    std::vector<Cause> causes;
    while (static_cast<int>(causes.size()) < kMostCauses) {
      std::optional<Trial> best = Best();
      if (!best) break;
      Cause cause{
          candidates_[best->candidate], pins_[best->name], best->number, {}};
      for (long i : best->gone) {
        if (i >= 0) cause.ends.push_back(static_cast<std::size_t>(i));
      }
      pins_[best->name] = best->number;
      missing_.erase(best->number);
      forced_.erase(best->number);
      used_.insert(best->candidate);
      baseline_ = std::move(best->after);
      causes.push_back(std::move(cause));
    }
    return causes;
  }

 private:
  // A finding of the numbering tried last: its key, and which finding of
  // the source it is (-1: one the source does not have).
  struct Seen {
    std::string key;
    long source;
  };

  struct Trial {
    std::size_t candidate;
    std::string name;
    int number;
    std::vector<long> gone;  // the findings it ends
    std::vector<Seen> after;
    long score;
    int adjacency = 0;
  };

  // The numbering that ends the most findings, and of those the one whose
  // location has passages to the most of the number's neighbours; none
  // when two are as good, for then the findings cannot tell which location
  // was meant.
  std::optional<Trial> Best() {
    std::optional<Trial> best;
    bool tied = false;
    auto consider = [&](int number, bool forced) {
      std::set<int> neighbours = Neighbours(number, cave_);
      for (std::size_t c = 0; c < candidates_.size(); ++c) {
        if (used_.count(c) || trials_ >= kMostTrials) continue;
        if (forced && !takes_any_[c]) continue;
        ++trials_;
        std::optional<Trial> t = Try(c, number);
        if (!t) continue;
        t->adjacency = Adjacency(pins_[t->name], neighbours, cave_);
        auto rank = [](const Trial& x) {
          return std::pair(x.score, x.adjacency);
        };
        if (best && rank(*t) == rank(*best)) tied = true;
        if (!best || rank(*t) > rank(*best)) {
          best = std::move(t);
          tied = false;
        }
      }
    };
    for (int number : missing_) consider(number, false);
    for (int number : forced_) consider(number, true);
    if (tied) return std::nullopt;
    return best;
  }

  std::optional<Trial> Try(std::size_t c, int number) {
    std::map<std::string, int> numbers = pins_;
    numbers[candidates_[c].name] = number;
    Compiled tried = draft_.Compile(numbers);
    if (!tried.ok) return std::nullopt;
    std::multiset<std::string> left = Keys(tried.cave);
    Trial t{c, candidates_[c].name, number, {}, {}, 0, 0};
    bool ends_any = false;
    for (const Seen& s : baseline_) {
      auto match = left.find(s.key);
      if (match == left.end()) {
        t.gone.push_back(s.source);
        ends_any = ends_any || s.source >= 0;
        continue;
      }
      left.erase(match);
      t.after.push_back(s);
    }
    for (const std::string& key : left) {
      if (IsErrorKey(key)) return std::nullopt;
      t.after.push_back({key, -1});
    }
    t.score = static_cast<long>(t.gone.size()) - static_cast<long>(left.size());
    if (!ends_any || t.score <= 0) return std::nullopt;
    return t;
  }

  const SourceDraft& draft_;
  const Cave& cave_;  // as the source numbers it
  std::vector<SourceDraft::Unnumbered> candidates_;
  std::vector<bool> takes_any_;      // each candidate has an ANY passage
  std::map<std::string, int> pins_;  // each candidate's number so far
  std::set<int> missing_;            // numbers the findings name
  std::set<int> forced_;             // those of forced locations besides
  std::set<std::size_t> used_;
  std::vector<Seen> baseline_;
  int trials_ = 0;
};

std::string Roles(int location) {
  std::vector<std::string> roles;
  for (const std::string& r : LocationRoles(location)) {
    if (r != "dark") roles.push_back(r);
  }
  return Joined(roles);
}

// The one report of a cause, and the findings it ends as its notes.
std::vector<SourceDiagnostic> Report(const Cause& c,
                                     const std::vector<Finding>& findings) {
  bool error = false;
  for (std::size_t i : c.ends)
    error = error || findings[i].said.severity == Severity::kError;
  std::string n = std::to_string(c.number);
  std::string what =
      c.ends.size() == 1
          ? "the finding below goes away"
          : "the " + std::to_string(c.ends.size()) + " findings below go away";
  std::vector<SourceDiagnostic> out;
  out.push_back({c.location.pos.line, c.location.pos.column,
                 "location " + c.location.name + " has no number, so it got " +
                     std::to_string(c.got) +
                     ", where nothing happens by itself; no location has " + n +
                     ", to which the engine gives a role (" + Roles(c.number) +
                     "): with location " + c.location.name + " = " + n + ", " +
                     what,
                 error ? Severity::kError : Severity::kWarning});
  for (std::size_t i : c.ends) {
    SourceDiagnostic note = findings[i].said;
    note.severity = Severity::kNote;
    out.push_back(std::move(note));
  }
  return out;
}

bool Before(const SourceDiagnostic& a, const SourceDiagnostic& b) {
  auto key = [](const SourceDiagnostic& d) {
    return std::tuple(d.line == 0, d.line, d.column);
  };
  return key(a) < key(b);
}

}  // namespace

SourceCheck CheckSource(std::string_view source) {
  SourceCheck out;
  SourceDraft draft(source);
  Compiled compiled = draft.Compile({});
  if (!compiled.ok) {
    out.diagnostics = std::move(compiled.diagnostics);
    out.errors = static_cast<int>(out.diagnostics.size());
    return out;
  }
  out.compiled = true;
  std::vector<Finding> findings = Findings(compiled.cave);
  std::vector<Cause> causes = CauseSearch(draft, compiled.cave, findings).Run();

  // Each report a group: a finding, or a cause with its notes.
  std::vector<std::vector<SourceDiagnostic>> groups;
  std::vector<bool> ended(findings.size());
  for (const Cause& c : causes) {
    for (std::size_t i : c.ends) ended[i] = true;
  }
  for (std::size_t i = 0; i < findings.size(); ++i) {
    if (!ended[i]) groups.push_back({findings[i].said});
  }
  for (const Cause& c : causes) groups.push_back(Report(c, findings));
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& a, const auto& b) {
                     return Before(a.front(), b.front());
                   });
  for (const auto& group : groups) {
    ++(group.front().severity == Severity::kError ? out.errors : out.warnings);
    out.diagnostics.insert(out.diagnostics.end(), group.begin(), group.end());
  }
  out.cave = std::move(compiled.cave);
  return out;
}

}  // namespace cueva::tools
