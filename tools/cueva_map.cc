// cueva-map [FILE]: writes the travel graph of a data file (grudat31.dat
// unless named) in Graphviz DOT on standard output.  Exit status 2 when the
// file cannot be read.

#include <iostream>
#include <string>

#include "database/loader.h"
#include "tools/cave_file.h"
#include "tools/cave_map.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << "usage: cueva-map [FILE]\n";
    return 2;
  }
  std::string name = argc == 2 ? argv[1] : std::string(cueva::kDataFileName);
  std::string bytes, error;
  if (!cueva::tools::ReadWholeFile(name, &bytes, &error)) {
    std::cerr << name << ": error: cannot be read: " << error << "\n";
    return 2;
  }
  std::cout << cueva::tools::CaveMap(cueva::tools::ReadCave(std::move(bytes)));
  return 0;
}
