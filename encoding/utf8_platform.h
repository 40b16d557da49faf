// SPDX-License-Identifier: MIT
#ifndef ENCODING_UTF8_PLATFORM_H_
#define ENCODING_UTF8_PLATFORM_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "console/platform.h"
#include "console/platform_layer.h"
#include "encoding/cp850.h"

namespace cueva {

// The player's side in UTF-8, the game's side in code page 850: a Platform
// that wraps another and converts what passes between the player and the
// game, so that the record layer, its columns and the five-letter words see
// code page 850 exactly as they do without it.
//
// - Reads of standard input and of the console device are turned from UTF-8
//   into code page 850 (see cp850::Utf8Decoder: one '?' for a character the
//   code page cannot hold and for each byte of malformed UTF-8; a character
//   split between two reads is put together).  The letters outside ASCII
//   that the code page holds in both cases are then upper-cased, so that
//   "puñal" reaches the word PUÑAL as "candil" reaches CANDIL; ASCII is left
//   as typed, for the game's own upper-casing and the pause's "go".
// - Writes to standard output and standard error are turned from code page
//   850 into UTF-8.
// - The data file, and everything else, passes unchanged.
class Utf8Platform final : public PlatformLayer {
 public:
  explicit Utf8Platform(Platform& inner) : PlatformLayer(inner) {}

  // The data file named on the command line, as the game knows it: the
  // player's UTF-8 name in code page 850 (which the game's reports show,
  // converted back), and the player's own name, by which it is opened.
  // Returns the game's name.
  std::string NameDataFile(const std::string& player_name);

  OpenResult OpenDataFile(const std::string& name, std::string* error) override;
  bool ReopenDataFile(const std::string& name) override;

  // An opening of the console device starts with nothing held from an
  // earlier one.
  bool OpenConsole() override;
  void CloseConsole() override;
  // Returns at most `size` converted bytes; kInterrupted and the end of the
  // stream as the wrapped platform gives them.  Converted bytes that did not
  // fit, and the bytes of an unfinished character, wait for the next read.
  long Read(Source source, char* buffer, std::size_t size) override;
  void Write(Sink sink, std::string_view bytes) override;

 private:
  // One converted input stream.
  struct Input {
    cp850::Utf8Decoder decoder;
    std::string ready;      // converted bytes not yet handed out
    std::size_t taken = 0;  // how many of `ready` have been
    // The wrapped stream ended while converted bytes were still to be
    // handed out: the read after them reports the end.
    bool end_next = false;

    void Reset() {
      decoder.Reset();
      ready.clear();
      taken = 0;
      end_next = false;
    }
  };

  Input& InputFor(Source source) {
    return source == Source::kConsole ? console_ : stdin_;
  }

  // The player's name for the game's name of the data file.
  const std::string& PlayerName(const std::string& game_name) const {
    return game_name == data_game_name_ ? data_player_name_ : game_name;
  }

  Input stdin_;
  Input console_;
  std::string data_game_name_;
  std::string data_player_name_;
};

}  // namespace cueva

#endif  // ENCODING_UTF8_PLATFORM_H_
