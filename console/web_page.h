// SPDX-License-Identifier: MIT
#ifndef CONSOLE_WEB_PAGE_H_
#define CONSOLE_WEB_PAGE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace cueva::web {

// The calls of the WebAssembly build into its page: web/cueva-page.js
// answers them (the object `Module.cuevaHost`).  Only the browser's platform
// (console/platform_web.cc) makes them.

// The bytes of the named file the page holds (the cave it fetched before the
// program started).  False when it holds no file of that name.
bool ReadPageFile(const std::string& name, std::string* bytes);
bool HasPageFile(const std::string& name);

// Waits for the player's next bytes and copies at most `size` of them to
// `out`; the page keeps the rest for the next call.  Returns how many were
// copied, 0 at the end of input (Ctrl-D), -1 on an interrupt (Ctrl-C).  The
// program is suspended while it waits, and the browser goes on.
int ReadInput(char* out, std::size_t size);

// Shows bytes on the page: stream 1 is standard output, 2 standard error.
void Show(int stream, std::string_view bytes);

// 0 none, 1 an interrupt, 2 a termination request.
int PendingSignal();

// Tells the page how the program ended, with the status or abnormally (the
// status then means nothing), and leaves the program suspended for good.
[[noreturn]] void End(int status, bool aborted);

// The page's lasting storage, for the journal: named byte strings that stay
// when the page is closed.  Each call says how it went.
enum class StorageResult {
  kOk,
  kFull,         // the browser refused to keep more
  kUnavailable,  // the browser keeps nothing for this page
};
// Whether this page holds the named item for itself: no other page of the
// game (another tab) keeps the same item at the same time.
bool HoldsStorage(const std::string& name);
// The item's bytes, empty for an item not kept yet.
StorageResult ReadStorage(const std::string& name, std::string* bytes);
// Cuts the item to its first `size` bytes.
StorageResult TruncateStorage(const std::string& name, std::size_t size);
// Adds the bytes at the item's end, making the item when there is none.
StorageResult AppendStorage(const std::string& name, std::string_view bytes);

}  // namespace cueva::web

#endif  // CONSOLE_WEB_PAGE_H_
