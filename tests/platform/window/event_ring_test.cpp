/*
 * Posts events into the ring with post_event and checks what read_event, test_event and
 * wait_first_expose make of them. The fixture places a main record 0 of 1024 by 768 pixels and a
 * window 3 in the shared window table, and several tests read positions, expose states and pending
 * nodes back from those records. Expected rows hold type, value, x and y in delivery order. Client
 * rows count down from the top but delivered ones count up from the bottom, hence the values
 * written as 767 minus a row. Ring, table and input script outlive a test, so SetUp resets them
 * before each one.
 */
#include "platform/window/event_ring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/input_script.h"
#include "platform/display/raster.h"
#include "ring_events.h"
#include "platform/window/window_procedure.h"

namespace hf::platform::window {
namespace {

using test_support::drain;
using test_support::ring_event;
using test_support::without_motion;

class EventRing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(display::open_display({}));
    display::script::clear();
    reset_window_state();
    reset_event_ring();
    reset_window_procedure();
    windows().main_window = 0;
    windows().table[0].height = 768;
    windows().table[0].width = 1024;
    // Window 3 covers rows 200 to 249, so under a main height of 768 its bottom row lies at 767 -
    // 249 = 518 counted from below.
    open_record(3, 100, 200, 60, 50);
  }
  void TearDown() override {
    display::script::clear();
    reset_event_ring();
    reset_window_state();
    display::close_display();
  }

  window_record& open_record(int number, int x, int y_top, int width, int height) {
    return test_support::place_record(number, x, y_top, width, height);
  }
  window_record& main() { return windows().table[0]; }
  window_record& w3() { return windows().table[3]; }
};

// The ring fills with the values 100 to 1098. Reading 100 frees one place for 5000, so the rest is
// 101 to 1098 at indexes 0 to 997 and 5000 at index 998.
TEST_F(EventRing, HoldsAtMost999Events) {
  for (int k = 0; k < event_ring_nodes; ++k) post_event(main(), event::character, 100 + k, 0, 0);
  std::int16_t value = 0;
  std::int32_t x = 0, y = 0;
  ASSERT_EQ(read_event(value, x, y), event::character);
  EXPECT_EQ(value, 100);
  post_event(main(), event::character, 5000, 0, 0);  // room again after one read

  const std::vector<ring_event> rest = drain();
  ASSERT_EQ(rest.size(), 999u);
  EXPECT_EQ(rest[997].value, 100 + 998);  // the 1,000th post was dropped
  EXPECT_EQ(rest[998].value, 5000);
}

TEST_F(EventRing, ValueIsDeliveredAsSixteenBits) {
  // Only the low 16 bits of the value survive, so 0x12345 arrives as 0x2345. The coordinates keep
  // their full value and sign.
  post_event(main(), event::window_moved, 0x12345, 7, -8);
  std::int16_t value = 0;
  std::int32_t x = 0, y = 0;
  EXPECT_EQ(read_event(value, x, y), event::window_moved);
  EXPECT_EQ(value, 0x2345);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, -8);
}

// One button: the latches set at press and release as the window procedure
// sets them, then the codes delivered for press and release.
struct latch_case {
  const char* what;
  int button;
  char at_press;  // 'c' Control, 's' Shift, 'b' both, '-' none
  char at_release;
  // Event types expected for the two posts. The delivered value tells them apart: 1 for a press, 0
  // for a release.
  std::int32_t press_code, release_code;
};
// A latch set at the press still counts at the release, so Shift gives 0x14 both times. Control
// set only before the release changes that one code: the press arrives as 1 and the release as 4,
// the same code as the right button.
constexpr latch_case latch_cases[] = {
    {"shift at press only", 1, 's', '-', 0x14, 0x14},
    {"control at release only", 1, '-', 'c', 1, 4},
    {"right button", 4, '-', '-', 4, 4},
    {"control with right", 4, 'c', 'c', 4, 4},
    {"shift with middle", 2, 's', '-', 0x15, 0x15},
    {"shift wins over control", 1, 'b', '-', 0x14, 0x14},
    {"plain left", 1, '-', '-', 1, 1},
};

// Sets the latches named by one letter for one button; '-' matches neither test and leaves them as
// they are.
void set_latches(int button, char which) {
  if (which == 'c' || which == 'b') set_button_control(button);
  if (which == 's' || which == 'b') set_button_shift(button);
}

TEST_F(EventRing, ButtonCodesFollowTheLatches) {
  for (const auto& c : latch_cases) {
    SCOPED_TRACE(c.what);
    // Each row must start without latches, or the modifiers of the row before could change its
    // press code.
    clear_button_modifiers(c.button);
    set_latches(c.button, c.at_press);
    post_event(w3(), c.button, 1, 5, 5);
    set_latches(c.button, c.at_release);
    post_event(w3(), c.button, 0, 5, 5);
    // Motion events are filtered out first, so the count of two covers just the press and the
    // release.
    const auto events = without_motion(drain());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, c.press_code);
    EXPECT_EQ(events[0].value, 1);
    EXPECT_EQ(events[1].type, c.release_code);
    EXPECT_EQ(events[1].value, 0);
  }
  // The release cleared the latches: a later plain press is plain.
  set_button_shift(1);
  // This release uses up the Shift latch set just before it, so the press that follows is
  // delivered with the bare code 1.
  post_event(w3(), 1, 0, 5, 5);
  post_event(w3(), 1, 1, 5, 5);
  const auto events = without_motion(drain());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].type, 1);
}

// The first post reports both axes, the second only x because y stayed at 557, and the third
// nothing. Each event carries the full position next to the one coordinate that is its value.
TEST_F(EventRing, MotionReportsOnlyChangedCoordinates) {
  // Window 3's client point (5, 10) is x 105, y 767 - 210 on the screen.
  post_event(w3(), event::pointer_motion, 3, 5, 10);
  post_event(w3(), event::pointer_motion, 3, 9, 10);
  post_event(w3(), event::pointer_motion, 3, 9, 10);
  // Posted to the main window, the point is already in main client coordinates: x 109 is
  // unchanged, and row 767 - 212 flips to y 212.
  post_event(main(), event::pointer_motion, 0, 109, 767 - 212);
  EXPECT_EQ(drain(), (std::vector<ring_event>{{event::pointer_x, 105, 105, 557},
                                              {event::pointer_y, 557, 105, 557},
                                              {event::pointer_x, 109, 109, 557},
                                              {event::pointer_y, 212, 109, 212}}));
}

// Leaving a window is reported as an entered event with value 0 and no position. Going from 3 to 5
// therefore gives two events, the leave first, while going to the main window gives only the one
// with value 0.
TEST_F(EventRing, PointerEnteringAnotherWindowLeavesTheFirst) {
  open_record(5, 300, 100, 40, 40);
  post_event(w3(), event::pointer_entered, 3, 1, 2);
  post_event(w3(), event::pointer_entered, 3, 1, 2);  // already there
  post_event(windows().table[5], event::pointer_entered, 5, 0, 0);
  post_event(main(), event::pointer_entered, 0, 0, 0);
  EXPECT_EQ(drain(), (std::vector<ring_event>{{event::pointer_entered, 3, 101, 767 - 202},
                                              {event::pointer_entered, 0, 0, 0},
                                              {event::pointer_entered, 5, 300, 667},
                                              {event::pointer_entered, 0, 0, 0}}));
}

// A later move overwrites the coordinates of the waiting one, so 30, 40 arrives in the place of
// the first move. The second expose and the geometry change add nothing, since an expose already
// waits.
TEST_F(EventRing, MovesAndExposesOfOneWindowMerge) {
  w3().expose_state = 0;
  post_event(w3(), event::window_moved, 3, 10, 20);
  post_event(w3(), event::expose, 3, 0, 0);
  post_event(w3(), event::window_moved, 3, 30, 40);
  post_event(w3(), event::expose, 3, 0, 0);
  post_event(w3(), event::geometry_changed, 3, 60, 50);
  EXPECT_EQ(drain(),
            (std::vector<ring_event>{{event::window_moved, 3, 30, 40}, {event::expose, 3, 0, 0}}));
  // Reading an event must reset the record's pending node; otherwise a later post would merge into
  // a node that has already been delivered.
  EXPECT_EQ(w3().pending_resize, no_event_node);
  EXPECT_EQ(w3().pending_expose, no_event_node);

  // Delivered events are no longer merged into.
  post_event(w3(), event::window_moved, 3, 50, 60);
  EXPECT_EQ(drain(), (std::vector<ring_event>{{event::window_moved, 3, 50, 60}}));
}

// Positions count from the bottom of the main window, so shrinking it by 100 rows moves the other
// windows' bottoms though they stay put on screen. Window 3 ends at row 249 and gets 667 - 249 =
// 418; window 5 ends at row 139 and gets 528.
TEST_F(EventRing, MainGeometryMovesOtherWindowsBottoms) {
  window_record& w5 = open_record(5, 300, 100, 40, 40);
  w5.expose_state = -1;  // not yet shown: no expose of its own
  main().expose_state = 0;
  post_event(w3(), event::window_moved, 3, 100, 1);  // a move of 3 already waits

  main().height = 668;
  post_event(main(), event::geometry_changed, 0, 1024, 668);
  EXPECT_EQ(w3().y_bottom, 667 - 249);
  EXPECT_EQ(w5.y_bottom, 667 - 139);
  // The waiting move of 3 is updated from 1 to 418 in place, window 5 gets a new move, and the
  // main window gets one expose.
  EXPECT_EQ(drain(), (std::vector<ring_event>{{event::window_moved, 3, 100, 418},
                                              {event::window_moved, 5, 300, 528},
                                              {event::expose, 0, 0, 0}}));
}

// An expose state of -1 means the first expose is still to come, and until then a geometry change
// queues no expose.
TEST_F(EventRing, NoExposeFromGeometryBeforeFirstExpose) {
  w3().expose_state = -1;
  post_event(w3(), event::geometry_changed, 3, 60, 50);
  EXPECT_TRUE(drain().empty());
}

// wait_first_expose takes the waiting expose for itself, but its node stays at the head of the
// ring as a cancelled one.
TEST_F(EventRing, CancelledHeadIsReportedThenSkipped) {
  post_event(w3(), event::expose, 3, 0, 0);
  w3().expose_state = -1;
  wait_first_expose(3);
  EXPECT_EQ(w3().expose_state, 0);
  EXPECT_EQ(w3().pending_expose, no_event_node);

  post_event(main(), event::character, 'q', 0, 0);
  // test_event reports the cancelled node instead of looking past it, while read_event skips it
  // and returns the next real event. Callers of test_event must expect this code as well as 0 for
  // an empty ring.
  EXPECT_EQ(test_event(), event::cancelled_head);
  std::int16_t value = 0;
  std::int32_t x = 0, y = 0;
  EXPECT_EQ(read_event(value, x, y), event::character);
  EXPECT_EQ(value, 'q');
  EXPECT_EQ(test_event(), 0);
}

TEST_F(EventRing, FirstExposeMergedIntoWaitingOneIsSwallowed) {
  // The window's paint merged into an expose that already waits, and other
  // events came after it: the wait still ends, on that expose.
  w3().expose_state = -1;
  // The state is already -1 when this expose is posted, and the character behind it means the
  // expose is no longer the newest event when the wait begins.
  post_event(w3(), event::expose, 3, 0, 0);
  post_event(main(), event::character, 'k', 0, 0);
  wait_first_expose(3);
  EXPECT_EQ(w3().expose_state, 0);
  EXPECT_EQ(test_event(), event::cancelled_head);  // no quit was needed to end it
  EXPECT_EQ(drain(), (std::vector<ring_event>{{event::character, 'k', 0, 0}}));
}

// Runs one post per row through an empty ring. An empty expected list means that the post is
// dropped, as with characters 6 and 7, unknown codes and pointer coordinates posted directly.
TEST_F(EventRing, PostsByType) {
  open_record(8, 0, 0, 10, 10);
  const struct {
    const char* what;
    window_record* record;
    std::int32_t type, value;
    std::vector<ring_event> expected;
  } cases[] = {
      {"close with a number", &w3(), event::close_requested, 8, {{0x80000, 8, 0, 0}}},
      {"close of 0 names the first window",
       &main(),
       event::close_requested,
       0,
       {{0x80000, 3, 0, 0}}},
      {"control F", &main(), event::character, 6, {}},
      {"control G", &main(), event::character, 7, {}},
      {"external read", &w3(), event::external_read, 9, {{6, 0, 0, 0}}},
      {"pasted", &w3(), event::clipboard_pasted, 0, {{7, 3, 0, 0}}},
      {"selection lost", &w3(), event::selection_lost, 0, {{9, 3, 0, 0}}},
      {"F10", &main(), event::f10, 1, {{event::f10, 1, 0, 0}}},
      {"End", &main(), event::end, 1, {{event::end, 1, 0, 0}}},
      {"x posted directly", &main(), event::pointer_x, 4, {}},
      {"y posted directly", &main(), event::pointer_y, 4, {}},
      {"unknown code", &main(), 0x5, 1, {}},
      {"between the keys", &main(), 0x80001, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The record matters as well as the value: the pasted and selection lost rows post 0, yet
    // arrive with window 3's number.
    post_event(*c.record, c.type, c.value, 0, 0);
    EXPECT_EQ(drain(), c.expected);
  }
  // With no windows left in the table, a close request of 0 finds no first window and is delivered
  // with value 0.
  reset_window_state();
  post_event(main(), event::close_requested, 0, 0, 0);
  EXPECT_EQ(drain(), (std::vector<ring_event>{{0x80000, 0, 0, 0}}));
}

// Once the quit is seen, every later call in the test answers at once: the posted 'z' is never
// delivered and the typed "a" stays in the script, so the count of pending steps does not change.
TEST_F(EventRing, QuitIsStickyAndKeepsItsCode) {
  display::script::quit(3);
  display::script::type_text("a");
  std::int16_t value = 0;
  std::int32_t x = 0, y = 0;
  EXPECT_EQ(read_event(value, x, y), event::quit_seen);
  EXPECT_EQ(quit_exit_code(), 3);
  const std::size_t steps = display::script::pending_steps();
  post_event(main(), event::character, 'z', 0, 0);
  EXPECT_EQ(test_event(), event::quit_seen);
  EXPECT_EQ(read_event(value, x, y), event::quit_seen);
  wait_first_expose(3);
  EXPECT_EQ(display::script::pending_steps(), steps);  // nothing waited for input
}

// With an empty script no input can arrive, so the headless display ends the waits as a quit with
// exit code 0 instead of blocking.
TEST_F(EventRing, EmptyHeadlessInputEndsEveryWait) {
  wait_first_expose(3);  // nothing will ever paint window 3
  std::int16_t value = 0;
  std::int32_t x = 0, y = 0;
  EXPECT_EQ(read_event(value, x, y), event::quit_seen);
  EXPECT_EQ(quit_exit_code(), 0);
}

TEST_F(EventRing, ExposeAtHeadWaitsForQueuedMessages) {
  ASSERT_TRUE(display::register_window_class(
      {"ring procedure", display::cs::own_dc, window_procedure, 0, 0}));
  const display::window_handle w =
      display::create_window("ring procedure", "3", display::ws::popup, 0, 0, 60, 50, 0, 0);
  ASSERT_NE(w, 0u);
  // The window procedure needs the handle in the record to match the move message to window 3.
  w3().handle = w;
  post_event(w3(), event::expose, 3, 0, 0);
  // This message is only queued here. read_event handles it before handing out the expose, so the
  // record has moved by then, and the resulting move event comes after. The bottom row is 70 + 50
  // - 1 = 119.
  ASSERT_TRUE(display::post_message(w, display::msg::move, 0, display::make_lparam(40, 70)));

  std::int16_t value = 0;
  std::int32_t x = 0, y = 0;
  EXPECT_EQ(read_event(value, x, y), event::expose);
  EXPECT_EQ(w3().x, 40);  // the move was handled before the expose came out
  EXPECT_EQ(drain(), (std::vector<ring_event>{{event::window_moved, 3, 40, 767 - 119}}));
}

TEST_F(EventRing, MainExposeClearsMainWindowToBackground) {
  ASSERT_TRUE(
      display::register_window_class({"ring main", display::cs::own_dc, window_procedure, 0, 0}));
  const display::window_handle w =
      display::create_window("ring main", "main", display::ws::popup, 0, 0, 6, 4, 0, 0);
  ASSERT_NE(w, 0u);
  main().handle = w;
  main().width = 6;
  main().height = 4;
  main().dc = display::get_dc(w);
  main().background_brush = display::create_solid_brush(0xFF0000);  // blue
  // Paints only the top left 3 by 2 pixels, so the picture taken before the expose has both
  // painted and untouched pixels to be cleared.
  display::fill_rect(main().dc, {0, 0, 3, 2},
                     display::get_stock_object(display::stock::white_brush));

  // The legend gives blue as 0x0000FF, whereas the brush colour above has blue in its high byte.
  const std::vector<std::pair<char, std::uint32_t>> legend{{'b', 0x0000FF}};
  ASSERT_EQ(display::raster_to_text(*display::window_raster(w), legend),
            (std::vector<std::string>{"###...", "###...", "......", "......"}));

  post_event(main(), event::expose, 0, 0, 0);
  std::int16_t value = 0;
  std::int32_t x = 0, y = 0;
  EXPECT_EQ(read_event(value, x, y), event::expose);
  EXPECT_EQ(display::raster_to_text(*display::window_raster(w), legend),
            (std::vector<std::string>{"bbbbbb", "bbbbbb", "bbbbbb", "bbbbbb"}));
}

// The cursor is set in screen coordinates but read back relative to the main client area, with y
// counted up from its bottom row, 299.
TEST_F(EventRing, PointerValueIsRelativeToMainClientArea) {
  ASSERT_TRUE(display::register_window_class(
      {"ring test", 0,
       [](display::window_handle w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp) {
         return display::def_window_proc(w, m, wp, lp);
       },
       0, 0}));
  constexpr std::uint32_t style = display::ws::overlapped_window;
  const display::window_handle w =
      display::create_window("ring test", "main", style, 20, 30, 408, 327, 0, 0);
  ASSERT_NE(w, 0u);
  main().handle = w;
  main().height = 300;
  display::rect outer{0, 0, 199, 199};
  ASSERT_TRUE(display::adjust_window_rect(outer, style, false));
  // The adjusted left and top are offsets from the client area to the outer frame, so subtracting
  // them from the window origin gives the client origin. With offsets of -4 and -23, for example,
  // it is (24, 53), and the cursor reads as x 100 and y 199.
  main().frame_left = outer.left;
  main().frame_top = outer.top;

  ASSERT_TRUE(display::set_cursor_pos(124, 153));
  const int client_left = 20 - outer.left, client_top = 30 - outer.top;
  EXPECT_EQ(get_pointer_value(event::pointer_x), 124 - client_left);
  EXPECT_EQ(get_pointer_value(event::pointer_y), 299 - (153 - client_top));
  EXPECT_EQ(get_pointer_value(0x30), 0);

  // Without a main window the position cannot be measured: the call prints the error and answers
  // 0.
  main().handle = 0;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(get_pointer_value(event::pointer_x), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Error: GetWindowPlacement failed\n");
}

TEST_F(EventRing, ButtonStateAsksTheKeys) {
  display::script::hold_key(display::vk::control);
  display::script::hold_key(display::vk::shift);
  display::script::hold_key(display::vk::insert);
  // Held keys take effect only when the script steps are pumped, which test_event does. The limit
  // of 10 keeps the loop finite if steps should remain.
  for (int k = 0; k < 10 && display::script::pending_steps() > 0; ++k) test_event();
  ASSERT_EQ(display::script::pending_steps(), 0u);
  const struct {
    std::int32_t code;
    int down;
  } cases[] = {{0x27, 1}, {0x28, 1}, {0x29, 1}, {0x2a, 0}, {0x2b, 0}, {0x2c, 0},
               {0x2d, 0}, {0x2e, 1}, {1, 0},    {2, 0},    {4, 0},    {0x99, 0}};
  // Only Control, Shift and Insert are held, so the mouse button codes 1, 2 and 4 answer 0, as
  // does the unknown code 0x99.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(get_button_state(c.code), c.down);
  }
}

}  // namespace
}  // namespace hf::platform::window
