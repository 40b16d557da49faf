// SPDX-License-Identifier: MIT
#include "tools/solve/script_play.h"

#include <memory>

#include "engine/gruf4-31.h"
#include "tools/solve/search_platform.h"
#include "tools/solve/state_codec.h"

namespace cueva::solve {

namespace {

// The steps the engine may take for each line before the play is given up.
constexpr long kStepsPerLine = 100000;

// Thrown when the game reads past the script's last line.
struct ScriptEnd {
  bool pause;
};

// One object feeds the engine both its lines and its draws, each list with its own place, so
// neither disturbs the other's order.
class Player final : public SearchPlatform::LineSource, public Chance::Chooser {
 public:
  Player(const std::vector<std::string>& lines, const std::vector<bool>* draws)
      : lines_(lines), draws_(draws) {}

  std::string_view NextLine(bool pause) override {
    if (read_ == lines_.size()) throw ScriptEnd{pause};
    return lines_[read_++];
  }
  // With draws {true, false}, three calls give true, false, false.
  bool Choose(Chance::Comparison /*comparison*/, float /*threshold*/) override {
    if (draws_ == nullptr || drawn_ >= draws_->size()) return false;
    return (*draws_)[drawn_++];
  }
  std::size_t read() const { return read_; }

 private:
  const std::vector<std::string>& lines_;
  const std::vector<bool>* draws_;
  std::size_t read_ = 0;
  std::size_t drawn_ = 0;
};

}  // namespace

Played PlayScript(const Database& db, const std::vector<std::string>& lines,
                  Goal goal, const std::vector<bool>* draws,
                  const StateCodec* codec) {
  Player player(lines, draws);
  SearchPlatform platform(player);
  RecordIo io(platform);
  io.ConnectStandardUnits();
  auto g = std::make_unique<Game>(io);
  g->db = db;
  if (draws != nullptr) g->chance.set_chooser(&player);
  Played played;
  // The extra line's worth leaves room for the steps before the first read: 3 lines allow 400000
  // steps. If they run out, neither exception is thrown and `ended` stays empty.
  long most = kStepsPerLine * static_cast<long>(lines.size() + 1);
  Point p = Point::GAME_START;
  try {
    for (long step = 0; step < most; ++step) {
      Point next = Step(*g, p);
      // Only the point a step leads to is tested, so the GAME_START the play begins at is no win.
      bool won = goal.location == 0 ? next == Point::GAME_START
                                    : g->here == goal.location;
      if (won && played.goal_line < 0) {
        // The line read last, counted from 0: with two lines read, 1.
        played.goal_line = static_cast<int>(player.read()) - 1;
      }
      // Set only once a step has returned. When a read throws inside Step, p is still the point
      // that was reading, which the handler below tests for MORE_COMMAND.
      p = next;
    }
  } catch (const ScriptEnd& end) {
    played.pause_next = end.pause;
    // The game reads a command line before it changes anything.
    if (codec != nullptr && !end.pause && p == Point::MORE_COMMAND) {
      played.key.resize(static_cast<std::size_t>(codec->words()));
      std::string why;
      // A state the codec cannot pack leaves the key empty, as if no codec had been given.
      if (!codec->Pack(*g, played.key, &why)) played.key.clear();
    }
  } catch (const ProcessEnd& end) {
    played.ended = end.status;
  }
  played.lines_read = player.read();
  return played;
}

}  // namespace cueva::solve
