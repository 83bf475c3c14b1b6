// Drawing primitives, checked through the pixels of a small headless window
// whose mapping puts logical (x, y) on column x, row height - y.
#include "platform/draw/drawing.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/raster.h"
#include "platform/draw/fonts.h"
#include "platform/window/window_record.h"
#include "test_window.h"

namespace hf::platform::draw {
namespace {

namespace d = display;
using picture = std::vector<std::string>;

constexpr d::colour_value white = 0x00FFFFFF;
constexpr d::colour_value blue = 0x00FF0000;  // red + 256 green + 65536 blue
// Raster pixels hold red in the high byte and blue in the low one, the reverse of a colour_value,
// so blue is 0x0000FF here and 0x00FF0000 above.
const std::vector<std::pair<char, std::uint32_t>> legend = {
    {'.', 0x000000}, {'#', 0xFFFFFF}, {'b', 0x0000FF}};

class Drawing : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(d::open_display({})); }
  // The vertex list outlives a window, so it is emptied here to keep points from leaking into the
  // next test. The window state is reset while the display is still open.
  void TearDown() override {
    window::reset_window_state();
    begin_polygon();
    d::close_display();
  }

  // A window as the window table sets it up: own context, bottom-left
  // mapping, a white pen and brush of width 1, a blue background, text on
  // its baseline with a transparent background. It becomes current.
  window::window_record& make_window(int width, int height) {
    window::window_record& rec = test_support::make_mapped_window("hf_drawing_test", width, height);
    d::set_bk_mode(rec.dc, d::bk::transparent);
    d::set_text_align(rec.dc, d::ta::left | d::ta::baseline | d::ta::no_update_cp);
    d::logical_font font;
    font.height = -13;
    rec.font = d::create_font(font);
    d::select_object(rec.dc, rec.font);
    // The width has to be set before use_colour, which makes the pen from it.
    rec.line_width = 1;
    use_colour(rec, white);
    rec.background = blue;
    rec.background_brush = d::create_solid_brush(blue);
    window::windows().current = &rec;
    return rec;
  }

  // Puts a colour into the record and the context together, as the drawing calls rely on both
  // agreeing. It bypasses the colour functions, so these tests depend on the display layer alone
  // for their setup.
  static void use_colour(window::window_record& rec, d::colour_value colour) {
    rec.colour = colour;
    rec.pen = d::create_pen(d::ps::solid, rec.line_width, colour);
    rec.brush = d::create_solid_brush(colour);
    d::select_object(rec.dc, rec.pen);
    d::select_object(rec.dc, rec.brush);
    d::set_text_color(rec.dc, colour);
  }

  // A window without a raster gives an empty picture, so a comparison fails instead of reading
  // through a null pointer.
  static picture picture_of(const window::window_record& rec) {
    const d::raster* r = d::window_raster(rec.handle);
    return r != nullptr ? d::raster_to_text(*r, legend) : picture{};
  }
  static d::raster raster_of(const window::window_record& rec) {
    const d::raster* r = d::window_raster(rec.handle);
    return r != nullptr ? *r : d::raster{};
  }
  // Takes the logical height and turns it into a row: in a window 5 high, y = 1 is the bottom row
  // 4 and y = 5 the top row 0, while y = 0 falls just below the window.
  static std::uint32_t pixel(const window::window_record& rec, int x, int logical_y) {
    const d::raster* r = d::window_raster(rec.handle);
    return r != nullptr ? r->pixel(x, rec.height - logical_y) : 0xDEADu;
  }
};

// Starts a new list each time, so points of an earlier figure never join this one.
void add_points(const std::vector<std::array<std::int32_t, 2>>& points) {
  begin_polygon();
  for (const auto& p : points) add_vertex_int(p);
}

const picture blank_7x5 = {".......", ".......", ".......", ".......", "......."};

struct figure_case {
  const char* name;
  std::vector<std::array<std::int32_t, 2>> points;
  bool filled;
  picture expected;
};

TEST_F(Drawing, VertexListFiguresAsFilledPolygonOrOpenLine) {
  // A line leaves out its final pixel: from (1, 2) to (5, 2) it paints columns 1 to 4 of row 3. In
  // the open line of four points only the very last point, (1, 4), is missing, because every other
  // corner is painted by the segment that starts there. A filled figure closes its outline and so
  // includes column 5.
  const std::vector<figure_case> cases = {
      {"two points fill nothing", {{1, 2}, {5, 2}}, true, blank_7x5},
      {"two points draw one line without its last pixel",
       {{1, 2}, {5, 2}},
       false,
       {".......", ".......", ".......", ".####..", "......."}},
      {"one point draws nothing", {{3, 3}}, false, blank_7x5},
      {"closed list of five fills the quadrilateral",
       {{1, 1}, {5, 1}, {5, 3}, {1, 3}, {1, 1}},
       true,
       {".......", ".......", ".#####.", ".#####.", ".#####."}},
      {"three points closing on the first fill a degenerate triangle",
       {{1, 2}, {5, 2}, {1, 2}},
       true,
       {".......", ".......", ".......", ".#####.", "......."}},
      {"an open line through four points stays open",
       {{1, 1}, {5, 1}, {5, 4}, {1, 4}},
       false,
       {".......", "..####.", ".....#.", ".....#.", ".#####."}},
  };
  for (const figure_case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture has already run SetUp once, and will run TearDown once more after the loop, so
    // both must tolerate being repeated. Each case gets a fresh display and a black window this
    // way.
    SetUp();
    window::window_record& rec = make_window(7, 5);
    add_points(c.points);
    if (c.filled) {
      fill_polygon();
    } else {
      draw_polyline();
    }
    EXPECT_EQ(picture_of(rec), c.expected);
    // Drawing reads the list without consuming it, which lets one list be drawn twice; beginning a
    // new figure is what empties it.
    EXPECT_EQ(vertex_list_points().size(), c.points.size()) << "the list stays filled";
    TearDown();
  }
}

TEST_F(Drawing, VertexListRefusesPointsBeyondItsCapacity) {
  window::window_record& rec = make_window(7, 5);
  begin_polygon();
  // Fills all but one place with the same point, whose zero-length segments paint nothing. The
  // last place takes (5, 2), making one visible line; had (5, 5) been accepted as well, column 5
  // would be painted upward from there.
  for (int i = 0; i < vertex_list_capacity - 1; ++i) add_vertex_int({1, 2});
  add_vertex_int({5, 2});
  add_vertex_int({5, 5});  // the 101st point
  ASSERT_EQ(vertex_list_points().size(), static_cast<std::size_t>(vertex_list_capacity));
  draw_polyline();
  EXPECT_EQ(picture_of(rec), (picture{".......", ".......", ".......", ".####..", "......."}));
  start_polyline();
  EXPECT_TRUE(vertex_list_points().empty());
}

TEST_F(Drawing, AddVertexRoundsHalfUpTowardZero) {
  struct rounding_case {
    std::array<float, 2> given;
    int x, y;
  };
  // Half is added and the fraction is then cut off toward zero: 2.5 becomes 3.0 and 3, -2.5
  // becomes -2.0 and -2, -2.7 becomes -2.2 and -2, -0.6 becomes -0.1 and 0. Values too large for a
  // coordinate are limited to 1,000,000,000.
  const rounding_case cases[] = {{{2.5f, -2.5f}, 3, -2},
                                 {{0.49f, 1.5f}, 0, 2},
                                 {{-2.7f, -0.6f}, -2, 0},
                                 {{7.0f, 1e20f}, 7, 1'000'000'000}};
  begin_polygon();
  for (const auto& c : cases) add_vertex(c.given);
  const auto points = vertex_list_points();
  ASSERT_EQ(points.size(), std::size(cases));
  for (std::size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(points[i].x, cases[i].x);
    EXPECT_EQ(points[i].y, cases[i].y);
  }
}

TEST_F(Drawing, FilledFiguresForceUnitOutlineAndPolylineRestoresWidth) {
  window::window_record& rec = make_window(9, 9);
  set_line_width(3);
  // Kept to show later that the filled figure replaced the pen and did not merely change the
  // number in the record.
  const d::object_handle wide_pen = rec.pen;
  EXPECT_EQ(rec.line_width, 3);

  add_points({{2, 2}, {6, 2}, {6, 6}, {2, 6}});
  // A filled figure switches to width 1 and parks the old width in saved_line_width; the next
  // polyline takes it back and clears the saved value. With a pen of width 3 the square would
  // spread one pixel beyond columns 2 to 6.
  fill_polygon();
  EXPECT_EQ(rec.line_width, 1);
  EXPECT_EQ(rec.saved_line_width, 3);
  EXPECT_NE(rec.pen, wide_pen);
  EXPECT_EQ(picture_of(rec),
            (picture{".........", ".........", ".........", "..#####..", "..#####..", "..#####..",
                     "..#####..", "..#####..", "........."}))
      << "a one-pixel outline";

  // The line at y = 8 lies on row 1, so at width 3 it also covers rows 0 and 2, which are y = 9
  // and y = 7.
  add_points({{1, 8}, {8, 8}});
  draw_polyline();
  EXPECT_EQ(rec.line_width, 3);
  EXPECT_EQ(rec.saved_line_width, 0);
  EXPECT_EQ(pixel(rec, 4, 9), 0xFFFFFFu) << "three pixels wide: above the line";
  EXPECT_EQ(pixel(rec, 4, 7), 0xFFFFFFu) << "three pixels wide: below the line";

  // The width already in force makes no pen but forgets a saved width.
  fill_sector(4.0f, 4.0f, 2.0f, 0, 900);
  ASSERT_EQ(rec.saved_line_width, 3);
  const d::object_handle unit_pen = rec.pen;
  set_line_width(1);
  EXPECT_EQ(rec.pen, unit_pen);
  EXPECT_EQ(rec.saved_line_width, 0);
  draw_polyline();
  EXPECT_EQ(rec.line_width, 1);

  // A width of zero or less leaves a line one pixel wide.
  set_line_width(0);
  EXPECT_EQ(rec.line_width, 1);
  set_line_width(-4);
  EXPECT_EQ(rec.line_width, 1);
}

TEST_F(Drawing, RectanglesAndClearing) {
  struct rectangle_case {
    const char* name;
    bool real;
  };
  for (const rectangle_case c :
       {rectangle_case{"integer corners", false}, rectangle_case{"real corners rounded", true}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    window::window_record& rec = make_window(7, 5);
    clear_window();
    EXPECT_EQ(picture_of(rec), (picture{"bbbbbbb", "bbbbbbb", "bbbbbbb", "bbbbbbb", "bbbbbbb"}));
    // Corners (1, 2) and (4, 3): the rectangle reaches down to y1 - 1.
    if (c.real) {
      // The real corners round to the same integers as the other case: 0.6 to 1, 2.4 to 2, 3.5 to
      // 4 and 3.2 to 3. The upper corner y = 3 is row 2, and the fill goes down to y = 1, row 4,
      // one below the lower corner.
      fill_rectangle(0.6f, 2.4f, 3.5f, 3.2f);
    } else {
      fill_rectangle_int(1, 2, 4, 3);
    }
    EXPECT_EQ(picture_of(rec), (picture{"bbbbbbb", "bbbbbbb", "b####bb", "b####bb", "b####bb"}));
    TearDown();
  }
}

TEST_F(Drawing, TextPositionPutsTheBaselineBelowTheGivenHeight) {
  window::window_record& rec = make_window(20, 20);
  struct position_case {
    const char* name;
    bool real;
    float x, y;
    int height, descent;
    int text_x, text_y;
  };
  // In all of these rows the baseline lands one unit below the given y, whatever height and
  // descent were measured. The last row tells truncation from rounding down: -10.5 is cut to -10
  // and gives -11, where rounding down would give -12.
  const position_case cases[] = {
      {"height 16, descent 4", false, 10, 100, 16, 4, 10, 99},
      {"a quarter height that is not whole", false, 10, 100, 15, 4, 10, 99},
      {"not yet measured", false, 3, 7, 0, 0, 3, 6},
      {"real x rounded", true, 10.5f, 100.0f, 16, 4, 11, 99},
      {"real y truncated toward zero", true, 0.0f, -10.5f, 16, 4, 0, -11},
  };
  for (const position_case& c : cases) {
    SCOPED_TRACE(c.name);
    rec.char_height = c.height;
    rec.char_descent = c.descent;
    if (c.real) {
      move_text(c.x, c.y);
    } else {
      move_text_int(static_cast<int>(c.x), static_cast<int>(c.y));
    }
    EXPECT_EQ(rec.text_x, c.text_x);
    EXPECT_EQ(rec.text_y, c.text_y);
  }
}

TEST_F(Drawing, TextDrawsAndAdvancesByItsWidth) {
  window::window_record& rec = make_window(40, 20);
  const d::raster before = raster_of(rec);
  move_text_int(2, 8);
  draw_text("Ab", 0);
  EXPECT_EQ(rec.text_x, 2);
  EXPECT_EQ(raster_of(rec), before) << "n = 0 draws nothing";

  // The text position must move by the sum of the character widths the context reports, so the
  // expected advance is taken from the font in use and not written as fixed numbers.
  std::array<int, 256> widths{};
  ASSERT_TRUE(d::get_char_width32(rec.dc, 0, 255, widths.data()));
  draw_text("Ab", 2);
  EXPECT_EQ(rec.text_x, 2 + widths['A'] + widths['b']);
  EXPECT_NE(raster_of(rec), before);

  // A count beyond the text draws and measures the text only.
  move_text_int(2, 8);
  // The count is only an upper limit: the text ends at its terminating zero, so just the width of
  // one character is added.
  draw_text("A", 50);
  EXPECT_EQ(rec.text_x, 2 + widths['A']);
}

TEST_F(Drawing, ExclusiveOrTextTwiceRestoresTheWindow) {
  window::window_record& rec = make_window(40, 20);
  clear_window();
  // White covers columns 0 to 19 and blue the rest. Text starting at column 12 can then cross the
  // edge, so the exclusive-or is tried over two different backgrounds.
  fill_rectangle_int(0, 1, 19, 20);  // half white, half blue under the text
  const d::raster before = raster_of(rec);

  set_drawing_mode(6);
  move_text_int(12, 8);
  draw_text("AbW", 3);
  const d::raster once = raster_of(rec);
  EXPECT_NE(once, before);
  // Selecting an object returns the one it replaces. Getting the window's own pen back proves that
  // it was already selected and that drawing the text left no temporary pen behind.
  EXPECT_EQ(d::select_object(rec.dc, rec.pen), rec.pen) << "the window's pen is back";
  EXPECT_EQ(d::get_rop2(rec.dc), d::r2::xor_pen);

  move_text_int(12, 8);
  draw_text("AbW", 3);
  EXPECT_EQ(raster_of(rec), before);

  // The glyph clip is gone: a copy fill reaches the whole window.
  set_drawing_mode(3);
  // With a clip left over from the glyphs, this fill would reach only their shapes and the loop
  // below would find pixels that are not white.
  fill_rectangle_int(0, 1, 40, 20);
  const d::raster after = raster_of(rec);
  for (int y = 0; y < after.height(); ++y) {
    for (int x = 0; x < after.width(); ++x)
      ASSERT_EQ(after.pixel(x, y), 0xFFFFFFu) << x << "," << y;
  }
}

// Painted pixels in each open quadrant around (5, 5) of an 11 x 11 window:
// upper right, upper left, lower left, lower right (logical y upward).
std::array<int, 4> painted_quadrants(const d::raster& r) {
  std::array<int, 4> counts{};
  for (int row = 0; row < r.height(); ++row) {
    for (int x = 0; x < r.width(); ++x) {
      const int y = r.height() - row;
      // Pixels on the two centre lines belong to no quadrant and are skipped, which also keeps an
      // arc's end points on the axes from counting for a neighbour.
      if (x == 5 || y == 5 || r.pixel(x, row) == 0) continue;
      // The index runs counter-clockwise from the upper right: (7, 7) counts in 0, (3, 7) in 1,
      // (3, 3) in 2 and (7, 3) in 3.
      ++counts[x > 5 ? (y > 5 ? 0 : 3) : (y > 5 ? 1 : 2)];
    }
  }
  return counts;
}

TEST_F(Drawing, ArcRunsCounterClockwiseFromTheSmallerAngle) {
  window::window_record& rec = make_window(11, 11);
  // Angles are in tenths of a degree, so 900 is a quarter turn. Given as 900 to 0, the arc still
  // covers the upper right quarter and not the other three.
  draw_arc(5, 5, 4, 900, 0);
  // raster_of returns a copy, so this picture stays valid after the window and display are closed
  // below.
  const d::raster swapped = raster_of(rec);
  const std::array<int, 4> counts = painted_quadrants(swapped);
  EXPECT_GT(counts[0], 0);
  EXPECT_EQ(counts[1], 0);
  EXPECT_EQ(counts[2], 0);
  EXPECT_EQ(counts[3], 0);

  TearDown();
  SetUp();
  window::window_record& again = make_window(11, 11);
  draw_arc(5, 5, 4, 0, 900);
  EXPECT_EQ(raster_of(again), swapped);
}

TEST_F(Drawing, SectorFillsItsQuadrantWithAUnitOutline) {
  window::window_record& rec = make_window(11, 11);
  set_line_width(2);
  // The centre rounds to (5, 5), the middle of the window, which the quadrant count depends on.
  // Like a filled polygon, the sector draws its outline at width 1 and saves the 2.
  fill_sector(5.2f, 4.8f, 4.0f, 900, 0);
  EXPECT_EQ(rec.line_width, 1);
  EXPECT_EQ(rec.saved_line_width, 2);
  // The box's right and bottom edges are outside it, so the sector's rim
  // may touch the neighbouring columns; the other quadrants stay empty.
  EXPECT_EQ(pixel(rec, 7, 7), 0xFFFFFFu);
  EXPECT_GT(painted_quadrants(raster_of(rec))[0], 4);
  for (const auto& [x, y] : {std::pair{3, 7}, std::pair{3, 3}, std::pair{7, 3}}) {
    EXPECT_EQ(pixel(rec, x, y), 0u) << x << "," << y;
  }
}

TEST_F(Drawing, DrawingModeChoosesTheOperation) {
  window::window_record& rec = make_window(7, 5);
  struct mode_case {
    int code;
    int xor_mode;
    int rop;
  };
  // The steps run in order on one window: the unknown code 4 comes after 6 so that keeping the
  // previous mode can be seen. Ending on code 3 matters too, as the painting after the loop needs
  // the copying mode.
  const mode_case steps[] = {
      {6, 1, d::r2::xor_pen},
      {4, 1, d::r2::xor_pen},  // an unknown code changes nothing
      {0, 0, d::r2::nop},
      {3, 0, d::r2::copy_pen},
  };
  for (const mode_case& s : steps) {
    SCOPED_TRACE(s.code);
    set_drawing_mode(s.code);
    EXPECT_EQ(rec.xor_mode, s.xor_mode);
    EXPECT_EQ(d::get_rop2(rec.dc), s.rop);
  }

  clear_window();
  fill_rectangle_int(0, 1, 3, 5);
  const d::raster before = raster_of(rec);
  set_drawing_mode(0);
  // This would turn the whole window white in copying mode, so an unchanged picture shows that
  // mode 0 suppresses the drawing.
  fill_rectangle_int(0, 1, 7, 5);
  EXPECT_EQ(raster_of(rec), before) << "no drawing";
  set_drawing_mode(6);
  fill_rectangle_int(1, 2, 5, 4);
  EXPECT_NE(raster_of(rec), before);
  fill_rectangle_int(1, 2, 5, 4);
  EXPECT_EQ(raster_of(rec), before) << "exclusive-or twice";
}

TEST_F(Drawing, PixelsInTrueColour) {
  window::window_record& rec = make_window(4, 2);
  const std::int32_t x[] = {0, 1, 2};
  const std::int32_t y[] = {1, 1, 2};
  // These colours carry red in the high byte of the lower three, unlike a colour_value: 0x112233
  // is read back from the raster unchanged.
  const std::int32_t colour[] = {0x112233, 0x00FF00, 0x7F0000FF};  // high byte ignored
  draw_pixels_rgb(x, y, colour, 3);
  EXPECT_EQ(pixel(rec, 0, 1), 0x112233u);
  EXPECT_EQ(pixel(rec, 1, 1), 0x00FF00u);
  EXPECT_EQ(pixel(rec, 2, 2), 0x0000FFu);

  const std::int32_t px[] = {3};
  const std::int32_t py[] = {2};
  // Without a colour array the pixels take the window's current colour, white from make_window.
  draw_pixels(px, py, 1);
  EXPECT_EQ(pixel(rec, 3, 2), 0xFFFFFFu);
  // A negative count and a missing coordinate array must simply return; the test has nothing
  // further to compare after these calls.
  draw_pixels(px, py, -1);
  draw_pixels_rgb(nullptr, py, colour, 1);
}

TEST_F(Drawing, PixelsOnAPaletteDisplayAreEntriesOfThePalette) {
  d::display_options options;
  options.palette_display = true;
  // Replaces the true-colour display opened by SetUp, so the window has to be made after this
  // call.
  ASSERT_TRUE(d::open_display(options));
  window::window_record& rec = make_window(4, 2);
  for (int i = 0; i < 256; ++i) {
    // Red is the index itself and green runs the other way, so every entry is different and a
    // pixel reveals which entry was used.
    rec.palette_entries[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i),
                                                        static_cast<std::uint8_t>(255 - i),
                                                        static_cast<std::uint8_t>(i / 2), 0};
  }
  rec.palette = d::create_palette(rec.palette_entries.data(), 256);
  ASSERT_NE(rec.palette, 0u);
  // The palette has to be selected into the context and realized before pixels are drawn by index.
  d::select_palette(rec.dc, rec.palette, false);
  d::realize_palette(rec.dc);

  const std::int32_t x[] = {0, 1};
  const std::int32_t y[] = {1, 1};
  // Here the values are palette indexes. Entry 100 is (100, 155, 50); 0x00AB0010 keeps only 0x0010
  // = 16, whose entry is (16, 239, 8).
  const std::int32_t colour[] = {100, 0x00AB0010};  // index 16 from the low half
  draw_pixels_rgb(x, y, colour, 2);
  EXPECT_EQ(pixel(rec, 0, 1), (100u << 16) | (155u << 8) | 50u);
  EXPECT_EQ(pixel(rec, 1, 1), (16u << 16) | (239u << 8) | 8u);
}

TEST_F(Drawing, CallsWithoutAWindowToDrawInDoNothing) {
  window::window_record& rec = make_window(7, 5);
  const d::raster before = raster_of(rec);
  const std::int32_t x[] = {1};
  const std::int32_t y[] = {1};
  // Runs the drawing calls in one go so that the same sequence can be tried with no current window
  // and with a record that has no context.
  const auto every_call = [&] {
    add_points({{1, 1}, {5, 1}, {5, 4}});
    fill_polygon();
    draw_polyline();
    set_line_width(4);
    fill_rectangle_int(0, 1, 7, 5);
    clear_window();
    move_text_int(1, 3);
    draw_text("Ab", 2);
    draw_arc(3, 3, 2, 0, 900);
    fill_sector(3, 3, 2, 0, 900);
    set_drawing_mode(6);
    draw_pixels(x, y, 1);
    draw_pixels_rgb(x, y, x, 1);
    flush_gdi();
  };

  window::windows().current = nullptr;
  every_call();
  EXPECT_EQ(raster_of(rec), before);
  // The sequence asked for width 4, so 1 shows that the window which is no longer current was left
  // alone.
  EXPECT_EQ(rec.line_width, 1);

  window::window_record never_created;  // no context
  window::windows().current = &never_created;
  every_call();
  // Without a context the record itself stays unchanged as well: width, mode and text position
  // keep their initial zeros instead of taking values that no context has received.
  EXPECT_EQ(never_created.line_width, 0);
  EXPECT_EQ(never_created.xor_mode, 0);
  EXPECT_EQ(never_created.text_x, 0);
  EXPECT_EQ(raster_of(rec), before);
}

}  // namespace
}  // namespace hf::platform::draw
