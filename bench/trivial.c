// SPDX-License-Identifier: MIT
/* The floor of starting a C program: reads one line with stdio, exits. */
#include <stdio.h>

int main(void) {
  char line[256];
  return fgets(line, sizeof line, stdin) == NULL;
}
