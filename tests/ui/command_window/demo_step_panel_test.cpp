#include "ui/command_window/demo_step_panel.h"

#include <gtest/gtest.h>

#include "command_window_fixture.h"
#include "platform/display/input_script.h"
#include "platform/window/window_record.h"
#include "ui/event_loop/demo_panel_wait.h"

namespace hf::ui {
namespace {

namespace script = platform::display::script;
namespace pw = platform::window;

TEST(DemoPanelText, CollectingKeepsTheTablesAndStartsANewTextAfterAShow) {
  demo_panel p;
  EXPECT_EQ(get_demo_choice(p), 0);  // nothing set up in the run
  p.choice = 4;
  EXPECT_EQ(get_demo_choice(p), 0);
  for (int i = 0; i < 25; ++i) add_demo_text_line(p, "step", 4);
  EXPECT_EQ(p.line_count, 20);
  EXPECT_EQ(get_demo_choice(p), 4);
  p.state = 1;  // shown
  set_demo_buttons(p, "Resume|Quit|Pause", 17);
  set_demo_delay(p, 3);
  EXPECT_EQ(p.line_count, 20);  // labels and delay alone keep the lines
  add_demo_text_line(p, std::string(90, 'x'), 90);
  EXPECT_EQ(p.line_count, 1);
  EXPECT_EQ(p.line_lengths[0], 80);
  int32_t value = -1;
  demo_panel_state_access(p, value);
  EXPECT_EQ(value, 0);
}

class DemoPanel : public test_support::CommandWindow {
 protected:
  void SetUp() override {
    CommandWindow::SetUp();
    wi_.services.seconds_clock = [this] { return clock_; };
  }
  // A click at panel pixels (x, y), y upward from the panel's bottom.
  void click_panel(int32_t x, int32_t y) {
    const pw::window_record& r = pw::windows().table[static_cast<std::size_t>(wi_.demo.window)];
    const int sx = r.x + 1 + x, sy = test_support::screen_height - 1 - (r.y_bottom + 1 + y);
    script::move_pointer(sx, sy);
    script::press_button(1);
    script::release_button(1);
  }
  int run(std::string& text) {
    command_line_text line;
    line.fill(' ');
    int32_t length = 0;
    const int code = run_demo_panel(wi_, " control>", line, length);
    text = std::string(line_text(line, length));
    return code;
  }
  int64_t clock_ = 100;
};

TEST_F(DemoPanel, ButtonsOnlyLayoutAndTheSecondButtonAlone) {
  set_demo_buttons(wi_.demo, "Resume|Quit|Pause", 17);
  layout_demo_panel(wi_);
  const demo_panel& p = wi_.demo;
  ASSERT_EQ(p.button_count, 3);
  const int32_t cw = wi_.screen.char_width;
  EXPECT_EQ(p.height, 16 + p.button_height + 8);
  EXPECT_EQ(p.width, (8 * cw + 4) + (6 * cw + 4) + (7 * cw + 4) + 16);
  EXPECT_EQ(p.buttons[2].x2, p.width - 8);
  EXPECT_EQ(p.buttons[1].x2, p.buttons[2].x1 - 5);

  // Without the pause flag only the second button answers, and no countdown runs.
  set_demo_delay(wi_.demo, 3);
  std::string text;
  // The first button is disabled: its click is ignored, then the second ends.
  const demo_button first = p.buttons[0], second = p.buttons[1];
  // Open the panel by a first wait that a typed line answers.
  script::type_text("list\r");
  EXPECT_EQ(run(text), 0);
  EXPECT_EQ(text, "list");
  ASSERT_NE(wi_.demo.window, 0);
  EXPECT_EQ(wi_.demo.kind, find_window_kind(wi_.registry, wi_.demo.window));
  click_panel((first.x1 + first.x2) / 2, (first.y1 + first.y2) / 2);
  click_panel((second.x1 + second.x2) / 2, (second.y1 + second.y2) / 2);
  EXPECT_EQ(run(text), 2);
  EXPECT_EQ(get_demo_choice(wi_.demo), 2);
}

TEST_F(DemoPanel, CountdownRunsOutWhileTypingGoesOn) {
  add_demo_text_line(wi_.demo, "Three seconds", 13);
  set_demo_buttons(wi_.demo, "Resume|Quit|Pause", 17);
  set_demo_delay(wi_.demo, 3);
  set_demo_pause_flag(wi_.demo, 1);
  // The clock reads 100 as the wait starts, then three seconds later.
  wi_.services.seconds_clock = [this] { return clock_ == 100 ? clock_++ : int64_t{103}; };
  std::string text;
  EXPECT_EQ(run(text), 1);
  EXPECT_EQ(wi_.demo.elapsed, 3);
  EXPECT_EQ(get_demo_choice(wi_.demo), 0);
  // A line completed before the end is delivered instead.
  wi_.services.seconds_clock = [] { return int64_t{5}; };
  script::type_text("resume\r");
  EXPECT_EQ(run(text), 0);
  EXPECT_EQ(text, "resume");
  EXPECT_EQ(wi_.demo.raise_count, 1);  // the open panel was reused
}

TEST_F(DemoPanel, ClosingThePanelDeliversEnd) {
  set_demo_buttons(wi_.demo, "Resume|Quit", 11);
  script::type_text("x\r");
  std::string text;
  ASSERT_EQ(run(text), 0);
  const auto handle = pw::windows().table[static_cast<std::size_t>(wi_.demo.window)].handle;
  script::close_window(handle);
  EXPECT_EQ(run(text), 0);
  EXPECT_EQ(text, "end");
  close_window_interface(wi_);
  EXPECT_EQ(wi_.demo.window, 0);
  EXPECT_EQ(wi_.demo.state, -1);
}

TEST_F(DemoPanel, WithoutAPanelTheReaderRunsUntilALine) {
  script::type_text("merge\r");
  std::string text;
  EXPECT_EQ(run(text), 0);
  EXPECT_EQ(text, "merge");
  EXPECT_EQ(wi_.demo.window, 0);
}

}  // namespace
}  // namespace hf::ui
