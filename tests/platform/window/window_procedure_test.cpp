/*
 * Drives window_procedure with messages and checks what comes out: the value returned, the window
 * record in the table, the structure the message points to and the events left in the ring. The
 * fixture opens a display with one main window and resets the table, the ring and the procedure's
 * own state around a test, because tests in one process share them. Tests open framed child
 * windows, hand them messages through send, and read the ring with drain. Others use display calls
 * or scripted input, so the messages reach the procedure by way of the display. Event y counts
 * upwards from the main window's bottom row, so expected values subtract a row from 1023.
 */
#include "platform/window/window_procedure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/input_script.h"
#include "platform/display/raster.h"
#include "ring_events.h"
#include "platform/window/event_ring.h"

namespace hf::platform::window {
namespace {

namespace msg = display::msg;

using test_support::drain;
using test_support::ring_event;
using test_support::without_motion;

// A child with a full frame: adjust_window_rect adds 4 at the left, right and bottom and 23 at the
// top, so an outer size is the client size plus 8 across and 27 down.
constexpr std::uint32_t graphics_style = display::ws::child | display::ws::overlapped_window;
// Also the main window's height, so a row counted down from the top becomes 1023 - row when
// counted up from the bottom.
constexpr int screen_height = 1024;

class WindowProcedure : public ::testing::Test {
 protected:
  // State is reset before the main window is created, because creating it already runs
  // window_procedure, which FirstMessageMakesMainWindowCurrent relies on.
  void SetUp() override {
    ASSERT_TRUE(display::open_display({}));
    display::script::clear();
    reset_window_state();
    reset_event_ring();
    reset_window_procedure();
    ASSERT_TRUE(display::register_window_class({"procedure test",
                                                display::cs::own_dc | display::cs::double_clicks,
                                                window_procedure, 0, 0}));
    main_handle_ = display::create_window("procedure test", "main", display::ws::popup, 0, 0, 1280,
                                          screen_height, 0, 0);
    ASSERT_NE(main_handle_, 0u);
    windows().main_window = main_handle_;
    // Slot 0's size is set by hand: place_record derives y_bottom through set_bottom_from_top,
    // which measures from this height, so it must be in place before open_graphics runs.
    window_record& m = windows().table[0];
    m.width = 1280;
    m.height = screen_height;
  }
  void TearDown() override {
    display::script::clear();
    reset_event_ring();
    reset_window_procedure();
    reset_window_state();
    display::close_display();
  }

  // A hidden graphics window with its record filled as the window table does.
  window_record& open_graphics(int number, int x, int y_top, int width, int height) {
    // The reference points into the table, so opening the same number again overwrites the record
    // an earlier caller still holds.
    window_record& r = test_support::place_record(number, x, y_top, width, height);
    r.style = graphics_style;
    // The record holds the client area but create_window takes the outer one. A client of 60 x 50
    // at (100, 200) gives the outer corner (96, 177) and the size 68 x 77.
    display::rect outer{x, y_top, x + width, y_top + height};
    EXPECT_TRUE(display::adjust_window_rect(outer, graphics_style, false));
    // The handle reaches the record when create_window returns, so messages handled during
    // creation cannot be matched to this slot by the new handle.
    r.handle = display::create_window("procedure test", "g", graphics_style, outer.left, outer.top,
                                      outer.right - outer.left, outer.bottom - outer.top,
                                      main_handle_, number);
    EXPECT_NE(r.handle, 0u);
    r.dc = display::get_dc(r.handle);
    r.background_brush = display::create_solid_brush(0);
    return r;
  }

  // Calls the procedure directly instead of through the display, so its effects on the record and
  // the ring can be checked as soon as it returns. Needs r.handle, which open_graphics sets.
  std::intptr_t send(const window_record& r, std::uint32_t message, std::uintptr_t wparam,
                     std::intptr_t lparam) {
    return window_procedure(r.handle, message, wparam, lparam);
  }

  display::window_handle main_handle_ = 0;
};

// Sends nothing itself: the messages from creating the main window in SetUp are enough to make
// slot 0 current.
TEST_F(WindowProcedure, FirstMessageMakesMainWindowCurrent) {
  EXPECT_EQ(get_current_window_record(), &windows().table[0]);
}

TEST_F(WindowProcedure, FixedResults) {
  const window_record& r = open_graphics(3, 100, 200, 60, 50);
  const struct {
    std::uint32_t message;
    std::uintptr_t wparam;
    std::intptr_t result;
  } cases[] = {
      {msg::query_open, 0, 1},
      {msg::init_dialog, 0, 1},
      {msg::erase_background, 0, 0},
      {msg::input_method_request, 0, 0},
      {msg::mouse_activate, r.handle, display::mouse_activate_activate},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(send(r, c.message, c.wparam, 0), c.result);
  }
  // Answering these messages must leave no trace in the ring.
  EXPECT_TRUE(drain().empty());
}

// While an edge is dragged, the procedure rewrites the outer rectangle that lparam points to.
// Limits and aspect apply to the client size, so the frame is taken off first and put back
// afterwards, and the edge or corner opposite the dragged one stays fixed when the size is
// corrected.
TEST_F(WindowProcedure, DragRectangleKeepsLimitsAndAspect) {
  window_record& r = open_graphics(3, 100, 200, 60, 80);
  display::rect frame{0, 0, 200, 200};
  ASSERT_TRUE(display::adjust_window_rect(frame, graphics_style, false));
  ASSERT_EQ(frame.left, -4);  // the sums below use this frame
  ASSERT_EQ(frame.top, -23);
  ASSERT_EQ(frame.right, 204);
  ASSERT_EQ(frame.bottom, 204);

  // An outer rectangle of client size 60 x 80.
  constexpr display::rect base{100, 200, 168, 307};
  // A minimum width of 100 needs an outer 108, so dragging the left edge gives 168 - 108 = 60.
  // With aspect 2:1 a right edge drag keeps the width 60 and makes the height 30, outer 57, and it
  // is the top that moves, to 307 - 57 = 250. In the 4:3 bottom edge case the height 80 asks for a
  // width of 106, then the maximum cuts both to 80 x 60, outer 88 x 87. The last case shifts the
  // whole rectangle down by 85 and keeps its height of 107.
  const struct {
    const char* what;
    std::uintptr_t edge;
    int min_w, min_h, max_w, max_h, ax, ay;
    display::rect in, out;
  } cases[] = {
      {"left edge below min", display::wmsz_left, 100, 80, 0, 0, 0, 0, base, {60, 200, 168, 307}},
      {"top-left below min as left edge",
       display::wmsz_top_left,
       100,
       80,
       0,
       0,
       0,
       0,
       base,
       {60, 200, 168, 307}},
      {"right edge with aspect moves top",
       display::wmsz_right,
       0,
       0,
       0,
       0,
       2,
       1,
       base,
       {100, 250, 168, 307}},
      {"corner over max with aspect",
       display::wmsz_bottom_right,
       0,
       0,
       50,
       50,
       1,
       1,
       base,
       {100, 200, 158, 277}},
      {"top-left min with aspect",
       display::wmsz_top_left,
       100,
       100,
       0,
       0,
       1,
       1,
       base,
       {60, 180, 168, 307}},
      {"bottom edge aspect then max",
       display::wmsz_bottom,
       0,
       0,
       80,
       60,
       4,
       3,
       base,
       {100, 200, 188, 287}},
      {"half an aspect is free", display::wmsz_right, 0, 0, 0, 0, 3, 0, base, base},
      {"no limits", display::wmsz_bottom_left, 0, 0, 0, 0, 0, 0, base, base},
      {"kept below the main window's top",
       display::wmsz_top,
       0,
       0,
       0,
       0,
       0,
       0,
       {100, -100, 168, 7},
       {100, -15, 168, 92}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    r.min_width = c.min_w;
    r.min_height = c.min_h;
    r.max_width = c.max_w;
    r.max_height = c.max_h;
    r.aspect_x = c.ax;
    r.aspect_y = c.ay;
    // A copy, since the procedure writes its answer into the rectangle it is given and base serves
    // several cases.
    display::rect d = c.in;
    send(r, msg::sizing, c.edge, reinterpret_cast<std::intptr_t>(&d));
    EXPECT_EQ(d.left, c.out.left);
    EXPECT_EQ(d.top, c.out.top);
    EXPECT_EQ(d.right, c.out.right);
    EXPECT_EQ(d.bottom, c.out.bottom);
  }

  // With these minimums a graphics window of base's size would have to grow to 500 x 500, so an
  // unchanged left edge shows that the main window is exempt.
  window_record& m = windows().table[0];
  m.min_width = 500;
  m.min_height = 500;
  display::rect d = base;
  window_procedure(main_handle_, msg::sizing, display::wmsz_left,
                   reinterpret_cast<std::intptr_t>(&d));
  EXPECT_EQ(d.left, base.left);  // the main window is never limited
}

// The same limits as for a drag, applied to the size in a window_pos. No edge is being dragged
// here, so the aspect is met by enlarging the side that is too short: a client of 100 x 100
// becomes 200 x 100 for 2:1 and 100 x 200 for 1:2.
TEST_F(WindowProcedure, MovingOrSizingKeepsLimits) {
  window_record& r = open_graphics(3, 100, 200, 60, 50);
  // Outer sizes; the frame adds 8 across and 27 down.
  const struct {
    const char* what;
    int min_w, min_h, max_w, max_h, ax, ay, minimised;
    std::uint32_t flags;
    int cx, cy, out_cx, out_cy;
  } cases[] = {
      {"no limits", 0, 0, 0, 0, 0, 0, 0, 0, 308, 227, 308, 227},
      {"beyond max", 0, 0, 100, 80, 0, 0, 0, 0, 308, 227, 108, 107},
      {"below min", 50, 40, 0, 0, 0, 0, 0, 0, 28, 57, 58, 67},
      {"aspect widens", 0, 0, 0, 0, 2, 1, 0, 0, 108, 127, 208, 127},
      {"aspect heightens", 0, 0, 0, 0, 1, 2, 0, 0, 108, 127, 108, 227},
      {"minimised is free", 0, 0, 100, 80, 0, 0, 1, 0, 308, 227, 308, 227},
      {"a move keeps its size", 0, 0, 100, 80, 0, 0, 0, display::swp::no_size, 308, 227, 308, 227},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    r.min_width = c.min_w;
    r.min_height = c.min_h;
    r.max_width = c.max_w;
    r.max_height = c.max_h;
    r.aspect_x = c.ax;
    r.aspect_y = c.ay;
    r.minimised = c.minimised;
    // Both messages must correct the size in the same way. The structure is built anew for each,
    // so the second does not start from a size the first has already corrected.
    for (std::uint32_t message : {msg::window_pos_changing, msg::window_pos_changed}) {
      display::window_pos pos{r.handle, 10, 20, c.cx, c.cy, c.flags};
      send(r, message, 0, reinterpret_cast<std::intptr_t>(&pos));
      EXPECT_EQ(pos.cx, c.out_cx);
      EXPECT_EQ(pos.cy, c.out_cy);
      EXPECT_EQ(pos.x, 10);
    }
  }
}

// Here the size comes from a display call, not a message sent by the test. The request of 400 x
// 300 must end as a client area of 100 x 80 in the display and in the record alike, or the two
// would disagree about the window.
TEST_F(WindowProcedure, SystemMoveCannotPassMaximum) {
  window_record& r = open_graphics(3, 100, 200, 60, 50);
  r.max_width = 100;
  r.max_height = 80;
  ASSERT_TRUE(display::set_window_pos(r.handle, display::hwnd_top, 0, 0, 400, 300,
                                      display::swp::no_move | display::swp::no_zorder));
  display::rect client;
  ASSERT_TRUE(display::get_client_rect(r.handle, client));
  EXPECT_EQ(client.right - client.left, 100);
  EXPECT_EQ(client.bottom - client.top, 80);
  EXPECT_EQ(r.width, 100);
  EXPECT_EQ(r.height, 80);
}

// A main window sized down moves each shown child back inside it, and
// shrinks one that is larger than it, keeping that one's aspect; hidden
// children stay where they are.
TEST_F(WindowProcedure, ShrinkingTheMainWindowKeepsChildrenInside) {
  // SetUp gives slot 0 a size but no handle, so this test stores it itself.
  windows().table[0].handle = main_handle_;
  // Outer sizes: the frame adds 8 across and 27 down.
  window_record& beyond = open_graphics(3, 900, 700, 200, 100);
  window_record& square = open_graphics(4, 10, 100, 600, 600);
  square.aspect_x = square.aspect_y = 1;
  window_record& hidden = open_graphics(5, 1000, 900, 100, 100);
  window_record& inside = open_graphics(6, 50, 60, 100, 100);
  // The window in slot 5 is left out on purpose: it lies outside the new 800 x 500 area and would
  // be moved if it were shown.
  for (display::window_handle w : {main_handle_, beyond.handle, square.handle, inside.handle})
    display::show_window(w, display::sw::show_normal);
  display::rect hidden_before, inside_before;
  ASSERT_TRUE(display::get_window_rect(hidden.handle, hidden_before));
  ASSERT_TRUE(display::get_window_rect(inside.handle, inside_before));
  ASSERT_TRUE(display::set_window_pos(main_handle_, display::hwnd_top, 0, 0, 800, 500,
                                      display::swp::no_move | display::swp::no_zorder));
  // The first child has the outer size 208 x 127 and is pushed back until it touches the right and
  // bottom edges. The square one is 627 high with its frame, so its height is cut to 500, which
  // leaves 500 - 27 = 473 for the client, and the 1:1 aspect brings the width to 473 as well. Its
  // left edge at 10 - 4 = 6 still fits and stays.
  const struct {
    const char* what;
    const window_record& r;
    display::rect outer;
  } cases[] = {
      {"moved back inside", beyond, {800 - 208, 500 - 127, 800, 500}},
      {"shrunk square to the height", square, {6, 0, 6 + 473 + 8, 500}},
      {"hidden stays", hidden, hidden_before},
      {"inside stays", inside, inside_before},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    display::rect outer;
    ASSERT_TRUE(display::get_window_rect(c.r.handle, outer));
    EXPECT_EQ(outer.left, c.outer.left);
    EXPECT_EQ(outer.top, c.outer.top);
    EXPECT_EQ(outer.right, c.outer.right);
    EXPECT_EQ(outer.bottom, c.outer.bottom);
  }
  // The records must follow the new client size, not just the windows on the display.
  EXPECT_EQ(square.width, 473);
  EXPECT_EQ(square.height, 473);
}

// Checks the limits offered to the system before a window is maximised. A maximum of 300 x 200
// becomes 309 x 228 with the allowances. For aspect 3:2 the offered width of 1288 leaves 1279 for
// the client, the height is 1279 * 2 / 3 = 852 rounded down, and 28 more make 880. A minimised
// window keeps the offered size but has its smallest tracking size set to 0.
TEST_F(WindowProcedure, MaximisedSizeKeepsLimits) {
  window_record& r = open_graphics(3, 100, 200, 60, 50);
  // The frame allowances here are 9 across and 28 down.
  const struct {
    const char* what;
    int max_w, max_h, ax, ay, minimised;
    display::point max_size, max_position, min_track;
  } cases[] = {
      {"maximum", 300, 200, 0, 0, 0, {309, 228}, {0, -15}, {10, 10}},
      {"aspect", 0, 0, 3, 2, 0, {1288, 880}, {0, -15}, {10, 10}},
      {"minimised", 0, 0, 0, 0, 1, {1288, 1051}, {0, -15}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    r.max_width = c.max_w;
    r.max_height = c.max_h;
    r.aspect_x = c.ax;
    r.aspect_y = c.ay;
    r.minimised = c.minimised;
    // Filled afresh for every case, because the procedure changes the structure in place.
    display::min_max_info info{{1288, 1051}, {-4, -4}, {10, 10}, {2000, 2000}};
    send(r, msg::get_min_max_info, 0, reinterpret_cast<std::intptr_t>(&info));
    EXPECT_EQ(info.max_size.x, c.max_size.x);
    EXPECT_EQ(info.max_size.y, c.max_size.y);
    EXPECT_EQ(info.max_position.x, c.max_position.x);
    EXPECT_EQ(info.max_position.y, c.max_position.y);
    EXPECT_EQ(info.min_track_size.x, c.min_track.x);
    EXPECT_EQ(info.min_track_size.y, c.min_track.y);
  }
  windows().table[0].max_width = 300;
  windows().table[0].max_height = 200;
  display::min_max_info info{{1288, 1051}, {-4, -4}, {10, 10}, {2000, 2000}};
  window_procedure(main_handle_, msg::get_min_max_info, 0, reinterpret_cast<std::intptr_t>(&info));
  EXPECT_EQ(info.max_size.x, 1288);  // the main window keeps the system's values
}

// A client size of 120 x 90 with the top at 200 has its last row at 289, so y_bottom becomes 1023
// - 289 = 734, and a move event is queued ahead of the expose because the bottom left corner has
// moved. The minimised size must be ignored, or the record would lose the size the window returns
// to.
TEST_F(WindowProcedure, SizeMessageUpdatesRecordUnlessMinimised) {
  const struct {
    std::uintptr_t kind;
    bool changes;
  } cases[] = {{display::size_restored, true},
               {display::size_maximized, true},
               {display::size_minimized, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    window_record& r = open_graphics(3, 100, 200, 60, 50);
    r.expose_state = 0;
    send(r, msg::size, c.kind, display::make_lparam(120, 90));
    if (!c.changes) {
      EXPECT_EQ(r.width, 60);
      EXPECT_EQ(r.height, 50);
      EXPECT_EQ(r.y_bottom, 1023 - 249);
      EXPECT_TRUE(drain().empty());
      continue;
    }
    EXPECT_EQ(r.width, 120);
    EXPECT_EQ(r.height, 90);
    EXPECT_EQ(r.y_bottom, 1023 - 289);
    EXPECT_EQ(drain(), (std::vector<ring_event>{{event::window_moved, 3, 100, 734},
                                                {event::expose, 3, 0, 0}}));
    display::destroy_window(r.handle);
  }
}

// The coordinates packed in lparam are signed: -5 must not come back as a large positive number.
// The event carries the bottom edge, and the last row is 300 + 49 = 349.
TEST_F(WindowProcedure, MoveMessageGivesMoveEvent) {
  window_record& r = open_graphics(3, 100, 200, 60, 50);
  send(r, msg::move, 0, display::make_lparam(-5, 300));
  EXPECT_EQ(r.x, -5);
  EXPECT_EQ(r.y_top, 300);
  EXPECT_EQ(drain(), (std::vector<ring_event>{{event::window_moved, 3, -5, 1023 - 349}}));
}

// Closing is left to the program: the close box turns into an event and the window stays.
TEST_F(WindowProcedure, CloseBoxQueuesCloseAndKeepsWindowOpen) {
  window_record& r = open_graphics(4, 100, 200, 60, 50);
  display::script::close_window(r.handle);
  EXPECT_EQ(drain(), (std::vector<ring_event>{{event::close_requested, 4, 0, 0}}));
  EXPECT_TRUE(display::is_window(r.handle));

  // The end of the session is refused with 0 and reported as a close request too. It names window
  // 4, although the message went to the main window.
  EXPECT_EQ(window_procedure(main_handle_, msg::query_end_session, 0, 0), 0);
  EXPECT_EQ(drain(), (std::vector<ring_event>{{event::close_requested, 4, 0, 0}}));
}

// Function keys F1 to F10 have one bit each, starting at 0x80: F5 is 0x80 << 4 = 0x800 and F10 is
// 0x80 << 9 = 0x10000. Letters and escape give nothing on key down, since text arrives through the
// character message instead. Down and up together must give one event.
TEST_F(WindowProcedure, KeysGiveTheirEvents) {
  const window_record& r = open_graphics(3, 100, 200, 60, 50);
  const struct {
    int key;
    std::int32_t type, value;  // type 0: no event
  } cases[] = {
      {display::vk::f1, 0x80, 1},
      {display::vk::f1 + 4, 0x800, 1},
      {display::vk::f10, 0x10000, 1},
      {display::vk::f11, 0, 0},
      {display::vk::f12, 0, 0},
      {display::vk::up, event::up, 1},
      {display::vk::down, event::down, 1},
      {display::vk::right, event::right, 1},
      {display::vk::left, event::left, 1},
      {display::vk::home, event::home, 1},
      {display::vk::prior, event::page_up, 1},
      {display::vk::next, event::page_down, 1},
      {display::vk::insert, event::insert, 1},
      {display::vk::end, event::end, 1},
      {display::vk::del, event::character, 127},
      {display::vk::left_windows, 0, 0},
      {'A', 0, 0},
      {display::vk::escape, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(send(r, msg::key_down, static_cast<std::uintptr_t>(c.key), 0), 0);
    EXPECT_EQ(send(r, msg::key_up, static_cast<std::uintptr_t>(c.key), 0), 0);
    const auto events = drain();
    if (c.type == 0) {
      EXPECT_TRUE(events.empty());
      continue;
    }
    EXPECT_EQ(events, (std::vector<ring_event>{{c.type, c.value, 0, 0}}));
  }

  // Shift+Insert asks the text field with the caret for a paste (event 11).
  display::script::hold_key(display::vk::shift);
  // A scripted key takes effect as the display works through its steps, so test_event is called
  // until none is pending, ten times at most so that a stuck script cannot hang the test. Events
  // this produces are thrown away before the check.
  for (int k = 0; k < 10 && display::script::pending_steps() > 0; ++k) test_event();
  (void)drain();
  send(r, msg::key_down, display::vk::insert, 0);
  EXPECT_EQ(drain(), (std::vector<ring_event>{{event::paste_request, 1, 0, 0}}));
  display::script::release_key(display::vk::shift);
  for (int k = 0; k < 10 && display::script::pending_steps() > 0; ++k) test_event();
  (void)drain();

  // Three messages but one event: the two system key messages stay silent, and the character event
  // carries lparam unchanged in its x.
  send(r, msg::sys_key_down, display::vk::f10, 0);
  send(r, msg::sys_char, 'x', 0);
  send(r, msg::character, 'x', 0x1e0001);
  EXPECT_EQ(drain(), (std::vector<ring_event>{{event::character, 'x', 0x1e0001, 0}}));
}

// The wparam flags tell which buttons are down, and they decide the capture: a press with no other
// button down takes it, and a release that leaves none down gives it up.
TEST_F(WindowProcedure, CaptureFollowsFirstAndLastButton) {
  const window_record& r = open_graphics(3, 100, 200, 60, 50);
  const window_record& other = open_graphics(5, 300, 200, 60, 50);
  const std::intptr_t at = display::make_lparam(5, 6);

  send(r, msg::left_button_down, display::mk_left, at);
  EXPECT_EQ(display::get_capture(), r.handle);
  // Moving the capture to another window makes a second capture visible; with r still holding it,
  // the check after the right press could not fail.
  display::set_capture(other.handle);
  send(r, msg::right_button_down, display::mk_left | display::mk_right, at);
  EXPECT_EQ(display::get_capture(), other.handle);  // not captured again
  send(r, msg::right_button_up, display::mk_left, at);
  EXPECT_EQ(display::get_capture(), other.handle);
  send(r, msg::left_button_up, 0, at);
  EXPECT_EQ(display::get_capture(), 0u);

  // A double click is a press without capture.
  send(r, msg::middle_button_double, 0, at);
  EXPECT_EQ(display::get_capture(), 0u);

  // Client point (5, 6) in a window at (100, 200) is x 105 and row 206. In the list below, types
  // 1, 2 and 4 are the left, middle and right button, and value 1 is a press, 0 a release.
  const int sx = 105, sy = 1023 - 206;
  EXPECT_EQ(without_motion(drain()),
            (std::vector<ring_event>{
                {1, 1, sx, sy}, {4, 1, sx, sy}, {4, 0, sx, sy}, {1, 0, sx, sy}, {2, 1, sx, sy}}));
}

// The first press comes with shift and gives 0x14; its release carries no flag and still gives
// 0x14, so the modifier is held from press to release. The next plain press is back to 1. Control
// that first appears on a release counts for that release, which gives 4. The right button gives 4
// even with both modifiers.
TEST_F(WindowProcedure, ModifierFlagsSetLatches) {
  const window_record& r = open_graphics(3, 100, 200, 60, 50);
  const std::intptr_t at = display::make_lparam(5, 6);
  send(r, msg::left_button_down, display::mk_shift, at);
  send(r, msg::left_button_up, 0, at);
  send(r, msg::left_button_down, 0, at);
  send(r, msg::left_button_up, display::mk_control, at);
  send(r, msg::right_button_down, display::mk_control | display::mk_shift, at);
  send(r, msg::right_button_up, 0, at);
  std::vector<std::int32_t> types;
  for (const auto& e : without_motion(drain())) types.push_back(e.type);
  EXPECT_EQ(types, (std::vector<std::int32_t>{0x14, 0x14, 1, 4, 4, 4}));
}

// The repeated move in window 3 adds nothing, as neither the window nor the position has changed.
// Going straight to window 5 first reports window 0 and then the new one, and the frame area
// counts as outside, reported once. For motion events the value repeats the coordinate concerned:
// 1023 - 206 = 817, then 1023 - 102 = 921.
TEST_F(WindowProcedure, PointerEnteringAnotherWindow) {
  const window_record& a = open_graphics(3, 100, 200, 60, 50);
  const window_record& b = open_graphics(5, 300, 100, 60, 50);
  send(a, msg::mouse_move, 0, display::make_lparam(5, 6));
  send(a, msg::mouse_move, 0, display::make_lparam(5, 6));
  send(b, msg::mouse_move, 0, display::make_lparam(1, 2));
  send(b, msg::nc_mouse_move, 0, 0);
  send(b, msg::nc_mouse_move, 0, 0);
  EXPECT_EQ(drain(), (std::vector<ring_event>{{event::pointer_entered, 3, 105, 817},
                                              {event::pointer_x, 105, 105, 817},
                                              {event::pointer_y, 817, 105, 817},
                                              {event::pointer_entered, 0, 0, 0},
                                              {event::pointer_entered, 5, 301, 921},
                                              {event::pointer_x, 301, 301, 921},
                                              {event::pointer_y, 921, 301, 921},
                                              {event::pointer_entered, 0, 0, 0}}));
}

TEST_F(WindowProcedure, FirstShowPaintsBackgroundAndWaitEnds) {
  display::show_window(main_handle_, display::sw::show_normal);
  // Events from showing the main window are dropped, so that later checks see those of window 3.
  drain();
  window_record& r = open_graphics(3, 100, 200, 6, 4);
  r.background_brush = display::create_solid_brush(0x00FF00);  // green
  r.expose_state = -1;
  display::show_window(r.handle, display::sw::show_normal);
  // Expects expose_state to go from -1 to 0 once the window has been painted for the first time.
  wait_first_expose(3);
  EXPECT_EQ(r.expose_state, 0);
  const std::vector<std::pair<char, std::uint32_t>> legend{{'g', 0x00FF00}};
  EXPECT_EQ(display::raster_to_text(*display::window_raster(r.handle), legend),
            (std::vector<std::string>{"gggggg", "gggggg", "gggggg", "gggggg"}));
  // The first paint belongs to the wait, so it must not also reach the program as an expose event.
  for (const auto& e : drain()) EXPECT_NE(e.type, event::expose);

  // A part of the window to redraw is cleared where it is, whatever the
  // window's mapping, and the program is told to redraw.
  display::fill_rect(r.dc, {0, 0, 6, 4}, display::get_stock_object(display::stock::white_brush));
  // The window is all white by now, so green in exactly these two pixels shows that the background
  // brush filled this part and nothing else.
  const display::rect corner{0, 0, 2, 1};  // top-left, device pixels
  ASSERT_TRUE(display::invalidate_rect(r.handle, &corner, true));
  EXPECT_EQ(drain(), (std::vector<ring_event>{{event::expose, 3, 0, 0}}));
  EXPECT_EQ(display::raster_to_text(*display::window_raster(r.handle), legend),
            (std::vector<std::string>{"gg####", "######", "######", "######"}));
}

// Starting values are chosen so that a wrong change shows: the last command begins with the flag
// at 1 and must not clear it.
TEST_F(WindowProcedure, SystemCommandsSetMinimisedFlag) {
  window_record& r = open_graphics(3, 100, 200, 60, 50);
  const struct {
    std::uintptr_t command;
    int before, after;
  } cases[] = {{display::sc_minimize, 0, 1},
               {display::sc_restore, 1, 0},
               {display::sc_maximize, 1, 0},
               {display::sc_minimize | 2, 0, 0},  // only the exact command counts
               {0xF010, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    r.minimised = c.before;
    send(r, msg::sys_command, c.command, 0);
    EXPECT_EQ(r.minimised, c.after);
  }
}

TEST_F(WindowProcedure, MdiMessagesAreReported) {
  ::testing::internal::CaptureStdout();
  // Standard output is captured around this one call, so the text must match in full, line end
  // included.
  window_procedure(main_handle_, msg::mdi_create, 0, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Error: MDI event not handled ... report this to QNS.\n");
}

}  // namespace
}  // namespace hf::platform::window
