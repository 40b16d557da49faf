// SPDX-License-Identifier: MIT
#ifndef ENGINE_HANDLERS_H_
#define ENGINE_HANDLERS_H_

#include "engine/game.h"

namespace cueva {

// One handler per continuation point, named after it.  Each does what its
// point stands for and returns the point where the game goes on; Step in
// gruf4-31.cc runs the one of each point, in a loop that Play starts.

// turn_loop.cc
Point GameStart(Game& g);
Point NextTurn(Game& g);
Point Arrive(Game& g);
Point Relist(Game& g);
Point NewCommand(Game& g);
Point MoreCommand(Game& g);
Point SpeakDefault(Game& g);
Point OkReply(Game& g);

// command.cc
Point Lookup(Game& g);
Point Unrecognised(Game& g);
Point WhatReply(Game& g);
Point Error5(Game& g);
Point Oops(Game& g);

// motion.cc
Point DoMotion(Game& g);
Point TravelSearch(Game& g);

// object_verbs.cc
Point DoTake(Game& g);
Point DoTakeAlone(Game& g);
Point DoDrop(Game& g);
Point DoOpenClose(Game& g);
Point DoOpenCloseAlone(Game& g);
Point DoLightOn(Game& g);
Point DoLightOff(Game& g);
Point DoSwitch(Game& g);
Point DoAttack(Game& g);
Point DoEmptyDrink(Game& g);
Point DoConsumeEdible(Game& g);
Point DoConsumeDrink(Game& g);
Point DoLightsrcReply(Game& g);

// command.cc: whether an object word that ends a command (no word after it)
// reaches `obj` where the player is: the object is at hand, or it is
// BARRIER where its word moves the player.  Otherwise the command only says
// that the object is not here, and the next command is read afresh.
bool ObjectWordReaches(const Game& g, int obj);

// dwarves.cc: the two steps at the top of every turn, and the attack on a
// dwarf that verb 12 begins with (it returns DO_MOTION).
void BlockCheck(Game& g);
void DwarfStep(Game& g);
int SeenDwarf(const Game& g);  // the first dwarf with the player, or 0
// The phase that stands for `phase` (`dwphase`): itself, but one for all
// the phases from which every dwarf's step does the same, since each stands
// past the route's end.
int CanonicalPhase(int phase);
Point AttackDwarf(Game& g, int dwarf);

}  // namespace cueva

#endif  // ENGINE_HANDLERS_H_
