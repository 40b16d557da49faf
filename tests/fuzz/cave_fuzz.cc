// SPDX-License-Identifier: MIT
// Fuzzes the author tools on arbitrary bytes, read both as a cave source and
// as a data file.  As a source, the compiler either reports errors or gives
// a cave whose data file the game loads, and which the source's checks read
// without failing; as a data file the game loads, the decompiler's source
// compiles, and what it compiles to decompiles to the same source again.
// The checker reads the same bytes without failing.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/build/cave_source.h"
#include "tools/build/decompiler.h"
#include "tools/build/source_check.h"
#include "tools/build/source_writer.h"
#include "tools/check/data_check.h"
#include "tools/lib/cave_model.h"

namespace {

using namespace cueva::tools;

void Require(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  Compiled compiled = CompileSource(bytes);
  if (compiled.ok) {
    Require(Decompile(DataFileOf(compiled.cave)).ok);
    Require(CheckSource(bytes).compiled);
  }
  Decompiled d = Decompile(bytes);
  if (d.ok) {
    std::string source = SourceOf(d.cave, "");
    Compiled back = CompileSource(source);
    Require(back.ok);
    Decompiled again = Decompile(DataFileOf(back.cave));
    Require(again.ok && SourceOf(again.cave, "") == source);
  }
  CheckData(bytes);
  return 0;
}
