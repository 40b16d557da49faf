// SPDX-License-Identifier: MIT
#include "database/text_store.h"

#include <string_view>

namespace cueva {

void showtext(RecordIo& io, const TextStore& store, int k) {
  if (k <= 0 || k > kTextLines) return;
  for (;;) {
    io.WriteLine(std::string_view(store.txtbuf[k].data(),
                                  static_cast<std::size_t>(store.txtlen[k])));
    // The loader chains a line only to the one stored right after it.
    if (store.txtmore[k] == 0 || k == kTextLines) break;
    ++k;
  }
  io.WriteBlankPair();
}

void speak(RecordIo& io, const TextStore& store, int n) {
  if (n < 1 || n > kMessages) return;
  showtext(io, store, store.msgstart[n]);
}

}  // namespace cueva
