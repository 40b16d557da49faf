// SPDX-License-Identifier: MIT
#include "keeping/game_files.h"

#include <cstdio>
#include <filesystem>

#include "i18n/translation.h"

#ifndef CUEVA_DATA_FROM_PROGRAM
#error "CUEVA_DATA_FROM_PROGRAM is set by the build"
#endif

namespace cueva {

const char kDataFromProgram[] = CUEVA_DATA_FROM_PROGRAM;

namespace {

namespace fs = std::filesystem;

// How many names --new tries for one journal set aside in one second.
constexpr int kAsideNames = 100;

// The installed cave, when the program runs from its installed place.
std::optional<std::string> InstalledCave(Platform& platform,
                                         const CavePlaces& places) {
  std::string program = platform.ProgramFile();
  if (program.empty()) return std::nullopt;
  // The program's path has no links left in it: ".." may go lexically.
  std::string cave =
      (fs::path(program).parent_path() / places.from_program / places.file_name)
          .lexically_normal()
          .string();
  if (platform.KindOf(cave) == PathKind::kNone) return std::nullopt;
  return cave;
}

// An absolute path from the environment, without the slashes it ends in;
// nullopt when it is not set or not absolute.
std::optional<std::string> AbsoluteVariable(Platform& platform,
                                            const std::string& name) {
  std::optional<std::string> value = platform.Environment(name);
  if (!value || !value->starts_with('/')) return std::nullopt;
  while (value->size() > 1 && value->ends_with('/')) value->pop_back();
  return value;
}

// The user's data directory, as the XDG base directories define it.
std::optional<std::string> DataHome(Platform& platform) {
  if (auto xdg = AbsoluteVariable(platform, "XDG_DATA_HOME")) return xdg;
  if (auto home = AbsoluteVariable(platform, "HOME")) {
    return *home + (home->ends_with('/') ? "" : "/") + ".local/share";
  }
  return std::nullopt;
}

// The journal's name for a cave: its file's name without the extension.
std::string JournalName(const std::string& data_file) {
  std::string name = fs::path(data_file).filename().string();
  std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name + ".journal";
}

// Fills in the journal the rule keeps when the command line names none.
void ChooseOwnJournal(Platform& platform, GameFiles& files) {
  if (!platform.StdinIsTerminal() ||
      platform.KindOf(files.data_file) != PathKind::kRegular) {
    return;
  }
  std::optional<std::string> data_home = DataHome(platform);
  if (!data_home) {
    files.refusal =
        "cueva: " +
        Tr("no place to keep the game: neither XDG_DATA_HOME nor HOME names "
           "an absolute path (--save names a journal, --no-save keeps none)");
    return;
  }
  files.journal_folder = *data_home + "/" + kJournalFolder;
  files.journal = files.journal_folder + "/" + JournalName(files.data_file);
}

}  // namespace

GameFiles ChooseGameFiles(Platform& platform, const StartRequest& request,
                          const CavePlaces& places) {
  GameFiles files;
  if (request.file) {
    files.data_file = *request.file;
    files.named = true;
  } else if (std::optional<std::string> installed =
                 InstalledCave(platform, places);
             installed && platform.KindOf(std::string(places.file_name)) ==
                              PathKind::kNone) {
    files.data_file = *installed;
    files.named = true;
  } else {
    files.data_file = places.file_name;
  }
  if (request.journal) {
    files.journal = *request.journal;
  } else if (files.named && !request.no_save) {
    ChooseOwnJournal(platform, files);
  }
  files.set_aside = request.fresh && !files.journal.empty();
  return files;
}

std::optional<std::string> PrepareGameFiles(Platform& platform,
                                            const GameFiles& files) {
  if (!files.refusal.empty()) return files.refusal;
  std::string error;
  if (!files.journal_folder.empty() &&
      !platform.MakeDirectories(files.journal_folder, &error)) {
    return "cueva: " + files.journal_folder + ": " +
           TrFill("cannot keep the journal there: {}", {Tr(error)});
  }
  if (!files.set_aside) return std::nullopt;
  LocalTime now = platform.Now();
  for (int n = 0; n < kAsideNames; ++n) {
    std::string aside = AsideName(files.journal, now, n);
    switch (platform.RenameNew(files.journal, aside, &error)) {
      case RenameResult::kRenamed:
        platform.Write(
            Sink::kStderr,
            "cueva: " + TrFill("the old journal is kept as {}", {aside}) +
                "\n");
        return std::nullopt;
      case RenameResult::kMissing: return std::nullopt;
      case RenameResult::kTaken: continue;
      case RenameResult::kFailed:
        return "cueva: " + files.journal + ": " +
               TrFill("cannot set the journal aside: {}", {Tr(error)});
    }
  }
  return "cueva: " + files.journal + ": " +
         Tr("cannot set the journal aside: every name for it is taken");
}

std::string AsideName(const std::string& journal, const LocalTime& when,
                      int n) {
  char stamp[48];
  int length = std::snprintf(stamp, sizeof stamp, ".%04d%02d%02d-%02d%02d%02d",
                             when.year, when.month, when.day, when.hour,
                             when.minute, when.second);
  if (n > 0) {
    std::snprintf(stamp + length,
                  sizeof stamp - static_cast<std::size_t>(length), "-%d", n);
  }
  std::string name = journal;
  name.append(stamp);
  return name;
}

}  // namespace cueva
