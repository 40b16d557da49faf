// SPDX-License-Identifier: MIT
// Fuzzes the game on the shipped cave with arbitrary command input.  Every
// pause is answered with "go" from the console, so the game goes on until
// the input ends; the process endings come back as ProcessEnded.  The cave
// is loaded once and copied into each run's game.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "console/record_io.h"
#include "database/loader.h"
#include "engine/game.h"
#include "engine/gruf4-31.h"
#include "testing/fake_platform.h"

namespace {

const cueva::Database& ShippedDatabase() {
  static const auto cave = [] {
    std::ifstream in(CUEVA_CAVE, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    cueva::FakePlatform platform;
    platform.data_file = s.str();
    cueva::RecordIo io(platform);
    io.ConnectStandardUnits();
    auto db = std::make_unique<cueva::Database>();
    try {
      cueva::loaddata(io, *db);
    } catch (const cueva::ProcessEnded&) {
      __builtin_trap();  // the shipped cave must load
    }
    return db;
  }();
  return *cave;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace cueva;
  static const Database& cave = ShippedDatabase();
  FakePlatform platform;
  platform.stdin_bytes.assign(reinterpret_cast<const char*>(data), size);
  platform.console = "go\n";
  RecordIo io(platform);
  io.ConnectStandardUnits();
  auto game = std::make_unique<Game>(io);
  game->db = cave;
  try {
    for (Point p = Point::GAME_START;;) p = Step(*game, p);
  } catch (const ProcessEnded&) {
  }
  return 0;
}
