// SPDX-License-Identifier: MIT
// At a shell the player goes on by typing the command again.

#include <algorithm>

#include "keeping/kept_note.h"

namespace cueva {

namespace {

// The variable make play sets, to the cave it plays by default.
constexpr char kMakePlay[] = "CUEVA_MAKE_PLAY";

// A word the shell reads as `word` itself: as it is when it holds nothing
// the shell would read otherwise, else between single quotes.
std::string ShellWord(std::string_view word) {
  bool plain =
      !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               (c >= '0' && c <= '9') ||
               std::string_view("_-./:,+@%=").find(c) !=
                   std::string_view::npos ||
               static_cast<unsigned char>(c) >= 0x80;
      });
  if (plain) return std::string(word);
  std::string quoted = "'";
  for (char c : word) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

}  // namespace

std::string GoOnCommand(Platform& platform, std::string_view program,
                        const StartRequest& request) {
  if (std::optional<std::string> shipped = platform.Environment(kMakePlay)) {
    std::string command = "make play";
    if (request.file && *request.file != *shipped) {
      command += " " + ShellWord("CAVE=" + *request.file);
    }
    if (request.journal) {
      command += " " + ShellWord("JOURNAL=" + *request.journal);
    }
    return command;
  }
  std::string command = ShellWord(program);
  if (request.journal) command += " --save " + ShellWord(*request.journal);
  if (request.file) {
    command += request.file->starts_with('-') ? " -- " : " ";
    command += ShellWord(*request.file);
  }
  return command;
}

}  // namespace cueva
