// SPDX-License-Identifier: MIT
// The programs' own words in the locale's language, run as a user runs
// them: Spanish where the locale is Spanish (LANG=es_ES.UTF-8, or a UTF-8
// locale with LANGUAGE=es), in the locale's characters, and English
// otherwise, as gettext decides it.  The Spanish locales are the system's
// where it has them, else made for the test with localedef.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <locale.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "keeping/journal_format.h"
#include "keeping/sha256.h"
#include "tests/child_process.h"
#include "tests/walkthrough.h"
#include "tools/lib/temp_dir.h"

namespace cueva::e2e {
namespace {

namespace fs = std::filesystem;

// Where a locale comes from for the children: the system, or, for a
// Spanish one, a folder of the test's own (LOCPATH) that localedef made it
// in.
struct LocaleSource {
  std::string why_not;                   // "" when there is one
  std::vector<std::string> environment;  // LOCPATH, when it is the test's
};

// The locale `name` ("es_ES.UTF-8"), made once for all the tests.
const LocaleSource& Locale(const std::string& name) {
  static std::map<std::string, LocaleSource> made;
  static TempDir folder("cueva-locales");
  auto found = made.find(name);
  if (found != made.end()) return found->second;
  LocaleSource& locale = made[name];
  if (locale_t system = newlocale(LC_ALL_MASK, name.c_str(), nullptr)) {
    freelocale(system);
    return locale;
  }
  if (!name.starts_with("es_")) {
    locale.why_not = "no " + name + " locale on this system";
    return locale;
  }
  std::size_t dot = name.find('.');
  std::string command = "localedef -i '" + name.substr(0, dot) + "' -f '" +
                        name.substr(dot + 1) + "' '" +
                        (folder.path() / name).string() + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) == 0) {
    locale.environment = {"LOCPATH=" + folder.path().string()};
  } else {
    locale.why_not = "no " + name +
                     " locale: the system has none, and "
                     "localedef cannot make one (sudo apt-get install locales)";
  }
  return locale;
}

// A locale to run a program in, and what it speaks there.
struct Speaking {
  std::string name;
  std::vector<std::string> locale;  // the child's locale variables
  std::vector<std::string> needs;   // the locales it names
  bool spanish;
};

const Speaking kLocales[] = {
    {"Spanish", {"LANG=es_ES.UTF-8"}, {"es_ES.UTF-8"}, true},
    {"SpanishLatin1", {"LANG=es_ES.ISO-8859-1"}, {"es_ES.ISO-8859-1"}, true},
    {"LanguageInUtf8", {"LANG=C.UTF-8", "LANGUAGE=es"}, {"C.UTF-8"}, true},
    {"MessagesOnly",
     {"LC_MESSAGES=es_ES.UTF-8", "LC_CTYPE=C.UTF-8"},
     {"es_ES.UTF-8", "C.UTF-8"},
     true},
    {"CLocale", {}, {}, false},
    {"Utf8", {"LANG=C.UTF-8"}, {"C.UTF-8"}, false},
    // gettext looks at LANGUAGE only where the messages' locale is not "C".
    {"LanguageInC", {"LANGUAGE=es"}, {}, false},
    {"AllIsC",
     {"LC_ALL=C", "LANG=es_ES.UTF-8", "LANGUAGE=es"},
     {"es_ES.UTF-8"},
     false},
    {"LanguageEnglish",
     {"LANG=es_ES.UTF-8", "LANGUAGE=en"},
     {"es_ES.UTF-8"},
     false},
};

void PrintTo(const Speaking& speaking, std::ostream* os) {
  *os << speaking.name;
}

// What one program run writes.
struct Ran {
  bool ended_with_2 = false;
  bool ended_with_0 = false;
  std::string out;
  std::string err;
};

class Translation : public ::testing::TestWithParam<Speaking> {
 protected:
  void SetUp() override {
#ifndef CUEVA_HAS_CATALOGUES
    if (GetParam().spanish) {
      GTEST_SKIP() << "this build has no catalogues: msgfmt was not found";
    }
#endif
    for (const std::string& name : GetParam().needs) {
      const LocaleSource& locale = Locale(name);
      if (!locale.why_not.empty()) GTEST_SKIP() << locale.why_not;
      if (!locale.environment.empty()) environment_ = locale.environment;
    }
  }

  Ran Start(const std::string& program, std::vector<std::string> args,
            Output output = Output::kPipe) {
    ChildOptions options;
    options.output = output;
    options.program = program;
    options.args = std::move(args);
    options.directory = directory_.path().string();
    options.input =
        output == Output::kTerminal ? Input::kTerminal : Input::kFileNoTerminal;
    options.locale = GetParam().locale;
    options.environment = environment_;
    ChildProcess child(options);
    Ending ending = child.Finish();
    return {bool(ExitedWith(ending, 2)), bool(ExitedWith(ending, 0)),
            child.out(), child.err()};
  }

  // `spanish` or `english`, as the locale has it: the Spanish in the
  // locale's characters.
  std::string Said(const std::string& spanish, const std::string& english) {
    if (!GetParam().spanish) return english;
    if (GetParam().locale[0].find("ISO-8859-1") == std::string::npos) {
      return spanish;
    }
    std::string latin1;  // The few letters these texts have.
    for (std::size_t i = 0; i < spanish.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(spanish[i]);
      if (c == 0xC3 && i + 1 < spanish.size()) {
        latin1 += static_cast<char>(
            0xC0 + (static_cast<unsigned char>(spanish[++i]) - 0x80));
      } else {
        latin1 += spanish[i];
      }
    }
    return latin1;
  }

  TempDir directory_{"cueva-translation"};
  std::vector<std::string> environment_;
};

// A command line refused, by the game and by a tool: the reason and the
// line that points to --help.
TEST_P(Translation, RefusesAWrongOption) {
  for (const char* program :
       {CUEVA_BINARY, CUEVA_MAP_BINARY, CUEVA_SOLVE_BINARY}) {
    std::string name = fs::path(program).filename().string();
    SCOPED_TRACE(name);
    Ran run = Start(program, {"--colour"});
    EXPECT_TRUE(run.ended_with_2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, name + ": " +
                           Said("opción desconocida '--colour'\nPruebe '" +
                                    name + " --help' para saber más.\n",
                                "unrecognized option '--colour'\nTry '" + name +
                                    " --help' for more information.\n"));
  }
}

// --help: the usage, what the program does, and each option's line, the
// columns kept.
TEST_P(Translation, Help) {
  struct Helped {
    const char* program;
    std::string spanish_start, english_start;  // the usage and the first words
    std::string spanish_line, english_line;    // an option's line
  };
  const Helped kHelped[] = {
      {CUEVA_BINARY,
       "Uso: cueva [OPCIÓN]... [FILE]\nJuega la cueva del fichero de datos",
       "Usage: cueva [OPTION]... [FILE]\nPlays the cave of the data file",
       "\nOpciones:\n  -h, --help             muestra esta ayuda y termina\n",
       "\nOptions:\n  -h, --help             show this help and exit\n"},
      {CUEVA_CHECK_BINARY,
       "Uso: cueva-check [OPCIÓN]... [FILE]\nComprueba el fichero",
       "Usage: cueva-check [OPTION]... [FILE]\nChecks the game's data",
       "\nOpciones:\n  -h, --help     muestra esta ayuda y termina\n",
       "\nOptions:\n  -h, --help     show this help and exit\n"},
      {CUEVA_SOLVE_BINARY,
       "Uso: cueva-solve [OPCIÓN]... CAVE\nExplora los estados de CAVE",
       "Usage: cueva-solve [OPTION]... CAVE\nSearches the states of CAVE",
       "\n      --json                 escribe el informe en JSON\n",
       "\n      --json                 write the report in JSON\n"},
  };
  for (const Helped& helped : kHelped) {
    SCOPED_TRACE(fs::path(helped.program).filename().string());
    Ran run = Start(helped.program, {"--help"});
    EXPECT_TRUE(run.ended_with_0);
    EXPECT_TRUE(
        run.out.starts_with(Said(helped.spanish_start, helped.english_start)))
        << run.out;
    EXPECT_NE(run.out.find(Said(helped.spanish_line, helped.english_line)),
              std::string::npos)
        << run.out;
  }
}

// cueva-solve's own refusals: a bound it cannot take, and a cave the game
// would not play, each with what it wants in the locale's words.
TEST_P(Translation, RefusesTheSolversArguments) {
  Ran bound = Start(CUEVA_SOLVE_BINARY, {"--threads=0", CUEVA_CAVE});
  EXPECT_TRUE(bound.ended_with_2);
  EXPECT_EQ(bound.out, "");
  EXPECT_EQ(bound.err,
            "cueva-solve: " +
                Said("argumento '0' no válido para '--threads' (un número "
                     "entero, desde 1)\nPruebe 'cueva-solve --help' para "
                     "saber más.\n",
                     "invalid argument '0' for '--threads' (a whole number "
                     "from 1)\nTry 'cueva-solve --help' for more "
                     "information.\n"));

  const fs::path junk = directory_.path() / "junk.dat";
  {
    std::FILE* f = std::fopen(junk.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("not a cave\n", f);
    std::fclose(f);
  }
  Ran cave = Start(CUEVA_SOLVE_BINARY, {junk.string()});
  EXPECT_TRUE(cave.ended_with_2);
  EXPECT_EQ(cave.out, "");
  EXPECT_TRUE(cave.err.starts_with(
      junk.string() + ": " +
      Said("error: el juego no juega esta cueva tal como está",
           "error: the game does not play this cave as it stands")))
      << cave.err;
  EXPECT_TRUE(cave.err.ends_with(
      Said("; cueva-check da más detalles\n", "; cueva-check says more\n")))
      << cave.err;
}

// cueva-check's summary, the kinds of its findings being what editors read.
TEST_P(Translation, SummarisesTheCheck) {
  Ran check = Start(CUEVA_CHECK_BINARY, {CUEVA_CAVE});
  EXPECT_TRUE(check.ended_with_0);
  const std::string name = std::string(CUEVA_CAVE) + ": ";
  std::size_t at = check.out.rfind(name);
  ASSERT_NE(at, std::string::npos) << check.out;
  std::string counts = check.out.substr(at + name.size());
  EXPECT_TRUE(std::regex_match(
      counts, std::regex(Said("[0-9]+ errore?s?, [0-9]+ avisos?\n",
                              "[0-9]+ errors?, [0-9]+ warnings?\n"))))
      << counts;
}

// The journal's refusals: a file that is not a journal, and a journal that
// another game keeps (this test holds its lock).
TEST_P(Translation, RefusesTheJournal) {
  const fs::path junk = directory_.path() / "junk";
  {
    std::FILE* f = std::fopen(junk.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("not a journal\n", f);
    std::fclose(f);
  }
  Ran bad = Start(CUEVA_BINARY, {"--save", junk.string(), CUEVA_CAVE});
  EXPECT_TRUE(bad.ended_with_2);
  EXPECT_EQ(bad.err, "cueva: " + junk.string() +
                         ":1: " + Said("no es un diario\n", "not a journal\n"));

  const fs::path journal = directory_.path() / "kept.journal";
  int fd = ::open(journal.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  Ran held = Start(CUEVA_BINARY, {"--save", journal.string(), CUEVA_CAVE});
  ::close(fd);
  EXPECT_TRUE(held.ended_with_2);
  EXPECT_EQ(held.out, "");
  EXPECT_EQ(held.err,
            "cueva: " + journal.string() + ": " +
                Said("no se puede guardar el diario: otra partida lo está "
                     "guardando\n",
                     "cannot keep the journal: another game is keeping it\n"));
}

// The journal's refusal of a line, played at a terminal: in a UTF-8 locale
// the player's characters are UTF-8, and the refusal, which is in the
// locale's, is not converted again from the game's code page.
TEST_P(Translation, RefusesAJournalLineAtATerminal) {
  const fs::path journal = directory_.path() / "wrong.journal";
  {
    std::FILE* f = std::fopen(journal.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::string bytes =
        JournalHeader(Sha256Hex(ReadFile(CUEVA_CAVE))) + "line MIRAR\n";
    std::fputs(bytes.c_str(), f);
    std::fclose(f);
  }
  Ran run = Start(CUEVA_BINARY, {"--save", journal.string(), CUEVA_CAVE},
                  Output::kTerminal);
  EXPECT_TRUE(run.ended_with_2);
  EXPECT_EQ(run.err, "cueva: " + journal.string() + ":2: " +
                         Said("la partida pide aquí la respuesta a una pausa\n",
                              "the game asks for a pause answer here\n"));
}

INSTANTIATE_TEST_SUITE_P(Locales, Translation, ::testing::ValuesIn(kLocales),
                         [](const auto& p) { return p.param.name; });

// Finding the catalogues brings no C++ locales into the game, as
// std::filesystem would: its start pays for none of them.
TEST(TranslationCost, TheGameLinksNoCxxLocales) {
  std::FILE* nm = ::popen("nm -C '" CUEVA_BINARY "' 2>/dev/null", "r");
  ASSERT_NE(nm, nullptr);
  std::string symbols;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, nm)) > 0;) {
    symbols.append(buffer, n);
  }
  if (::pclose(nm) != 0 || symbols.empty()) {
    GTEST_SKIP() << "nm cannot list the game's symbols here (binutils)";
  }
  EXPECT_EQ(symbols.find("std::locale::"), std::string::npos);
  EXPECT_EQ(symbols.find("std::ios_base::"), std::string::npos);
}

}  // namespace
}  // namespace cueva::e2e
