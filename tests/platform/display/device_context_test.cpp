// Device contexts: lines, polygons, rectangles, arcs and pies pixel by pixel,
// raster operations, the bottom-up window mapping, drawing objects and bad
// handles, palettes and image transfer.

#include "gdi_fixture.h"

namespace hf::platform::display {
namespace {

using testing::blue;
using testing::canvas;
using testing::picture;
using testing::red;
using testing::white;

class DeviceContext : public testing::gdi_fixture {};

// Each picture string is one raster row, top row first, with "#" for a white pixel and "." for a
// black one.
struct line_case {
  const char* name;
  point from, to;
  picture expected;
};

// The start is painted and the end is not, so direction matters. From (0, 0) to (5, 2) the columns
// 0 to 4 get rows 0, 0, 1, 1, 2; drawn backward, the line paints columns 5 down to 1 and leaves
// (0, 0) black.
TEST_F(DeviceContext, ThinLinesLeaveOutTheirLastPoint) {
  const line_case cases[] = {
      {"horizontal", {0, 0}, {4, 0}, {"####..", "......", "......", "......"}},
      {"vertical", {0, 0}, {0, 3}, {"#.....", "#.....", "#.....", "......"}},
      {"diagonal", {0, 0}, {3, 3}, {"#.....", ".#....", "..#...", "......"}},
      {"shallow", {0, 0}, {5, 2}, {"##....", "..##..", "....#.", "......"}},
      {"backward", {5, 2}, {0, 0}, {".#....", "..##..", "....##", "......"}},
      {"single point", {2, 2}, {2, 2}, {"......", "......", "......", "......"}},
      {"off the raster", {-3, 1}, {9, 1}, {"......", "######", "......", "......"}},
  };
  for (const line_case& c : cases) {
    SCOPED_TRACE(c.name);
    canvas cv(6, 4);
    select_object(cv.dc, get_stock_object(stock::white_pen));
    ASSERT_TRUE(move_to(cv.dc, c.from.x, c.from.y));
    ASSERT_TRUE(line_to(cv.dc, c.to.x, c.to.y));
    EXPECT_EQ(cv.text(), c.expected);
    // The single point consists of its excluded end alone, so the raster still equals a fresh one
    // and the flag has to stay false.
    EXPECT_EQ(cv.image->dirty, *cv.image != raster(6, 4));  // only when drawn
  }
}

// An inner vertex belongs to two segments yet may be painted once only, and just the final point,
// (0, 3), is left out.
TEST_F(DeviceContext, PolylinesPaintEachVertexOnceAndKeepThePosition) {
  canvas cv(5, 4);
  select_object(cv.dc, get_stock_object(stock::white_pen));
  set_rop2(cv.dc, r2::xor_pen);
  move_to(cv.dc, 4, 3);
  const point zigzag[] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}};
  ASSERT_TRUE(polyline(cv.dc, zigzag, 4));
  // Exclusive-or shows a vertex painted twice as a hole.
  EXPECT_EQ(cv.text(), (picture{"####.", "...#.", "...#.", ".###."}));
  // Column 4 gains rows 3, 2 and 1. Had the polyline moved the position to its last point, the
  // line would start at (0, 3) instead.
  line_to(cv.dc, 4, 0);  // from the position set before the polyline
  EXPECT_EQ(cv.text(), (picture{"####.", "...##", "...##", ".####"}));
  EXPECT_FALSE(polyline(cv.dc, zigzag, 1));
  EXPECT_FALSE(polyline(cv.dc, nullptr, 4));
}

// Half of width 4 is 2, measured from the segment (2, 2)-(6, 2). One row off the centre the reach
// sideways is the root of 4 - 1, about 1.7, so columns 1 to 7 are painted; two rows off it is 0,
// which leaves columns 2 to 6.
TEST_F(DeviceContext, WidePensPaintEveryPixelWithinHalfTheWidth) {
  canvas cv(9, 5);
  use_pen(cv.dc, 4, white);
  move_to(cv.dc, 2, 2);
  line_to(cv.dc, 6, 2);
  // Round ends, both included; distance exactly 2 counts as within.
  EXPECT_EQ(cv.text(), (picture{"..#####..", ".#######.", "#########", ".#######.", "..#####.."}));

  canvas nothing(4, 4);
  use_pen(nothing.dc, 3, white, ps::null);
  move_to(nothing.dc, 0, 0);
  line_to(nothing.dc, 3, 3);
  EXPECT_EQ(nothing.text(), (picture{"....", "....", "....", "...."}));
}

struct polygon_case {
  const char* name;
  std::vector<point> points;
  picture expected;
};

// Crossings of a row with the edges are paired from left to right and the pixels between each pair
// filled, the left crossing in and the right one out. Row 1 of the crossed shape has crossings at
// 0, 1.5, 4.5 and 6, which fills columns 0, 1 and 5. The square wound twice crosses at 0, 0, 4 and
// 4, so its pairs are empty.
TEST_F(DeviceContext, PolygonsFillAlternateWithTopLeftEdgesIn) {
  const polygon_case cases[] = {
      {"rectangle",
       {{1, 1}, {4, 1}, {4, 3}, {1, 3}},
       {"......", ".###..", ".###..", "......", "......"}},
      {"closed by a repeated first point",
       {{1, 1}, {4, 1}, {4, 3}, {1, 3}, {1, 1}},
       {"......", ".###..", ".###..", "......", "......"}},
      {"triangle: the slanted right edge is out",
       {{0, 0}, {4, 0}, {0, 4}},
       {"####..", "###...", "##....", "#.....", "......"}},
      {"degenerate triangle",
       {{0, 0}, {4, 0}, {0, 0}},
       {"......", "......", "......", "......", "......"}},
      {"square wound twice fills nothing",
       {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {4, 0}, {4, 4}, {0, 4}},
       {"......", "......", "......", "......", "......"}},
      {"crossed: two lobes",
       {{0, 0}, {6, 4}, {6, 0}, {0, 4}},
       {"......", "##...#", "######", "##...#", "......"}},
  };
  for (const polygon_case& c : cases) {
    SCOPED_TRACE(c.name);
    canvas cv(6, 5);
    // The default pen is black and would hide the border pixels of the fill on this black canvas,
    // so the outline is switched off to show the fill alone.
    select_object(cv.dc, get_stock_object(stock::null_pen));
    ASSERT_TRUE(polygon(cv.dc, c.points.data(), static_cast<int>(c.points.size())));
    EXPECT_EQ(cv.text(), c.expected);
  }
}

// The fill covers columns 1 to 3 and rows 1 to 2, but the outline runs through the vertices and so
// also takes column 4 and row 3. Painted second, it leaves white only at (2, 2) and (3, 2).
TEST_F(DeviceContext, PolygonOutlineGoesOverTheFillAndNullBrushFillsNothing) {
  const point box[] = {{1, 1}, {4, 1}, {4, 3}, {1, 3}};
  canvas cv(6, 5);
  use_pen(cv.dc, 1, red);
  ASSERT_TRUE(polygon(cv.dc, box, 4));  // default brush: white
  EXPECT_EQ(cv.text(), (picture{"......", ".rrrr.", ".r##r.", ".rrrr.", "......"}));

  canvas hollow(6, 5);
  use_pen(hollow.dc, 1, red);
  select_object(hollow.dc, get_stock_object(stock::null_brush));
  polygon(hollow.dc, box, 4);
  EXPECT_EQ(hollow.text(), (picture{"......", ".rrrr.", ".r..r.", ".rrrr.", "......"}));
}

// Its speed is measured by bench/polygon_fill_bench.cpp.
TEST_F(DeviceContext, PolygonFillsAMillionPixels) {
  canvas cv(1000, 1000);
  select_object(cv.dc, get_stock_object(stock::null_pen));
  const point square[] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
  ASSERT_TRUE(polygon(cv.dc, square, 4));
  // The edges at 1000 lie one past the raster, so both the first and the last pixel have to be
  // inside the fill.
  EXPECT_EQ(cv.image->pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(cv.image->pixel(999, 999), 0xFFFFFFu);
}

// Box (0, 0)-(9, 9): a circle of radius 4 about pixel (4, 4).
TEST_F(DeviceContext, ArcRunsCounterClockwiseOnScreen) {
  canvas full(9, 9);
  select_object(full.dc, get_stock_object(stock::white_pen));
  ASSERT_TRUE(arc(full.dc, 0, 0, 9, 9, 9, 4, 9, 4));  // equal rays: the whole ellipse
  EXPECT_EQ(full.text(), (picture{"....#....", "..##.##..", ".#.....#.", ".#.....#.", "#.......#",
                                  ".#.....#.", ".#.....#.", "..##.##..", "....#...."}));

  // From the ray to the right to the ray upward: 0 to 90 degrees.
  canvas quarter(9, 9);
  select_object(quarter.dc, get_stock_object(stock::white_pen));
  ASSERT_TRUE(arc(quarter.dc, 0, 0, 9, 9, 9, 4, 4, 0));
  EXPECT_EQ(quarter.text(),
            (picture{"....#....", ".....##..", ".......#.", ".......#.", "........#", ".........",
                     ".........", ".........", "........."}));

  // The other way round: the three quarters from up to right.
  canvas rest(9, 9);
  select_object(rest.dc, get_stock_object(stock::white_pen));
  // Swapping the two rays selects the complementary part of the circle, because the direction of
  // travel stays counter-clockwise: from the top through the left and the bottom to the right.
  arc(rest.dc, 0, 0, 9, 9, 4, 0, 9, 4);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      const bool on_circle = full.image->pixel(x, y) != 0;
      const bool in_quarter = quarter.image->pixel(x, y) != 0;
      // Both arcs include the pixels where they start and end, so (4, 0) and (8, 4) appear in each
      // of them. Any other circle pixel has to belong to exactly one of the two.
      const bool ray_end = (x == 4 && y == 0) || (x == 8 && y == 4);
      EXPECT_EQ(rest.image->pixel(x, y) != 0, on_circle && (!in_quarter || ray_end))
          << x << "," << y;
    }
  }
}

TEST_F(DeviceContext, PieFillsTheSectorAndOutlinesArcAndRadii) {
  canvas cv(9, 9);
  use_pen(cv.dc, 1, red);
  // The radii run from the centre (4, 4) to the arc ends (4, 0) and (8, 4). The outline goes over
  // the default white fill, of which only four pixels remain visible.
  ASSERT_TRUE(pie(cv.dc, 0, 0, 9, 9, 9, 4, 4, 0));
  EXPECT_EQ(cv.text(), (picture{"....r....", "....rrr..", "....r##r.", "....r##r.", "....rrrrr",
                                ".........", ".........", ".........", "........."}));

  canvas empty_box(4, 4);
  EXPECT_TRUE(pie(empty_box.dc, 2, 0, 2, 4, 0, 0, 1, 1));  // no width: nothing to draw
  EXPECT_EQ(empty_box.text(), (picture{"....", "....", "....", "...."}));
}

TEST_F(DeviceContext, ExclusiveOrTwiceRestoresThePicture) {
  canvas cv(40, 30);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x)
      cv.image->set_pixel(x, y, static_cast<std::uint32_t>(x * 6151 + y * 977) & 0xFFFFFF);
  }
  const raster before = *cv.image;
  // Applying the same exclusive-or mask twice gives back the original pixel. The scene therefore
  // restores the picture only if each call in it, text included, honours the operation and hits
  // the same pixels both times.
  set_rop2(cv.dc, r2::xor_pen);
  set_bk_mode(cv.dc, bk::transparent);
  set_text_color(cv.dc, 0x00C0FF);
  const point star[] = {{5, 2}, {30, 25}, {2, 20}, {35, 3}, {18, 28}};
  const point wiggle[] = {{1, 1}, {20, 15}, {22, 3}, {39, 29}};
  auto scene = [&] {
    use_pen(cv.dc, 1, 0x3366AA);
    use_brush(cv.dc, 0x3366AA);  // outline over the fill cancels: still restored
    polygon(cv.dc, star, 5);
    use_pen(cv.dc, 5, 0x00FF80);
    polyline(cv.dc, wiggle, 4);
    pie(cv.dc, 3, 3, 33, 27, 0, 0, 40, 30);
    text_out(cv.dc, 2, 10, "Xor", 3);
  };
  scene();
  // Without this check a scene that painted nothing would pass the comparison after the second
  // run.
  EXPECT_FALSE(*cv.image == before);
  scene();
  EXPECT_TRUE(*cv.image == before);
}

// A single thin line paints straight into the raster; a polyline of the same
// two points goes through the pixel set. Both must paint the same pixels with
// the same operation and clip, long, steep, backward and off-raster lines alike.
TEST_F(DeviceContext, ThinLinesPaintAsTheirTwoPointPolylines) {
  constexpr int w = 37, h = 23;
  const auto pattern = [](raster& image) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) image.set_pixel(x, y, static_cast<std::uint32_t>(x * 7919 + y * 104729) & 0xFFFFFF);
    }
  };
  // The fixed seed makes the sequence repeat from run to run, so the line number in a failure
  // message identifies the same line again. It is set outside the loops, so the sequence runs on
  // through the combinations of operation and clip.
  std::uint32_t seed = 12345;
  // Both bounds can be returned: for -45 and 45 the remainder is taken modulo 91. The
  // multiplication wraps, which is well defined for unsigned values, and the shift drops the low
  // bits, which repeat soonest in such a generator.
  const auto next = [&seed](int lo, int hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
  };
  const point triangle[] = {{3, 2}, {33, 8}, {9, 21}};
  for (const int rop : {r2::copy_pen, r2::xor_pen, r2::nop, r2::not_, 3}) {
    for (const bool clipped : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "rop " << rop << (clipped ? " clipped" : ""));
      canvas direct(w, h), through_set(w, h);
      // Both canvases go through the same setup, so a difference later on can only come from the
      // way a line is drawn.
      for (canvas* cv : {&direct, &through_set}) {
        pattern(*cv->image);
        cv->image->dirty = false;
        if (clipped) {
          ASSERT_TRUE(begin_path(cv->dc));
          ASSERT_TRUE(polygon(cv->dc, triangle, 3));
          ASSERT_TRUE(end_path(cv->dc));
          ASSERT_TRUE(select_clip_path(cv->dc, rgn_and));
        }
        use_pen(cv->dc, 1, 0x5A3C96);
        set_rop2(cv->dc, rop);
      }
      for (int n = 0; n < 400; ++n) {
        // Mostly on the raster, some far outside it, some a single point.
        const int reach = n % 5 == 0 ? 4000 : 45;
        // Braced initialisers are evaluated from left to right, so x takes its number before y
        // with any compiler and the sequence stays reproducible.
        const point a{next(-reach, reach), next(-reach, reach)};
        const point b = n % 17 == 0 ? a : point{next(-reach, reach), next(-reach, reach)};
        // Cleared before each line, so that the comparison below is about this line alone and not
        // about an earlier one that had already set the flag.
        direct.image->dirty = through_set.image->dirty = false;
        ASSERT_TRUE(move_to(direct.dc, a.x, a.y));
        ASSERT_TRUE(line_to(direct.dc, b.x, b.y));
        const point both[] = {a, b};
        ASSERT_TRUE(polyline(through_set.dc, both, 2));
        // The rasters accumulate line after line. Stopping at the first difference matters, since
        // later comparisons would only report the same stray pixels again.
        ASSERT_TRUE(*direct.image == *through_set.image) << "line " << n;
        ASSERT_EQ(direct.image->dirty, through_set.image->dirty) << "line " << n;
      }
    }
  }
}

struct rop_case {
  int rop;
  std::uint32_t expected;  // for pixel 0x0F0F0F under pen 0x00FF33 (rgb)
};

// The operation works bit by bit on pen and pixel: exclusive-or of 0x00FF33 and 0x0F0F0F gives
// 0x0FF03C, and the inverted pen is 0xFF00CC whatever the pixel held.
TEST_F(DeviceContext, RasterOperationsCombinePenAndPixel) {
  const rop_case cases[] = {
      {r2::copy_pen, 0x00FF33}, {r2::xor_pen, 0x0FF03C}, {r2::nop, 0x0F0F0F},
      {r2::not_, 0xF0F0F0},     {r2::black, 0x000000},   {r2::white, 0xFFFFFF},
      {r2::not_pen, 0xFF00CC},
  };
  for (const rop_case& c : cases) {
    SCOPED_TRACE(c.rop);
    canvas cv(3, 1, 0x0F0F0F);
    // Colour values keep red in the lowest byte while raster pixels keep it in the highest, so
    // 0x33FF00 here is the 0x00FF33 of the table.
    use_pen(cv.dc, 1, 0x33FF00);  // red 0x00, green 0xFF, blue 0x33
    EXPECT_EQ(set_rop2(cv.dc, c.rop), r2::copy_pen);
    EXPECT_EQ(get_rop2(cv.dc), c.rop);
    move_to(cv.dc, 0, 0);
    line_to(cv.dc, 2, 0);
    EXPECT_EQ(cv.image->pixel(1, 0), c.expected);
    EXPECT_EQ(cv.image->pixel(2, 0), 0x0F0F0Fu);
  }
  canvas cv(1, 1);
  // Refusal is reported as 0, where success returns the previous operation, and the current
  // operation stays as it was.
  EXPECT_EQ(set_rop2(cv.dc, 0), 0);
  EXPECT_EQ(set_rop2(cv.dc, 17), 0);
  EXPECT_EQ(get_rop2(cv.dc), r2::copy_pen);
}

// The window mapping: viewport origin (0, h), extent (w, -h), window extent (w, h).
TEST_F(DeviceContext, BottomUpMappingPutsLogicalYOnRowHeightMinusY) {
  canvas cv(10, 8);
  // The mode comes before the extents, since GDI ignores extent calls in the text mode a context
  // starts with.
  EXPECT_EQ(set_map_mode(cv.dc, mm::anisotropic), mm::text);
  ASSERT_TRUE(set_viewport_org(cv.dc, 0, 8));
  ASSERT_TRUE(set_viewport_ext(cv.dc, 10, -8));
  ASSERT_TRUE(set_window_org(cv.dc, 0, 0));
  ASSERT_TRUE(set_window_ext(cv.dc, 10, 8));

  EXPECT_EQ(set_pixel(cv.dc, 2, 3, red), red);
  EXPECT_EQ(cv.image->pixel(2, 5), 0xFF0000u);
  EXPECT_EQ(get_pixel(cv.dc, 2, 3), red);
  // Logical y 0 maps to 8 - 0, one past the last row 7. The all-ones result tells this failure
  // from any colour, black included.
  EXPECT_EQ(set_pixel(cv.dc, 2, 0, red), 0xFFFFFFFFu);  // row 8 is below the raster

  select_object(cv.dc, get_stock_object(stock::null_pen));
  // Logical y 1 and 3 become rows 7 and 5. The rule that top edges are in and bottom edges out
  // applies after the mapping, so rows 5 and 6 are filled and row 7 stays black.
  const point box[] = {{1, 1}, {4, 1}, {4, 3}, {1, 3}};
  polygon(cv.dc, box, 4);
  EXPECT_EQ(cv.text(), (picture{"..........", "..........", "..........", "..........",
                                "..........", ".###......", ".###......", ".........."}));

  // The whole client area as the system's rectangle fill sees it.
  EXPECT_EQ(fill_rect(cv.dc, rect{0, 0, 10, 8}, get_stock_object(stock::white_brush)), 1);
  // The mapping turns the rectangle's top 0 into row 8 and its bottom 8 into row 0. The corners
  // have to be put in order again for the fill to cover rows 0 to 7.
  EXPECT_EQ(cv.image->pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(cv.image->pixel(9, 7), 0xFFFFFFu);

  // Scaled extents round to the nearest device pixel.
  set_window_ext(cv.dc, 20, 16);
  set_pixel(cv.dc, 3, 3, blue);  // x 1.5 -> 2, y -1.5 + 8 -> 6
  // Both coordinates are exact halves, 1.5 and 6.5, so this pixel also fixes which way such ties
  // go: column up to 2, row down to 6.
  EXPECT_EQ(cv.image->pixel(2, 6), 0x0000FFu);
  // A zero extent is refused on either side; a zero window extent would be a divisor in the
  // mapping.
  EXPECT_FALSE(set_window_ext(cv.dc, 0, 16));
  EXPECT_FALSE(set_viewport_ext(cv.dc, 10, 0));
}

TEST_F(DeviceContext, FillRectNormalisesCornersAndIgnoresTheRasterOperation) {
  canvas cv(5, 4);
  set_rop2(cv.dc, r2::xor_pen);
  EXPECT_EQ(fill_rect(cv.dc, rect{4, 3, 1, 1}, get_stock_object(stock::white_brush)), 1);
  // Under exclusive-or a second identical fill would erase the first. The white block that remains
  // shows that the operation has no say in this call.
  EXPECT_EQ(fill_rect(cv.dc, rect{4, 3, 1, 1}, get_stock_object(stock::white_brush)), 1);
  EXPECT_EQ(cv.text(), (picture{".....", ".###.", ".###.", "....."}));
  // A null brush counts as success although nothing is painted, whereas a handle that is not a
  // brush gives 0.
  EXPECT_EQ(fill_rect(cv.dc, rect{0, 0, 5, 4}, get_stock_object(stock::null_brush)), 1);
  EXPECT_EQ(fill_rect(cv.dc, rect{0, 0, 5, 4}, get_stock_object(stock::white_pen)), 0);
  EXPECT_EQ(cv.text(), (picture{".....", ".###.", ".###.", "....."}));
}

TEST_F(DeviceContext, SelectionAndDeletionOfObjects) {
  canvas cv(2, 2);
  const object_handle pen = create_pen(ps::solid, 1, red);
  const object_handle brush = create_solid_brush(red);
  ASSERT_NE(pen, 0u);
  EXPECT_EQ(select_object(cv.dc, pen), get_stock_object(stock::black_pen));
  EXPECT_EQ(select_object(cv.dc, brush), get_stock_object(stock::white_brush));
  EXPECT_FALSE(delete_object(pen));  // selected
  EXPECT_FALSE(delete_object(get_stock_object(stock::black_pen)));
  // Selecting another pen returns the one it replaces and releases it from the context, which is
  // what lets the deletion below succeed.
  EXPECT_EQ(select_object(cv.dc, get_stock_object(stock::white_pen)), pen);
  EXPECT_TRUE(delete_object(pen));
  EXPECT_FALSE(delete_object(pen));

  // The freed slot is reused, but the old handle stays dead.
  const object_handle next = create_pen(ps::solid, 2, blue);
  EXPECT_NE(next, pen);
  EXPECT_EQ(select_object(cv.dc, pen), 0u);
  EXPECT_EQ(create_pen(3, 1, red), 0u);  // unknown style
  EXPECT_EQ(get_stock_object(99), 0u);
}

TEST_F(DeviceContext, BadHandlesDrawNothingAndReportFailure) {
  canvas alive(2, 2);
  // The dead context was made on the raster of the live canvas, so anything drawn through its
  // handle would show up in the final picture.
  const dc_handle gone = internal::make_raster_dc(alive.image.get());
  ASSERT_TRUE(delete_dc(gone));
  const point pts[] = {{0, 0}, {1, 1}, {1, 0}};
  const image_info info{1, 1, 32, {}};
  const std::uint32_t bits = 0xFFFFFF;
  text_metrics tm;
  int widths[2];
  // Four ways to be wrong: the null handle, a context already deleted, a value that names no
  // object here, and a live handle of another kind.
  for (const dc_handle dc :
       {dc_handle{0}, gone, dc_handle{0x12345}, get_stock_object(stock::black_pen)}) {
    SCOPED_TRACE(dc);
    EXPECT_FALSE(move_to(dc, 0, 0));
    EXPECT_FALSE(line_to(dc, 1, 1));
    EXPECT_FALSE(polyline(dc, pts, 3));
    EXPECT_FALSE(polygon(dc, pts, 3));
    EXPECT_EQ(fill_rect(dc, rect{0, 0, 2, 2}, get_stock_object(stock::white_brush)), 0);
    EXPECT_FALSE(arc(dc, 0, 0, 2, 2, 0, 0, 0, 0));
    EXPECT_FALSE(pie(dc, 0, 0, 2, 2, 0, 0, 0, 0));
    // The failure value depends on the call. Where 0 is a valid answer, such as black for a pixel,
    // it is all ones; realize_palette uses -1 because 0 means that no entry changed.
    EXPECT_EQ(set_pixel(dc, 0, 0, white), 0xFFFFFFFFu);
    EXPECT_EQ(get_pixel(dc, 0, 0), 0xFFFFFFFFu);
    EXPECT_FALSE(text_out(dc, 0, 0, "x", 1));
    EXPECT_FALSE(get_text_metrics(dc, tm));
    EXPECT_FALSE(get_char_width32(dc, 0, 1, widths));
    EXPECT_EQ(select_object(dc, get_stock_object(stock::white_pen)), 0u);
    EXPECT_EQ(set_map_mode(dc, mm::anisotropic), 0);
    EXPECT_EQ(set_text_color(dc, white), 0xFFFFFFFFu);
    EXPECT_EQ(set_bk_mode(dc, bk::transparent), 0);
    EXPECT_EQ(set_text_align(dc, ta::baseline), 0xFFFFFFFFu);
    EXPECT_FALSE(begin_path(dc));
    EXPECT_FALSE(select_clip_path(dc, rgn_and));
    EXPECT_EQ(get_device_caps(dc, caps::bits_pixel), 0);
    EXPECT_EQ(realize_palette(dc), -1);
    EXPECT_EQ(set_di_bits_to_device(dc, 0, 0, 1, 1, 0, 0, 0, 1, &bits, info), 0);
    EXPECT_FALSE(delete_dc(dc));
  }
  EXPECT_EQ(alive.text(), (picture{"..", ".."}));
  EXPECT_EQ(internal::make_raster_dc(nullptr), 0u);
}

TEST_F(DeviceContext, WindowContextsFollowTheWindowsRaster) {
  ASSERT_TRUE(register_window_class({"gdi test", cs::own_dc, def_window_proc, 0, 0}));
  const window_handle w =
      create_window("gdi test", "t", ws::popup | ws::visible, 0, 0, 20, 10, 0, 0);
  ASSERT_NE(w, 0u);
  const dc_handle dc = internal::make_window_dc(w);
  EXPECT_FALSE(delete_dc(dc));  // belongs to the window
  ASSERT_TRUE(fill_rect(dc, rect{0, 0, 3, 2}, get_stock_object(stock::white_brush)));
  ASSERT_NE(window_raster(w), nullptr);
  EXPECT_EQ(window_raster(w)->pixel(2, 1), 0xFFFFFFu);
  EXPECT_EQ(window_raster(w)->pixel(3, 1), 0u);
  ASSERT_TRUE(destroy_window(w));
  // The context handle outlives its window, but there is no raster left to draw into, so the fill
  // reports failure.
  EXPECT_EQ(fill_rect(dc, rect{0, 0, 3, 2}, get_stock_object(stock::white_brush)), 0);
  // delete_dc refuses window contexts, as checked above, so the handle is given back through the
  // internal call.
  internal::free_dc(dc);
}

TEST_F(DeviceContext, ScreenContextDrawsIntoTheOverlay) {
  const dc_handle dc = internal::make_screen_dc();
  raster* overlay = internal::overlay_raster();
  ASSERT_NE(overlay, nullptr);
  // Inverting is its own reverse: the first line turns black overlay pixels white and the same
  // line again turns them black. Row 1023 is the last one of the 1024-row screen.
  set_rop2(dc, r2::not_);
  move_to(dc, 10, 1023);
  line_to(dc, 14, 1023);
  EXPECT_EQ(overlay->pixel(13, 1023), 0xFFFFFFu);
  EXPECT_EQ(overlay->pixel(14, 1023), 0u);
  move_to(dc, 10, 1023);
  line_to(dc, 14, 1023);
  EXPECT_EQ(overlay->pixel(13, 1023), 0u);
  EXPECT_TRUE(delete_dc(dc));
}

struct caps_case {
  int index;
  int true_colour, palette;
};

TEST_F(DeviceContext, CapabilitiesFollowTheDisplayKind) {
  const caps_case cases[] = {
      {caps::bits_pixel, 24, 8},    {caps::log_pixels_y, 96, 96},
      {caps::num_colours, -1, 256}, {caps::raster_caps, 0, caps::rc_palette},
      {caps::size_palette, 0, 256}, {caps::num_reserved, 0, 20},
  };
  // The display is opened anew for each kind before the canvas is made, and the flag selects which
  // column of the table applies.
  for (const bool palette : {false, true}) {
    display_options options;
    options.palette_display = palette;
    ASSERT_TRUE(open_display(options));
    canvas cv(1, 1);
    for (const caps_case& c : cases) {
      SCOPED_TRACE(c.index);
      EXPECT_EQ(get_device_caps(cv.dc, c.index), palette ? c.palette : c.true_colour);
    }
    std::vector<colour_value> pens;
    ASSERT_TRUE(enumerate_pen_colours(cv.dc, pens));
    ASSERT_EQ(pens.size(), 20u);
    EXPECT_EQ(pens.front(), 0u);
    EXPECT_EQ(pens.back(), 0xFFFFFFu);
    EXPECT_EQ(pens[13], 0x0000FFu);  // red
  }
}

TEST_F(DeviceContext, PaletteIndexColoursComeFromTheSelectedPalette) {
  display_options options;
  options.palette_display = true;
  ASSERT_TRUE(open_display(options));
  std::vector<palette_entry> entries(256);
  // Entry i holds red i, green 0x40 and blue 255 - i, so index 5 reads 0x0540FA in the raster. The
  // top byte 0x01 of a colour value marks the low bits as such an index.
  for (int i = 0; i < 256; ++i)
    entries[i] = {static_cast<std::uint8_t>(i), 0x40, static_cast<std::uint8_t>(255 - i), 0};
  const object_handle palette = create_palette(entries.data(), 256);
  ASSERT_NE(palette, 0u);
  EXPECT_EQ(create_palette(entries.data(), 0), 0u);
  EXPECT_EQ(create_palette(entries.data(), 257), 0u);

  canvas cv(3, 1);
  // Without a palette of its own the context shows index colours as black.
  EXPECT_EQ(set_pixel(cv.dc, 0, 0, 0x01000005), 0u);
  EXPECT_EQ(cv.image->pixel(0, 0), 0u);
  EXPECT_EQ(select_palette(cv.dc, palette, false), get_stock_object(stock::default_palette));
  // The result counts the entries that changed, so realising the same palette a second time gives
  // 0.
  EXPECT_EQ(realize_palette(cv.dc), 256);
  EXPECT_EQ(realize_palette(cv.dc), 0);
  EXPECT_TRUE(update_colors(cv.dc));
  EXPECT_EQ(select_object(cv.dc, palette), 0u);  // palettes have their own call
  EXPECT_FALSE(delete_object(palette));          // selected

  use_pen(cv.dc, 1, 0x01000005);
  move_to(cv.dc, 0, 0);
  line_to(cv.dc, 2, 0);
  EXPECT_EQ(cv.image->pixel(1, 0), 0x0540FAu);
  set_pixel(cv.dc, 2, 0, 0x01000300);  // beyond the palette: black
  EXPECT_EQ(cv.image->pixel(2, 0), 0u);
}

TEST_F(DeviceContext, ImagesTransferBottomUpInEightAndThirtyTwoBits) {
  // 3 x 2 image with a colour table; rows padded to 4 bytes, bottom row first.
  image_info eight{3, 2, 8, {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 255, 0}, {255, 255, 255, 0}}};
  // Index 1 is red, 2 blue and 3 white, and the fourth byte of each row is padding. The first row
  // in memory ends up as the lower row of the picture; index 9 has no colour and comes out black.
  const unsigned char indexes[] = {1, 2, 3, 0,   // bottom row
                                   3, 9, 1, 0};  // top row; 9 lies beyond the table
  canvas cv(5, 4);
  EXPECT_EQ(set_di_bits_to_device(cv.dc, 1, 1, 3, 2, 0, 0, 0, 2, indexes, eight), 2);
  EXPECT_EQ(cv.text(), (picture{".....", ".#.r.", ".rb#.", "....."}));

  // 32 bits: words 0x00RRGGBB; only scan 1 given, which is the top row.
  image_info thirty_two{2, 2, 32, {}};
  const std::uint32_t top_row[] = {0x0000FF, 0xFF0000};
  canvas band(3, 3);
  EXPECT_EQ(set_di_bits_to_device(band.dc, 0, 1, 2, 2, 0, 0, 1, 1, top_row, thirty_two), 1);
  EXPECT_EQ(band.text(), (picture{"...", "br.", "..."}));

  // Off the raster and bad descriptions: nothing written, no crash.
  EXPECT_EQ(set_di_bits_to_device(band.dc, -5, 2, 2, 2, 0, 0, 1, 1, top_row, thirty_two), 1);
  image_info sixteen{2, 2, 16, {}};
  image_info top_down{2, -2, 32, {}};
  EXPECT_EQ(set_di_bits_to_device(band.dc, 0, 0, 2, 2, 0, 0, 0, 2, top_row, sixteen), 0);
  EXPECT_EQ(set_di_bits_to_device(band.dc, 0, 0, 2, 2, 0, 0, 0, 2, top_row, top_down), 0);
  EXPECT_EQ(set_di_bits_to_device(band.dc, 0, 0, 2, 2, 0, 0, 2, 1, top_row, thirty_two), 0);
  EXPECT_EQ(set_di_bits_to_device(band.dc, 0, 0, 2, 2, 0, 0, 0, 2, nullptr, thirty_two), 0);
  // The picture is unchanged by the calls since the last check. The transfer that lies off the
  // raster still reports its one scan, while a depth of 16 bits, a negative height, a first scan
  // past the image and null bits give 0.
  EXPECT_EQ(band.text(), (picture{"...", "br.", "..."}));
}

}  // namespace
}  // namespace hf::platform::display
