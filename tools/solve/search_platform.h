// SPDX-License-Identifier: MIT
#ifndef TOOLS_SOLVE_SEARCH_PLATFORM_H_
#define TOOLS_SOLVE_SEARCH_PLATFORM_H_

// The platform of a game that the search plays in-process: every line the
// game reads comes from the one who plays it, told whether the game waits
// for a pause answer or for a line (a command or a question's answer); what
// the game writes is dropped, but for the messages of a search database
// (CommandSet::SearchDatabase), which are counted as spoken; and an end of
// the process unwinds to the player as a ProcessEnd.

#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>

#include "console/memory_platform.h"
#include "database/text_store.h"

namespace cueva::solve {

// Thrown by Exit and Abort; MoveRunner catches it.
struct ProcessEnd {
  int status;  // -1 for an abnormal end
};

class SearchPlatform final : public MemoryPlatform {
 public:
  // Gives the lines: asked once for each line the game reads.
  class LineSource {
   public:
    // The next line, without its line end; `pause` when the game asks it
    // after a pause notice.
    virtual std::string_view NextLine(bool pause) = 0;

   protected:
    ~LineSource() = default;
  };

  explicit SearchPlatform(LineSource& lines) : lines_(lines) {}

  // The messages spoken since the last Forget.
  const std::bitset<kMessages + 1>& spoken() const { return spoken_; }
  void Forget() { spoken_.reset(); }

  // Standard input is a terminal, so that a pause reads its answer there.
  bool StdinIsTerminal() override { return true; }
  long Read(Source source, char* buffer, std::size_t size) override;
  void Write(Sink sink, std::string_view bytes) override;
  [[noreturn]] void Exit(int status) override;
  [[noreturn]] void Abort() override;

 private:
  LineSource& lines_;
  std::string line_;  // the line being read, with its line end
  std::size_t line_pos_ = 0;
  bool pause_asked_ = false;
  std::bitset<kMessages + 1> spoken_;
};

}  // namespace cueva::solve

#endif  // TOOLS_SOLVE_SEARCH_PLATFORM_H_
