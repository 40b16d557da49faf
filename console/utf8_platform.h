#ifndef CONSOLE_UTF8_PLATFORM_H_
#define CONSOLE_UTF8_PLATFORM_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "console/cp850.h"
#include "console/platform.h"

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
class Utf8Platform final : public Platform {
 public:
  explicit Utf8Platform(Platform& inner) : inner_(inner) {}

  bool StdinIsTerminal() override { return inner_.StdinIsTerminal(); }
  bool StdoutIsTerminal() override { return inner_.StdoutIsTerminal(); }
  OpenResult OpenDataFile(const std::string& name,
                          std::string* error) override {
    return inner_.OpenDataFile(name, error);
  }
  bool ReopenDataFile(const std::string& name) override {
    return inner_.ReopenDataFile(name);
  }
  void CloseDataFile() override { inner_.CloseDataFile(); }
  bool CanReadFile(const std::string& name, std::string* error) override {
    return inner_.CanReadFile(name, error);
  }
  // An opening of the console device starts with nothing held from an
  // earlier one.
  bool OpenConsole() override;
  void CloseConsole() override;
  // Returns at most `size` converted bytes; kInterrupted and the end of the
  // stream as the wrapped platform gives them.  Converted bytes that did not
  // fit, and the bytes of an unfinished character, wait for the next read.
  long Read(Source source, char* buffer, std::size_t size) override;
  void Write(Sink sink, std::string_view bytes) override;
  void Flush(Sink sink) override { inner_.Flush(sink); }
  void InstallSignalHandlers() override { inner_.InstallSignalHandlers(); }
  Signal PendingSignal() override { return inner_.PendingSignal(); }
  [[noreturn]] void Exit(int status) override;
  [[noreturn]] void Abort() override;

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

  Platform& inner_;
  Input stdin_;
  Input console_;
};

}  // namespace cueva

#endif  // CONSOLE_UTF8_PLATFORM_H_
