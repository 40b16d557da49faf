// SPDX-License-Identifier: MIT
#include "tools/replay/replay.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>

#include "cli/options.h"
#include "console/platform_posix.h"
#include "database/loader.h"
#include "encoding/encoding.h"
#include "i18n/translation.h"
#include "keeping/journal_format.h"
#include "keeping/sha256.h"
#include "tools/build/build_command.h"
#include "tools/build/cave_source.h"
#include "tools/lib/cave_file.h"
#include "tools/lib/code_page.h"
#include "tools/lib/output_file.h"
#include "tools/lib/temp_dir.h"
#include "tools/replay/replay_terminal.h"

#ifndef CUEVA_GAME_FROM_TOOLS
#error "CUEVA_GAME_FROM_TOOLS is set by the build"
#endif

namespace cueva::tools {

namespace {

namespace fs = std::filesystem;

constexpr char kName[] = "cueva-replay";
constexpr std::size_t kContext = 3;
// Ends a transcript cut at the limit of what it keeps.
constexpr std::string_view kCutNote =
    "\n[cueva-replay: the transcript is cut here]\n";
// The most lines of differing middle parts compared line by line; longer
// ones are shown whole.
constexpr std::size_t kMostCompared = 4000;

constexpr Option kOptions[] = {
    {"expect", 'e', "TRANSCRIPT",
     Nt("compare with it: show the differences, exit 1 on any")},
    {"record", 'r', "TRANSCRIPT",
     Nt("write the transcript to TRANSCRIPT (- for standard output)")},
    {"game", 'g', "COMMAND",
     Nt("the game to run (default: the cueva beside this)")},
    {"encoding", 0, "NAME", Nt("of SCRIPT and the transcript: cp850 or utf-8")},
    kHelpOption,
    kVersionOption,
};

constexpr Program kProgram = {
    kName,
    "CAVE SCRIPT",
    2,
    Nt("Plays CAVE, a data file or a cave source (a name ending in .cave, "
       "which\n"
       "is compiled first), at a terminal of its own, typing the lines of "
       "SCRIPT\n"
       "one by one, commands and pause answers in the order the game reads "
       "them,\n"
       "each when the game waits for it.  SCRIPT may be a journal that cueva\n"
       "--save kept: its lines are typed, whatever cave it was kept with (a "
       "note\n"
       "says when that is not CAVE as it is), and --record then writes them "
       "as\n"
       "a script too, named as TRANSCRIPT with .txt for its extension.  The\n"
       "transcript is what the terminal shows, each typed line where it was\n"
       "typed; it goes to standard output, or to the file that --record "
       "names,\n"
       "or is held against the one that --expect names.  The script and the\n"
       "transcript are in code page 850, the game's own, unless "
       "--encoding=utf-8\n"
       "has the game speak UTF-8.\n"
       "Exit status: 0 when it played (and matched), 1 when the transcript\n"
       "differs from the expected one, 2 when a file cannot be read or "
       "written,\n"
       "the cave does not compile, the game cannot start or stops answering, "
       "or\n"
       "the command line is wrong.\n"),
    kOptions,
};

// One line of an edit: kept (' '), taken out of the expected ('-') or put
// into the actual ('+').
struct Edit {
  char kind;
  std::string_view line;
  std::size_t a;  // its line in the expected (from 0), or the next one
  std::size_t b;  // in the actual
};

// The edits between a and b: a longest common run of lines kept.
std::vector<Edit> Edits(const std::vector<std::string_view>& a,
                        const std::vector<std::string_view>& b) {
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  std::size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
    ++tail;
  }
  std::size_t n = a.size() - head - tail;
  std::size_t m = b.size() - head - tail;
  std::vector<Edit> edits;
  for (std::size_t i = 0; i < head; ++i) edits.push_back({' ', a[i], i, i});
  if (n * m <= kMostCompared * kMostCompared / 4 || n == 0 || m == 0) {
    // lcs[i][j]: the longest common run of a[head+i..] and b[head+j..].
    std::vector<std::vector<unsigned>> lcs(n + 1, std::vector<unsigned>(m + 1));
    for (std::size_t i = n; i-- > 0;) {
      for (std::size_t j = m; j-- > 0;) {
        lcs[i][j] = a[head + i] == b[head + j]
                        ? lcs[i + 1][j + 1] + 1
                        : std::max(lcs[i + 1][j], lcs[i][j + 1]);
      }
    }
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
      if (i < n && j < m && a[head + i] == b[head + j]) {
        edits.push_back({' ', a[head + i], head + i, head + j});
        ++i, ++j;
      } else if (i < n && (j == m || lcs[i + 1][j] >= lcs[i][j + 1])) {
        edits.push_back({'-', a[head + i], head + i, head + j});
        ++i;
      } else {
        edits.push_back({'+', b[head + j], head + i, head + j});
        ++j;
      }
    }
  } else {
    for (std::size_t i = 0; i < n; ++i) {
      edits.push_back({'-', a[head + i], head + i, head});
    }
    for (std::size_t j = 0; j < m; ++j) {
      edits.push_back({'+', b[head + j], head + n, head + j});
    }
  }
  for (std::size_t k = 0; k < tail; ++k) {
    std::size_t i = a.size() - tail + k, j = b.size() - tail + k;
    edits.push_back({' ', a[i], i, j});
  }
  return edits;
}

// A hunk's lines in one file as its header gives them: "START,COUNT", or
// "START" alone for one line; an empty range starts at the line before it.
std::string Range(std::size_t first, std::size_t count) {
  if (count == 1) return std::to_string(first + 1);
  return std::to_string(count == 0 ? first : first + 1) + "," +
         std::to_string(count);
}

}  // namespace

std::string Differences(const std::string& expected, const std::string& actual,
                        const std::string& expected_name,
                        const std::string& actual_name) {
  if (expected == actual) return "";
  std::vector<std::string_view> a = LinesOf(expected), b = LinesOf(actual);
  std::vector<Edit> edits = Edits(a, b);
  std::string out = "--- " + expected_name + "\n+++ " + actual_name + "\n";
  std::size_t k = 0;
  while (k < edits.size()) {
    while (k < edits.size() && edits[k].kind == ' ') ++k;
    if (k == edits.size()) break;
    // A hunk: the changes from k on, as long as no more than twice the
    // context of kept lines part them, and the context around them.
    std::size_t first = k >= kContext ? k - kContext : 0;
    std::size_t last_change = k;
    for (std::size_t j = k + 1;
         j < edits.size() && j - last_change <= 2 * kContext + 1; ++j) {
      if (edits[j].kind != ' ') last_change = j;
    }
    std::size_t last = std::min(edits.size(), last_change + 1 + kContext);
    std::size_t in_a = 0, in_b = 0;
    for (std::size_t t = first; t < last; ++t) {
      in_a += edits[t].kind != '+';
      in_b += edits[t].kind != '-';
    }
    out += "@@ -" + Range(edits[first].a, in_a) + " +" +
           Range(edits[first].b, in_b) + " @@\n";
    for (std::size_t t = first; t < last; ++t) {
      out += edits[t].kind;
      out += edits[t].line;
      if (!edits[t].line.ends_with('\n'))
        out += "\n\\ No newline at end of file\n";
    }
    k = last;
  }
  return out;
}

namespace {

// The game beside this program, as built and as installed; else the
// installed game in the place of its own that the build configured; else on
// PATH.
std::string DefaultGame() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (const char* from_here : {".", CUEVA_GAME_FROM_TOOLS}) {
      fs::path game =
          (self.parent_path() / from_here / "cueva").lexically_normal();
      if (::access(game.c_str(), X_OK) == 0) return game.string();
    }
  }
  return "cueva";
}

// A transcript in code page 850 shown on a terminal that speaks UTF-8 as
// UTF-8, as the game shows itself.
std::string ForDisplay(const std::string& bytes, const std::string& encoding) {
  bool utf8 =
      AutomaticEncoding(LocaleCharset(), ::isatty(1) == 1) == Encoding::kUtf8;
  return utf8 && EncodingNamed(encoding) == Encoding::kCp850 ? Utf8Of(bytes)
                                                             : bytes;
}

// What the command line asks for.
struct Request {
  std::string cave;
  std::string script_name;
  std::optional<std::string> expect;
  std::optional<std::string> record;
  std::vector<std::string> game;  // the command that runs the game
  std::string encoding;
};

// The request of the command line; nullopt, with *status, after the help,
// the version or the refusal of the command line is written.
std::optional<Request> ReadCommandLine(int argc, char** argv, std::ostream& out,
                                       std::ostream& err, int* status) {
  Options options(kProgram, argc, argv);
  std::optional<EarlyEnd> end = options.EndEarly();
  Request r;
  r.expect = options.Value("expect");
  r.record = options.Value("record");
  if (!end && options.operands().size() < 2) {
    end = options.Refuse(options.operands().empty()
                             ? Tr("missing CAVE and SCRIPT")
                             : Tr("missing SCRIPT"));
  }
  if (!end && r.expect && r.record) {
    end = options.Refuse(Tr("--expect and --record exclude each other"));
  }
  r.game = WordsOf(options.Value("game").value_or(""));
  r.encoding = options.Value("encoding").value_or("cp850");
  if (!end && !EncodingNamed(r.encoding)) {
    end = options.Refuse(UnknownEncodingProblem(r.encoding));
  }
  if (!end && options.Has("game") && r.game.empty()) {
    end = options.Refuse(Tr("--game needs a command"));
  }
  if (end) {
    out << end->out;
    err << end->err;
    *status = end->status;
    return std::nullopt;
  }
  if (r.game.empty()) r.game.push_back(DefaultGame());
  r.cave = options.operands()[0];
  r.script_name = options.operands()[1];
  return r;
}

// What the replay reads and writes, made ready before anything is played.
struct Files {
  std::optional<Output> recording;  // where --record writes
  std::string script;               // the lines typed, one a line
  std::string expected;
  std::optional<TempDir> temp;  // where a source is compiled
  std::string data;             // the data file the game plays
  // A journal as SCRIPT: the fingerprint it names, the journal's line of
  // each line of `script`, and where --record writes `script`.
  std::string fingerprint;
  std::vector<long> journal_lines;
  std::optional<Output> script_output;

  // How a report names line `line` (from 1) of SCRIPT: its own line, or
  // the journal's line it comes from.
  long LineOfScript(std::size_t line) const {
    if (journal_lines.empty()) return static_cast<long>(line);
    return line >= 1 && line <= journal_lines.size() ? journal_lines[line - 1]
                                                     : 0;
  }
};

// The script that --record writes beside TRANSCRIPT when SCRIPT is a
// journal: TRANSCRIPT's name with .txt for its extension.
std::string ScriptBeside(const std::string& transcript) {
  fs::path name(transcript);
  name.replace_extension(".txt");
  return name.string();
}

// The lines of a journal as a script, in the encoding the game reads: a
// journal keeps them in code page 850.  False after the one line that says
// why the journal is refused.
bool ScriptOfJournal(const Request& r, Files* files, std::ostream& err) {
  files->fingerprint = std::string(JournalFingerprint(files->script));
  JournalContents journal = ParseJournal(files->script, files->fingerprint);
  if (journal.status != JournalContents::Status::kOk) {
    err << kName << ": error: " << JournalRefusal(r.script_name, journal)
        << "\n";
    return false;
  }
  bool utf8 = EncodingNamed(r.encoding) == Encoding::kUtf8;
  std::string script;
  for (const JournalEntry& e : journal.entries) {
    script += (utf8 ? Utf8Of(e.line) : e.line) + "\n";
  }
  files->script = std::move(script);
  files->journal_lines = journal.lines;
  return true;
}

// With a journal as SCRIPT, where --record writes the script: never over
// the journal, the cave or the transcript.
bool PlanScript(const Request& r, Files* files, std::ostream& err) {
  if (!r.record) return true;
  if (*r.record == "-") {
    err << kName << ": "
        << Tr("error: --record - with a journal: the script it writes is "
              "named after the transcript, which needs a file name")
        << "\n";
    return false;
  }
  std::string name = ScriptBeside(*r.record);
  if (name == *r.record) {
    err << name << ": "
        << Tr("error: cannot be written: it is the transcript; name the "
              "transcript with another extension")
        << "\n";
    return false;
  }
  files->script_output =
      PlanOutput(name, {r.script_name, r.cave, *r.record}, err);
  return files->script_output.has_value();
}

// Says on `err` when the journal was kept with another cave than the one
// played, or with this one before it changed.
void NoteTheCave(const Request& r, const Files& files, std::ostream& err) {
  std::string bytes, error;
  if (files.fingerprint.empty() || !ReadWholeFile(files.data, &bytes, &error)) {
    return;
  }
  std::string kept = files.fingerprint;
  for (char& c : kept) c = static_cast<char>(std::tolower(c));
  if (Sha256Hex(bytes) == kept) return;
  err << kName << ": "
      << TrFill(
             "note: {} was kept with another cave, or with {} before it "
             "changed: its lines are typed as they are",
             {r.script_name, r.cave})
      << "\n";
}

// Gets every file ready, the transcript's place first, so that a replay
// that cannot be written, read or compiled plays nothing.  False after the
// one line that says why.
bool Prepare(const Request& r, std::ostream& out, std::ostream& err,
             Files* files) {
  if (r.record) {
    // The transcript never goes over the script or the cave.
    files->recording = PlanOutput(*r.record, {r.script_name, r.cave}, err);
    if (!files->recording) return false;
  }
  if (!ReadWholeFile(r.script_name, &files->script, err)) return false;
  if (!JournalFingerprint(files->script).empty() &&
      (!ScriptOfJournal(r, files, err) || !PlanScript(r, files, err))) {
    return false;
  }
  if (r.expect && !ReadWholeFile(*r.expect, &files->expected, err)) {
    return false;
  }
  files->data = r.cave;
  if (!r.cave.ends_with(".cave")) {
    std::string bytes;
    return ReadWholeFile(r.cave, &bytes, err);
  }
  // The replay compiles a source into a directory of its own, never over a
  // file of the user's.
  std::string error;
  files->temp.emplace(kName, &error);
  if (files->temp->path().empty()) {
    err << kName << ": error: " << error << "\n";
    return false;
  }
  files->data = (files->temp->path() / kDataFileName).string();
  return BuildCave(r.cave, files->data, out, err, BuildChecks::kNone) == 0;
}

// The game played afresh, kept nowhere, in the encoding asked for.
std::vector<std::string> GameCommand(const Request& r,
                                     const std::string& data) {
  std::vector<std::string> command = r.game;
  command.push_back("--no-save");
  command.push_back("--encoding=" + r.encoding);
  command.push_back(data);
  return command;
}

std::string Seconds(std::chrono::milliseconds wait) {
  std::chrono::duration<double> s = wait;
  std::ostringstream text;
  text << s.count();
  return text.str();
}

// Says on `err` what the play did not do as the script has it: lines the
// terminal cut, a script too short or too long for the game, a game that
// failed.  Returns kUsageStatus when the transcript was cut at its limit,
// with a note at the cut; 0 otherwise.
int ReportPlay(TerminalRun& run, const Request& r, const Files& files,
               const ReplayLimits& limits, std::ostream& err) {
  for (std::size_t line : run.long_lines) {
    err << kName << ": " << r.script_name << ":" << files.LineOfScript(line)
        << ": "
        << TrFill(
               "longer than the terminal takes: only its first {} bytes "
               "were typed",
               {std::to_string(kLongestLine)})
        << "\n";
  }
  std::size_t lines = LinesOf(files.script).size();
  if (run.input_ended) {
    err << kName << ": "
        << TrFill(
               "{} ends after its line {}, and the game waited for "
               "another: it was given the end of input",
               {r.script_name, std::to_string(files.LineOfScript(lines))})
        << "\n";
  } else if (run.lines_typed < lines) {
    err << kName << ": "
        << TrFill("the game ended before line {} of {}",
                  {std::to_string(files.LineOfScript(run.lines_typed + 1)),
                   r.script_name})
        << "\n";
  }
  if (!run.ending.exited) {
    err << kName << ": "
        << TrFill("the game was ended by signal {}",
                  {std::to_string(run.ending.signal)})
        << "\n";
  } else if (run.ending.status != 0) {
    err << kName << ": "
        << TrFill("the game ended with status {}",
                  {std::to_string(run.ending.status)})
        << "\n";
  }
  if (!run.cut) return 0;
  err << kName << ": "
      << TrFill(
             "error: the game wrote more than {} bytes: the transcript is "
             "cut there",
             {std::to_string(limits.most_bytes)})
      << "\n";
  run.transcript += std::string(kCutNote);
  return kUsageStatus;
}

// Writes the transcript where --record says, or shows its differences from
// the one --expect names, or shows it; returns the exit status, `status`
// unless this fails or finds differences.
int Deliver(const TerminalRun& run, const Request& r, const Files& files,
            int status, std::ostream& out, std::ostream& err) {
  if (files.recording) {
    if ((files.script_output &&
         !WriteOutput(*files.script_output, files.script, out, err)) ||
        !WriteOutput(*files.recording, run.transcript, out, err)) {
      return kUsageStatus;
    }
    return status;
  }
  if (r.expect) {
    std::string diff =
        Differences(files.expected, run.transcript, *r.expect, "this replay");
    out << ForDisplay(diff, r.encoding);
    return status != 0 ? status : diff.empty() ? 0 : 1;
  }
  out << ForDisplay(run.transcript, r.encoding);
  return status;
}

}  // namespace

// A replay goes like this: the command line is read; every file is made
// ready before anything is played (the transcript's place, the script, the
// expected transcript, and the cave, a source compiled into a temporary
// directory of its own); the game plays at a terminal of its own, in the C
// locale, so that nothing else of the user's settings reaches it, typed the
// script's lines; what went wrong in the play is said on standard error;
// and the transcript is written where --record says, held against the one
// --expect names, or shown.
int ReplayCommand(int argc, char** argv, std::ostream& out, std::ostream& err,
                  const ReplayLimits& limits) {
  int status = 0;
  std::optional<Request> r = ReadCommandLine(argc, argv, out, err, &status);
  if (!r) return status;
  Files files;
  if (!Prepare(*r, out, err, &files)) return kUsageStatus;
  NoteTheCave(*r, files, err);
  TerminalRun run =
      PlayAtTerminal(GameCommand(*r, files.data), {"LC_ALL=C"}, files.script,
                     limits.wait, limits.most_bytes);
  if (!run.error.empty()) {
    err << kName << ": error: " << run.error << "\n";
    return kUsageStatus;
  }
  if (run.ending.timed_out) {
    err << kName << ": "
        << TrFill(
               "error: the game neither waited for a line nor ended within "
               "{} seconds, after line {} of {}",
               {Seconds(limits.wait), std::to_string(run.lines_typed),
                r->script_name})
        << "\n";
    return kUsageStatus;
  }
  status = ReportPlay(run, *r, files, limits, err);
  return Deliver(run, *r, files, status, out, err);
}

}  // namespace cueva::tools
