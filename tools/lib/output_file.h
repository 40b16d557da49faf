// SPDX-License-Identifier: MIT
#ifndef TOOLS_LIB_OUTPUT_FILE_H_
#define TOOLS_LIB_OUTPUT_FILE_H_

// What a tool writes where its command line says (cueva-build -o, cueva-replay
// --record): a file, or standard output, never one of the files it reads.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace cueva::tools {

// Where an output goes, and how.
struct Output {
  enum class Way {
    kStandardOutput,  // "-": the tool's standard output
    // A file that does not exist yet, or a regular file (also through
    // symbolic links, which are kept: `path` is the file they lead to):
    // made anew beside it and renamed over it in one step, with the old
    // file's permissions, so that a reader sees the old bytes or the new.
    kReplace,
    // A terminal, a FIFO, another character device (/dev/null), or one of
    // the tool's own standard streams by another name (/dev/stdout): written
    // in place, as a shell's > writes it.  `fd` is the stream's, or -1 to
    // open `path`.
    kInPlace,
  };
  Way way = Way::kStandardOutput;
  std::string name;  // as given, for the messages
  std::string path;
  int fd = -1;
};

// Where the output named `name` would go.  Refused, with the reason in
// *error: a name that is the same file as one of `inputs` (the same device
// and inode, through links too: writing it would lose what is read), a
// folder, a block device or a socket (nothing a tool writes belongs there),
// a name in a folder that does not exist.  Nothing is made or changed.
std::optional<Output> PlanOutput(const std::string& name,
                                 const std::vector<std::string>& inputs,
                                 std::string* error);

// Writes `bytes` where `output` says; standard output is `out`.  On failure
// returns false with *error saying why; a file that was to be replaced is
// then as it was.
bool WriteOutput(const Output& output, const std::string& bytes,
                 std::ostream& out, std::string* error);

// The same two, saying a refusal or a failure on `err` as the tools say it:
// NAME: error: cannot be written: WHY.
std::optional<Output> PlanOutput(const std::string& name,
                                 const std::vector<std::string>& inputs,
                                 std::ostream& err);
bool WriteOutput(const Output& output, const std::string& bytes,
                 std::ostream& out, std::ostream& err);

// Writes `bytes` to the file `name` as PlanOutput and WriteOutput write it,
// with no input to keep ("-": on standard output).  On failure returns false
// with *error saying why.
bool WriteWholeFile(const std::string& name, const std::string& bytes,
                    std::string* error);

}  // namespace cueva::tools

#endif  // TOOLS_LIB_OUTPUT_FILE_H_
