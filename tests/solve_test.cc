// SPDX-License-Identifier: MIT
// cueva-solve as an author runs it: small caves whose answers are known (a
// winnable one, one whose OPENER lies behind its own BARRIER, a pit, one
// that only luck wins, a goal named), each exit status, the script written
// and played to the ending by cueva-replay, the JSON report, a bound said
// plainly, its refusals; then the shipped cave with a pit added, and with
// its key behind its own gate, and the skeleton of cueva-build --new.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/child_process.h"
#include "tests/walkthrough.h"
#include "tools/lib/temp_dir.h"

namespace cueva::e2e {
namespace {

namespace fs = std::filesystem;

// A working directory of the solver's tests, removed with all it holds.
class SolveDir {
 public:
  SolveDir() : temp_("cueva-solve-test") {}
  void Write(const std::string& name, const std::string& bytes) const {
    WriteFile(temp_.path() / name, bytes);
  }
  std::string Read(const std::string& name) const {
    return ReadFile(temp_.path() / name);
  }
  bool Has(const std::string& name) const {
    return fs::exists(temp_.path() / name);
  }
  Played Run(const std::string& program, std::vector<std::string> args) const {
    ChildOptions options;
    options.program = program;
    options.args = std::move(args);
    options.directory = temp_.path().string();
    options.timeout = std::chrono::seconds(120);
    return RunToEnd(std::move(options));
  }
  // cueva-solve on two threads.
  Played Solve(std::vector<std::string> args) const {
    args.insert(args.begin(), "--threads=2");
    return Run(CUEVA_SOLVE_BINARY, std::move(args));
  }

 private:
  TempDir temp_;
};

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The words and the ending every small cave has.
constexpr char kCommon[] =
    "message INSTRUCTIONS_QUESTION: ¿Instrucciones?\n"
    "vocabulary\n"
    "  motion N: NORTE N\n"
    "  motion S: SUR S\n"
    "  motion E: ESTE E\n"
    "  motion O: OESTE O\n"
    "  motion AB = 30: ABAJO\n"
    "  object llave: LLAVE\n"
    "  object reja: REJA\n"
    "  verb TAKE: COGER\n"
    "  verb OPEN: ABRIR\n"
    "object llave = OPENER\n"
    "  text: Hay una llave.\n"
    "object reja = BARRIER\n"
    "  state 0: La reja está cerrada.\n"
    "  state 1: La reja está abierta.\n"
    "location salida = 79\n"
    "  long: Sales al sol.\n"
    "  ANY -> NEW_GAME\n";

// Two commands north from the entrance to the ending.
const std::string kWinnable = std::string(kCommon) +
                              "location entrada = 1\n"
                              "  long: Estás en la entrada.\n"
                              "  N -> pasillo\n"
                              "location pasillo = 2\n"
                              "  long: Estás en un pasillo.\n"
                              "  S -> entrada\n"
                              "  N -> salida\n";

// The barrier at 8 leads on to 9 and the ending while it is open; opening
// it needs the key, which lies at 3: at the entrance's east, or behind the
// barrier.
std::string Barrier(bool key_behind) {
  std::string cave = std::string(kCommon) +
                     "location entrada = 1\n"
                     "  long: Estás en la entrada.\n"
                     "  N -> puerta\n";
  if (!key_behind) cave += "  E -> cabana\n";
  cave +=
      "location puerta = 8\n"
      "  long: Estás ante una reja.\n"
      "  N -> BARRIER_23_9\n"
      "  S -> entrada\n"
      "location golpe = 23\n"
      "  long: Te das contra la reja.\n"
      "  ANY -> puerta\n"
      "location dentro = 9\n"
      "  long: Estás tras la reja.\n"
      "  S -> BARRIER_9_8\n"
      "  N -> salida\n";
  if (key_behind) cave += "  E -> cabana\n";
  cave +=
      "location cabana = 3\n"
      "  long: Estás en una cabaña.\n";
  cave += key_behind ? "  O -> dentro\n" : "  O -> entrada\n";
  return cave;
}

TEST(Solve, WinnableCaveWinsAndItsScriptPlaysToTheEnding) {
  SolveDir dir;
  dir.Write("cueva.cave", kWinnable);
  Played run = dir.Solve({"cueva.cave", "--script=win.txt"});
  EXPECT_TRUE(ExitedWith(run.ending, 0)) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(Has(run.out,
                  "winnable: yes (some luck wins: yes; the game's own "
                  "chance wins: yes; a strategy wins whatever chance "
                  "does: yes, within 2 commands)\n"))
      << run.out;
  EXPECT_TRUE(Has(run.out,
                  "win: 2 commands, with the game's own chance; a "
                  "shortest win"))
      << run.out;
  EXPECT_TRUE(Has(run.out, "dead ends: none (every state was searched)\n"));
  // The pause answers, the instructions declined, and the last pause
  // answered so that the game ends there.
  EXPECT_EQ(dir.Read("win.txt"), "go\nNO\nNORTE\nNORTE\nfin\n");
  Played replay = dir.Run(CUEVA_REPLAY_BINARY, {"cueva.cave", "win.txt"});
  EXPECT_TRUE(ExitedWith(replay.ending, 0));
  EXPECT_EQ(replay.err, "");
  EXPECT_TRUE(Has(replay.out, "SALES AL SOL."));
  EXPECT_TRUE(replay.out.ends_with("fin\nSTOP\n")) << replay.out;
}

// The same answers in JSON: the fields in their order, and some values.
TEST(Solve, JsonReportHasEveryField) {
  SolveDir dir;
  dir.Write("cueva.cave", kWinnable);
  Played run = dir.Solve({"--json", "cueva.cave"});
  EXPECT_TRUE(ExitedWith(run.ending, 0));
  std::vector<std::string> fields;
  std::regex field("^  \"([a-z_]+)\":");
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_search(line, m, field)) fields.push_back(m[1]);
  }
  EXPECT_EQ(fields,
            (std::vector<std::string>{
                "cave", "chance", "goal", "winnable", "luck", "game_chance",
                "strategy", "strategy_commands", "win", "shortest_luck",
                "no_win_within", "dead_ends", "states_dead", "candidates",
                "complete", "stopped_by", "never_used", "figures"}));
  EXPECT_TRUE(run.out.starts_with("{\n") && run.out.ends_with("}\n"));
  EXPECT_TRUE(Has(run.out,
                  "\"lines\": [\"go\", \"NO\", \"NORTE\", \"NORTE\", "
                  "\"fin\"]"))
      << run.out;
  EXPECT_TRUE(Has(run.out, "\"complete\": true,"));
  EXPECT_TRUE(Has(run.out, "\"dead_ends\": [],"));
  EXPECT_TRUE(Has(run.out,
                  "\"goal\": {\"new_game\": true, \"endings\": "
                  "[{\"number\": 79, \"name\": \"salida\"}]}"));
}

TEST(Solve, OpenerBehindItsBarrierIsNotWinnable) {
  for (bool behind : {false, true}) {
    SCOPED_TRACE(behind ? "behind" : "outside");
    SolveDir dir;
    dir.Write("cueva.cave", Barrier(behind));
    Played run = dir.Solve({"cueva.cave", "--script=win.txt"});
    EXPECT_TRUE(ExitedWith(run.ending, behind ? 1 : 0)) << run.out << run.err;
    EXPECT_TRUE(Has(run.out, behind ? "winnable: no" : "winnable: yes"))
        << run.out;
    EXPECT_EQ(dir.Has("win.txt"), !behind);
    if (behind) {
      EXPECT_EQ(run.err, "cueva-solve: no win found: win.txt is not written\n");
      // Nothing wins, so no command lost the game.
      EXPECT_TRUE(Has(run.out, "dead ends: none"));
    } else {
      // East for the key, then the barrier's word before its verb opens
      // it from afar, and on through it.
      EXPECT_EQ(dir.Read("win.txt"),
                "go\nNO\nESTE\nREJA ABRIR\nOESTE\nNORTE\nNORTE\nNORTE\nfin\n");
    }
  }
}

// A pit that one motion enters from the entrance: the dead end, with the
// command that lost the game and the script that enters it.
TEST(Solve, PitIsADeadEnd) {
  SolveDir dir;
  dir.Write("cueva.cave", kWinnable +
                              "  AB -> pozo\n"
                              "location pozo\n"
                              "  long: Caes a un pozo.\n");
  Played run = dir.Solve({"cueva.cave"});
  EXPECT_TRUE(ExitedWith(run.ending, 1)) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, "winnable: yes"));
  EXPECT_TRUE(Has(run.out,
                  "dead ends: 1 cause, each proved: what follows it was "
                  "searched whole without reaching the goal\n"
                  "  after ABAJO at pasillo (2) the goal can no longer be "
                  "reached\n"
                  "    script (2 commands, with the game's own chance): go | "
                  "NO | NORTE | ABAJO\n"))
      << run.out;
}

// Computed destination 300 leads by chance to 5, which leads on to the
// ending, or to 6, which leads back: luck wins, no strategy does.
TEST(Solve, OnlyLuckWins) {
  SolveDir dir;
  dir.Write("cueva.cave", std::string(kCommon) +
                              "location entrada = 1\n"
                              "  long: Estás en la entrada.\n"
                              "  N -> CHANCE_5_6\n"
                              "location claro = 5\n"
                              "  long: Estás en un claro.\n"
                              "  N -> salida\n"
                              "location zarzal = 6\n"
                              "  long: Estás en un zarzal.\n"
                              "  S -> entrada\n");
  Played run = dir.Solve({"cueva.cave"});
  EXPECT_TRUE(ExitedWith(run.ending, 0)) << run.out << run.err;
  EXPECT_TRUE(Has(run.out,
                  "winnable: yes (some luck wins: yes; the game's "
                  "own chance wins: yes; a strategy wins whatever "
                  "chance does: no)\n"))
      << run.out;
}

// The same chance with its outcomes swapped: the game's own first draw
// leads back, so the shortest win needs luck.  Both ways of chance give the
// script that wins with the game's own chance, a command longer (a command
// that changes nothing lets the game draw again), and cueva-replay plays it
// to the ending.
TEST(Solve, ScriptWinsWithTheGamesOwnChance) {
  SolveDir dir;
  dir.Write("cueva.cave", std::string(kCommon) +
                              "location entrada = 1\n"
                              "  long: Estás en la entrada.\n"
                              "  N -> CHANCE_5_6\n"
                              "location zarzal = 5\n"
                              "  long: Estás en un zarzal.\n"
                              "  S -> entrada\n"
                              "location claro = 6\n"
                              "  long: Estás en un claro.\n"
                              "  N -> salida\n");
  struct Case {
    std::string chance;
    int status;
    std::string win;
  } cases[] = {
      {"--chance=any", 0,
       "win: 3 commands, with the game's own chance; found with luck by "
       "breadth first in 2 commands, played with the game's own chance in 3; "
       "not proved shortest; the shortest win, of 2 commands, needs luck\n"},
      // Breadth first ends at its first win, so no dead end is denied.
      {"--chance=game", 2,
       "win: 3 commands, with the game's own chance; a shortest win "
       "(breadth first searched every shorter one)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chance);
    Played run = dir.Solve({"cueva.cave", c.chance, "--script=win.txt"});
    EXPECT_TRUE(ExitedWith(run.ending, c.status)) << run.out << run.err;
    EXPECT_TRUE(Has(run.out, c.win)) << run.out;
    std::string script = dir.Read("win.txt");
    EXPECT_EQ(std::count(script.begin(), script.end(), '\n'), 6) << script;
    EXPECT_TRUE(script.ends_with("NORTE\nNORTE\nfin\n")) << script;
    Played replay = dir.Run(CUEVA_REPLAY_BINARY, {"cueva.cave", "win.txt"});
    EXPECT_TRUE(ExitedWith(replay.ending, 0));
    EXPECT_TRUE(Has(replay.out, "SALES AL SOL.")) << replay.out;
    EXPECT_TRUE(replay.out.ends_with("fin\nSTOP\n")) << replay.out;
  }
}

// A cave whose ending starts no new game: no goal by default, said so; the
// goal named by the source's name of the location, or by its number.
TEST(Solve, GoalNamed) {
  SolveDir dir;
  dir.Write("cueva.cave", std::string(kCommon) +
                              "location entrada = 1\n"
                              "  long: Estás en la entrada.\n"
                              "  N -> cumbre\n"
                              "location cumbre = 2\n"
                              "  long: Estás en la cumbre.\n"
                              "  S -> entrada\n");
  // salida (79) of kCommon is there, but no passage leads to it.
  Played none = dir.Solve({"cueva.cave"});
  EXPECT_TRUE(ExitedWith(none.ending, 1));
  EXPECT_TRUE(Has(none.out, "winnable: no"));
  for (std::string goal : {"--goal=cumbre", "--goal=2"}) {
    SCOPED_TRACE(goal);
    Played run = dir.Solve({"cueva.cave", goal, "--script=win.txt"});
    EXPECT_TRUE(ExitedWith(run.ending, 0)) << run.out << run.err;
    EXPECT_TRUE(Has(run.out, "goal: standing at cumbre (2)\n"));
    EXPECT_EQ(dir.Read("win.txt"), "go\nNO\nNORTE\n");
  }
  Played unknown = dir.Solve({"cueva.cave", "--goal=cima"});
  EXPECT_TRUE(ExitedWith(unknown.ending, 2));
  EXPECT_EQ(unknown.err,
            "cueva-solve: --goal=cima: no location of that name or number\n");
}

// Where two locations lead to the end of a game, the warning names both.
TEST(Solve, TwoEndingsAreNamed) {
  SolveDir dir;
  std::string cave =
      kWinnable + "location sima = 21\n  long: Caes.\n" + "  ANY -> NEW_GAME\n";
  cave.replace(cave.find("  N -> pasillo\n"), 15,
               "  N -> pasillo\n  AB -> sima\n");
  dir.Write("cueva.cave", cave);
  Played run = dir.Solve({"cueva.cave"});
  EXPECT_TRUE(ExitedWith(run.ending, 0)) << run.out << run.err;
  EXPECT_EQ(run.err,
            "cueva-solve: warning: 2 locations lead to NEW_GAME, the goal: "
            "sima (21) and salida (79); reaching any of them wins, a death "
            "that starts a new game too: name the ending with "
            "--goal=LOCATION\n");
  // The fall wins first.
  EXPECT_TRUE(Has(run.out, "script: go | NO | ABAJO | fin\n")) << run.out;
  Played named = dir.Solve({"cueva.cave", "--goal=salida"});
  EXPECT_EQ(named.err, "");
  EXPECT_TRUE(Has(named.out, "script: go | NO | NORTE | NORTE | fin\n"))
      << named.out;
}

// Where no location leads to the end of a game, the warning says so and
// asks for the goal.
TEST(Solve, NoEndingIsSaid) {
  SolveDir dir;
  std::string cave = kWinnable;
  cave.replace(cave.find("  ANY -> NEW_GAME\n"), 17, "  S -> pasillo\n");
  dir.Write("cueva.cave", cave);
  Played run = dir.Solve({"cueva.cave"});
  EXPECT_TRUE(ExitedWith(run.ending, 1)) << run.out << run.err;
  EXPECT_EQ(run.err,
            "cueva-solve: warning: no location leads to NEW_GAME, the goal: "
            "name the location that ends the cave with --goal=LOCATION\n");
  EXPECT_TRUE(Has(run.out, "winnable: no")) << run.out;
}

// A bound stops the search before it answers: the status is 2, the bound
// is named, a win found is given but not as a shortest one, and neither a
// lost game nor the absence of dead ends is claimed beyond what was searched.
TEST(Solve, BoundIsSaid) {
  struct Case {
    std::string cave;
    std::string bound;
    std::string winnable, win, stop;
  } cases[] = {
      {kWinnable, "--max-depth=1", "winnable: yes",
       "not proved shortest; no win takes 1 command or fewer\n",
       "not searched whole: breadth first stopped at its bound of depth "
       "(--max-depth=1)"},
      // The key behind its own barrier: not winnable, but three states do
      // not prove it; they were all expanded, so no win takes two commands.
      {Barrier(true), "--max-states=3", "winnable: unknown",
       "win: none found; none takes 2 commands or fewer\n",
       "not searched whole: breadth first stopped at its bound of states "
       "(--max-states=3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bound);
    SolveDir dir;
    dir.Write("cueva.cave", c.cave);
    Played run = dir.Solve({"cueva.cave", c.bound});
    EXPECT_TRUE(ExitedWith(run.ending, 2)) << run.out << run.err;
    EXPECT_TRUE(Has(run.out, c.winnable)) << run.out;
    EXPECT_TRUE(Has(run.out, c.win)) << run.out;
    EXPECT_TRUE(Has(run.out,
                    "dead ends: none found (not proved: the search is "
                    "bounded)\n"))
        << run.out;
    EXPECT_TRUE(Has(run.out, c.stop)) << run.out;
    EXPECT_FALSE(Has(run.out, "never reached")) << run.out;
  }
}

TEST(Solve, RefusesWhatItCannotDo) {
  SolveDir dir;
  dir.Write("cueva.cave", kWinnable);
  dir.Write("mala.cave", "location entrada = 1\n  N -> entrada\n");
  auto refusal = [](const std::string& what) {
    return "cueva-solve: " + what +
           "\nTry 'cueva-solve --help' for more information.\n";
  };
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{}, 2, refusal("missing CAVE")},
      {{"cueva.cave", "cueva.cave"}, 2, refusal("extra operand 'cueva.cave'")},
      {{"--chance=some", "cueva.cave"},
       2,
       refusal("invalid argument 'some' for '--chance' (any or game)")},
      {{"--max-seconds=0", "cueva.cave"},
       2,
       refusal("invalid argument '0' for '--max-seconds' (a number above 0)")},
      {{"--threads=x", "cueva.cave"},
       2,
       refusal("invalid argument 'x' for '--threads' (a whole number from "
               "1)")},
      {{"nada.cave"},
       2,
       "nada.cave: error: cannot be read: No such file or "
       "directory\n"},
      {{"mala.cave"},
       2,
       "mala.cave:2:3: error: no motion named N: the vocabulary declares "
       "motions (motion N: WORDS)\n"},
      // The script never goes over the cave.
      {{"cueva.cave", "--script=cueva.cave"},
       2,
       "cueva.cave: error: cannot be written: it is also the input "
       "cueva.cave\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "" : c.args[0]);
    Played run = dir.Run(CUEVA_SOLVE_BINARY, c.args);
    EXPECT_TRUE(ExitedWith(run.ending, c.status));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
  EXPECT_EQ(dir.Read("cueva.cave"), kWinnable);
  Played help = dir.Run(CUEVA_SOLVE_BINARY, {"--help"});
  EXPECT_TRUE(ExitedWith(help.ending, 0));
  EXPECT_TRUE(help.out.starts_with("Usage: cueva-solve [OPTION]... CAVE\n"));
}

// The shipped cave, its source changed in one place, searched with the
// ending as the goal.
std::string Shipped() {
  std::ifstream in(fs::path(CUEVA_CAVE).parent_path() / "cueva.cave",
                   std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Replaced(std::string text, const std::string& from,
                     const std::string& to) {
  std::size_t at = text.find(from);
  if (at == std::string::npos) {
    ADD_FAILURE() << "the shipped cave no longer holds: " << from;
    return text;
  }
  return text.replace(at, from.size(), to);
}

// A pit below the crossroads where every game begins: reported as a dead
// end, with the command that lost the game and the script that enters it.
TEST(Solve, PitInTheShippedCave) {
#ifdef CUEVA_SANITIZE
  GTEST_SKIP() << "the win of the shipped cave takes a sanitizer build "
                  "longer than the ten seconds it is given here";
#endif
  SolveDir dir;
  dir.Write("pozo.cave",
            Replaced(Shipped(), "location cruce = 1\n",
                     "location cruce = 1\n  AB -> pozo\n") +
                "\nlocation pozo\n  long: Caes a un pozo sin salida.\n");
  Played run = dir.Solve(
      {"pozo.cave", "--goal=cima", "--max-depth=2", "--max-seconds=10"});
  EXPECT_TRUE(ExitedWith(run.ending, 1)) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, "winnable: yes")) << run.out;
  EXPECT_TRUE(Has(run.out,
                  "  after ABAJO at cruce (1) the goal can no "
                  "longer be reached\n"
                  "    script (1 command, with the game's own "
                  "chance): go | NO | ABAJO\n"))
      << run.out;
}

// The house of the miller, where the crank that opens the gate lies, moved
// behind the gate: nothing else is reachable that could open it.
TEST(Solve, KeyBehindItsGateInTheShippedCave) {
  SolveDir dir;
  std::string cave = Shipped();
  cave = Replaced(cave, "  E NE CASA -> casa\n", "");
  cave = Replaced(cave, "  E EN CASA -> casa\n", "");
  cave = Replaced(cave, "  O SA -> molino\n  S SO -> cruce\n",
                  "  O SA -> tras_compuerta\n");
  cave = Replaced(cave, "  N EN -> claraboya\n",
                  "  N EN -> claraboya\n  E -> casa\n");
  dir.Write("cueva.cave", cave);
  Played run = dir.Solve({"cueva.cave", "--goal=cima"});
  EXPECT_TRUE(ExitedWith(run.ending, 1)) << run.out << run.err;
  EXPECT_TRUE(Has(run.out,
                  "winnable: no (some luck wins: no; the game's own "
                  "chance wins: no; a strategy wins whatever chance "
                  "does: no)\n"))
      << run.out;
  EXPECT_TRUE(Has(run.out, "never reached: locations"));
}

// The skeleton of cueva-build --new: a shortest win, which cueva-replay
// plays to its ending, and no dead end found.  Its dwarves and its lamp
// make more states than a short search goes through, and it says so.
TEST(Solve, SkeletonSolvesClean) {
  SolveDir dir;
  Played made = dir.Run(CUEVA_BUILD_BINARY, {"--new", "micueva"});
  ASSERT_TRUE(ExitedWith(made.ending, 0)) << made.err;
  Played run =
      dir.Solve({"micueva/cueva.cave", "--max-seconds=4", "--script=win.txt"});
  EXPECT_TRUE(ExitedWith(run.ending, 2)) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(Has(run.out, "a shortest win")) << run.out;
  EXPECT_TRUE(Has(run.out, "dead ends: none found")) << run.out;
  Played replay =
      dir.Run(CUEVA_REPLAY_BINARY, {"micueva/cueva.cave", "win.txt"});
  EXPECT_TRUE(ExitedWith(replay.ending, 0));
  EXPECT_EQ(replay.err, "");
  EXPECT_TRUE(replay.out.ends_with("fin\nSTOP\n")) << replay.out;
}

}  // namespace
}  // namespace cueva::e2e
