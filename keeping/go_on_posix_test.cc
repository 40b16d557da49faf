// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "keeping/kept_note.h"
#include "testing/fake_platform.h"

namespace cueva {
namespace {

// Runs GoOnCommand over a table of starts and compares each whole command, so quoting and word
// order count as much as the words. Rows with make_play false give no variable and expect the
// program's own name, then --save, then FILE. Rows with it true put kShipped in CUEVA_MAKE_PLAY,
// and the program's path then drops out of the expected command.
TEST(GoOnCommand, TheCommandAsStartedOrMakePlay) {
  // Stands both as the variable's value and as a request's file, so those rows expect no CAVE=
  // word.
  const std::string kShipped = "/src/cueva/data/grudat31.dat";
  struct Case {
    std::string what;
    bool make_play;
    std::string program;
    StartRequest request;
    std::string command;
  } cases[] = {
      {"the installed game typed alone", false, "cueva", {}, "cueva"},
      {"a program by its path, with FILE",
       false,
       "./build/cueva",
       {"data/grudat31.dat"},
       "./build/cueva data/grudat31.dat"},
      {"--save",
       false,
       "cueva",
       {std::nullopt, "partida.journal"},
       "cueva --save partida.journal"},
      {"--save and FILE",
       false,
       "cueva",
       {"otra.dat", "j"},
       "cueva --save j otra.dat"},
      {"FILE beginning with a dash",
       false,
       "cueva",
       {"-x.dat"},
       "cueva -- -x.dat"},
      {"names the shell would read otherwise",
       false,
       "/opt/mis juegos/cueva",
       {"it's mine.dat", "a$b"},
       "'/opt/mis juegos/cueva' --save 'a$b' 'it'\\''s mine.dat'"},
      {"a name with letters outside ASCII",
       false,
       "cueva",
       {"peña.dat"},
       "cueva peña.dat"},
      {"--new and --no-save are not repeated",
       false,
       "cueva",
       {"x.dat", std::nullopt, false, true},
       "cueva x.dat"},
      {"make play", true, "/src/cueva/build/cueva", {kShipped}, "make play"},
      {"make play JOURNAL",
       true,
       "/src/cueva/build/cueva",
       {kShipped, "mi partida.journal"},
       "make play 'JOURNAL=mi partida.journal'"},
      {"make play CAVE",
       true,
       "/src/cueva/build/cueva",
       {"otra.dat"},
       "make play CAVE=otra.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new platform for each row keeps the variable set by one from reaching the next.
    FakePlatform platform;
    if (c.make_play) platform.environment["CUEVA_MAKE_PLAY"] = kShipped;
    EXPECT_EQ(GoOnCommand(platform, c.program, c.request), c.command);
  }
}

}  // namespace
}  // namespace cueva
