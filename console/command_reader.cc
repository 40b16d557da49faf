// SPDX-License-Identifier: MIT
#include "console/command_reader.h"

namespace cueva {

// Reads one 20-column record and finds its words in a single pass over the columns; the yes/no
// question uses that same cutting and looks at the first word alone.
void getin(RecordIo& io, int& twowords, Word& word1, Word& word2,
           Word& word1tail) {
  char line[20];
  io.Read(kInputUnit, kCommandLayout, nullptr, line);
  for (char& c : line) c = upcase(c);

  twowords = 0;
  for (int i = 0; i < 5; ++i) word1[i] = line[i];
  bool blank_seen = false;
  for (int col = 0; col < 20; ++col) {
    if (line[col] == ' ') {
      if (!blank_seen && col < 5) {
        // For "go north" the first blank is at col 2, so "GO NO" becomes "GO" and three blanks.
        for (int i = col; i < 5; ++i) word1[i] = ' ';
      }
      blank_seen = true;
    } else if (blank_seen) {
      twowords = 1;
      for (int i = 0; i < 5; ++i) {
        word2[i] = col + i < 20 ? line[col + i] : ' ';
      }
      break;
    }
  }
  for (int i = 0; i < 5; ++i) word1tail[i] = line[5 + i];
}

int yes(RecordIo& io, Speaker& speaker, int question, int yes_reply,
        int no_reply) {
  speaker.Speak(question);
  int twowords;
  // getin leaves word2 untouched on a one-word line, so second starts out blank.
  Word first, second = kBlankWord, tail;
  getin(io, twowords, first, second, tail);
  if (first == MakeWord("NO") || first == MakeWord("N")) {
    if (no_reply != 0) speaker.Speak(no_reply);
    return 0;
  }
  if (yes_reply != 0) speaker.Speak(yes_reply);
  return 1;
}

}  // namespace cueva
