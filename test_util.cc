/*
 * Writes data file records with numbers in seven-column fields and runs the whole game in memory.
 * Each DataFile method makes one line and hands it to Raw, which appends it, so chained calls give
 * the records in file order. GameRun puts such a text and the scripted input into its platform,
 * and Run plays until the platform throws ProcessEnded.
 */
#include "test_util.h"

#include <cstdio>

#include "engine/gruf4-31.h"

namespace cueva::testing {

std::string I7(int value) {
  char buf[16];
  // Seven is a minimum width: a longer number widens the field and shifts the columns after it.
  std::snprintf(buf, sizeof buf, "%7d", value);
  return buf;
}

std::string PauseNotice(std::string_view text) {
  std::string notice = "PAUSE ";
  if (!text.empty()) notice += " " + std::string(text);
  return notice + " EJECUCION PAUSADA  ";
}

DataFile& DataFile::Section(int number) { return Raw(I7(number)); }

DataFile& DataFile::Text(int entry, std::string_view text) {
  return Raw(I7(entry) + std::string(text));
}

DataFile& DataFile::End() { return Raw(I7(-1)); }

DataFile& DataFile::Travel(int location, int destination,
                           std::initializer_list<int> motions) {
  std::string line = I7(location) + I7(destination);
  for (int m : motions) line += I7(m);
  return Raw(line);
}

DataFile& DataFile::Word(int code, std::string_view word) {
  return Raw(I7(code) + std::string(word));
}

DataFile& DataFile::Raw(std::string_view line) {
  text_ += line;
  text_ += '\n';
  return *this;
}

GameRun::GameRun(std::string data, std::string input)
    : io_(platform_), game_(std::make_unique<Game>(io_)) {
  platform_.data_file = std::move(data);
  platform_.stdin_bytes = std::move(input);
  platform_.stdin_terminal = true;
}

ProcessEnded GameRun::Run() {
  io_.ConnectStandardUnits();
  try {
    Play(*game_);
  } catch (const ProcessEnded& ended) {
    return ended;
  }
  return ProcessEnded{-1, false};  // Not reached: Play never returns.
}

}  // namespace cueva::testing
