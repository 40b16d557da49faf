// SPDX-License-Identifier: MIT
// Fuzzes the loader on arbitrary data files.  Pauses are answered with "go";
// when loading completes, the tables must hold only what the engine can use
// safely: every index inside its table, every travel list ending in the table.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "console/record_io.h"
#include "database/database.h"
#include "database/loader.h"
#include "testing/fake_platform.h"

namespace {

using namespace cueva;

void Require(bool ok) {
  if (!ok) __builtin_trap();
}

void CheckIndex(int k) { Require(k >= 0 && k < kTextLines); }

void CheckTables(const Database& db) {
  const TextStore& t = db.text;
  for (int k : t.msgstart) CheckIndex(k);
  for (int k : t.roomlong) CheckIndex(k);
  for (int k : t.roomshort) CheckIndex(k);
  for (int k : t.objtext) CheckIndex(k);
  for (int k = 1; k <= kTextLines; ++k) {
    Require(t.txtlen[k] >= 0 && t.txtlen[k] <= kTextWidth);
    Require(t.txtmore[k] == 0 || t.txtmore[k] == k + 1);
  }
  for (int loc = 1; loc <= kLocations; ++loc) {
    int i = db.trvfirst[loc];
    if (i == 0) continue;
    Require(i >= 1 && i < kTravel);
    while (db.trvent[i] > 0) {
      ++i;
      Require(i < kTravel);
    }
    int entry = -db.trvent[i];
    Require(entry / kMotionModulus >= 1 &&
            entry / kMotionModulus <= kMaxDestination);
  }
  for (int v = 1; v <= kVocabulary; ++v) {
    if (db.vcode[v] == kVocabularyEnd) break;
    Require(db.vcode[v] >= 0);
    if (WordCode w = DecodeWordCode(db.vcode[v]); w.kind == kObjectClass) {
      Require(w.number >= 1 && w.number <= 100);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  FakePlatform platform;
  platform.data_file.emplace(reinterpret_cast<const char*>(data), size);
  platform.stdin_terminal = true;
  platform.stdin_bytes = "go\ngo\ngo\n";
  RecordIo io(platform);
  io.ConnectStandardUnits();
  auto db = std::make_unique<Database>();
  try {
    loaddata(io, *db);
  } catch (const ProcessEnded&) {
    return 0;
  }
  CheckTables(*db);
  return 0;
}
