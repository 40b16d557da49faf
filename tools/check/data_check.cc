// SPDX-License-Identifier: MIT
#include "tools/check/data_check.h"

#include <memory>

#include "tools/check/record_checks.h"
#include "tools/check/world_checks.h"
#include "tools/lib/cave_file.h"

namespace cueva::tools {

CheckResult CheckData(std::string bytes, const CaveNames& names) {
  DiagnosticList report;
  std::unique_ptr<RecordChecks> records =
      RecordChecks::Make(report, bytes, names);
  CaveFile cave = ReadCave(bytes, records.get());
  records->Finish();
  // A file the game cannot load to its end, or whose records are read in
  // the wrong layouts, leaves no world to speak of.
  if (cave.outcome != LoadOutcome::kBroken && !records->broken()) {
    report.BeginWorld();
    CheckWorld(cave, records->vocabulary_seen(), names, report);
  }
  return report.Done();
}

}  // namespace cueva::tools
