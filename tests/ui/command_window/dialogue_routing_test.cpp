// The command-line reader and an open dialogue box: typed keys go to the
// dialogue while it has the keyboard, EXEC's line is typed at the prompt
// and delivered, Ctrl+Q closes the box, Ctrl+V flips the bracket display,
// Ctrl+T stows the dialogue under a label and "dial LABEL" brings it back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "command_window/command_window_fixture.h"
#include "platform/display/input_script.h"
#include "run/command_io.h"
#include "ui/dialogue/dialogue_records.h"
#include "ui/dialogue/dialogue_window.h"
#include "ui/dialogue/field_text_storage.h"
#include "ui/command_window/window_command_actions.h"

namespace hf::ui {
namespace {

using test_support::CommandWindow;
namespace script = platform::display::script;

class DialogueRouting : public CommandWindow {
 protected:
  void SetUp() override {
    CommandWindow::SetUp();
    wi_.dialogue_box.io = &io_;
    ASSERT_EQ(open_dialogue_record_file(wi_.dialogue_box), 0);
    wi_.dialogue_box.stow.folder = (folder_ / "stow/").string();
    init_dialogue_metrics(wi_);
    (void)next_line(" merge>");
  }

  // "TP" with one single-number field holding "2".
  void open_tp() {
    dialogue_item_tables& t = wi_.dialogue_box.tables;
    t = dialogue_item_tables{};
    const std::string header = "TP ";
    std::copy(header.begin(), header.end(), t.header.begin());
    t.word_starts[1] = 4;
    t.header_word_count = 1;
    const std::string prompt = "Tolerance|";
    std::copy(prompt.begin(), prompt.end(), t.store.begin() + 1);
    t.template_fill = static_cast<int32_t>(prompt.size()) + 2;
    t.entry_count = t.line_count = 1;
    t.entry_text_start(1) = 1;
    t.entry_text_end(1) = static_cast<int32_t>(prompt.size()) - 1;
    t.at(t.free_slot) = '2';
    t.field_value_locator(1) = t.free_slot + locator_filled_step;
    t.field_value_length(1) = 1;
    t.free_slot -= number_slot_chars;
    t.line_first_entry(1) = 1;
    t.line_last_entry(1) = 1;
    t.edit.typing_closed = 1;
    build_dialogue_window(wi_, 1.5f, 398.5f, 1.5f, 298.5f, 100, 499, 100, 399, "TP", 2, 1);
    ASSERT_NE(dialogue_id(), 0);
    wi_.dialogue_open = 1;
    wi_.dialogue_has_focus = 1;
  }
  int32_t dialogue_id() const { return wi_.registry.kind_window_id[4]; }
  // The transcript line before the open one.
  std::string last_line() const {
    const console_text_ring& r = wi_.console;
    const int32_t l = r.console_line_count - 1;
    std::string s;
    for (int32_t p = r.console_line_end[ring_line_slot(l - 1)]; p < r.console_line_end[ring_line_slot(l)]; ++p)
      s.push_back(ring_char_at(r, p));
    return s;
  }

  run::command_io io_;
};

TEST_F(DialogueRouting, ExecTypesTheCommandAtThePromptAndRunsItAsTyped) {
  open_tp();
  wi_.dialogue_has_focus = 0;
  script::type_text("ab");  // typed at the prompt, then left there
  EXPECT_EQ(next_line(" merge>"), "<none>");
  wi_.dialogue_has_focus = 1;
  script::type_text("\x05");  // Ctrl+E
  EXPECT_EQ(next_line(" merge>"), "TP 2");
  EXPECT_EQ(last_line(), " merge>TP 2");
  EXPECT_EQ(wi_.dialogue_open, 1);
  EXPECT_NE(dialogue_id(), 0);
  // The text typed before waits meanwhile and is back at the next prompt.
  EXPECT_EQ(next_line(" merge>"), "<none>");
  EXPECT_EQ(open_line(), " merge>ab");
  // Keys the reader keeps for itself never reach the dialogue.
  script::type_text("\x16");  // Ctrl+V
  EXPECT_EQ(next_line(" merge>"), "<none>");
  EXPECT_EQ(wi_.dialogue_box.window.bracket_display, 1);
  script::type_text("\x11");  // Ctrl+Q
  EXPECT_EQ(next_line(" merge>"), "<none>");
  EXPECT_EQ(wi_.dialogue_open, 0);
  EXPECT_EQ(dialogue_id(), 0);
}

TEST_F(DialogueRouting, ExecQuitRunsTheLineAndThenClosesTheBox) {
  open_tp();
  const dialogue_window_state& w = wi_.dialogue_box.window;
  // The EXEC/QUIT button's centre on the screen (y from the bottom).
  const int sx = w.origin_x + static_cast<int>(w.exec_quit_centre_x * static_cast<float>(w.window_width) /
                                               static_cast<float>(w.requested_width));
  const int sy = w.origin_y + static_cast<int>(w.button_centre_y * static_cast<float>(w.window_height) /
                                               static_cast<float>(w.requested_height));
  script::move_pointer(sx, test_support::screen_height - 1 - sy);
  script::press_button(1);
  script::release_button(1);
  EXPECT_EQ(next_line(" merge>"), "TP 2");
  EXPECT_NE(dialogue_id(), 0);  // open until its line is taken
  EXPECT_EQ(next_line(" merge>"), "<none>");
  EXPECT_EQ(dialogue_id(), 0);
  EXPECT_EQ(wi_.dialogue_open, 0);
}

TEST_F(DialogueRouting, WithoutTheKeyboardTheDialogueGetsNoKeys) {
  open_tp();
  wi_.dialogue_has_focus = 0;
  script::type_text("\x05");
  EXPECT_EQ(next_line(" merge>"), "<none>");
  EXPECT_TRUE(wi_.dialogue_box.stow.command_text.empty());
  EXPECT_EQ(wi_.dialogue_open, 1);
}

TEST_F(DialogueRouting, CtrlEReachesABoxThatTookKeysWhereverTheKeyboardWent) {
  open_tp();
  script::type_text("x");  // a key into the box, which its number field refuses
  EXPECT_EQ(next_line(" merge>"), "<none>");
  wi_.dialogue_has_focus = 0;  // as when the pointer went back over the command window
  script::type_text("\x05");
  EXPECT_EQ(next_line(" merge>"), "TP 2");
  EXPECT_EQ(last_line(), " merge>TP 2");
  // Other keys follow the keyboard to the command line.
  script::type_text("dc 1\r");
  EXPECT_EQ(next_line(" merge>"), "dc 1");
}

TEST_F(DialogueRouting, CtrlQClosesABoxThatTookKeysWhereverTheKeyboardWent) {
  open_tp();
  wi_.dialogue_has_focus = 0;
  // Before the box has taken a key, Ctrl+Q is typed at the prompt like a
  // letter; Backspace takes it away again.
  script::type_text("\x11\b");
  EXPECT_EQ(next_line(" merge>"), "<none>");
  EXPECT_EQ(wi_.dialogue_open, 1);
  wi_.dialogue_has_focus = 1;
  script::type_text("x");
  EXPECT_EQ(next_line(" merge>"), "<none>");
  wi_.dialogue_has_focus = 0;  // as when the pointer went back over the command window
  script::type_text("\x11");
  EXPECT_EQ(next_line(" merge>"), "<none>");
  EXPECT_EQ(wi_.dialogue_open, 0);
  EXPECT_EQ(dialogue_id(), 0);
  // Nothing of it stands in the command line: the next command runs as typed.
  script::type_text("dc 1\r");
  EXPECT_EQ(next_line(" merge>"), "dc 1");
}

TEST_F(DialogueRouting, CtrlTStowsUnderALabelAndDialRestoresIt) {
  open_tp();
  script::type_text("\x14");  // Ctrl+T: the label prompt
  EXPECT_EQ(next_line(" merge>"), "<none>");
  EXPECT_EQ(wi_.dialogue_box.window.quit_state, 2);
  script::type_text("Tol1\r");
  EXPECT_EQ(next_line(" merge>"), "<none>");
  EXPECT_EQ(wi_.dialogue_open, 0);
  EXPECT_EQ(dialogue_id(), 0);
  EXPECT_TRUE(std::filesystem::exists(folder_ / "stow" / "1"));

  wi_.dialogue_box.tables = dialogue_item_tables{};
  script::type_text("dial nosuch\r");
  EXPECT_EQ(next_line(" merge>"), "<none>");
  EXPECT_EQ(last_line(), "* COMMAND NAME NOT FOUND - CHECK SPELLING");
  script::type_text("dial tol1\r");
  EXPECT_EQ(next_line(" merge>"), "<none>");
  EXPECT_EQ(wi_.dialogue_open, 1);
  EXPECT_EQ(wi_.dialogue_has_focus, 0);
  EXPECT_NE(dialogue_id(), 0);
  EXPECT_EQ(wi_.dialogue_box.tables.keyword(), "TP");
  wi_.dialogue_has_focus = 1;
  script::type_text("\x05");
  EXPECT_EQ(next_line(" merge>"), "TP 2");
}

// The installed definition and menu files beside the executable.
class InstalledDialogueRouting : public DialogueRouting {
 protected:
  void SetUp() override {
    DialogueRouting::SetUp();
    const std::filesystem::path data = HEXFORGE_DATA_DIR;
    for (const char* f : {"dialogues/box.data1", "menus/menu.data1"})
      std::filesystem::copy_file(data / f, folder_ / "bin" / std::filesystem::path(f).filename());
  }
};

TEST_F(InstalledDialogueRouting, DialAndHelpOpenTheDialogueAndTypedValuesRunOnExec) {
  script::type_text("help tp\r");
  EXPECT_EQ(next_line(" control>"), "<none>");
  EXPECT_EQ(wi_.dialogue_open, 1);
  EXPECT_EQ(wi_.dialogue_box.tables.keyword(), "TP");
  EXPECT_EQ(wi_.dialogue_has_focus, 0);  // typing goes on in the command window

  script::type_text("dial tp\r");
  EXPECT_EQ(next_line(" control>"), "<none>");
  ASSERT_EQ(wi_.dialogue_open, 1);
  wi_.dialogue_has_focus = 1;  // as when the pointer enters the dialogue window
  script::type_text("2\x05");
  EXPECT_EQ(next_line(" control>"), "TP 2");
  EXPECT_EQ(last_line(), " control>TP 2");
}

// Ctrl+F has no meaning in a box nor at the prompt: it types nothing, ends
// nothing, and the keys after it go on where they went.
TEST_F(InstalledDialogueRouting, CtrlFDoesNothingInTheBoxOrAtThePrompt) {
  const auto control_f = [] {
    script::hold_key(platform::display::vk::control);
    script::press_key('F');
    script::release_key(platform::display::vk::control);
  };
  script::type_text("dial tp\r");
  EXPECT_EQ(next_line(" control>"), "<none>");
  ASSERT_EQ(wi_.dialogue_open, 1);
  wi_.dialogue_has_focus = 1;
  for (const bool box : {true, false}) {
    SCOPED_TRACE(box ? "in the box" : "at the prompt");
    wi_.dialogue_has_focus = box ? 1 : 0;
    control_f();
    EXPECT_EQ(next_line(" control>"), "<none>");
    EXPECT_EQ(wi_.dialogue_open, 1);
    EXPECT_EQ(open_line(), " control>");
  }
  wi_.dialogue_has_focus = 1;
  script::type_text("2");
  control_f();
  script::type_text("5\x05");
  EXPECT_EQ(next_line(" control>"), "TP 25");
}

TEST_F(DialogueRouting, HistoryListingLinesTypeTheirCommandOrReopenIt) {
  int beeps = 0;
  wi_.services.beep = [&beeps] { ++beeps; };
  std::vector<int32_t> rebuilt;
  wi_.dialogue_box.services.rebuild_history_command = [&rebuilt](int32_t n, std::string&) {
    rebuilt.push_back(n);
    return 1;
  };
  struct click_case {
    std::string line;
    int32_t offset;  // of the click in the line
    std::string typed;
    std::vector<int32_t> rebuilt;
  };
  const click_case cases[] = {
      {"active 12", 2, "decmd 12 ", {}},        {"deactivated 7", 0, "actcmd 7 ", {}},
      {"active 12 sd 1", 8, "", {12}},          {"active x1", 1, "", {}},
      {"activ 3", 1, "", {}},                   {"deact 9 more", 1, "", {}},
  };
  for (const click_case& c : cases) {
    SCOPED_TRACE(c.line);
    rebuilt.clear();
    beeps = 0;
    console_show_line(wi_.console, c.line);
    const int32_t line = wi_.console.console_line_count - 1;
    const int32_t start = wi_.console.console_line_end[ring_line_slot(line - 1)];
    console_write_prompt(wi_.console, " part>");
    act_on_history_line(wi_, line, start + c.offset);
    EXPECT_EQ(open_line(), " part>" + c.typed);
    EXPECT_EQ(rebuilt, c.rebuilt);
    EXPECT_EQ(beeps, c.rebuilt.empty() ? 0 : 1);  // no such command: a beep
    console_erase_back(wi_.console, 0, 0);
  }
}

}  // namespace
}  // namespace hf::ui
