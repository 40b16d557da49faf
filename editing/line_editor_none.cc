// SPDX-License-Identifier: MIT
// The build without a line editor (no libedit, or a web page): the player
// types at the terminal as the terminal itself allows.

#include "editing/line_editor.h"

namespace cueva {

const bool kBuiltWithLineEditor = false;

std::unique_ptr<LineEditor> OpenLineEditor(EditorHooks& /*hooks*/,
                                           const std::string& /*term*/) {
  return nullptr;
}

}  // namespace cueva
