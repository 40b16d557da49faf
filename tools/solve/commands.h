// SPDX-License-Identifier: MIT
#ifndef TOOLS_SOLVE_COMMANDS_H_
#define TOOLS_SOLVE_COMMANDS_H_

// The command lines the search types in every state, and the database the
// search plays them on.
//
// A command line is one or two words of the cave's vocabulary.  The lookup
// takes the first place of a spelling, so a spelling stands for the code of
// that place; words with one code do the same (but for the spellings ENTER
// and WEST, which the engine reads itself), so each code is typed in one
// spelling: the first of the vocabulary that can be typed (upper case, no
// blank inside) and stands for it, other than ENTER and WEST where the code
// has another.  The lines, in this order:
//
//   each motion word alone;
//   each verb alone (a verb that wants an object then waits for it);
//   each object word alone (the engine then asks what to do with it);
//   each message word alone (it speaks and forgets a command being built);
//   each verb with each object word;
//   each object word with each verb, which the engine runs on the object
//     wherever it lies (it looks at whether the object is at hand only when
//     the object word comes last);
//   a word that is not in the vocabulary (an unusable command).
//
// Every other line does what one of these does, in a search whose moves
// never leave a command waiting for its other word (MoveRunner): a second
// word after a motion, a message word or an unknown word is never looked
// at; two verbs or two objects act as the second one alone; a motion or
// message word after a verb or object acts as it would alone; and a verb or
// object word before an unknown word does what the unknown word alone does
// once the command it leaves waiting is forgotten.
//
// TAKE alone (verb 1) takes the one object listed where the player is; TAKE
// with that object's word does the same (and does it also while a dwarf is
// there, where TAKE alone does not).  When every object that can move has a
// word, TAKE alone is not typed, and the places of the objects whose place
// has no role (kPlaceRoles in engine/game.h) are left out of the state
// (FreePlacesOut).  Words of a kind the engine has no case for
// (a code from 4000) pause "NO NO" and then act as the verb of their
// number, so they are typed as verbs.
//
// The answers to what the game reads between two command lines are the
// pause answer kPauseAnswer (any other ends the program) and, to a yes or no
// question, kNoAnswer and kYesAnswer.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/word.h"
#include "database/database.h"

namespace cueva::solve {

inline constexpr std::string_view kPauseAnswer = "go";
// The answer to a pause that ends the program: a script's last line where
// the game pauses after its goal.
inline constexpr std::string_view kEndAnswer = "fin";
inline constexpr std::string_view kNoAnswer = "NO";
inline constexpr std::string_view kYesAnswer = "SI";
// The line the engine answers, whatever the vocabulary, by speaking one
// message and forgetting the command being built (MoreCommand).
inline constexpr std::string_view kForgetLine = "ENTER WATER";

// Whether the engine reads the word itself before it looks it up (ENTER,
// WEST: MoreCommand), so that a command is better not spelt with it.
bool ReadByEngine(const Word& w);

// A vocabulary code the search types, with the spelling it types.
struct TypedWord {
  int code;  // as in vcode (EncodeWordCode)
  Word spelling;
};

// One command line.  `first` and `second` index the words of
// CommandSet::words(); `second` is -1 for a line of one word.
struct Command {
  std::string line;  // as typed, without its line end
  int first = -1;
  int second = -1;
};

class CommandSet {
 public:
  // The commands of `db`'s vocabulary.
  explicit CommandSet(const Database& db);

  const std::vector<TypedWord>& words() const { return words_; }
  // Whether TAKE alone is left out, and with it the free objects' places.
  bool FreePlacesOut() const { return free_places_out_; }
  // The codes of the vocabulary that no spelling a player can type stands
  // for.
  const std::vector<int>& untyped() const { return untyped_; }
  const std::vector<Command>& commands() const { return commands_; }
  int size() const { return static_cast<int>(commands_.size()); }

  // A database that plays every command of the set as `db` does, built for
  // speed: the vocabulary holds only the typed spellings (unless `db`'s has
  // no end record, whose lookup differs), and every text is replaced by a
  // line the search platform recognises: message n is the two bytes
  // kSpokenTag and n; every other text is empty, since no decision of the
  // engine reads one.
  std::unique_ptr<Database> SearchDatabase(const Database& db) const;

 private:
  std::vector<TypedWord> words_;
  std::vector<Command> commands_;
  bool free_places_out_ = false;
  std::vector<int> untyped_;
};

// The first byte of a message's line in a search database.
inline constexpr char kSpokenTag = '\x01';

}  // namespace cueva::solve

#endif  // TOOLS_SOLVE_COMMANDS_H_
