// SPDX-License-Identifier: MIT
#ifndef CONSOLE_MEMORY_PLATFORM_H_
#define CONSOLE_MEMORY_PLATFORM_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/platform.h"

namespace cueva {

// A platform without the operating system, for programs that run the record
// layer on bytes they already hold: the data file is `data_file`, and the
// rest is absent.  Neither stream is a terminal, there is no console device,
// standard input is empty, no signal ever arrives, what is written is
// dropped, and both endings abort, since nothing that uses this platform as
// it stands may end the process.  The tools read a cave through it as it is;
// a program that needs more (the benchmarks' scripted game) derives from it
// and overrides only that.
class MemoryPlatform : public Platform {
 public:
  std::string data_file;

  bool StdinIsTerminal() override { return false; }
  bool StdoutIsTerminal() override { return false; }
  // The data file opens for reading only, from its start.
  OpenResult OpenDataFile(const std::string& name, std::string* error) override;
  bool ReopenDataFile(const std::string& name) override;
  void CloseDataFile() override {}
  // Every name reads as the one data file.
  bool CanReadFile(const std::string& /*name*/,
                   std::string* /*error*/) override {
    return true;
  }
  // No environment, no program file, no other file, the clock stands at
  // the epoch, and the locale is the C locale.
  std::optional<std::string> Environment(const std::string& /*name*/) override {
    return std::nullopt;
  }
  std::string ProgramFile() override { return ""; }
  PathKind KindOf(const std::string& /*path*/) override {
    return PathKind::kNone;
  }
  bool MakeDirectories(const std::string& path, std::string* error) override;
  RenameResult RenameNew(const std::string& from, const std::string& to,
                         std::string* error) override;
  LocalTime Now() override { return {}; }
  // The C locale's.
  std::string LocaleCharset() override { return "ANSI_X3.4-1968"; }
  // No file that keeps a game can be made: the journal and the transcript
  // are refused ("Read-only file system"), and only a name is the same file
  // as itself.  ReadRegularFile reads the data file, as every name does.
  std::unique_ptr<Store> OpenJournalFile(const std::string& path,
                                         std::string* bytes,
                                         std::string* error) override;
  bool CanAppendToFile(const std::string& path, std::string* error) override;
  std::unique_ptr<Store> OpenTranscriptFile(const std::string& path,
                                            std::string* error) override;
  bool SameFile(const std::string& a, const std::string& b) override {
    return a == b;
  }
  FileRead ReadRegularFile(const std::string& path,
                           std::string* bytes) override;
  bool OpenConsole() override { return false; }
  void CloseConsole() override {}
  // The data file's bytes; every other stream is at its end.
  long Read(Source source, char* buffer, std::size_t size) override;
  void Write(Sink /*sink*/, std::string_view /*bytes*/) override {}
  void Flush(Sink /*sink*/) override {}
  void InstallSignalHandlers() override {}
  Signal PendingSignal() override { return Signal::kNone; }
  [[noreturn]] void Exit(int status) override;
  [[noreturn]] void Abort() override;

 protected:
  // Copies the bytes of `from` from `pos` on into `buffer`, at most `size`,
  // and moves `pos` past them; returns how many, as Read does.
  static long Copy(std::string_view from, std::size_t& pos, char* buffer,
                   std::size_t size);

 private:
  std::size_t data_pos_ = 0;
};

}  // namespace cueva

#endif  // CONSOLE_MEMORY_PLATFORM_H_
