// SPDX-License-Identifier: MIT
// The state the search keeps: packed and unpacked without loss, and the
// fields it leaves out (engine/game.h, state_codec.h) held to what they are
// said to decide: played from pairs of games that differ only in such a
// field, every command reaches the same points and ends in the same tree
// of states; a free object's place changes only which command does what
// another command does too.  And the shipped cave's shortest end of a game,
// played by the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "console/memory_platform.h"
#include "engine/handlers.h"
#include "engine/roles.h"
#include "testing/test_util.h"
#include "tools/lib/cave_file.h"
#include "tools/solve/analysis.h"
#include "tools/solve/search.h"

namespace cueva::solve {
namespace {

const Database& Shipped() {
  static const auto* db = [] {
    std::string bytes, error;
    EXPECT_TRUE(tools::ReadWholeFile(CUEVA_SHIPPED_CAVE, &bytes, &error))
        << error;
    return tools::ReadCave(bytes).db.release();
  }();
  return *db;
}

// The states of the shipped cave found in the first depths, each as a game.
// The search is made once for all the tests.
class ShippedStates : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SearchOptions options;
    options.max_depth = 10;
    options.threads = 2;
    explored_ = new Explored(Shipped(), options);
  }
  static void TearDownTestSuite() {
    delete explored_;
    explored_ = nullptr;
  }

  ShippedStates() : io_(platform_), runner_(explored_->Runner()) {}

  // About `count` states of every depth found, evenly spread.
  std::vector<std::uint32_t> Sample(std::uint32_t count) const {
    std::uint32_t step = std::max(1u, explored_->size() / count);
    std::vector<std::uint32_t> out;
    for (std::uint32_t s = 0; s < explored_->size(); s += step) {
      out.push_back(s);
    }
    return out;
  }

  std::unique_ptr<Game> GameOf(std::uint32_t s) {
    auto g = std::make_unique<Game>(io_);
    newgame(g->w);
    explored_->codec().Unpack(explored_->states()[s], *g);
    return g;
  }

  std::vector<std::uint64_t> Key(const Game& g) {
    std::vector<std::uint64_t> key(
        static_cast<std::size_t>(explored_->codec().words()));
    std::string why;
    EXPECT_TRUE(explored_->codec().Pack(g, key, &why)) << why;
    return key;
  }

  struct Played {
    std::vector<Point> points;
    MoveTree tree;
  };
  Played Play(const Game& g, int command) {
    Played p;
    runner_->set_trace(&p.points);
    runner_->PlayFrom(g, command, &p.tree);
    runner_->set_trace(nullptr);
    return p;
  }

  // The trees of every command that does something, each once, as the
  // search keeps them.
  std::set<std::pair<std::vector<std::uint32_t>, std::vector<std::uint64_t>>>
  Trees(const Game& g) {
    std::set<std::pair<std::vector<std::uint32_t>, std::vector<std::uint64_t>>>
        trees;
    std::vector<std::uint64_t> key = Key(g);
    for (int c = 0; c < explored_->commands().size(); ++c) {
      MoveTree tree;
      runner_->PlayFrom(g, c, &tree);
      if (tree.tokens == std::vector<std::uint32_t>{0} && tree.keys == key)
        continue;
      trees.insert({tree.tokens, tree.keys});
    }
    return trees;
  }

  static Explored* explored_;
  MemoryPlatform platform_;
  RecordIo io_;
  std::unique_ptr<MoveRunner> runner_;
};

Explored* ShippedStates::explored_ = nullptr;

TEST_F(ShippedStates, PackedStateIsUnpackedWhole) {
  ASSERT_GT(explored_->size(), 1000u);
  for (std::uint32_t s : Sample(2000)) {
    auto g = GameOf(s);
    auto stored = explored_->states()[s];
    EXPECT_EQ(Key(*g), std::vector<std::uint64_t>(stored.begin(), stored.end()))
        << "state " << s;
    // Nothing that Canonicalize forgets is packed.
    Canonicalize(*g);
    EXPECT_EQ(Key(*g), std::vector<std::uint64_t>(stored.begin(), stored.end()))
        << "state " << s;
  }
}

// What Canonicalize forgets, and what the search forgets besides (failcount),
// changed one at a time; every command from both games reaches the same
// points and the same tree, but for failcount, which may ask a question
// whose answer changes nothing the search keeps.
TEST_F(ShippedStates, FieldsLeftOutDecideNothing) {
  struct Change {
    const char* field;
    std::function<void(Game&)> set;
    bool same_points;
    int base_failcount = 0;  // the game played beside the changed one
  } changes[] = {
      {"roomvis",
       [](Game& g) {
         for (int loc = 1; loc <= kLocations; ++loc) g.w.roomvis[loc] = loc % 5;
       },
       true},
      {"list order",
       [](Game& g) {
         // Each list in decreasing object order.
         World& w = g.w;
         for (int loc = 1; loc < kDestroyed; ++loc) w.roomobj[loc] = 0;
         for (int obj = 1; obj <= kObjects; ++obj) {
           if (w.objloc[obj] >= 1 && w.objloc[obj] < kDestroyed) {
             putobj(w, obj, w.objloc[obj]);
           }
         }
       },
       true},
      {"westcount", [](Game& g) { g.w.westcount = 9; }, true},
      {"lookcount", [](Game& g) { g.w.lookcount = 7; }, true},
      {"msgnum", [](Game& g) { g.msgnum = 42; }, true},
      {"words read",
       [](Game& g) {
         g.twowords = 1;
         g.word1 = MakeWord("ENTER");
         g.word2 = MakeWord("WATER");
         g.word1tail = MakeWord("XYZ");
       },
       true},
      {"wordnum", [](Game& g) { g.wordnum = 33; }, true},
      {"forced_chain", [](Game& g) { g.forced_chain = kMaxForcedChain; }, true},
      {"forced_search", [](Game& g) { g.forced_search = true; }, true},
      {"dest", [](Game& g) { g.dest = g.here == 1 ? 2 : 1; }, true},
      {"kShownStates",
       [](Game& g) {
         for (int obj : kShownStates) g.w.objstate[obj] = 1;
       },
       true},
      {"failcount past the hint",
       [](Game& g) { g.failcount = kHintFailures + 4; }, true, kHintFailures},
      {"failcount before the hint",
       [](Game& g) { g.failcount = kHintFailures - 1; }, false},
  };
  // Each state as found, and with the dwarves awake, one of them with the
  // player, so that their steps draw and throw.
  auto awake = [](Game& g) {
    g.w.dwphase = 8;
    g.w.dwseen[1] = 1;
    g.w.dwnow[1] = g.w.dwlast[1] = g.here;
  };
  const int commands = explored_->commands().size();
  for (std::uint32_t s : Sample(60)) {
    for (bool dwarves : {false, true}) {
      auto base = GameOf(s);
      if (dwarves) awake(*base);
      std::vector<std::uint64_t> key = Key(*base);
      for (const Change& change : changes) {
        auto changed = GameOf(s);
        if (dwarves) awake(*changed);
        base->failcount = change.base_failcount;
        change.set(*changed);
        for (int c = 0; c < commands; ++c) {
          if (!runner_->MayAct(key, c)) continue;  // no change: held above
          Played a = Play(*base, c);
          Played b = Play(*changed, c);
          ASSERT_EQ(a.tree.tokens, b.tree.tokens)
              << change.field << ", state " << s << ", "
              << explored_->commands()
                     .commands()[static_cast<std::size_t>(c)]
                     .line;
          ASSERT_EQ(a.tree.keys, b.tree.keys)
              << change.field << ", state " << s;
          if (change.same_points) {
            ASSERT_EQ(a.points, b.points) << change.field << ", state " << s;
          }
        }
      }
    }
  }
}

// The dwarves' phases from the settled one on: a dwarf with the player and
// the others gone, played at phases kSettled and far beyond.
TEST_F(ShippedStates, SettledPhasesAreOne) {
  const int settled = CanonicalPhase(1 << 20);
  ASSERT_EQ(CanonicalPhase(settled + 100), settled);
  ASSERT_EQ(CanonicalPhase(settled - 1), settled - 1);
  const int commands = explored_->commands().size();
  for (std::uint32_t s : Sample(100)) {
    auto base = GameOf(s);
    base->w.dwphase = settled;
    base->w.dwseen[1] = 1;
    base->w.dwnow[1] = base->w.dwlast[1] = base->here;
    auto changed = GameOf(s);
    changed->w = base->w;
    changed->w.dwphase = settled + 57;
    for (int c = 0; c < commands; ++c) {
      Played a = Play(*base, c);
      Played b = Play(*changed, c);
      ASSERT_EQ(a.tree.tokens, b.tree.tokens) << "state " << s;
      ASSERT_EQ(a.tree.keys, b.tree.keys) << "state " << s;
      ASSERT_EQ(a.points, b.points) << "state " << s;
    }
  }
}

// A free object elsewhere (carried, or WEAPON where the player stands) makes
// some command do what another does anyway: the moves that do something are
// the same.
TEST_F(ShippedStates, FreeObjectsPlacesChangeNoMove) {
  ASSERT_TRUE(explored_->commands().FreePlacesOut());
  std::vector<int> free = FreeObjects();
  ASSERT_FALSE(free.empty());
  for (std::uint32_t s : Sample(100)) {
    auto base = GameOf(s);
    auto changed = GameOf(s);
    World& w = changed->w;
    for (int obj : free) {
      if (w.objloc[obj] >= 1 && w.objloc[obj] < kDestroyed) {
        unlinkobj(w, obj, w.objloc[obj]);
      }
      if (obj == WEAPON) {
        putobj(w, obj, changed->here);
      } else {
        w.objloc[obj] = kCarried;
      }
    }
    EXPECT_EQ(Trees(*base), Trees(*changed)) << "state " << s;
  }
}

// The commands the search does not play (an object word last that does not
// reach its object) change nothing and speak nothing.
TEST_F(ShippedStates, CommandsNotPlayedChangeNothing) {
  int skipped = 0;
  for (std::uint32_t s : Sample(200)) {
    auto key = explored_->states()[s];
    std::vector<std::uint64_t> own(key.begin(), key.end());
    for (int c = 0; c < explored_->commands().size(); ++c) {
      if (runner_->MayAct(key, c)) continue;
      ++skipped;
      MoveTree tree;
      runner_->Play(key, c, &tree);
      ASSERT_EQ(tree.tokens, std::vector<std::uint32_t>{0}) << s;
      ASSERT_EQ(tree.keys, own) << s;
      ASSERT_TRUE(runner_->move_spoken().none()) << s;
    }
  }
  EXPECT_GT(skipped, 1000);
}

// The shipped cave ends a game where the player jumps into the chasm as
// well as at its summit; the search finds the shorter, ten commands, within
// the depths it is given, and the game plays the script to the end of the
// game with its own chance.
TEST_F(ShippedStates, EndsAsTheGamePlaysIt) {
  std::string bytes, error;
  ASSERT_TRUE(tools::ReadWholeFile(CUEVA_SHIPPED_CAVE, &bytes, &error));
  Analysis a = Analyse(*explored_);
  EXPECT_FALSE(a.complete);
  EXPECT_EQ(a.luck, Answer::kYes);
  EXPECT_EQ(a.shortest, 10);
  ASSERT_TRUE(a.win.game_chance);
  std::string script;
  for (const std::string& line : a.win.lines) script += line + "\n";
  testing::GameRun run(bytes, script);
  ProcessEnded ended = run.Run();
  // The end of the game, then the next game's start pause meets the end of
  // the script.
  EXPECT_NE(run.err().find(testing::PauseGo("FIN DE JUEGO")),
            std::string::npos);
  EXPECT_TRUE(run.err().ends_with(testing::PauseStop(" INICIO  ")))
      << run.err();
  EXPECT_EQ(ended.status, 0);
}

}  // namespace
}  // namespace cueva::solve
