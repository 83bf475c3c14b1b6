// Running a dialogue box under scripted events: arrow auto-repeat while a
// button is held, drag scrolling, the quit question, Ctrl+Q, and EXEC
// refused while execution is blocked.
#include "ui/dialogue/run_dialogue.h"

#include <gtest/gtest.h>

#include "dialogue_window_fixture.h"
#include "ui/dialogue/dialogue_page.h"

namespace hf::ui {
namespace {

namespace script = platform::display::script;

class RunDialogue : public test_support::DialogueWindowTest {
 protected:
  void SetUp() override {
    DialogueWindowTest::SetUp();
    open_dialogue();
    fill_lines(100);
    draw_dialogue_text(wi_, 0, 1);
  }
  // Dialogue-unit centre of an arrow.
  std::pair<float, float> arrow(char which) const {
    const dialogue_window_state& w = wi_.dialogue_box.window;
    const float y = w.y1 - w.by / 2 - 4;
    return {which == 'u' ? w.x0 + w.bx / 2 + 2.5f * w.cw : w.x1 - w.bx / 2 - 2.5f * w.cw, y};
  }
  void press_at(float x, float y, int button = 1) {
    point_at(x, y);
    script::press_button(button);
    script::release_button(button);
  }
};

TEST_F(RunDialogue, HeldArrowsRepeatUntilTheTextEndsOrTheButtonIsReleased) {
  const dialogue_item_tables& t = wi_.dialogue_box.tables;
  ASSERT_EQ(t.rows, 14);
  ASSERT_EQ(wi_.dialogue_box.window.more_below, 1);
  // The first button on the down arrow pages (13 lines) every 100 ms until
  // the last line is on the page: 100 lines stop at offset 91.
  std::vector<int32_t> offsets;
  on_sleep_ = [&](int tick) {
    offsets.push_back(t.scroll_offset);
    if (tick < 9) {
      const auto [x, y] = arrow('d');
      point_at(x + static_cast<float>(tick % 2), y);
    } else {
      script::release_button(1);
    }
  };
  const auto [dx, dy] = arrow('d');
  point_at(dx, dy);
  script::press_button(1);
  EXPECT_TRUE(run_events().empty());
  EXPECT_EQ(offsets, (std::vector<int32_t>{13, 26, 39, 52, 65, 78, 91, 91, 91}));
  EXPECT_EQ(sleeps_, std::vector<int32_t>(9, 100'000));
  EXPECT_EQ(wi_.dialogue_box.window.more_below, 0);
  EXPECT_EQ(wi_.dialogue_box.window.highlighted_arrow, 'd');

  // The second button on the up arrow steps lines; input that ends while
  // the button is down ends the repeat as a release would.
  offsets.clear();
  sleeps_.clear();
  on_sleep_ = [&](int tick) {
    offsets.push_back(t.scroll_offset);
    if (tick < 3) {
      const auto [x, y] = arrow('u');
      point_at(x + static_cast<float>(tick % 2), y);
    }
  };
  const auto [ux, uy] = arrow('u');
  point_at(ux, uy);
  script::press_button(2);
  EXPECT_TRUE(run_events().empty());
  EXPECT_EQ(offsets, (std::vector<int32_t>{90, 89, 88}));
}

TEST_F(RunDialogue, ThirdButtonDragsEarlierLinesIntoView) {
  dialogue_item_tables& t = wi_.dialogue_box.tables;
  t.scroll_offset = 20;
  draw_dialogue_text(wi_, 0, 1);
  const float ch = wi_.dialogue_box.window.ch;
  const auto drag_to = [&](float y) { point_at(200, y); };
  point_at(200, 200);
  script::press_button(3);
  drag_to(200 - 3 * ch - 1);  // three rows down
  drag_to(200 - 30 * ch);     // far below: the offset stops at 0
  script::release_button(3);
  point_at(200, 100);               // after the release: not scrolled
  EXPECT_TRUE(run_events().empty());
  EXPECT_EQ(t.scroll_offset, 0);

  t.scroll_offset = 20;
  point_at(200, 158);
  script::press_button(3);
  drag_to(158 - 3 * ch);
  script::release_button(3);
  EXPECT_TRUE(run_events().empty());
  EXPECT_EQ(t.scroll_offset, 17);
}

TEST_F(RunDialogue, CtrlBAndCtrlFStepOneLineWithoutAnEndTest) {
  dialogue_item_tables& t = wi_.dialogue_box.tables;
  t.scroll_offset = 99;
  EXPECT_EQ(run_character(2), 0);
  EXPECT_EQ(t.scroll_offset, 100);
  t.scroll_offset = 0;
  EXPECT_EQ(run_character(6), 0);
  EXPECT_EQ(t.scroll_offset, 0);
}

TEST_F(RunDialogue, TheQuitQuestionClosesOnlyOnYes) {
  const dialogue_window_state& w = wi_.dialogue_box.window;
  press_at(w.quit_centre_x, w.button_centre_y);
  EXPECT_TRUE(run_events().empty());
  ASSERT_EQ(w.quit_state, 1);
  // A character, a press far from YES and NO, pointer motion, and presses of
  // the other buttons leave it open.
  EXPECT_EQ(run_character('a'), 0);
  press_at(w.x0 + 10, w.y1 - 10);
  press_at(w.exec_quit_centre_x, w.button_centre_y);
  press_at(200, 150, 2);
  point_at(210, 160);
  EXPECT_TRUE(run_events().empty());
  EXPECT_EQ(w.quit_state, 1);
  EXPECT_EQ(wi_.dialogue_open, 1);

  point_at_dialogue_button(wi_, 'Y');
  point_at_screen(wi_.dialogue_box.pointer_target_x + 2, wi_.dialogue_box.pointer_target_y);
  script::press_button(1);
  script::release_button(1);
  EXPECT_EQ(run_events(), std::vector<int32_t>{dialogue_close});
  EXPECT_EQ(w.quit_state, 0);
}

TEST_F(RunDialogue, CtrlQClosesWithoutAQuestion) {
  EXPECT_EQ(run_character(17), dialogue_close);
  EXPECT_EQ(wi_.dialogue_box.window.quit_state, 0);
  EXPECT_EQ(wi_.dialogue_open, 0);
}

TEST_F(RunDialogue, ExecuteIsRefusedWithABeepWhileBlocked) {
  const dialogue_window_state& w = wi_.dialogue_box.window;
  wi_.dialogue_box.exec_blocked = 1;
  EXPECT_EQ(run_character(5), 0);
  press_at(w.exec_centre_x, w.button_centre_y);
  press_at(w.exec_quit_centre_x, w.button_centre_y);
  EXPECT_TRUE(run_events().empty());
  EXPECT_EQ(beeps_, 3);

  // Unblocked, EXEC keeps the box and shows the button pressed; EXEC/QUIT closes.
  wi_.dialogue_box.exec_blocked = 0;
  press_at(w.exec_centre_x, w.button_centre_y);
  EXPECT_EQ(run_events(), std::vector<int32_t>{dialogue_command_ready});
  EXPECT_EQ(pixel(w.exec_centre_x - w.button_width / 2 + 6, w.button_centre_y - w.button_height / 2 + 6), 0xff0000u);
  EXPECT_EQ(run_character(5), dialogue_command_ready);
  press_at(w.exec_quit_centre_x, w.button_centre_y);
  EXPECT_EQ(run_events(), std::vector<int32_t>{dialogue_command_then_close});
  EXPECT_EQ(beeps_, 3);
}

TEST_F(RunDialogue, HoverHighlightsOneButtonOrOneArrow) {
  const dialogue_window_state& w = wi_.dialogue_box.window;
  point_at(w.exec_centre_x, w.button_centre_y);
  EXPECT_TRUE(run_events().empty());
  EXPECT_EQ(w.highlighted_button, 3);
  const auto [ux, uy] = arrow('u');
  point_at(ux, uy);
  EXPECT_TRUE(run_events().empty());
  EXPECT_EQ(w.highlighted_button, 0);
  EXPECT_EQ(w.highlighted_arrow, 'u');
  EXPECT_EQ(wi_.dialogue_box.tables.scroll_offset, 0);  // motion does not scroll
  point_at(200, 150);
  EXPECT_TRUE(run_events().empty());
  EXPECT_EQ(w.highlighted_arrow, ' ');
}

}  // namespace
}  // namespace hf::ui
