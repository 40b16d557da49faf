// SPDX-License-Identifier: MIT
// The tables that only running the engine can tell, held to the handlers:
// every message a handler speaks is in kEngineMessages under that handler's
// point, every line of the table is spoken by some run, and likewise every
// state a verb sets is in kStateChanges.  The runs are a sweep of every word
// of the test cave and every verb with every object, at a few locations and
// in a few states of the world, and the cases that need a draw of chance, a
// dwarf or more than one line.

#include "engine/messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/gruf4-31.h"
#include "testing/test_util.h"
#include "world/tables.h"

namespace cueva {
namespace {

using testing::Carry;
using testing::SmallCave;

// The test cave with the travel the runs use: from each location of the
// sweep, motion 2 leads to dark location 41 and every other motion finds no
// entry; 33 and 34 lead to each other; 42 leads to computed destination 311;
// 50 has no entries at all.
constexpr int kSweepLocations[] = {1, 3, 8, 9, 13, 17, 19, 40};
constexpr int kNoEntries = 50;
constexpr int kToPassage = 42;

const Database& LoadedCave() {
  static const std::unique_ptr<Database> db = [] {
    SmallCave cave;
    for (int loc : kSweepLocations) cave.Travel(loc, 41, {2});
    cave.Travel(33, 34, {2}).Travel(34, 33, {3});
    cave.Travel(kToPassage, 311, {2});
    testing::GameAt at(cave.str(), "");
    return std::make_unique<Database>(at.game().db);
  }();
  return *db;
}

// A message spoken, and the point whose handler spoke it.
using Said = std::pair<int, Point>;
// An object whose state went from 0 to 1, and the verb of the command.
using Changed = std::pair<int, int>;

struct Noted {
  std::set<Said> said;
  std::set<Changed> changed;
};

// One run of the engine on a fresh game of the loaded cave: a state of the
// world, a point to start from and the input; `verb` is the verb of its one
// command, 0 for none, -1 when the run is not one command.
struct Case {
  std::string name;
  int here;
  std::function<void(Game&)> setup;
  Point from;
  std::string input;
  int verb = -1;
  int burn = 0;  // values drawn from the chance source before the run
};

// The messages printed since `*seen`: the cave's message n reads "M<n>".
std::vector<int> NewMessages(const std::string& out, std::size_t* seen) {
  std::vector<int> messages;
  std::istringstream lines(out.substr(*seen));
  for (std::string line; std::getline(lines, line);) {
    if (line.size() < 2 || line[0] != 'M') continue;
    if (line.find_first_not_of("0123456789", 1) != std::string::npos) continue;
    messages.push_back(std::stoi(line.substr(1)));
  }
  *seen = out.size();
  return messages;
}

// Runs `run` step by step, noting who speaks what.  SPEAK_DEFAULT speaks
// the reply that the point before it chose, and counts for that point; the
// verb's default reply (jspkt) is not in the table and is not noted.
void Play(const Case& run, Noted& noted) {
  SCOPED_TRACE(run.name);
  FakePlatform platform;
  platform.stdin_bytes = run.input;
  platform.stdin_terminal = true;
  RecordIo io(platform);
  io.ConnectStandardUnits();
  auto g = std::make_unique<Game>(io);
  g->db = LoadedCave();
  newgame(g->w);
  g->here = g->dest = run.here;
  if (run.setup) run.setup(*g);
  for (int i = 0; i < run.burn; ++i) g->chance.ran();
  World before = g->w;

  std::size_t seen = 0;
  Point p = run.from;
  Point chose = p;
  auto note = [&] {
    platform.Flush(Sink::kStdout);
    bool tail = p == Point::SPEAK_DEFAULT;
    for (int m : NewMessages(platform.out, &seen)) {
      if (tail && m == jspkt(g->verbnum)) continue;
      noted.said.insert({m, tail ? chose : p});
    }
  };
  try {
    for (int steps = 0; steps < 1000; ++steps) {
      Point next = Step(*g, p);
      note();
      chose = p;
      p = next;
    }
    ADD_FAILURE() << "the run did not end";
  } catch (const ProcessEnded&) {
    note();
  }
  if (run.verb < 0) return;
  for (int obj = 1; obj <= kObjects; ++obj) {
    if (before.objstate[obj] == 0 && g->w.objstate[obj] == 1) {
      noted.changed.insert({obj, run.verb});
    }
  }
}

// The world states of the sweep.
void CarryAll(World& w) {
  for (int obj = 1; obj <= SmallCave::kObjectWords; ++obj) {
    if (obj != CRITTER && ifixt[obj] == 0 && iplt[obj] != 0) Carry(w, obj);
  }
}
void AllInState1(World& w) {
  for (int obj = 1; obj <= SmallCave::kObjectWords; ++obj) w.objstate[obj] = 1;
}
const std::function<void(World&)> kStates[] = {[](World&) {}, CarryAll,
                                               AllInState1,
                                               [](World& w) {
                                                 CarryAll(w);
                                                 AllInState1(w);
                                               }};

std::string G(int motion) { return testing::Numbered("G", motion); }
std::string OB(int object) { return testing::Numbered("OB", object); }
std::string V(int verb) { return testing::Numbered("V", verb); }

// One command each, from NEW_COMMAND, at each location of the sweep in each
// state: every word alone; every verb with every object at hand (the others
// only get "not here", but BARRIER's word may move the player), and
// named before every object, which reaches the verb's handler wherever the
// object is; and verb 1 with every motion.
std::vector<Case> Sweep() {
  std::vector<Case> runs;
  for (int loc : kSweepLocations) {
    for (std::size_t s = 0; s < std::size(kStates); ++s) {
      World w;
      newgame(w);
      kStates[s](w);
      auto add = [&](const std::string& command, int verb) {
        runs.push_back({command + " in state " + std::to_string(s) + " at " +
                            std::to_string(loc),
                        loc, [&state = kStates[s]](Game& g) { state(g.w); },
                        Point::NEW_COMMAND, command + "\n", verb});
      };
      for (int m : SmallCave::kMotions) add(G(m), 0);
      for (int m : SmallCave::kMotions) add(V(1) + " " + G(m), 1);
      for (int obj = 1; obj <= SmallCave::kObjectWords; ++obj) add(OB(obj), 0);
      for (int v = 0; v <= 17; ++v) {
        add(V(v), v);
        for (int obj = 1; obj <= SmallCave::kObjectWords; ++obj) {
          if (AtHand(w, obj, loc) || obj == BARRIER) {
            add(V(v) + " " + OB(obj), v);
          }
          if (s == 0) add(OB(obj) + " " + V(v), v);
        }
      }
    }
  }
  return runs;
}

std::string Lines(const std::string& line, int times) {
  return testing::Repeat(line + "\n", times);
}

// The runs that need more than one command of a sweep.
std::vector<Case> Cases() {
  auto dwarf_with_player = [](int dwarves) {
    return [dwarves](Game& g) {
      g.w.dwphase = 10;
      for (int d = 1; d <= dwarves; ++d) {
        g.w.dwseen[d] = 1;
        g.w.dwnow[d] = g.w.dwlast[d] = g.here;
      }
    };
  };
  std::vector<Case> runs = {
      {"instructions", 1, nullptr, Point::GAME_START, "go\nsi\n"},
      {"west", 3, nullptr, Point::NEW_COMMAND, Lines("WEST", 10)},
      {"enter stream", 3, nullptr, Point::NEW_COMMAND, "ENTER STREAM\n"},
      {"unusable", 3, nullptr, Point::NEW_COMMAND, Lines("ZUFRO", 16)},
      {"scarer named", 11, nullptr, Point::NEW_COMMAND,
       "OB5 ZUFRO\n" + Lines("ZUFRO", 3)},
      {"to and from 33", 33, nullptr, Point::NEW_COMMAND, Lines("G2\nG3", 30)},
      {"no entries", kNoEntries, nullptr, Point::NEW_COMMAND, "G2\n"},
      {"fall", 40, [](Game& g) { g.darkflag = 1; }, Point::NEW_COMMAND,
       Lines("G3", 20)},
      {"critter dropped before the guard", 19,
       [](Game& g) { Carry(g.w, CRITTER); }, Point::NEW_COMMAND, "V2 OB7\n", 2},
      {"a dwarf bars the way", 40,
       [](Game& g) {
         g.w.dwphase = 10;
         g.w.dwseen[1] = 1;
         g.w.dwlast[1] = g.dest = 41;
       },
       Point::NEXT_TURN, ""},
  };
  for (const char* answer : {"N", "si"}) {
    std::string input = Lines("ZUFRO", 3) + answer + "\n";
    runs.push_back({"critter hint", kCritterHintLocation,
                    [](Game& g) { Carry(g.w, SCARER); }, Point::NEW_COMMAND,
                    input});
    runs.push_back(
        {"guard hint", kGuardHintLocation, nullptr, Point::NEW_COMMAND, input});
    runs.push_back({"barrier hint", kBarrierHintLocation, nullptr,
                    Point::NEW_COMMAND, input});
  }
  // What chance decides, over enough draws to see each outcome.
  for (int burn = 0; burn < 200; ++burn) {
    std::string n = " after " + std::to_string(burn) + " draws";
    runs.push_back({"passage" + n, kToPassage, nullptr, Point::NEW_COMMAND,
                    "G2\n", 0, burn});
    runs.push_back({"wake" + n, 40, [](Game& g) { g.w.dwphase = 1; },
                    Point::NEXT_TURN, "", -1, burn});
    runs.push_back({"one dwarf" + n, 40, dwarf_with_player(1), Point::NEXT_TURN,
                    "", -1, burn});
    runs.push_back({"three dwarves" + n, 40, dwarf_with_player(3),
                    Point::NEXT_TURN, "", -1, burn});
    runs.push_back({"attack a dwarf" + n, 40, dwarf_with_player(1),
                    Point::NEW_COMMAND, "V12\n", -1, burn});
  }
  return runs;
}

// The point as the failures name it.
std::string_view Name(Point p) {
  switch (p) {  // No default: -Wswitch reports a point left out.
    case Point::GAME_START: return "GAME_START";
    case Point::NEXT_TURN: return "NEXT_TURN";
    case Point::ARRIVE: return "ARRIVE";
    case Point::RELIST: return "RELIST";
    case Point::NEW_COMMAND: return "NEW_COMMAND";
    case Point::MORE_COMMAND: return "MORE_COMMAND";
    case Point::SPEAK_DEFAULT: return "SPEAK_DEFAULT";
    case Point::OK_REPLY: return "OK_REPLY";
    case Point::LOOKUP: return "LOOKUP";
    case Point::UNRECOGNISED: return "UNRECOGNISED";
    case Point::WHAT_REPLY: return "WHAT_REPLY";
    case Point::ERROR_5: return "ERROR_5";
    case Point::OOPS: return "OOPS";
    case Point::DO_MOTION: return "DO_MOTION";
    case Point::TRAVEL_SEARCH: return "TRAVEL_SEARCH";
    case Point::DO_TAKE: return "DO_TAKE";
    case Point::DO_TAKE_ALONE: return "DO_TAKE_ALONE";
    case Point::DO_DROP: return "DO_DROP";
    case Point::DO_OPEN_CLOSE: return "DO_OPEN_CLOSE";
    case Point::DO_OPEN_CLOSE_ALONE: return "DO_OPEN_CLOSE_ALONE";
    case Point::DO_LIGHT_ON: return "DO_LIGHT_ON";
    case Point::DO_LIGHT_OFF: return "DO_LIGHT_OFF";
    case Point::DO_SWITCH: return "DO_SWITCH";
    case Point::DO_ATTACK: return "DO_ATTACK";
    case Point::DO_EMPTY_DRINK: return "DO_EMPTY_DRINK";
    case Point::DO_CONSUME_EDIBLE: return "DO_CONSUME_EDIBLE";
    case Point::DO_CONSUME_DRINK: return "DO_CONSUME_DRINK";
    case Point::DO_LIGHTSRC_REPLY: return "DO_LIGHTSRC_REPLY";
  }
  return "?";
}

TEST(EngineMessages, HeldToWhatTheHandlersSpeak) {
  Noted noted;
  for (const Case& run : Sweep()) Play(run, noted);
  for (const Case& run : Cases()) Play(run, noted);

  std::set<Said> listed;
  for (const EngineMessage& m : kEngineMessages) {
    listed.insert({m.message, m.point});
  }
  for (const Said& s : noted.said) {
    EXPECT_TRUE(listed.count(s))
        << "message " << s.first << ", spoken at " << Name(s.second)
        << ", is not in kEngineMessages";
  }
  for (const Said& s : listed) {
    EXPECT_TRUE(noted.said.count(s))
        << "no run speaks message " << s.first << " at " << Name(s.second)
        << ", as kEngineMessages says";
  }

  std::set<Changed> changes;
  for (const StateChange& c : kStateChanges) changes.insert({c.object, c.verb});
  EXPECT_EQ(noted.changed, changes);
}

}  // namespace
}  // namespace cueva
