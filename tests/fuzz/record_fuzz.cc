// SPDX-License-Identifier: MIT
// Fuzzes the record reader: the first byte picks a layout and a unit, the
// rest is the stream, read record after record until the layer ends the
// process.

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/layouts.h"
#include "console/record_io.h"
#include "testing/fake_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace cueva;
  if (size == 0) return 0;
  static constexpr const InLayout* kLayouts[] = {&kSectionLayout, &kTextLayout,
                                                 &kTravelLayout, &kWordLayout,
                                                 &kCommandLayout};
  const InLayout& layout = *kLayouts[data[0] % 5];
  int unit = data[0] & 0x80 ? kInputUnit : kDataUnit;
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  FakePlatform platform;
  platform.read_chunk = 1 + data[0] % 7;
  if (unit == kInputUnit) {
    platform.stdin_bytes = bytes;
  } else {
    platform.data_file = bytes;
  }
  RecordIo io(platform);
  io.ConnectStandardUnits();
  int ints[12];
  char chars[100];
  try {
    if (unit == kDataUnit) io.OpenDataFile("grudat31.dat");
    // Every read takes at least one byte or ends the process.
    for (std::size_t n = 0; n <= bytes.size() + 1; ++n) {
      io.Read(unit, layout, ints, chars);
    }
    __builtin_trap();  // a read that took nothing and did not fail
  } catch (const ProcessEnded&) {
  }
  return 0;
}
