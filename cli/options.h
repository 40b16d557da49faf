// SPDX-License-Identifier: MIT
#ifndef CLI_OPTIONS_H_
#define CLI_OPTIONS_H_

// The arguments a program is started with (not the player's command lines,
// which getin reads), read as GNU and POSIX tools read theirs:
//   --name, and --name=VALUE or --name VALUE for an option with a value
//   (only --name=VALUE when the value may be left out: --name alone then);
//   a long name may be cut to any prefix that names one option alone;
//   -x, several at once (-xy), and -xVALUE or -x VALUE;
//   options and operands in any order; "--" ends the options, and "-" alone
//   is an operand.
// The game and the tools share it: a new option is one line of its
// program's table and the code that uses it.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/text_marker.h"

namespace cueva {

// One option of a program.
struct Option {
  std::string_view name;   // the long name, without "--"
  char letter = 0;         // the short name, 0 for none
  std::string_view value;  // the value's name in --help ("FILE"); empty for
                           // an option that takes none
  std::string_view help;   // what it does, for its line in --help (marked
                           // with Nt, translated when shown)
  // The value may be left out (--name alone, given as ""); it is then
  // given only as --name=VALUE, and the option has no short name.
  bool value_optional = false;
};

// Every program has these two.
inline constexpr Option kHelpOption = {"help", 'h', "",
                                       Nt("show this help and exit")};
inline constexpr Option kVersionOption = {"version", 'V', "",
                                          Nt("show the version and exit")};
// The options of a program that has no others.
inline constexpr Option kStandardOptions[] = {kHelpOption, kVersionOption};

// What a program accepts, and what --help says of it.
struct Program {
  std::string_view name;      // in messages, and the first word of --help
  std::string_view operands;  // the operands in the usage line: "[FILE]"
  std::size_t max_operands;   // more are an error
  std::string_view about;     // the lines after the usage line, each ended
                              // with a line end (marked with Nt)
  std::span<const Option> options;  // in the order --help lists them
};

// What a program writes and its exit status when it ends without doing its
// work: for --help and --version, or a command line it refuses.
struct EarlyEnd {
  int status = 0;
  std::string out;  // for standard output
  std::string err;  // for standard error
};

// The exit status for a command line a program refuses.
inline constexpr int kUsageStatus = 2;

// A program's arguments, read against its table.
class Options {
 public:
  // Reads argv[1] to argv[argc - 1].  Reading stops at the first option that
  // is wrong (unknown, ambiguous, a value missing or not allowed).
  Options(const Program& program, int argc, const char* const* argv);

  // Whether the option (by its long name) was given.
  bool Has(std::string_view name) const;
  // The value it was given the last time, nullopt when it was not given.
  std::optional<std::string> Value(std::string_view name) const;
  // The operands, in order.
  const std::vector<std::string>& operands() const { return operands_; }

  // When the program is not to do its work, how it ends: the first of
  // --help and --version given before any wrong option, else the wrong
  // option, else too many operands (the first one too many is named).
  // nullopt: the program runs.
  std::optional<EarlyEnd> EndEarly() const;

  // A command line the program refuses for a reason of its own (a value it
  // does not accept): "NAME: what", the line that points to --help, and
  // the status kUsageStatus.
  EarlyEnd Refuse(std::string_view what) const;

 private:
  void ReadLong(std::string_view arg, int& i, int argc,
                const char* const* argv);
  void ReadShort(std::string_view arg, int& i, int argc,
                 const char* const* argv);
  // The option whose long name is `name` or begins with it; nullptr (and
  // the error noted) when none or several are.
  const Option* FindLong(std::string_view name, std::string_view arg);

  const Program& program_;
  std::vector<std::pair<const Option*, std::string>> given_;
  std::vector<std::string> operands_;
  std::string error_;  // the first wrong option, said in full; "" when none
};

// The usage and the options, as --help writes them.
std::string HelpText(const Program& program);
// What --version writes, in the GNU form: the name and the version, the
// copyright, the licence in one line and that there is no warranty.
std::string VersionText(const Program& program);

}  // namespace cueva

#endif  // CLI_OPTIONS_H_
