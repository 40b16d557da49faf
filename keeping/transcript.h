// SPDX-License-Identifier: MIT
#ifndef KEEPING_TRANSCRIPT_H_
#define KEEPING_TRANSCRIPT_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "console/input_observer.h"
#include "console/platform_layer.h"
#include "console/store.h"

namespace cueva {

// A readable record of the session: everything the program writes on
// standard output and standard error, as it is written, and each line the
// player typed at the place where the game took it, all in the bytes that
// pass between the program and the player.
//
// As a platform it wraps the platform next to the player, copying what is
// written and keeping what is read from standard input and the console
// device.  As an input observer it is told when the game has taken a line
// and copies that line, as it was read, to the record.  Lines that no reader
// took (what is left of a file of commands when the program ends) are not
// part of the session.
//
// When its store refuses a write, the transcript gives up with one line on
// standard error, and the game goes on.
class Transcript final : public PlatformLayer, public InputObserver {
 public:
  // `name` begins its one message ("cueva: FILE").
  Transcript(Platform& inner, std::unique_ptr<Store> store, std::string name);

  // Platform.
  bool OpenConsole() override;
  void CloseConsole() override;
  long Read(Source source, char* buffer, std::size_t size) override;
  void Write(Sink sink, std::string_view bytes) override;

  // InputObserver.
  void LineTaken(InputReader reader, std::string_view line) override;

 private:
  void Keep(std::string_view bytes);

  std::unique_ptr<Store> store_;
  std::string name_;
  bool failed_ = false;
  bool console_open_ = false;
  // What was read and not yet taken by the game.
  std::string stdin_;
  std::string console_;
};

}  // namespace cueva

#endif  // KEEPING_TRANSCRIPT_H_
