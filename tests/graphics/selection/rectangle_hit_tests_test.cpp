// The rectangle hit tests: the two-dimensional segment and triangle rules
// case by case, and the curve, grid, facet, trimmed and edge walks over a
// small model.
#include "graphics/selection/rectangle_hit_tests.h"

#include <gtest/gtest.h>

#include "selection_fixture.h"

namespace hf::graphics::selection_test {

// The number of points chooses the rule: two are tested as a segment, three as a triangle. The
// rectangle is given as low x, high x, low y, high y.
struct figure_case {
  const char* name;
  std::vector<float> x, y;  // 2 points a segment, 3 a triangle
  selection_rectangle r;
  int32_t meets;
};

const selection_rectangle unit{0, 1, 0, 1};

TEST(RectangleHitTests, SegmentsAndTriangles) {
  // The near misses need more than a comparison of boxes. The segment from (0.6, 1.5) to (1.5,
  // 0.6) follows x + y = 2.1, so it passes x = 1 at y = 1.1, outside the unit square. The
  // triangle's long side is x + y = 1: a rectangle starting at (0.6, 0.6) lies beyond it, while
  // one starting at (0.5, 0.5) touches it and counts as met.
  const figure_case cases[] = {
      {"segment inside", {0.2f, 0.3f}, {0.2f, 0.4f}, unit, 1},
      {"segment through, no end inside", {-1, 2}, {0.2f, 0.7f}, unit, 1},
      {"line meets a flat rectangle at its side", {0.2f, 0.8f}, {0.5f, 0.5f}, {0.4f, 0.6f, 0.5f, 0.5f}, 1},
      {"boxes overlap, crossings outside", {0.6f, 1.5f}, {1.5f, 0.6f}, unit, 0},
      {"vertical through", {0.5f, 0.5f}, {-1, 2}, unit, 1},
      {"left of the rectangle", {-2, -1}, {0.5f, 0.5f}, unit, 0},
      {"triangle holds the rectangle", {-5, 5, 0}, {-5, -5, 5}, {0.4f, 0.6f, 0.4f, 0.6f}, 1},
      {"triangle corner inside", {0.5f, 3, 3}, {0.5f, 3, 4}, unit, 1},
      {"triangle beside the rectangle, boxes overlap", {0, 1, 0}, {0, 0, 1}, {0.6f, 1, 0.6f, 1}, 0},
      {"rectangle corner on a side: the side crossing decides", {0, 1, 0}, {0, 0, 1}, {0.5f, 0.8f, 0.5f, 0.8f}, 1},
      {"triangle far away", {5, 6, 5}, {5, 5, 6}, unit, 0},
  };
  for (const figure_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(segment_or_triangle_meets_rectangle(c.x, c.y, static_cast<int32_t>(c.x.size()), c.r), c.meets);
  }
}

TEST(RectangleHitTests, CurvesMeetOnlyWhenShownWithASegment) {
  selection_fixture f;
  const int32_t shown = f.add_curve({{0.1f, 0.1f}, {0.9f, 0.9f}});
  const int32_t hidden = f.add_curve({{0.1f, 0.1f}, {0.9f, 0.9f}}, 0);
  // The single point lies in the middle of the rectangle, but without a segment there is nothing
  // to meet.
  const int32_t single = f.add_curve({{0.5f, 0.5f}});
  const frame_mapping map(f.g, {0, 0, 1, 1});
  const selection_rectangle r{0.4f, 0.6f, 0.4f, 0.6f};
  EXPECT_EQ(curve_meets_rectangle(f.ws, map, shown, r), 1);
  EXPECT_EQ(curve_meets_rectangle(f.ws, map, hidden, r), 0);
  EXPECT_EQ(curve_meets_rectangle(f.ws, map, single, r), 0);
  EXPECT_EQ(curve_meets_rectangle(f.ws, map, 99, r), 0);
  // With the view fixed the points move by the screen shift before the test.
  f.g.view.shift_mode = 1;
  // The shift is subtracted: the end (0.9, 0.9) moves to (0.6, 0.9), inside the rectangle tested
  // next. The mapping built earlier keeps the unshifted view and still misses it.
  f.g.view.screen_shift = {0.3f, 0.0f};
  const frame_mapping shifted(f.g, {0, 0, 1, 1});
  EXPECT_EQ(curve_meets_rectangle(f.ws, shifted, shown, {0.55f, 0.65f, 0.85f, 0.95f}), 1);
  EXPECT_EQ(curve_meets_rectangle(f.ws, map, shown, {0.55f, 0.65f, 0.85f, 0.95f}), 0);
}

TEST(RectangleHitTests, SurfacesByTheirCellsElementsAndTrimming) {
  selection_fixture f;
  // A skewed 3 x 2 grid from (0.1, 0.1), its cells 0.2 wide.
  const int32_t g = f.add_grid(7, 3, 2, 0.1f, 0.1f, 0.2f, 0.3f);
  const int32_t line = f.add_grid(7, 1, 4, 0.5f, 0.0f, 0.0f, 0.3f);
  // Elements take four point numbers, counted from 1, and a triangle repeats its last one. The
  // second element, 1, 3, 4, is the upper left half of the square, where the rectangle near (0.62,
  // 0.85) lies.
  const int32_t poly = f.add_polygon({{0.6f, 0.6f}, {0.9f, 0.6f}, {0.9f, 0.9f}, {0.6f, 0.9f}}, {1, 2, 3, 3, 1, 3, 4, 4}, {0});
  const int32_t trimmed_out = f.add_trimmed({{{0, 0}, {1, 0}, {0, 1}, {1, 1}}}, false, {{0.05f, 0.05f}, {0.1f, 0.05f}, {0.05f, 0.1f}}, {0},
                                             {{{1, 2, 3}}});
  const frame_mapping map(f.g, {0, 0, 1, 1});
  // The result is dereferenced without a check, so this helper may be given only surfaces that are
  // shown.
  const auto shape = [&](int32_t s) { return *read_shown_surface(f.ws, s); };
  const selection_rectangle in_grid{0.35f, 0.36f, 0.2f, 0.21f}, far{2, 3, 2, 3};
  EXPECT_EQ(point_grid_meets_rectangle(shape(g).grid, 3, 2, map, in_grid), 1);
  EXPECT_EQ(point_grid_meets_rectangle(shape(g).grid, 3, 2, map, far), 0);
  // A cell needs two points in both directions, so a 1 x 4 grid has none and is missed even by a
  // rectangle covering the line.
  EXPECT_EQ(point_grid_meets_rectangle(shape(line).grid, 1, 4, map, {0, 1, 0, 1}), 0);  // no cells
  const stored_surface p = shape(poly);
  EXPECT_EQ(polygon_surface_meets_rectangle(p.points, p.elements, map, {0.62f, 0.63f, 0.85f, 0.86f}), 1);  // second triangle
  EXPECT_EQ(polygon_surface_meets_rectangle(p.points, p.elements, map, in_grid), 0);
  // A cell outside the mask is not tested; its boundary triangle is.
  const stored_surface t = shape(trimmed_out);
  EXPECT_EQ(trimmed_surface_meets_rectangle(t.points, t.cell_mask, 2, 2, t.triangles, map, {0.5f, 0.6f, 0.5f, 0.6f}), 0);
  // The rectangle's far corner has x + y = 0.14, below the 0.15 of the triangle's long side, so it
  // lies wholly inside the boundary triangle.
  EXPECT_EQ(trimmed_surface_meets_rectangle(t.points, t.cell_mask, 2, 2, t.triangles, map, {0.06f, 0.07f, 0.06f, 0.07f}), 1);
}

TEST(RectangleHitTests, EdgeTestsSetBitsAndAdvanceTheCounter) {
  selection_fixture f;
  const int32_t line = f.add_grid(7, 1, 4, 0.5f, 0.0f, 0.0f, 0.3f);
  const int32_t trimmed = f.add_trimmed({{{0, 0}, {1, 0}, {0, 1}, {1, 1}}}, true, {{0.1f, 0.1f}, {0.3f, 0.1f}, {0.3f, 0.3f}},
                                         {2, 1, 2, 1, 3, 2, 2, 3, 0});
  const frame_mapping map(f.g, {0, 0, 1, 1});
  object_selection s;
  int64_t counter = 10;
  // A 1 x 4 grid: lines 1 and 3 have one point; lines 2 and 4 run along it.
  const stored_surface l = *read_shown_surface(f.ws, line);
  EXPECT_EQ(grid_edges_meet_rectangle(l.grid, 1, 4, map, {0.4f, 0.6f, 0.4f, 0.5f}, s, counter), 2);
  EXPECT_EQ(counter, 14);
  EXPECT_TRUE(selection_bit(s, 11));
  EXPECT_TRUE(selection_bit(s, 13));
  EXPECT_FALSE(selection_bit(s, 10) || selection_bit(s, 12));
  // A miss still moves the counter on by four; otherwise the edges of later surfaces would get
  // wrong numbers.
  EXPECT_EQ(grid_edges_meet_rectangle(l.grid, 1, 4, map, {3, 4, 3, 4}, s, counter), 0);
  EXPECT_EQ(counter, 18);
  // Groups: a segment (1-2), a single point (3), a segment (2-3).
  const stored_surface t = *read_shown_surface(f.ws, trimmed);
  // The three groups are numbers 18 to 20. The first runs along y = 0.1, below the rectangle, and
  // the second is a single point that uses up a number without being met. The third climbs x = 0.3
  // through the rectangle and sets bit 20. The return value counts the hits of this call alone.
  EXPECT_EQ(listed_edges_meet_rectangle(t.edge_points, t.edge_list, map, {0.25f, 0.35f, 0.15f, 0.2f}, s, counter), 1);
  EXPECT_EQ(counter, 21);
  EXPECT_TRUE(selection_bit(s, 20));
  EXPECT_FALSE(selection_bit(s, 18) || selection_bit(s, 19));
}

}  // namespace hf::graphics::selection_test
