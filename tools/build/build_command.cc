// SPDX-License-Identifier: MIT
#include "tools/build/build_command.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "cli/options.h"
#include "database/loader.h"
#include "i18n/translation.h"
#include "tools/build/cave_source.h"
#include "tools/build/decompiler.h"
#include "tools/build/skeleton.h"
#include "tools/build/source_check.h"
#include "tools/build/source_writer.h"
#include "tools/lib/cave_file.h"
#include "tools/lib/output_file.h"

namespace cueva::tools {

namespace {

constexpr char kName[] = "cueva-build";

// BuildCommand looks options up by these long names, so a renamed entry must be renamed there too.
constexpr Option kOptions[] = {
    {"decompile", 'd', "", Nt("FILE is a data file: write its source")},
    {"new", 'n', "", Nt("write a skeleton cave into the directory FILE")},
    {"output", 'o', "FILE",
     Nt("write to FILE, - for standard output (default grudat31.dat, or "
        "standard output)")},
    {"Werror", 0, "", Nt("make the checks' warnings errors: no data file")},
    kHelpOption,
    kVersionOption,
};

constexpr Program kProgram = {
    kName,
    "FILE",
    1,
    Nt("Compiles the cave source FILE (UTF-8, docs/cave-source.md) into a "
       "data\n"
       "file of the game, in code page 850: grudat31.dat in the working\n"
       "directory unless -o names another.  Errors are reported on standard\n"
       "error as FILE:LINE:COLUMN: error: ..., the first cause first.  The\n"
       "compiled cave is then checked as cueva-check checks it, and what the\n"
       "checks find is reported so too: an error writes no data file, nor\n"
       "does a warning with --Werror.\n"
       "With --decompile, FILE is a data file that the game loads, and its\n"
       "source is written.  With --new, a skeleton cave that checks clean and\n"
       "plays, cueva.cave and its walkthrough.txt, is written into the\n"
       "directory FILE.  Exit status: 0 on success, 1 when the source has\n"
       "errors or the data file does not load, 2 when a file cannot be read "
       "or\n"
       "written or the command line is wrong.\n"),
    kOptions,
};

// Writes `bytes` where `output` says: 0, or 2 after the line that says why
// not.
int Write(const Output& output, const std::string& bytes, std::ostream& out,
          std::ostream& err) {
  return WriteOutput(output, bytes, out, err) ? 0 : 2;
}

}  // namespace

int BuildCave(const std::string& source, const std::string& target,
              std::ostream& out, std::ostream& err, BuildChecks checks) {
  // Planned before the source is read, so a target that is refused ends the run before any
  // compiling.
  std::optional<Output> output = PlanOutput(target, {source}, err);
  if (!output) return 2;
  std::string text;
  if (!ReadWholeFile(source, &text, err)) return 2;
  // Without checks only compile errors can stop the write; diagnostics are printed even when the
  // compile succeeds.
  if (checks == BuildChecks::kNone) {
    Compiled compiled = CompileSource(text);
    err << FormatDiagnostics(source, compiled.diagnostics);
    if (!compiled.ok) return 1;
    return Write(*output, DataFileOf(compiled.cave), out, err);
  }
  SourceCheck check = CheckSource(text);
  err << FormatDiagnostics(source, check.diagnostics);
  // Warnings are printed in either mode but block the data file only under kWarningsAreErrors. One
  // warning and no error writes the file with kChecks and returns 1 with --Werror.
  if (!check.compiled || check.errors > 0 ||
      (checks == BuildChecks::kWarningsAreErrors && check.warnings > 0)) {
    return 1;
  }
  return Write(*output, DataFileOf(check.cave), out, err);
}

int DecompileCave(const std::string& data, const std::string& target,
                  std::ostream& out, std::ostream& err) {
  // An empty target, which BuildCommand passes when there is no --output, means standard output
  // here, unlike the named default file for compiling.
  std::optional<Output> output =
      PlanOutput(target.empty() ? "-" : target, {data}, err);
  if (!output) return 2;
  std::string bytes;
  if (!ReadWholeFile(data, &bytes, err)) return 2;
  Decompiled d = Decompile(bytes);
  if (!d.ok) {
    err << data << ":" << d.error << "\n";
    return 1;
  }
  for (const std::string& note : d.notes)
    err << data << ": note: " << note << "\n";
  // Only the file name goes into the heading, so the same data file gives the same source whatever
  // folder it is read from.
  std::string source = SourceOf(
      d.cave, "The cave of " + std::filesystem::path(data).filename().string() +
                  ", written by cueva-build --decompile.");
  // The new source is compiled back before it is written, so a source that the compiler refuses is
  // reported and never reaches the output.
  Compiled back = CompileSource(source);
  if (!back.ok) {
    err << kName << ": "
        << TrFill("error: the source written for {} does not compile:", {data})
        << "\n"
        << FormatDiagnostics("(source)", back.diagnostics);
    return 1;
  }
  // Differing bytes bring a note, not a failure: the source is still written and the status
  // depends on that write alone.
  if (DataFileOf(back.cave) != bytes) {
    err << data << ": "
        << Tr("note: not in the canonical layout; the source compiles to a "
              "data file that plays the same but whose bytes differ")
        << "\n";
  }
  return Write(*output, source, out, err);
}

int NewCave(const std::string& dir, std::ostream& err) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A missing path or an empty directory passes; a plain file or a directory with entries is
  // refused, so nothing already there is overwritten. The error_code overloads keep these queries
  // from throwing, and a directory that cannot be listed counts as not empty.
  if (fs::exists(dir, ec) &&
      !(fs::is_directory(dir, ec) && fs::is_empty(dir, ec))) {
    err << dir << ": " << Tr("error: exists and is not an empty directory")
        << "\n";
    return 2;
  }
  fs::create_directories(dir, ec);
  // The error code is tested, not the return value, because create_directories also returns false
  // for a directory that already exists.
  if (ec) {
    err << dir << ": " << TrFill("error: cannot be made: {}", {ec.message()})
        << "\n";
    return 2;
  }
  std::string error;
  // The source is written before the script, and the first failed write ends the loop with status
  // 2.
  for (const auto& [name, bytes] :
       {std::pair<std::string, std::string>(kSkeletonSource, SkeletonSource()),
        std::pair<std::string, std::string>(kSkeletonScript,
                                            SkeletonScript())}) {
    std::string path = (fs::path(dir) / name).string();
    if (!WriteWholeFile(path, bytes, &error)) {
      err << path << ": " << TrFill("error: cannot be written: {}", {Tr(error)})
          << "\n";
      return 2;
    }
  }
  return 0;
}

int BuildCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
  Options options(kProgram, argc, argv);
  // Once end is set, each check below is skipped, so only the first reason is reported; a missing
  // FILE comes before clashing options.
  std::optional<EarlyEnd> end = options.EndEarly();
  bool decompile = options.Has("decompile");
  bool skeleton = options.Has("new");
  std::optional<std::string> output = options.Value("output");
  if (!end && options.operands().empty())
    end = options.Refuse(Tr("missing FILE"));
  if (!end && decompile && skeleton) {
    end = options.Refuse(Tr("--decompile and --new exclude each other"));
  }
  if (!end && skeleton && output) {
    end = options.Refuse(Tr("--new writes into its directory: no --output"));
  }
  if (!end && (decompile || skeleton) && options.Has("Werror")) {
    end = options.Refuse(Tr("--Werror is for compiling a source"));
  }
  if (end) {
    out << end->out;
    err << end->err;
    return end->status;
  }
  const std::string& file = options.operands()[0];
  if (skeleton) return NewCave(file, err);
  if (decompile) return DecompileCave(file, output.value_or(""), out, err);
  // The default name has no folder, so the data file lands in the working directory, not beside
  // the source.
  return BuildCave(file, output.value_or(std::string(kDataFileName)), out, err,
                   options.Has("Werror") ? BuildChecks::kWarningsAreErrors
                                         : BuildChecks::kChecks);
}

}  // namespace cueva::tools
