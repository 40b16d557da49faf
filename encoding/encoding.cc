// SPDX-License-Identifier: MIT
#include "encoding/encoding.h"

#include "i18n/translation.h"

namespace cueva {

std::optional<Encoding> EncodingNamed(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (lower == "utf-8" || lower == "utf8") return Encoding::kUtf8;
  if (lower == "cp850") return Encoding::kCp850;
  return std::nullopt;
}

std::string UnknownEncodingProblem(std::string_view name) {
  return TrFill("invalid argument '{}' for '--encoding' (utf-8 or cp850)",
                {name});
}

Encoding AutomaticEncoding(std::string_view charset, bool stdout_is_terminal) {
  return stdout_is_terminal && charset == "UTF-8" ? Encoding::kUtf8
                                                  : Encoding::kCp850;
}

Encoding AutomaticEncoding(Platform& platform) {
  // The terminal test first: with standard output not a terminal the
  // locale is not looked at.
  if (!platform.StdoutIsTerminal()) return Encoding::kCp850;
  return AutomaticEncoding(platform.LocaleCharset(), true);
}

}  // namespace cueva
