// SPDX-License-Identifier: MIT
// The translations on this machine: gettext's catalogues (the C library's
// own on GNU systems).

#include <libintl.h>

#include <clocale>
#include <string_view>

#include "i18n/translation.h"

namespace cueva {

namespace {

// The folder of the catalogues for the program in `program_file`; "" for
// gettext's own.  The program's path has no links left in it, so the
// system takes the ".." of `from_program` as a lexical step would; the
// path is left as it is (std::filesystem would bring its locales into the
// game).
std::string CatalogueFolder(Platform& platform, const std::string& program_file,
                            std::string_view from_program) {
  if (program_file.empty()) return "";
  std::string beside = program_file.substr(0, program_file.rfind('/') + 1);
  for (std::string folder :
       {beside + std::string(from_program), beside + "locale"}) {
    if (platform.KindOf(folder) == PathKind::kDirectory) return folder;
  }
  return "";
}

}  // namespace

std::string Tr(std::string_view text) {
  std::string msgid(text);
  if (msgid.empty()) return msgid;  // "" is the catalogue's header
  return dgettext(kTextDomain, msgid.c_str());
}

void OpenCatalogue(Platform& platform, std::string_view from_program) {
  // Only the messages follow the locale: the program's characters are
  // chosen otherwise (encoding/), and the C library's other categories
  // stay as they are.
  const char* messages = std::setlocale(LC_MESSAGES, "");
  // In the C locale gettext translates nothing, whatever LANGUAGE says:
  // the start asks for no catalogue (nor the program's path).
  if (messages == nullptr || std::string_view(messages) == "C" ||
      std::string_view(messages) == "POSIX") {
    return;
  }
  std::string folder =
      CatalogueFolder(platform, platform.ProgramFile(), from_program);
  if (!folder.empty()) bindtextdomain(kTextDomain, folder.c_str());
  // The translations come in the locale's characters, though LC_CTYPE
  // stays "C"; the C library's own messages (strerror) too.
  std::string charset = platform.LocaleCharset();
  bind_textdomain_codeset(kTextDomain, charset.c_str());
  bind_textdomain_codeset("libc", charset.c_str());
}

}  // namespace cueva
