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

  // The pause reads nothing after the first wrong byte, and tells the
  // observer of the bytes it read as the answer; the end of the stream
  // before any byte is no answer at all, and it tells of none.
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
