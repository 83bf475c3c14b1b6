// The plain and ranged grid passes on small rasters: block steps and net
// lines, a tilted sphere whose back net stays hidden, dropped blocks, the
// outline form, the clipped and wrapped sub-ranges and short buffers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/hidden/surface_grid_passes.h"
#include "surface_pass_fixture.h"

namespace hf::graphics::surface_grid_passes_test {

using namespace surface_pass_fixture;

TEST(SurfaceGridNet, BlockStepFollowsThePointCount) {
  struct step_case {
    int32_t n, step;
  };
  constexpr step_case cases[] = {{1, 1}, {19, 1}, {20, 2}, {37, 2}, {100, 5}, {289, 9}, {290, 10}, {5000, 10}};
  for (const step_case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(grid_block_step(c.n), c.step);
  }
}

// The lines a walk visits: 'r' rows by j, 'c' columns by i, '*' off a
// block line, with their segment counts.
std::string walked_lines(const grid_net_range& r) {
  std::string out;
  int32_t last_line = -1;
  bool last_rows = true;
  walk_grid_net(r, [&](const grid_net_segment& s) {
    const int32_t line = s.along_i ? s.j : s.i;
    if (line == last_line && s.along_i == last_rows) return;
    last_line = line;
    last_rows = s.along_i;
    out += (s.along_i ? "r" : "c") + std::to_string(line) + (s.on_block_line ? "" : "*") + " ";
  });
  return out;
}

TEST(SurfaceGridNet, WalksBlockLinesAndTheLastLine) {
  struct walk_case {
    grid_net_range range;
    std::string lines;
  };
  const walk_case cases[] = {
      {{1, 7, 1, 5, 2, 3, false}, "r1 r4 r5* c1 c3 c5 c7 "},
      {{1, 7, 1, 5, 2, 3, true}, "r1 r5* c1 c7 "},
      {{2, 4, 3, 3, 1, 1, false}, "r3 "},  // one row: no column segments
      {{1, 1, 1, 3, 1, 1, false}, "c1 "},  // one column: no row segments
      {{1, 3, 1, 3, 1, 1, false}, "r1 r2 r3 c1 c2 c3 "},
  };
  for (const walk_case& c : cases) {
    SCOPED_TRACE(c.lines);
    EXPECT_EQ(walked_lines(c.range), c.lines);
  }
}

surface_point_grid grid_of(const point_store& s, int32_t n1, int32_t n2) { return {s.arrays(), n1, n2}; }

TEST(SurfaceGridPasses, SphereDrawsItsVisibleNetAndNoneOfTheBackOne) {
  constexpr int32_t n1 = 25, n2 = 13, size = 128;
  const point_store pts = tilted_sphere(n1, n2);
  const surface_point_grid g = grid_of(pts, n1, n2);
  const raster_depth_scaling sc = scaling_of(-1, 1);
  small_raster r(size, size);
  draw_grid_depth_pass(g, r.d, sc);
  draw_grid_visible_pass(r.pen, g, r.d, sc, 0);
  // The net: every row (step 1 along j) and the odd columns (step 2 along i).
  ASSERT_EQ(grid_block_step(n1), 2);
  ASSERT_EQ(grid_block_step(n2), 1);
  // Front: the net in front of the rim band, where the polygonal silhouette
  // lets the first back segments show; back: the net well behind it.
  std::vector<pixel_segment> front, clearly_front, back;
  const auto add = [&](int32_t a, int32_t b) {
    const auto k1 = static_cast<std::size_t>(a - 1), k2 = static_cast<std::size_t>(b - 1);
    const pixel_segment s = to_pixels(pts.u[k1], pts.v[k1], pts.u[k2], pts.v[k2], size, size);
    const float z1 = pts.depth[k1], z2 = pts.depth[k2];
    if (z1 > -0.4f && z2 > -0.4f) front.push_back(s);
    if (z1 > 0.2f && z2 > 0.2f) clearly_front.push_back(s);
    if (z1 < -0.4f && z2 < -0.4f) back.push_back(s);
  };
  for (int32_t j = 1; j <= n2; ++j) {
    for (int32_t i = 1; i < n1; ++i) add((j - 1) * n1 + i, (j - 1) * n1 + i + 1);
  }
  for (int32_t i = 1; i <= n1; i += 2) {
    for (int32_t j = 1; j < n2; ++j) add((j - 1) * n1 + i, j * n1 + i);
  }
  ASSERT_FALSE(r.drawn.empty());
  for (const drawn_segment& d : r.drawn) {
    const pixel_segment p = to_pixels(d.u1, d.v1, d.u2, d.v2, size, size);
    EXPECT_LT(nearest(front, p.x1, p.y1), 1.5f);
    EXPECT_LT(nearest(front, p.x2, p.y2), 1.5f);
    EXPECT_LT(nearest(front, (p.x1 + p.x2) / 2, (p.y1 + p.y2) / 2), 1.5f);
  }
  // Most of the front net shows; the back net has long stretches away from
  // every front line that would show if it were not covered.
  float front_length = 0;
  for (const pixel_segment& s : clearly_front) front_length += std::hypot(s.x2 - s.x1, s.y2 - s.y1);
  EXPECT_GT(drawn_length(r.drawn, size, size), 0.7f * front_length);
  int32_t apart = 0;
  for (const pixel_segment& s : back) apart += nearest(front, (s.x1 + s.x2) / 2, (s.y1 + s.y2) / 2) > 3.0f ? 1 : 0;
  EXPECT_GT(apart, 20);
}

TEST(SurfaceGridPasses, BlockWithACornerBeyondTheEyeIsDroppedAndLinesBySegment) {
  constexpr int32_t n = 6, size = 64;
  point_store pts = skewed_sheet(n, n, 0.2f);
  const raster_depth_scaling sc = scaling_of(0, 1);
  pts.depth[2 * n + 2] = 5.0f;  // point (3, 3) behind the eye plane
  const surface_point_grid g = grid_of(pts, n, n);
  small_raster r(size, size);
  draw_grid_depth_pass(g, r.d, sc);
  draw_grid_visible_pass(r.pen, g, r.d, sc, 0);
  // The centre pixel of a cell (i, j).
  const auto centre_code = [&](int32_t i, int32_t j) {
    float x = 0, y = 0;
    for (const auto& [a, b] : {std::pair{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}}) {
      const auto k = static_cast<std::size_t>((b - 1) * n + a - 1);
      x += pts.u[k] * size / 4;
      y += (1 - pts.v[k]) * size / 4;
    }
    return r.depth[static_cast<std::size_t>(floor_pixel(y) * size + floor_pixel(x))];
  };
  for (const auto& [i, j] : {std::pair{2, 2}, {3, 2}, {2, 3}, {3, 3}}) EXPECT_EQ(centre_code(i, j), 0);
  for (const auto& [i, j] : {std::pair{1, 1}, {4, 4}, {5, 2}}) EXPECT_GT(centre_code(i, j), 0);
  // Nothing is drawn along the four segments from (3, 3); the rest of the net is.
  const auto seg = [&](int32_t a1, int32_t b1, int32_t a2, int32_t b2) {
    const auto k1 = static_cast<std::size_t>((b1 - 1) * n + a1 - 1);
    const auto k2 = static_cast<std::size_t>((b2 - 1) * n + a2 - 1);
    return to_pixels(pts.u[k1], pts.v[k1], pts.u[k2], pts.v[k2], size, size);
  };
  const std::vector<pixel_segment> from_p{seg(2, 3, 3, 3), seg(3, 3, 4, 3), seg(3, 2, 3, 3), seg(3, 3, 3, 4)};
  for (const drawn_segment& d : r.drawn) {
    const pixel_segment p = to_pixels(d.u1, d.v1, d.u2, d.v2, size, size);
    EXPECT_GT(nearest(from_p, (p.x1 + p.x2) / 2, (p.y1 + p.y2) / 2), 0.5f);
  }
  EXPECT_EQ(r.drawn.size(), 2u * n * (n - 1) - 4u);
}

TEST(SurfaceGridPasses, OutlineFlagDrawsOnlyTheBoundaryOverTheWholeNet) {
  constexpr int32_t n1 = 6, n2 = 5, size = 64;
  const point_store pts = skewed_sheet(n1, n2, 0.3f);
  const surface_point_grid g = grid_of(pts, n1, n2);
  const raster_depth_scaling sc = scaling_of(0, 1);
  small_raster whole(size, size), outline(size, size);
  draw_grid_depth_pass(g, whole.d, sc);
  draw_grid_depth_pass(g, outline.d, sc);
  draw_grid_visible_pass(whole.pen, g, whole.d, sc, 0);
  draw_grid_visible_pass(outline.pen, g, outline.d, sc, 7);
  EXPECT_EQ(whole.drawn.size(), static_cast<std::size_t>(n2 * (n1 - 1) + n1 * (n2 - 1)));
  EXPECT_EQ(outline.drawn.size(), static_cast<std::size_t>(2 * (n1 - 1) + 2 * (n2 - 1)));
  const auto corner = [&](int32_t i, int32_t j) {
    const auto k = static_cast<std::size_t>((j - 1) * n1 + i - 1);
    return std::pair{pts.u[k] * size, (1 - pts.v[k]) * size};
  };
  const auto [ax, ay] = corner(1, 1);
  const auto [bx, by] = corner(n1, 1);
  const auto [cx, cy] = corner(n1, n2);
  const auto [dx, dy] = corner(1, n2);
  const std::vector<pixel_segment> boundary{{ax, ay, bx, by}, {bx, by, cx, cy}, {cx, cy, dx, dy}, {dx, dy, ax, ay}};
  for (const drawn_segment& d : outline.drawn) {
    const pixel_segment p = to_pixels(d.u1, d.v1, d.u2, d.v2, size, size);
    EXPECT_LT(nearest(boundary, (p.x1 + p.x2) / 2, (p.y1 + p.y2) / 2), 0.01f);
  }
}

TEST(SurfaceGridPasses, SubRangeIsClippedToTheGrid) {
  struct range_case {
    std::string name;
    std::vector<float> words;  // words 6 to 9: first i, first j, last i, last j
    bool physical, drawn;
    grid_sub_range expected;
  };
  const range_case cases[] = {
      {"inside", {2, 1, 4, 3}, true, true, {2, 1, 4, 3}},
      {"rounded halves away from zero", {1.5f, 1, 4.49f, 2.5f}, true, true, {2, 1, 4, 3}},
      {"i beyond the grid", {-2, 1, 9, 3}, true, true, {1, 1, 6, 3}},
      {"last j beyond twice N2", {1, 2, 6, 14}, true, true, {1, 2, 6, 10}},
      {"first j beyond N2", {1, 8, 6, 9}, true, true, {1, 5, 6, 9}},
      {"single column", {3, 1, 3, 4}, true, false, {}},
      {"inverted", {4, 1, 2, 4}, true, false, {}},
      {"first i below 1 clipped", {0.6f, 1, 4, 3}, true, true, {1, 1, 4, 3}},
      // The radius surfaces lay down first i 0: no zoom box narrowed the
      // grid, so the whole of it is drawn.
      {"window as the definition lays it down", {0, 0, 0, 0}, true, true, {1, 1, 6, 5}},
      {"not a number read as 0", {NAN, 1, 4, 3}, true, true, {1, 1, 6, 5}},
      {"outside a physical window", {2, 2, 3, 3}, false, true, {1, 1, 6, 5}},
  };
  const point_store pts = skewed_sheet(6, 5, 0.3f);
  const surface_point_grid g = grid_of(pts, 6, 5);
  for (const range_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> record(20, 0.0f);
    std::copy(c.words.begin(), c.words.end(), record.begin() + 5);
    grid_sub_range q;
    ASSERT_EQ(ranged_grid_sub_range(g, record, c.physical, q), c.drawn);
    if (!c.drawn) continue;
    EXPECT_EQ(q.i_first, c.expected.i_first);
    EXPECT_EQ(q.j_first, c.expected.j_first);
    EXPECT_EQ(q.i_last, c.expected.i_last);
    EXPECT_EQ(q.j_last, c.expected.j_last);
  }
}

TEST(SurfaceGridPasses, WrappedRangeClosesOverRowOneButNotAcrossTheUnwrittenSeam) {
  // A tube around u, seen obliquely: row j at angle 2 pi (j - 1) / 9, row 1
  // nearest.
  constexpr int32_t n1 = 5, n2 = 9, size = 96;
  point_store pts;
  for (int32_t j = 1; j <= n2; ++j) {
    const float a = 6.2831853f * static_cast<float>(j - 1) / n2;
    for (int32_t i = 1; i <= n1; ++i) {
      pts.add(0.2f + 0.15f * (i - 1) + 0.08f * std::cos(a), 0.5f + 0.3f * std::sin(a), std::cos(a));
    }
  }
  const surface_point_grid g = grid_of(pts, n1, n2);
  const raster_depth_scaling sc = scaling_of(-1, 1);
  std::vector<float> record(20, 0.0f);
  record[5] = 1;
  record[6] = 6;
  record[7] = 5;
  record[8] = 11;  // rows 6 .. 9 and, wrapped, 1 .. 2
  small_raster r(size, size);
  draw_ranged_grid_depth_pass(g, record, true, r.d, sc);
  draw_ranged_grid_visible_pass(r.pen, g, record, true, r.d, sc, 0);
  const auto row_line = [&](int32_t j) {
    const auto k1 = static_cast<std::size_t>((j - 1) * n1), k2 = k1 + n1 - 1;
    return std::vector<pixel_segment>{to_pixels(pts.u[k1], pts.v[k1], pts.u[k2], pts.v[k2], size, size)};
  };
  int32_t on_row1 = 0, on_seam = 0;
  const std::vector<pixel_segment> row1 = row_line(1);
  const std::vector<pixel_segment> seam{to_pixels(pts.u[8 * n1], pts.v[8 * n1], pts.u[0], pts.v[0], size, size)};
  for (const drawn_segment& d : r.drawn) {
    const pixel_segment p = to_pixels(d.u1, d.v1, d.u2, d.v2, size, size);
    const float mx = (p.x1 + p.x2) / 2, my = (p.y1 + p.y2) / 2;
    on_row1 += nearest(row1, mx, my) < 0.5f ? 1 : 0;
    on_seam += nearest(seam, mx, my) < 0.5f && nearest(row1, mx, my) > 1.0f && nearest(row_line(9), mx, my) > 1.0f;
  }
  EXPECT_EQ(on_row1, n1 - 1);
  EXPECT_EQ(on_seam, 0);
}

TEST(SurfaceGridPasses, BuffersShorterThanTheRasterDrawNothing) {
  const point_store pts = skewed_sheet(6, 5, 0.3f);
  const surface_point_grid g = grid_of(pts, 6, 5);
  const raster_depth_scaling sc = scaling_of(0, 1);
  for (const bool short_depth : {true, false}) {
    SCOPED_TRACE(short_depth);
    small_raster r(32, 32);
    if (short_depth) {
      r.d.depth = r.d.depth.first(32 * 32 - 1);
    } else {
      r.d.mask = r.d.mask.first(31);
    }
    draw_grid_depth_pass(g, r.d, sc);
    EXPECT_TRUE(std::all_of(r.depth.begin(), r.depth.end(), [](int16_t c) { return c == 0; }));
    r.fill(0, 31, 0, 31, 100);
    draw_grid_visible_pass(r.pen, g, r.d, sc, 0);
    EXPECT_TRUE(r.drawn.empty());
  }
  // A grid its arrays do not hold draws nothing either.
  small_raster r(32, 32);
  const surface_point_grid too_big{pts.arrays(), 6, 6};
  draw_grid_depth_pass(too_big, r.d, sc);
  EXPECT_TRUE(std::all_of(r.depth.begin(), r.depth.end(), [](int16_t c) { return c == 0; }));
}

}  // namespace hf::graphics::surface_grid_passes_test
