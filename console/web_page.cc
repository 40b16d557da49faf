// SPDX-License-Identifier: MIT
// The calls into the page.  Each is a small piece of JavaScript that hands
// its arguments to the page's host object and copies bytes between the
// page and the program's memory.

#include "console/web_page.h"

#include <emscripten.h>

namespace cueva::web {

namespace {

// The bodies are JavaScript, which clang-format would take for C++.
// clang-format off

// The page's file: its size, -1 when there is none, and its bytes.
EM_JS(int, cueva_file_size, (const char* name), {
  return Module.cuevaHost.fileSize(UTF8ToString(name));
});
EM_JS(void, cueva_file_copy, (const char* name, char* out), {
  HEAPU8.set(Module.cuevaHost.fileBytes(UTF8ToString(name)), out);
});

EM_ASYNC_JS(int, cueva_read_input, (char* out, int size), {
  const bytes = await Module.cuevaHost.readInput(size);
  if (bytes === null) return -1;
  HEAPU8.set(bytes, out);
  return bytes.length;
});

EM_JS(void, cueva_show, (int stream, const char* bytes, int size), {
  Module.cuevaHost.write(stream, HEAPU8.slice(bytes, bytes + size));
});

EM_JS(int, cueva_pending_signal, (), {
  return Module.cuevaHost.pendingSignal();
});

EM_JS(void, cueva_ended, (int status, int aborted), {
  Module.cuevaHost.ended(status, aborted !== 0);
});

// Never returns.
EM_ASYNC_JS(void, cueva_suspend, (), { await new Promise(() => {}); });

// The storage calls return 0 (done), 1 (full) or 2 (unavailable); the size
// call returns the size or minus one of those.
EM_JS(int, cueva_holds_storage, (const char* name), {
  return Module.cuevaHost.storage.holds(UTF8ToString(name)) ? 1 : 0;
});
EM_JS(int, cueva_storage_size, (const char* name), {
  return Module.cuevaHost.storage.size(UTF8ToString(name));
});
EM_JS(void, cueva_storage_copy, (const char* name, char* out), {
  HEAPU8.set(Module.cuevaHost.storage.bytes(UTF8ToString(name)), out);
});
EM_JS(int, cueva_storage_truncate, (const char* name, int size), {
  return Module.cuevaHost.storage.truncate(UTF8ToString(name), size);
});
EM_JS(int, cueva_storage_append, (const char* name, const char* bytes,
                                  int size), {
  return Module.cuevaHost.storage.append(UTF8ToString(name),
                                         HEAPU8.slice(bytes, bytes + size));
});

// clang-format on

StorageResult Result(int code) {
  switch (code) {
    case 0: return StorageResult::kOk;
    case 1: return StorageResult::kFull;
    default: return StorageResult::kUnavailable;
  }
}

}  // namespace

bool ReadPageFile(const std::string& name, std::string* bytes) {
  int size = cueva_file_size(name.c_str());
  if (size < 0) return false;
  bytes->assign(static_cast<std::size_t>(size), '\0');
  if (size > 0) cueva_file_copy(name.c_str(), bytes->data());
  return true;
}

bool HasPageFile(const std::string& name) {
  return cueva_file_size(name.c_str()) >= 0;
}

int ReadInput(char* out, std::size_t size) {
  // One read never asks for more than the page would hand at once.
  constexpr std::size_t kMax = 1 << 20;
  return cueva_read_input(out, static_cast<int>(size < kMax ? size : kMax));
}

void Show(int stream, std::string_view bytes) {
  if (!bytes.empty()) {
    cueva_show(stream, bytes.data(), static_cast<int>(bytes.size()));
  }
}

int PendingSignal() { return cueva_pending_signal(); }

void End(int status, bool aborted) {
  cueva_ended(status, aborted ? 1 : 0);
  for (;;) cueva_suspend();
}

bool HoldsStorage(const std::string& name) {
  return cueva_holds_storage(name.c_str()) != 0;
}

StorageResult ReadStorage(const std::string& name, std::string* bytes) {
  int size = cueva_storage_size(name.c_str());
  if (size < 0) return Result(-size);
  bytes->assign(static_cast<std::size_t>(size), '\0');
  if (size > 0) cueva_storage_copy(name.c_str(), bytes->data());
  return StorageResult::kOk;
}

StorageResult TruncateStorage(const std::string& name, std::size_t size) {
  return Result(cueva_storage_truncate(name.c_str(), static_cast<int>(size)));
}

StorageResult AppendStorage(const std::string& name, std::string_view bytes) {
  return Result(cueva_storage_append(name.c_str(), bytes.data(),
                                     static_cast<int>(bytes.size())));
}

}  // namespace cueva::web
