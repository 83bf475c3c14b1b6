// The scroll strip and the scroll-back view under scripted mouse input: the
// arrows highlighted and repeating while a button is held, the slider drag,
// a selection in the view copied to the clipboard, and input that ends while
// a button is still down.
#include "ui/command_window/scroll_strip.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "command_window_fixture.h"
#include "platform/display/core_access.h"
#include "platform/display/input_script.h"
#include "platform/window/window_record.h"
#include "ui/command_window/command_window_layout.h"
#include "ui/command_window/console_selection.h"
#include "ui/command_window/scrollback_view.h"

namespace hf::ui {
namespace {

namespace script = platform::display::script;
namespace display = platform::display;

constexpr uint32_t red = 0xff0000u, green = 0x00ff00u, white = 0xffffffu, black = 0u;

class ScrollStrip : public test_support::CommandWindow {
 protected:
  void SetUp() override {
    CommandWindow::SetUp();
    wi_.services.sleep_microseconds = [this](int32_t us) {
      sleeps_.push_back(us);
      if (on_sleep_) on_sleep_(static_cast<int>(sleeps_.size()));
    };
  }

  // count lines " block>cmd K" (a prompt and its text), then an open prompt;
  // the window shows output in the scroll-back layout.
  void fill(int count) {
    console_text_ring& r = wi_.console;
    for (int k = 1; k <= count; ++k) {
      console_write_prompt(r, " block>");
      console_write_line(r, "cmd " + std::to_string(k), 0, 1);
    }
    console_write_prompt(r, " merge>");
    wi_.command.source = line_source::none;
    set_output_state(wi_.notifications, 1);
    run_reader();
    ASSERT_EQ(wi_.command.scrollback_mode, 1);
  }

  // Screen position of a point in the command window's units.
  static int screen_x(const window_interface& wi, float x) {
    return wi.registry.placement[1].origin_x + static_cast<int>(x);
  }
  static int screen_y(const window_interface& wi, float y) {
    return test_support::screen_height - 1 - (wi.registry.placement[1].origin_y + static_cast<int>(y));
  }
  void move_to(float x, float y) { script::move_pointer(screen_x(wi_, x), screen_y(wi_, y)); }

  // The centre of an arrow cell and of the slider at a share of its height.
  std::pair<float, float> arrow(int32_t code) const {
    const command_line_state& st = wi_.command;
    const float quarter = (st.text_right - st.strip_left) / 4;
    return {code == page_back_part ? st.strip_left + quarter : st.text_right - quarter,
            (st.strip_middle + st.text_top) / 2};
  }
  std::pair<float, float> slider(float share) const {
    const command_line_state& st = wi_.command;
    const float foot = st.full_bottom + st.border_y / 2;
    return {(st.strip_left + st.text_right) / 2, foot + share * (st.strip_middle - foot)};
  }

  uint32_t pixel(float x, float y) {
    const int32_t id = wi_.registry.kind_window_id[1];
    const auto handle = platform::window::windows().table[static_cast<std::size_t>(id)].handle;
    const display::raster* r = display::internal::client_raster(handle);
    if (r == nullptr) return 0xdeadbeef;
    return r->pixel(static_cast<int>(x), r->height() - 1 - static_cast<int>(y));
  }

  void run_reader() { (void)next_line(" merge>"); }

  std::vector<int32_t> sleeps_;
  std::function<void(int)> on_sleep_;
};

TEST_F(ScrollStrip, ArrowsHighlightWhilePressedAndRepeatWhileHeld) {
  fill(200);
  const int32_t page = wi_.command.scrollback_page;
  ASSERT_GT(page, 5);
  const auto [bx, by] = arrow(page_back_part);
  EXPECT_EQ(pixel(bx, by), red);
  // Held for three pauses: the pointer jitters on the arrow, then the release.
  std::vector<uint32_t> colour_while_held;
  on_sleep_ = [&](int tick) {
    colour_while_held.push_back(pixel(bx, by));
    if (tick < 3)
      move_to(bx + static_cast<float>(tick % 2), by);
    else
      script::release_button(1);
  };
  move_to(bx, by);
  script::press_button(1);
  run_reader();
  EXPECT_EQ(sleeps_, (std::vector<int32_t>{200'000, 200'000, 200'000}));
  EXPECT_EQ(colour_while_held, (std::vector<uint32_t>{green, green, green}));
  EXPECT_EQ(wi_.command.scrollback_offset, 3 * page);  // at once, then after two pauses
  EXPECT_EQ(scrollback_rows(wi_).back(), " block>cmd " + std::to_string(200 - 3 * page));

  // The middle button steps single lines, every 0.1 s; leaving the arrow
  // draws it normal again.
  sleeps_.clear();
  const auto [fx, fy] = arrow(page_forward_part);
  on_sleep_ = [&](int tick) {
    if (tick < 2)
      move_to(fx + static_cast<float>(tick % 2), fy);
    else
      script::release_button(2);
  };
  move_to(fx, fy);
  script::press_button(2);
  run_reader();
  EXPECT_EQ(sleeps_, (std::vector<int32_t>{100'000, 100'000}));
  EXPECT_EQ(wi_.command.scrollback_offset, 3 * page - 2);
  EXPECT_EQ(pixel(bx, by), red);
  EXPECT_EQ(pixel(fx, fy), green);
  move_to(40, 40);
  run_reader();
  EXPECT_EQ(pixel(fx, fy), red);
  EXPECT_EQ(wi_.command.hovered_part, 13);  // the view
}

TEST_F(ScrollStrip, ARepeatWhoseInputEndsStopsAsAtTheRelease) {
  fill(100);
  const auto [bx, by] = arrow(page_back_part);
  move_to(bx, by);
  script::press_button(1);  // and never released
  run_reader();
  EXPECT_EQ(sleeps_.size(), 1u);
  EXPECT_EQ(wi_.command.scrollback_offset, wi_.command.scrollback_page);
}

TEST_F(ScrollStrip, TheSliderPicksRowsOfTheBlockAndStepsBlocksBeyondIt) {
  fill(300);
  const command_line_state& st = wi_.command;
  const float foot = st.full_bottom + st.border_y / 2;
  // The row within the block that the slider gives at a share of its height.
  const auto row_at = [&](float share) {
    const float y = static_cast<float>(static_cast<int>(slider(share).second));
    return static_cast<int32_t>(50 * (y - foot) / (st.strip_middle - foot));
  };
  const float sx = slider(0).first;
  move_to(sx, slider(0.1f).second);
  run_reader();
  EXPECT_EQ(st.hovered_part, slider_part);
  EXPECT_EQ(pixel(st.strip_left + wi_.console.text_cell_width + 1, slider(0.8f).second), white);  // the track
  // The slider's top: the block's last row.
  script::press_button(1);
  move_to(sx, slider(0.995f).second);
  script::release_button(1);
  run_reader();
  EXPECT_EQ(st.scrollback_offset, 49);
  EXPECT_TRUE(scrollback_view_shown(wi_));
  EXPECT_FALSE(st.button_1_held);
  // Above the slider: the next block. Queued motion collapses to the
  // newest, so a key (dropped by the drag) keeps the motions apart, as time
  // does for a user.
  const auto pause = [] { script::press_key('A'); };
  script::press_button(1);
  move_to(sx, slider(0.3f).second);
  pause();
  move_to(sx, st.strip_middle + 4);
  pause();
  move_to(sx, slider(0.5f).second);
  script::release_button(1);
  run_reader();
  EXPECT_EQ(st.scrollback_offset, 50 + row_at(0.5f));
  // Motion without the button moves nothing.
  move_to(sx, slider(0.2f).second);
  run_reader();
  EXPECT_EQ(st.scrollback_offset, 50 + row_at(0.5f));
  // Below the slider: back one block, then at block 0 to the end. The input
  // ends with the button still down: the drag ends there.
  script::press_button(1);
  move_to(sx, slider(0.3f).second);
  pause();
  move_to(sx, st.full_bottom);
  pause();
  move_to(sx, slider(0.3f).second);
  pause();
  move_to(sx, st.full_bottom);
  run_reader();
  EXPECT_EQ(st.scrollback_offset, 0);
  EXPECT_FALSE(scrollback_view_shown(wi_));
  EXPECT_EQ(st.scrollback_mode, 1);
}

TEST_F(ScrollStrip, ASelectionInTheViewIsCopiedWithoutPrompts) {
  fill(120);
  const auto [bx, by] = arrow(page_back_part);
  move_to(bx, by);
  script::press_button(1);
  script::release_button(1);
  run_reader();
  ASSERT_TRUE(scrollback_view_shown(wi_));
  // Rows 3 and 4 of the view: from column 2 of the first (inside its
  // prompt " block>") to column 8 of the second (after "cmd ").
  const std::vector<scrollback_row> rows = scrollback_view_rows(wi_);
  ASSERT_GT(rows.size(), 4u);
  const int32_t first_line = rows[2].line;
  const console_text_ring& r = wi_.console;
  const float top = scrollback_view_top(wi_);
  const auto cell = [&](int row, int column) {
    return std::make_pair(r.console_origin_x + (2.5f + static_cast<float>(column)) * r.text_cell_width,
                          top - (static_cast<float>(row) - 0.5f) * r.line_height);
  };
  const auto [x1, y1] = cell(3, 2);
  const auto [x2, y2] = cell(4, 8);
  const auto [x3, y3] = cell(4, 10);
  move_to(x1, y1);
  script::press_button(1);
  move_to(x3, y3);
  move_to(x2, y2);  // back over the end
  script::release_button(1);
  run_reader();
  const std::string second = "cmd " + std::to_string(first_line + 1);
  ASSERT_TRUE(display::open_clipboard(0));
  const std::optional<std::string> text = display::get_clipboard_text();
  display::close_clipboard();
  ASSERT_TRUE(text.has_value());
  const std::string first = "cmd " + std::to_string(first_line);
  EXPECT_TRUE(*text == first + "\r\n" + second.substr(0, 2) || *text == first + "\n" + second.substr(0, 2)) << *text;
  // Drawn selected: a cell of the first line's text, and no prompt cell
  // (sampled near the cells' tops, above the characters).
  const auto cell_top = [&](int row, int column) {
    return pixel(cell(row, column).first, top - static_cast<float>(row - 1) * r.line_height - 2.5f);
  };
  EXPECT_EQ(cell_top(3, 8), white);
  EXPECT_EQ(cell_top(4, 8), white);
  EXPECT_EQ(cell_top(4, 9), black);
  EXPECT_EQ(cell_top(3, 1), black);
  EXPECT_EQ(wi_.command.ordered_selection[2], 0);  // copied once
  // A click without motion copies nothing and clears the drawn selection.
  move_to(x1, y1);
  script::press_button(1);
  script::release_button(1);
  run_reader();
  EXPECT_EQ(wi_.command.console_selection[1], wi_.command.console_selection[3]);
  EXPECT_EQ(cell_top(3, 8), black);
}


TEST_F(ScrollStrip, HighlightsBelongToTheLayoutThatShowsTheirPart) {
  const command_line_state& st = wi_.command;
  const float cx = (st.strip_inner_left + st.strip_inner_right) / 2;
  const float input_arrow_y = st.strip_middle;
  // The input layout: only the strip button highlights.
  highlight_scroll_part(wi_, page_back_part, 0);
  EXPECT_FALSE(is_scroll_part_highlighted(wi_, page_back_part));
  highlight_scroll_part(wi_, strip_button_part, 0);
  EXPECT_TRUE(is_scroll_part_highlighted(wi_, strip_button_part));
  EXPECT_EQ(pixel(cx, input_arrow_y), green);
  highlight_scroll_part(wi_, strip_button_part, 1);
  EXPECT_EQ(pixel(cx, input_arrow_y), red);
  highlight_scroll_part(wi_, strip_button_part, 0);
  // The scroll-back layout forgets the strip button's state; its slider
  // highlights white under the thumb, and mode 0 forgets it again.
  fill(60);
  EXPECT_FALSE(is_scroll_part_highlighted(wi_, strip_button_part));
  const float track_x = st.strip_left + wi_.console.text_cell_width + 1;
  const float track_y = slider(0.7f).second;
  EXPECT_NE(pixel(track_x, track_y), white);
  highlight_scroll_part(wi_, slider_part, 0);
  EXPECT_EQ(pixel(track_x, track_y), white);
  highlight_scroll_part(wi_, strip_button_part, 0);
  EXPECT_FALSE(is_scroll_part_highlighted(wi_, strip_button_part));
  reset_scroll_highlights(wi_, 0);
  EXPECT_FALSE(is_scroll_part_highlighted(wi_, slider_part));
  // Enter on an empty line brings the input layout back: one red arrow in
  // the middle of the strip again.
  script::type_text("\r");
  run_reader();
  EXPECT_EQ(st.scrollback_mode, 0);
  EXPECT_EQ(pixel(cx, input_arrow_y), red);
  EXPECT_EQ(pixel(arrow(page_back_part).first, arrow(page_back_part).second), 0x4d4d4du);  // the strip's grey
}

}  // namespace
}  // namespace hf::ui
