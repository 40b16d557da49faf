// SPDX-License-Identifier: MIT
#include "i18n/translation.h"

#include <gtest/gtest.h>

namespace cueva {
namespace {

// Each hole takes the next part in turn; a part is never read for holes,
// and holes left over when the parts run out stay as they are.
TEST(Fill, PutsThePartsInTheHolesInTurn) {
  struct Case {
    std::string_view form;
    std::initializer_list<std::string_view> parts;
    std::string filled;
  };
  const Case cases[] = {
      {"no holes", {}, "no holes"},
      {"no holes", {"x"}, "no holes"},
      {"--{} and --{} exclude each other",
       {"save", "no-save"},
       "--save and --no-save exclude each other"},
      {"{}{}", {"a", "b"}, "ab"},
      {"{} at the start, at the end {}",
       {"1", "2"},
       "1 at the start, at the end 2"},
      {"a part with a hole: {}", {"{}"}, "a part with a hole: {}"},
      {"{} and {}", {"one"}, "one and {}"},
      {"{", {"x"}, "{"},
      {"", {"x"}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Fill(c.form, c.parts), c.filled) << c.form;
  }
}

// Without a catalogue opened (the tests', as the C locale's), a text is
// itself, and "", which names a catalogue's header, stays "".
TEST(Tr, IsTheTextItselfWithoutACatalogue) {
  EXPECT_EQ(Tr("another game is keeping it"), "another game is keeping it");
  EXPECT_EQ(Tr(""), "");
  EXPECT_EQ(TrFill("the old journal is kept as {}", {"j.1"}),
            "the old journal is kept as j.1");
}

}  // namespace
}  // namespace cueva
