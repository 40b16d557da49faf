// The game's entry in a web page.  The page shows and types Unicode text, so
// the player's side is always UTF-8; the game itself speaks code page 850,
// as it does everywhere.  A page has no command line: nothing is read from
// the arguments.
#include "console/platform.h"
#include "console/process.h"
#include "console/utf8_platform.h"
#include "database/loader.h"
#include "engine/gruf4-31.h"

int main() {
  cueva::Platform& page = cueva::Platform::Default();
  cueva::Utf8Platform player_side(page);
  cueva::StartProcess(player_side, [](cueva::RecordIo& io) {
    cueva::gruf4_31(io, cueva::kDataFileName);
  });
}
