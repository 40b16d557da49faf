// SPDX-License-Identifier: MIT
#ifndef TESTING_FAKE_PLATFORM_H_
#define TESTING_FAKE_PLATFORM_H_

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "console/platform.h"

namespace cueva {

// Thrown by FakePlatform::Exit and Abort; only test fixtures catch it.
struct ProcessEnded {
  int status;    // the exit status; meaningless when aborted
  bool aborted;  // ended through Abort
};

// An in-memory platform for tests: scripted input, captured output, a data
// file held as a string, and process endings turned into ProcessEnded.
class FakePlatform final : public Platform {
 public:
  // Made and destroyed out of line: inlined into every test, the many
  // members lead gcc to warn of a member it takes to be uninitialized.
  FakePlatform();
  ~FakePlatform() override;

  // What the process reads.
  std::string stdin_bytes;
  bool stdin_terminal = false;
  bool stdout_terminal = false;
  // nullopt: no console device.  Every OpenConsole reads it from its start.
  std::optional<std::string> console;
  // The data file: nullopt when it does not exist.
  std::optional<std::string> data_file;
  bool data_readable = true;
  bool data_creatable = true;  // the directory allows creating it
  // At most this many bytes per Read, to exercise the stream's buffering.
  std::size_t read_chunk = 4096;
  // Raise a signal when this many bytes of standard input have been read and
  // the program asks for more.
  std::optional<std::size_t> signal_at_stdin;
  Signal signal_kind = Signal::kInterrupt;

  // The environment, and the program's own file ("" when unknown).
  std::map<std::string, std::string> environment;
  std::string program_file;
  // What KindOf, MakeDirectories and RenameNew see and change, by path as
  // the program names it: nothing else is there but `files` below, which
  // KindOf sees as regular files.  (The data file above is apart from
  // them.)
  std::map<std::string, PathKind> paths;
  // When set, MakeDirectories makes nothing and gives this reason.
  std::optional<std::string> directories_refused;
  LocalTime now = {2026, 12, 22, 6, 45, 15};
  std::string locale_charset = "ANSI_X3.4-1968";  // the C locale's

  // The regular files that ReadRegularFile reads and that the journal and
  // the transcript open, make and append to, by path as the program names
  // it.  A path in `paths` that is not here is a file of that kind that
  // is no regular file (a FIFO, a folder).  (The data file above is apart
  // from them.)
  std::map<std::string, std::string> files;
  // Paths that lead to another, as a symbolic link does: the file calls
  // follow them.
  std::map<std::string, std::string> links;
  // Paths whose every opening, reading or making is refused, with the
  // system's text ("Permission denied").
  std::map<std::string, std::string> refusals;

  // What the process wrote.
  std::string out;  // standard output, as flushed
  std::string err;
  // Both as a terminal that shows them would: standard error as written,
  // standard output as flushed.
  std::string screen;
  bool data_open = false;
  bool console_open = false;
  // How many bytes of standard input the program has taken.
  std::size_t stdin_taken() const { return stdin_pos_; }

  bool StdinIsTerminal() override { return stdin_terminal; }
  bool StdoutIsTerminal() override { return stdout_terminal; }
  OpenResult OpenDataFile(const std::string& name, std::string* error) override;
  bool ReopenDataFile(const std::string& name) override;
  void CloseDataFile() override { data_open = false; }
  bool CanReadFile(const std::string& name, std::string* error) override;
  std::optional<std::string> Environment(const std::string& name) override;
  std::string ProgramFile() override { return program_file; }
  PathKind KindOf(const std::string& path) override;
  bool MakeDirectories(const std::string& path, std::string* error) override;
  RenameResult RenameNew(const std::string& from, const std::string& to,
                         std::string* error) override;
  LocalTime Now() override { return now; }
  std::string LocaleCharset() override { return locale_charset; }
  // A journal stays locked while its store lives, as the real file does.
  std::unique_ptr<Store> OpenJournalFile(const std::string& path,
                                         std::string* bytes,
                                         std::string* error) override;
  bool CanAppendToFile(const std::string& path, std::string* error) override;
  std::unique_ptr<Store> OpenTranscriptFile(const std::string& path,
                                            std::string* error) override;
  bool SameFile(const std::string& a, const std::string& b) override;
  FileRead ReadRegularFile(const std::string& path,
                           std::string* bytes) override;
  bool OpenConsole() override;
  void CloseConsole() override { console_open = false; }
  long Read(Source source, char* buffer, std::size_t size) override;
  void Write(Sink sink, std::string_view bytes) override;
  void Flush(Sink sink) override;
  void InstallSignalHandlers() override {}
  Signal PendingSignal() override { return pending_; }
  [[noreturn]] void Exit(int status) override;
  [[noreturn]] void Abort() override;

 private:
  class FileStore;

  // The path a path leads to, once `links` are followed.
  std::string Followed(const std::string& path) const;
  // Why the file at `path` (followed) cannot be opened for appending, made
  // when missing; nullopt when it can.
  std::optional<std::string> AppendRefused(const std::string& path) const;

  std::set<std::string> locked_;  // the journals whose stores live
  std::string pending_out_;
  std::size_t stdin_pos_ = 0;
  std::size_t console_pos_ = 0;
  std::size_t data_pos_ = 0;
  Signal pending_ = Signal::kNone;
};

}  // namespace cueva

#endif  // TESTING_FAKE_PLATFORM_H_
