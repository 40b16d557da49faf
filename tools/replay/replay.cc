// SPDX-License-Identifier: MIT
#include "tools/replay/replay.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>

#include "console/encoding.h"
#include "console/options.h"
#include "database/loader.h"
#include "tools/build/build_command.h"
#include "tools/build/cave_source.h"
#include "tools/lib/cave_file.h"
#include "tools/lib/code_page.h"
#include "tools/lib/output_file.h"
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
     "compare with it: show the differences, exit 1 on any"},
    {"record", 'r', "TRANSCRIPT",
     "write the transcript to TRANSCRIPT (- for standard output)"},
    {"game", 'g', "COMMAND",
     "the game to run (default: the cueva beside this)"},
    {"encoding", 0, "NAME", "of SCRIPT and the transcript: cp850 or utf-8"},
    kHelpOption,
    kVersionOption,
};

constexpr Program kProgram = {
    kName,
    "CAVE SCRIPT",
    2,
    "Plays CAVE, a data file or a cave source (a name ending in .cave, which\n"
    "is compiled first), at a terminal of its own, typing the lines of SCRIPT\n"
    "one by one, commands and pause answers in the order the game reads them,\n"
    "each when the game waits for it.  The transcript is what the terminal\n"
    "shows, each typed line where it was typed; it goes to standard output,\n"
    "or to the file that --record names, or is held against the one that\n"
    "--expect names.  The script and the transcript are in code page 850,\n"
    "the game's own, unless --encoding=utf-8 has the game speak UTF-8.\n"
    "Exit status: 0 when it played (and matched), 1 when the transcript\n"
    "differs from the expected one, 2 when a file cannot be read or written,\n"
    "the cave does not compile, the game cannot start or stops answering, or\n"
    "the command line is wrong.\n",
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

// A directory of this run's own, removed with what it holds.  When it
// cannot be made, path() is empty and error() says so and why.
class TempDir {
 public:
  TempDir() {
    std::error_code ec;
    fs::path parent = fs::temp_directory_path(ec);
    if (ec) {
      error_ = "cannot make a temporary directory: " + ec.message();
      return;
    }
    std::string pattern = (parent / "cueva-replay-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      error_ = "cannot make a temporary directory in " + parent.string() +
               ": " + std::strerror(errno);
      return;
    }
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  fs::path path_;
  std::string error_;
};

// A transcript in code page 850 shown on a terminal that speaks UTF-8 as
// UTF-8, as the game shows itself.
std::string ForDisplay(const std::string& bytes, const std::string& encoding) {
  bool utf8 =
      AutomaticEncoding(LocaleCharset(), ::isatty(1) == 1) == Encoding::kUtf8;
  return utf8 && EncodingNamed(encoding) == Encoding::kCp850 ? Utf8Of(bytes)
                                                             : bytes;
}

}  // namespace

int ReplayCommand(int argc, char** argv, std::ostream& out, std::ostream& err,
                  const ReplayLimits& limits) {
  Options options(kProgram, argc, argv);
  std::optional<EarlyEnd> end = options.EndEarly();
  std::optional<std::string> expect = options.Value("expect");
  std::optional<std::string> record = options.Value("record");
  if (!end && options.operands().size() < 2) {
    end = options.Refuse(options.operands().empty() ? "missing CAVE and SCRIPT"
                                                    : "missing SCRIPT");
  }
  if (!end && expect && record) {
    end = options.Refuse("--expect and --record exclude each other");
  }
  std::vector<std::string> game = WordsOf(options.Value("game").value_or(""));
  std::string encoding = options.Value("encoding").value_or("cp850");
  if (!end && !EncodingNamed(encoding)) {
    end = options.Refuse(UnknownEncodingProblem(encoding));
  }
  if (!end && options.Has("game") && game.empty()) {
    end = options.Refuse("--game needs a command");
  }
  if (end) {
    out << end->out;
    err << end->err;
    return end->status;
  }
  if (game.empty()) game.push_back(DefaultGame());
  const std::string& cave = options.operands()[0];
  const std::string& script_name = options.operands()[1];

  std::string script, expected, error;
  // The transcript never goes over the script or the cave.
  std::optional<Output> recording;
  if (record) {
    recording = PlanOutput(*record, {script_name, cave}, &error);
    if (!recording) {
      err << *record << ": error: cannot be written: " << error << "\n";
      return kUsageStatus;
    }
  }
  if (!ReadWholeFile(script_name, &script, &error)) {
    err << script_name << ": error: cannot be read: " << error << "\n";
    return kUsageStatus;
  }
  if (expect && !ReadWholeFile(*expect, &expected, &error)) {
    err << *expect << ": error: cannot be read: " << error << "\n";
    return kUsageStatus;
  }
  // A source is compiled into a directory of its own, never over a file of
  // the user's.
  std::optional<TempDir> temp;
  std::string data = cave;
  if (cave.ends_with(".cave")) {
    temp.emplace();
    if (temp->path().empty()) {
      err << kName << ": error: " << temp->error() << "\n";
      return kUsageStatus;
    }
    data = (temp->path() / kDataFileName).string();
    if (int status = BuildCave(cave, data, out, err); status != 0) {
      return kUsageStatus;
    }
  } else if (std::string bytes; !ReadWholeFile(cave, &bytes, &error)) {
    err << cave << ": error: cannot be read: " << error << "\n";
    return kUsageStatus;
  }
  // A replay is played afresh, and kept nowhere.
  game.push_back("--no-save");
  game.push_back("--encoding=" + encoding);
  game.push_back(data);
  // The C locale, so that nothing else of the user's settings reaches it.
  TerminalRun run = PlayAtTerminal(game, {"LC_ALL=C"}, script, limits.wait,
                                   limits.most_bytes);
  if (!run.error.empty()) {
    err << kName << ": error: " << run.error << "\n";
    return kUsageStatus;
  }
  auto seconds = [](std::chrono::milliseconds wait) {
    std::chrono::duration<double> s = wait;
    std::ostringstream text;
    text << s.count();
    return text.str();
  };
  if (run.timed_out) {
    err << kName << ": error: the game neither waited for a line nor ended "
        << "within " << seconds(limits.wait) << " seconds, after line "
        << run.lines_typed << " of " << script_name << "\n";
    return kUsageStatus;
  }
  for (std::size_t line : run.long_lines) {
    err << kName << ": " << script_name << ":" << line
        << ": longer than the terminal takes: only its first " << kLongestLine
        << " bytes were typed\n";
  }
  std::size_t lines = LinesOf(script).size();
  if (run.input_ended) {
    err << kName << ": " << script_name << " ends after its line " << lines
        << ", and the game waited for another: it was given the end of "
           "input\n";
  } else if (run.lines_typed < lines) {
    err << kName << ": the game ended before line " << run.lines_typed + 1
        << " of " << script_name << "\n";
  }
  if (!run.exited) {
    err << kName << ": the game was ended by signal " << run.signal << "\n";
  } else if (run.status != 0) {
    err << kName << ": the game ended with status " << run.status << "\n";
  }
  // A transcript cut short is shown, kept or compared as far as it goes,
  // with a note at the cut, and the status says it is not the whole.
  int status = 0;
  if (run.cut) {
    err << kName << ": error: the game wrote more than " << limits.most_bytes
        << " bytes: the transcript is cut there\n";
    run.transcript += std::string(kCutNote);
    status = kUsageStatus;
  }
  if (recording) {
    if (!WriteOutput(*recording, run.transcript, out, &error)) {
      err << *record << ": error: cannot be written: " << error << "\n";
      return kUsageStatus;
    }
    return status;
  }
  if (expect) {
    std::string diff =
        Differences(expected, run.transcript, *expect, "this replay");
    out << ForDisplay(diff, encoding);
    return status != 0 ? status : diff.empty() ? 0 : 1;
  }
  out << ForDisplay(run.transcript, encoding);
  return status;
}

}  // namespace cueva::tools
