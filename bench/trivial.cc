// SPDX-License-Identifier: MIT
// The floor of starting a C++ program: reads one line with iostream, exits.
#include <iostream>
#include <string>

int main() {
  std::string line;
  std::getline(std::cin, line);
  return 0;
}
