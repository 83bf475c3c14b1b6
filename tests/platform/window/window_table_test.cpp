/*
 * Drives the window table on a headless display and checks both sides of a call: the fields of the
 * table record and what the display itself then reports. The fixture opens the display, resets the
 * shared state and fills slot 0 before a test body runs, because the table and its current record
 * live outside the test objects. A test then claims a record, sets its corners or size and opens
 * it. Claiming makes the record current, and the setters and the opening act on that current
 * record without being given a number. A second fixture runs the same set-up on a palette display.
 */
#include "platform/window/window_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/input_script.h"
#include "platform/display/raster.h"
#include "platform/draw/colours.h"
#include "platform/draw/fonts.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_procedure.h"

namespace hf::platform::window {
namespace {

constexpr int screen_width = 1024;
constexpr int screen_height = 768;
constexpr std::uint32_t graphics_style = display::ws::child | display::ws::overlapped_window;

// Ends a capture begun with CaptureStdout. The flush comes first so that text still in the stdio
// buffer reaches the capture.
std::string captured_stdout() {
  std::fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}

// A headless screen of 1024 x 768 with the program's window class and a main
// window whose client area is the whole screen, set up as slot 0.
class WindowTable : public ::testing::Test {
 protected:
  void SetUp() override { start(false); }

  // Returns void because the ASSERT macros need that. A failure here returns from start() and, as
  // it happens during SetUp, GoogleTest skips the test body. The resets come before main_window is
  // stored, so that they cannot wipe it.
  void start(bool palette_display) {
    display::display_options options;
    options.screen_width = screen_width;
    options.screen_height = screen_height;
    options.palette_display = palette_display;
    ASSERT_TRUE(display::open_display(options));
    display::script::clear();
    reset_window_state();
    reset_event_ring();
    reset_window_procedure();
    draw::reset_font_state();

    display::window_class cls;
    cls.name = "Hexforge by QNS";
    cls.style = display::cs::own_dc | display::cs::double_clicks;
    cls.procedure = window_procedure;
    ASSERT_TRUE(display::register_window_class(cls));
    // A popup has no frame, so the client area equals the outer size. With its corner at 0, 0,
    // positions inside the main window are also screen positions, which the placement tests rely
    // on.
    main_ = display::create_window("Hexforge by QNS", "main", display::ws::popup, 0, 0,
                                   screen_width, screen_height, 0, 0);
    ASSERT_NE(main_, 0u);
    // Has to precede the next call, which takes no argument and finds the main window through this
    // field.
    windows().main_window = main_;
    init_main_window_record();
  }

  // Claims a window, gives it corners and opens it; its number.
  static int open_at(std::string_view name, int x1, int x2, int y1, int y2) {
    const int number = claim_window_record(name);
    // Both corners belong to the window: x 0 to 99 gives a width of 100.
    set_window_corners(x1, x2, y1, y2);
    open_window();
    return number;
  }

  // The display's own answer for the top left client pixel, with y counted down from the top.
  // EXPECT is used because ASSERT cannot stand in a function that returns a value.
  static display::point client_origin_on_screen(const window_record& r) {
    display::point p{0, 0};
    EXPECT_TRUE(display::client_to_screen(r.handle, p));
    return p;
  }

  display::window_handle main_ = 0;
};

TEST_F(WindowTable, MainWindowRecordIsSetUpFromTheMainWindow) {
  const window_record& main = windows().table[0];
  EXPECT_EQ(main.handle, main_);
  EXPECT_NE(main.dc, 0u);
  EXPECT_EQ(main.palette, 0u);  // true colour
  // The record has the framed style although the window was created as a bare popup, and the frame
  // figures below match this style: 4 columns left and 4 right make 8, 23 rows above and 4 below
  // make 27.
  EXPECT_EQ(main.style, display::ws::overlapped_window);
  EXPECT_EQ(main.frame_left, -4);
  EXPECT_EQ(main.frame_top, -23);
  EXPECT_EQ(main.frame_width, 8);
  EXPECT_EQ(main.frame_height, 27);
  // Red sits in the low byte, then green, then blue: 125, 158, 192 make 0xC09E7D.
  EXPECT_EQ(main.background, 125u + 256u * 158u + 65536u * 192u);
  EXPECT_NE(main.background_brush, 0u);
  EXPECT_EQ(main.line_width, 1);
  EXPECT_NE(main.pen, 0u);
  EXPECT_EQ(main.expose_state, 0);  // first expose awaited
  EXPECT_TRUE(display::is_window_visible(main_));
  EXPECT_EQ(main.font, draw::get_program_font());
  // The comparison above would also hold if both fonts were 0, so this check gives it its meaning.
  EXPECT_NE(main.font, 0u);
  EXPECT_EQ(main.width, screen_width);
  EXPECT_EQ(main.height, screen_height);
}

TEST_F(WindowTable, ClaimsSlotsOneToFortyNineThenRefuses) {
  // Too long for both fields. Each is cut separately, to 119 and to 79 characters, and reading
  // through data() stops at the terminating zero, so the comparisons also prove that one is
  // written.
  const std::string long_name(150, 'n');
  EXPECT_EQ(claim_window_record(long_name), 1);
  const window_record& first = windows().table[1];
  EXPECT_EQ(std::string(first.name.data()), std::string(119, 'n'));
  EXPECT_EQ(std::string(first.label.data()), std::string(79, 'n'));
  EXPECT_EQ(first.style, display::ws::child | display::ws::caption | display::ws::system_menu |
                             display::ws::thick_frame | display::ws::minimize_box |
                             display::ws::maximize_box);
  EXPECT_EQ(first.handle, 0u);  // claimed, not yet on the screen

  // Slot 0 belongs to the main window and slot 1 was claimed above, so the loop fills 2 to 49.
  // ASSERT stops at the first wrong number, since the later ones would be off as well.
  for (int n = 2; n < window_slots; ++n) {
    ASSERT_EQ(claim_window_record("w" + std::to_string(n)), n);
    EXPECT_EQ(get_current_window_number(), n);
  }
  EXPECT_STREQ(windows().table[49].label.data(), "w49");
  // 0 can mean "refused" because slot 0 is the main window's and is not handed out. The refusal
  // leaves the current window and the last record as they were.
  EXPECT_EQ(claim_window_record("fiftieth"), 0);
  EXPECT_EQ(get_current_window_number(), 49);
  EXPECT_STREQ(windows().table[49].name.data(), "w49");
}

TEST_F(WindowTable, OpenWindowPlacesItsClientAreaByCorners) {
  const int n = claim_window_record("picture");
  // The order is x1, x2, y1, y2 and the corners are inclusive: 109 - 10 + 1 = 100 columns and 69 -
  // 20 + 1 = 50 rows.
  set_window_corners(10, 109, 20, 69);
  const window_record& r = windows().table[n];
  EXPECT_EQ(r.width, 100);
  EXPECT_EQ(r.height, 50);
  EXPECT_EQ(r.x, 10);
  EXPECT_EQ(r.y_bottom, 20);

  open_window();
  ASSERT_NE(r.handle, 0u);
  // y_bottom counts up from the bottom of the main window, y_top down from its top. The window's
  // top row lies 20 + 50 - 1 = 69 above the bottom row, which is row 767, so y_top is 767 - 69.
  EXPECT_EQ(r.y_top, screen_height - 1 - (20 + 50 - 1));  // 698
  // Opening must leave the client position in the record, not that of the outer frame, which
  // begins 4 columns further left.
  EXPECT_EQ(r.x, 10);
  EXPECT_EQ(r.y_bottom, 20);
  const display::point origin = client_origin_on_screen(r);
  EXPECT_EQ(origin.x, 10);
  EXPECT_EQ(origin.y, 698);
  display::rect client;
  ASSERT_TRUE(display::get_client_rect(r.handle, client));
  EXPECT_EQ(client.right - client.left, 100);
  EXPECT_EQ(client.bottom - client.top, 50);
  EXPECT_EQ(display::get_window_text(r.handle), "picture");
  EXPECT_EQ(display::get_parent(r.handle), main_);

  EXPECT_EQ(r.frame_left, -4);
  EXPECT_EQ(r.frame_top, -23);
  EXPECT_EQ(r.frame_width, 8);
  EXPECT_EQ(r.frame_height, 27);
  EXPECT_EQ(r.expose_state, 0);
  EXPECT_EQ(r.background, 0u);  // graphics windows are black
  EXPECT_NE(r.background_brush, 0u);
  EXPECT_EQ(r.font, draw::get_program_font());
  EXPECT_TRUE(display::is_window_visible(r.handle));

  // The getters answer for the current record in bottom-up terms, so y is 20 and not 698.
  int width = 0, height = 0, x = 0, y = 0;
  get_window_size(width, height);
  get_window_origin(x, y);
  EXPECT_EQ(width, 100);
  EXPECT_EQ(height, 50);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
}

TEST_F(WindowTable, MappingPutsTheLogicalOriginAtTheBottomLeft) {
  const int n = open_at("map", 0, 39, 0, 29);
  const window_record& r = windows().table[n];
  // Logical y = height - device row: y 1 is the bottom row, y 30 the top one.
  (void)display::set_pixel(r.dc, 0, 1, 0xFFFFFF);
  (void)display::set_pixel(r.dc, 39, 30, 0x0000FF);
  // Raster rows count from the top: with a height of 30, y 1 lands in row 29 and y 30 in row 0.
  const display::raster* pixels = display::window_raster(r.handle);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(pixels->pixel(0, 29), 0xFFFFFFu);
  // Red was passed in the low byte and comes back in the high one, so this pixel also checks the
  // byte order, which the white one cannot show.
  EXPECT_EQ(pixels->pixel(39, 0), 0xFF0000u);  // rasters hold 0x00RRGGBB
}

TEST_F(WindowTable, WindowOriginOfTheMainWindowIsZero) {
  // Values other than zero show that the zeros below come from a special case for slot 0 and not
  // from the record.
  windows().table[0].x = 5;
  windows().table[0].y_bottom = 7;
  select_window(0);
  int x = -1, y = -1;
  get_window_origin(x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST_F(WindowTable, MoveResizeGivesTheClientAreaBetweenTheCorners) {
  const int n = open_at("moved", 200, 399, 300, 449);
  // The order here is x1, y1, x2, y2, and the size is the plain difference: 110 - 10 = 100 and 70
  // - 20 = 50, without the 1 that set_window_corners adds. The window starts at another place and
  // as 200 x 150, so both have to change.
  move_resize_window(10, 20, 110, 70);
  const window_record& r = windows().table[n];
  EXPECT_EQ(r.width, 100);
  EXPECT_EQ(r.height, 50);
  EXPECT_EQ(r.x, 10);
  EXPECT_EQ(r.y_bottom, 20);
  const display::point origin = client_origin_on_screen(r);
  EXPECT_EQ(origin.x, 10);
  EXPECT_EQ(origin.y, screen_height - 1 - (20 + 50 - 1));
}

TEST_F(WindowTable, DestroyMakesTheLowestRemainingWindowCurrent) {
  const int a = open_at("a", 0, 99, 0, 99);
  const int b = open_at("b", 100, 199, 0, 99);
  const int c = open_at("c", 200, 299, 0, 99);
  const int claimed_only = claim_window_record("d");
  ASSERT_EQ(claimed_only, 4);
  // Copied now, because destroying the window clears the handle in the record.
  const display::window_handle handle_c = windows().table[c].handle;

  // Needed because the claim of "d" made slot 4 current, and a new current window is chosen when
  // the current one goes.
  select_window(c);
  destroy_window(c);
  EXPECT_FALSE(display::is_window(handle_c));
  EXPECT_EQ(windows().table[c].number, 0);
  EXPECT_EQ(windows().table[c].handle, 0u);
  // A freed slot must not point at a node of the event ring, or its next owner would inherit that
  // expose.
  EXPECT_EQ(windows().table[c].pending_expose, no_event_node);
  EXPECT_EQ(get_current_window_number(), a);

  destroy_window(b);  // not current: the current window stays
  EXPECT_EQ(get_current_window_number(), a);

  // Slot 4 is still claimed but has no handle, so it is passed over and the main window becomes
  // current.
  destroy_window(a);  // only a window without handle is left: slot 0
  EXPECT_EQ(get_current_window_record(), &windows().table[0]);

  destroy_window(claimed_only);  // no handle: left unchanged
  EXPECT_EQ(windows().table[claimed_only].number, claimed_only);
  EXPECT_STREQ(windows().table[claimed_only].name.data(), "d");

  // The lowest free slot is reused: 1, not 5.
  EXPECT_EQ(claim_window_record("again"), a);
}

TEST_F(WindowTable, RefusedCreationIsReportedAndLeavesNoHandle) {
  const int n = claim_window_record("refused");
  // The frame adds 8 and 27, which still leaves an outer size of -92 by -23.
  set_window_size(-100, -50);  // an outer size below zero is refused
  ::testing::internal::CaptureStdout();
  open_window();
  const std::string out = captured_stdout();
  // rfind with start position 0 can match at the beginning only, so this is a prefix test. What
  // stands between the brackets is left open.
  EXPECT_EQ(out.rfind("Error: CreateWindow failed (", 0), 0u) << out;
  EXPECT_EQ(out.substr(out.size() - 2), ")\n");
  EXPECT_EQ(windows().table[n].handle, 0u);
  EXPECT_EQ(windows().table[n].dc, 0u);

  // Later calls act on a record without a window.
  move_resize_window(0, 0, 10, 10);
  raise_window();
  hide_window();
  // The title goes into the record even though there is no window to show it.
  set_window_title("still here");
  EXPECT_STREQ(windows().table[n].name.data(), "still here");
}

TEST_F(WindowTable, StackingVisibilityTitleAndLabel) {
  const int a = open_at("a", 0, 99, 0, 99);
  const int b = open_at("b", 50, 149, 50, 149);
  const display::window_handle ha = windows().table[a].handle;
  const display::window_handle hb = windows().table[b].handle;
  using order = std::vector<display::window_handle>;
  EXPECT_EQ(display::child_windows_top_first(main_), (order{hb, ha}));  // raised when opened

  select_window(b);
  lower_window();
  EXPECT_EQ(display::child_windows_top_first(main_), (order{ha, hb}));
  raise_window();
  EXPECT_EQ(display::child_windows_top_first(main_), (order{hb, ha}));

  hide_window();
  EXPECT_FALSE(display::is_window_visible(hb));
  show_window();
  EXPECT_TRUE(display::is_window_visible(hb));
  EXPECT_EQ(windows().table[b].x, 50);  // neither moved nor resized
  EXPECT_EQ(windows().table[b].width, 100);

  set_window_title("new title");
  EXPECT_EQ(display::get_window_text(hb), "new title");
  EXPECT_STREQ(windows().table[b].name.data(), "new title");
  set_window_label("second name");
  EXPECT_STREQ(windows().table[b].label.data(), "second name");
  // The label is kept apart from the title, so the caption does not follow it.
  EXPECT_EQ(display::get_window_text(hb), "new title");
}

TEST_F(WindowTable, LimitsAndAspectGoToTheCurrentRecord) {
  // No window is opened here: the limits are fields of the record and can be set between the claim
  // and the opening.
  const int n = claim_window_record("limits");
  set_min_client_size(10, 20);
  set_max_client_size(300, 400);
  set_window_aspect(4, 3);
  const window_record& r = windows().table[n];
  EXPECT_EQ(r.min_width, 10);
  EXPECT_EQ(r.min_height, 20);
  EXPECT_EQ(r.max_width, 300);
  EXPECT_EQ(r.max_height, 400);
  EXPECT_EQ(r.aspect_x, 4);
  EXPECT_EQ(r.aspect_y, 3);
}

TEST_F(WindowTable, WithoutCurrentWindowNothingChanges) {
  windows().current = nullptr;
  // An unlikely size and position, so that an output written by mistake would show.
  int width = -7, height = -7, x = -7, y = -7;
  get_window_size(width, height);
  get_window_origin(x, y);
  set_window_corners(1, 2, 3, 4);
  set_window_title("t");
  open_window();
  move_resize_window(1, 2, 3, 4);
  reset_window_mapping();
  EXPECT_EQ(width, -7);
  EXPECT_EQ(height, -7);
  EXPECT_EQ(x, -7);
  EXPECT_EQ(y, -7);
  // Valid numbers run from 0 to 49; 50 and -1 are the nearest ones outside.
  select_window(50);  // outside the table: ignored
  destroy_window(-1);
  EXPECT_EQ(get_current_window_record(), nullptr);
}

class PaletteWindowTable : public WindowTable {
 protected:
  // Replaces the base SetUp instead of extending it, so the display is opened once, with a
  // palette.
  void SetUp() override { start(true); }
};

TEST_F(PaletteWindowTable, GraphicsWindowsShareTheMainPalette) {
  const window_record& main = windows().table[0];
  ASSERT_NE(main.palette, 0u);
  // On a palette display a colour is an index into the palette, marked by 1 in the top byte, and
  // not a red, green and blue value.
  EXPECT_EQ(main.background,
            0x01000000u + static_cast<std::uint32_t>(draw::colour_cube_index(125, 158, 192)));
  const int n = open_at("shared", 0, 99, 0, 99);
  const window_record& r = windows().table[n];
  // The palette handle itself is shared, while each record holds its own list of entries, which is
  // why all 256 are compared as well.
  EXPECT_EQ(r.palette, main.palette);
  for (int i = 0; i < 256; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.palette_entries[i].red, main.palette_entries[i].red);
    EXPECT_EQ(r.palette_entries[i].green, main.palette_entries[i].green);
    EXPECT_EQ(r.palette_entries[i].blue, main.palette_entries[i].blue);
  }
}

}  // namespace
}  // namespace hf::platform::window
