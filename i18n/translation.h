// SPDX-License-Identifier: MIT
#ifndef I18N_TRANSLATION_H_
#define I18N_TRANSLATION_H_

// The program's own words (its refusals, notes, --help) in the player's
// language: English in the code, the other languages in po/.  On this
// machine through gettext, following the locale as gettext does
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG); in a web page from a table built
// from po/es.po, the page being Spanish.  The game's own texts, from its
// data file, and the runtime's fixed reports are never translated.

#include <initializer_list>
#include <string>
#include <string_view>

#include "console/platform.h"
#include "console/text_marker.h"

namespace cueva {

// The catalogues' domain: cueva.mo.
inline constexpr char kTextDomain[] = "cueva";

// `text` in the player's language, or itself when it has no translation.
std::string Tr(std::string_view text);

// `form` with each "{}" in turn replaced by the next of `parts`: the
// translated sentence keeps its pieces where its language wants them.
std::string Fill(std::string_view form,
                 std::initializer_list<std::string_view> parts);

// Tr, then Fill.
inline std::string TrFill(std::string_view form,
                          std::initializer_list<std::string_view> parts) {
  return Fill(Tr(form), parts);
}

// Sets the program to speak the locale's language: the catalogues are
// found from the program's own file (Platform::ProgramFile), in the folder
// `from_program` leads to from its directory when that is there (the
// installed program), else in locale/ beside it (the build tree), else in
// gettext's own place.  Called once, first thing in main.
void OpenCatalogue(Platform& platform, std::string_view from_program);

// The ways from the installed programs' directories to the installed
// catalogues, as the build configured them.
extern const char kLocaleFromGame[];
extern const char kLocaleFromTools[];

}  // namespace cueva

#endif  // I18N_TRANSLATION_H_
