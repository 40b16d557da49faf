// SPDX-License-Identifier: MIT
#ifndef EDITING_LINE_EDITOR_H_
#define EDITING_LINE_EDITOR_H_

// The line editor of the terminal, as the library that the build found
// gives it (libedit: line_editor_libedit.cc), or none (line_editor_none.cc);
// CMake picks the file.  It edits one line at a time at the process's
// terminal: the arrows, Home and End, Ctrl-A and Ctrl-E, backspace and the
// rest of the library's keys within the line, the up and down arrows
// through its history, and Tab through EditorHooks::Complete.  It reads
// every byte through EditorHooks::ReadKey, so that the platform's own wait
// (and its signals) stays the only one.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "editing/completion.h"

namespace cueva {

// How many lines the history holds: the last commands of a session, and of
// the journal of a resumed game.
inline constexpr std::size_t kHistoryLines = 20;

// What the editor asks of whoever reads through it.
class EditorHooks {
 public:
  // The next byte typed: returns 1 with *byte set, 0 at the end of the
  // terminal's input, or kInterrupted (console/platform.h) when an interrupt
  // or termination request arrived while waiting.
  virtual long ReadKey(char* byte) = 0;
  // What Tab does with the line up to the cursor.
  virtual Completion Complete(std::string_view before_cursor) = 0;

 protected:
  ~EditorHooks() = default;
};

// How a read of one line ended.
enum class EditedLine {
  kLine,      // a line, with its line end unless the input ended in it
  kEnd,       // the end of input before any character (Ctrl-D)
  kCutShort,  // an interrupt or termination request arrived
};

class LineEditor {
 public:
  LineEditor() = default;
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;
  virtual ~LineEditor() = default;

  // Reads one line, edited at the terminal, into *line (UTF-8, as typed).
  // The terminal is in the editor's mode only while this reads.
  virtual EditedLine ReadLine(std::string* line) = 0;
  // Adds a line (without its line end) to the history, after its last one.
  virtual void AddHistory(const std::string& line) = 0;
};

// Whether this build has a line editor at all.
extern const bool kBuiltWithLineEditor;

// Opens the line editor of this build on the process's terminal, which the
// environment's TERM names, with the player's locale for its characters
// (the caller knows they are UTF-8).  nullptr when this build has none, or
// when TERM names no terminal the system knows how to drive (the editor
// then says nothing at all).
std::unique_ptr<LineEditor> OpenLineEditor(EditorHooks& hooks,
                                           const std::string& term);

}  // namespace cueva

#endif  // EDITING_LINE_EDITOR_H_
