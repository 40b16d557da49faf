// SPDX-License-Identifier: MIT
#include "engine/gruf4-31.h"

#include <cstdlib>
#include <memory>

#include "engine/handlers.h"

namespace cueva {

// Drives the game as a state machine: Play loads the data, then feeds the point each handler
// returns back into Step, which picks the next handler. Between two calls only that point and the
// shared Game carry over, and since each handler returns first, a long game does not deepen the
// stack.
Point Step(Game& g, Point p) {
  switch (p) {  // No default: -Wswitch reports a point with no handler.
    case Point::GAME_START: return GameStart(g);
    case Point::NEXT_TURN: return NextTurn(g);
    case Point::ARRIVE: return Arrive(g);
    case Point::RELIST: return Relist(g);
    case Point::NEW_COMMAND: return NewCommand(g);
    case Point::MORE_COMMAND: return MoreCommand(g);
    case Point::SPEAK_DEFAULT: return SpeakDefault(g);
    case Point::OK_REPLY: return OkReply(g);
    case Point::LOOKUP: return Lookup(g);
    case Point::UNRECOGNISED: return Unrecognised(g);
    case Point::WHAT_REPLY: return WhatReply(g);
    case Point::ERROR_5: return Error5(g);
    case Point::OOPS: return Oops(g);
    case Point::DO_MOTION: return DoMotion(g);
    case Point::TRAVEL_SEARCH: return TravelSearch(g);
    case Point::DO_TAKE: return DoTake(g);
    case Point::DO_TAKE_ALONE: return DoTakeAlone(g);
    case Point::DO_DROP: return DoDrop(g);
    case Point::DO_OPEN_CLOSE: return DoOpenClose(g);
    case Point::DO_OPEN_CLOSE_ALONE: return DoOpenCloseAlone(g);
    case Point::DO_LIGHT_ON: return DoLightOn(g);
    case Point::DO_LIGHT_OFF: return DoLightOff(g);
    case Point::DO_SWITCH: return DoSwitch(g);
    case Point::DO_ATTACK: return DoAttack(g);
    case Point::DO_EMPTY_DRINK: return DoEmptyDrink(g);
    case Point::DO_CONSUME_EDIBLE: return DoConsumeEdible(g);
    case Point::DO_CONSUME_DRINK: return DoConsumeDrink(g);
    case Point::DO_LIGHTSRC_REPLY: return DoLightsrcReply(g);
  }
  // Without this, a value cast from outside the enumeration would run off the end of a non-void
  // function.
  std::abort();  // Not reached: every case returns.
}

void Play(Game& g, std::string_view data_file) {
  // Stays outside the loop, so a return to GAME_START plays on the database already loaded.
  loaddata(g.io, g.db, data_file);
  for (Point p = Point::GAME_START;;) p = Step(g, p);
}

void gruf4_31(RecordIo& io, std::string_view data_file) {
  // Allocated once, for the whole run.
  auto game = std::make_unique<Game>(io);
  // Game holds a reference to io, so io must outlive this call, which does not return normally.
  Play(*game, data_file);
}

}  // namespace cueva
