// Windows of the display core: messages of creation, showing, moving and
// sizing, frames and client areas, update regions and paint messages, bad
// handles, and the composed screen.
#include <gtest/gtest.h>

#include "platform/display/core_access.h"
#include "platform/display/display.h"
#include "platform/display/raster.h"
#include "message_log.h"

namespace hf::platform::display {
namespace {

using testing::display_fixture;
using testing::hook;
using testing::message_log;
using testing::recording_class;

// The windows made here use a class whose procedure writes each message it receives to a shared
// log. Tests therefore clear or take the log before the step they examine, or creation messages
// would be counted with it.
class DisplayWindows : public display_fixture {};

TEST_F(DisplayWindows, CreateAndFirstShowSendMessagesInOrder) {
  const window_handle w =
      create_window(recording_class, "main", ws::overlapped_window, 10, 20, 208, 227, 0, 0);
  ASSERT_NE(w, 0u);
  EXPECT_EQ(take_codes(), std::vector<std::uint32_t>{msg::create});
  EXPECT_FALSE(is_window_visible(w));

  // The result is the previous visibility, not success: false for the first show and true for the
  // second. The earlier take_codes also emptied the log, so the two entries below stem from this
  // call alone.
  EXPECT_FALSE(show_window(w, sw::show_normal));
  ASSERT_EQ(message_log().size(), 2u);
  EXPECT_EQ(message_log()[0].message, msg::size);
  EXPECT_EQ(message_log()[0].wparam, size_restored);
  EXPECT_EQ(unsigned_low(message_log()[0].lparam), 200);   // 208 - 2 * 4
  EXPECT_EQ(unsigned_high(message_log()[0].lparam), 200);  // 227 - 4 - 23
  EXPECT_EQ(message_log()[1].message, msg::move);
  // The lparam packs x into the low half and y into the high half. The frame takes 4 at the left
  // and 23 at the top, so an outer corner at (10, 20) puts the client area at (14, 43).
  EXPECT_EQ(signed_low(message_log()[1].lparam), 14);   // client origin on the screen
  EXPECT_EQ(signed_high(message_log()[1].lparam), 43);
  message_log().clear();

  // A second show sends nothing; the whole client area waits for a paint.
  EXPECT_TRUE(show_window(w, sw::show));
  EXPECT_TRUE(message_log().empty());
  rect update;
  ASSERT_TRUE(get_update_rect(w, &update, false));
  EXPECT_EQ(update.right, 200);
  EXPECT_EQ(update.bottom, 200);

  message_record m;
  // No paint message was posted: it is made up from the pending update region once nothing else
  // waits. Dispatching it validates the region, and without that the next call would return paint
  // again instead of quit.
  ASSERT_EQ(get_message(m), 1);
  EXPECT_EQ(m.window, w);
  EXPECT_EQ(m.message, msg::paint);
  dispatch_message(m);
  EXPECT_FALSE(get_update_rect(w, nullptr, false));
  // Painted and no script: the quit message, code 0.
  ASSERT_EQ(get_message(m), 0);
  EXPECT_EQ(m.message, msg::quit);
  EXPECT_EQ(m.wparam, 0u);
}

TEST_F(DisplayWindows, FramesFollowTheStyle) {
  struct frame_case {
    const char* name;
    std::uint32_t style;
    // The frame widths are the differences from the input: 4 at the sides and the bottom with a
    // sizing frame, 1 with a plain border, and 19 more at the top for a caption, hence 23 and 20.
    rect adjusted;  // of (0, 0, 199, 199)
  };
  const frame_case cases[] = {
      {"overlapped window", ws::overlapped_window, {-4, -23, 203, 203}},
      {"child with caption and sizing frame",
       ws::child | ws::caption | ws::thick_frame | ws::system_menu, {-4, -23, 203, 203}},
      {"border only", ws::popup | ws::border, {-1, -1, 200, 200}},
      {"caption without sizing frame", ws::popup | ws::caption, {-1, -20, 200, 200}},
      {"no frame", ws::popup, {0, 0, 199, 199}},
  };
  for (const frame_case& c : cases) {
    SCOPED_TRACE(c.name);
    rect r{0, 0, 199, 199};
    ASSERT_TRUE(adjust_window_rect(r, c.style, false));
    EXPECT_EQ(r.left, c.adjusted.left);
    EXPECT_EQ(r.top, c.adjusted.top);
    EXPECT_EQ(r.right, c.adjusted.right);
    EXPECT_EQ(r.bottom, c.adjusted.bottom);
    // The client area of a window is its outer rectangle less that frame.
    const window_handle w = create_window(recording_class, "", c.style, 0, 0, 300, 200, 0, 0);
    rect client;
    ASSERT_TRUE(get_client_rect(w, client));
    // The left and top adjustments are negative, so adding them subtracts the frame. For the
    // overlapped window the client area is 300 - 4 - 4 = 292 wide and 200 - 4 - 23 = 173 high.
    EXPECT_EQ(client.right, 300 - (c.adjusted.right - 199) + c.adjusted.left);
    EXPECT_EQ(client.bottom, 200 - (c.adjusted.bottom - 199) + c.adjusted.top);
    EXPECT_EQ(window_raster(w)->width(), client.right);
    EXPECT_EQ(window_raster(w)->height(), client.bottom);
    EXPECT_TRUE(destroy_window(w));
  }
}

TEST_F(DisplayWindows, ChildCoordinatesCountFromTheParentClientArea) {
  const window_handle parent =
      create_window(recording_class, "", ws::overlapped_window, 100, 50, 400, 300, 0, 0);
  const window_handle child = create_window(recording_class, "", ws::child | ws::border, 10, 5,
                                            50, 40, parent, 7);
  rect outer;
  ASSERT_TRUE(get_window_rect(child, outer));
  // A child's position counts from the parent's client origin, so the parent's frame is added: the
  // child's outer corner is (114, 78). Its own border of 1 then puts its client origin at (115,
  // 79).
  EXPECT_EQ(outer.left, 100 + 4 + 10);
  EXPECT_EQ(outer.top, 50 + 23 + 5);
  point p{0, 0};
  ASSERT_TRUE(client_to_screen(child, p));
  EXPECT_EQ(p.x, 115);
  EXPECT_EQ(p.y, 79);
  ASSERT_TRUE(screen_to_client(child, p));
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  EXPECT_EQ(get_parent(child), parent);
  EXPECT_EQ(child_windows_top_first(parent), std::vector<window_handle>{child});

  // Destroying the parent destroys the child: destroy parent first, then the
  // child; the final notices child first.
  message_log().clear();
  ASSERT_TRUE(destroy_window(parent));
  std::vector<std::pair<window_handle, std::uint32_t>> order;
  for (const auto& m : message_log()) order.emplace_back(m.window, m.message);
  const std::vector<std::pair<window_handle, std::uint32_t>> expected = {
      {parent, msg::destroy}, {child, msg::destroy}, {child, msg::nc_destroy},
      {parent, msg::nc_destroy}};
  EXPECT_EQ(order, expected);
  EXPECT_FALSE(is_window(child));
  EXPECT_FALSE(is_window(parent));
}

TEST_F(DisplayWindows, SetWindowPosLetsTheProcedureChangeTheSize) {
  const window_handle w =
      create_window(recording_class, "", ws::popup | ws::border, 0, 0, 102, 52, 0, 0);
  show_window(w, sw::show);
  message_log().clear();
  // The hook sees a message before the window's normal handling, and returning false lets that
  // handling go on. The lparam points to the caller's position record, so writing to cx there
  // changes the width that is applied, 82 instead of 202.
  hook() = [](window_handle, std::uint32_t message, std::uintptr_t, std::intptr_t lparam,
              std::intptr_t&) {
    if (message == msg::window_pos_changing) reinterpret_cast<window_pos*>(lparam)->cx = 82;
    return false;
  };
  ASSERT_TRUE(set_window_pos(w, hwnd_top, 30, 40, 202, 152, swp::no_zorder));
  // Here move comes before size, the reverse of the order at the first show.
  EXPECT_EQ(take_codes(), (std::vector<std::uint32_t>{msg::window_pos_changing,
                                                      msg::window_pos_changed, msg::move,
                                                      msg::size}));
  rect outer;
  ASSERT_TRUE(get_window_rect(w, outer));
  EXPECT_EQ(outer.left, 30);
  EXPECT_EQ(outer.right - outer.left, 82);
  EXPECT_EQ(outer.bottom - outer.top, 152);
  // The raster follows the size the procedure chose, not the requested one: 82 and 152 less a
  // border of 1 on each side.
  EXPECT_EQ(window_raster(w)->width(), 80);
  EXPECT_EQ(window_raster(w)->height(), 150);

  // Only moving: no size message; a negative size stays at 0.
  hook() = nullptr;
  // With no_size the two zeros are ignored, so the window keeps its size and no size message may
  // appear.
  ASSERT_TRUE(set_window_pos(w, hwnd_top, 5, 5, 0, 0, swp::no_size | swp::no_zorder));
  EXPECT_EQ(take_codes(), (std::vector<std::uint32_t>{msg::window_pos_changing,
                                                      msg::window_pos_changed, msg::move}));
  ASSERT_TRUE(set_window_pos(w, hwnd_top, 5, 5, -20, -1, swp::no_zorder));
  rect client;
  ASSERT_TRUE(get_client_rect(w, client));
  // Neither rectangle may turn negative: the outer size stops at 0, and taking off the border does
  // not push the client area below it.
  EXPECT_EQ(client.right, 0);
  EXPECT_EQ(client.bottom, 0);
  ASSERT_TRUE(get_window_rect(w, outer));
  EXPECT_EQ(outer.right, outer.left);
}

TEST_F(DisplayWindows, MaximiseMinimiseAndRestore) {
  const window_handle w =
      create_window(recording_class, "", ws::overlapped_window, 10, 10, 308, 227, 0, 0);
  show_window(w, sw::show);
  message_log().clear();

  show_window(w, sw::show_maximized);
  window_placement placement;
  ASSERT_TRUE(get_window_placement(w, placement));
  EXPECT_EQ(placement.show_state, sw::show_maximized);
  // The normal rectangle is remembered while the window fills the screen, 10 to 10 + 308, and is
  // what the last restore below returns to.
  EXPECT_EQ(placement.normal_position.left, 10);
  EXPECT_EQ(placement.normal_position.right, 318);
  rect outer;
  ASSERT_TRUE(get_window_rect(w, outer));
  EXPECT_EQ(outer.left, 0);
  EXPECT_EQ(outer.right, 1280);
  EXPECT_EQ(outer.bottom, 1024);
  // Searches from the newest entry back, since a change of state logs other messages besides size.
  // If there was none, an empty record comes back.
  const auto last_size = [] {
    for (auto it = message_log().rbegin(); it != message_log().rend(); ++it)
      if (it->message == msg::size) return *it;
    return testing::logged_message{};
  };
  EXPECT_EQ(last_size().wparam, size_maximized);
  // The maximised window keeps its frame, so the client area is 1280 - 2 * 4 wide.
  EXPECT_EQ(unsigned_low(last_size().lparam), 1272);

  message_log().clear();
  show_window(w, sw::minimize);
  ASSERT_TRUE(get_window_placement(w, placement));
  EXPECT_EQ(placement.show_state, sw::show_minimized);
  EXPECT_EQ(last_size().wparam, size_minimized);

  message_log().clear();
  show_window(w, sw::restore);  // back to maximised
  EXPECT_EQ(last_size().wparam, size_maximized);
  // Restoring undoes one step at a time: the window was minimised from the maximised state, so it
  // takes a second call to reach the normal rectangle.
  show_window(w, sw::restore);  // back to the normal rectangle
  EXPECT_EQ(last_size().wparam, size_restored);
  EXPECT_EQ(unsigned_low(last_size().lparam), 300);
  ASSERT_TRUE(get_window_rect(w, outer));
  EXPECT_EQ(outer.left, 10);
  EXPECT_EQ(outer.bottom, 237);
}

TEST_F(DisplayWindows, PaintIsMadeUpOnlyForShownWindowsWithAnUpdateRegion) {
  const window_handle shown =
      create_window(recording_class, "", ws::popup | ws::visible, 0, 0, 100, 100, 0, 0);
  const window_handle hidden = create_window(recording_class, "", ws::popup, 0, 0, 50, 50, 0, 0);
  pump_all();  // the first paint of the shown window
  EXPECT_FALSE(get_update_rect(shown, nullptr, false));

  const rect a{10, 10, 20, 20};
  // Its right edge at 200 has to be cut to the client width of 100.
  const rect b{30, 5, 200, 15};  // reaches past the client area
  ASSERT_TRUE(invalidate_rect(shown, &a, false));
  ASSERT_TRUE(invalidate_rect(shown, &b, true));
  ASSERT_TRUE(invalidate_rect(hidden, nullptr, false));
  rect update;
  ASSERT_TRUE(get_update_rect(shown, &update, false));
  // The update rectangle bounds both areas: the smallest left and top are 10 and 5, the right edge
  // is cut to 100 and the bottom is 20.
  EXPECT_EQ(update.left, 10);
  EXPECT_EQ(update.top, 5);
  EXPECT_EQ(update.right, 100);
  EXPECT_EQ(update.bottom, 20);

  const std::vector<message_record> taken = pump_all();
  // Two invalidations give a single paint, and the hidden window gives none although its client
  // area is invalid too.
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].message, msg::paint);
  EXPECT_EQ(taken[0].window, shown);

  // Posted messages come before paint; the paint area is the bounding rectangle.
  ASSERT_TRUE(invalidate_rect(shown, &a, true));
  ASSERT_TRUE(post_message(shown, msg::timer, 1, 0));
  message_record m;
  ASSERT_EQ(get_message(m), 1);
  EXPECT_EQ(m.message, msg::timer);
  ASSERT_EQ(get_message(m), 1);
  EXPECT_EQ(m.message, msg::paint);
  paint_info info;
  message_log().clear();
  // The paint message was taken but not dispatched, so the test does the procedure's part itself.
  // Erasing is asked for at this point, because the area was invalidated with the erase flag set.
  EXPECT_NE(begin_paint(shown, info), 0u);
  EXPECT_EQ(info.paint_area.left, 10);
  EXPECT_EQ(info.paint_area.bottom, 20);
  EXPECT_EQ(take_codes(), std::vector<std::uint32_t>{msg::erase_background});
  end_paint(shown, info);
  // begin_paint and end_paint have validated the area; otherwise paint would be made up again here
  // in place of quit.
  EXPECT_EQ(get_message(m), 0);
}

TEST_F(DisplayWindows, UpdateWindowSendsPaintAtOnce) {
  const window_handle w =
      create_window(recording_class, "", ws::popup | ws::visible, 0, 0, 40, 40, 0, 0);
  message_log().clear();
  // The procedure is called directly, with no message loop in between, so the log is filled by the
  // time the call returns.
  update_window(w);
  // The default paint handling erases and validates.
  EXPECT_EQ(take_codes(), (std::vector<std::uint32_t>{msg::paint, msg::erase_background}));
  update_window(w);  // validated by the first paint
  EXPECT_TRUE(message_log().empty());
}

TEST_F(DisplayWindows, CreationFailuresSetTheLastError) {
  EXPECT_EQ(create_window("no such class", "", ws::popup, 0, 0, 10, 10, 0, 0), 0u);
  EXPECT_NE(get_last_error(), 0u);
  EXPECT_EQ(create_window(recording_class, "", ws::popup, 0, 0, -1, 10, 0, 0), 0u);
  EXPECT_EQ(create_window(recording_class, "", ws::child, 0, 0, 10, 10, 0xDEAD0, 0), 0u);
  EXPECT_FALSE(register_window_class({recording_class, 0, nullptr, 0, 0}));  // twice
  // A procedure refusing its creation leaves no window behind.
  hook() = [](window_handle, std::uint32_t message, std::uintptr_t, std::intptr_t,
              std::intptr_t& result) {
    // Returning true makes the hook's result the answer to the message, and -1 in reply to create
    // refuses the window.
    if (message != msg::create) return false;
    result = -1;
    return true;
  };
  EXPECT_EQ(create_window(recording_class, "", ws::popup, 0, 0, 10, 10, 0, 0), 0u);
  // With parent 0 the list holds the top-level windows. It has to be empty, as none of the
  // attempts above may leave a window half made.
  EXPECT_TRUE(child_windows_top_first(0).empty());
}

TEST_F(DisplayWindows, BadHandlesAreRefused) {
  const window_handle bad = 0xBAD0;
  rect r;
  point p;
  window_placement placement;
  paint_info info;
  EXPECT_FALSE(destroy_window(bad));
  EXPECT_FALSE(show_window(bad, sw::show));
  EXPECT_FALSE(set_window_pos(bad, hwnd_top, 0, 0, 1, 1, 0));
  EXPECT_FALSE(get_window_rect(bad, r));
  EXPECT_FALSE(get_client_rect(bad, r));
  EXPECT_FALSE(client_to_screen(bad, p));
  EXPECT_FALSE(get_window_placement(bad, placement));
  EXPECT_FALSE(invalidate_rect(bad, nullptr, false));
  EXPECT_FALSE(set_window_text(bad, "x"));
  EXPECT_EQ(begin_paint(bad, info), 0u);
  EXPECT_EQ(get_dc(bad), 0u);
  EXPECT_EQ(window_raster(bad), nullptr);
  EXPECT_EQ(send_message(bad, msg::close, 0, 0), 0);
  EXPECT_FALSE(post_message(bad, msg::close, 0, 0));
  EXPECT_EQ(set_capture(bad), 0u);
  EXPECT_EQ(get_capture(), 0u);
  // These two return nothing, so the check is only that they come back with a bad handle.
  update_window(bad);
  end_paint(bad, info);
}

TEST_F(DisplayWindows, TitlesAndStacking) {
  const window_handle a = create_window(recording_class, "first", ws::popup, 0, 0, 5, 5, 0, 0);
  const window_handle b = create_window(recording_class, "second", ws::popup, 0, 0, 5, 5, 0, 0);
  // A new window goes on top of its siblings, so the one created last is listed first.
  EXPECT_EQ(child_windows_top_first(0), (std::vector<window_handle>{b, a}));
  // The flags make the zero position and size count for nothing, and only the stacking order
  // changes.
  ASSERT_TRUE(set_window_pos(b, hwnd_bottom, 0, 0, 0, 0, swp::no_move | swp::no_size));
  EXPECT_EQ(child_windows_top_first(0), (std::vector<window_handle>{a, b}));
  ASSERT_TRUE(set_window_text(a, "renamed"));
  EXPECT_EQ(get_window_text(a), "renamed");
}

TEST_F(DisplayWindows, CursorsAndMetrics) {
  const cursor_handle busy = load_cursor(103);
  const cursor_handle other = load_cursor(104);
  const cursor_handle arrow = load_cursor(standard_arrow_cursor);
  EXPECT_NE(busy, 0u);
  EXPECT_NE(other, 0u);
  EXPECT_NE(arrow, 0u);
  EXPECT_NE(busy, other);
  EXPECT_NE(busy, arrow);
  EXPECT_EQ(load_cursor(105), 0u);
  // The arrow is set first so that the cursor reported as replaced by the next call is a known
  // one.
  set_cursor(arrow);
  EXPECT_EQ(set_cursor(busy), arrow);
  EXPECT_EQ(get_cursor(), busy);
  EXPECT_EQ(get_system_metric(metric::screen_width), 1280);
  EXPECT_EQ(get_system_metric(metric::screen_height), 1024);
  EXPECT_EQ(get_system_metric(metric::swap_buttons), 0);
  EXPECT_FALSE(internal::display_has_palette());
  open({.palette_display = true});
  EXPECT_TRUE(internal::display_has_palette());
}

TEST_F(DisplayWindows, ComposeScreenStacksOverlappingWindows) {
  open({.screen_width = 8, .screen_height = 6});
  // Two frameless windows; the later one is on top. Its child is clipped to
  // its client area.
  const window_handle lower =
      create_window(recording_class, "", ws::popup | ws::visible, 1, 1, 4, 3, 0, 0);
  const window_handle upper =
      create_window(recording_class, "", ws::popup | ws::visible, 3, 2, 4, 3, 0, 0);
  // The child starts at column 5 of the screen and is 5 wide, but its parent's client area ends
  // after column 6, so only two blue pixels remain.
  const window_handle child = create_window(recording_class, "", ws::child | ws::visible, 2, 1,
                                            5, 1, upper, 0);
  // The rasters are filled directly and no paint message is handled, so the colours on the screen
  // come from the stacking alone.
  internal::client_raster(lower)->fill(0xFF0000);
  internal::client_raster(upper)->fill(0x00FF00);
  internal::client_raster(child)->fill(0x0000FF);
  internal::overlay_raster()->set_pixel(0, 5, 0xFFFFFF);  // inverts the desktop
  raster screen;
  compose_screen(screen);
  const std::vector<std::pair<char, std::uint32_t>> legend = {
      {'.', 0x000000}, {'r', 0xFF0000}, {'g', 0x00FF00}, {'b', 0x0000FF}, {'#', 0xFFFFFF}};
  const std::vector<std::string> expected = {
      "........",  //
      ".rrrr...",  //
      ".rrgggg.",  //
      ".rrggbb.",  //
      "...gggg.",  //
      "#.......",
  };
  EXPECT_EQ(raster_to_text(screen, legend), expected);

  // Hidden windows and minimised ones are not on the screen.
  show_window(upper, sw::hide);
  show_window(lower, sw::minimize);
  compose_screen(screen);
  // Both pixels were covered before, (3, 2) by the upper window and (2, 2) by the lower one, so
  // black shows that each window has left the screen.
  EXPECT_EQ(screen.pixel(3, 2), 0u);
  EXPECT_EQ(screen.pixel(2, 2), 0u);
}

}  // namespace
}  // namespace hf::platform::display
