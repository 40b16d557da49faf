// SPDX-License-Identifier: MIT
#include "console/pause.h"

#include <string>

namespace cueva {

void pause(RecordIo& io, std::string_view text) {
  std::string notice = "PAUSE ";
  if (!text.empty()) {
    notice += ' ';
    notice += text;
  }
  notice += " EJECUCION PAUSADA  ";
  io.WriteError(notice);

  Source answer = Source::kStdin;
  if (!io.platform().StdinIsTerminal()) {
    if (!io.OpenConsole()) {
      io.WriteError("s_paus: can't open con!\n");
      io.EndNormally(1);
    }
    answer = Source::kConsole;
  }
  io.WriteError(
      "PARA REANUDAR TECLEA go OTRA ENTRADA TER-   MINARA CON EL PROGRAMA\n");

  // Nothing after the first wrong byte is read.  What was read is the
  // answer the observer is told of: the end of the stream before any byte
  // is no answer at all.
  std::string taken;
  for (char expected : {'g', 'o', '\n'}) {
    int c = io.ReadAnswerByte(answer);
    if (c != kEndOfStream && c != '\n') taken += static_cast<char>(c);
    if (c != expected) {
      if (c != kEndOfStream || !taken.empty()) io.TookPauseAnswer(taken);
      io.WriteError("STOP\n");
      io.EndNormally(0);
    }
  }
  io.TookPauseAnswer(taken);
  if (answer == Source::kConsole) io.CloseConsole();
  io.WriteError(std::string(29, ' ') + ".\n");
}

void stop(RecordIo& io) { io.EndNormally(0); }

}  // namespace cueva
