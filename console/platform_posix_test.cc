// SPDX-License-Identifier: MIT
#include "console/platform_posix.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <map>
#include <optional>
#include <string>

#include "testing/test_util.h"

namespace cueva {
namespace {

using testing::HaveUtf8Locale;

// Sets the locale variables of the environment for one test and puts back
// what they were.
class LocaleEnvironment {
 public:
  // nullopt unsets the variable.
  LocaleEnvironment(std::optional<std::string> lc_all,
                    std::optional<std::string> lc_ctype,
                    std::optional<std::string> lang) {
    Set("LC_ALL", lc_all);
    Set("LC_CTYPE", lc_ctype);
    Set("LANG", lang);
  }
  ~LocaleEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  LocaleEnvironment(const LocaleEnvironment&) = delete;
  LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

 private:
  void Set(const std::string& name, const std::optional<std::string>& value) {
    const char* old = getenv(name.c_str());
    saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }

  std::map<std::string, std::optional<std::string>> saved_;
};

// The locale's character set as the environment chooses it, LC_ALL before
// LC_CTYPE before LANG; the process keeps its own locale.
TEST(PosixPlatform, LocaleCharsetFollowsTheEnvironment) {
  if (!HaveUtf8Locale()) GTEST_SKIP() << "no C.UTF-8 locale installed";
  struct Case {
    std::optional<std::string> lc_all, lc_ctype, lang;
    bool utf8;
  };
  const Case cases[] = {
      {"C.UTF-8", std::nullopt, std::nullopt, true},
      {"C", std::nullopt, std::nullopt, false},
      {"POSIX", "C.UTF-8", "C.UTF-8", false},
      {std::nullopt, "C.UTF-8", "C", true},
      {std::nullopt, "C", "C.UTF-8", false},
      {std::nullopt, std::nullopt, "C.UTF-8", true},
      {std::nullopt, std::nullopt, std::nullopt, false},
      {"", "", "C.UTF-8", true},  // empty variables count as unset
      {"xx_NOWHERE.UTF-8", std::nullopt, std::nullopt, false},  // not there
  };
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE("LC_ALL=" + c.lc_all.value_or("(unset)") +
                 " LC_CTYPE=" + c.lc_ctype.value_or("(unset)") +
                 " LANG=" + c.lang.value_or("(unset)"));
    LocaleEnvironment env(c.lc_all, c.lc_ctype, c.lang);
    std::string charset = LocaleCharset();
    EXPECT_EQ(charset == "UTF-8", c.utf8) << charset;
    EXPECT_EQ(Platform::Default().LocaleCharset(), charset);
    EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), before);
  }
}

}  // namespace
}  // namespace cueva
