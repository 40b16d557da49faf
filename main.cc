// SPDX-License-Identifier: MIT
// The game's entry: reads the command line, builds the platform the game
// meets the player through and starts the main routine with the data file.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "cli/options.h"
#include "console/platform.h"
#include "console/process.h"
#include "database/loader.h"
#include "editing/line_editing_platform.h"
#include "editing/line_editor.h"
#include "encoding/encoding.h"
#include "encoding/utf8_platform.h"
#include "engine/gruf4-31.h"
#include "i18n/translation.h"
#include "keeping/game_files.h"
#include "keeping/keeping.h"
#include "keeping/kept_note.h"

namespace {

// The game's options, in the order --help lists them.
constexpr cueva::Option kOptions[] = {
    cueva::kHelpOption,
    cueva::kVersionOption,
    {"save", 's', "FILE",
     cueva::Nt("keep the game in FILE, and resume it from there")},
    {"new", 0, "", cueva::Nt("set the journal aside and start a new game")},
    {"no-save", 0, "", cueva::Nt("keep no journal of the game")},
    {"transcript", 0, "FILE",
     cueva::Nt("append a transcript of the session to FILE")},
    {"encoding", 0, "NAME",
     cueva::Nt("the player's characters: utf-8 or cp850")},
    {"undo", 0, "N",
     cueva::Nt("take the last N lines (1) back from the journal"), true},
};

constexpr cueva::Program kProgram = {
    "cueva",
    "[FILE]",
    1,
    cueva::Nt(
        "Plays the cave of the data file FILE, else of grudat31.dat in the\n"
        "working directory, else the installed cave.  Commands are read from\n"
        "standard input, the game's text goes to standard output, and pause\n"
        "answers come from the terminal.  Played at a terminal, the game of "
        "FILE\n"
        "or of the installed cave is kept in a journal of its own in\n"
        "$XDG_DATA_HOME/cueva (~/.local/share/cueva) and resumed from there.\n"
        "The player's characters are UTF-8 when standard output is a terminal\n"
        "and the locale's are UTF-8, else code page 850, the game's own.\n"),
    kOptions,
};

[[noreturn]] void End(cueva::Platform& platform, const cueva::EarlyEnd& end) {
  platform.Write(cueva::Sink::kStdout, end.out);
  platform.Write(cueva::Sink::kStderr, end.err);
  platform.Flush(cueva::Sink::kStdout);
  platform.Exit(end.status);
  std::abort();  // Not reached: Exit does not return.
}

// A data file named on the command line, or the installed cave, must be
// there to be read: unlike grudat31.dat of the working directory, it is
// never created.
void CheckDataFile(cueva::Platform& platform, const std::string& name) {
  std::string error;
  // The record layer drops trailing blanks from the name it opens, which
  // would then be another file.
  if (name.ends_with(' ')) {
    error = cueva::Nt("the name of a data file cannot end in a blank");
  } else if (platform.CanReadFile(name, &error)) {
    return;
  }
  End(platform, {cueva::kUsageStatus, "",
                 "cueva: " + name + ": " + cueva::Tr(error) + "\n"});
}

// The character set of the player's side: the one --encoding names, else
// the automatic rule.  A name it does not know is a wrong command line.
cueva::Encoding PlayerEncoding(cueva::Platform& platform,
                               const cueva::Options& options) {
  std::optional<std::string> name = options.Value("encoding");
  if (!name) return cueva::AutomaticEncoding(platform);
  if (std::optional<cueva::Encoding> encoding = cueva::EncodingNamed(*name)) {
    return *encoding;
  }
  End(platform, options.Refuse(cueva::UnknownEncodingProblem(*name)));
}

// How many lines --undo takes back from the journal: 0 without it, 1
// without a count.  A count that is no whole number from 1 is a wrong
// command line.
long UndoCount(cueva::Platform& platform, const cueva::Options& options) {
  std::optional<std::string> value = options.Value("undo");
  if (!value) return 0;
  if (value->empty()) return 1;
  constexpr std::size_t kMostDigits = 9;
  long count = 0;
  for (char c : *value) {
    if (c < '0' || c > '9' || value->size() > kMostDigits) {
      count = 0;
      break;
    }
    count = count * 10 + (c - '0');
  }
  if (count > 0) return count;
  End(platform,
      options.Refuse(cueva::TrFill(
          "invalid argument '{}' for '--undo' (a number of lines, from 1)",
          {*value})));
}

// The platform the game meets the player through: `inner` itself in code
// page 850, the game's own, and the UTF-8 layer on it otherwise.  The game
// then knows a data file named on the command line by its name in the code
// page, so that its reports show the name as the player wrote it.
// Made once.
cueva::Platform& PlayerPlatform(cueva::Platform& inner,
                                cueva::Encoding encoding, bool named_file,
                                std::string* data_file) {
  if (encoding == cueva::Encoding::kCp850) return inner;
  static cueva::Utf8Platform utf8(inner);
  if (named_file) *data_file = utf8.NameDataFile(*data_file);
  return utf8;
}

// The platform next to the player's terminal: with the line editor where
// the player types UTF-8 at one, its history begun with the journal's last
// lines and its words those of the cave of `data_file`.  Made once.
cueva::Platform& TerminalSide(cueva::Platform& platform,
                              cueva::Encoding encoding,
                              const std::string& data_file,
                              const cueva::Keeping& keeping) {
  if (!cueva::WantsLineEditor(platform, encoding)) return platform;
  static cueva::LineEditingPlatform editing(
      platform, data_file, keeping.RecentLines(cueva::kHistoryLines));
  return editing;
}

}  // namespace

int main(int argc, char** argv) {
  cueva::Platform& platform = cueva::Platform::Default();
  cueva::OpenCatalogue(platform, cueva::kLocaleFromGame);
  cueva::Options options(kProgram, argc, argv);
  if (auto end = options.EndEarly()) End(platform, *end);
  cueva::Encoding encoding = PlayerEncoding(platform, options);
  cueva::KeepingFiles files;
  for (auto [name, file] : {std::pair{"save", &files.journal},
                            std::pair{"transcript", &files.transcript}}) {
    *file = options.Value(name).value_or("");
    if (options.Has(name) && file->empty()) {
      End(platform, options.Refuse(cueva::TrFill(
                        "--{} needs the name of a file", {name})));
    }
  }
  for (auto [a, b] : {std::pair{"save", "no-save"}, std::pair{"undo", "new"},
                      std::pair{"undo", "no-save"}}) {
    if (options.Has(a) && options.Has(b)) {
      End(platform, options.Refuse(cueva::TrFill(
                        "--{} and --{} exclude each other", {a, b})));
    }
  }
  files.undo = UndoCount(platform, options);
  cueva::StartRequest request;
  if (!options.operands().empty()) request.file = options.operands()[0];
  request.journal = options.Value("save");
  request.no_save = options.Has("no-save");
  request.fresh = options.Has("new");
  cueva::GameFiles chosen = cueva::ChooseGameFiles(
      platform, request, {cueva::kDataFileName, cueva::kDataFromProgram});
  std::string data_file = chosen.data_file;
  if (chosen.named) CheckDataFile(platform, data_file);
  if (auto refusal = cueva::PrepareGameFiles(platform, chosen)) {
    End(platform, {cueva::kUsageStatus, "", *refusal + "\n"});
  }
  if (files.undo > 0 && chosen.journal.empty()) {
    End(platform,
        {cueva::kUsageStatus, "",
         "cueva: " +
             cueva::Tr("--undo takes lines back from a journal, and this "
                       "game keeps none (--save names one)") +
             "\n"});
  }
  files.journal = chosen.journal;
  files.go_on =
      cueva::GoOnCommand(platform, argc > 0 ? argv[0] : "cueva", request);
  // Outlives the game: the process ends inside StartProcess.
  cueva::Keeping keeping(platform);
  if (auto refusal = keeping.Open(files, data_file)) {
    End(platform, {cueva::kUsageStatus, "", *refusal + "\n"});
  }
  cueva::Platform& player_side = keeping.WrapPlayerSide(
      TerminalSide(platform, encoding, chosen.data_file, keeping));
  // The player's encoding goes between the two: the journal holds the
  // game's own bytes, the transcript the player's.
  cueva::Platform& game_side = keeping.WrapRecordSide(
      PlayerPlatform(player_side, encoding, chosen.named, &data_file));
  cueva::StartProcess(
      game_side,
      [&data_file](cueva::RecordIo& io) { cueva::gruf4_31(io, data_file); },
      keeping.observer());
}
