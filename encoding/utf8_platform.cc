// SPDX-License-Identifier: MIT
#include "encoding/utf8_platform.h"

#include <algorithm>
#include <cstring>

namespace cueva {

std::string Utf8Platform::NameDataFile(const std::string& player_name) {
  // A character the code page lacks shows as '?' in the reports; the file
  // is still opened by its own name.
  data_game_name_ = cp850::FromUtf8(player_name);
  data_player_name_ = player_name;
  return data_game_name_;
}

OpenResult Utf8Platform::OpenDataFile(const std::string& name,
                                      std::string* error) {
  return inner().OpenDataFile(PlayerName(name), error);
}

bool Utf8Platform::ReopenDataFile(const std::string& name) {
  return inner().ReopenDataFile(PlayerName(name));
}

bool Utf8Platform::OpenConsole() {
  console_.Reset();
  return inner().OpenConsole();
}

void Utf8Platform::CloseConsole() {
  console_.Reset();
  inner().CloseConsole();
}

long Utf8Platform::Read(Source source, char* buffer, std::size_t size) {
  if (source == Source::kDataFile || size == 0) {
    return inner().Read(source, buffer, size);
  }
  Input& in = InputFor(source);
  if (in.taken == in.ready.size()) {
    in.ready.clear();
    in.taken = 0;
    if (in.end_next) {
      in.end_next = false;
      return 0;
    }
    // The layer never asks the wrapped stream for more than its caller
    // asked for, so that it takes nothing from the console device that a
    // reader of one answer would not take without it.
    while (in.ready.empty()) {
      char raw[4096];
      long got = inner().Read(source, raw, std::min(size, sizeof raw));
      if (got < 0) return got;
      if (got == 0) {
        in.decoder.Finish(&in.ready);
        if (in.ready.empty()) return 0;
        in.end_next = true;
        break;
      }
      in.decoder.Decode(std::string_view(raw, static_cast<std::size_t>(got)),
                        &in.ready);
    }
    for (char& c : in.ready) {
      c = static_cast<char>(
          cp850::UpperNonAscii(static_cast<unsigned char>(c)));
    }
  }
  std::size_t n = std::min(size, in.ready.size() - in.taken);
  std::memcpy(buffer, in.ready.data() + in.taken, n);
  in.taken += n;
  return static_cast<long>(n);
}

void Utf8Platform::Write(Sink sink, std::string_view bytes) {
  std::string utf8;
  cp850::AppendUtf8(bytes, &utf8);
  inner().Write(sink, utf8);
}

}  // namespace cueva
