// SPDX-License-Identifier: MIT
// Fuzzes the loader's fast path against the record layer: the same bytes,
// loaded once each way, must fill the same tables, tell a listener the same
// things on the same lines, and end the same way, with the same bytes on
// both streams and the same status.  The bytes come in reads of a size
// taken from their length, so that the stream refills at other places too.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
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

bool SameTables(const Database& a, const Database& b) {
  const TextStore& s = a.text;
  const TextStore& t = b.text;
  return s.txtbuf == t.txtbuf && s.txtlen == t.txtlen &&
         s.txtmore == t.txtmore && s.msgstart == t.msgstart &&
         s.roomlong == t.roomlong && s.roomshort == t.roomshort &&
         s.objtext == t.objtext && a.vword == b.vword && a.vcode == b.vcode &&
         a.trvent == b.trvent && a.trvfirst == b.trvfirst;
}

// Writes down everything the loader tells, and lets it go on after every
// problem.
class Recorder final : public LoadListener {
 public:
  std::string log;

  void Section(int section, long line) override {
    Note("section", {section}, line);
  }
  void SectionEnd(int section, long line) override {
    Note("end", {section}, line);
  }
  void TextLine(int section, int entry, int store_line, bool continues,
                long line) override {
    Note("text", {section, entry, store_line, continues}, line);
  }
  void TravelRecord(const int (&fields)[12], int first, int count, bool extends,
                    long line) override {
    Note("travel", {first, count, extends}, line);
    for (int f : fields) log += " " + std::to_string(f);
  }
  void WordRecord(int place, int code, const Word& word, long line) override {
    Note("word", {place, code}, line);
    log.append(word.data(), word.size());
  }
  void Problem(LoadProblem problem, const std::string& what,
               long line) override {
    Note("problem", {static_cast<int>(problem)}, line);
    log += what;
  }
  void ReadFailed(ReadResult failure, const InLayout& layout,
                  long line) override {
    Note("read", {static_cast<int>(failure)}, line);
    log += layout.text;
  }

 private:
  void Note(const char* what, std::initializer_list<int> values, long line) {
    log += "\n" + std::to_string(line) + " " + what;
    for (int v : values) log += " " + std::to_string(v);
    log += " ";
  }
};

struct Run {
  FakePlatform platform;
  RecordIo io{platform};
  std::unique_ptr<Database> db = std::make_unique<Database>();
  std::optional<ProcessEnded> ended;  // nullopt: the loader returned
  std::optional<LoadOutcome> outcome;
  Recorder recorder;

  Run(const std::string& bytes, std::size_t chunk) {
    platform.data_file = bytes;
    platform.read_chunk = chunk;
    // Pauses are answered "go" at a terminal, so that loading goes on.
    platform.stdin_terminal = true;
    platform.stdin_bytes = "go\ngo\ngo\n";
    io.ConnectStandardUnits();
  }
};

// The game's loader, which ends the process at the first problem.
void RunGame(Run& run, RecordPath path) {
  try {
    loaddata(run.io, *run.db, kDataFileName, path);
  } catch (const ProcessEnded& ended) {
    run.ended = ended;
  }
}

// The author tools' way, which goes on after every problem.
void RunListener(Run& run, RecordPath path) {
  try {
    run.outcome =
        LoadWithListener(run.io, *run.db, kDataFileName, run.recorder, path);
  } catch (const ProcessEnded& ended) {
    run.ended = ended;
  }
}

void RequireSame(const Run& fast, const Run& general) {
  Require(fast.ended.has_value() == general.ended.has_value());
  if (fast.ended) {
    Require(fast.ended->aborted == general.ended->aborted);
    Require(fast.ended->aborted || fast.ended->status == general.ended->status);
  }
  Require(fast.outcome == general.outcome);
  Require(fast.recorder.log == general.recorder.log);
  Require(fast.platform.err == general.platform.err);
  Require(fast.platform.out == general.platform.out);
  Require(fast.platform.stdin_taken() == general.platform.stdin_taken());
  Require(fast.platform.data_open == general.platform.data_open);
  Require(SameTables(*fast.db, *general.db));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::size_t chunk = size % 3 == 0 ? 4096 : 1 + size % 61;
  {
    Run fast(bytes, chunk), general(bytes, chunk);
    RunGame(fast, RecordPath::kFast);
    RunGame(general, RecordPath::kGeneral);
    RequireSame(fast, general);
  }
  Run fast(bytes, chunk), general(bytes, chunk);
  RunListener(fast, RecordPath::kFast);
  RunListener(general, RecordPath::kGeneral);
  RequireSame(fast, general);
  return 0;
}
