// SPDX-License-Identifier: MIT
#ifndef TOOLS_CHECK_RECORD_CHECKS_H_
#define TOOLS_CHECK_RECORD_CHECKS_H_

// The checks of single records, made while the loader reads the file: as the
// loader's listener they hear of every record, and report what the game
// would meet while loading (its rejections, its read failures, a full
// table) and each record that breaks a rule of the data file (entries out of
// order, a second vocabulary, words that no command can find, ...).

#include <memory>
#include <string>

#include "database/loader.h"
#include "tools/check/diagnostics.h"

namespace cueva::tools {

class RecordChecks : public LoadListener {
 public:
  // Checks into `report` the records of the file `bytes` (the whole file,
  // for what the records do not keep), citing lines as `names` does; all
  // three must outlive the checks.
  static std::unique_ptr<RecordChecks> Make(DiagnosticList& report,
                                            const std::string& bytes,
                                            const CaveNames& names);

  // Whether a vocabulary section has begun.
  virtual bool vocabulary_seen() const = 0;
  // Whether a section was left without its end record: the loader read
  // what follows in the wrong layout, and the checks reported none of it.
  virtual bool broken() const = 0;
  // Once the file is read: what only the whole file shows.
  virtual void Finish() = 0;
};

}  // namespace cueva::tools

#endif  // TOOLS_CHECK_RECORD_CHECKS_H_
