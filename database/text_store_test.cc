// SPDX-License-Identifier: MIT
#include "database/text_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testing/fake_platform.h"

namespace cueva {
namespace {

// A text store with entries placed by hand, and the output they print.
class TextStoreTest : public ::testing::Test {
 protected:
  TextStoreTest() { io_.ConnectStandardUnits(); }

  // Stores `lines` from line `first` on as one entry, each line's length up
  // to its last non-blank, as the loader does.
  void Entry(int first, const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      int k = first + static_cast<int>(i);
      auto& row = store_->txtbuf[static_cast<std::size_t>(k)];
      row.fill(' ');
      lines[i].copy(row.data(), row.size());
      std::size_t len = lines[i].find_last_not_of(' ') + 1;
      store_->txtlen[static_cast<std::size_t>(k)] = static_cast<int>(len);
      store_->txtmore[static_cast<std::size_t>(k)] =
          i + 1 < lines.size() ? k + 1 : 0;
    }
  }

  std::string Out() {
    io_.CloseAll();
    return platform_.out;
  }

  FakePlatform platform_;
  RecordIo io_{platform_};
  std::unique_ptr<TextStore> store_ = std::make_unique<TextStore>();
};

TEST_F(TextStoreTest, EntryEndsWithTwoEmptyLines) {
  Entry(1, {"HAY UNA LAMPARA AQUI."});
  store_->msgstart[7] = 1;
  speak(io_, *store_, 7);
  EXPECT_EQ(Out(), "HAY UNA LAMPARA AQUI.\n\n\n");
}

// Each line is printed up to its last non-blank character; leading blanks
// belong to it.  Printing stops at the line that ends the entry, whatever
// the next line of the store holds.
TEST_F(TextStoreTest, LinesOfAnEntry) {
  const std::string full(100, 'Z');
  Entry(4, {"ESTAS EN UN PASADIZO   ", "   QUE BAJA HACIA", full});
  Entry(7, {"OTRA ENTRADA"});
  showtext(io_, *store_, 4);
  EXPECT_EQ(Out(),
            "ESTAS EN UN PASADIZO\n   QUE BAJA HACIA\n" + full + "\n\n\n");
}

// Bytes pass unchanged, whatever the code page of the data file.
TEST_F(TextStoreTest, BytesPassUnchanged) {
  Entry(1, {"\xA8QU\xC9 \xA4? \x01\x7F"});
  showtext(io_, *store_, 1);
  EXPECT_EQ(Out(), "\xA8QU\xC9 \xA4? \x01\x7F\n\n\n");
}

// No entry, message 0, and numbers outside the tables print nothing at all,
// not even the empty lines.
TEST_F(TextStoreTest, NothingForMissingEntries) {
  Entry(1, {"UNO"});
  store_->msgstart[1] = 1;
  showtext(io_, *store_, 0);
  for (int n : {0, 2, 100, 101, -1}) speak(io_, *store_, n);
  showtext(io_, *store_, kTextLines + 1);
  showtext(io_, *store_, -3);
  EXPECT_EQ(Out(), "");
}

// An entry whose chain runs to the last line of the store ends there.
TEST_F(TextStoreTest, ChainEndsAtLastLine) {
  Entry(kTextLines - 1, {"PENULTIMA", "ULTIMA"});
  store_->txtmore[kTextLines] = kTextLines + 1;
  showtext(io_, *store_, kTextLines - 1);
  EXPECT_EQ(Out(), "PENULTIMA\nULTIMA\n\n\n");
}

}  // namespace
}  // namespace cueva
