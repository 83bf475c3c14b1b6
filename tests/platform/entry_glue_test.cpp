/*
 * Checks fixed stub answers, character widths taken from the current window record, and cursor
 * switching. The cursor tests share a fixture that opens the display, clears the window and cursor
 * state, and stores the standard arrow as the program's arrow. Cursors are then set and read back
 * through the display, so the checks compare handles and not pictures.
 */
#include "platform/entry_glue.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/display/display.h"
#include "platform/window/window_record.h"

namespace hf::platform {
namespace {

TEST(EntryGlue, FixedAnswers) {
  EXPECT_EQ(file_open_stub("surface.stl", 0, 1), -1);
  EXPECT_EQ(file_close_stub(), -1);
  char buffer[4] = {'a', 'b', 'c', 'd'};
  // Starts at 77 so that the zero below must have been written by the call. The return value is
  // the address of this variable, not a number of bytes.
  int count_read = 77;
  EXPECT_EQ(file_read_stub(3, buffer, 4, count_read), reinterpret_cast<std::intptr_t>(&count_read));
  EXPECT_EQ(count_read, 0);
  EXPECT_EQ(std::string(buffer, 4), "abcd");  // nothing read into it

  std::string date;
  EXPECT_EQ(date_text(date), 25);
  ASSERT_EQ(date.size(), 25u);
  EXPECT_EQ(date.back(), '\n');
}

TEST(EntryGlue, CharWidthReadsTheCurrentWindowsWidths) {
  window::reset_window_state();
  window::window_record& record = window::windows().table[2];
  record.number = 2;
  record.char_widths.fill(9);
  // One width differs from the fill, so a lookup that ignored the character would fail one of the
  // two checks.
  record.char_widths[' '] = 5;
  window::windows().current = &record;
  EXPECT_EQ(char_width(' '), 5);
  EXPECT_EQ(char_width('W'), 9);
  window::reset_window_state();
  EXPECT_EQ(char_width(' '), 0);  // no current window
}

class Cursors : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(display::open_display({}));
    window::reset_window_state();
    reset_cursor_state();
    arrow_ = display::load_cursor(display::standard_arrow_cursor);
    window::windows().arrow_cursor = arrow_;
  }
  void TearDown() override {
    reset_cursor_state();
    window::reset_window_state();
  }
  display::cursor_handle arrow_ = 0;
};

TEST_F(Cursors, WaitCursorLoadsOnlyForFlagZero) {
  EXPECT_EQ(load_cursor_104(1), 0u);
  EXPECT_EQ(load_cursor_104(-1), 0u);
  const display::cursor_handle wait = load_cursor_104(0);
  EXPECT_EQ(wait, display::load_cursor(wait_cursor_resource));
  EXPECT_NE(wait, 0u);
  set_cursor(wait);
  EXPECT_EQ(display::get_cursor(), wait);
}

TEST_F(Cursors, ZeroAndArrowShowTheProgramArrowAfterTheBusyCursor) {
  show_busy_cursor();
  const display::cursor_handle busy = display::get_cursor();
  EXPECT_EQ(busy, display::load_cursor(busy_cursor_resource));
  // Without this, the later return to the arrow would also pass if the busy cursor had never
  // replaced it.
  EXPECT_NE(busy, arrow_);
  set_cursor(0);
  EXPECT_EQ(display::get_cursor(), arrow_);

  show_busy_cursor();  // the handle loaded at the first call serves again
  EXPECT_EQ(display::get_cursor(), busy);
  show_arrow_cursor();
  EXPECT_EQ(display::get_cursor(), arrow_);
}

TEST_F(Cursors, ArrowWithoutAStoredOneIsTheStandardArrow) {
  // Clears what SetUp stored, so the arrow can only come from the fallback.
  window::windows().arrow_cursor = 0;
  show_busy_cursor();
  show_arrow_cursor();
  EXPECT_EQ(display::get_cursor(), arrow_);
  EXPECT_NE(arrow_, 0u);
}

}  // namespace
}  // namespace hf::platform
