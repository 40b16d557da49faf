// SPDX-License-Identifier: MIT
// Command interpretation: reading a line, looking its words up, collecting a
// verb and an object over one or more lines, and the replies to what cannot
// be used.

#include <array>

#include "console/layouts.h"
#include "console/pause.h"
#include "engine/handlers.h"
#include "engine/messages.h"
#include "engine/roles.h"
#include "world/tables.h"

namespace cueva {

namespace {

constexpr int kWestTimes = 10;

// What a verb does, by `verbnum` 0-16: `vtrans` when an object is named,
// `vintrans` when none is.  Keep in the order of the verb numbers.  The
// sizes come from the lists, so that an entry missing or too many fails the
// static_assert below.
constexpr auto vtrans = std::to_array<Point>({
    Point::ERROR_5,            // 0
    Point::DO_TAKE,            // 1
    Point::DO_DROP,            // 2
    Point::UNRECOGNISED,       // 3
    Point::DO_OPEN_CLOSE,      // 4
    Point::OK_REPLY,           // 5
    Point::DO_OPEN_CLOSE,      // 6
    Point::DO_LIGHT_ON,        // 7
    Point::DO_LIGHT_OFF,       // 8
    Point::DO_SWITCH,          // 9
    Point::SPEAK_DEFAULT,      // 10
    Point::SPEAK_DEFAULT,      // 11
    Point::DO_ATTACK,          // 12
    Point::DO_EMPTY_DRINK,     // 13
    Point::DO_CONSUME_EDIBLE,  // 14
    Point::DO_CONSUME_DRINK,   // 15
    Point::DO_LIGHTSRC_REPLY,  // 16
});
constexpr auto vintrans = std::to_array<Point>({
    Point::OOPS,                 // 0
    Point::DO_TAKE_ALONE,        // 1
    Point::WHAT_REPLY,           // 2
    Point::WHAT_REPLY,           // 3
    Point::DO_OPEN_CLOSE_ALONE,  // 4
    Point::OK_REPLY,             // 5
    Point::DO_OPEN_CLOSE_ALONE,  // 6
    Point::DO_LIGHT_ON,          // 7
    Point::DO_LIGHT_OFF,         // 8
    Point::WHAT_REPLY,           // 9
    Point::WHAT_REPLY,           // 10
    Point::SPEAK_DEFAULT,        // 11
    Point::DO_ATTACK,            // 12
    Point::WHAT_REPLY,           // 13
    Point::WHAT_REPLY,           // 14
    Point::WHAT_REPLY,           // 15
    Point::WHAT_REPLY,           // 16
});
static_assert(vtrans.size() == kHighestVerb + 1 &&
              vintrans.size() == kHighestVerb + 1);

// The handler for the command built so far; a verb number without a
// handler goes where verb 0 does.
Point Dispatch(const Game& g) {
  int verb = g.verbnum >= 0 && g.verbnum <= kHighestVerb ? g.verbnum : 0;
  return g.objnum != 0 ? vtrans[verb] : vintrans[verb];
}

void WordShift(Game& g) {
  g.word1 = g.word2;
  g.word1tail = kBlankWord;
  g.twowords = 0;
}

// The replies that echo the command word: the short form with `word1`
// alone, the long one with `word1tail` after it.
void EchoReply(Game& g, OutLayout short_form, OutLayout long_form) {
  if (g.word1tail == kBlankWord) {
    const OutItem items[] = {{0, View(g.word1)}};
    g.io.Write(short_form, items);
  } else {
    const OutItem items[] = {{0, View(g.word1)}, {0, View(g.word1tail)}};
    g.io.Write(long_form, items);
  }
}

Point VerbWord(Game& g) {
  g.verbnum = g.wordnum;
  g.msgnum = jspkt(g.verbnum);
  if (g.twowords == 1) {
    WordShift(g);
    return Point::LOOKUP;
  }
  return Dispatch(g);
}

Point ObjectWord(Game& g) {
  g.objnum = g.wordnum;
  if (g.twowords == 1) {
    WordShift(g);
    return Point::LOOKUP;
  }
  if (!ObjectWordReaches(g, g.objnum)) {
    EchoReply(g, kNotHereLayout, kNotHereLongLayout);
    return Point::NEW_COMMAND;
  }
  if (AtHand(g.w, g.objnum, g.here)) {
    if (g.verbnum != 0) return Dispatch(g);
    EchoReply(g, kWhatToDoLayout, kWhatToDoLongLayout);
    return Point::MORE_COMMAND;
  }
  g.wordnum = BarrierMotion(g.here);
  return Point::DO_MOTION;
}

// The question asked on the third unusable command at a location, if any.
struct Hint {
  int question, yes_reply, no_reply;
};
bool HintFor(const Game& g, Hint* hint) {
  const World& w = g.w;
  if (g.here == kCritterHintLocation &&
      w.objloc[CRITTER] == kCritterHintLocation &&
      w.objloc[SCARER] == kCarried) {
    *hint = {kCritterHintQuestion, kCritterHint, kOkMessage};
  } else if (g.here == kGuardHintLocation && w.objstate[GUARD] == 0 &&
             w.objloc[CRITTER] != kCarried) {
    *hint = {kGuardHintQuestion, kGuardHint, kOkMessage};
  } else if (g.here == kBarrierHintLocation && w.objstate[BARRIER] == 0) {
    *hint = {kBarrierHintQuestion, kBarrierHint, kOkMessage};
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool ObjectWordReaches(const Game& g, int obj) {
  return AtHand(g.w, obj, g.here) ||
         (obj == BARRIER && BarrierMotion(g.here) != 0);
}

Point MoreCommand(Game& g) {
  getin(g.io, g.twowords, g.word1, g.word2, g.word1tail);
  g.forced_chain = 0;
  g.wordnum = kEnterStreamMessage;
  if (g.word1 == MakeWord("ENTER") && g.twowords == 1) {
    if (g.word2 == MakeWord("STREA") || g.word2 == MakeWord("WATER")) {
      g.msgnum = g.wordnum;
      g.Speak(g.msgnum);
      return Point::NEW_COMMAND;
    }
    WordShift(g);
  }
  if (g.word1 == MakeWord("WEST")) {
    ++g.w.westcount;
    if (g.w.westcount == kWestTimes) g.Speak(kWestMessage);
  }
  return Point::LOOKUP;
}

Point Lookup(Game& g) {
  const Database& db = g.db;
  for (int i = 1; i <= kVocabulary; ++i) {
    if (db.vcode[i] == kVocabularyEnd) return Point::UNRECOGNISED;
    if (db.vword[i] != g.word1) continue;
    WordCode code = DecodeWordCode(db.vcode[i]);
    g.wordnum = code.number;
    switch (code.kind) {
      case kMotionClass: return Point::DO_MOTION;
      case kObjectClass: return ObjectWord(g);
      case kVerbClass: return VerbWord(g);
      case kMessageClass:
        g.msgnum = g.wordnum;
        g.Speak(g.msgnum);
        return Point::NEW_COMMAND;
      default:
        pause(g.io, kNoKindPause);
        if (g.wordnum < 1 || g.wordnum > kHighestVerb)
          return Point::NEW_COMMAND;
        return VerbWord(g);
    }
  }
  pause(g.io, kNoEndPause);
  return Point::NEW_COMMAND;
}

Point Unrecognised(Game& g) {
  g.msgnum = kNotUnderstoodMessage;
  if (g.chance.Above(0.8f)) g.msgnum = kRephraseMessage;
  if (g.chance.Above(0.8f)) g.msgnum = kNoWayMessage;
  g.Speak(g.msgnum);
  if (++g.failcount != kHintFailures) return Point::MORE_COMMAND;
  Hint hint;
  if (HintFor(g, &hint)) {
    return yes(g.io, g, hint.question, hint.yes_reply, hint.no_reply) == 1
               ? Point::MORE_COMMAND
               : Point::NEW_COMMAND;
  }
  if (AtHand(g.w, SCARER, g.here) && g.objnum == SCARER) {
    g.Speak(kScarerHintMessage);
  }
  return Point::MORE_COMMAND;
}

Point WhatReply(Game& g) {
  EchoReply(g, kWhatLayout, kWhatLongLayout);
  return Point::MORE_COMMAND;
}

Point Error5(Game& g) {
  pause(g.io, kNoVerbPause);
  return Point::NEW_COMMAND;
}

Point Oops(Game& g) {
  pause(g.io, kNoVerbAlonePause);
  return Point::NEW_COMMAND;
}

}  // namespace cueva
