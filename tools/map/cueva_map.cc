// SPDX-License-Identifier: MIT
// cueva-map [FILE]: writes the travel graph of a data file (grudat31.dat
// unless named) in Graphviz DOT on standard output.  Exit status 2 when the
// file cannot be read or the command line is wrong.

#include <iostream>
#include <string>

#include "cli/options.h"
#include "console/platform.h"
#include "i18n/translation.h"
#include "tools/lib/cave_file.h"
#include "tools/map/cave_map.h"

namespace {

constexpr cueva::Option kOptions[] = {
    {"self-loops", 's', "",
     cueva::Nt("draw the passages back to their own location")},
    cueva::kHelpOption,
    cueva::kVersionOption,
};

constexpr cueva::Program kProgram = {
    "cueva-map",
    "[FILE]",
    1,
    cueva::Nt(
        "Writes the travel graph of the game's data file FILE, or of "
        "grudat31.dat\n"
        "in the working directory, in Graphviz DOT on standard output; draw "
        "it\n"
        "with, for instance, 'cueva-map FILE | dot -Tsvg -o map.svg'.  Exit\n"
        "status 2 when the file cannot be read.\n"),
    kOptions,
};

}  // namespace

int main(int argc, char** argv) {
  cueva::OpenCatalogue(cueva::Platform::Default(), cueva::kLocaleFromTools);
  cueva::Options options(kProgram, argc, argv);
  std::string name, bytes;
  int status = 0;
  if (!cueva::tools::ReadArgumentFile(options, &name, &bytes, &status)) {
    return status;
  }
  cueva::tools::MapOptions map;
  map.self_loops = options.Has("self-loops");
  std::cout << cueva::tools::CaveMap(cueva::tools::ReadCave(std::move(bytes)),
                                     map);
  return 0;
}
