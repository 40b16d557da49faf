// SPDX-License-Identifier: MIT
#ifndef CONSOLE_WORD_H_
#define CONSOLE_WORD_H_

#include <array>
#include <string_view>

namespace cueva {

// A word as the game compares it: exactly five characters, blank-padded.
using Word = std::array<char, 5>;

// The word of up to five characters, padded with blanks.
constexpr Word MakeWord(std::string_view text) {
  Word w{' ', ' ', ' ', ' ', ' '};
  for (std::size_t i = 0; i < w.size() && i < text.size(); ++i) w[i] = text[i];
  return w;
}

inline constexpr Word kBlankWord = MakeWord("");

inline std::string_view View(const Word& w) {
  return std::string_view(w.data(), w.size());
}

}  // namespace cueva

#endif  // CONSOLE_WORD_H_
