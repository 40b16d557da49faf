// SPDX-License-Identifier: MIT
#ifndef TESTING_CLEAN_CAVE_H_
#define TESTING_CLEAN_CAVE_H_

// The fixture of the checker's tests: a small cave that the checker passes
// without a word, which a test changes in one thing to expect exactly the
// diagnostics that change brings; and the checker's report in the form the
// tests compare.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cueva::testing {

// A ring of the locations of the dwarves' route from location 1 (NORTE
// forward, SUR back), and forced-motion location 16 off location 1 (ESTE),
// which sends the player back.  It defines every message the engine speaks
// with this vocabulary and describes every object that starts in it.
struct CleanCave {
  CleanCave();

  std::map<int, std::string> long_texts;
  std::map<int, std::string> short_texts;
  std::map<int, std::string> objects;
  std::map<int, std::string> messages;
  struct Record {
    int location, destination;
    std::vector<int> motions;
  };
  std::vector<Record> travel;
  std::vector<std::pair<int, std::string>> words;
  std::string before_travel;  // raw records, put before the travel section
  std::string more_travel;    // raw records, put before the travel's end
  std::string more_words;     // raw records, put before the vocabulary's end
  std::string at_end;         // raw records, put before the section-0 record

  // Replaces the travel records of `location` by `records`.
  void SetTravel(int location, std::vector<Record> records);

  // The data file.
  std::string Text() const;
};

// The line (from 1) of `text` on which the byte at `at` stands; 0 for npos.
long LineAt(const std::string& text, std::size_t at);
// The line of `text` on which `needle` first stands; 0 when it is not there.
long LineOf(const std::string& text, const std::string& needle);
// The first line of `text` that begins with `record`.
long RecordLine(const std::string& text, const std::string& record);

// How many lines of the text store the cave's text sections fill before its
// travel section, and how many travel entries it has.
long TextLines(const CleanCave& c);
long TravelEntries(const CleanCave& c);

// The diagnostics as the checker prints them for a file named grudat31.dat,
// without the summary; one at a line of the file, and one of the world as a
// whole.
using Lines = std::vector<std::string>;
Lines Diagnostics(const std::string& data);
std::string At(long line, std::string_view text);
std::string OfWorld(std::string_view text);

}  // namespace cueva::testing

#endif  // TESTING_CLEAN_CAVE_H_
