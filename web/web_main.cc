// The game's entry in a web page.  A page has no command line: it always
// plays the shipped cave, keeps the game in its journal in the browser's
// storage (resumed when the page is opened again), and speaks UTF-8 to the
// player, with the layers stacked as the console program stacks them.
#include <string>

#include "console/keeping.h"
#include "console/options.h"
#include "console/platform.h"
#include "console/process.h"
#include "console/utf8_platform.h"
#include "console/web_page.h"
#include "database/loader.h"
#include "engine/gruf4-31.h"

namespace {

// Named after the data file, as the console program's `make play` names its
// journal, so that a downloaded journal goes on there as it is.  The page
// (web/cueva-page.js) knows it by the same name.
constexpr char kJournalName[] = "grudat31.journal";

}  // namespace

int main() {
  cueva::Platform& page = cueva::Platform::Default();
  const std::string data_file(cueva::kDataFileName);
  cueva::KeepingFiles files;
  // Where the browser keeps nothing, the game is played without a journal.
  if (cueva::web::HasStorage()) files.journal = kJournalName;
  // Outlives the game: the process ends inside StartProcess.
  cueva::Keeping keeping;
  if (auto refusal = keeping.Open(files, data_file)) {
    page.Write(cueva::Sink::kStderr, *refusal + "\n");
    page.Exit(cueva::kUsageStatus);
  }
  cueva::Platform& player_side = keeping.WrapPlayerSide(page);
  cueva::Utf8Platform utf8(player_side);
  cueva::Platform& game_side = keeping.WrapRecordSide(utf8);
  cueva::StartProcess(
      game_side,
      [&data_file](cueva::RecordIo& io) { cueva::gruf4_31(io, data_file); },
      keeping.observer());
}
