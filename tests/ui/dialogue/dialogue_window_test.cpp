// The dialogue window's geometry, buttons, arrows and scrolling, and the
// region of a point.
#include "ui/dialogue/dialogue_window.h"

#include <gtest/gtest.h>

#include "dialogue_window_fixture.h"
#include "platform/window/window_table.h"
#include "ui/dialogue/dialogue_page.h"
#include "ui/dialogue/run_dialogue.h"

namespace hf::ui {
namespace {

using DialogueWindow = test_support::DialogueWindowTest;

// The build call runs before open_dialogue, so the zero width and x1 show that it stores no size
// when there is no window. After the opening, the strip, the text columns and the button centres
// follow from the 400 by 300 frame.
TEST_F(DialogueWindow, OpeningSetsTheFrameStripAndButtons) {
  // Re-titling without a window changes nothing.
  build_dialogue_window(wi_, 7, 70, 7, 70, 0, 99, 0, 99, "TP", 2, 0);
  EXPECT_EQ(wi_.dialogue_box.window.requested_width, 0);
  EXPECT_EQ(wi_.dialogue_box.window.x1, 0.0f);

  open_dialogue();
  const dialogue_window_state& w = wi_.dialogue_box.window;
  EXPECT_EQ(w.requested_width, 400);
  EXPECT_EQ(w.requested_height, 300);
  EXPECT_EQ(w.window_width, 400);
  // The real window has the requested 400 pixels, so one dialogue unit is one pixel and the scale
  // is 1.
  EXPECT_FLOAT_EQ(w.sx, 1.0f);
  EXPECT_FLOAT_EQ(w.x1, 397.5f);
  EXPECT_FLOAT_EQ(w.yb, 1.5f + 3 * 16 + 3);
  // 393 units hold 49 whole columns of 8; one is given up, which leaves 48.
  EXPECT_EQ(wi_.dialogue_box.tables.cols, 393 / 8 - 1);
  // QUIT is placed from the left edge and EXEC/QUIT from the right: 1.5 + 39.3 = 40.8 and 397.5 -
  // 78.6 = 318.9.
  EXPECT_FLOAT_EQ(w.quit_centre_x, 1.5f + 0.1f * 393);
  EXPECT_FLOAT_EQ(w.exec_quit_centre_x, 397.5f - 0.2f * 393);
  EXPECT_FLOAT_EQ(w.button_width, 48);
  EXPECT_FLOAT_EQ(w.button_height, 32);
}

// With growing y come the button strip up to yb, the text area up to and including 276, then the
// arrow band. The side edges override this: (1, 290) is level with the arrows but outside, because
// 1 is less than x0.
TEST_F(DialogueWindow, RegionsFollowTheirTableInOrder) {
  open_dialogue();
  wi_.dialogue_box.tables.top = 280;  // the band's lower edge is 276
  // x0 1.5, x1 397.5, yb 52.5; arrows end 43 and begin 356.
  struct point_case {
    int32_t x, y, region;
  };
  const point_case cases[] = {
      {1, 100, dialogue_outside},       {398, 100, dialogue_outside},  {2, 52, dialogue_button_strip},
      {200, 53, dialogue_text_area},    {200, 276, dialogue_text_area}, {42, 277, dialogue_up_arrow},
      {43, 290, dialogue_outside},      {356, 290, dialogue_outside},  {357, 277, dialogue_down_arrow},
      {397, 10, dialogue_button_strip}, {1, 290, dialogue_outside},
  };
  for (const point_case& c : cases)
    EXPECT_EQ(dialogue_region_at(wi_, c.x, c.y), c.region) << c.x << "," << c.y;
}

// A hit needs a point strictly inside the button. QUIT spans y 11 to 43, so 11 and 43 miss and 12
// hits. EXEC/QUIT begins at 318.9 - 44 = 274.9, so 275 hits and 274 misses. The x of 80 falls
// between QUIT, which ends at 64.8, and EXEC, which begins at 95.4.
TEST_F(DialogueWindow, ButtonEdgesAreNoHitAndTheHighlightFollows) {
  open_dialogue();
  const dialogue_window_state& w = wi_.dialogue_box.window;
  // QUIT centre 40.8, EXEC 119.4, EXEC/QUIT 318.9 (88 wide); centre y 27, height 32.
  struct hit_case {
    int32_t x, y, hit;
  };
  const hit_case cases[] = {
      {41, 27, dialogue_quit_button},      {119, 27, dialogue_exec_button}, {319, 27, dialogue_exec_quit_button},
      {41, 11, 0},                         {41, 43, 0},                     {41, 12, dialogue_quit_button},
      {275, 27, dialogue_exec_quit_button}, {274, 27, 0},                   {80, 27, 0},
  };
  for (const hit_case& c : cases) {
    // Starting from -1 proves that a miss writes 0 into hit instead of leaving it alone.
    int32_t hit = -1;
    dialogue_buttons(wi_, 1, c.x, c.y, hit);
    EXPECT_EQ(hit, c.hit) << c.x << "," << c.y;
    EXPECT_EQ(w.highlighted_button, c.hit);
  }
  // The highlight of a hit is the face colour 9; the release draws it normal.
  int32_t hit = -1;
  dialogue_buttons(wi_, 1, 319, 27, hit);
  // The sample point lies inside the 88 by 32 face and must be read before the release repaints
  // it.
  const uint32_t highlighted = pixel(w.exec_quit_centre_x - 30, w.button_centre_y - 10);
  dialogue_buttons(wi_, 2, 0, 0, hit);
  EXPECT_NE(pixel(w.exec_quit_centre_x - 30, w.button_centre_y - 10), highlighted);
  EXPECT_EQ(hit, 0);
  EXPECT_EQ(w.highlighted_button, 0);
}

// A positive count moves back towards the first line, a negative one forward. The first two calls
// are refused because the offset is already 0, the next two because more_below is 0.
TEST_F(DialogueWindow, ScrollingIsRefusedAtTheEndsWithoutADrawing) {
  open_dialogue();
  fill_lines(40);
  dialogue_item_tables& t = wi_.dialogue_box.tables;
  wi_.dialogue_box.window.more_below = 0;
  // Cleared after the set-up, so that a drawing made by one of the four calls would show in the
  // count.
  wi_.registry.pending_drawing_count = 0;
  scroll_dialogue_lines(wi_, 1);   // offset 0
  scroll_dialogue_pages(wi_, 1);
  scroll_dialogue_lines(wi_, -1);  // nothing below
  scroll_dialogue_pages(wi_, -2);
  EXPECT_EQ(t.scroll_offset, 0);
  EXPECT_EQ(wi_.registry.pending_drawing_count, 0);

  // With more below, pages of ROWS - 1 lines; back up never below 0.
  wi_.dialogue_box.window.more_below = 1;
  scroll_dialogue_pages(wi_, -2);
  // A page is one line less than the visible rows, so neighbouring pages share a line.
  EXPECT_EQ(t.scroll_offset, 2 * (t.rows - 1));
  EXPECT_GT(wi_.registry.pending_drawing_count, 0);
  scroll_dialogue_lines(wi_, 1);
  EXPECT_EQ(t.scroll_offset, 2 * (t.rows - 1) - 1);
  // Five pages are more than the 2 * (ROWS - 1) - 1 lines left above, so the move is cut short at
  // 0, not refused.
  scroll_dialogue_pages(wi_, 5);
  EXPECT_EQ(t.scroll_offset, 0);

  // No scrolling while the quit question is shown.
  wi_.dialogue_box.window.more_below = 1;
  wi_.dialogue_box.window.quit_state = 1;
  scroll_dialogue_lines(wi_, -1);
  EXPECT_EQ(t.scroll_offset, 0);
}

// Red is an arrow at rest and green the pressed one. The highlighted arrow is remembered in the
// window state, which is how a repeated press can be recognised and skipped.
TEST_F(DialogueWindow, PressingTheSameArrowTwiceDrawsNothingTheSecondTime) {
  open_dialogue();
  dialogue_window_state& w = wi_.dialogue_box.window;
  draw_scroll_arrows(wi_, ' ');
  const float ytop = w.y1 - w.by / 2;
  const float up_x = w.x0 + w.bx / 2 + 2.5f * w.cw;
  const float up_y = ytop - 3;
  EXPECT_EQ(pixel(up_x, up_y), 0xff0000u);
  press_scroll_arrow(wi_, platform::window::event::pointer_x, 'u');
  EXPECT_EQ(w.highlighted_arrow, 'u');
  EXPECT_EQ(pixel(up_x, up_y), 0x00ff00u);
  // The first press draws, so the count is cleared before the second is measured.
  wi_.registry.pending_drawing_count = 0;
  press_scroll_arrow(wi_, platform::window::event::pointer_x, 'u');
  EXPECT_EQ(wi_.registry.pending_drawing_count, 0);
  EXPECT_EQ(w.highlighted_arrow, 'u');
  // Moving to the other arrow swaps the colours; a blank clears both.
  press_scroll_arrow(wi_, platform::window::event::pointer_x, 'd');
  EXPECT_EQ(pixel(up_x, up_y), 0xff0000u);
  press_scroll_arrow(wi_, platform::window::event::pointer_x, ' ');
  EXPECT_EQ(w.highlighted_arrow, ' ');
}

// With value 0 the event withdraws the quit question but keeps the old scale, although the window
// is already 800 wide. With the window's handle as value the same event measures it.
TEST_F(DialogueWindow, ExposeMeasuresTheWindowOnlyWithANonZeroValue) {
  open_dialogue();
  fill_lines(5);
  const dialogue_window_state& w = wi_.dialogue_box.window;
  // The resize call takes no window argument, so the dialogue window has to be selected first.
  ASSERT_NE(select_dialogue_window(wi_), 0);
  platform::window::move_resize_window(100, 100, 900, 400);  // twice as wide
  int32_t code = platform::window::event::expose;
  int16_t value = 0;
  int32_t x = 0, y = 0;
  wi_.dialogue_box.window.quit_state = 1;
  EXPECT_EQ(run_dialogue(wi_, code, value, x, y), 0);
  EXPECT_EQ(w.quit_state, 0);
  EXPECT_FLOAT_EQ(w.sx, 1.0f);
  EXPECT_EQ(wi_.dialogue_box.tables.cols, 48);

  value = static_cast<int16_t>(get_window_handle(wi_.registry, 4));
  EXPECT_EQ(run_dialogue(wi_, code, value, x, y), 0);
  EXPECT_EQ(w.window_width, 800);
  // 400 units over 800 pixels give 0.5. Horizontal sizes shrink with it, a character from 8 units
  // to 4, while the unchanged height keeps sy at 1.
  EXPECT_FLOAT_EQ(w.sx, 0.5f);
  EXPECT_FLOAT_EQ(w.sy, 1.0f);
  EXPECT_FLOAT_EQ(w.cw, 4.0f);
  EXPECT_FLOAT_EQ(w.bx, 1.5f);
  EXPECT_FLOAT_EQ(w.bevel_width, 3.0f);
  EXPECT_FLOAT_EQ(w.bevel_width_x, 1.5f);
  EXPECT_FLOAT_EQ(w.x1, 397.5f);  // the frame keeps its dialogue-unit corners
  // Columns of 4 units fit 98 times, and one is given up as before, so the count is 97 and not
  // twice 48.
  EXPECT_EQ(wi_.dialogue_box.tables.cols, 97);
  // The frame's right edge lands on the real window's right edge (blue).
  EXPECT_EQ(pixel(397.5f, 150), 0x0000ffu);
}

TEST_F(DialogueWindow, PointerTargetsAreScreenPointsOfTheButtons) {
  open_dialogue();
  const dialogue_window_state& w = wi_.dialogue_box.window;
  point_at_dialogue_button(wi_, 'e');
  EXPECT_EQ(wi_.dialogue_box.pointer_target_x, w.origin_x + static_cast<int32_t>(w.exec_quit_centre_x));
  EXPECT_EQ(wi_.dialogue_box.pointer_target_y, w.origin_y + 27);
  point_at_dialogue_button(wi_, 'Y');
  const float ty = (w.yb + w.y1) / 2 - 2.25f * w.ch - w.by + 12;
  EXPECT_EQ(wi_.dialogue_box.pointer_target_y, w.origin_y + static_cast<int32_t>(ty));
  // No target belongs to 'x', so the height set by 'Y' stays.
  point_at_dialogue_button(wi_, 'x');
  EXPECT_EQ(wi_.dialogue_box.pointer_target_y, w.origin_y + static_cast<int32_t>(ty));
}

}  // namespace
}  // namespace hf::ui
