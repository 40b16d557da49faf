// SPDX-License-Identifier: MIT
// The translations in a web page, which has no catalogues: the Spanish of
// po/es.po, made into a table by the build (i18n/po_table.py, which leaves
// out the entries without a translation), for the page is Spanish.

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
  return std::string(found == std::end(kSpanish) ? text : found->spanish);
}

void OpenCatalogue(Platform& /*platform*/, std::string_view /*from_program*/) {}

}  // namespace cueva
