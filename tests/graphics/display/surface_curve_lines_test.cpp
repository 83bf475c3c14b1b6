// Line routines of the surface and curve pictures: line spacing, the fixed
// line sets (also on grids too small for them), depth tests, the cyclic
// radius grid, facets, trimmed cells and point runs.
#include "graphics/display/surface_curve_lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphics/picture/picture_frame.h"
#include "run/utilities/bit_fields.h"

namespace hf::graphics::surface_curve_lines_test {

// Records the segments a routine draws: each as its two end points, read
// back from the PostScript copy ("x y m" then "x y l").
struct recorder {
  graphics_state g;
  recorder() { g.postscript.file = std::tmpfile(); }
  ~recorder() {
    if (g.postscript.file != nullptr) std::fclose(g.postscript.file);
  }
  int line_tos() {
    std::fflush(g.postscript.file);
    std::rewind(g.postscript.file);
    int n = 0;
    char line[200];
    while (std::fgets(line, sizeof line, g.postscript.file) != nullptr) n += std::string_view(line).ends_with(" l\n");
    return n;
  }
};

// A skewed na x nb grid on the screen (not axis-aligned), depth 0.
struct grid_fixture {
  std::vector<float> v, u, w;
  int32_t na, nb;
  grid_fixture(int32_t a, int32_t b) : na(a), nb(b) {
    for (int32_t j = 0; j < nb; ++j)
      for (int32_t i = 0; i < na; ++i) {
        u.push_back(0.1f + 0.8f * i / std::max(1, na - 1) + 0.05f * j / std::max(1, nb - 1));
        v.push_back(0.1f + 0.7f * j / std::max(1, nb - 1) + 0.03f * i / std::max(1, na - 1));
        w.push_back(0.0f);
      }
  }
  screen_grid grid() const { return {v, u, w, na, nb}; }
};

int grid_lines(const grid_fixture& f, int32_t interiors, int32_t type) {
  recorder r;
  draw_point_grid_lines(r.g, f.grid(), interiors, type, 1.5f);
  return r.line_tos();
}

TEST(SurfaceCurveLines, LineStep) {
  const std::pair<int32_t, int32_t> cases[] = {{10, 1}, {50, 3}, {100, 5}, {1000, 21}, {1, 1}, {0, 1}};
  for (const auto& [m, k] : cases) EXPECT_EQ(grid_line_step(m), k) << m;
}

TEST(SurfaceCurveLines, EveryKthLine) {
  // 10 x 10: every line, 10 lines of 9 segments in each direction.
  EXPECT_EQ(grid_lines(grid_fixture(10, 10), 0, 7), 2 * 10 * 9);
  // 100 x 100: lines 1, 6, ..., 96 and 100: 21 a direction of 99 segments.
  EXPECT_EQ(grid_lines(grid_fixture(100, 100), 0, 7), 2 * 21 * 99);
}

TEST(SurfaceCurveLines, FixedSets) {
  struct row {
    int32_t type, na, nb, segments;
  } const rows[] = {
      {5, 109, 109, 1 * 108 + 6 * 108},   // sphere: j = 55; i = 1, 19, ..., 91
      {14, 109, 109, 2 * 108 + 4 * 108},  // torus: j = 1, 55; i = 1, 28, 55, 82
      {11, 9, 109, 3 * 8 + 3 * 108},      // cylinder: j = 1, 37, 73; i = 1, 5, 9
      {12, 55, 109, 3 * 54 + 2 * 108},    // cone: j = 1, 37, 73; i = 1, 55
      {7, 20, 30, 2 * 19 + 2 * 29},       // others: the border
      // Small grids: lines the sets name beyond the grid are skipped.
      {5, 20, 30, 2 * 29},                // no line 55; i = 1, 19
      {7, 1, 5, 4},                       // a single line along the second index
      {7, 5, 1, 4},
  };
  for (const row& r : rows) EXPECT_EQ(grid_lines(grid_fixture(r.na, r.nb), 1, r.type), r.segments) << r.type;
}

TEST(SurfaceCurveLines, DepthTestSkipsSegments) {
  grid_fixture f(10, 10);
  f.w[0] = 1.5f;  // at the front clip: its two segments go
  EXPECT_EQ(grid_lines(f, 0, 7), 2 * 10 * 9 - 2);
}

TEST(SurfaceCurveLines, RadiusGridWrapsAcrossSeam) {
  grid_fixture f(4, 6);
  recorder r;
  // Outline of cells i 1..3, j 5..8 (rows 5, 6, 1, 2): 2 x 3 + 2 x 3.
  draw_radius_grid_lines(r.g, f.grid(), 1, {1, 5, 4, 8}, 1.5f);
  EXPECT_EQ(r.line_tos(), 12);
  recorder e;
  draw_radius_grid_lines(e.g, f.grid(), 1, {2, 3, 2, 5}, 1.5f);  // empty window
  EXPECT_EQ(e.line_tos(), 0);
  recorder all;
  draw_radius_grid_lines(all.g, f.grid(), 0, {1, 1, 4, 6}, 1.5f);
  EXPECT_EQ(all.line_tos(), 6 * 3 + 4 * 5);
}

TEST(SurfaceCurveLines, RadiusGridWindowOfTheParameterRecord) {
  grid_fixture f(4, 6);
  std::vector<int32_t> words(20, 0);
  const geometry::surface_parameter_reader record{words};
  const auto window_is = [&](const grid_window& w, grid_window e) {
    return w.i0 == e.i0 && w.j0 == e.j0 && w.i1 == e.i1 && w.j1 == e.j1;
  };
  // As the definition lays it down (words 6 to 9 zero): the whole grid.
  EXPECT_TRUE(window_is(radius_grid_window(record, f.grid(), true), {1, 1, 4, 6}));
  // A zoom box's window, in a physical window only.
  const float zoomed[] = {2, 5, 3, 8};
  for (int k = 0; k < 4; ++k) words[static_cast<std::size_t>(5 + k)] = geometry::word_of(zoomed[k]);
  EXPECT_TRUE(window_is(radius_grid_window(record, f.grid(), true), {2, 5, 3, 8}));
  EXPECT_TRUE(window_is(radius_grid_window(record, f.grid(), false), {1, 1, 4, 6}));
}

TEST(SurfaceCurveLines, FacetsAndRuns) {
  const std::vector<float> u{0.1f, 0.9f, 0.9f, 0.1f, 0.5f}, v{0.1f, 0.1f, 0.9f, 0.9f, 0.5f};
  recorder r;
  // A quadrilateral, a triangle with its third point twice, a facet naming
  // no stored point.
  draw_quad_record_edges(r.g, v, u, std::vector<int32_t>{1, 2, 3, 4, 1, 2, 5, 5, 1, 2, 9, 4});
  EXPECT_EQ(r.line_tos(), 4 + 3);
  recorder p;
  // Runs 3, 1 (nothing), 2; then the end; a run past the list's end stops.
  draw_polyline_runs(p.g, v, u, std::vector<int32_t>{3, 1, 2, 3, 1, 4, 2, 4, 5, 0, 2, 1, 2});
  EXPECT_EQ(p.line_tos(), 3);
  recorder q;
  draw_polyline_runs(q.g, v, u, std::vector<int32_t>{2, 1, 2, 7, 1});
  EXPECT_EQ(q.line_tos(), 1);
}

TEST(SurfaceCurveLines, TrimmedCells) {
  grid_fixture f(3, 3);  // cells (1..2) x (1..2), steps 1
  // One set cell (1, 1): the first-index segment at j = 2 needs both cells
  // (1, 1) and (1, 2); the second-index segment at i = 2 needs either of
  // (1, 1) and (2, 1).
  std::vector<int32_t> mask(1, 0);
  run::set_packed_bit(mask, 0, 1);
  recorder r;
  draw_sampled_grid_lines(r.g, f.grid(), mask, {});
  EXPECT_EQ(r.line_tos(), 1);
  run::set_packed_bit(mask, 1, 1);  // cell (1, 2) too
  recorder both;
  draw_sampled_grid_lines(both.g, f.grid(), mask, {});
  EXPECT_EQ(both.line_tos(), 3);
  // A triangle of extra points after the grid, and one naming none.
  f.u.insert(f.u.end(), {0.2f, 0.3f, 0.4f});
  f.v.insert(f.v.end(), {0.2f, 0.4f, 0.2f});
  recorder t;
  draw_sampled_grid_lines(t.g, f.grid(), {}, std::vector<int32_t>{1, 2, 3, 1, 2, 4});
  EXPECT_EQ(t.line_tos(), 3);
}

TEST(SurfaceCurveLines, PointChain) {
  recorder r;
  // Four records, the third behind the front clip: only 1-2.
  draw_point_chain(r.g, std::vector<float>{0.1f, 0.1f, 0, 0.5f, 0.2f, 0, 0.6f, 0.6f, 2.0f, 0.7f, 0.1f, 0}, 1.5f);
  EXPECT_EQ(r.line_tos(), 1);
}

}  // namespace hf::graphics::surface_curve_lines_test
