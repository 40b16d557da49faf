// SPDX-License-Identifier: MIT
#include "tools/check/world_checks.h"

#include <algorithm>
#include <bitset>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "database/travel.h"
#include "engine/messages.h"
#include "engine/roles.h"
#include "engine/travel_search.h"
#include "tools/lib/code_page.h"
#include "tools/lib/reachability.h"
#include "tools/lib/role_names.h"
#include "world/tables.h"
#include "world/world.h"

namespace cueva::tools {

namespace {

// Compares a loaded cave with what the engine will ask of it and turns the gaps into errors and
// warnings. Construction works out the two facts the checks rest on: which words a command can
// find, and from those which locations and travel entries a player can get to. Run then makes one
// pass of independent checks, which read the shared tables without changing them and add to one
// diagnostic list. A line of 0 marks a diagnostic of the world as a whole, with no record to
// blame. Most conditions are tied to reachability, so a gap the player cannot meet is passed over
// or reported in another way.
class WorldChecks {
 public:
  WorldChecks(const CaveFile& cave, const CaveNames& names,
              DiagnosticList& report)
      : cave_(cave),
        db_(*cave.db),
        names_(names),
        report_(report),
        words_(cave),
        reach_(cave, words_) {}

  // A missing vocabulary is reported first but does not stop the run: the remaining checks still
  // work, on an empty set of words. The checks hand nothing to each other, so none depends on
  // another having run.
  void Run(bool vocabulary_seen) {
    if (!vocabulary_seen) {
      report_.Error(0,
                    "the file has no vocabulary: every command pauses the "
                    "game with ERROR 6");
    }
    MessageWords();
    PlainSpellings();
    EngineMessages();
    UnusedMessages();
    Locations();
    ForcedLocations();
    UnusedEntries();
    Objects();
  }

 private:
  // Tells whether this cave can bring the engine to speak `m`. The meaning of `m.numbers` depends
  // on the need: motions, verbs, one location, the two ends of a range of locations, or
  // destinations. Forced-motion locations do not count for the needs tied to a place, because the
  // player is moved on from them without a command being read.
  bool Holds(const EngineMessage& m) const {
    const Reachability& t = reach_;
    switch (m.need) {
      case Need::kAlways: return true;
      case Need::kMotionWord:
        // A first number of 0 stands for any motion word at all. Otherwise zeros in the list are
        // empty slots and must be skipped, or they would be looked up as motion 0.
        if (m.numbers[0] == 0) return words_.any_motion;
        return std::any_of(m.numbers.begin(), m.numbers.end(), [&](int n) {
          return n != 0 && words_.motions[static_cast<std::size_t>(n)];
        });
      case Need::kVerbWord: return words_.AnyVerb(m.numbers);
      case Need::kVerbAndObject:
        return words_.AnyVerb(m.numbers) && words_.Object(m.object);
      case Need::kVerbAndMotion:
        return words_.AnyVerb(m.numbers) && words_.any_motion;
      case Need::kObjectWord: return words_.Object(m.object);
      case Need::kDwarvesWake:
        // Here a first number of 0 means that waking the dwarves is enough; otherwise one of the
        // listed verbs must have a word too.
        return t.Dwarves() && (m.numbers[0] == 0 || words_.AnyVerb(m.numbers));
      case Need::kReachable:
        return t.Reached(m.numbers[0]) && !IsForced(m.numbers[0]);
      case Need::kInTheDark:
        for (int loc = kLastLitLocation + 1; loc < kLocations; ++loc) {
          if (t.Reached(loc) && !IsForced(loc)) return true;
        }
        return false;
      case Need::kWhere:
        if (!words_.motions[kWhereMotion]) return false;
        // Both ends belong to the range, so 1 and 7 try seven locations. A location without travel
        // entries does not count, even when the player can stand there.
        for (int loc = m.numbers[0]; loc <= m.numbers[1]; ++loc) {
          if (t.Reached(loc) && !IsForced(loc) && db_.trvfirst[loc] != 0) {
            return true;
          }
        }
        return false;
      case Need::kDestination:
        // Only entries that some search takes count: a destination named in an entry nobody can
        // use does not make the engine speak. Places are counted from 1.
        for (int place = 1; place < kTravel; ++place) {
          if (!t.Taken(place)) continue;
          int d = EntryAt(db_, place).destination;
          if (std::find(m.numbers.begin(), m.numbers.end(), d) !=
              m.numbers.end()) {
            return true;
          }
        }
        return false;
    }
    // Reached only by a value outside the cases above; it keeps the function from ending without a
    // result.
    return false;
  }

  // The range test comes first because it guards the index into msgstart, so a caller may pass any
  // number, 0 included. A start of 0 means that the message has no text.
  bool Defined(int message) const {
    return message >= 1 && message <= kMessages &&
           db_.text.msgstart[message] != 0;
  }

  void MessageWords() {
    for (int i = 1; i <= cave_.words; ++i) {
      auto [kind, n] = DecodeWordCode(db_.vcode[i]);
      if (kind != kMessageClass) continue;
      long line = cave_.word_line[static_cast<std::size_t>(i)];
      std::string word = InQuotes(Trimmed(db_.vword[i]));
      // The range is tested before Defined, which is also false for a number out of range; in the
      // other order both mistakes would be reported as an undefined message.
      if (n < 1 || n > kMessages) {
        report_.Error(line, "message word " + word + " speaks message " +
                                Num(n) + ", outside 1 to 100");
      } else if (!Defined(n)) {
        report_.Error(line, "message word " + word + " speaks message " +
                                Num(n) + ", which is not defined");
      }
    }
  }

  // Words with an accent or a tilde that a player who types without them
  // cannot reach as they are meant.
  void PlainSpellings() {
    for (int i = 1; i <= cave_.words; ++i) {
      std::string word = Trimmed(db_.vword[i]);
      // Words that are not usable are passed over, as are words without an accent, which are their
      // own plain spelling.
      if (!Usable(db_, i) || !HasAccent(word)) continue;
      std::string plain = PlainSpelling(word);
      int found = 0;
      // Stops at the first match, so of several words with this spelling the lowest one is
      // compared. The plain spelling goes through MakeWord because the table holds words in its
      // stored form, not trimmed.
      for (int j = 1; j <= cave_.words && found == 0; ++j) {
        if (db_.vword[j] == MakeWord(plain)) found = j;
      }
      long line = cave_.word_line[static_cast<std::size_t>(i)];
      // Words are numbered from 1, so 0 can stand for no match. A match with the same code needs
      // no warning: both spellings then mean the same.
      if (found == 0) {
        report_.Warning(line, "word \"" + word +
                                  "\" has no plain spelling, \"" + plain +
                                  "\", with the same code: a player who types "
                                  "it without accents is not understood");
      } else if (db_.vcode[found] != db_.vcode[i]) {
        report_.Warning(
            line,
            "word \"" + word + "\" has code " + Num(db_.vcode[i]) +
                ", but its plain spelling \"" + plain + "\" (" +
                names_.Line(cave_.word_line[static_cast<std::size_t>(found)]) +
                ") has code " + Num(db_.vcode[found]) +
                ": a player who types it without accents gets that one");
      }
    }
  }

  void EngineMessages() {
    // Shared by both loops, so that a message the engine speaks for several reasons, or which is
    // also a verb's default reply, is reported once, with the first reason that holds.
    std::set<int> reported;
    for (const EngineMessage& m : kEngineMessages) {
      // Holds comes last because it may scan the locations or the travel entries; the cheap tests
      // spare that for messages that are defined or already reported.
      if (Defined(m.message) || reported.count(m.message) || !Holds(m))
        continue;
      reported.insert(m.message);
      report_.Error(0,
                    names_.Message(m.message) + ", which the game speaks " +
                        std::string(m.what) + ", is not defined",
                    AboutMessage(m.message));
    }
    for (int v = 1; v <= kHighestVerb; ++v) {
      int m = jspkt(v);
      // A reply of 0 means that the verb has no default message. A verb without a word is skipped,
      // since no command can call for its reply.
      if (m == 0 || !words_.Verb(v) || Defined(m) || reported.count(m))
        continue;
      reported.insert(m);
      report_.Error(0,
                    names_.Message(m) + ", the default reply of " +
                        names_.Verb(v) + ", is not defined",
                    AboutMessage(m));
    }
  }

  void UnusedMessages() {
    // One bit more than there are messages, so that a number is its own index. Verbs without a
    // default reply set bit 0, which the last loop never reads.
    std::bitset<kMessages + 1> used;
    // Every message of the engine counts as used here, without asking Holds. A message whose need
    // this cave does not meet is therefore not called unused.
    for (const EngineMessage& m : kEngineMessages)
      used[static_cast<std::size_t>(m.message)] = true;
    for (int v = 1; v <= kHighestVerb; ++v)
      used[static_cast<std::size_t>(jspkt(v))] = true;
    for (int i = 1; i <= cave_.words; ++i) {
      auto [kind, n] = DecodeWordCode(db_.vcode[i]);
      // The range must be tested before the bit is set, because indexing a bitset checks nothing;
      // MessageWords reports the numbers outside it.
      if (kind == kMessageClass && n >= 1 && n <= kMessages) {
        used[static_cast<std::size_t>(n)] = true;
      }
    }
    for (int n = 1; n <= kMessages; ++n) {
      if (Defined(n) && !used[static_cast<std::size_t>(n)]) {
        report_.Warning(cave_.message_line[static_cast<std::size_t>(n)],
                        names_.Message(n) + " is never spoken",
                        AboutMessage(n));
      }
    }
  }

  // The locations to which the engine itself sends the player.
  bool EngineSends(int loc) const {
    if (loc == kStartLocation) return true;
    for (int place = 1; place < kTravel; ++place) {
      if (!reach_.Taken(place)) continue;
      // Null for an ordinary destination. A computed one counts for each place it may lead to: a
      // taken entry for 303, which leads to 15 or 20, makes this true for both.
      const ComputedDestination* c =
          FindComputed(EntryAt(db_, place).destination);
      if (c && std::find(c->leads_to.begin(), c->leads_to.end(), loc) !=
                   c->leads_to.end()) {
        return true;
      }
    }
    return false;
  }

  // Whether the data file or the engine makes anything of the location.
  bool InWorld(int loc) const {
    // Cheap tests first: the location's own records, then the dwarves' route, which counts only
    // while they can wake. The loop then looks for an entry of the file that names the location,
    // whether or not a search takes it.
    if (cave_.LocationLine(loc) != 0 || (OnRoute(loc) && reach_.Dwarves())) {
      return true;
    }
    for (int place = 1; place < kTravel; ++place) {
      if (cave_.entry_line[static_cast<std::size_t>(place)] != 0 &&
          EntryAt(db_, place).destination == loc) {
        return true;
      }
    }
    return loc == kStartLocation;
  }

  // The line to blame for a location: its own records, else the first entry
  // that leads there.
  long LineOf(int loc) const {
    if (long line = cave_.LocationLine(loc); line != 0) return line;
    int place = reach_.FirstArrival(loc);
    return place == 0 ? 0 : cave_.entry_line[static_cast<std::size_t>(place)];
  }

  void Locations() {
    for (int loc = 1; loc < kLocations; ++loc) {
      if (!reach_.Reached(loc)) {
        // Numbers that nothing in the cave uses are no mistake. A location known only as the
        // destination of an entry passes this test but gets no diagnostic below, having no record
        // of its own to warn about.
        if (!InWorld(loc)) continue;
        // The route matters only where the dwarves can wake.
        if (OnRoute(loc) && reach_.Dwarves()) {
          report_.Error(LineOf(loc),
                        names_.Location(loc) +
                            " on the dwarves' route cannot be reached from " +
                            names_.Location(kStartLocation) +
                            ", although the dwarves can wake",
                        AboutLocation(loc));
        } else if (cave_.LocationLine(loc) != 0) {
          report_.Warning(cave_.LocationLine(loc),
                          names_.Location(loc) + " cannot be reached from " +
                              names_.Location(kStartLocation),
                          AboutLocation(loc));
        }
        continue;
      }
      Described(loc);
      // Forced-motion locations are left out because ForcedLocations reports their missing
      // entries, with the different outcome they have for the player.
      if (!IsForced(loc) && db_.trvfirst[loc] == 0) {
        report_.Warning(LineOf(loc),
                        names_.Location(loc) +
                            " has no travel entries: a player who comes "
                            "there cannot leave",
                        AboutLocation(loc));
      }
    }
  }

  void Described(int loc) {
    const TextStore& t = db_.text;
    // A long description is enough by itself; a missing short one is not reported.
    if (t.roomlong[loc] != 0) return;
    std::string what =
        t.roomshort[loc] != 0
            ? " has a short description but no long one: the first visit "
              "prints nothing"
            : " has no description: nothing is printed there";
    bool engine = EngineSends(loc);
    long line = engine ? cave_.LocationLine(loc) : LineOf(loc);
    // A missing text at a forced-motion location is only a warning when ordinary entries lead
    // there, as the player merely passes through. It becomes an error when the engine sends him
    // there.
    if (IsForced(loc) && !engine) {
      report_.Warning(line, "forced-motion " + names_.Location(loc) + what,
                      AboutLocation(loc));
    } else {
      report_.Error(line, names_.Location(loc) + " can be reached but" + what,
                    AboutLocation(loc));
    }
  }

  // The motion with its words, "2 (NORTE)", or with its source's name "N
  // (NORTE)"; its number or name alone without any.
  std::string MotionWithWords(int m) const {
    std::string name = names_.Name(CaveNames::Kind::kMotion, m);
    if (name.empty()) name = Num(m);
    std::string words = MotionWords(cave_, m);
    return words.empty() ? name : name + " (" + words + ")";
  }

  // A location in a path of forced moves: its number, or its source's name.
  std::string Step(int loc) const {
    std::string name = names_.Name(CaveNames::Kind::kLocation, loc);
    return name.empty() ? Num(loc) : name;
  }

  // Tries each reached forced-motion location with every motion the player can arrive by. A motion
  // without an entry strands him and is collected for one error; a motion with one is followed to
  // see whether the forced moves ever end. Circles are gathered over all locations and reported
  // after the loop, since one circle is found from each of its reached members.
  void ForcedLocations() {
    std::map<std::vector<int>, std::vector<int>> circles;  // locations: motions
    for (int loc : kForcedLocations) {
      if (!reach_.Reached(loc)) continue;
      long line = cave_.travel_line[static_cast<std::size_t>(loc)];
      if (line == 0) line = LineOf(loc);
      // Without this early exit each arrival motion would be listed as missing, which hides the
      // simpler cause.
      if (db_.trvfirst[loc] == 0) {
        report_.Error(line,
                      "forced-motion " + names_.Location(loc) +
                          " has no travel entries: a player who comes there "
                          "hears message 13 and is left there",
                      AboutLocation(loc));
        continue;
      }
      MotionSet arrivals = reach_.Searched(loc);
      std::vector<int> missing;
      for (int m = 0; m < kMotions; ++m) {
        if (!arrivals[static_cast<std::size_t>(m)]) continue;
        if (!EntryTaken(db_, loc, m)) {
          missing.push_back(m);
        } else {
          FollowChain(loc, m, circles);
        }
      }
      if (!missing.empty()) {
        std::string list;
        // Names at most eight motions and counts the rest: 11 missing ones give eight names and "
        // and 3 more".
        for (std::size_t i = 0; i < missing.size() && i < 8; ++i) {
          if (i > 0) list += ", ";
          list += MotionWithWords(missing[i]);
        }
        if (missing.size() > 8)
          list +=
              " and " + Num(static_cast<long>(missing.size() - 8)) + " more";
        report_.Error(line,
                      "forced-motion " + names_.Location(loc) +
                          " has no entry for motion " + list +
                          ", by which the player can arrive: he gets the "
                          "failure reply and is left there (an entry for ANY, "
                          "motion 1, takes every motion)",
                      AboutLocation(loc));
      }
    }
    for (const auto& [locations, motions] : circles) {
      std::string path;
      for (int loc : locations) path += Step(loc) + " -> ";
      // Adds the first location again to close the circle, so that 16 and 20 print as 16 -> 20 ->
      // 16.
      path += Step(locations.front());
      // Shortened in a copy, because the full count is still needed: seven motions show five and "
      // and 2 more".
      std::vector<int> shown = motions;
      if (shown.size() > 5) shown.resize(5);
      std::string by = "motion " + NumberList(shown);
      if (motions.size() > 5) {
        by += " and " + Num(static_cast<long>(motions.size() - 5)) + " more";
      }
      long line =
          cave_.travel_line[static_cast<std::size_t>(locations.front())];
      report_.Error(line,
                    "forced moves go round in a circle without a command "
                    "read: " +
                        path + ", by " + by,
                    AboutLocation(locations.front()));
    }
  }

  // Follows the forced moves by motion `m` from forced-motion location
  // `start` and notes each circle it can run into.  The motion stays the
  // same all along a chain.
  void FollowChain(
      int start, int m,
      std::map<std::vector<int>, std::vector<int>>& circles) const {
    std::vector<int> path{start};
    Walk(path, m, circles);
  }

  // Searches depth first. `path` holds the chain from the start to the current location without
  // repeats, and is the same on return as on entry. The search ends because each deeper call adds
  // a forced-motion location not yet in the path, and there is a limited number of them.
  void Walk(std::vector<int>& path, int m,
            std::map<std::vector<int>, std::vector<int>>& circles) const {
    std::optional<TravelEntry> entry = EntryTaken(db_, path.back(), m);
    if (!entry) return;
    // A computed destination can lead to several places, so the chain may branch here. A branch
    // ends at the first location that is not forced, where a command is read again.
    for (int to : LeadsTo(entry->destination)) {
      if (!IsForced(to)) continue;
      auto seen = std::find(path.begin(), path.end(), to);
      if (seen != path.end()) {
        if (seen != path.begin()) continue;  // found from its own start
        // Begin the circle at its lowest location, so that it is noted once.
        std::vector<int> circle(path.begin(), path.end());
        // From 16 the path is 16, 20 and from 20 it is 20, 16; turned to begin at the lowest, both
        // give the key 16, 20. Rotating, unlike sorting, keeps the order of the moves.
        std::rotate(circle.begin(),
                    std::min_element(circle.begin(), circle.end()),
                    circle.end());
        std::vector<int>& motions = circles[circle];
        // The same circle comes up again from its other members with the same motion, which must
        // be listed once.
        if (std::find(motions.begin(), motions.end(), m) == motions.end()) {
          motions.push_back(m);
        }
        continue;
      }
      path.push_back(to);
      Walk(path, m, circles);
      path.pop_back();
    }
  }

  // Entries that no search takes, at locations the player can reach.
  void UnusedEntries() {
    for (int loc = 1; loc < kLocations; ++loc) {
      if (!reach_.Reached(loc)) continue;
      std::vector<TravelEntry> entries;
      // Copied in the order the engine searches them, so that the entries before the k-th can be
      // looked at again.
      for (TravelEntry e : TravelList(db_, loc)) entries.push_back(e);
      for (std::size_t k = 0; k < entries.size(); ++k) {
        int place = entries[k].place;
        if (reach_.Taken(place)) continue;
        int m = entries[k].motion;
        std::string why;
        long earlier = 0;
        for (std::size_t j = 0; j < k && earlier == 0; ++j) {
          int before = entries[j].motion;
          // An earlier entry hides this one if it is for the same motion or for ANY. With ANY
          // before motion 3, a search for 3 stops at the first entry, whose line is kept as the
          // cause.
          if (before == kAnyMotion || before == m) {
            earlier =
                cave_.entry_line[static_cast<std::size_t>(entries[j].place)];
          }
        }
        // The order of the reasons matters, since several can be true at once. Motions that never
        // search the entries come first, as moving the entry would not help them; the last branch
        // is what remains when no other cause was found.
        if (m == kBackMotion || m == kLookMotion || m == kWhereMotion) {
          why = names_.Motion(m) + " never reads the travel entries";
        } else if (m == kAttackMotion && !IsForced(loc) && earlier == 0) {
          why =
              names_.Motion(m) +
              " is searched for only after an attack on a dwarf, and " +
              (reach_.Dwarves() ? "no verb word has " + names_.Verb(kAttackVerb)
                                : "the dwarves never wake: " +
                                      names_.Location(kArmingLocation) +
                                      " cannot be reached");
        } else if (earlier != 0) {
          why = "an entry on " + names_.Line(earlier) + " takes it first";
        } else if (m == kAnyMotion) {
          why = "the entries before it take every motion used here";
        } else if (IsForced(loc)) {
          why = "no player arrives at this forced-motion location by " +
                names_.Motion(m);
        } else {
          why = "no word that a command can find has " + names_.Motion(m);
        }
        report_.Warning(cave_.entry_line[static_cast<std::size_t>(place)],
                        "travel entry of " + names_.Location(loc) + " for " +
                            names_.Motion(m) + " is never taken: " + why,
                        AboutLocation(loc));
      }
    }
  }

  // A zero object word or second verb means that the change does not need one; the first verb is
  // always required.
  bool StateChanges(const StateChange& c) const {
    return words_.Verb(c.verb) &&
           (c.object_word == 0 || words_.Object(c.object_word)) &&
           (c.also_verb == 0 || words_.Verb(c.also_verb));
  }

  // The weapon has no starting place of its own and appears only with the dwarves. For other
  // objects a start of 0 means that they are never placed.
  bool InCave(int obj) const {
    if (obj == WEAPON) return reach_.Dwarves();
    return iplt[static_cast<std::size_t>(obj)] != 0;
  }

  void Objects() {
    const TextStore& t = db_.text;
    std::set<int> warned;
    for (int obj = 1; obj <= kObjects; ++obj) {
      auto o = static_cast<std::size_t>(cueva::ObjectText(obj, 0));
      auto o1 = static_cast<std::size_t>(cueva::ObjectText(obj, 1));
      // Looks at the whole table, not only at changes this vocabulary allows, so a text for state
      // 1 is not called unreachable just because a word is missing.
      bool changes =
          std::any_of(std::begin(kStateChanges), std::end(kStateChanges),
                      [&](const StateChange& c) { return c.object == obj; });
      // Once InCave has passed, a start of 0 can only mean the weapon; the messages below rely on
      // this.
      int start = obj == WEAPON ? 0 : iplt[static_cast<std::size_t>(obj)];
      if (!InCave(obj)) {
        // The last object is kept from the state 1 test, here and at the end of the loop.
        if (t.objtext[o] != 0 || (obj < kObjects && t.objtext[o1] != 0)) {
          long line = cave_.object_line[t.objtext[o] != 0 ? o : o1];
          report_.Warning(line,
                          names_.Object(obj) +
                              " has a description but is never in the cave",
                          AboutObject(obj));
        }
        continue;
      }
      // An object that starts where the player never comes cannot be seen missing its text, so
      // nothing more is asked of it.
      if (start != 0 && !reach_.Reached(start)) continue;
      if (t.objtext[o] == 0) {
        report_.Error(
            0,
            names_.Object(obj) +
                (start != 0
                     ? ", which starts at " + names_.Location(start) + ","
                     : ", which the dwarves leave where they wake,") +
                " has no description: it is there unseen",
            AboutObject(obj));
      }
      for (const StateChange& c : kStateChanges) {
        // The insert stands last because it has an effect: the object is noted only when a warning
        // really follows. Later changes of the same object then fail it, which leaves one warning
        // for each object.
        if (c.object != obj || !StateChanges(c) || t.objtext[o1] != 0 ||
            !warned.insert(obj).second) {
          continue;
        }
        report_.Warning(
            0,
            names_.Object(obj) + " has no description in state 1, which " +
                names_.Verb(c.verb) + " gives it: it is then there unseen",
            AboutObject(obj));
      }
      // Equal values in both slots are no unused text, so they are passed over.
      if (!changes && obj < kObjects && t.objtext[o1] != 0 &&
          t.objtext[o1] != t.objtext[o]) {
        report_.Warning(cave_.object_line[o1],
                        names_.Object(obj) +
                            " has a description in state 1, which it never "
                            "reaches",
                        AboutObject(obj));
      }
    }
  }

  // The class keeps references only, so the caller's objects must outlive it, and `cave.db` must
  // be set because the constructor dereferences it.
  const CaveFile& cave_;
  const Database& db_;
  const CaveNames& names_;
  DiagnosticList& report_;
  CommandWords words_;
  // Must stay declared after words_: members are initialized in the order of declaration, and this
  // one is built from words_.
  Reachability reach_;
};

}  // namespace

void CheckWorld(const CaveFile& cave, bool vocabulary_seen,
                const CaveNames& names, DiagnosticList& report) {
  WorldChecks(cave, names, report).Run(vocabulary_seen);
}

}  // namespace cueva::tools
