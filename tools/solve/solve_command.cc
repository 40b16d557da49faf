// SPDX-License-Identifier: MIT
#include "tools/solve/solve_command.h"

#include <charconv>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli/options.h"
#include "i18n/translation.h"
#include "tools/build/cave_source.h"
#include "tools/lib/cave_file.h"
#include "tools/lib/output_file.h"
#include "tools/solve/report.h"
#include "tools/solve/solver.h"

namespace cueva::solve {

namespace {

// Turns one command line into a solve and an exit status. A Request carries what was asked between
// the steps; its SolveOptions are filled in two stages, the bounds and chance from the command
// line and the goal only once the cave's names are known. The helpers write their own messages and
// hand back nullopt or false, so SolveCommand just returns a status when one fails. Both kinds of
// cave end up as data file bytes and go through the same loader, so a source is judged exactly as
// a data file is.
constexpr char kName[] = "cueva-solve";

// The long names are looked up as strings in ReadCommandLine, so a name changed here must change
// there too.
constexpr Option kOptions[] = {
    {"chance", 'c', "WHICH",
     Nt("any (the default): each draw of chance goes both ways; game: as a "
        "player's game draws it")},
    {"goal", 'g', "LOCATION",
     Nt("win by standing at LOCATION (a number, or a name of a .cave "
        "source)")},
    {"script", 's', "FILE",
     Nt("write the win's script to FILE (- for standard "
        "output), as cueva-replay types it")},
    {"max-states", 0, "N", Nt("search at most N states breadth first")},
    {"max-depth", 0, "N", Nt("search breadth first at most N commands deep")},
    {"max-seconds", 't', "SECONDS", Nt("stop after SECONDS (default 60)")},
    {"threads", 'j', "N", Nt("search on N threads (default: every core)")},
    {"json", 0, "", Nt("write the report in JSON")},
    kHelpOption,
    kVersionOption,
};

constexpr Program kProgram = {
    kName,
    "CAVE",
    1,
    Nt("Searches the states of CAVE, a data file or a cave source (a name "
       "ending\n"
       "in .cave, compiled first), with the game's own engine, from the first\n"
       "command on, trying every command its vocabulary allows, and says "
       "whether\n"
       "the cave can be won, gives a win, finds its dead ends and, when every\n"
       "state was searched, what it never uses.  The goal is the end of a "
       "game\n"
       "(NEW_GAME), or standing at the location --goal names.  Exit status: 0\n"
       "when it is winnable and has no dead end, 1 when it is not winnable or "
       "has\n"
       "a dead end, 2 when the command line, the cave, or a bound stopped it\n"
       "before an answer.\n"),
    kOptions,
};

// What the command line asks for.
struct Request {
  std::string cave;
  // Kept as typed, since a location's name can be resolved only after the cave is read; ReadGoal
  // then sets options.goal.
  std::optional<std::string> goal;
  std::optional<std::string> script;
  bool json = false;
  SolveOptions options;
};

// Reads all of `s` as a T no smaller than `least`, whose type also chooses T. With a std::uint32_t
// least of 1, "12" gives 12, while "0", "-1", "12x", " 12", the empty string and 4294967296, which
// overflows, all give nullopt.
template <class T>
std::optional<T> Whole(const std::string& s, T least) {
  T value{};
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars stops quietly at the first character it cannot use, so the end is compared as well,
  // or "12x" would pass as 12.
  if (error != std::errc() || end != s.data() + s.size() || value < least)
    return std::nullopt;
  return value;
}

// std::stod throws when there is no number or it is out of range, and both become nullopt here. A
// fraction such as "0.5" is accepted; "inf" is too, and the solver's Budget cuts it down to 1e7
// seconds.
std::optional<double> Seconds(const std::string& s) {
  try {
    std::size_t used = 0;
    double value = std::stod(s, &used);
    // Written as !(value > 0) rather than value <= 0 so that NaN, which compares false with
    // everything, is refused too.
    if (used != s.size() || !(value > 0)) return std::nullopt;
    return value;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The refusal of `value` for --`option`, which takes `what`.
std::string Invalid(std::string_view option, const std::string& value,
                    const std::string& what) {
  // The values fill the placeholders in order: the value first, then the option's name, then what
  // it takes.
  return TrFill("invalid argument '{}' for '--{}' ({})", {value, option, what});
}

// The request of the command line; nullopt, with *status, after the help,
// the version or the refusal of the command line is written.
std::optional<Request> ReadCommandLine(int argc, char** argv, std::ostream& out,
                                       std::ostream& err, int* status) {
  Options options(kProgram, argc, argv);
  std::optional<EarlyEnd> end = options.EndEarly();
  Request r;
  if (!end && options.operands().empty())
    end = options.Refuse(Tr("missing CAVE"));
  // Reads one numeric option into `into`, which keeps its default when the option is absent. It
  // does nothing once `end` is set, so the first refusal, or the help or version, is the one
  // reported.
  auto number = [&](std::string_view name, auto least, auto& into) {
    std::optional<std::string> v = options.Value(name);
    if (end || !v) return;
    auto n = Whole(*v, least);
    if (!n) {
      end = options.Refuse(Invalid(
          name, *v, TrFill("a whole number from {}", {std::to_string(least)})));
      return;
    }
    into = *n;
  };
  if (!end) {
    std::string chance = options.Value("chance").value_or("any");
    if (chance == "game") {
      r.options.chance = ChanceMode::kGame;
    } else if (chance != "any") {
      end = options.Refuse(Invalid("chance", chance, Tr("any or game")));
    }
  }
  // The type of the least value picks the parser's type: std::uint32_t for states, int for depth
  // and threads. A depth of 0 is allowed, a state count of 0 is not.
  number("max-states", std::uint32_t{1}, r.options.max_states);
  number("max-depth", 0, r.options.max_depth);
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1. This
  // default has to be set before --threads is read, or it would overwrite the number given.
  r.options.threads =
      static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  number("threads", 1, r.options.threads);
  if (!end && options.Has("max-seconds")) {
    std::string v = *options.Value("max-seconds");
    std::optional<double> s = Seconds(v);
    if (!s) {
      end = options.Refuse(Invalid("max-seconds", v, Tr("a number above 0")));
    } else {
      r.options.max_seconds = *s;
    }
  }
  // One exit for help, version and refusals: both texts are written and the caller returns the
  // status as it is.
  if (end) {
    out << end->out;
    err << end->err;
    *status = end->status;
    return std::nullopt;
  }
  // The operand exists here, because an empty list was refused above.
  r.cave = options.operands()[0];
  r.goal = options.Value("goal");
  r.script = options.Value("script");
  r.json = options.Has("json");
  return r;
}

// Tells of the first thing of a data file that the game would not play as
// the search plays it: a record it refuses or cannot read, or a load that
// pauses or stops.
class Refusals final : public LoadListener {
 public:
  void Problem(LoadProblem /*problem*/, const std::string& what,
               long line) override {
    Note(line, what);
  }
  void ReadFailed(ReadResult /*failure*/, const InLayout& /*layout*/,
                  long line) override {
    Note(line, Tr("a record the game cannot read"));
  }
  const std::string& first() const { return first_; }

 private:
  void Note(long line, const std::string& what) {
    // Only the first note is kept, as in "12: " followed by the reason. The line prefix makes it
    // non-empty even for an empty reason, so an empty first_ means that nothing was noted.
    if (first_.empty()) first_ = std::to_string(line) + ": " + what;
  }
  std::string first_;
};

// The cave read: its database and its names.  False after the lines that
// say why it cannot be searched.
bool ReadTheCave(const std::string& name, std::unique_ptr<Database>* db,
                 CaveNames* names, std::ostream& err) {
  std::string bytes, error;
  if (!tools::ReadWholeFile(name, &bytes, &error)) {
    err << name << ": " << TrFill("error: cannot be read: {}", {Tr(error)})
        << "\n";
    return false;
  }
  if (name.ends_with(".cave")) {
    tools::Compiled compiled = tools::CompileSource(bytes);
    // Written before the result is looked at, so the diagnostics of a source that compiles are
    // shown as well.
    err << tools::FormatDiagnostics(name, compiled.diagnostics);
    if (!compiled.ok) return false;
    *names = NamesOf(compiled.cave);
    // From here on the compiled bytes stand in for the source text.
    bytes = tools::DataFileOf(compiled.cave);
  } else {
    *names = RoleNames();
  }
  Refusals refusals;
  tools::CaveFile cave = tools::ReadCave(std::move(bytes), &refusals);
  // Both tests are needed: a load can run to completion and still have had a record refused on the
  // way.
  if (!refusals.first().empty() || cave.outcome != LoadOutcome::kComplete) {
    err << name << ": "
        << (refusals.first().empty()
                ? Tr("error: the game does not play this cave as it stands; "
                     "cueva-check says more")
                : TrFill("error: the game does not play this cave as it "
                         "stands (line {}); cueva-check says more",
                         {refusals.first()}))
        << "\n";
    return false;
  }
  *db = std::move(cave.db);
  return true;
}

// The goal --goal names, or the end of a game; false after the line that
// says why it names none.
bool ReadGoal(const Request& r, const CaveNames& names, const Database& db,
              Goal* goal, std::ostream& err) {
  // Without --goal the location stays 0, which the solver takes as the end of a game.
  if (!r.goal) return true;
  std::optional<int> loc = names.LocationNamed(*r.goal);
  // Location 0 is refused because it would silently turn into the default goal; kLocations itself
  // is already past the end.
  if (!loc || *loc < 1 || *loc >= kLocations) {
    err << kName << ": "
        << Fill(r.cave.ends_with(".cave")
                    ? Tr("--goal={}: no location of that name or number")
                    : Tr("--goal={}: no location of that number (a data "
                         "file names no location)"),
                {*r.goal})
        << "\n";
    return false;
  }
  // Only a warning: the goal is still set and the search still runs.
  if (db.trvfirst[*loc] == 0 && db.text.roomlong[*loc] == 0) {
    err << kName << ": "
        << TrFill(
               "warning: --goal={}: location {} has no description and no "
               "passage",
               {*r.goal, std::to_string(*loc)})
        << "\n";
  }
  goal->location = *loc;
  return true;
}

// Warns when the default goal is likely to mislead: with no ending it cannot be reached, and with
// several a win may be one the cave's author would call a death. A single ending needs no word.
void WarnOfEndings(const std::vector<int>& endings, const CaveNames& names,
                   std::ostream& err) {
  if (endings.empty()) {
    err << kName << ": "
        << Tr("warning: no location leads to NEW_GAME, the goal: name the "
              "location that ends the cave with --goal=LOCATION")
        << "\n";
    return;
  }
  if (endings.size() == 1) return;
  std::string list = names.Location(endings[0]);
  // Joins the middle names only; the last is added after "and". Three endings A, B and C give "A,
  // B" here and then "A, B and C"; with two the loop does not run.
  for (std::size_t i = 1; i + 1 < endings.size(); ++i)
    list += ", " + names.Location(endings[i]);
  list = TrFill("{} and {}", {list, names.Location(endings.back())});
  err << kName << ": "
      << TrFill(
             "warning: {} locations lead to NEW_GAME, the goal: {}; "
             "reaching any of them wins, a death that starts a new game "
             "too: name the ending with --goal=LOCATION",
             {std::to_string(endings.size()), list})
      << "\n";
}

// Each line gets a line end, the last one too, since the script is typed into the game line by
// line.
std::string ScriptBytes(const Script& s) {
  std::string out;
  for (const std::string& line : s.lines) out += line + "\n";
  return out;
}

}  // namespace

// A solve goes like this: the command line is read; the place of the
// script is made sure of before anything is searched (never one of the
// inputs); the cave is read, a source compiled in memory, and refused when
// the game would not play it as it stands; the goal is named; the search
// runs within its bounds; the report goes to standard output, the warnings
// to standard error, and the win's script, when there is one, where
// --script says.
int SolveCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
  int status = 0;
  std::optional<Request> r = ReadCommandLine(argc, argv, out, err, &status);
  if (!r) return status;
  std::optional<tools::Output> script_output;
  if (r->script) {
    std::string error;
    // The cave is passed as an input that the script must not overwrite. Doing this first means a
    // bad path is refused at once, not after a search that may take its whole time bound.
    script_output = tools::PlanOutput(*r->script, {r->cave}, &error);
    if (!script_output) {
      err << *r->script << ": "
          << TrFill("error: cannot be written: {}", {Tr(error)}) << "\n";
      return kUsageStatus;
    }
  }
  std::unique_ptr<Database> db;
  CaveNames names;
  if (!ReadTheCave(r->cave, &db, &names, err)) return kUsageStatus;
  if (!ReadGoal(*r, names, *db, &r->options.goal, err)) return kUsageStatus;
  // Endings matter only for the default goal; a location given with --goal replaces them.
  if (r->options.goal.location == 0) {
    WarnOfEndings(EndingLocations(*db), names, err);
  }
  Solution sol = Solve(*db, r->options, names);
  // The context points at these locals and at the request, so they must outlive the report calls
  // below.
  CommandSet commands(*db);
  Spelling spelling(*db, commands, names);
  ReportContext context{r->cave, &r->options, &names, &spelling, &commands};
  // The script is written before the report, and a failure here returns without any report. An
  // empty win leaves the script unwritten, with a note and no change to the exit status.
  if (script_output && !sol.win.lines.empty()) {
    std::string error;
    if (!tools::WriteOutput(*script_output, ScriptBytes(sol.win), out,
                            &error)) {
      err << *r->script << ": "
          << TrFill("error: cannot be written: {}", {Tr(error)}) << "\n";
      return kUsageStatus;
    }
  } else if (script_output) {
    err << kName << ": "
        << TrFill("no win found: {} is not written", {*r->script}) << "\n";
  }
  // A script on standard output sends the report to standard error, so that the script can be
  // piped on its own. This follows the place asked for, not whether a win was found.
  bool script_on_stdout =
      script_output &&
      script_output->way == tools::Output::Way::kStandardOutput;
  if (!script_on_stdout) {
    out << (r->json ? JsonReport(sol, context) : TextReport(sol, context));
  } else {
    err << (r->json ? JsonReport(sol, context) : TextReport(sol, context));
  }
  return ExitStatus(sol, r->options);
}

}  // namespace cueva::solve
