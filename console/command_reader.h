// SPDX-License-Identifier: MIT
#ifndef CONSOLE_COMMAND_READER_H_
#define CONSOLE_COMMAND_READER_H_

#include "console/record_io.h"
#include "console/word.h"

namespace cueva {

// Prints a message by its number; `yes` speaks its question and replies
// through it.
class Speaker {
 public:
  virtual void Speak(int message) = 0;

 protected:
  ~Speaker() = default;
};

// The ASCII letters a-z made upper case; every other byte unchanged.
constexpr char upcase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// Reads one command line (columns 1-20 count) and cuts it into words, all
// upper case.  `word1` is the first word up to its first blank; `word2` the
// five columns that begin with the second word, written only when there is
// one (`twowords` 1), so it keeps its earlier value otherwise; `word1tail`
// always columns 6-10.  Writes no prompt.
void getin(RecordIo& io, int& twowords, Word& word1, Word& word2,
           Word& word1tail);

// Speaks `question`, reads one line and answers 0 when its first word is N or
// NO, else 1; then speaks `no_reply` or `yes_reply` (0: none).
int yes(RecordIo& io, Speaker& speaker, int question, int yes_reply,
        int no_reply);

}  // namespace cueva

#endif  // CONSOLE_COMMAND_READER_H_
