// SPDX-License-Identifier: MIT
#ifndef TOOLS_SOLVE_ANALYSIS_H_
#define TOOLS_SOLVE_ANALYSIS_H_

// What the explored graph of a search answers.
//
// A move's tree is read two ways.  With luck, every node is a choice the
// player makes: the tree wins when one of its leaves does.  For a strategy,
// only an answer is the player's choice; a draw of chance is not, and the
// tree wins only when both outcomes of every draw on the way do.  A state
// wins when one of its moves does; the goal leaf wins; an ended, stuck or
// broken leaf loses.  Both are least fixpoints, found backwards from the
// goal: a state wins after the fewest rounds its wins need, so a strategy
// wins in at most that many commands whatever chance does, and a loop that
// only luck can leave is no win for it.
//
// Where a bound stopped the search, a state not expanded, or not added (a
// cut leaf), may win or lose.  Each fixpoint is then found twice: with
// those counted as lost, what wins is proved to win; with them counted as
// won, what still loses is proved to lose; the rest is unknown.  Every
// answer below says which it is, and the lists of what is never used are
// only given for a complete search.
//
// A dead end is a state that is proved to lose with luck.  The moves that
// lead into dead ends from states proved to win are their causes: grouped
// by the command and the location where it was typed, each group gives the
// shortest script that reaches a dead end that way.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/solve/search.h"

namespace cueva::solve {

enum class Answer { kYes, kNo, kUnknown };

// A script of every line the game reads, from the start pause on.
struct Script {
  std::vector<std::string> lines;
  int commands = 0;  // the command lines among them
  // The script reaches its end with the game's own chance (the draws of a
  // player's run from the start), not only with luck.
  bool game_chance = false;
};

// The moves from states that win into dead ends, by command and location.
struct DeadEnd {
  int command;     // its index in the search's command set
  int location;    // where it was typed
  bool by_chance;  // the same move can also win: chance or an answer decided
  std::uint32_t from;   // the shallowest state it lost from
  std::uint32_t to;     // a dead end it led to from there
  std::uint32_t count;  // moves in the group
  Script script;        // the lines up to `to`, its command last
};

// What no state of the search, and what no win, uses: numbers of
// locations, objects, messages, and vocabulary codes.
struct Unused {
  // Locations of the cave (with travel entries or a description) that the
  // player never stands at, after any step of any move.
  std::vector<int> locations;
  // Locations (not forced) where no state that can win waits for a command.
  std::vector<int> locations_to_win;
  // Objects a new game puts in the cave whose place or state no move
  // changes; those no move between two states that can win changes.
  std::vector<int> objects;
  std::vector<int> objects_to_win;
  // Messages of the cave that no move speaks; those that no move between
  // two states that can win speaks.
  std::vector<int> messages;
  std::vector<int> messages_to_win;
  // Vocabulary codes no command with them changes anything with; those no
  // command of a move between two states that can win has.
  std::vector<int> words;
  std::vector<int> words_to_win;
};

struct Analysis {
  Answer luck = Answer::kUnknown;      // some luck wins
  Answer strategy = Answer::kUnknown;  // a strategy wins whatever chance does
  // The shortest win proved, in commands, and its script (among the
  // shortest, one that wins with the game's own chance where one does);
  // -1 when no win is proved.
  int shortest = -1;
  Script win;
  // The most commands the strategy found needs, whatever chance does; -1
  // when no strategy is proved.
  int strategy_commands = -1;

  std::uint32_t states_winning = 0;  // proved to win with luck
  std::uint32_t states_dead = 0;     // proved to lose
  std::vector<DeadEnd> dead_ends;

  bool complete = false;  // the search expanded every state it found
  Unused unused;          // only for a complete search

  double seconds = 0;
  std::size_t bytes = 0;
};

Analysis Analyse(const Explored& explored);

// The lines that reach state `s` of the search from the start, along the
// parents that found each state first (a shortest way).
Script ScriptTo(const Explored& explored, std::uint32_t s);

}  // namespace cueva::solve

#endif  // TOOLS_SOLVE_ANALYSIS_H_
