// SPDX-License-Identifier: MIT
#ifndef ENCODING_ENCODING_H_
#define ENCODING_ENCODING_H_

#include <optional>
#include <string>
#include <string_view>

#include "console/platform.h"

namespace cueva {

// The character set of the player's side.  The game itself always speaks
// code page 850; with kUtf8 a Utf8Platform converts what passes between it
// and the player.
enum class Encoding { kCp850, kUtf8 };

// The encoding of a name as --encoding takes it: "utf-8" (also "utf8") or
// "cp850", in upper or lower case; nullopt for any other name.
std::optional<Encoding> EncodingNamed(std::string_view name);
// The problem a program reports of `--encoding NAME` when EncodingNamed
// does not know NAME: "invalid argument 'NAME' for '--encoding' (utf-8 or
// cp850)".
std::string UnknownEncodingProblem(std::string_view name);

// The rule for the player's side when nothing else chooses: UTF-8 when
// standard output is a terminal and the locale's character set is UTF-8;
// code page 850 otherwise, so that pipes, files and the C locale get the
// game's own bytes.
Encoding AutomaticEncoding(std::string_view charset, bool stdout_is_terminal);
// The same for the process of `platform`: its locale's character set
// (Platform::LocaleCharset) and its standard output.
Encoding AutomaticEncoding(Platform& platform);

}  // namespace cueva

#endif  // ENCODING_ENCODING_H_
