// SPDX-License-Identifier: MIT
#include "cli/options.h"

#include <algorithm>

#include "i18n/translation.h"

#ifndef CUEVA_VERSION
#error "CUEVA_VERSION is set by the build"
#endif

namespace cueva {

namespace {

// An option's left column in --help: "-h, --help" or "    --name=VALUE".
std::string Synopsis(const Option& option) {
  std::string s = option.letter != 0 ? std::string{'-', option.letter, ','}
                                     : std::string("   ");
  s += " --";
  s += option.name;
  if (!option.value.empty()) {
    s += option.value_optional ? "[=" : "=";
    s += option.value;
    if (option.value_optional) s += ']';
  }
  return s;
}

}  // namespace

// Sorts the arguments into operands_ and given_, and stops at the first error, so error_ holds the
// earliest one and nothing after it is read. given_ keeps pointers into program_.options, which
// must therefore stay in place while they are used.
Options::Options(const Program& program, int argc, const char* const* argv)
    : program_(program) {
  bool options_end = false;
  for (int i = 1; i < argc && error_.empty(); ++i) {
    std::string_view arg = argv[i];
    // A lone "-" is an operand, and so is everything after "--", even "--help".
    if (options_end || arg.size() < 2 || arg[0] != '-') {
      operands_.emplace_back(arg);
    } else if (arg == "--") {
      options_end = true;
    } else if (arg[1] == '-') {
      // i goes by reference: a value taken from the next argument moves it on, so the loop doesn't
      // read that value again.
      ReadLong(arg, i, argc, argv);
    } else {
      ReadShort(arg, i, argc, argv);
    }
  }
}

void Options::ReadLong(std::string_view arg, int& i, int argc,
                       const char* const* argv) {
  std::string_view body = arg.substr(2);
  // Only the first '=' splits, so "--name=a=b" gives the value "a=b". Without one, equals is npos
  // and the name is the whole body.
  std::size_t equals = body.find('=');
  std::string_view name = body.substr(0, equals);
  const Option* option = FindLong(name, arg);
  if (option == nullptr) return;
  std::string full = "--" + std::string(option->name);
  if (option->value.empty()) {
    // Tests for the '=' itself, so "--help=" is refused although nothing follows it.
    if (equals != std::string_view::npos) {
      error_ = TrFill("option '{}' doesn't allow an argument", {full});
      return;
    }
    given_.emplace_back(option, "");
  } else if (equals != std::string_view::npos) {
    given_.emplace_back(option, body.substr(equals + 1));
  } else if (option->value_optional) {
    // An optional value must be joined with '='; the next argument is left to be read on its own.
    given_.emplace_back(option, "");
  } else if (i + 1 < argc) {
    // The next argument is taken whatever it looks like, even if it starts with '-'.
    given_.emplace_back(option, argv[++i]);
  } else {
    error_ = TrFill("option '{}' requires an argument", {full});
  }
}

void Options::ReadShort(std::string_view arg, int& i, int argc,
                        const char* const* argv) {
  // Letters without a value can share one argument; the first that takes a value ends the loop.
  for (std::size_t k = 1; k < arg.size(); ++k) {
    char letter = arg[k];
    auto found = std::find_if(
        program_.options.begin(), program_.options.end(),
        [&](const Option& o) { return o.letter != 0 && o.letter == letter; });
    if (found == program_.options.end()) {
      error_ = TrFill("invalid option -- '{}'", {std::string(1, letter)});
      return;
    }
    if (found->value.empty()) {
      given_.emplace_back(&*found, "");
      continue;
    }
    // The rest of the argument is the value, else the next argument.
    if (k + 1 < arg.size()) {
      given_.emplace_back(&*found, arg.substr(k + 1));
    } else if (i + 1 < argc) {
      given_.emplace_back(&*found, argv[++i]);
    } else {
      error_ = TrFill("option requires an argument -- '{}'",
                      {std::string(1, letter)});
    }
    return;
  }
}

// Finds an option by its full name or by an unambiguous beginning of it. On failure it sets error_
// and returns null.
const Option* Options::FindLong(std::string_view name, std::string_view arg) {
  std::vector<const Option*> matches;
  for (const Option& option : program_.options) {
    // An exact name wins at once, even if it also begins a longer one.
    if (option.name == name) return &option;
    if (!name.empty() && option.name.starts_with(name)) {
      matches.push_back(&option);
    }
  }
  if (matches.size() == 1) return matches[0];
  if (matches.empty()) {
    error_ = TrFill("unrecognized option '{}'", {arg});
  } else {
    error_ = TrFill("option '--{}' is ambiguous; possibilities:", {name});
    for (const Option* option : matches) {
      error_ += " '--" + std::string(option->name) + "'";
    }
  }
  return nullptr;
}

bool Options::Has(std::string_view name) const {
  return std::any_of(given_.begin(), given_.end(),
                     [&](const auto& g) { return g.first->name == name; });
}

// Searches from the back, so the last of repeated options wins: "--name=a --name=b" gives "b". An
// option given without its optional value yields an empty string, not nullopt.
std::optional<std::string> Options::Value(std::string_view name) const {
  for (auto g = given_.rbegin(); g != given_.rend(); ++g) {
    if (g->first->name == name) return g->second;
  }
  return std::nullopt;
}

std::optional<EarlyEnd> Options::EndEarly() const {
  // Help and version come before errors, in the order given: "--help --bad" prints the help, but
  // "--bad --help" is refused, since reading stopped at "--bad".
  for (const auto& [option, value] : given_) {
    if (option->name == kHelpOption.name)
      return EarlyEnd{0, HelpText(program_), ""};
    if (option->name == kVersionOption.name) {
      return EarlyEnd{0, VersionText(program_), ""};
    }
  }
  if (!error_.empty()) return Refuse(error_);
  if (operands_.size() > program_.max_operands) {
    // Names the first operand too many: with a maximum of 1 and two operands, that is
    // operands_[1].
    return Refuse(
        TrFill("extra operand '{}'", {operands_[program_.max_operands]}));
  }
  return std::nullopt;
}

EarlyEnd Options::Refuse(std::string_view what) const {
  std::string name(program_.name);
  return EarlyEnd{kUsageStatus, "",
                  name + ": " + std::string(what) + "\n" +
                      TrFill("Try '{} --help' for more information.", {name}) +
                      "\n"};
}

std::string HelpText(const Program& program) {
  std::string text = TrFill("Usage: {} [OPTION]...", {program.name});
  if (!program.operands.empty()) {
    text += ' ';
    text += program.operands;
  }
  text += '\n';
  text += Tr(program.about);
  text += "\n" + Tr("Options:") + "\n";
  // The longest left column sets where the help texts start. With a width of 16, "-h, --help" (10)
  // is followed by 8 spaces.
  std::size_t width = 0;
  for (const Option& option : program.options) {
    width = std::max(width, Synopsis(option).size());
  }
  for (const Option& option : program.options) {
    std::string left = Synopsis(option);
    text += "  " + left + std::string(width - left.size() + 2, ' ');
    text += Tr(option.help);
    text += '\n';
  }
  return text;
}

std::string VersionText(const Program& program) {
  return std::string(program.name) +
         " (Cueva) " CUEVA_VERSION
         "\n"
         "Copyright (c) 2026 The Cueva authors\n" +
         Tr("License MIT: <https://spdx.org/licenses/MIT.html>.\n"
            "This is free software: you are free to change and redistribute "
            "it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n");
}

}  // namespace cueva
