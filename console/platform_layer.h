// SPDX-License-Identifier: MIT
#ifndef CONSOLE_PLATFORM_LAYER_H_
#define CONSOLE_PLATFORM_LAYER_H_

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/platform.h"

namespace cueva {

// A platform that passes every call on to the platform it wraps.  The layers
// at the program's edge (the journal, the UTF-8 layer, the transcript)
// derive from it and override only what they change.
class PlatformLayer : public Platform {
 public:
  // Keeps a reference and takes no ownership, so the wrapped platform must outlive this layer.
  // Since the parameter is a Platform, layers can be stacked, and a call then travels inward until
  // an override handles it.
  explicit PlatformLayer(Platform& inner) : inner_(inner) {}

  bool StdinIsTerminal() override { return inner_.StdinIsTerminal(); }
  bool StdoutIsTerminal() override { return inner_.StdoutIsTerminal(); }
  OpenResult OpenDataFile(const std::string& name,
                          std::string* error) override {
    return inner_.OpenDataFile(name, error);
  }
  // The inner platform runs its own methods here. On POSIX this closes the old data file through
  // the inner CloseDataFile, so a layer's override of CloseDataFile does not see that call.
  bool ReopenDataFile(const std::string& name) override {
    return inner_.ReopenDataFile(name);
  }
  void CloseDataFile() override { inner_.CloseDataFile(); }
  bool CanReadFile(const std::string& name, std::string* error) override {
    return inner_.CanReadFile(name, error);
  }
  std::optional<std::string> Environment(const std::string& name) override {
    return inner_.Environment(name);
  }
  std::string ProgramFile() override { return inner_.ProgramFile(); }
  PathKind KindOf(const std::string& path) override {
    return inner_.KindOf(path);
  }
  bool MakeDirectories(const std::string& path, std::string* error) override {
    return inner_.MakeDirectories(path, error);
  }
  RenameResult RenameNew(const std::string& from, const std::string& to,
                         std::string* error) override {
    return inner_.RenameNew(from, to, error);
  }
  LocalTime Now() override { return inner_.Now(); }
  std::string LocaleCharset() override { return inner_.LocaleCharset(); }
  std::unique_ptr<Store> OpenJournalFile(const std::string& path,
                                         std::string* bytes,
                                         std::string* error) override {
    return inner_.OpenJournalFile(path, bytes, error);
  }
  bool CanAppendToFile(const std::string& path, std::string* error) override {
    return inner_.CanAppendToFile(path, error);
  }
  std::unique_ptr<Store> OpenTranscriptFile(const std::string& path,
                                            std::string* error) override {
    return inner_.OpenTranscriptFile(path, error);
  }
  bool SameFile(const std::string& a, const std::string& b) override {
    return inner_.SameFile(a, b);
  }
  FileRead ReadRegularFile(const std::string& path,
                           std::string* bytes) override {
    return inner_.ReadRegularFile(path, bytes);
  }
  bool OpenConsole() override { return inner_.OpenConsole(); }
  void CloseConsole() override { inner_.CloseConsole(); }
  // On POSIX, waiting for the player first flushes standard output inside the inner platform,
  // bypassing a layer's Flush. A layer that holds back output must therefore pass it on before it
  // forwards this call. An override must also let kInterrupted through, which is a request to end
  // and not a byte count.
  long Read(Source source, char* buffer, std::size_t size) override {
    return inner_.Read(source, buffer, size);
  }
  void Write(Sink sink, std::string_view bytes) override {
    inner_.Write(sink, bytes);
  }
  void Flush(Sink sink) override { inner_.Flush(sink); }
  void InstallSignalHandlers() override { inner_.InstallSignalHandlers(); }
  // Asking does not clear the signal on POSIX: the first request stays pending until the process
  // ends.
  Signal PendingSignal() override { return inner_.PendingSignal(); }
  // Whatever a layer still has to write must go out before this call. The POSIX platform ends with
  // std::exit, which does not write out that platform's own output buffer, so Flush has to come
  // first.
  [[noreturn]] void Exit(int status) override {
    inner_.Exit(status);
    std::abort();  // Not reached: Exit does not return.
  }
  [[noreturn]] void Abort() override {
    inner_.Abort();
    std::abort();  // Not reached: Abort does not return.
  }

 protected:
  // Lets an override reach the wrapped platform; calling its own method by name instead would
  // recurse.
  Platform& inner() { return inner_; }

 private:
  Platform& inner_;
};

}  // namespace cueva

#endif  // CONSOLE_PLATFORM_LAYER_H_
