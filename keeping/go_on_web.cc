// SPDX-License-Identifier: MIT
// In a web page the page itself offers to go on with the game kept in the
// browser: no command is typed.

#include "keeping/kept_note.h"

namespace cueva {

std::string GoOnCommand(Platform& /*platform*/, std::string_view /*program*/,
                        const StartRequest& /*request*/) {
  return "";
}

}  // namespace cueva
