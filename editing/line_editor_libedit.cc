// SPDX-License-Identifier: MIT
// The line editor through libedit (BSD licensed).
//
// libedit reads its characters through GetChar, which takes the bytes from
// EditorHooks::ReadKey one at a time and puts them together as the UTF-8
// they are: so the platform's wait for input, which an interrupt or a
// termination request cuts short, is the only wait, and libedit's own
// signal handling stays off.  A request ends the line being read; el_gets
// puts the terminal back as it found it before it returns.
//
// It echoes what is typed, and Tab's choices, to standard output itself,
// through stdio: the platform has written out all the game wrote before it
// is asked for a line.

#include <histedit.h>
#include <termcap.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "console/platform.h"
#include "editing/line_editor.h"
#include "encoding/cp850.h"

namespace cueva {

const bool kBuiltWithLineEditor = true;

namespace {

// What libedit gets for a byte that is no UTF-8.
constexpr wchar_t kReplacement = 0xFFFD;

class LibeditEditor final : public LineEditor {
 public:
  explicit LibeditEditor(EditorHooks& hooks) : hooks_(hooks) {
    el_ = el_init("cueva", stdin, stdout, stderr);
    history_ = history_init();
    HistEvent event;
    history(history_, &event, H_SETSIZE, static_cast<int>(kHistoryLines));
    history(history_, &event, H_SETUNIQUE, 1);
    el_set(el_, EL_CLIENTDATA, this);
    el_set(el_, EL_PROMPT, &NoPrompt);
    el_set(el_, EL_EDITOR, "emacs");
    el_set(el_, EL_HIST, history, history_);
    el_set(el_, EL_GETCFN, &GetChar);
    el_set(el_, EL_ADDFN, "cueva-complete", "complete a word of the cave",
           &OnTab);
    el_set(el_, EL_BIND, "^I", "cueva-complete", nullptr);
    // The player's own ~/.editrc (or $EDITRC) has the last word.
    el_source(el_, nullptr);
  }

  ~LibeditEditor() override {
    el_end(el_);
    history_end(history_);
  }

  EditedLine ReadLine(std::string* line) override {
    interrupted_ = false;
    pending_.clear();
    el_resize(el_);  // the window may have changed since the last line
    int count = 0;
    const char* read = el_gets(el_, &count);
    if (interrupted_) return EditedLine::kCutShort;
    if (read == nullptr || count <= 0) return EditedLine::kEnd;
    line->assign(read, static_cast<std::size_t>(count));
    return EditedLine::kLine;
  }

  void AddHistory(const std::string& line) override {
    HistEvent event;
    history(history_, &event, H_ENTER, line.c_str());
  }

 private:
  static LibeditEditor& Of(EditLine* el) {
    void* self = nullptr;
    el_get(el, EL_CLIENTDATA, &self);
    return *static_cast<LibeditEditor*>(self);
  }

  static const char* NoPrompt(EditLine*) { return ""; }

  // One character: 1 with *c set, 0 at the end of input, -1 on a request.
  static int GetChar(EditLine* el, wchar_t* c) {
    LibeditEditor& self = Of(el);
    for (;;) {
      if (!self.pending_.empty()) {
        char32_t u = 0;
        std::size_t length = 1;
        switch (cp850::Utf8Decoder::Next(self.pending_, &u, &length)) {
          case cp850::Utf8Decoder::Step::kChar:
            *c = static_cast<wchar_t>(u);
            self.pending_.erase(0, length);
            return 1;
          case cp850::Utf8Decoder::Step::kInvalid:
            *c = kReplacement;
            self.pending_.erase(0, 1);
            return 1;
          case cp850::Utf8Decoder::Step::kUnfinished: break;
        }
      }
      char byte = 0;
      long got = self.hooks_.ReadKey(&byte);
      if (got == kInterrupted) {
        self.interrupted_ = true;
        return -1;
      }
      if (got <= 0) {
        // A character cut short by the end is one that is no UTF-8.
        if (self.pending_.empty()) return 0;
        *c = kReplacement;
        self.pending_.erase(0, 1);
        return 1;
      }
      self.pending_ += byte;
    }
  }

  static unsigned char OnTab(EditLine* el, int /*key*/) {
    LibeditEditor& self = Of(el);
    const LineInfo* info = el_line(el);
    Completion completion = self.hooks_.Complete(std::string_view(
        info->buffer, static_cast<std::size_t>(info->cursor - info->buffer)));
    if (!completion.choices.empty()) {
      std::string shown = "\n";
      for (const std::string& choice : completion.choices) {
        shown += choice + "  ";
      }
      shown.replace(shown.size() - 2, 2, "\n");
      std::fputs(shown.c_str(), stdout);
      return CC_REDISPLAY;
    }
    if (completion.insert.empty()) return CC_ERROR;
    el_deletestr(el, static_cast<int>(completion.erase));
    el_insertstr(el, completion.insert.c_str());
    return CC_REFRESH;
  }

  EditorHooks& hooks_;
  EditLine* el_ = nullptr;
  History* history_ = nullptr;
  std::string pending_;  // bytes of a character not yet whole
  bool interrupted_ = false;
};

}  // namespace

std::unique_ptr<LineEditor> OpenLineEditor(EditorHooks& hooks,
                                           const std::string& term) {
  // libedit itself would complain of a terminal it does not know, and then
  // edit as on a dumb one; so would it on a dumb one.
  if (term.empty() || term == "dumb" || tgetent(nullptr, term.c_str()) != 1) {
    return nullptr;
  }
  // libedit reads and writes the characters of the process's locale: the
  // player's, which speaks UTF-8.
  std::setlocale(LC_CTYPE, "");
  return std::make_unique<LibeditEditor>(hooks);
}

}  // namespace cueva
