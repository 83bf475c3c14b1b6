// Clipboard text and the dialogue boxes: pasted lines are typed into the
// current field with a carriage return after each complete one, and a field
// that stops accepting ends the paste.
#include "ui/command_window/dialogue_clipboard.h"

#include <gtest/gtest.h>

#include <string>

#include "command_window/command_window_fixture.h"
#include "platform/display/display.h"
#include "platform/display/input_script.h"
#include "platform/window/clipboard.h"
#include "platform/window/event_ring.h"

namespace hf::ui {
namespace {

using test_support::CommandWindow;
namespace script = platform::display::script;

class DialogueClipboard : public CommandWindow {
 protected:
  void SetUp() override {
    CommandWindow::SetUp();
    wi_.dialogue.type_into_field = [this](char c) {
      if (typed_.size() >= limit_) return false;
      typed_.push_back(c);
      return true;
    };
  }
  void paste(const std::string& text) {
    script::clipboard_from_other_program(text);
    (void)next_line(" control>");  // the reader runs the script's step
    platform::window::set_paste_window(wi_.registry.kind_window_id[1]);
    platform::window::paste_from_clipboard(14);
    paste_into_dialogue_field(wi_);
  }
  std::string typed_;
  std::size_t limit_ = 1000;
};

TEST_F(DialogueClipboard, PastedLinesAreTypedIntoTheField) {
  paste("ab\r\n\r\ncd");
  EXPECT_EQ(typed_, "ab\rcd");
  typed_.clear();
  insert_dialogue_text(wi_, "x\ny");
  EXPECT_EQ(typed_, "x\ry");
}

TEST_F(DialogueClipboard, AFieldThatStopsAcceptingEndsThePaste) {
  limit_ = 3;
  paste("abcdef\r\nghi\r\n");
  EXPECT_EQ(typed_, "abc");
  // Nothing of the dropped paste is left to read.
  char rest[16];
  int n = 16;
  EXPECT_EQ(platform::window::read_paste_line(rest, n), 0);
}

}  // namespace
}  // namespace hf::ui
