// Tests of the quadrilateral fill family: the crossing test at segment ends,
// the rows of a quadrilateral, the raster box, degenerate shapes, and the
// pixels a crossed and a concave quadrilateral fill.
#include "graphics/hidden/quad_fill_family.h"

#include "graphics/hidden/concave_fills.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "raster/display_raster_fixture.h"

namespace hf::graphics::quad_fill_family_test {

using display_raster_fixture::small_raster;

// One segment runs from point 1 to point 2, the other from point 3 to point 4. The order within
// each pair matters, because the ends-meet rows below get their answer from the direction of
// travel.
struct cross_case {
  const char* name;
  float x1, y1, x2, y2, x3, y3, x4, y4;
  int32_t crosses;
};
constexpr cross_case cross_cases[] = {
    {"proper crossing", 0, 0, 2, 2, 0, 2, 2, 0, 1},
    {"parallel", 0, 0, 2, 2, 0, 1, 2, 3, 0},
    {"disjoint", 0, 0, 1, 1, 3, 0, 4, -1, 0},
    // Both segments grow in x and meet at their second ends: not a crossing.
    {"growing ends meet", 0, 0, 2, 2, 0, 1, 2, 2, 0},
    // Both fall in x and meet at their first ends: a crossing.
    {"falling ends meet", 2, 2, 0, 0, 2, 2, 0, 1, 1},
};

// The result is compared as an exact integer, so a crossing has to return 1 and not just some
// nonzero value. In the proper crossing the segments meet at (1, 1), the middle of both.
TEST(QuadFillFamily, SegmentsCrossCountsEndsByDirection) {
  for (const auto& c : cross_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(segments_cross(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4), c.crosses);
  }
}

// The raster as rows of '#' (depth written) and '.'.
std::vector<std::string> filled_rows(const small_raster& r) {
  // Rows are indexed by the raster width, so this works only for a raster whose rows follow each
  // other without padding.
  std::vector<std::string> rows;
  for (int32_t y = 0; y < r.d.height; ++y) {
    std::string s;
    // A depth of 0 reads as unwritten. Test quadrilaterals therefore need corner depths well above
    // 0, such as 100 to 400, or filled pixels would show as dots.
    for (int32_t x = 0; x < r.d.width; ++x) s += r.depth[static_cast<std::size_t>(y * r.d.width + x)] != 0 ? '#' : '.';
    rows.push_back(s);
  }
  return rows;
}

// Counts over the whole depth vector rather than the view in r.d, so a write past a shortened view
// is still seen.
int count_filled(const small_raster& r) {
  int n = 0;
  for (int16_t v : r.depth) n += v != 0 ? 1 : 0;
  return n;
}

struct outcome_case {
  const char* name;
  quad_corners q;
  quad_fill_outcome outcome;
};

// The off-raster rows sit exactly on the limits: a largest x or y of 1.0 is already outside, and
// so is a smallest x of 40 on a raster 40 wide.
TEST(QuadFillFamily, PreparationAndDispatch) {
  const outcome_case cases[] = {
      {"left of column 1", {{0.2f, 1.0f, 1.0f, 0.5f}, {5, 5, 20, 20}, {9, 9, 9, 9}}, quad_fill_outcome::off_raster},
      {"smallest x at W", {{40, 45, 45, 40}, {5, 5, 20, 20}, {9, 9, 9, 9}}, quad_fill_outcome::off_raster},
      {"above row 1", {{5, 20, 20, 5}, {0.5f, 0.5f, 1.0f, 1.0f}, {9, 9, 9, 9}}, quad_fill_outcome::off_raster},
      {"skewed convex", {{5, 30, 33, 8}, {4, 7, 30, 26}, {9, 9, 9, 9}}, quad_fill_outcome::convex},
      // All four corners on one line: both diagonals degenerate.
      {"degenerate", {{5, 10, 15, 20}, {5, 10, 15, 20}, {9, 9, 9, 9}}, quad_fill_outcome::nothing},
      {"crossed", {{10, 30, 28, 8}, {2, 36, 4, 38}, {100, 200, 300, 400}}, quad_fill_outcome::filled},
      {"concave", {{20, 38, 20, 2}, {2, 38, 20, 38}, {100, 200, 300, 400}}, quad_fill_outcome::filled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh raster and setup for each case keep one outcome from leaking into the next.
    small_raster r(40, 40);
    quad_fill_setup f;
    f.q = c.q;
    EXPECT_EQ(fill_quad_family(f, r.d, 32762), c.outcome);
    // Convex is included here: the call only classifies and prepares such a cell and leaves its
    // pixels to the caller, so the raster must stay empty just as for a rejected shape.
    if (c.outcome != quad_fill_outcome::filled) {
      EXPECT_EQ(count_filled(r), 0);
    }
  }
}

// The corners span y from 3.2 to 4.8, and the setup holds first_row 4 and last_row 3. A first row
// greater than the last is how an empty range is expressed, so code that walks the rows must
// accept it and do nothing.
TEST(QuadFillFamily, RowsLieStrictlyInsideTheRowExtent) {
  small_raster r(40, 40);
  quad_fill_setup f;
  f.q = {{5, 30, 28, 6}, {3.2f, 3.5f, 4.8f, 4.6f}, {9, 9, 9, 9}};
  fill_quad_family(f, r.d, 32762);
  EXPECT_EQ(f.first_row, 4);
  EXPECT_EQ(f.last_row, 3);
}

TEST(QuadFillFamily, OrderStartsAtTopmostLeftmostCorner) {
  quad_corners q{{30, 10, 5, 20}, {4, 4, 20, 30}, {1, 2, 3, 4}};
  order_quad_corners(q);
  // Corner 2 (10, 4) wins the tie with corner 1; then 2 and 4 exchange since corner 4 (30, 4) is not below corner 2.
  EXPECT_EQ(q.x, (std::array<float, 4>{10, 30, 20, 5}));
  // Depths must travel with their corners. Starting at corner 2 gives x 10, 5, 20, 30 with z 2, 3,
  // 4, 1; exchanging the second and fourth then gives z 2, 1, 4, 3.
  EXPECT_EQ(q.z, (std::array<float, 4>{2, 1, 4, 3}));
}

// All four corners share one depth, so interpolation yields that depth at each pixel and only the
// comparison with the stored value decides the result.
TEST(QuadFillFamily, SpanKeepsEqualDepthAndItsMaskBit) {
  small_raster r(8, 8);
  r.fill(0, 7, 3, 3, 500);
  quad_corners q{{0, 7, 7, 0}, {0, 0, 7, 7}, {500, 500, 500, 500}};
  fill_quad_span(r.d, q, 3, {2, 2, 0, 0}, {5, 5, 1, 0});
  // Index 24 is the start of row 3 in a raster 8 wide. A span at the stored depth of 500 must
  // change neither the depth nor the mask bit, so a tie goes to what is already there.
  for (int32_t c = 0; c < 8; ++c) {
    EXPECT_EQ(r.depth[static_cast<std::size_t>(24 + c)], 500);
    EXPECT_TRUE(pixel_mask_set(r.d, c, 3));
  }
  // A larger depth wins over the stored one. Columns 2 to 5, both ends included, take 600 and lose
  // their mask bit, while the columns on either side keep both.
  q.z = {600, 600, 600, 600};
  fill_quad_span(r.d, q, 3, {2, 2, 0, 0}, {5, 5, 1, 0});
  for (int32_t c = 0; c < 8; ++c) {
    const bool in = c >= 2 && c <= 5;
    EXPECT_EQ(r.depth[static_cast<std::size_t>(24 + c)], in ? 600 : 500);
    EXPECT_EQ(pixel_mask_set(r.d, c, 3), !in);
  }
}

// The two lobes of a bow-tie, each bounded by a side and the crossing edges;
// the outline pixels stay empty.
const std::vector<std::string> crossed_pixels = {
    "..........#.............................",
    "..........#.............................",
    "..........##...............#............",
    "..........##...............#............",
    "..........###.............##............",
    "..........####............##............",
    "..........####...........###............",
    "..........#####.........####............",
    "..........#####.........####............",
    "..........######.......#####............",
    "..........#######......#####............",
    "..........#######.....######............",
    "..........########...#######............",
    "..........########...#######............",
    "..........#########.########............",
    "..........#########..#######............",
    "..........########...########...........",
    ".........#########....#######...........",
    ".........########.....#######...........",
    ".........#######.......######...........",
    ".........#######.......######...........",
    ".........######.........#####...........",
    ".........######..........####...........",
    ".........#####...........####...........",
    ".........####.............###...........",
    ".........####.............###...........",
    ".........###...............##...........",
    ".........###................#...........",
    ".........##.................#...........",
    ".........#..............................",
    ".........#..............................",
};

// A dart: its bilinear sheet folds under the notch, so the rows just below
// the reflex corner are filled across the notch down to the fold.
const std::vector<std::string> concave_pixels = {
    "....................#...................",
    "...................##...................",
    "...................###..................",
    "..................####..................",
    "..................#####.................",
    ".................######.................",
    ".................#######................",
    "................########................",
    "................#########...............",
    "...............##########...............",
    "...............###########..............",
    "..............############..............",
    "..............#############.............",
    ".............##############.............",
    ".............###############............",
    "............################............",
    "............#################...........",
    "...........##################...........",
    "...........###################..........",
    "..........####################..........",
    "..........#####################.........",
    ".........######################.........",
    ".........#######################........",
    "........########........########........",
    "........######............#######.......",
    ".......#####................#####.......",
    ".......####..................#####......",
    "......####....................####......",
    "......##.........................##.....",
    ".....##...........................#.....",
    ".....#.............................#....",
    "....#...................................",
};

// Compares the raster with a picture whose first string stands for row 4. Rows before the picture
// and rows after its end must be empty, so stray pixels above or below the shape also fail.
void expect_rows(const small_raster& r, const std::vector<std::string>& expected) {
  const auto rows = filled_rows(r);
  std::size_t n = 0;
  for (std::size_t y = 0; y < rows.size(); ++y) {
    SCOPED_TRACE(y);
    if (y < 4 || n >= expected.size()) {
      EXPECT_EQ(rows[y].find('#'), std::string::npos);
    } else {
      // The macro evaluates its argument once, so n advances by exactly one picture row per raster
      // row.
      EXPECT_EQ(rows[y], expected[n++]);
    }
  }
}

// Edges 1 and 3 cross near (19.6, 18.3). In row 18 the lobes come closest, filling columns 10 to
// 18 and 20 to 27 with only column 19 left empty between them.
TEST(QuadFillFamily, CrossedQuadFillsItsTwoLobes) {
  small_raster r(40, 40);
  quad_fill_setup f;
  f.q = {{10, 30, 28, 8}, {2, 36, 4, 38}, {100, 200, 300, 400}};
  ASSERT_EQ(fill_quad_family(f, r.d, 32762), quad_fill_outcome::filled);
  expect_rows(r, crossed_pixels);
  // The fill writes depths without setting any mask bit; set bits would mark pixels as belonging
  // to lines.
  for (uint32_t w : r.mask) EXPECT_EQ(w, 0u);
}

// With u and v both running from the top corner, the middle line u = v has y = 2 + 72 u - 54 u^2,
// which peaks at 26 for u = 2/3. So row 26 is the last one filled right across, although the
// reflex corner is at y = 20, and the gap opens in row 27.
TEST(QuadFillFamily, ConcaveQuadFillsItsFoldedSheet) {
  small_raster r(40, 40);
  quad_fill_setup f;
  f.q = {{20, 38, 20, 2}, {2, 38, 20, 38}, {100, 200, 300, 400}};
  ASSERT_EQ(fill_quad_family(f, r.d, 32762), quad_fill_outcome::filled);
  expect_rows(r, concave_pixels);
}

// The view is cut to 100 depths while the raster still claims 40 x 40, which needs 1600. The same
// crossed shape that fills elsewhere must be refused before the first write, not partly drawn.
TEST(QuadFillFamily, ShortBuffersDrawNothing) {
  small_raster r(40, 40);
  r.d.depth = r.d.depth.first(100);
  quad_fill_setup f;
  f.q = {{10, 30, 28, 8}, {2, 36, 4, 38}, {100, 200, 300, 400}};
  EXPECT_EQ(fill_quad_family(f, r.d, 32762), quad_fill_outcome::nothing);
  EXPECT_EQ(count_filled(r), 0);
}

// The fold line v = 1 - u with y = u^2 + 0 u + 1 along it (a = 1): rows
// above 1 meet it twice, row 1 touches it once, rows below miss it.
TEST(ConcaveFills, FoldCrossingRoots) {
  // The five coefficients in each call are the slope and constant of v, then a, b and c of y. The
  // discriminant for a row y is b^2 - 4 a (c - y).
  const std::array<float, 4> f{0, 10, 10, 0};  // x = 10 u
  {
    SCOPED_TRACE("negative discriminant");
    // Here 0 - 4 (1 - 0.5) = -2, so row 0.5 has no real root.
    const fold_crossing c = solve_fold_crossing(f, 0.5f, {-1, 1, 1, 0, 1});
    EXPECT_EQ(c.count, 0);
  }
  {
    SCOPED_TRACE("double root inside the unit square");
    const fold_crossing c = solve_fold_crossing(f, 1.0f, {-1, 1, 1, 0, 1});
    // A touching point is reported as two equal entries, so callers can always treat fold points
    // as a pair. The root u = 0 gives v = 1, on the border of the unit square, which still counts
    // as inside.
    ASSERT_EQ(c.count, 2);
    EXPECT_EQ(c.u[0], 0.0f);
    EXPECT_EQ(c.u[1], c.u[0]);
  }
  {
    SCOPED_TRACE("double root outside the unit square: no fold point");
    // u^2 - 3 u + 2.25 = 0 has the double root u = 1.5, outside the square.
    const fold_crossing c = solve_fold_crossing(f, 1.0f, {-1, 3, 1, -3, 3.25f});
    EXPECT_EQ(c.count, 0);
  }
  {
    SCOPED_TRACE("two roots, ordered by value");
    // The discriminant is 1, giving u = -0.5 and 0.5, or x = -5 and 5. The first root lies outside
    // the unit square and is still returned, so the square only filters double roots.
    const fold_crossing c = solve_fold_crossing(f, 1.25f, {-1, 1, 1, 0, 1});
    ASSERT_EQ(c.count, 2);
    EXPECT_FLOAT_EQ(c.u[0], -0.5f);
    EXPECT_FLOAT_EQ(c.u[1], 0.5f);
    EXPECT_LE(c.value[0], c.value[1]);
  }
  {
    SCOPED_TRACE("a root far out stops the fill");
    // With a = 1e-6 the roots are near 1 and -1000000. A count of -1 is distinct from 0: it tells
    // the caller to stop, not that the row misses the fold.
    const fold_crossing c = solve_fold_crossing(f, 2.0f, {-1, 1, 1e-6f, 1, 1});
    EXPECT_EQ(c.count, -1);
  }
}

TEST(ConcaveFills, ThirdFillHoldsTheDepthLimit) {
  quad_fill_setup f;
  f.q = {{20, 38, 20, 2}, {2, 38, 20, 38}, {100, 200, 300, 400}};
  small_raster probe(40, 40);
  // This call is needed for its effect on f, which the direct fill below reads. With the last
  // argument false the dart comes back as convex instead of being filled, and the probe raster is
  // not used again.
  ASSERT_EQ(fill_quad_family(f, probe.d, 32762, false), quad_fill_outcome::convex);
  // The limit 250 lies between the corner depths of 100 and 400, so it cuts off part of the sheet
  // but not all of it. The run at 32762 must go deeper than 250, which proves that the lower limit
  // had something to remove.
  for (int32_t limit : {32762, 250}) {
    SCOPED_TRACE(limit);
    small_raster r(40, 40);
    fill_concave_quad_c(r.d, f, limit);
    const auto deepest = *std::max_element(r.depth.begin(), r.depth.end());
    EXPECT_GT(deepest, 0);
    EXPECT_LE(deepest, limit);
    if (limit == 32762) {
      EXPECT_GT(deepest, 250);
    }
  }
}

}  // namespace hf::graphics::quad_fill_family_test
