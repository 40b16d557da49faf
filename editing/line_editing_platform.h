// SPDX-License-Identifier: MIT
#ifndef EDITING_LINE_EDITING_PLATFORM_H_
#define EDITING_LINE_EDITING_PLATFORM_H_

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform.h"
#include "console/platform_layer.h"
#include "editing/completion.h"
#include "editing/line_editor.h"
#include "encoding/encoding.h"

namespace cueva {

// Whether the player gets a line editor: where the game speaks UTF-8 to a
// terminal by the automatic rule (encoding/encoding.h) and `encoding` is
// that UTF-8, and standard input is that terminal too.  (OpenLineEditor
// still refuses a terminal it cannot drive.)  Through a pipe, from a file,
// in another locale or with --encoding=cp850, the terminal reads the lines
// as it always did.
bool WantsLineEditor(Platform& platform, Encoding encoding);

// The platform next to the player's terminal, with the line editor on
// standard input: each read of standard input that finds no line waiting
// writes out what standard output holds and has the editor read one, which
// it then hands out in pieces of the size asked for, as the terminal would.
// The game reads the line as typed, its line end included: the editor
// changes how a line is typed, never what is read.  An interrupt that cuts
// the line short shows as "^C", as the terminal shows it.  Every line read, a
// command or a pause's answer, is edited the same way, and goes into the
// history but for "go", which only answers a pause.
//
// The editor opens at the first read of standard input, so that a game
// that never reads one, or reads its lines from a journal, never touches
// the terminal's modes.  Tab completes the words of the cave of
// `data_file`, which is read once, at the first Tab.  When the editor
// cannot open (OpenLineEditor), every read passes through.
class LineEditingPlatform final : public PlatformLayer, private EditorHooks {
 public:
  using Opener = std::function<std::unique_ptr<LineEditor>(
      EditorHooks& hooks, const std::string& term)>;

  // `history` holds the lines to recall first, oldest first, as the game
  // read them (code page 850: TypedForm turns them back into what was
  // typed).  `open` opens the editor (a fake one in tests).
  LineEditingPlatform(Platform& inner, std::string data_file,
                      std::vector<std::string> history,
                      Opener open = OpenLineEditor);

  long Read(Source source, char* buffer, std::size_t size) override;

 private:
  // EditorHooks.
  long ReadKey(char* byte) override;
  Completion Complete(std::string_view before_cursor) override;

  // Opens the editor at the first read; false when there is none.
  bool Opened();

  Opener open_;
  std::string data_file_;
  std::vector<std::string> history_;
  bool tried_ = false;
  std::unique_ptr<LineEditor> editor_;
  bool words_read_ = false;
  std::vector<CaveWord> words_;
  std::string line_;       // the line read, with its line end
  std::size_t taken_ = 0;  // how much of it has been handed out
};

}  // namespace cueva

#endif  // EDITING_LINE_EDITING_PLATFORM_H_
