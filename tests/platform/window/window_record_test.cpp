/*
 * Checks the window table without window_procedure: lookup by number and by handle, the current
 * window, the conversions between rows counted down and up, and the placement read back from the
 * display. Tests fill slots by hand and compare what the functions return or write into the
 * record. The table is shared, so the fixture resets it before and after a test.
 */
#include "platform/window/window_record.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/display/display.h"

namespace hf::platform::window {
namespace {

// Leaves every message to the default handling, so the display can move and show a window without
// a record in the table changing.
std::intptr_t plain_procedure(display::window_handle w, std::uint32_t message,
                              std::uintptr_t wparam, std::intptr_t lparam) {
  return display::def_window_proc(w, message, wparam, lparam);
}

class WindowRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(display::open_display({}));
    reset_window_state();
    // Lookup by handle copies this value into slot 0, so it has to start at zero.
    windows().main_window = 0;
  }
  void TearDown() override {
    reset_window_state();
    display::close_display();
  }
};

// The search starts at the number asked for and goes upwards to the first slot in use: 5 finds
// slot 7, 8 finds slot 9, and 10 finds nothing because no later slot is taken. Zero and negative
// numbers give slot 0.
TEST_F(WindowRecords, FindByNumberTakesFirstSlotInUse) {
  window_state& s = windows();
  s.table[7].number = 7;
  s.table[9].number = 9;
  const struct {
    int asked;
    window_record* found;
  } cases[] = {
      {0, &s.table[0]},  {-4, &s.table[0]}, {5, &s.table[7]}, {7, &s.table[7]},
      {8, &s.table[9]},  {10, nullptr},     {49, nullptr},    {50, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(find_window_record(c.asked), c.found);
  }
}

TEST_F(WindowRecords, FindByHandleFillsMainHandleAndNeverMatchesFreeSlots) {
  window_state& s = windows();
  s.main_window = 0x40;
  s.table[3].number = 3;
  s.table[3].handle = 0x80;

  EXPECT_EQ(find_window_by_handle(0x80), &s.table[3]);
  EXPECT_EQ(s.table[0].handle, 0x40u);  // taken from the main window on the way
  EXPECT_EQ(find_window_by_handle(0x40), &s.table[0]);
  EXPECT_EQ(find_window_by_handle(0x99), nullptr);
  // Free slots hold a zero handle, so a plain comparison would match one of them here.
  EXPECT_EQ(find_window_by_handle(0), nullptr);
}

TEST_F(WindowRecords, CurrentWindowIsNoneUntilSelected) {
  EXPECT_EQ(get_current_window_number(), 0);
  EXPECT_EQ(get_current_window_record(), nullptr);
  windows().table[4].number = 4;
  windows().current = &windows().table[4];
  EXPECT_EQ(get_current_window_number(), 4);
  // The current pointer refers to a slot in the table, so a reset has to drop it along with the
  // slot's contents.
  reset_window_state();
  EXPECT_EQ(get_current_window_record(), nullptr);
  EXPECT_EQ(windows().table[4].number, 0);
  EXPECT_EQ(windows().table[4].pending_expose, no_event_node);
}

// With a main height of 768, a window 50 high whose bottom is at 20 has its top row at 767 - (20 +
// 49) = 698.
TEST_F(WindowRecords, BottomAndTopEdgesConvertBothWays) {
  windows().table[0].height = 768;
  window_record& r = windows().table[2];
  r.number = 2;
  r.y_bottom = 20;
  r.height = 50;
  set_top_from_bottom(r);
  EXPECT_EQ(r.y_top, 698);
  // Cleared first, so that the 20 below is computed and not left over.
  r.y_bottom = 0;
  set_bottom_from_top(r);
  EXPECT_EQ(r.y_bottom, 20);
}

TEST_F(WindowRecords, ClientPointsBecomeUpwardScreenPoints) {
  windows().table[0].height = 768;
  window_record& r = windows().table[2];
  r.number = 2;
  r.x = 100;
  r.y_top = 200;

  int x = 5, y = 10;
  window_point_to_screen(windows().table[0], x, y);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 757);

  x = 5;
  y = 10;
  // Row 10 of a window whose top is at 200 is row 210 of the main window, and the flip comes last:
  // 767 - 210 = 557.
  window_point_to_screen(r, x, y);
  EXPECT_EQ(x, 105);
  EXPECT_EQ(y, 767 - 210);
}

TEST_F(WindowRecords, ScreenSizeComesFromTheDisplay) {
  EXPECT_EQ(get_screen_width(), 1280);
  EXPECT_EQ(get_screen_height(), 1024);
  display::display_options small;
  small.screen_width = 800;
  small.screen_height = 600;
  // Opened again while the first display is still open; the sizes must follow the new one and not
  // a stored value.
  ASSERT_TRUE(display::open_display(small));
  EXPECT_EQ(get_screen_width(), 800);
  EXPECT_EQ(get_screen_height(), 600);
}

TEST_F(WindowRecords, PlacementGivesClientAreaOfNormalPosition) {
  ASSERT_TRUE(display::register_window_class({"record test", 0, plain_procedure, 0, 0}));
  constexpr std::uint32_t style = display::ws::overlapped_window;
  const display::window_handle w =
      display::create_window("record test", "t", style, 50, 60, 308, 227, 0, 0);
  ASSERT_NE(w, 0u);

  window_record& r = windows().table[1];
  r.number = 1;
  r.handle = w;
  // The frame's share is measured on a sample rectangle. The left and top parts come out as
  // offsets from 0, while width and height are what is left after taking off the sample's own 199.
  display::rect outer{0, 0, 199, 199};
  ASSERT_TRUE(display::adjust_window_rect(outer, style, false));
  r.frame_left = outer.left;
  r.frame_top = outer.top;
  r.frame_width = outer.right - outer.left - 199;
  r.frame_height = outer.bottom - outer.top - 199;
  windows().current = &r;

  // The reported area must be the same in all three states: maximising or minimising changes the
  // returned state, but not the normal position. Subtracting the frame offsets turns the outer
  // corner (50, 60) into the client corner.
  const struct {
    int show;
    int state;
  } cases[] = {{display::sw::show_normal, 0},
               {display::sw::show_maximized, 1},
               {display::sw::show_minimized, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.show);
    display::show_window(w, c.show);
    int x = 0, y = 0, width = 0, height = 0;
    EXPECT_EQ(get_window_placement(x, y, width, height), c.state);
    EXPECT_EQ(x, 50 - r.frame_left);
    EXPECT_EQ(y, 60 - r.frame_top);
    EXPECT_EQ(width, 308 - r.frame_width);
    EXPECT_EQ(height, 227 - r.frame_height);
  }
}

// Two ways to fail, no current window and a handle that names no window, each give -2 and one line
// of output. The caller's variables must keep their values.
TEST_F(WindowRecords, PlacementOfMissingWindowFails) {
  int x = 1, y = 2, width = 3, height = 4;
  ::testing::internal::CaptureStdout();
  const int none = get_window_placement(x, y, width, height);
  windows().table[1].number = 1;
  windows().table[1].handle = 0x1234567;
  windows().current = &windows().table[1];
  const int stale = get_window_placement(x, y, width, height);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(none, -2);
  EXPECT_EQ(stale, -2);
  EXPECT_EQ(out, "Error: GetWindowPlacement failed\nError: GetWindowPlacement failed\n");
  EXPECT_EQ(x, 1);
  EXPECT_EQ(height, 4);
}

}  // namespace
}  // namespace hf::platform::window
