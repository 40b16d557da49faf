// SPDX-License-Identifier: MIT
#ifndef EDITING_COMPLETION_H_
#define EDITING_COMPLETION_H_

// What Tab does at the terminal's line editor: it completes the word being
// typed into a word of the cave.  The cave's words are the game's, code
// page 850 in upper case and at most five letters (all the game reads of a
// word); the player types UTF-8, mostly in lower case, with or without the
// accents.  So a word matches when its letters, without their accents and
// in either case, begin with the letters typed, and it is put in the
// line in the player's characters and in the case the player types in.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cueva {

// A word of a cave's vocabulary: code page 850, without its trailing
// blanks, and its vocabulary code (database/database.h).
struct CaveWord {
  std::string text;
  int code = 0;

  bool operator==(const CaveWord&) const = default;
};

// The words of a cave's vocabulary, each word with each of its codes once,
// in the order of the data file.  Bytes that do not load as a data file
// give the words read before the fault.
std::vector<CaveWord> CaveWords(std::string data_file);

// What Tab changes in the line.
struct Completion {
  // The characters before the cursor to take away (the word being typed),
  // and the UTF-8 to put in their place.  When one word alone fits, it is
  // put in whole and a blank after it; when several fit, the letters they
  // all begin with, when those are more than were typed.
  std::size_t erase = 0;
  std::string insert;
  // When several words fit and nothing can be added, the words, in the
  // player's characters, to show the player.  Empty, with nothing to insert,
  // when no word fits: the editor rings the bell.
  std::vector<std::string> choices;
};

// The completion of the last word of `before_cursor` (UTF-8, the line up to
// the cursor; the word begins after its last blank) among `words`.  Of the
// words that fit, one spelling stands for each word (PUÑAL for PUNAL, or
// PUNAL where that is what was typed), and the longest for the words of
// one meaning (one code) that begin alike: COGER for COGE, MIRAR for MIRA.
// An empty word completes to nothing, so that Tab never shows the whole
// vocabulary at once.
Completion Complete(const std::vector<CaveWord>& words,
                    std::string_view before_cursor);

// A line the game read (code page 850), as the player typed it: in UTF-8,
// and each word that holds a lower-case ASCII letter with its other letters
// in lower case too, since the UTF-8 layer raised them ("puÑal" was typed
// "puñal").
std::string TypedForm(std::string_view game_line);

}  // namespace cueva

#endif  // EDITING_COMPLETION_H_
