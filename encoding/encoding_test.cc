// SPDX-License-Identifier: MIT
#include "encoding/encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "console/platform_layer.h"
#include "testing/fake_platform.h"

namespace cueva {
namespace {

TEST(AutomaticEncoding, Utf8OnlyForATerminalInAUtf8Locale) {
  EXPECT_EQ(AutomaticEncoding("UTF-8", true), Encoding::kUtf8);
  EXPECT_EQ(AutomaticEncoding("UTF-8", false), Encoding::kCp850);
  EXPECT_EQ(AutomaticEncoding("ANSI_X3.4-1968", true), Encoding::kCp850);
  EXPECT_EQ(AutomaticEncoding("ISO-8859-15", true), Encoding::kCp850);
  EXPECT_EQ(AutomaticEncoding("", true), Encoding::kCp850);
}

// The whole rule for a process: its standard output and its locale's
// character set.
TEST(AutomaticEncoding, ForAPlatform) {
  FakePlatform platform;
  platform.locale_charset = "UTF-8";
  platform.stdout_terminal = true;
  EXPECT_EQ(AutomaticEncoding(platform), Encoding::kUtf8);
  platform.stdout_terminal = false;  // a pipe or a file
  EXPECT_EQ(AutomaticEncoding(platform), Encoding::kCp850);
  platform.locale_charset = "ANSI_X3.4-1968";  // the C locale
  platform.stdout_terminal = true;
  EXPECT_EQ(AutomaticEncoding(platform), Encoding::kCp850);
}

// With standard output not a terminal the rule is settled before the
// locale: a game started so never asks for its character set.
TEST(AutomaticEncoding, LocaleAskedOnlyForATerminal) {
  struct CountingLocale final : PlatformLayer {
    using PlatformLayer::PlatformLayer;
    std::string LocaleCharset() override {
      ++asked;
      return PlatformLayer::LocaleCharset();
    }
    int asked = 0;
  };
  FakePlatform fake;
  fake.locale_charset = "UTF-8";
  CountingLocale platform(fake);
  EXPECT_EQ(AutomaticEncoding(platform), Encoding::kCp850);
  EXPECT_EQ(platform.asked, 0);
  fake.stdout_terminal = true;
  EXPECT_EQ(AutomaticEncoding(platform), Encoding::kUtf8);
  EXPECT_EQ(platform.asked, 1);
}

}  // namespace
}  // namespace cueva
