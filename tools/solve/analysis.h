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
// lead into dead ends from states not proved to lose are their causes:
// grouped by the command and the location where it was typed, each group
// gives the shortest script that reaches a dead end that way, from a state
// proved to win where there is one (the command then lost the game).

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "tools/solve/route.h"
#include "tools/solve/search.h"

namespace cueva::solve {

enum class Answer { kYes, kNo, kUnknown };

// The moves into dead ends, by command and location.
struct DeadEnd {
  int command;     // its index in the search's command set
  int location;    // where it was typed
  bool by_chance;  // the same move can also win: chance or an answer decided
  bool lost;       // `from` is proved to win: the command lost the game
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
  // Objects a new game puts at a location of the cave (and WEAPON) whose
  // place or state no move changes; those no move between two states that
  // can win changes.
  std::vector<int> objects;
  std::vector<int> objects_to_win;
  // Messages of the cave that no move speaks; those that neither the
  // start of a game nor a move between two states that can win speaks.
  std::vector<int> messages;
  std::vector<int> messages_to_win;
  // Vocabulary codes no command with them changes anything with; those no
  // command of a move between two states that can win has.
  std::vector<int> words;
  std::vector<int> words_to_win;
};

// What a state is proved to be, with luck.
enum class Fate : std::uint8_t { kUnknown, kWins, kDead };

struct Analysis {
  Answer luck = Answer::kUnknown;      // some luck wins
  Answer strategy = Answer::kUnknown;  // a strategy wins whatever chance does
  // The shortest win proved, in commands, and its script (among the
  // shortest, one that wins with the game's own chance where one does);
  // -1 when no win is proved.
  int shortest = -1;
  Script win;
  // A shortest win with luck, as a route of the search's states (empty
  // when no win is proved).
  Route route;
  // The most commands the strategy found needs, whatever chance does; -1
  // when no strategy is proved.
  int strategy_commands = -1;

  std::uint32_t states_winning = 0;  // proved to win with luck
  std::uint32_t states_dead = 0;     // proved to lose
  std::vector<DeadEnd> dead_ends;

  std::vector<Fate> fate;  // by state

  bool complete = false;  // the search expanded every state it found
  Unused unused;          // only for a complete search

  double seconds = 0;
  std::size_t bytes = 0;
};

// Of a search from a state of its own (SearchOptions::from), the scripts
// are left empty.
Analysis Analyse(const Explored& explored);

// Marks as winning (Fate::kWins) every state of the graph that `wins`
// accepts (a state known to win from elsewhere, as a win's route), and
// every state with a move whose tree has such a state, or the goal, as a
// leaf: with luck, it can reach one.
void MarkWinning(
    const Explored& explored, Analysis& analysis,
    const std::function<bool(std::span<const std::uint64_t>)>& wins);

// The lines that reach state `s` of the search from the start, along the
// parents that found each state first (a shortest way).
Script ScriptTo(const Explored& explored, std::uint32_t s);
// The same way as a route of the search's states.
Route RouteTo(const Explored& explored, std::uint32_t s);

}  // namespace cueva::solve

#endif  // TOOLS_SOLVE_ANALYSIS_H_
