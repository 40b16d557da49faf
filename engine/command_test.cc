// SPDX-License-Identifier: MIT
// Command interpretation: the lookup, commands built over several lines, the
// ENTER and WEST rules, the replies that echo the word, the unusable
// commands with their hint questions, and the pauses for impossible codes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "testing/test_util.h"

namespace cueva {
namespace {

using testing::DrawsMade;
using testing::GameAt;
using testing::kEndOfInput;
using testing::Long;
using testing::Msg;
using testing::Obj;
using testing::PauseGo;
using testing::PauseStop;
using testing::Reply;
using testing::Short;
using testing::SmallCave;

constexpr char kWhatToDo[] = " \xA8QUE QUIERES QUE HAGA CON :     ";

// The message that an unusable command speaks, from the next two draws.
int UnusableReply(Chance& replay) {
  int msg = 60;
  if (replay.ran() > 0.8f) msg = 61;
  if (replay.ran() > 0.8f) msg = 13;
  return msg;
}

// The descriptions of one location visit after visit.
struct Visits {
  int loc;
  int vis = 0;
  std::string Next() {
    std::string text = vis == 0 ? Long(loc) : Short(loc);
    vis = (vis + 1) % 5;
    return text;
  }
};

TEST(Command, EchoReplies) {
  struct Case {
    int here;
    std::string line;
    std::string reply;
  };
  const std::string what_to_do = kWhatToDo;
  const Case cases[] = {
      {1, "V2", "  V2    QUE ?"},
      {1, "dejarlo", " DEJARLO    QUE ?"},
      {1, "dejarlosahora", " DEJARLOSAH QUE ?"},
      {1, "V1 dejarlo", "  DEJAR QUE ?"},  // second on its line: 5 columns
      {1, "V1 V2", "  V2    QUE ?"},
      {1, "OB7", "YO NO VEO OB7   AQUI."},
      {1, "bichoso", "YO NO VEO BICHOSO    AQUI."},
      {1, "V1 bichoso", "YO NO VEO BICHO AQUI."},
      {3, "OB2", what_to_do + "OB2  ?"},
      {3, "linterna", what_to_do + "LINTERNA  ?"},
      {3, "linternaverde", what_to_do + "LINTERNAVE?"},
      {3, "T9 OB2", "M9"},  // a message word: the rest is not looked at
  };
  SmallCave cave =
      SmallCave().Word(2002, "DEJAR").Word(1007, "BICHO").Word(1002, "LINTE");
  for (const Case& c : cases) {
    GameAt at(cave.str(), c.line + "\n");
    at.Place(c.here);
    at.RunFrom(Point::NEW_COMMAND);
    std::string expected = c.reply == "M9" ? Msg(9) : Reply(c.reply);
    EXPECT_EQ(at.out(), expected) << c.line;
    EXPECT_EQ(at.err(), kEndOfInput) << c.line;
  }
}

// A verb that lacks its object and an object that lacks its verb are
// completed by the next line; a motion, or an object not at hand, drops the
// pending command.
TEST(Command, CommandOverSeveralLines) {
  struct Case {
    std::string input;
    std::string out;
    int lamp_at;  // objloc of the lamp at the end
  };
  const std::string what_to_do = Reply(std::string(kWhatToDo) + "OB2  ?");
  const Case cases[] = {
      {"V1\nOB2\n", Reply("  V1    QUE ?") + Msg(54), -1},  // two objects here
      {"OB2\nV1\n", what_to_do + Msg(54), -1},
      {"OB2\nOB2\nV1\n", what_to_do + what_to_do + Msg(54), -1},
      {"V1\nV2\n", Reply("  V1    QUE ?") + Reply("  V2    QUE ?"), 3},
      {"V1\nOB7\nOB2\n",
       Reply("  V1    QUE ?") + Reply("YO NO VEO OB7   AQUI.") + what_to_do, 3},
      {"V1\nG2\nG3\nOB2\n",
       Reply("  V1    QUE ?") + Long(4) + Short(3) + Obj(1) + Obj(2) + Obj(19) +
           Obj(20) + what_to_do,
       3},
  };
  for (const Case& c : cases) {
    GameAt at(SmallCave().Travel(3, 4, {2}).Travel(4, 3, {3}).str(), c.input);
    at.Place(3);
    at.world().roomvis[3] = 1;
    at.RunFrom(Point::NEW_COMMAND);
    EXPECT_EQ(at.out(), c.out) << c.input;
    EXPECT_EQ(at.world().objloc[LIGHTSRC], c.lamp_at) << c.input;
  }
}

// An unusable line in between keeps the verb, and its reply becomes the one
// that the verb's default reply would have been.
TEST(Command, UnusableLineKeepsTheCommand) {
  Chance replay;
  int first = UnusableReply(replay);
  int second = UnusableReply(replay);
  GameAt at(SmallCave().str(), "V1 ZUFRO\nOB2\nV2 ZUFRO\nOB1\n");
  at.Place(3);
  at.RunFrom(Point::NEW_COMMAND);
  // Verb 1 then takes the lamp; verb 2 on an object not carried speaks what
  // the unusable line chose, not its default 29.
  EXPECT_EQ(at.out(), Msg(first) + Msg(54) + Msg(second) + Msg(second));
  EXPECT_EQ(at.world().objloc[LIGHTSRC], kCarried);
  EXPECT_EQ(at.world().objloc[OPENER], 3);
}

TEST(Command, VerbWords) {
  struct Case {
    int here;
    std::string line;
    std::string out;
  };
  const Case cases[] = {
      {1, "V1 V11", Msg(43)},  // the second verb and its default
      {1, "V11 V1", Reply("  V1    QUE ?")},
      {1, "V11", Msg(43)},
      {1, "V10", Reply("  V10   QUE ?")},
      {3, "V10 OB2", Msg(42)},
      {3, "V5", Msg(54)},
      {3, "V5 OB2", Msg(54)},
      {1, "OB2 V16", Msg(75)},  // named first: not tested for presence
      {1, "V16 OB2", Reply("YO NO VEO OB2   AQUI.")},
      {3, "V3", Reply("  V3    QUE ?")},
      {1, "T5", Msg(5)},
      {1, "T5 G2", Msg(5)},
      {1, "tomarlo", Reply(" TOMARLO    QUE ?")},
      {1, "V2 tomarlo", Reply("  TOMAR QUE ?")},
  };
  for (const Case& c : cases) {
    GameAt at(SmallCave().Travel(1, 2, {2}).Word(2001, "TOMAR").str(),
              c.line + "\n");
    at.Place(c.here);
    at.RunFrom(Point::NEW_COMMAND);
    EXPECT_EQ(at.out(), c.out) << c.line;
    EXPECT_EQ(at.err(), kEndOfInput) << c.line;
    EXPECT_EQ(at.game().here, c.here) << c.line;
  }
}

// The message word's number is what `SPEAK_DEFAULT` speaks next.
TEST(Command, MessageWordSetsMsgnum) {
  GameAt at(SmallCave().str(), "T9\n");
  at.RunFrom(Point::NEW_COMMAND);
  EXPECT_EQ(at.game().msgnum, 9);
}

TEST(Command, FirstEntryOfAWordWins) {
  GameAt at(SmallCave().Word(1002, "G2").Word(2, "G2").str(), "G2\n");
  at.Place(3);
  at.RunFrom(Point::NEW_COMMAND);
  EXPECT_EQ(at.out(), Reply(std::string(kWhatToDo) + "G2   ?"));
}

// The BARRIER word (object 3) not at hand is a motion at some locations.
TEST(Command, BarrierWordMoves) {
  struct Case {
    int here;
    std::string line;
    int motion;  // 0: the not-here reply
  };
  const Case cases[] = {
      {1, "OB3", 49},  {4, "OB3", 49},     {7, "V4 OB3", 49},
      {10, "OB3", 50}, {12, "V6 OB3", 50}, {14, "OB3", 50},
      {2, "OB3", 0},   {9, "OB3", 0},      {15, "OB3", 0},
  };
  for (const Case& c : cases) {
    // The other motion leads elsewhere, so that only the right one reaches 41.
    int other = c.motion == 49 ? 50 : 49;
    SmallCave cave;
    cave.Travel(c.here, 40, {other})
        .Travel(c.here, 41, {c.motion == 0 ? 3 : c.motion});
    GameAt at(cave.str(), c.line + "\n");
    at.Place(c.here);
    at.RunFrom(Point::NEW_COMMAND);
    if (c.motion == 0) {
      EXPECT_EQ(at.out(), Reply("YO NO VEO OB3   AQUI.")) << c.here;
      EXPECT_EQ(at.game().here, c.here);
    } else {
      EXPECT_EQ(at.game().here, 41) << c.here;
      EXPECT_EQ(at.game().wordnum, c.motion) << c.here;
    }
  }
}

TEST(Command, BarrierAtHandIsAnObject) {
  GameAt at(SmallCave().str(), "OB3\n");
  at.Place(8);
  at.RunFrom(Point::NEW_COMMAND);
  EXPECT_EQ(at.out(), Reply(std::string(kWhatToDo) + "OB3  ?"));
}

TEST(Command, EnterRule) {
  struct Case {
    std::string line;
    std::string out;
    int here;
  };
  const Case cases[] = {
      {"ENTER STREAM", Msg(70), 1},
      {"enter water", Msg(70), 1},
      {"ENTERING STREAMS", Msg(70), 1},
      {"ENTER  WATERFALL", Msg(70), 1},
      {"ENTER G2", Long(2), 2},
      {"ENTER T5", Msg(5), 1},
      {"ENTER OB7", Reply("YO NO VEO OB7   AQUI."), 1},
      {"G2 STREAM", Long(2), 2},
      {"ENTER", Long(5), 5},  // alone: looked up as a word
      {"ENTER STREAM\nENTER", Msg(70) + Long(5), 5},
  };
  for (const Case& c : cases) {
    GameAt at(
        SmallCave().Word(3, "ENTER").Travel(1, 2, {2}).Travel(1, 5, {3}).str(),
        c.line + "\n");
    at.RunFrom(Point::NEW_COMMAND);
    EXPECT_EQ(at.out(), c.out) << c.line;
    EXPECT_EQ(at.err(), kEndOfInput) << c.line;
    EXPECT_EQ(at.game().here, c.here) << c.line;
    if (c.out == Msg(70)) {
      EXPECT_EQ(at.game().msgnum, 70) << c.line;
    }
  }
}

// Lines whose first word is WEST (after the ENTER rule) are counted; the
// tenth speaks message 17 before the word is handled.
TEST(Command, WestCount) {
  struct Line {
    const char* text;
    bool counted;
    bool moves;  // handled as motion 44: fails with message 9 and a turn
  };
  std::vector<Line> lines;
  for (int i = 0; i < 5; ++i) lines.push_back({"WEST", true, true});
  lines.push_back({"T9 WEST", false, false});
  lines.push_back({"westerly", false, true});
  lines.push_back({"G44 WEST", false, true});
  for (int i = 0; i < 4; ++i) lines.push_back({"ENTER WEST", true, true});
  lines.push_back({"WEST", true, true});  // the tenth
  lines.push_back({"WEST", true, true});

  std::string input, out;
  Visits visits{1};
  int count = 0;
  for (const Line& l : lines) {
    input += std::string(l.text) + "\n";
    if (l.counted && ++count == 10) out += Msg(17);
    out += Msg(9);
    if (l.moves) out += visits.Next();
  }
  GameAt at(
      SmallCave().Word(44, "WEST").Word(44, "WESTE").Travel(1, 2, {3}).str(),
      input);
  at.RunFrom(Point::NEW_COMMAND);
  EXPECT_EQ(at.out(), out);
  EXPECT_EQ(at.world().westcount, 11);
}

// Unusable lines: the reply by two draws each time; the count goes on over
// the stay at the location.
TEST(Command, UnusableReplies) {
  const std::vector<std::string> lines = {
      "ZUFRO", "",      " G2",   "G2X",   "V3 OB2", "ZUFRO", "ZUFRO", "ZUFRO",
      "ZUFRO", "ZUFRO", "ZUFRO", "ZUFRO", "ZUFRO",  "ZUFRO", "ZUFRO", "ZUFRO"};
  Chance replay;
  std::string input, out;
  std::vector<int> seen;
  for (const std::string& line : lines) {
    input += line + "\n";
    int msg = UnusableReply(replay);
    out += Msg(msg);
    seen.push_back(msg);
  }
  for (int msg : {60, 61, 13}) {
    EXPECT_NE(std::find(seen.begin(), seen.end(), msg), seen.end()) << msg;
  }
  GameAt at(SmallCave().Travel(3, 4, {2}).str(), input);
  at.Place(3);
  at.RunFrom(Point::NEW_COMMAND);
  EXPECT_EQ(at.out(), out);
  EXPECT_EQ(at.game().failcount, static_cast<int>(lines.size()));
  EXPECT_EQ(DrawsMade(at.game().chance), 2 * static_cast<int>(lines.size()));
}

// The third unusable command at a location may ask a question; yes keeps the
// command being built, no starts a new one.
TEST(Command, HintQuestions) {
  auto carry = [](World& w, int obj) {
    unlinkobj(w, obj, w.objloc[obj]);
    w.objloc[obj] = kCarried;
  };
  struct Case {
    const char* name;
    int here;
    std::function<void(World&)> setup;
    std::vector<int> question;  // question, yes reply, no reply; empty: none
  };
  const Case cases[] = {
      {"barrier closed", 8, [](World&) {}, {62, 63, 54}},
      {"barrier open", 8, [](World& w) { w.objstate[BARRIER] = 1; }, {}},
      {"critter and scarer",
       13,
       [&](World& w) { carry(w, SCARER); },
       {18, 19, 54}},
      {"critter without scarer", 13, [](World&) {}, {}},
      {"critter elsewhere",
       13,
       [&](World& w) {
         carry(w, SCARER);
         unlinkobj(w, CRITTER, 13);
         putobj(w, CRITTER, 12);
       },
       {}},
      {"guard there", 19, [](World&) {}, {20, 21, 54}},
      {"guard there, critter carried",
       19,
       [&](World& w) { carry(w, CRITTER); },
       {}},
      {"guard gone", 19, [](World& w) { w.objstate[GUARD] = 1; }, {}},
      {"nothing at 1", 1, [](World&) {}, {}},
  };
  for (const Case& c : cases) {
    for (const char* answer : {"N", "si"}) {
      // Verb 10 waits on the first line; OB<n> names an object at hand after
      // the answer, to show whether the verb was kept.
      bool asked = !c.question.empty();
      bool yes = std::string(answer) != "N";
      std::string input = "V10 ZUFRO\nZUFRO\nZUFRO\n";
      if (asked) input += std::string(answer) + "\n";
      input += "ZUFRO\nOB19\n";
      GameAt at(SmallCave().str(), input);
      c.setup(at.world());
      unlinkobj(at.world(), EDIBLE, 3);
      putobj(at.world(), EDIBLE, c.here);
      at.Place(c.here);
      at.RunFrom(Point::NEW_COMMAND);

      Chance replay;
      std::string out;
      int last = 0;
      for (int i = 0; i < 3; ++i) out += Msg(last = UnusableReply(replay));
      if (asked) out += Msg(c.question[0]) + Msg(c.question[yes ? 1 : 2]);
      out += Msg(last = UnusableReply(replay));  // the fourth asks nothing
      if (!asked || yes) {
        out += Msg(last);  // verb 10 on the object speaks `msgnum`
      } else {
        out += Reply(std::string(kWhatToDo) + "OB19 ?");
      }
      std::string name = std::string(c.name) + " " + answer;
      EXPECT_EQ(at.out(), out) << name;
      EXPECT_EQ(at.err(), kEndOfInput) << name;
      EXPECT_EQ(at.game().failcount, 4) << name;
      if (!asked) break;
    }
  }
}

// With no question to ask, the third unusable command about SCARER at hand
// speaks message 22.
TEST(Command, ScarerMessageOnTheThird) {
  struct Case {
    int here;
    bool carried;
    bool spoken;
  };
  const Case cases[] = {{11, false, true}, {1, true, true}, {1, false, false}};
  for (const Case& c : cases) {
    GameAt at(SmallCave().str(), "OB5 ZUFRO\nZUFRO\nZUFRO\nZUFRO\n");
    if (c.carried) {
      unlinkobj(at.world(), SCARER, 11);
      at.world().objloc[SCARER] = kCarried;
    }
    at.Place(c.here);
    at.RunFrom(Point::NEW_COMMAND);
    Chance replay;
    std::string out;
    for (int i = 0; i < 4; ++i) {
      out += Msg(UnusableReply(replay));
      if (i == 2 && c.spoken) out += Msg(22);
    }
    EXPECT_EQ(at.out(), out) << c.here << " " << c.carried;
  }
}

// The count starts again at every arrival: a failed move in between means
// the third unusable line after it asks the question.
TEST(Command, HintCountStartsAgainAtArrival) {
  GameAt at(SmallCave().Travel(8, 9, {3}).str(),
            "ZUFRO\nZUFRO\nG2\nZUFRO\nZUFRO\nZUFRO\nN\n");
  at.Place(8);
  at.RunFrom(Point::NEW_COMMAND);
  Chance replay;
  std::string out = Msg(UnusableReply(replay));
  out += Msg(UnusableReply(replay));
  out += Msg(12) + Long(8) + Obj(3);
  for (int i = 0; i < 3; ++i) out += Msg(UnusableReply(replay));
  out += Msg(62) + Msg(54);
  EXPECT_EQ(at.out(), out);
}

TEST(Command, ImpossibleCodesPause) {
  struct Case {
    std::string input;  // each pause answered with "go" on the next line
    std::string pause;
    std::string out;
  };
  const std::string what_to_do = Reply(std::string(kWhatToDo) + "OB2  ?");
  const Case cases[] = {
      {"RARO\n", "NO NO", Msg(54)},  // then verb 5
      {"OB2 RARO\n", "NO NO", Msg(54)},
      {"RAROX\nOB2\n", "NO NO", what_to_do},  // verb 17: a new command
      {"RARON\nOB2\n", "NO NO", what_to_do},  // verb 0
      // The first and the last verb codes are verbs.
      {"OB2 RAROA\n", "NO NO", Msg(54)},  // verb 1 takes OB2
      {"OB2 RAROP\n", "NO NO", Msg(75)},  // verb 16 on OB2, the light
      {"V17 OB2\nOB2\n", "ERROR 5", what_to_do},
      {"OB2 V0\nOB2\n", "ERROR 5", what_to_do},
      {"V17\nOB2\n", "OOPS", what_to_do},
      {"V0\nOB2\n", "OOPS", what_to_do},
  };
  SmallCave cave = SmallCave()
                       .Word(4005, "RARO")
                       .Word(4017, "RAROX")
                       .Word(4000, "RARON")
                       .Word(4001, "RAROA")
                       .Word(4016, "RAROP");
  for (const Case& c : cases) {
    std::string input = c.input;
    input.insert(input.find('\n') + 1, "go\n");
    GameAt at(cave.str(), input);
    at.Place(3);
    at.RunFrom(Point::NEW_COMMAND);
    EXPECT_EQ(at.out(), c.out) << c.input;
    EXPECT_EQ(at.err(), PauseGo(c.pause) + kEndOfInput) << c.input;
  }
}

TEST(Command, ImpossibleCodePauseNotAnsweredWithGoEnds) {
  GameAt at(SmallCave().Word(4005, "RARO").str(), "RARO\nGO\n");
  ProcessEnded ended = at.RunFrom(Point::NEW_COMMAND);
  EXPECT_FALSE(ended.aborted);
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(at.err(), PauseStop("NO NO"));
}

// A vocabulary of 1000 words without end mark: every word is compared, and
// one that is not there pauses with "ERROR 6".
TEST(Command, VocabularyWithoutEnd) {
  GameAt at(SmallCave().FullVocabulary().Travel(1, 2, {2}).str(),
            "go\nZUFRO\ngo\nZ999\nG2\n");
  at.RunFrom(Point::NEW_COMMAND);
  EXPECT_EQ(at.out(), Msg(9) + Long(2));
  EXPECT_EQ(at.err(),
            PauseGo("DEMAS.PALABRAS") + PauseGo("ERROR 6") + kEndOfInput);
}

}  // namespace
}  // namespace cueva
