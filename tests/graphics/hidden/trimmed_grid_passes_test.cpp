// The trimmed grid passes on small skewed rasters: which net segments the
// visible pass selects next to shown cells and full blocks, the trim chains
// of the outline form, boundary triangles, and the full-block perimeter of
// the depth pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/hidden/surface_grid_passes.h"
#include "graphics/hidden/trimmed_grid_passes.h"
#include "surface_pass_fixture.h"

namespace hf::graphics::trimmed_grid_passes_test {

using namespace surface_pass_fixture;

constexpr int32_t raster_pixels = 160;

// Cell bits with the listed cells (i, j) shown, or all of them.
std::vector<int32_t> cell_bits(int32_t n1, int32_t n2, const std::vector<std::pair<int32_t, int32_t>>& shown,
                               bool all = false) {
  std::vector<int32_t> bits(static_cast<std::size_t>(((n1 - 1) * (n2 - 1) + 31) / 32 + 1), 0);
  const auto set = [&](int32_t i, int32_t j) {
    const int32_t b = (i - 1) * (n2 - 1) + (j - 1);
    bits[static_cast<std::size_t>(b / 32)] |= static_cast<int32_t>(1u << (31 - b % 32));
  };
  for (const auto& [i, j] : shown) set(i, j);
  for (int32_t i = 1; all && i < n1; ++i) {
    for (int32_t j = 1; j < n2; ++j) set(i, j);
  }
  return bits;
}

// A net segment: 'r' along i from (i, j), 'c' along j.
struct net_seg {
  char kind;
  int32_t i, j;
};

TEST(TrimmedGridVisiblePass, SelectsSegmentsNextToShownCellsAndFullBlocks) {
  struct select_case {
    std::string name;
    int32_t n2;
    std::vector<std::pair<int32_t, int32_t>> shown;
    bool all;
    std::vector<net_seg> expected;  // empty: only the count is checked
    std::size_t count;
  };
  std::vector<net_seg> last_row;
  for (int32_t i = 1; i < 20; ++i) last_row.push_back({'r', i, 21});
  const select_case cases[] = {
      {"N2 21: the last row starts an empty, full block", 21, {}, false, last_row, 19},
      {"N2 20: no cell shown, nothing", 20, {}, false, {}, 0},
      {"one cell next to the last row", 20, {{5, 19}}, false, {{'r', 5, 20}, {'r', 5, 19}, {'c', 5, 19}}, 3},
      {"one cell next to the last column", 20, {{19, 7}}, false, {{'r', 19, 7}, {'c', 19, 7}, {'c', 20, 7}}, 3},
      {"every cell: block lines and the last lines", 20, {}, true, {}, 10 * 19 + 19 + 10 * 19 + 19},
  };
  constexpr int32_t n1 = 20;
  for (const select_case& c : cases) {
    SCOPED_TRACE(c.name);
    const point_store pts = skewed_sheet(n1, c.n2, 0.3f);
    const surface_point_grid g{pts.arrays(), n1, c.n2};
    const std::vector<int32_t> bits = cell_bits(n1, c.n2, c.shown, c.all);
    const trimmed_grid_points t{g, bits, {}, 0};
    const raster_depth_scaling sc = scaling_of(0, 1);
    small_raster r(raster_pixels, raster_pixels);
    draw_grid_depth_pass(g, r.d, sc);  // the whole net written, as another item's lines would be
    draw_trimmed_grid_visible_pass(r.pen, t, {}, r.d, sc, 0);
    const auto seg_of = [&](const net_seg& s) {
      const int32_t i2 = s.kind == 'r' ? s.i + 1 : s.i, j2 = s.kind == 'r' ? s.j : s.j + 1;
      const auto k1 = static_cast<std::size_t>((s.j - 1) * n1 + s.i - 1);
      const auto k2 = static_cast<std::size_t>((j2 - 1) * n1 + i2 - 1);
      return to_pixels(pts.u[k1], pts.v[k1], pts.u[k2], pts.v[k2], raster_pixels, raster_pixels);
    };
    std::vector<pixel_segment> expected;
    for (const net_seg& s : c.expected) expected.push_back(seg_of(s));
    std::vector<pixel_segment> drawn;
    for (const drawn_segment& d : r.drawn) {
      drawn.push_back(to_pixels(d.u1, d.v1, d.u2, d.v2, raster_pixels, raster_pixels));
    }
    EXPECT_EQ(r.drawn.size(), c.count);
    for (const pixel_segment& p : drawn) {
      if (!expected.empty()) {
        EXPECT_LT(nearest(expected, (p.x1 + p.x2) / 2, (p.y1 + p.y2) / 2), 0.3f);
      }
    }
    for (const pixel_segment& e : expected) EXPECT_LT(nearest(drawn, (e.x1 + e.x2) / 2, (e.y1 + e.y2) / 2), 0.3f);
  }
}

// A 4 x 4 grid without shown cells and four border points in two boundary
// triangles (1, 2, 3) and (1, 3, 4), at depths within the range.
struct bordered_grid {
  point_store pts = skewed_sheet(4, 4, 0.2f);
  std::vector<int32_t> triangles{1, 2, 3, 0, 0, 0, 0, 0, 0, 1, 3, 4, 0, 0, 0, 0, 0, 0};
  std::vector<int32_t> bits = cell_bits(4, 4, {});
  bordered_grid() {
    pts.add(0.2f, 0.15f, 0.5f);
    pts.add(0.8f, 0.2f, 0.52f);
    pts.add(0.75f, 0.85f, 0.55f);
    pts.add(0.25f, 0.8f, 0.53f);
  }
  trimmed_grid_points trimmed(int32_t count) const { return {{pts.arrays(), 4, 4}, bits, triangles, count}; }
  pixel_segment border(int32_t a, int32_t b) const {
    const auto k1 = static_cast<std::size_t>(16 + a - 1), k2 = static_cast<std::size_t>(16 + b - 1);
    return to_pixels(pts.u[k1], pts.v[k1], pts.u[k2], pts.v[k2], raster_pixels, raster_pixels);
  }
};

TEST(TrimmedGridVisiblePass, TrimChainsAndTriangleEdges) {
  struct chain_case {
    std::string name;
    int32_t outline;
    std::vector<int32_t> chains;
    std::vector<std::pair<int32_t, int32_t>> expected;
  };
  const chain_case cases[] = {
      {"a chain of three points", 1, {3, 1, 2, 3, 0}, {{1, 2}, {2, 3}}},
      {"a chain of one point draws nothing", 1, {1, 1, 2, 3, 4, 0}, {{3, 4}}},
      {"a point outside the arrays", 1, {3, 1, 2, 99, 0}, {{1, 2}}},
      {"a list without its end mark", 1, {4, 1, 2}, {{1, 2}}},
      {"the end mark first", 1, {0, 3, 1, 2, 3}, {}},
      {"outline off: the triangles' edges", 0, {3, 1, 2, 3, 0}, {{1, 2}, {2, 3}, {3, 1}, {1, 3}, {3, 4}, {4, 1}}},
  };
  const bordered_grid b;
  const raster_depth_scaling sc = scaling_of(0, 1);
  for (const chain_case& c : cases) {
    SCOPED_TRACE(c.name);
    small_raster r(raster_pixels, raster_pixels);
    draw_trimmed_grid_depth_pass(b.trimmed(2), r.d, sc);
    draw_trimmed_grid_visible_pass(r.pen, b.trimmed(2), c.chains, r.d, sc, c.outline);
    ASSERT_EQ(r.drawn.size(), c.expected.size());
    std::vector<pixel_segment> expected;
    for (const auto& [p, q] : c.expected) expected.push_back(b.border(p, q));
    for (const drawn_segment& d : r.drawn) {
      const pixel_segment p = to_pixels(d.u1, d.v1, d.u2, d.v2, raster_pixels, raster_pixels);
      EXPECT_LT(nearest(expected, (p.x1 + p.x2) / 2, (p.y1 + p.y2) / 2), 0.01f);
    }
  }
}

TEST(TrimmedGridVisiblePass, ChainEndAtTheEyePlaneDrawsGridEndDoesNot) {
  // Depths as scaled depths, the eye plane at 600; the segments written
  // directly, as another item's lines would be.
  struct limit_case {
    std::string name;
    int32_t outline;
    float limit;
    std::size_t drawn;
  };
  const limit_case cases[] = {{"trim chain: not above the limit passes", 1, 600.0f, 1},
                              {"grid: below the limit only", 0, 600.0f, 0},
                              {"grid: below a farther limit", 0, 601.0f, 1}};
  for (const limit_case& c : cases) {
    SCOPED_TRACE(c.name);
    const raster_depth_scaling sc{0.0f, 1.0f, static_cast<int32_t>(c.limit), c.limit};
    point_store pts;
    for (int32_t j = 1; j <= 2; ++j) {
      for (int32_t i = 1; i <= 2; ++i) pts.add(0.2f + 0.6f * (i - 1) + 0.05f * (j - 1), 0.3f + 0.4f * (j - 1), 500.0f);
    }
    pts.add(0.2f, 0.3f, 500.0f);  // border point 1 on grid point (1, 1)
    pts.add(0.8f, 0.3f, 600.0f);  // border point 2 on grid point (2, 1), at the eye plane
    pts.depth[1] = 600.0f;
    const std::vector<int32_t> one_cell(1, static_cast<int32_t>(1u << 31));  // cell (1, 1) shown
    const trimmed_grid_points t{{pts.arrays(), 2, 2}, one_cell, {}, 0};
    small_raster r(raster_pixels, raster_pixels);
    write_surface_segment(r.d, surface_raster_point(pts.arrays(), 5, sc, raster_pixels, raster_pixels),
                          surface_raster_point(pts.arrays(), 6, sc, raster_pixels, raster_pixels));
    const std::vector<int32_t> chain{2, 1, 2, 0};
    draw_trimmed_grid_visible_pass(r.pen, t, chain, r.d, sc, c.outline);
    EXPECT_EQ(r.drawn.size(), c.drawn);
  }
}

TEST(TrimmedGridDepthPass, TrianglesNamingMissingPointsAndShortTablesAreSkipped) {
  bordered_grid b;
  b.triangles[2] = 7;   // first triangle: border point 7 does not exist
  b.triangles[11] = 0;  // second: point 0
  const raster_depth_scaling sc = scaling_of(0, 1);
  for (const int32_t count : {2, 40}) {
    small_raster r(raster_pixels, raster_pixels);
    draw_trimmed_grid_depth_pass(b.trimmed(count), r.d, sc);
    EXPECT_TRUE(std::all_of(r.depth.begin(), r.depth.end(), [](int16_t v) { return v == 0; }));
  }
}

TEST(TrimmedGridDepthPass, FullBlockWritesItsPerimeterAndPartBlockEveryShownEdge) {
  constexpr int32_t n = 20;  // step 2: blocks of 2 x 2 cells
  const point_store pts = skewed_sheet(n, n, 0.3f);
  const surface_point_grid g{pts.arrays(), n, n};
  const raster_depth_scaling sc = scaling_of(0, 1);
  // Whether a line pixel is near the middle of segment (i, j) - (i + 1, j).
  const auto line_near = [&](const small_raster& r, int32_t i, int32_t j) {
    const auto k1 = static_cast<std::size_t>((j - 1) * n + i - 1);
    const float x = (pts.u[k1] + pts.u[k1 + 1]) / 2 * raster_pixels;
    const float y = (2 - pts.v[k1] - pts.v[k1 + 1]) / 2 * raster_pixels;
    bool set = false;
    for (int32_t dj = -1; dj <= 1; ++dj) {
      for (int32_t di = -1; di <= 1; ++di) set = set || pixel_mask_set(r.d, floor_pixel(x) + di, floor_pixel(y) + dj);
    }
    return set;
  };
  const std::vector<int32_t> all = cell_bits(n, n, {}, true);
  small_raster full(raster_pixels, raster_pixels);
  draw_trimmed_grid_depth_pass({g, all, {}, 0}, full.d, sc);
  EXPECT_TRUE(line_near(full, 4, 1));   // block perimeter
  EXPECT_TRUE(line_near(full, 4, 3));   // next block row's perimeter
  EXPECT_FALSE(line_near(full, 4, 2));  // inside the block (3 .. 4, 1 .. 2)
  // Cell (3, 1) trimmed away: the other three cells of its block each write
  // their four edges.
  std::vector<int32_t> part = all;
  const int32_t bit = (3 - 1) * (n - 1);
  part[static_cast<std::size_t>(bit / 32)] &= ~static_cast<int32_t>(1u << (31 - bit % 32));
  small_raster partial(raster_pixels, raster_pixels);
  draw_trimmed_grid_depth_pass({g, part, {}, 0}, partial.d, sc);
  EXPECT_TRUE(line_near(partial, 4, 2));
  EXPECT_TRUE(line_near(partial, 3, 2));
  EXPECT_FALSE(line_near(partial, 6, 2));  // the next block is still full
}

}  // namespace hf::graphics::trimmed_grid_passes_test
