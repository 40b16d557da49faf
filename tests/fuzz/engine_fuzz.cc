// Fuzzes the game on the shipped cave with arbitrary command input.  Every
// pause is answered with "go" from the console, so the game goes on until
// the input ends; the process endings come back as ProcessEnded.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "console/fake_platform.h"
#include "console/record_io.h"
#include "engine/game.h"
#include "engine/gruf4-31.h"

namespace {

const std::string& Cave() {
  static const std::string cave = [] {
    std::ifstream in(CUEVA_CAVE, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }();
  return cave;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace cueva;
  FakePlatform platform;
  platform.data_file = Cave();
  platform.stdin_bytes.assign(reinterpret_cast<const char*>(data), size);
  platform.console = "go\n";
  RecordIo io(platform);
  io.ConnectStandardUnits();
  auto game = std::make_unique<Game>(io);
  try {
    Play(*game);
  } catch (const ProcessEnded&) {
  }
  return 0;
}
