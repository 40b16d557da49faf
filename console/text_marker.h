// SPDX-License-Identifier: MIT
#ifndef CONSOLE_TEXT_MARKER_H_
#define CONSOLE_TEXT_MARKER_H_

// Marks a text for the translations' template (po/make-pot) where it
// stands in a constant table or is handed on to be said elsewhere; the code
// that shows it translates it then (Tr, i18n/translation.h).  Depends on
// nothing, so that any folder may mark its texts.

namespace cueva {

constexpr const char* Nt(const char* text) { return text; }

}  // namespace cueva

#endif  // CONSOLE_TEXT_MARKER_H_
