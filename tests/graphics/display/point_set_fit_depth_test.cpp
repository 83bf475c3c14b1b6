// The sampled boundary curves of the point-set fit and its depth range: the
// control points the four curves share, the grid replacing the curves, a
// closed panel and a cut block.
#include "graphics/display/point_set_fit_depth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <vector>

#include "graphics/view/view_projection.h"
#include "point_set_tail_words.h"

namespace hf::graphics::point_set_fit_depth_test {
namespace {

using point = std::array<float, 3>;

// No points; four straight curves of degree 1 (knots 0 0 1 1) through
// P0 .. P4, curve j from P(j-1) to P(j); two fit records; a 2 x 2 grid.
struct fit_words {
  // Word 0 is the length of the tail and is filled in last, once everything behind it is stored;
  // word 1 says there are no points.
  std::vector<int32_t> w{0, 0};
  bool panel = true;
  // Positions count from 1, so with no points position 3 is w[2], the degree word.
  static constexpr int64_t p = 3;
  std::vector<point> corners{{0, 0, 0}, {1, 0.2f, 0}, {1.1f, 1, 0.3f}, {0, 1, 0.1f}, {0.1f, 0.1f, 1}};
  std::vector<point> grid{{3, 3, -2}, {4, 3, -2.5f}, {3, 4, -1}, {4, 4, -1.5f}};

  void real(float v) { w.push_back(std::bit_cast<int32_t>(v)); }
  fit_words() {
    w.insert(w.end(), {1, 4, 4, 4, 4});
    for (int c = 0; c < 4; ++c) {
      for (float k : {0.0f, 0.0f, 1.0f, 1.0f}) real(k);
    }
    // Two control points for each of four curves make eight slots, but neighbours share an end, so
    // five are filled and three stay zero. The block behind the degree word is then 4 counts + 16
    // knots + 24 coordinates = 44 words.
    for (std::size_t i = 0; i < 8; ++i) {
      const point q = i < corners.size() ? corners[i] : point{};
      for (float v : q) real(v);
    }
    point_set_tail_words::append_two_surfaces(w);
    w.push_back(0);                                          // r
    for (float v : {2.0f, 2.0f, 3.0f, 4.0f, 3.0f, 4.0f, -2.5f, -1.0f}) real(v);
    w.resize(w.size() + 18 + 4, 0);
    // Coordinates go axis by axis: x of all four grid points, then y, then z.
    for (std::size_t a = 0; a < 3; ++a) {
      for (const point& q : grid) real(q[a]);
    }
    point_set_tail_words::append_grid_rest(w, 2, 2);
    // The length runs from position p to the last word: 122 words in all give 122 - 3 + 1 = 120.
    w[0] = static_cast<int32_t>(w.size()) - int32_t{p} + 1;
  }
  // The grid words stay in the vector; only the shorter length, 56 words, hides them.
  void drop_grid() { w[0] = 44 + 1 + int32_t{point_set_tail_words::surface_words}; }
  point_set_words sets() const { return {w}; }
  point_set_fit_source source() {
    point_set_fit_source s;
    // The callback reads panel through this, so the fixture must stay in place while the source is
    // used.
    s.panel_window = [this] { return panel ? 3 : 0; };
    return s;
  }
};

struct tilted_view {
  physical_view_state view;
  physical_view_matrix matrix;
  tilted_view() {
    set_view_extent(view, {0, 0, -3}, {4, 4, 1});
    rotate_view_about_axis(view.view_rotation, 1, 30.0f);
    rotate_view_about_axis(view.view_rotation, 2, 20.0f);
    // The matrix is built after both rotations, as it would not show a later change to them.
    rebuild_view_matrix(view, {1, 1, 1}, matrix);
  }
  screen_point project(const point& q) const {
    return project_point_to_screen(view, matrix, q[0], q[1], q[2], view.perspective_angle, view.zoom_factor);
  }
};

TEST(PointSetFitDepth, CurvesShareTheirEndControlPoints) {
  fit_words f;
  const tilted_view t;
  std::vector<std::vector<float>> chains;
  for_each_boundary_span_chain(f.sets(), f.source(), t.view, t.matrix, 0.001f,
                               [&](std::span<const float> pts, int32_t n) {
                                 // Each chain is kept as u, v, depth triples, cut to the n points
                                 // reported.
                                 chains.emplace_back(pts.begin(), pts.begin() + 3 * n);
                               });
  ASSERT_EQ(chains.size(), 4u);
  for (std::size_t j = 0; j < 4; ++j) {
    SCOPED_TRACE(j);
    ASSERT_EQ(chains[j].size(), 6u);  // straight: its two ends
    const screen_point a = t.project(f.corners[j]), b = t.project(f.corners[j + 1]);
    EXPECT_FLOAT_EQ(chains[j][0], a.u);
    EXPECT_FLOAT_EQ(chains[j][2], a.depth);
    EXPECT_FLOAT_EQ(chains[j][3], b.u);
    EXPECT_FLOAT_EQ(chains[j][4], b.v);
  }
}

TEST(PointSetFitDepth, GridReplacesTheCurvesInTheRange) {
  const tilted_view t;
  fit_words f;
  depth_range with_grid;
  // Grid position: 2 + 1 + 44 words, two surface records of 11 and the r word make 70, so the grid
  // starts at 71.
  ASSERT_EQ(find_fitted_surface_grid(f.sets(), f.source()), 71);
  depth_range_point_set_fit(f.sets(), f.source(), t.view, t.matrix, 0.001f, with_grid);
  float lo = 1e30f, hi = -1e30f;
  // The grid lies at z -2.5 to -1 and the curves at 0 to 1, so a range that still took in the
  // curves would differ from these bounds.
  for (const point& q : f.grid) {
    lo = std::min(lo, t.project(q).depth);
    hi = std::max(hi, t.project(q).depth);
  }
  EXPECT_FLOAT_EQ(with_grid.minimum, lo);
  EXPECT_FLOAT_EQ(with_grid.maximum, hi);

  f.drop_grid();
  depth_range curves;
  depth_range_point_set_fit(f.sets(), f.source(), t.view, t.matrix, 0.001f, curves);
  float clo = 1e30f, chi = -1e30f;
  // Straight curves are sampled at their ends alone, so the five corners bound the range.
  for (const point& q : f.corners) {
    clo = std::min(clo, t.project(q).depth);
    chi = std::max(chi, t.project(q).depth);
  }
  EXPECT_FLOAT_EQ(curves.minimum, clo);
  EXPECT_FLOAT_EQ(curves.maximum, chi);
}

TEST(PointSetFitDepth, ClosedPanelOrCutBlockAddsNothing) {
  const tilted_view t;
  fit_words closed;
  closed.panel = false;
  fit_words cut;
  // 26 words end right after P0, while the length below still claims 200.
  cut.w.resize(26);  // inside the control points of curve 1
  cut.w[0] = 200;
  for (fit_words* f : {&closed, &cut}) {
    depth_range r;
    depth_range_point_set_fit(f->sets(), f->source(), t.view, t.matrix, 0.001f, r);
    // A range that took in nothing keeps its minimum above its maximum.
    EXPECT_GT(r.minimum, r.maximum);
  }
}

}  // namespace
}  // namespace hf::graphics::point_set_fit_depth_test
