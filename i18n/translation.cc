// SPDX-License-Identifier: MIT
#include "i18n/translation.h"

#ifndef CUEVA_LOCALE_FROM_GAME
#error "CUEVA_LOCALE_FROM_GAME is set by the build"
#endif
#ifndef CUEVA_LOCALE_FROM_TOOLS
#error "CUEVA_LOCALE_FROM_TOOLS is set by the build"
#endif

namespace cueva {

const char kLocaleFromGame[] = CUEVA_LOCALE_FROM_GAME;
const char kLocaleFromTools[] = CUEVA_LOCALE_FROM_TOOLS;

// Makes one pass over `form`, `at` being the first character not yet copied; a part goes straight
// to `out`, so a "{}" inside it is never searched.
std::string Fill(std::string_view form,
                 std::initializer_list<std::string_view> parts) {
  std::string out;
  const std::string_view* next = parts.begin();
  for (std::size_t at = 0; at < form.size();) {
    std::size_t hole = form.find("{}", at);
    // Testing `next` here keeps it from being read past the end: with one part, "{} and {}" copies
    // its rest, " and {}", as it stands.
    if (hole == std::string_view::npos || next == parts.end()) {
      out += form.substr(at);
      break;
    }
    out += form.substr(at, hole - at);
    out += *next++;
    at = hole + 2;
  }
  return out;
}

}  // namespace cueva
