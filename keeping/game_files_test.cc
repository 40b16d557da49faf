// SPDX-License-Identifier: MIT
#include "keeping/game_files.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "testing/fake_platform.h"

namespace cueva {
namespace {

// The installed game of these tests, and its cave.
constexpr char kProgram[] = "/opt/c/games/cueva";
// Where kPlaces leads from kProgram: the folder /opt/c/games/ loses "games" to the "..", then
// share/games/cueva and the file's name follow. The three constants must change together, or the
// default Machine has no installed cave.
constexpr char kInstalled[] = "/opt/c/share/games/cueva/grudat31.dat";
constexpr CavePlaces kPlaces = {"grudat31.dat", "../share/games/cueva"};

// Where the program stands: its file, its environment, the names there are.
struct Machine {
  // With these defaults and an empty request, the rule picks the installed cave and keeps a
  // journal under HOME. Each case below starts from that and changes only what it is about.
  std::string program = kProgram;
  std::map<std::string, std::string> environment = {{"HOME", "/home/ana"}};
  // The cases count on a path left out of this map being PathKind::kNone to KindOf.
  std::map<std::string, PathKind> paths = {{kInstalled, PathKind::kRegular}};
  bool terminal = true;
};

// What DataHome makes of the default HOME, followed by kJournalFolder.
const std::string kOwnFolder = "/home/ana/.local/share/cueva";

// `expected` is filled by position in most cases, in the order of GameFiles: data_file, named,
// journal, journal_folder, set_aside, refusal. A field added in the middle of GameFiles would
// shift these values.
struct Case {
  std::string what;
  StartRequest request;
  Machine machine;
  GameFiles expected;
};

// Builds a new platform for each case, so nothing carries over from one to the next. The fields
// are compared one by one, so that a failure shows which differs; a new field of GameFiles goes
// unchecked until it has a line here.
void ExpectChosen(const Case& c) {
  SCOPED_TRACE(c.what);
  FakePlatform platform;
  platform.program_file = c.machine.program;
  platform.environment = c.machine.environment;
  platform.paths = c.machine.paths;
  platform.stdin_terminal = c.machine.terminal;
  GameFiles files = ChooseGameFiles(platform, c.request, kPlaces);
  EXPECT_EQ(files.data_file, c.expected.data_file);
  EXPECT_EQ(files.named, c.expected.named);
  EXPECT_EQ(files.journal, c.expected.journal);
  EXPECT_EQ(files.journal_folder, c.expected.journal_folder);
  EXPECT_EQ(files.set_aside, c.expected.set_aside);
  EXPECT_EQ(files.refusal, c.expected.refusal);
}

// Which cave: FILE, else grudat31.dat where there is one, else the installed
// cave, else grudat31.dat all the same.
TEST(GameFiles, TheCave) {
  Machine installed;
  Machine here = installed;
  here.paths["grudat31.dat"] = PathKind::kRegular;
  // kOther stands for any name that is there without being a regular file. ChooseGameFiles asks
  // only whether the kind is kNone, so even this link hides the installed cave.
  Machine dangling_link_here = installed;
  dangling_link_here.paths["grudat31.dat"] = PathKind::kOther;
  // From /src/build/ the way leads to /src/share/games/cueva/grudat31.dat, which is not among the
  // paths, so InstalledCave gives nullopt and the last branch of the rule is taken.
  Machine build_tree;
  build_tree.program = "/src/build/cueva";
  // An empty program path makes InstalledCave give up before it resolves anything.
  Machine program_unknown;
  program_unknown.program = "";
  // InstalledCave accepts whatever is not kNone, but ChooseOwnJournal wants kRegular: the cave is
  // still chosen and named, only without a journal.
  Machine cave_is_unreadable = installed;
  cave_is_unreadable.paths[kInstalled] = PathKind::kOther;
  Machine terminal_not;
  terminal_not.terminal = false;
  const std::string own = kOwnFolder + "/grudat31.journal";

  // Wherever grudat31.dat of the working directory is chosen, `named` stays false, and that alone
  // keeps ChooseOwnJournal from being called, though standard input is a terminal in those cases.
  const Case cases[] = {
      {"a grudat31.dat here: as the program always was",
       {},
       here,
       {"grudat31.dat", false, "", "", false, ""}},
      {"a link named grudat31.dat here, leading nowhere",
       {},
       dangling_link_here,
       {"grudat31.dat", false, "", "", false, ""}},
      {"none here: the installed cave, kept",
       {},
       installed,
       {kInstalled, true, own, kOwnFolder, false, ""}},
      {"the installed cave, something there that the game will report",
       {},
       cave_is_unreadable,
       {kInstalled, true, "", "", false, ""}},
      {"the installed cave, standard input not a terminal: not kept",
       {},
       terminal_not,
       {kInstalled, true, "", "", false, ""}},
      {"the build tree knows no installed cave",
       {},
       build_tree,
       {"grudat31.dat", false, "", "", false, ""}},
      {"nor does a program that cannot find itself",
       {},
       program_unknown,
       {"grudat31.dat", false, "", "", false, ""}},
      {"FILE wins over grudat31.dat here",
       {.file = "mine.dat"},
       [&] {
         // Copied from `here`, so that all three caves exist at once and FILE has to win over both
         // others.
         Machine m = here;
         m.paths["mine.dat"] = PathKind::kRegular;
         return m;
       }(),
       {"mine.dat", true, kOwnFolder + "/mine.journal", kOwnFolder, false, ""}},
  };
  for (const Case& c : cases) ExpectChosen(c);
}

// The installed cave is where the way from the program's folder leads, the
// names "." and ".." and the slashes taken as std::filesystem takes them:
// its lexically_normal path, which the game does without.
TEST(GameFiles, TheWayToTheInstalledCave) {
  // Among these, "./../c/./d/../e/" gives /opt/c/c/e; "../../../../x" from /a/b stops at the root
  // and gives /x; "../../.." from the relative a/b uses up both names and keeps one "..". An
  // absolute way drops the program's folder altogether.
  const std::pair<std::string, std::string> kWays[] = {
      {"/opt/c/games/cueva", "../share/games/cueva"},
      {"/opt/c/games/cueva", "."},
      {"/opt/c/games/cueva", "share/cueva"},
      {"/opt/c/games/cueva", "./../c/./d/../e/"},
      {"/opt//c/games/cueva", "..//cave"},
      {"/cueva", "../share/cueva"},
      {"/a/b/cueva", "../../../../x"},
      {"/a/b/cueva", "/elsewhere/caves"},
      {"cueva", "../x"},
      {"a/b/cueva", "../../.."},
  };
  for (const auto& [program, way] : kWays) {
    SCOPED_TRACE(program + " " + way);
    namespace fs = std::filesystem;
    // The expected path comes from the library and not from a list written by hand, so a new way
    // needs only its pair above.
    std::string cave = (fs::path(program).parent_path() / way / "grudat31.dat")
                           .lexically_normal()
                           .string();
    FakePlatform platform;
    platform.program_file = program;
    // Only this exact spelling exists on the platform. If ResolvedPath wrote the path in another
    // form, KindOf would find nothing and the choice would fall back to grudat31.dat with `named`
    // false.
    platform.paths[cave] = PathKind::kRegular;
    GameFiles files = ChooseGameFiles(platform, {}, {"grudat31.dat", way});
    EXPECT_EQ(files.data_file, cave);
    EXPECT_TRUE(files.named);
  }
}

// Which journal: --save, else none with --no-save, else the cave's own in
// the data directory for a regular file played at a terminal.
TEST(GameFiles, TheJournal) {
  auto with_file = [](const std::string& file, PathKind kind) {
    Machine m;
    m.paths[file] = kind;
    return m;
  };
  // Replaces the whole environment, the default HOME included; a case that needs HOME has to name
  // it.
  auto with_environment = [](std::map<std::string, std::string> env) {
    Machine m;
    m.environment = std::move(env);
    return m;
  };
  Machine terminal_not;
  terminal_not.terminal = false;
  const std::string own = kOwnFolder + "/grudat31.journal";

  // JournalName cuts at the last dot unless the name begins there: a.b.dat gives a.b.journal, but
  // .dat gives .dat.journal. With --save the folder stays empty, since only ChooseOwnJournal fills
  // it in. XDG_DATA_HOME loses its last slash, while a HOME of "/" keeps its only one and DataHome
  // then adds no second.
  const Case cases[] = {
      {"FILE: named after its file",
       {.file = "caves/otra.dat"},
       with_file("caves/otra.dat", PathKind::kRegular),
       {"caves/otra.dat", true, kOwnFolder + "/otra.journal", kOwnFolder, false,
        ""}},
      {"FILE without an extension",
       {.file = "/x/cave"},
       with_file("/x/cave", PathKind::kRegular),
       {"/x/cave", true, kOwnFolder + "/cave.journal", kOwnFolder, false, ""}},
      {"FILE with two dots",
       {.file = "a.b.dat"},
       with_file("a.b.dat", PathKind::kRegular),
       {"a.b.dat", true, kOwnFolder + "/a.b.journal", kOwnFolder, false, ""}},
      {"FILE that begins with a dot",
       {.file = ".dat"},
       with_file(".dat", PathKind::kRegular),
       {".dat", true, kOwnFolder + "/.dat.journal", kOwnFolder, false, ""}},
      {"FILE not a regular file (a FIFO): not kept",
       {.file = "fifo"},
       with_file("fifo", PathKind::kOther),
       {"fifo", true, "", "", false, ""}},
      {"FILE missing: not kept, and refused later",
       {.file = "nada.dat"},
       Machine{},
       {"nada.dat", true, "", "", false, ""}},
      {"--save, with no folder made",
       {.journal = "j/x.journal"},
       Machine{},
       {kInstalled, true, "j/x.journal", "", false, ""}},
      {"--save, standard input not a terminal",
       {.file = "cave.dat", .journal = "x.journal"},
       terminal_not,
       {"cave.dat", true, "x.journal", "", false, ""}},
      {"--no-save",
       {.no_save = true},
       Machine{},
       {kInstalled, true, "", "", false, ""}},
      {"XDG_DATA_HOME before HOME, without its slash at the end",
       {},
       with_environment({{"HOME", "/home/ana"}, {"XDG_DATA_HOME", "/d/"}}),
       {kInstalled, true, "/d/cueva/grudat31.journal", "/d/cueva", false, ""}},
      {"an XDG_DATA_HOME that is not absolute is ignored",
       {},
       with_environment({{"HOME", "/home/ana"}, {"XDG_DATA_HOME", "d"}}),
       {kInstalled, true, own, kOwnFolder, false, ""}},
      {"an empty XDG_DATA_HOME too",
       {},
       with_environment({{"HOME", "/home/ana"}, {"XDG_DATA_HOME", ""}}),
       {kInstalled, true, own, kOwnFolder, false, ""}},
      {"HOME is /",
       {},
       with_environment({{"HOME", "/"}}),
       {kInstalled, true, "/.local/share/cueva/grudat31.journal",
        "/.local/share/cueva", false, ""}},
      {"no place for the journal: refused",
       {},
       with_environment({{"HOME", "home"}, {"XDG_DATA_HOME", "d"}}),
       {kInstalled, true, "", "", false,
        "cueva: no place to keep the game: neither XDG_DATA_HOME nor HOME "
        "names an absolute path (--save names a journal, --no-save keeps "
        "none)"}},
      {"no place, and none needed",
       {.no_save = true},
       with_environment({}),
       {kInstalled, true, "", "", false, ""}},
  };
  // The refusal is compared word for word, which holds because Tr returns the English while no
  // catalogue is open.
  for (const Case& c : cases) ExpectChosen(c);
}

// --new sets aside the journal there is, and asks nothing when there is
// none.
TEST(GameFiles, NewSetsTheJournalAside) {
  Machine terminal_not;
  terminal_not.terminal = false;
  // set_aside needs both --new and a journal, so it stays false in the last two cases. Whether the
  // journal exists is not asked here: PrepareGameFiles learns that from the rename.
  const Case cases[] = {
      {"the cave's own",
       {.fresh = true},
       Machine{},
       {kInstalled, true, kOwnFolder + "/grudat31.journal", kOwnFolder, true,
        ""}},
      {"--save's",
       {.journal = "x.journal", .fresh = true},
       Machine{},
       {kInstalled, true, "x.journal", "", true, ""}},
      {"none kept",
       {.fresh = true},
       terminal_not,
       {kInstalled, true, "", "", false, ""}},
      {"none asked",
       {.no_save = true, .fresh = true},
       Machine{},
       {kInstalled, true, "", "", false, ""}},
  };
  for (const Case& c : cases) ExpectChosen(c);
}

TEST(GameFiles, AsideName) {
  // Six different one-digit fields after the year, less one: a swapped pair or a missing zero
  // changes the stamp.
  LocalTime t = {2027, 1, 2, 3, 4, 5};
  EXPECT_EQ(AsideName("/d/x.journal", t, 0), "/d/x.journal.20270102-030405");
  EXPECT_EQ(AsideName("/d/x.journal", t, 1), "/d/x.journal.20270102-030405-1");
  EXPECT_EQ(AsideName("x", t, 12), "x.20270102-030405-12");
}

// Whatever the clock says, the stamp is the one printf's %04d and %02d make:
// short, long and negative fields alike.
TEST(GameFiles, AsideNameFieldsAsPrintfWritesThem) {
  // A field wider than its width is kept whole, and zeros go in after the sign: the year -5
  // becomes "-005". INT_MIN is there because its digits cannot be had by negating it.
  const LocalTime times[] = {
      {0, 0, 0, 0, 0, 0},          {7, 9, 10, 23, 59, 60},
      {12345, 123, 99, 100, 7, 0}, {-5, -1, -12, -123, 0, 1},
      {-12345, 1, 1, 1, 1, 1},     {INT_MAX, INT_MIN, 1, 2, 3, 4},
  };
  for (const LocalTime& t : times) {
    // 99 is the last number PrepareGameFiles tries, kAsideNames being 100.
    for (int n : {0, 3, 99}) {
      char want[200];
      int length =
          std::snprintf(want, sizeof want, "j.%04d%02d%02d-%02d%02d%02d",
                        t.year, t.month, t.day, t.hour, t.minute, t.second);
      // `length` leaves out the closing null, so the suffix is written over it and continues the
      // same string.
      if (n > 0) std::snprintf(want + length, sizeof want - length, "-%d", n);
      EXPECT_EQ(AsideName("j", t, n), want) << t.year << " " << n;
    }
  }
}

// The journal's folder is made, each missing directory of it.
TEST(GameFiles, PrepareMakesTheFolder) {
  FakePlatform platform;
  GameFiles files;
  files.journal = "/home/ana/.local/share/cueva/grudat31.journal";
  files.journal_folder = "/home/ana/.local/share/cueva";
  EXPECT_EQ(PrepareGameFiles(platform, files), std::nullopt);
  // The whole map is compared, which also shows that the journal itself is not created: only its
  // folders are.
  EXPECT_EQ(platform.paths,
            (std::map<std::string, PathKind>{
                {"/home", PathKind::kDirectory},
                {"/home/ana", PathKind::kDirectory},
                {"/home/ana/.local", PathKind::kDirectory},
                {"/home/ana/.local/share", PathKind::kDirectory},
                {files.journal_folder, PathKind::kDirectory},
            }));
  EXPECT_EQ(platform.err, "");
}

// What stops the start, in one line, before the game: no place, a folder
// that cannot be made, a journal that cannot be set aside.
TEST(GameFiles, PrepareRefuses) {
  GameFiles no_place;
  // Any text will do, as PrepareGameFiles returns it unchanged before it touches the platform; the
  // same platform can therefore serve the next check.
  no_place.refusal = "cueva: no place";
  FakePlatform platform;
  EXPECT_EQ(PrepareGameFiles(platform, no_place), "cueva: no place");

  GameFiles files;
  files.journal = "/d/cueva/grudat31.journal";
  files.journal_folder = "/d/cueva";
  platform.directories_refused = "Permission denied";
  EXPECT_EQ(PrepareGameFiles(platform, files),
            "cueva: /d/cueva: cannot keep the journal there: Permission "
            "denied");

  FakePlatform file_in_the_way;
  file_in_the_way.paths["/d"] = PathKind::kRegular;
  EXPECT_EQ(PrepareGameFiles(file_in_the_way, files),
            "cueva: /d/cueva: cannot keep the journal there: Not a directory");
  // The refusal is only returned; writing it out is left to the caller.
  EXPECT_EQ(file_in_the_way.err, "");
}

// --new renames the journal with the date and time, to a name that nothing
// has: no file is ever replaced or removed.
TEST(GameFiles, PrepareSetsTheJournalAside) {
  GameFiles files;
  // journal_folder stays empty, as with --save, so the rename is the only change made to the
  // paths.
  files.journal = "/d/x.journal";
  files.set_aside = true;
  // The date and time have to be those FakePlatform gives when no clock is set, since this test
  // sets none.
  const std::string stamp = "/d/x.journal.20261222-064515";

  FakePlatform platform;
  platform.paths[files.journal] = PathKind::kRegular;
  EXPECT_EQ(PrepareGameFiles(platform, files), std::nullopt);
  EXPECT_EQ(platform.paths,
            (std::map<std::string, PathKind>{{stamp, PathKind::kRegular}}));
  EXPECT_EQ(platform.err, "cueva: the old journal is kept as " + stamp + "\n");

  FakePlatform taken;
  // The plain stamp and "-1" are held by things that are not regular files, and still count as
  // taken. The loop goes on to n = 2, and the map below shows both left as they were.
  taken.paths = {{files.journal, PathKind::kRegular},
                 {stamp, PathKind::kOther},
                 {stamp + "-1", PathKind::kDirectory}};
  EXPECT_EQ(PrepareGameFiles(taken, files), std::nullopt);
  EXPECT_EQ(taken.paths, (std::map<std::string, PathKind>{
                             {stamp, PathKind::kOther},
                             {stamp + "-1", PathKind::kDirectory},
                             {stamp + "-2", PathKind::kRegular}}));
  EXPECT_EQ(taken.err, "cueva: the old journal is kept as " + stamp + "-2\n");

  // With no journal to rename, the result is RenameResult::kMissing, which is no failure: --new on
  // a first start goes ahead without a word.
  FakePlatform none;
  EXPECT_EQ(PrepareGameFiles(none, files), std::nullopt);
  EXPECT_TRUE(none.paths.empty());
  EXPECT_EQ(none.err, "");
}

}  // namespace
}  // namespace cueva
