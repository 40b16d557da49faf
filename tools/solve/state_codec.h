// SPDX-License-Identifier: MIT
#ifndef TOOLS_SOLVE_STATE_CODEC_H_
#define TOOLS_SOLVE_STATE_CODEC_H_

// A game waiting for a command line, packed into a few 64-bit words: the
// fields that decide what the engine does from there (Canonicalize in
// engine/game.h lists the others), each in as few bits as its values need.
// Two games pack alike exactly when Canonicalize makes them equal, but for
// failcount, and for the chance source's place where chance is chosen
// (kAny).
//
// failcount is left out because every move of the search ends with no
// command waiting for its other word (MoveRunner): failcount only decides
// whether the third unusable command asks a hint question, and the answer
// only decides whether a command being built waits on (yes) or is forgotten
// (no), so both answers lead to the same state.  Unpack sets it to 0.
//
// The places of the free objects (those that can move but are not in
// kPlaceRoles) are left out where the commands typed do not include TAKE
// alone (CommandSet::FreePlacesOut).  Then no command typed does anything
// that depends on where a free object lies, but for what it does to the
// object itself or what another command does as well (kPlaceRoles says
// why): a state with a free object elsewhere reaches, over all commands,
// the same states but for free objects' places.  Unpack puts each free
// object where a new game puts it (WEAPON nowhere), and so does a replay of
// the search's scripts, whose commands never move one: a move that only
// moves a free object leads back to its state, and is dropped.
//
// The layout, field after field from bit 0 of word 0 up, a field never
// split across two words:
//
//   here, prevloc             a location code (below)
//   darkflag                  1 bit
//   verbnum                   0 to the highest verb number of the vocabulary
//   objnum                    0 to kObjects
//   objloc of each object that can move (MovableObjects), in object order,
//                             but for the free objects where their places
//                             are left out: a location code
//   objstate of each object a verb can change (kStateChanges) but those of
//                             kShownStates: 1 bit
//   dwlast, dwnow, dwseen of dwarves 1 to kDwarves: two codes and a bit
//   dwphase                   0 to CanonicalPhase's highest
//   the chance source's place 32 bits, with ChanceMode::kGame only
//
// A location code numbers the values a place can hold in this cave: 0,
// kCarried, kDestroyed and the locations that the travel table, the computed
// destinations, the starting places and the dwarves' route name.  The other
// objects never move from where a new game puts them, and the other states
// stay 0.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "database/database.h"
#include "engine/game.h"

namespace cueva::solve {

// Where the outcome of each draw of chance comes from.
enum class ChanceMode {
  kAny,   // each draw has both outcomes: the search chooses
  kGame,  // the game's own sequence, whose place is part of the state
};

// The objects whose place can change: those a new game puts in the cave
// that are not fixed, and WEAPON, which the dwarves leave.
std::vector<int> MovableObjects();
// The objects of MovableObjects whose place has no role (kPlaceRoles).
std::vector<int> FreeObjects();
// The objects whose state a verb can set, but for kShownStates.
std::vector<int> ChangingObjects();

class StateCodec {
 public:
  StateCodec(const Database& db, ChanceMode mode, bool free_places_out);

  // 64-bit words per packed state, and the bits of them used.
  int words() const { return words_; }
  int bits() const { return bits_; }
  ChanceMode mode() const { return mode_; }
  bool free_places_out() const { return free_places_out_; }

  // Packs g, which waits for a command line, into `out` (words() words).
  // Returns false, leaving `out` undefined, when a field holds a value the
  // layout has no room for; *why then names it.
  bool Pack(const Game& g, std::span<std::uint64_t> out,
            std::string* why) const;

  // Sets every field of g that Pack packs from `in`.  The places of the
  // objects that cannot move and the states that cannot change are left as
  // they are, as are the fields that decide nothing; the lists are rebuilt
  // from the places (SortLists).  In kAny the chance source is left alone.
  void Unpack(std::span<const std::uint64_t> in, Game& g) const;

  // The location a location code stands for, and the place in this cave's
  // table of a location, -1 when it has none.
  int Location(int code) const {
    return locations_[static_cast<std::size_t>(code)];
  }
  int CodeOf(int location) const;

  // The place of the state's player, read from a packed state.
  int Here(std::span<const std::uint64_t> in) const;
  // Whether two packed states differ in prevloc alone (a motion that finds
  // no way still sets it).
  bool OnlyPrevlocDiffers(std::span<const std::uint64_t> a,
                          std::span<const std::uint64_t> b) const;

  // What a state holds of the player's progress: where he is, whether in
  // the dark, and every object's place and state that the layout keeps;
  // not where he came from, the dwarves, nor the chance source.  Two codecs
  // of one cave and one free_places_out give equal progress to the same
  // game, whatever their modes.
  std::vector<int> Progress(std::span<const std::uint64_t> in) const;

  // Whether `b` differs from `a` in an object's state, or in the place of
  // an object now destroyed.
  bool ObjectChanged(std::span<const std::uint64_t> a,
                     std::span<const std::uint64_t> b) const;

  // A field of the layout as a width-based search reads it (novelty.h):
  // where it lies in the packed words, and how many values it can hold
  // (they are 0 to values - 1).
  struct View {
    int word;
    int shift;
    std::uint64_t mask;
    int values;
  };
  // Every field but prevloc and the chance source's place, which tell where
  // the player came from and how far the game has drawn, not what he has
  // reached.
  std::vector<View> NoveltyFields() const;

  // Pack and Unpack for one game, bound once to its fields, for the search's
  // inner loop.
  class Binding {
   public:
    bool Pack(std::span<std::uint64_t> out, std::string* why) const;
    void Unpack(std::span<const std::uint64_t> in) const;

    // What Unpack set, kept to set it again faster than Unpack does.
    struct Saved {
      std::vector<int> values;  // the slots', then the lists'
      std::uint32_t chance = Chance::kStartState;
    };
    void Save(Saved* saved) const;
    void Load(const Saved& saved) const;

   private:
    friend class StateCodec;
    // Sets what no state keeps (dest, the counts of WEST and LOOK,
    // failcount, kShownStates) as Unpack and Load leave it.
    void ClearUnkept() const;
    struct Slot {
      int* value;
      int word;
      int shift;
      std::uint64_t mask;
      bool location;  // a location code
      bool phase;     // packed as CanonicalPhase
    };
    const StateCodec* codec_ = nullptr;
    Game* game_ = nullptr;
    std::vector<Slot> slots_;
    Slot chance_{};  // kGame only
  };
  Binding Bind(Game& g) const;

 private:
  enum class Kind : std::uint8_t {
    kHere,
    kPrevloc,
    kDarkflag,
    kVerbnum,
    kObjnum,
    kObjloc,
    kObjstate,
    kDwlast,
    kDwnow,
    kDwseen,
    kDwphase,
    kChance,
  };
  struct Field {
    Kind kind;
    int index;  // the object or dwarf; 0 for the others
    int word;
    int shift;
    int bits;
  };

  static bool IsLocation(Kind kind);
  // The field in g; nullptr for the chance source's place.
  static int* Where(const Field& f, Game& g);
  void Add(Kind kind, int index, int bits);

  ChanceMode mode_;
  bool free_places_out_;
  std::vector<int> free_;       // the free objects whose places are left out
  std::vector<int> locations_;  // by code
  std::vector<int> code_of_;    // by location + 1 (kCarried is -1)
  std::vector<Field> fields_;
  std::vector<int> listed_;          // objects that can lie in a list
  std::vector<int> list_locations_;  // locations whose lists can hold one
  int words_ = 0;
  int bits_ = 0;
};

}  // namespace cueva::solve

#endif  // TOOLS_SOLVE_STATE_CODEC_H_
