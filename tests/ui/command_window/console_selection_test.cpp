#include "ui/command_window/console_selection.h"

#include <gtest/gtest.h>

#include "command_window_fixture.h"

namespace hf::ui {
namespace {

class ConsoleSelection : public test_support::CommandWindow {
 protected:
  void SetUp() override {
    CommandWindow::SetUp();
    console_text_ring& r = wi_.console;
    console_write_prompt(r, " block>");
    console_write_line(r, "merge tolerance", 0, 1);
    console_write_line(r, "second line of text", 1, 1);
    console_write_prompt(r, " merge>");
    console_write_line(r, "end", 0, -1);
  }
  // The centre of the cell of column c (0 = first after the margin) of row.
  std::pair<float, float> cell(int32_t row, int32_t c) const {
    const console_text_ring& r = wi_.console;
    const float y_top = r.console_origin_y + r.console_area_height - r.console_half_slack;
    return {r.console_origin_x + r.console_first_left + (static_cast<float>(c) + 0.5f) * r.text_cell_width,
            y_top - (static_cast<float>(row) - 0.5f) * r.line_height};
  }
  std::pair<int32_t, int32_t> point(int32_t row, int32_t c) const {
    const auto [x, y] = cell(row, c);
    int32_t line = 0, position = 0;
    live_point_to_text(wi_, x, y, line, position);
    return {line, position};
  }
};

TEST_F(ConsoleSelection, PointerMapsToLinesAndPositions) {
  const console_text_ring& r = wi_.console;
  ASSERT_EQ(r.console_line_count, 3);
  ASSERT_EQ(r.console_row, 3);
  // Row 1 is line 1: " block>merge tolerance".
  EXPECT_EQ(point(1, 0), std::make_pair(1, 1));
  EXPECT_EQ(point(1, 7), std::make_pair(1, 8));
  EXPECT_EQ(point(1, 70), std::make_pair(1, 1 + 22 - 1));  // past the end: the last character
  EXPECT_EQ(point(3, 8), std::make_pair(3, console_line_start(r) + 8));
  // Below the current row: limited to it.
  EXPECT_EQ(point(30, 0).first, 3);
}

TEST_F(ConsoleSelection, TwoLinesCopyWithoutPromptsAndAPressAloneCopiesNothing) {
  // From inside line 1's prompt to column 5 of line 2.
  const auto [l1, p1] = point(1, 2);
  const auto [l2, p2] = point(2, 5);
  clear_console_selection(wi_, l2, p2);  // anchor at the later end
  extend_live_selection(wi_, l1, p1);
  end_console_selection(wi_);
  EXPECT_EQ(wi_.command.ordered_selection, (std::array<int32_t, 4>{l1, p1, l2, p2}));
  EXPECT_EQ(console_selection_text(wi_), "merge tolerance\nsecond");
  copy_console_selection(wi_);
  EXPECT_EQ(wi_.command.ordered_selection[2], 0);
  EXPECT_EQ(console_selection_text(wi_), "");
  // Dragging back over the anchor and forward again keeps the ends.
  clear_console_selection(wi_, l1, p1 + 11);
  extend_live_selection(wi_, l1, p1 + 7);
  extend_live_selection(wi_, l1, p1 + 15);
  end_console_selection(wi_);
  EXPECT_EQ(console_selection_text(wi_), "toler");
  clear_console_selection(wi_, 0, 0);
  EXPECT_EQ(wi_.command.console_selection, (std::array<int32_t, 4>{}));
}

TEST_F(ConsoleSelection, OverwrittenLinesAreNotCopied) {
  console_text_ring& r = wi_.console;
  // 300 lines of 300 characters overwrite the ring's oldest text.
  const std::string long_line(300, 'z');
  for (int i = 0; i < 300; ++i) {
    console_new_line(r, 0);
    console_write_line(r, long_line, 1, 0);
  }
  wi_.command.ordered_selection = {1, 1, 2, r.console_line_end[2]};
  const std::string text = console_selection_text(wi_);
  EXPECT_EQ(text.find("merge"), std::string::npos);
  EXPECT_LE(text.size(), 301u);
}

}  // namespace
}  // namespace hf::ui
