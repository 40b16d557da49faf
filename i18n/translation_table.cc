// SPDX-License-Identifier: MIT
// The translations in a web page, which has no catalogues: the Spanish of
// po/es.po, made into a table by the build (cmake/po_table.cmake), for the
// page is Spanish.

#include <algorithm>
#include <iterator>

#include "i18n/translation.h"

namespace cueva {

namespace {

struct Translation {
  std::string_view english;
  std::string_view spanish;
};

// In the order of po/es.po; a program says few of them, once each.
constexpr Translation kSpanish[] = {
#include "es_table.inc"
};

}  // namespace

std::string Tr(std::string_view text) {
  const Translation* found =
      std::find_if(std::begin(kSpanish), std::end(kSpanish),
                   [&](const Translation& t) { return t.english == text; });
  if (found == std::end(kSpanish) || found->english != text ||
      found->spanish.empty()) {
    return std::string(text);
  }
  return std::string(found->spanish);
}

void OpenCatalogue(Platform& /*platform*/, std::string_view /*from_program*/) {}

}  // namespace cueva
