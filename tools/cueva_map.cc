// cueva-map [FILE]: writes the travel graph of a data file (grudat31.dat
// unless named) in Graphviz DOT on standard output.  Exit status 2 when the
// file cannot be read.

#include <iostream>
#include <string>

#include "tools/cave_file.h"
#include "tools/cave_map.h"

int main(int argc, char** argv) {
  std::string name, bytes;
  if (!cueva::tools::ReadArgumentFile(argc, argv, "cueva-map", &name, &bytes)) {
    return 2;
  }
  std::cout << cueva::tools::CaveMap(cueva::tools::ReadCave(std::move(bytes)));
  return 0;
}
