// SPDX-License-Identifier: MIT
#ifndef CONSOLE_PLATFORM_H_
#define CONSOLE_PLATFORM_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/store.h"

namespace cueva {

// The byte streams the program reads.
enum class Source {
  kDataFile,  // unit 1, once opened
  kStdin,     // unit 5
  kConsole,   // the console device, only while a pause has it open
};

// The byte streams the program writes.
enum class Sink {
  kStdout,  // unit 6: buffered by the platform until Flush
  kStderr,  // unbuffered
};

// An interrupt or termination request that arrived and was not yet acted on.
enum class Signal { kNone, kInterrupt, kTerminate };

// What a read returns in place of data, below every byte (0-255) and every
// count (0 or more), and never the same for two things: Platform::Read
// returns a count or kInterrupted, ByteStream::Peek a byte, kEndOfStream or
// kInterrupted.
inline constexpr int kEndOfStream = -1;  // no byte is left in the stream
inline constexpr int kInterrupted = -2;  // an interrupt or termination request
                                         // arrived while waiting for input

// How OpenDataFile connected the file.
enum class OpenResult {
  kReadOnly,
  kCreated,  // did not exist: created empty, open for writing only
  kFailed,   // could not even be created
};

// What a name in the file system stands for, as KindOf tells it.
enum class PathKind {
  kNone,       // nothing has the name, not even a symbolic link
  kRegular,    // a regular file, itself or at the end of symbolic links
  kDirectory,  // likewise, a directory
  kOther,      // anything else: a FIFO, a device, a link that leads nowhere,
               // a name that cannot be looked at
};

// How RenameNew went.
enum class RenameResult {
  kRenamed,
  kMissing,  // nothing has the old name
  kTaken,    // the new name is already taken: nothing was changed
  kFailed,
};

// How ReadRegularFile went.
enum class FileRead {
  kRead,
  kCannotRead,  // it cannot be opened or read
  kNotRegular,  // it is not a regular file (a FIFO, a device): not read
};

// A moment of the local calendar and clock.
struct LocalTime {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;   // 0 to 23
  int minute = 0;
  int second = 0;  // 0 to 60 (a leap second)
};

// Everything the game asks of the operating system goes through here, so
// that it can run against a fake in tests: its streams, its files (the data
// file and the files that keep a game), its environment and locale, its
// signals and its ending.  Only the platforms (platform_posix.cc with
// file_store_posix.cc, platform_web.cc with web_page.cc) touch stdio, file
// descriptors, the locale, signals or the process exit.
class Platform {
 public:
  Platform() = default;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;
  virtual ~Platform() = default;

  // The real platform of this machine.  Made on the first call, which opens
  // the null device on each of descriptors 0, 1 and 2 that the process was
  // started without: a closed standard input then reads as empty, output to
  // a closed stream is dropped, and nothing opened later takes a standard
  // stream's place.  So it is called before anything else is done.
  static Platform& Default();

  virtual bool StdinIsTerminal() = 0;
  virtual bool StdoutIsTerminal() = 0;

  // Opens the named file for reading, else creates it empty for writing
  // only.  (Opened for reading and writing where it may be, it would be read
  // just the same: the game never writes it.)  It creates only a new regular
  // file, never through a symbolic link; a regular file that exists but
  // cannot be read is opened for writing only instead, and never truncated.
  // On kFailed, *error receives the system's text for the refusal.
  virtual OpenResult OpenDataFile(const std::string& name,
                                  std::string* error) = 0;
  // Reopens the data file from its start for reading, as OpenDataFile
  // opens it.  Returns false, with the file closed, when that is refused.
  virtual bool ReopenDataFile(const std::string& name) = 0;
  virtual void CloseDataFile() = 0;
  // Whether the named file exists, is not a directory and can be opened for
  // reading; it is opened and closed again, and nothing is created.  On
  // false, *error receives the system's text for the refusal.
  virtual bool CanReadFile(const std::string& name, std::string* error) = 0;

  // The value of the environment variable `name`; nullopt when it is not
  // set.
  virtual std::optional<std::string> Environment(const std::string& name) = 0;
  // The file of the running program, as an absolute path with every symbolic
  // link resolved; empty when the system does not say.
  virtual std::string ProgramFile() = 0;
  // What `path` names, following symbolic links.
  virtual PathKind KindOf(const std::string& path) = 0;
  // Makes the directory `path`, and each missing one it lies in, readable
  // by its owner alone, as the places of a user's own data are.  Returns
  // true when `path` then is a directory, also one that was there before.
  // On false, *error receives the system's text for the refusal; the
  // directories made before it stay.
  virtual bool MakeDirectories(const std::string& path, std::string* error) = 0;
  // Gives the file `from` the name `to`, which must be free: a file of that
  // name is never replaced.  On kFailed, *error receives the system's text.
  virtual RenameResult RenameNew(const std::string& from, const std::string& to,
                                 std::string* error) = 0;
  // The date and time now, of the local time zone.
  virtual LocalTime Now() = 0;
  // The character set of the user's locale, as the environment chooses it
  // (LC_ALL, else LC_CTYPE, else LANG): "UTF-8" for a UTF-8 locale,
  // "ANSI_X3.4-1968" for the C locale.  When the environment names a locale
  // that is not installed, the character set of the process's own locale
  // (the C locale in a program that never chose one).  Leaves the process's
  // locale as it was.
  virtual std::string LocaleCharset() = 0;

  // Opens the journal file at `path` for reading and appending, creating it
  // empty when it does not exist, and reads all it holds into *bytes.  The
  // file must be a regular file, and it stays locked against a second game
  // keeping the same journal for as long as the store lives: of two games
  // that start at once on a journal that does not exist, one makes it and
  // keeps it, and the other finds it kept.  A symbolic link to a name that
  // does not exist makes the file it names.  Every append and every cut
  // reaches the disk before it returns.  On failure returns nullptr with
  // the reason in *error ("another game is keeping it", "not a regular
  // file", the system's text), and leaves no file made.
  virtual std::unique_ptr<Store> OpenJournalFile(const std::string& path,
                                                 std::string* bytes,
                                                 std::string* error) = 0;
  // Whether the file at `path` could be opened for appending, or made there
  // when it does not exist, without opening, making or changing anything.
  // On false, *error says why.  (What changes between this and the opening
  // may still make the opening fail.)
  virtual bool CanAppendToFile(const std::string& path, std::string* error) = 0;
  // Opens the file at `path` for appending, creating it when it does not
  // exist; its appends need not reach the disk at once.  On failure returns
  // nullptr with the reason in *error.
  virtual std::unique_ptr<Store> OpenTranscriptFile(const std::string& path,
                                                    std::string* error) = 0;
  // Whether both names lead to one file: a file that exists, or, where
  // neither exists yet, the one file that making either would make (the
  // same name in the same folder, once symbolic links are followed).
  virtual bool SameFile(const std::string& a, const std::string& b) = 0;
  // Reads the whole file at `path` into *bytes, when it is a regular file.
  // Anything else is left unread, for the one reader it may allow.
  virtual FileRead ReadRegularFile(const std::string& path,
                                   std::string* bytes) = 0;

  // Opens the console device for reading one answer.  Returns false when the
  // process has none.
  virtual bool OpenConsole() = 0;
  virtual void CloseConsole() = 0;

  // Reads up to `size` bytes.  Returns how many were read; 0 at the end of the
  // stream, and also when the stream cannot be read any further (an error
  // counts as its end); kInterrupted when an interrupt or termination request
  // arrived while waiting.  Before a read of standard input or the console
  // that may wait (the stream is not a regular file), what standard output
  // holds is written out.
  virtual long Read(Source source, char* buffer, std::size_t size) = 0;

  // Writes the bytes; what the stream refuses is dropped without notice.
  // Standard output is held in a buffer until Flush or until the buffer is
  // full.  Returns early, leaving the rest buffered, when an interrupt or
  // termination request arrives during a blocked write.  Once such a request
  // has arrived, what does not fit in the buffer is dropped, and every write
  // (the signal's line, the buffer's flush) gives up, dropping the rest,
  // when the stream has not taken it two seconds after the first of them.
  virtual void Write(Sink sink, std::string_view bytes) = 0;
  virtual void Flush(Sink sink) = 0;

  // Installs the handlers for interrupt, termination request, floating-point
  // fault and abort, and lets writes to a closed pipe or beyond the file size
  // limit fail instead of killing the process.  An interrupt that was ignored
  // at start stays ignored.
  virtual void InstallSignalHandlers() = 0;
  virtual Signal PendingSignal() = 0;

  // Ends the process with the status.  Flushes nothing of the program's own.
  [[noreturn]] virtual void Exit(int status) = 0;
  // Ends the process abnormally, through the abort signal at its default
  // action, so that no handler of ours reports it.
  [[noreturn]] virtual void Abort() = 0;
};

}  // namespace cueva

#endif  // CONSOLE_PLATFORM_H_
