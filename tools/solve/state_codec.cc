// SPDX-License-Identifier: MIT
#include "tools/solve/state_codec.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <set>

#include "database/travel.h"
#include "engine/handlers.h"
#include "engine/roles.h"
#include "world/tables.h"

namespace cueva::solve {

namespace {

// The number of bits that hold the values 0 to max: 5 needs 3, 8 needs 4, and 0 needs none. A max
// below zero would wrap to a huge unsigned number.
int BitsFor(int max) {
  return static_cast<int>(std::bit_width(static_cast<unsigned>(max)));
}

// The highest verb number a command can leave in verbnum.
int HighestVerb(const Database& db) {
  // Starting from kHighestVerb, the vocabulary can only raise the result. The width of the verbnum
  // field comes from it, and Pack fails on a verb that does not fit.
  int highest = kHighestVerb;
  for (int i = 1; i <= kVocabulary && db.vcode[i] != kVocabularyEnd; ++i) {
    WordCode code = DecodeWordCode(db.vcode[i]);
    if (code.kind == kVerbClass) highest = std::max(highest, code.number);
  }
  return highest;
}

// Every value a place (of the player, an object or a dwarf) can hold.
std::vector<int> Locations(const Database& db) {
  std::set<int> s = {kNowhere, kCarried, kDestroyed, kStartLocation};
  for (int loc = 1; loc < kLocations; ++loc) {
    for (TravelEntry e : TravelList(db, loc)) {
      s.insert(loc);
      // A number from kFirstComputed up is not a place in itself; the places such entries can lead
      // to come from kComputed below.
      if (e.destination < kFirstComputed) s.insert(e.destination);
    }
  }
  for (const ComputedDestination& c : kComputed) {
    for (int loc : c.leads_to) s.insert(loc);
  }
  for (int loc : iplt) s.insert(loc);
  for (int loc : dtrav) s.insert(loc);
  return {s.begin(), s.end()};
}

}  // namespace

std::vector<int> MovableObjects() {
  std::vector<int> out;
  for (int obj = 1; obj <= kObjects; ++obj) {
    // WEAPON counts as movable whatever its entries in iplt and ifixt say.
    if ((iplt[obj] != kNowhere && ifixt[obj] == 0) || obj == WEAPON) {
      out.push_back(obj);
    }
  }
  return out;
}

// The movable objects that have no entry in kPlaceRoles. A codec built with free_places_out gives
// them no field, so states that differ only in where these lie pack alike.
std::vector<int> FreeObjects() {
  std::vector<int> out;
  for (int obj : MovableObjects()) {
    if (std::find(std::begin(kPlaceRoles), std::end(kPlaceRoles), obj) ==
        std::end(kPlaceRoles)) {
      out.push_back(obj);
    }
  }
  return out;
}

std::vector<int> ChangingObjects() {
  std::set<int> s;
  for (const StateChange& c : kStateChanges) s.insert(c.object);
  // The states of these objects are not packed; ClearUnkept sets them to 0 instead.
  for (int obj : kShownStates) s.erase(obj);
  return {s.begin(), s.end()};
}

// Lays out the packed state. The order of the Add calls matters: Here reads the first field and
// OnlyPrevlocDiffers the second, while the chance comes last, where Pack adds it after the other
// fields.
StateCodec::StateCodec(const Database& db, ChanceMode mode,
                       bool free_places_out)
    : mode_(mode),
      free_places_out_(free_places_out),
      locations_(Locations(db)) {
  if (free_places_out) free_ = FreeObjects();
  // Indexed by location + 1, so that -1 falls in slot 0 and kDestroyed in the last one. Slots left
  // at -1 mark numbers that are no place of this cave.
  code_of_.assign(kDestroyed + 2, -1);
  for (std::size_t code = 0; code < locations_.size(); ++code) {
    code_of_[static_cast<std::size_t>(locations_[code] + 1)] =
        static_cast<int>(code);
    if (locations_[code] >= 1 && locations_[code] < kDestroyed) {
      list_locations_.push_back(locations_[code]);
    }
  }
  // Codes run from 0 to the size less one: 100 places give codes up to 99, hence 7 bits.
  int loc_bits = BitsFor(static_cast<int>(locations_.size()) - 1);
  Add(Kind::kHere, 0, loc_bits);
  Add(Kind::kPrevloc, 0, loc_bits);
  Add(Kind::kDarkflag, 0, 1);
  Add(Kind::kVerbnum, 0, BitsFor(HighestVerb(db)));
  Add(Kind::kObjnum, 0, BitsFor(kObjects));
  std::vector<int> movable = MovableObjects();
  for (int obj : movable) {
    if (std::find(free_.begin(), free_.end(), obj) == free_.end()) {
      Add(Kind::kObjloc, obj, loc_bits);
    }
  }
  // One bit leaves room for the states 0 and 1; Pack refuses any other value.
  for (int obj : ChangingObjects()) Add(Kind::kObjstate, obj, 1);
  for (int d = 1; d <= kDwarves; ++d) {
    Add(Kind::kDwlast, d, loc_bits);
    Add(Kind::kDwnow, d, loc_bits);
    Add(Kind::kDwseen, d, 1);
  }
  Add(Kind::kDwphase, 0, BitsFor(CanonicalPhase(INT_MAX)));
  if (mode == ChanceMode::kGame) Add(Kind::kChance, 0, 32);
  words_ = fields_.back().word + 1;
  // The objects whose room lists Unpack rebuilds: the movable ones, and also fixed ones that start
  // in a room, since they share the same lists.
  for (int obj = 1; obj <= kObjects; ++obj) {
    bool moves =
        std::find(movable.begin(), movable.end(), obj) != movable.end();
    if (moves || (iplt[obj] >= 1 && iplt[obj] < kDestroyed)) {
      listed_.push_back(obj);
    }
  }
}

// Places a field right after the last one, or at the start of the next word when it would cross a
// word's end. After a field at shift 60 with 3 bits, one of 7 bits would end at 70, so it opens a
// new word. The bits skipped are not counted in bits_.
void StateCodec::Add(Kind kind, int index, int bits) {
  int word = 0, shift = 0;
  if (!fields_.empty()) {
    const Field& last = fields_.back();
    word = last.word;
    shift = last.shift + last.bits;
    if (shift + bits > 64) {
      ++word;
      shift = 0;
    }
  }
  fields_.push_back({kind, index, word, shift, bits});
  bits_ += bits;
}

// Gives -1 both for a number out of range and for one within it that the cave does not use.
int StateCodec::CodeOf(int location) const {
  if (location < kCarried || location > kDestroyed) return -1;
  return code_of_[static_cast<std::size_t>(location + 1)];
}

bool StateCodec::IsLocation(Kind kind) {
  return kind == Kind::kHere || kind == Kind::kPrevloc ||
         kind == Kind::kObjloc || kind == Kind::kDwlast || kind == Kind::kDwnow;
}

int* StateCodec::Where(const Field& f, Game& g) {
  World& w = g.w;
  switch (f.kind) {
    case Kind::kHere: return &g.here;
    case Kind::kPrevloc: return &g.prevloc;
    case Kind::kDarkflag: return &g.darkflag;
    case Kind::kVerbnum: return &g.verbnum;
    case Kind::kObjnum: return &g.objnum;
    case Kind::kObjloc: return &w.objloc[f.index];
    case Kind::kObjstate: return &w.objstate[f.index];
    case Kind::kDwlast: return &w.dwlast[f.index];
    case Kind::kDwnow: return &w.dwnow[f.index];
    case Kind::kDwseen: return &w.dwseen[f.index];
    case Kind::kDwphase: return &w.dwphase;
    // The chance has no address to give: it is read and set through state() and set_state().
    case Kind::kChance: return nullptr;
  }
  return nullptr;
}

// Looks up the address of every field once, so that packing many states of one game need not
// repeat it. The binding points into g and to this codec, so both must stay in place while it is
// used.
StateCodec::Binding StateCodec::Bind(Game& g) const {
  Binding b;
  b.codec_ = this;
  b.game_ = &g;
  for (const Field& f : fields_) {
    if (f.kind == Kind::kChance) {
      b.chance_ = {nullptr, f.word, f.shift, 0xFFFFFFFFull, false, false};
      continue;
    }
    std::uint64_t mask = (1ull << f.bits) - 1;
    b.slots_.push_back({Where(f, g), f.word, f.shift, mask, IsLocation(f.kind),
                        f.kind == Kind::kDwphase});
  }
  return b;
}

// On false, `why` says which value did not fit and `out` may be partly written, so it must not be
// used as a state.
bool StateCodec::Binding::Pack(std::span<std::uint64_t> out,
                               std::string* why) const {
  std::fill(out.begin(), out.end(), 0);
  // The slots come word after word: each word is built in a register.
  std::uint64_t word = 0;
  int at = 0;
  for (const Slot& slot : slots_) {
    // Add never goes back to an earlier word, so a change of word means the previous one is
    // finished.
    if (slot.word != at) {
      out[static_cast<std::size_t>(at)] = word;
      word = 0;
      at = slot.word;
    }
    int value = *slot.value;
    // Phases with the same canonical value pack alike, and Unpack gives back the canonical one.
    if (slot.phase) value = CanonicalPhase(value);
    if (slot.location) {
      value = codec_->CodeOf(value);
      if (value < 0) {
        *why = "a place outside the cave's locations: " +
               std::to_string(*slot.value);
        return false;
      }
    }
    auto raw = static_cast<std::uint64_t>(value);
    if (value < 0 || raw > slot.mask) {
      *why = "a value without room in the state: " + std::to_string(value);
      return false;
    }
    word |= raw << slot.shift;
  }
  out[static_cast<std::size_t>(at)] = word;
  // The chance may share the last word with other fields, hence the OR; if it has a word of its
  // own, the fill above has zeroed it.
  if (codec_->mode_ == ChanceMode::kGame) {
    out[static_cast<std::size_t>(chance_.word)] |=
        static_cast<std::uint64_t>(game_->chance.state()) << chance_.shift;
  }
  return true;
}

// Writes the packed fields into the game, then rebuilds what follows from them. Whatever is
// neither packed nor reset here stays as the game has it, such as the places of fixed objects,
// which the lists below rely on.
void StateCodec::Binding::Unpack(std::span<const std::uint64_t> in) const {
  for (const Slot& slot : slots_) {
    auto raw = static_cast<int>(
        (in[static_cast<std::size_t>(slot.word)] >> slot.shift) & slot.mask);
    *slot.value = slot.location ? codec_->Location(raw) : raw;
  }
  Game& g = *game_;
  if (codec_->mode_ == ChanceMode::kGame) {
    g.chance.set_state(static_cast<std::uint32_t>(
        in[static_cast<std::size_t>(chance_.word)] >> chance_.shift));
  }
  World& w = g.w;
  // Free objects have no field, so they go back to their starting places; otherwise they would
  // keep those of the state last held.
  for (int obj : codec_->free_) w.objloc[obj] = iplt[obj];
  // The heads must be emptied before putobj links objects in, or old entries would remain in the
  // lists.
  for (int loc : codec_->list_locations_) w.roomobj[loc] = 0;
  // Put at the head of its list in decreasing order, each list ends in
  // increasing order, as SortLists makes it.
  for (auto it = codec_->listed_.rbegin(); it != codec_->listed_.rend(); ++it) {
    int obj = *it;
    int loc = w.objloc[obj];
    // An object carried or destroyed joins no room list, so its old link has to be cut here.
    w.objnext[obj] = 0;
    if (loc >= 1 && loc < kDestroyed) putobj(w, obj, loc);
  }
  ClearUnkept();
}

// Keeps the raw values and the list links, so that Load restores the phase and the order of each
// list exactly, where Unpack would give the canonical phase and sorted lists.
void StateCodec::Binding::Save(Saved* saved) const {
  const World& w = game_->w;
  saved->values.clear();
  for (const Slot& slot : slots_) saved->values.push_back(*slot.value);
  for (int loc : codec_->list_locations_)
    saved->values.push_back(w.roomobj[loc]);
  for (int obj : codec_->listed_) {
    saved->values.push_back(w.objloc[obj]);
    saved->values.push_back(w.objnext[obj]);
  }
  saved->chance = game_->chance.state();
}

// Reads the values in the very order Save wrote them, with no check of their number: `saved` must
// come from a binding of the same codec, and a change to one loop needs the same change in the
// other.
void StateCodec::Binding::Load(const Saved& saved) const {
  Game& g = *game_;
  World& w = g.w;
  const int* v = saved.values.data();
  for (const Slot& slot : slots_) *slot.value = *v++;
  for (int loc : codec_->list_locations_) w.roomobj[loc] = *v++;
  for (int obj : codec_->listed_) {
    w.objloc[obj] = *v++;
    w.objnext[obj] = *v++;
  }
  // With another mode the chance is no part of the state, and the game's generator runs on
  // undisturbed.
  if (codec_->mode_ == ChanceMode::kGame) g.chance.set_state(saved.chance);
  ClearUnkept();
}

// Gives fixed values to what the packed state leaves out, so that play from a state does not
// depend on the one held before. It copies here into dest, so it must run after here is restored.
void StateCodec::Binding::ClearUnkept() const {
  Game& g = *game_;
  g.dest = g.here;
  g.w.westcount = g.w.lookcount = 0;
  g.failcount = 0;
  for (int obj : kShownStates) g.w.objstate[obj] = 0;
}

bool StateCodec::Pack(const Game& g, std::span<std::uint64_t> out,
                      std::string* why) const {
  // The binding only reads the fields it points to.
  return Bind(const_cast<Game&>(g)).Pack(out, why);
}

void StateCodec::Unpack(std::span<const std::uint64_t> in, Game& g) const {
  Bind(g).Unpack(in);
}

// Equal states give false, as does a difference in any other field, even alongside one in prevloc.
bool StateCodec::OnlyPrevlocDiffers(std::span<const std::uint64_t> a,
                                    std::span<const std::uint64_t> b) const {
  const Field& prevloc = fields_[1];
  std::uint64_t mask = ((1ull << prevloc.bits) - 1) << prevloc.shift;
  bool differs = false;
  for (std::size_t w = 0; w < a.size(); ++w) {
    std::uint64_t diff = a[w] ^ b[w];
    if (static_cast<int>(w) == prevloc.word) {
      differs = differs || (diff & mask) != 0;
      diff &= ~mask;
    }
    if (diff != 0) return false;
  }
  return differs;
}

// Places come out as codes, not location numbers, and objects without a field are absent.
std::vector<int> StateCodec::Progress(std::span<const std::uint64_t> in) const {
  std::vector<int> out;
  for (const Field& f : fields_) {
    if (f.kind != Kind::kHere && f.kind != Kind::kDarkflag &&
        f.kind != Kind::kObjloc && f.kind != Kind::kObjstate)
      continue;
    std::uint64_t mask = (1ull << f.bits) - 1;
    out.push_back(static_cast<int>(
        (in[static_cast<std::size_t>(f.word)] >> f.shift) & mask));
  }
  return out;
}

// The order of the arguments counts: a is before, b after. An object going from carried to
// destroyed is a change, one going from a room to carried is not; a different object state counts
// in either direction.
bool StateCodec::ObjectChanged(std::span<const std::uint64_t> a,
                               std::span<const std::uint64_t> b) const {
  int destroyed = CodeOf(kDestroyed);
  for (const Field& f : fields_) {
    if (f.kind != Kind::kObjloc && f.kind != Kind::kObjstate) continue;
    std::uint64_t mask = (1ull << f.bits) - 1;
    auto w = static_cast<std::size_t>(f.word);
    auto x = static_cast<int>((a[w] >> f.shift) & mask);
    auto y = static_cast<int>((b[w] >> f.shift) & mask);
    if (x == y) continue;
    if (f.kind == Kind::kObjstate || y == destroyed) return true;
  }
  return false;
}

std::vector<StateCodec::View> StateCodec::NoveltyFields() const {
  std::vector<View> out;
  for (const Field& f : fields_) {
    if (f.kind == Kind::kPrevloc || f.kind == Kind::kChance) continue;
    // For places this is the number of codes, not of bit patterns: 100 places give 100, not 128.
    // The chance is skipped above, and its 32 bits would not fit this shift of an int.
    int values =
        IsLocation(f.kind) ? static_cast<int>(locations_.size()) : 1 << f.bits;
    out.push_back({f.word, f.shift, (1ull << f.bits) - 1, values});
  }
  return out;
}

// Reading word 0 is right because here is the first field added.
int StateCodec::Here(std::span<const std::uint64_t> in) const {
  const Field& f = fields_.front();
  std::uint64_t mask = (1ull << f.bits) - 1;
  return Location(static_cast<int>((in[0] >> f.shift) & mask));
}

}  // namespace cueva::solve
