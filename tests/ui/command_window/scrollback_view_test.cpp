#include "ui/command_window/scrollback_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hf::ui {
namespace {

// A transcript of lines laid out in 8 x 16 cells, 60 columns wide, with a
// view of page rows; no window: only the bookkeeping runs.
struct transcript {
  window_interface wi;
  explicit transcript(int32_t page) {
    console_text_ring& r = wi.console;
    r.windows_enabled = true;
    r.text_cell_width = 8;
    r.line_height = 16;
    r.char_descent = 1;
    r.console_right = 8 * 63;
    reset_console_text_ring(r);
    wi.command.border_y = 3;
    wi.command.full_bottom = 0;
    wi.command.text_top = static_cast<float>(16 * (page + 1) + 3 + 2);
  }
  void add(const std::string& line) { console_append_text(wi.console, line); }
};

TEST(ScrollbackView, PagesStepByThePage) {
  transcript t(20);
  for (int k = 1; k <= 100; ++k) t.add("line " + std::to_string(k));
  window_interface& wi = t.wi;
  scroll_back_pages(wi, 1);  // from the input layout: only the switch
  EXPECT_EQ(wi.command.scrollback_mode, 1);
  EXPECT_EQ(wi.command.scrollback_offset, 0);
  EXPECT_EQ(wi.command.scrollback_page, 20);
  EXPECT_EQ(scrollback_rows(wi).back(), "line 100");
  scroll_back_pages(wi, 1);
  EXPECT_EQ(wi.command.scrollback_offset, 20);
  EXPECT_EQ(scrollback_rows(wi).back(), "line 80");
  scroll_back_pages(wi, 1);
  EXPECT_EQ(wi.command.scrollback_offset, 40);
  EXPECT_EQ(scrollback_rows(wi).front(), "line 41");
  scroll_back_lines(wi, -30);
  EXPECT_EQ(wi.command.scrollback_offset, 10);
  scroll_back_pages(wi, -1);
  EXPECT_EQ(wi.command.scrollback_offset, 0);
  scroll_back_lines(wi, -1);
  EXPECT_EQ(wi.command.scrollback_offset, 0);
  EXPECT_EQ(scrollback_rows(wi).back(), "line 100");
}

TEST(ScrollbackView, TheOldestLineIsMarked) {
  transcript t(6);
  t.add("one");
  t.add("two");
  t.add("three");
  scroll_back_pages(t.wi, 1);
  scroll_back_pages(t.wi, 1);
  EXPECT_EQ(scrollback_rows(t.wi), (std::vector<std::string>{"", "", "", "", "-----", "one"}));
  scroll_back_pages(t.wi, -1);
  EXPECT_EQ(scrollback_rows(t.wi), (std::vector<std::string>{"", "", "-----", "one", "two", "three"}));
}

TEST(ScrollbackView, WrappedLinesAndOverwrittenTextStopTheWalk) {
  transcript t(4);
  // 60 columns in a first row, 59 in a continuation: 130 characters take three rows.
  t.add(std::string(130, 'a'));
  t.add("short");
  scroll_back_pages(t.wi, 1);
  scroll_back_lines(t.wi, 1);
  EXPECT_EQ(scrollback_rows(t.wi),
            (std::vector<std::string>{"-----", std::string(60, 'a'), std::string(59, 'a'), std::string(11, 'a')}));
  // 100 lines of 1,000 characters: only the newest 80 are whole in the ring.
  for (int k = 0; k < 100; ++k) t.add(std::string(1000, static_cast<char>('A' + k % 26)));
  scroll_back_lines(t.wi, 100'000);
  const std::vector<std::string> rows = scrollback_rows(t.wi);
  EXPECT_EQ(rows[static_cast<std::size_t>(rows.size() - 2)], "-----");
  EXPECT_EQ(rows.back(), std::string(60, static_cast<char>('A' + 20 % 26)));
}

}  // namespace
}  // namespace hf::ui
