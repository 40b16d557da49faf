// SPDX-License-Identifier: MIT
#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cueva {
namespace {

// A program with options of every kind: with and without a letter, with
// and without a value, one whose value may be left out, and two long names
// of which one begins the other.
constexpr Option kTestOptions[] = {
    kHelpOption,
    kVersionOption,
    {"verbose", 'v', "", "say more"},
    {"save", 's', "FILE", "keep the game in FILE"},
    {"save-all", 0, "", "keep every game"},
    {"undo", 0, "N", "take back N lines", true},
};

constexpr Program kTest = {
    "prog", "[FILE]", 1, "Does what it does.\n", kTestOptions,
};

// What the program read: each option given ("name" or "name=value", its
// last value), then the operands after "|".
std::string Read(const Options& options) {
  std::string read;
  for (const Option& option : kTestOptions) {
    if (!options.Has(option.name)) continue;
    read += std::string(option.name);
    if (!option.value.empty()) {
      read += '=';
      read += *options.Value(option.name);
    }
    read += ' ';
  }
  read += '|';
  for (const std::string& operand : options.operands()) read += " " + operand;
  return read;
}

Options Parse(const std::vector<std::string>& args) {
  std::vector<const char*> argv = {"prog"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return Options(kTest, static_cast<int>(argv.size()), argv.data());
}

// Command lines the program runs with.
TEST(Options, ReadsOptionsAndOperands) {
  struct Case {
    std::vector<std::string> args;
    std::string read;
  } cases[] = {
      {{}, "|"},
      {{"cave.dat"}, "| cave.dat"},
      {{"-v"}, "verbose |"},
      {{"--verbose"}, "verbose |"},
      {{"--verb"}, "verbose |"},  // a prefix naming one option
      {{"--save=a b"}, "save=a b |"},
      {{"--save", "a b"}, "save=a b |"},
      {{"-s", "x"}, "save=x |"},
      {{"-sx"}, "save=x |"},
      {{"--save="}, "save= |"},
      // A value is taken whatever it looks like.
      {{"--save", "--help"}, "save=--help |"},
      {{"-s", "-v"}, "save=-v |"},
      {{"-vsx"}, "verbose save=x |"},
      {{"--save", "1", "-s", "2"}, "save=2 |"},  // the last one counts
      // One long name begins the other: the whole name is that option.
      {{"--save", "x", "--save-"}, "save=x save-all |"},
      // Options after operands, and operands that look like options.
      {{"cave.dat", "-v"}, "verbose | cave.dat"},
      {{"--", "-v"}, "| -v"},
      {{"-v", "--", "--"}, "verbose | --"},
      {{"-"}, "| -"},
      {{""}, "| "},
      // A value that may be left out is given only after "=".
      {{"--undo"}, "undo= |"},
      {{"--undo=3"}, "undo=3 |"},
      {{"--un=3"}, "undo=3 |"},
      {{"--undo", "3"}, "undo= | 3"},
      {{"--undo="}, "undo= |"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    Options options = Parse(c.args);
    EXPECT_EQ(Read(options), c.read);
    EXPECT_FALSE(options.EndEarly().has_value());
  }
}

// Command lines the program refuses, with what it says: reading stops at
// the first wrong option.
TEST(Options, RefusesWrongCommandLines) {
  struct Case {
    std::vector<std::string> args;
    std::string what;
  } cases[] = {
      {{"--bogus"}, "unrecognized option '--bogus'"},
      {{"--bogus=1"}, "unrecognized option '--bogus=1'"},
      {{"--=1"}, "unrecognized option '--=1'"},
      {{"-x"}, "invalid option -- 'x'"},
      {{"-vx"}, "invalid option -- 'x'"},
      {{"--verbose=yes"}, "option '--verbose' doesn't allow an argument"},
      {{"--verb=yes"}, "option '--verbose' doesn't allow an argument"},
      {{"--save"}, "option '--save' requires an argument"},
      {{"-s"}, "option requires an argument -- 's'"},
      {{"-vs"}, "option requires an argument -- 's'"},
      {{"--ver"},
       "option '--ver' is ambiguous; possibilities: '--version' '--verbose'"},
      {{"--sa", "x"},
       "option '--sa' is ambiguous; possibilities: '--save' '--save-all'"},
      {{"a", "b"}, "extra operand 'b'"},
      {{"a", "b", "c"}, "extra operand 'b'"},
      {{"--", "a", "-b"}, "extra operand '-b'"},
      // The first wrong option is the one named; --help after it is not
      // read.
      {{"--bogus", "-x", "--help"}, "unrecognized option '--bogus'"},
      {{"-x", "a", "b"}, "invalid option -- 'x'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::optional<EarlyEnd> end = Parse(c.args).EndEarly();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->status, 2);
    EXPECT_EQ(end->out, "");
    EXPECT_EQ(end->err, "prog: " + c.what +
                            "\nTry 'prog --help' for more information.\n");
  }
}

// --help and --version answer on standard output with status 0; the first
// of them decides, and wins over anything wrong that comes after it.
TEST(Options, HelpAndVersion) {
  const std::string kHelp = HelpText(kTest);
  const std::string kVersion = VersionText(kTest);
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"--help"}, kHelp},
      {{"-h"}, kHelp},
      {{"--he"}, kHelp},
      {{"--version"}, kVersion},
      {{"-V"}, kVersion},
      {{"--versi"}, kVersion},
      {{"-hV"}, kHelp},
      {{"--version", "--help"}, kVersion},
      {{"--help", "--bogus"}, kHelp},
      {{"a", "b", "--version"}, kVersion},
      {{"-vh"}, kHelp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::optional<EarlyEnd> end = Parse(c.args).EndEarly();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->status, 0);
    EXPECT_EQ(end->out, c.out);
    EXPECT_EQ(end->err, "");
  }
}

// The GNU form: the name and the version the build gives, the copyright,
// the licence in one line, no warranty.
TEST(Options, VersionText) {
  EXPECT_EQ(VersionText(kTest),
            "prog (Cueva) " CUEVA_VERSION
            "\n"
            "Copyright (c) 2026 The Cueva authors\n"
            "License MIT: <https://spdx.org/licenses/MIT.html>.\n"
            "This is free software: you are free to change and redistribute "
            "it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n");
}

// The usage line, what the program does, and one line an option, their
// texts in one column.
TEST(Options, HelpText) {
  EXPECT_EQ(HelpText(kTest),
            "Usage: prog [OPTION]... [FILE]\n"
            "Does what it does.\n"
            "\n"
            "Options:\n"
            "  -h, --help       show this help and exit\n"
            "  -V, --version    show the version and exit\n"
            "  -v, --verbose    say more\n"
            "  -s, --save=FILE  keep the game in FILE\n"
            "      --save-all   keep every game\n"
            "      --undo[=N]   take back N lines\n");
}

// A value the program itself does not accept is refused the same way.
TEST(Options, RefuseForTheProgramsOwnReason) {
  Options options = Parse({"--save", "x"});
  EarlyEnd end = options.Refuse("invalid argument 'x' for '--save'");
  EXPECT_EQ(end.status, 2);
  EXPECT_EQ(end.out, "");
  EXPECT_EQ(end.err,
            "prog: invalid argument 'x' for '--save'\n"
            "Try 'prog --help' for more information.\n");
}

}  // namespace
}  // namespace cueva
