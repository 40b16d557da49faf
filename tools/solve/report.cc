// SPDX-License-Identifier: MIT
#include "tools/solve/report.h"

#include <cstdio>
#include <sstream>

#include "tools/lib/code_page.h"

namespace cueva::solve {

namespace {

// Both reports print these words, so changing one also changes the values in the JSON. The switch
// has no default, which lets a compiler warn when an enumerator is added without a case.
const char* Said(Answer a) {
  switch (a) {
    case Answer::kYes: return "yes";
    case Answer::kNo: return "no";
    case Answer::kUnknown: return "unknown";
  }
  return "unknown";
}

// Used for "stopped_by" in the JSON, where a search that ran to its end gives "none".
const char* StopName(Stop stop) {
  switch (stop) {
    case Stop::kComplete: return "none";
    case Stop::kMaxStates: return "max-states";
    case Stop::kMaxDepth: return "max-depth";
    case Stop::kMaxSeconds: return "max-seconds";
    case Stop::kWinFound: return "win-found";
  }
  return "none";
}

// "1 command", "2 commands".
std::string Count(long n, std::string_view what) {
  // The plural is made by adding an "s", so `what` must be a noun that takes one. Zero is plural:
  // "0 commands".
  return std::to_string(n) + " " + std::string(what) + (n == 1 ? "" : "s");
}

// snprintf never writes past the buffer; a number too long for it would be cut short. Fixed(12.34,
// 1) gives "12.3".
std::string Fixed(double x, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, x);
  return buffer;
}

// Lines come in the game's code page and are converted here, so callers pass them unconverted.
// `between` is added as it is.
std::string Joined(const std::vector<std::string>& lines,
                   std::string_view between) {
  std::string out;
  for (const std::string& line : lines) {
    if (!out.empty()) out += between;
    out += tools::Utf8Of(line);
  }
  return out;
}

// A goal location of 0 stands for the end of a game, and only then are the endings listed.
std::string GoalText(const Solution& sol, const ReportContext& c) {
  int goal = c.options->goal.location;
  if (goal != 0) return "standing at " + c.names->Location(goal);
  std::string out = "the end of a game (NEW_GAME)";
  if (sol.endings.empty()) return out + ", which no location leads to";
  out += ", which ";
  for (std::size_t i = 0; i < sol.endings.size(); ++i) {
    // The last ending is joined with "and", the others with commas: unnamed endings 3, 5 and 9
    // give "location 3, location 5 and location 9 lead to".
    if (i > 0) out += i + 1 == sol.endings.size() ? " and " : ", ";
    out += c.names->Location(sol.endings[i]);
  }
  return out + (sol.endings.size() == 1 ? " leads to" : " lead to");
}

std::string ScriptText(const Script& s) {
  std::string how = s.game_chance ? "with the game's own chance"
                                  : "needing luck: the game's own chance "
                                    "does otherwise";
  return Count(s.commands, "command") + ", " + how;
}

// TextReport calls this only when the win has lines. A shortest win needs no account of how it was
// found; any other tells its length at each stage. Found in 40 commands, replayed in 45 and cut to
// 30, it reads "in 40 commands, played with the game's own chance in 45, shortened to 30".
std::string WinText(const Solution& sol) {
  const Script& w = sol.win;
  std::string out = "win: " + ScriptText(w);
  if (sol.shortest) {
    out += "; a shortest win (breadth first searched every shorter one)";
  } else {
    out += "; found with luck by " + sol.found_by + " in " +
           Count(sol.found_commands, "command");
    // `before` is the length the final script is compared with: that of the replay with the game's
    // own chance if there is one, else that of the win as found. "shortened" is said only when the
    // script is shorter than that.
    int before = sol.found_commands;
    if (sol.game_commands >= 0) {
      out += ", played with the game's own chance in " +
             std::to_string(sol.game_commands);
      before = sol.game_commands;
    }
    if (w.commands < before) {
      out += ", shortened to " + std::to_string(w.commands);
    }
    out += "; not proved shortest";
  }
  // A negative shortest_luck means there is no such length to tell. When the win is itself a
  // shortest one, the clause is left out.
  if (sol.shortest_luck >= 0 && !sol.shortest) {
    out += "; the shortest win, of " + Count(sol.shortest_luck, "command") +
           ", needs luck";
  }
  // Zero means that no length has been ruled out, so nothing is claimed.
  if (sol.no_win_within > 0) {
    out +=
        "; no win takes " + Count(sol.no_win_within, "command") + " or fewer";
  }
  return out + "\n";
}

// TextReport calls this only for an incomplete search. The bounds printed are those of the
// options, with the flag that sets each, so a reader can see which one to raise.
std::string Unsearched(const Solution& sol, const SolveOptions& o) {
  std::string out = "not searched whole: breadth first stopped at ";
  switch (sol.stop) {
    case Stop::kMaxStates:
      out +=
          "its bound of states (--max-states=" + std::to_string(o.max_states) +
          ")";
      break;
    case Stop::kMaxDepth:
      out += "its bound of depth (--max-depth=" + std::to_string(o.max_depth) +
             ")";
      break;
    case Stop::kMaxSeconds:
      out += "its share of the time (--max-seconds=" + Fixed(o.max_seconds, 0) +
             ")";
      break;
    case Stop::kWinFound:
      out += "the first win, as it does with --chance=game";
      break;
    case Stop::kComplete: out += "nothing"; break;
  }
  out += ", in depth " + std::to_string(sol.depth);
  const Candidates& c = sol.candidates;
  // The counts of candidates are left out when none was tried, rather than printed as a row of
  // zeros.
  if (c.tried > 0) {
    out += "; of " + std::to_string(c.tried) +
           " states that may be dead ends, " + std::to_string(c.proved) +
           " proved, " + std::to_string(c.refuted) + " refuted, " +
           std::to_string(c.undecided) + " undecided";
  }
  return out + "\n";
}

std::string DeadEndsText(const Solution& sol, const ReportContext& c) {
  std::string out;
  // An empty list is proof that there are no dead ends only if the search was complete. The two
  // texts keep that apart from a bounded search that merely found none.
  if (sol.dead_ends.empty()) {
    out = sol.complete ? "dead ends: none (every state was searched)\n"
                       : "dead ends: none found (not proved: the search is "
                         "bounded)\n";
    return out;
  }
  out =
      "dead ends: " + Count(static_cast<long>(sol.dead_ends.size()), "cause") +
      ", each proved: what follows it was searched whole without "
      "reaching the goal\n";
  for (const DeadEndGroup& g : sol.dead_ends) {
    // The group's locations are alternatives, so the last is joined with "or": "location 3,
    // location 5 or location 9".
    std::string where;
    for (std::size_t i = 0; i < g.locations.size(); ++i) {
      if (i > 0) where += i + 1 == g.locations.size() ? " or " : ", ";
      where += c.names->Location(g.locations[i]);
    }
    out += "  ";
    // A lost group makes the stronger claim, that the goal was within reach until this command.
    // Otherwise only the dead end after the command is proved, and the text has to say so.
    if (g.lost) {
      out += "after " + tools::Utf8Of(g.command) + " at " + where +
             " the goal can no longer be reached";
    } else {
      out += tools::Utf8Of(g.command) + " at " + where +
             " leads to a dead end (that the goal could be reached before "
             "it is not proved)";
    }
    if (g.by_chance) out += "; chance or an answer decides";
    out += "\n    script (" + ScriptText(g.script) +
           "): " + Joined(g.script.lines, " | ") + "\n";
  }
  return out;
}

// `name` turns a number into text, so one function serves locations, objects, messages and words.
// An empty list reads "none", which keeps the sentence around it whole.
std::string Listed(const std::vector<int>& numbers,
                   const std::function<std::string(int)>& name) {
  std::string out;
  for (int n : numbers) {
    if (!out.empty()) out += ", ";
    out += name(n);
  }
  return out.empty() ? "none" : out;
}

// Spelling::Word takes a place in words(), not a code, so the code is searched for first. Where
// several words share the code, the first is shown; a code no word has is shown as "code 12".
std::string WordName(int code, const ReportContext& c) {
  const auto& words = c.commands->words();
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].code == code) {
      return tools::Utf8Of(c.spelling->Word(static_cast<int>(i)));
    }
  }
  return "code " + std::to_string(code);
}

// Called only after a complete search, since "never" cannot be said of a cave searched in part.
// The lambdas hold `c` by reference and are used only within this call.
std::string UnusedText(const Unused& u, const ReportContext& c) {
  auto loc = [&](int n) { return c.names->Location(n); };
  auto obj = [&](int n) { return c.names->Object(n); };
  auto msg = [&](int n) { return c.names->Message(n); };
  auto word = [&](int n) { return WordName(n, c); };
  std::string out;
  out += "never reached: locations " + Listed(u.locations, loc) + "\n";
  out += "never changed: objects " + Listed(u.objects, obj) + "\n";
  out += "never spoken: messages " + Listed(u.messages, msg) + "\n";
  out += "never doing anything: words " + Listed(u.words, word) + "\n";
  // These lists are separate from the ones above: something can be reached or used in play and
  // still not be needed by a win.
  out += "no win needs: locations " + Listed(u.locations_to_win, loc) +
         "; objects " + Listed(u.objects_to_win, obj) + "; messages " +
         Listed(u.messages_to_win, msg) + "; words " +
         Listed(u.words_to_win, word) + "\n";
  return out;
}

std::string FiguresText(const Solution& sol) {
  // The guard avoids dividing by zero when no search time was measured; the rate is then printed
  // as 0. With 50000 states expanded in 2.5 seconds it is 20000.
  double rate = sol.search_seconds > 0
                    ? static_cast<double>(sol.expanded) / sol.search_seconds
                    : 0;
  std::string out = "figures: " + std::to_string(sol.states) +
                    " states found by breadth first (" +
                    std::to_string(sol.key_bytes) + " bytes each packed), " +
                    std::to_string(sol.expanded) + " expanded in " +
                    Fixed(sol.search_seconds, 1) + " s (" + Fixed(rate, 0) +
                    " a second), depth " + std::to_string(sol.depth);
  if (sol.width_states > 0) {
    out += "; " + std::to_string(sol.width_states) + " states by width";
  }
  // Megabytes are decimal here: 1500000 bytes print as "1.5 MB".
  out += "; " + Fixed(sol.seconds, 1) + " s in all, " +
         Fixed(static_cast<double>(sol.bytes) / 1e6, 1) + " MB\n";
  return out;
}

// JSON.
std::string Quoted(std::string_view s) {
  // The text must already be UTF-8: bytes from 0x20 up, other than the quote and the backslash,
  // are copied unchanged, so letters of several bytes come through whole.
  std::string out = "\"";
  for (char ch : s) {
    // Plain char may be signed, and a byte such as 0xC3 would then be negative and pass the test
    // for control characters below. The cast keeps it at 195.
    auto u = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (u < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
      out += buffer;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

// The solution's optional counts use a negative number for "no value", which becomes null. Zero
// stays a number, since a length of 0 is a real answer.
std::string OrNull(int n) { return n < 0 ? "null" : std::to_string(n); }

// A location missing from the map and one with an empty name both get a null name. The number is
// written in either case, so a reader can rely on it.
std::string JsonLocation(int loc, const CaveNames& names) {
  auto it = names.locations.find(loc);
  std::string name = it == names.locations.end() ? "" : it->second;
  return "{\"number\": " + std::to_string(loc) +
         ", \"name\": " + (name.empty() ? "null" : Quoted(name)) + "}";
}

std::string JsonLocations(const std::vector<int>& locations,
                          const CaveNames& names) {
  std::string list;
  for (int loc : locations) {
    if (!list.empty()) list += ", ";
    list += JsonLocation(loc, names);
  }
  return "[" + list + "]";
}

// Each line is converted before it is quoted, as Quoted copies high bytes unchanged and JSON text
// must be UTF-8.
std::string JsonScript(const Script& s) {
  std::string lines;
  for (const std::string& line : s.lines) {
    if (!lines.empty()) lines += ", ";
    lines += Quoted(tools::Utf8Of(line));
  }
  return "{\"commands\": " + std::to_string(s.commands) +
         ", \"game_chance\": " + (s.game_chance ? "true" : "false") +
         ", \"lines\": [" + lines + "]}";
}

std::string JsonNumbers(const std::vector<int>& v) {
  std::string out = "[";
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i > 0) out += ", ";
    out += std::to_string(v[i]);
  }
  return out + "]";
}

}  // namespace

// Which answer counts depends on the chance mode: with kAny a win by some luck is enough,
// otherwise the game's own chance has to win. Both reports and ExitStatus ask here, so they cannot
// disagree.
Answer Winnable(const Solution& sol, const SolveOptions& options) {
  return options.chance == ChanceMode::kAny ? sol.luck : sol.game_chance;
}

// The order of the tests matters. A dead end gives 1 even when the goal can be won and the search
// was complete. 0 needs a yes, a complete search and no dead ends; what is left gives 2, such as a
// win found by a search that was cut short.
int ExitStatus(const Solution& sol, const SolveOptions& options) {
  Answer winnable = Winnable(sol, options);
  if (winnable == Answer::kNo || !sol.dead_ends.empty()) return 1;
  if (winnable == Answer::kYes && sol.complete) return 0;
  return 2;
}

std::string TextReport(const Solution& sol, const ReportContext& c) {
  const SolveOptions& o = *c.options;
  std::string out = "cave: " + c.cave + "\n";
  out += "goal: " + GoalText(sol, c) + "\n";
  out += std::string("winnable: ") + Said(Winnable(sol, o));
  // With any chance allowed, the single word above hides three different answers, so each is spelt
  // out. With the game's own chance there is only one to give.
  if (o.chance == ChanceMode::kAny) {
    out += std::string(" (some luck wins: ") + Said(sol.luck) +
           "; the game's own chance wins: " + Said(sol.game_chance) +
           "; a strategy wins whatever chance does: " + Said(sol.strategy);
    // A negative count means there is no bound on the strategy's length to print.
    if (sol.strategy_commands >= 0) {
      out += ", within " + Count(sol.strategy_commands, "command");
    }
    out += ")";
  } else {
    out += " (with the game's own chance)";
  }
  out += "\n";
  // The script's lines decide whether there is a win to show. Without one, a length already ruled
  // out is still worth telling; with neither, no line is printed.
  if (!sol.win.lines.empty()) {
    out += WinText(sol);
    out += "script: " + Joined(sol.win.lines, " | ") + "\n";
  } else if (sol.no_win_within > 0) {
    out += "win: none found; none takes " +
           Count(sol.no_win_within, "command") + " or fewer\n";
  }
  out += DeadEndsText(sol, c);
  // What is unused can only be told after a complete search; otherwise this place tells why the
  // search stopped.
  if (sol.complete) {
    out += UnusedText(sol.unused, c);
  } else {
    out += Unsearched(sol, o);
  }
  out += FiguresText(sol);
  return out;
}

// The JSON is put together by hand. Where a value is written in branches, the line is left open
// and the next key begins with the comma, so a new key must keep to that pattern. Free text has to
// go through Quoted; only fixed words and numbers are written directly.
std::string JsonReport(const Solution& sol, const ReportContext& c) {
  const SolveOptions& o = *c.options;
  std::ostringstream j;
  j << "{\n  \"cave\": " << Quoted(c.cave) << ",\n";
  j << "  \"chance\": \"" << (o.chance == ChanceMode::kAny ? "any" : "game")
    << "\",\n";
  j << "  \"goal\": ";
  // The goal has one of two shapes, told apart by the key: "location" for a place, or "new_game"
  // with the endings that lead there.
  if (o.goal.location != 0) {
    j << "{\"location\": " << JsonLocation(o.goal.location, *c.names) << "}";
  } else {
    j << "{\"new_game\": true, \"endings\": "
      << JsonLocations(sol.endings, *c.names) << "}";
  }
  j << ",\n  \"winnable\": \"" << Said(Winnable(sol, o)) << "\",\n";
  j << "  \"luck\": \"" << Said(sol.luck) << "\",\n";
  j << "  \"game_chance\": \"" << Said(sol.game_chance) << "\",\n";
  j << "  \"strategy\": \"" << Said(sol.strategy) << "\",\n";
  j << "  \"strategy_commands\": " << OrNull(sol.strategy_commands) << ",\n";
  j << "  \"win\": ";
  // A missing win is null, not an object with an empty script, so a reader needs to test only one
  // thing.
  if (sol.win.lines.empty()) {
    j << "null";
  } else {
    j << "{\"script\": " << JsonScript(sol.win)
      << ", \"shortest\": " << (sol.shortest ? "true" : "false")
      << ", \"found_by\": " << Quoted(sol.found_by)
      << ", \"found_commands\": " << sol.found_commands
      << ", \"game_commands\": " << OrNull(sol.game_commands) << "}";
  }
  j << ",\n  \"shortest_luck\": " << OrNull(sol.shortest_luck) << ",\n";
  j << "  \"no_win_within\": " << sol.no_win_within << ",\n";
  j << "  \"dead_ends\": [";
  for (std::size_t i = 0; i < sol.dead_ends.size(); ++i) {
    const DeadEndGroup& g = sol.dead_ends[i];
    // The comma goes before each group but the first, as JSON allows none after the last. The
    // closing bracket gets a line of its own only if there were groups, so an empty list is
    // written as [].
    j << (i > 0 ? "," : "")
      << "\n    {\"command\": " << Quoted(tools::Utf8Of(g.command))
      << ", \"location\": " << JsonLocation(g.location, *c.names)
      << ", \"locations\": " << JsonLocations(g.locations, *c.names)
      << ", \"lost\": " << (g.lost ? "true" : "false")
      << ", \"by_chance\": " << (g.by_chance ? "true" : "false")
      << ", \"moves\": " << g.count << ", \"closure\": " << g.closure
      << ", \"script\": " << JsonScript(g.script) << "}";
  }
  j << (sol.dead_ends.empty() ? "" : "\n  ") << "],\n";
  j << "  \"states_dead\": " << sol.states_dead << ",\n";
  const Candidates& cand = sol.candidates;
  j << "  \"candidates\": {\"tried\": " << cand.tried
    << ", \"proved\": " << cand.proved << ", \"refuted\": " << cand.refuted
    << ", \"undecided\": " << cand.undecided << "},\n";
  j << "  \"complete\": " << (sol.complete ? "true" : "false") << ",\n";
  j << "  \"stopped_by\": \"" << StopName(sol.stop) << "\",\n";
  j << "  \"never_used\": ";
  // Null keeps "not known" apart from lists that are empty because nothing is unused.
  if (!sol.complete) {
    j << "null";
  } else {
    const Unused& u = sol.unused;
    j << "{\"locations\": " << JsonNumbers(u.locations)
      << ", \"objects\": " << JsonNumbers(u.objects)
      << ", \"messages\": " << JsonNumbers(u.messages)
      << ", \"words\": " << JsonNumbers(u.words)
      << ", \"locations_to_win\": " << JsonNumbers(u.locations_to_win)
      << ", \"objects_to_win\": " << JsonNumbers(u.objects_to_win)
      << ", \"messages_to_win\": " << JsonNumbers(u.messages_to_win)
      << ", \"words_to_win\": " << JsonNumbers(u.words_to_win) << "}";
  }
  // Times have three decimals here and one in the text report. The final braces close first the
  // figures and then the whole object.
  j << ",\n  \"figures\": {\"states\": " << sol.states
    << ", \"expanded\": " << sol.expanded
    << ", \"width_states\": " << sol.width_states
    << ", \"depth\": " << sol.depth << ", \"key_bytes\": " << sol.key_bytes
    << ", \"bytes\": " << sol.bytes
    << ", \"search_seconds\": " << Fixed(sol.search_seconds, 3)
    << ", \"seconds\": " << Fixed(sol.seconds, 3) << "}\n}\n";
  return j.str();
}

}  // namespace cueva::solve
