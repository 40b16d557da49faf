#include "tools/build_command.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "database/loader.h"
#include "tools/cave_file.h"
#include "tools/cave_source.h"
#include "tools/decompiler.h"
#include "tools/skeleton.h"
#include "tools/source_writer.h"

namespace cueva::tools {

namespace {

constexpr char kProgram[] = "cueva-build";

int Usage(std::ostream& err) {
  err << "usage: " << kProgram << " SOURCE [-o FILE]\n"
      << "       " << kProgram << " --decompile FILE [-o SOURCE]\n"
      << "       " << kProgram << " --new DIR\n";
  return 2;
}

}  // namespace

bool WriteWholeFile(const std::string& name, const std::string& bytes,
                    std::string* error) {
  namespace fs = std::filesystem;
  fs::path target(name);
  fs::path temporary = target;
  // The bytes go to a new file beside the target, which is then renamed over it, so a failed write
  // leaves the old target whole. Appending to the path keeps both in one directory, as a rename
  // should not cross file systems: cave.txt becomes cave.txt.new- and a number.
  temporary += ".new-" + std::to_string(std::random_device{}());
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) {
      *error = std::strerror(errno);
      return false;
    }
    file << bytes;
    if (!file.flush()) {
      *error = "write error";
      file.close();
      fs::remove(temporary);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temporary, target, ec);
  if (ec) {
    *error = ec.message();
    // The message has to be taken before this call, which overwrites ec.
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

int BuildCave(const std::string& source, const std::string& target,
              std::ostream& err) {
  std::string text, error;
  if (!ReadWholeFile(source, &text, &error)) {
    err << source << ": error: cannot be read: " << error << "\n";
    return 2;
  }
  Compiled compiled = CompileSource(text);
  // Diagnostics are shown after a successful compile too; ok alone decides whether the target is
  // touched.
  err << FormatDiagnostics(source, compiled.diagnostics);
  if (!compiled.ok) return 1;
  if (!WriteWholeFile(target, DataFile(compiled.cave), &error)) {
    err << target << ": error: cannot be written: " << error << "\n";
    return 2;
  }
  return 0;
}

int DecompileCave(const std::string& data, const std::string& target,
                  std::ostream& out, std::ostream& err) {
  std::string bytes, error;
  if (!ReadWholeFile(data, &bytes, &error)) {
    err << data << ": error: cannot be read: " << error << "\n";
    return 2;
  }
  Decompiled d = Decompile(bytes);
  if (!d.ok) {
    err << data << ":" << d.error << "\n";
    return 1;
  }
  for (const std::string& note : d.notes)
    err << data << ": note: " << note << "\n";
  std::string source = SourceOf(
      d.cave, "The cave of " + std::filesystem::path(data).filename().string() +
                  ", written by cueva-build --decompile.");
  // The source is compiled again before it is handed out. If that fails, nothing is written; if it
  // gives other bytes than the data file, a note is enough and the source still goes out.
  Compiled back = CompileSource(source);
  if (!back.ok) {
    err << kProgram << ": error: the source written for " << data
        << " does not compile:\n"
        << FormatDiagnostics("(source)", back.diagnostics);
    return 1;
  }
  if (DataFile(back.cave) != bytes) {
    err << data
        << ": note: not in the canonical layout; the source compiles to a "
           "data file that plays the same but whose bytes differ\n";
  }
  if (target.empty()) {
    out << source;
    return 0;
  }
  if (!WriteWholeFile(target, source, &error)) {
    err << target << ": error: cannot be written: " << error << "\n";
    return 2;
  }
  return 0;
}

int NewCave(const std::string& dir, std::ostream& err) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(dir, ec) &&
      !(fs::is_directory(dir, ec) && fs::is_empty(dir, ec))) {
    err << dir << ": error: exists and is not an empty directory\n";
    return 2;
  }
  fs::create_directories(dir, ec);
  // For a directory that is already there create_directories returns false without an error, so ec
  // and not the result tells of failure.
  if (ec) {
    err << dir << ": error: cannot be made: " << ec.message() << "\n";
    return 2;
  }
  std::string error;
  for (const auto& [name, bytes] :
       {std::pair<std::string, std::string>(kSkeletonSource, SkeletonSource()),
        std::pair<std::string, std::string>(kSkeletonScript,
                                            SkeletonScript())}) {
    std::string path = (fs::path(dir) / name).string();
    if (!WriteWholeFile(path, bytes, &error)) {
      err << path << ": error: cannot be written: " << error << "\n";
      return 2;
    }
  }
  return 0;
}

int BuildCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string mode, input, output;
  bool has_output = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--decompile" || a == "--new") {
      if (!mode.empty()) return Usage(err);
      mode = a;
    } else if (a == "-o") {
      if (i + 1 >= args.size() || has_output) return Usage(err);
      output = args[++i];
      has_output = true;
    } else if (input.empty()) {
      input = a;
    } else {
      return Usage(err);
    }
  }
  if (input.empty()) return Usage(err);
  if (mode == "--new") {
    if (has_output) return Usage(err);
    return NewCave(input, err);
  }
  if (mode == "--decompile") return DecompileCave(input, output, out, err);
  return BuildCave(input, has_output ? output : std::string(kDataFileName),
                   err);
}

}  // namespace cueva::tools
