// SPDX-License-Identifier: MIT
#include "keeping/game_files.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "i18n/translation.h"

#ifndef CUEVA_DATA_FROM_PROGRAM
#error "CUEVA_DATA_FROM_PROGRAM is set by the build"
#endif

namespace cueva {

const char kDataFromProgram[] = CUEVA_DATA_FROM_PROGRAM;

namespace {

// How many names --new tries for one journal set aside in one second.
constexpr int kAsideNames = 100;

// The path that `parts` lead to, each from where the one before it ends (an
// absolute part from the root), as names alone: "." stays where it is, ".."
// goes back a name (from the root nowhere), a name leads on, and slashes
// only part them.  The last part ends in a file's name.  (std::filesystem's
// lexically_normal, which gives the same, would bring its locales into the
// game; docs/performance.md says what that costs at the start.)
std::string ResolvedPath(std::initializer_list<std::string_view> parts) {
  bool absolute = false;
  std::vector<std::string_view> names;
  for (std::string_view part : parts) {
    if (part.starts_with('/')) {
      absolute = true;
      names.clear();
    }
    while (!part.empty()) {
      std::size_t slash = part.find('/');
      std::string_view name = part.substr(0, slash);
      part.remove_prefix(slash == std::string_view::npos ? part.size()
                                                         : slash + 1);
      if (name.empty() || name == ".") continue;
      if (name != "..") {
        names.push_back(name);
      } else if (!names.empty() && names.back() != "..") {
        names.pop_back();
      } else if (!absolute) {
        names.push_back(name);
      }
    }
  }
  std::string path = absolute ? "/" : "";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) path += '/';
    path += names[i];
  }
  return path;
}

// The installed cave, when the program runs from its installed place.
std::optional<std::string> InstalledCave(Platform& platform,
                                         const CavePlaces& places) {
  std::string program = platform.ProgramFile();
  if (program.empty()) return std::nullopt;
  // The program's path has no links left in it: ".." may go lexically.
  std::string_view folder =
      std::string_view(program).substr(0, program.rfind('/') + 1);
  std::string cave =
      ResolvedPath({folder, places.from_program, places.file_name});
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
  std::string name = data_file.substr(data_file.rfind('/') + 1);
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
  // The working directory's cave is looked for before the installed one:
  // when it is there, the way to the program is never asked for.
  if (request.file) {
    files.data_file = *request.file;
    files.named = true;
  } else if (platform.KindOf(std::string(places.file_name)) !=
             PathKind::kNone) {
    files.data_file = places.file_name;
  } else if (std::optional<std::string> installed =
                 InstalledCave(platform, places)) {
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
  // Each field as %02d writes it (the year as %04d), by hand: the page's
  // program then carries no printf.
  auto append = [](std::string& to, int value, std::size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) {
      digits.insert(value < 0 ? 1 : 0, width - digits.size(), '0');
    }
    to += digits;
  };
  std::string name = journal + ".";
  append(name, when.year, 4);
  append(name, when.month, 2);
  append(name, when.day, 2);
  name += '-';
  append(name, when.hour, 2);
  append(name, when.minute, 2);
  append(name, when.second, 2);
  if (n > 0) name += "-" + std::to_string(n);
  return name;
}

}  // namespace cueva
