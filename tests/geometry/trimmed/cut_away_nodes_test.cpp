// Marking the grid nodes cut away by trimming loops: outer loops and holes,
// loops along grid lines and through nodes, full crossing lists, walks that
// cannot reach their point and rows crossed more than a fixed list holds.
#include "geometry/trimmed/cut_away_nodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/trimmed/trim_grid.h"
#include "resolution_fixture.h"
#include "run/utilities/bit_fields.h"

namespace hf::geometry::trimmed {
namespace {

// An index-space grid: u(i) = i, v(j) = j, with the ghost border.
struct grid {
  int32_t nu, nv;
  std::vector<double> pu, pv;
  std::vector<int32_t> mask;
  grid(int32_t nu_, int32_t nv_) : nu(nu_), nv(nv_) {
    std::vector<double> u, v;
    for (int32_t i = 1; i <= nu; ++i) u.push_back(i);
    for (int32_t j = 1; j <= nv; ++j) v.push_back(j);
    const auto n = static_cast<std::size_t>((nu + 2) * (nv + 2));
    pu.assign(n, 0.0);
    pv.assign(n, 0.0);
    pad_parameter_grid(nu, nv, u, v, pu, pv);
    mask.assign(static_cast<std::size_t>((nu * nv - 1) / 32 + 1), 0);
  }
  bool marked(int32_t i, int32_t j) const { return run::get_packed_bit(mask, int64_t{j - 1} * nu + i - 1) != 0; }
  int32_t mark(int32_t mode, const std::vector<std::array<float, 2>>& points, int32_t maxc = 1000) {
    const auto n = static_cast<int64_t>(points.size());
    std::vector<float> loop(static_cast<std::size_t>(2 * n));
    for (int64_t k = 0; k < n; ++k) {
      loop[static_cast<std::size_t>(k)] = points[static_cast<std::size_t>(k)][0];
      loop[static_cast<std::size_t>(k + n)] = points[static_cast<std::size_t>(k)][1];
    }
    std::vector<int32_t> crossings(static_cast<std::size_t>(2 * maxc));
    return mark_trimmed_grid_nodes(mode, pu, pv, nu, nv, loop, n, static_cast<int32_t>(n), mask, crossings, maxc);
  }
  // The marks of row j as a string of '#' and '.'.
  std::string row(int32_t j) const {
    std::string s;
    for (int32_t i = 1; i <= nu; ++i) s += marked(i, j) ? '#' : '.';
    return s;
  }
};

std::vector<std::array<float, 2>> square(float lo, float hi) {
  return {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}, {lo, lo}};
}

TEST(CutAwayNodes, OuterLoopKeepsOnlyNodesClearOfItsCells) {
  grid g(10, 10);
  ASSERT_EQ(g.mark(0, square(2.5f, 7.5f)), cut_away_done);
  for (int32_t j = 1; j <= 10; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(g.row(j), j >= 4 && j <= 6 ? "###...####" : "##########");
  }
}

TEST(CutAwayNodes, HoleMarksItsInsideAndTheCellsItPasses) {
  grid g(10, 10);
  ASSERT_EQ(g.mark(1, square(2.5f, 7.5f)), cut_away_done);
  for (int32_t j = 1; j <= 10; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(g.row(j), j >= 2 && j <= 8 ? ".#######.." : "..........");
  }
}

TEST(CutAwayNodes, HoleWithinOneRowBandMarksOnlyCellCorners) {
  grid g(10, 10);
  ASSERT_EQ(g.mark(1, {{3.2f, 4.2f}, {6.8f, 4.2f}, {6.8f, 4.8f}, {3.2f, 4.8f}, {3.2f, 4.2f}}), cut_away_done);
  for (int32_t j = 1; j <= 10; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(g.row(j), j == 4 || j == 5 ? "..#####..." : "..........");
  }
}

TEST(CutAwayNodes, LoopAlongGridLinesAndThroughNodes) {
  // Vertices on nodes and edges along grid lines; a diamond whose edges pass
  // diagonally through nodes.
  grid g(10, 10);
  ASSERT_EQ(g.mark(1, square(3.0f, 7.0f)), cut_away_done);
  for (int32_t j = 4; j <= 6; ++j) {
    for (int32_t i = 4; i <= 6; ++i) EXPECT_TRUE(g.marked(i, j)) << i << "," << j;
  }
  EXPECT_FALSE(g.marked(1, 1));
  EXPECT_FALSE(g.marked(10, 10));
  grid d(11, 11);
  ASSERT_EQ(d.mark(1, {{6, 2}, {10, 6}, {6, 10}, {2, 6}, {6, 2}}), cut_away_done);
  EXPECT_TRUE(d.marked(6, 6));
  EXPECT_TRUE(d.marked(4, 6));
  EXPECT_FALSE(d.marked(2, 2));
  EXPECT_FALSE(d.marked(11, 11));
}

TEST(CutAwayNodes, FullCrossingListKeepsTheBitsSetSoFar) {
  grid g(10, 10);
  EXPECT_EQ(g.mark(1, square(2.5f, 7.5f), 3), cut_away_crossings_full);
  EXPECT_TRUE(g.marked(2, 2));  // the first cell's corners
}

TEST(CutAwayNodes, WalkThatCannotReachItsPointEnds) {
  // A point far beyond the grid: the walk is held in the ghost ring and
  // ends with a status instead of circling.
  grid g(6, 6);
  const int32_t status = g.mark(1, {{2.5f, 2.5f}, {40.0f, 3.5f}, {2.5f, 4.5f}, {2.5f, 2.5f}});
  EXPECT_EQ(status, cut_away_stuck);
  grid tiny(1, 5);
  EXPECT_EQ(tiny.mark(1, square(1.2f, 1.8f)), cut_away_stuck);  // no real cell
}

TEST(CutAwayNodes, RowCrossedMoreThanAThousandTimesIsFilledWhole) {
  // 500 teeth, each crossing row 3 twice: 1000 crossings in one row.
  constexpr int32_t teeth = 500;
  grid g(6 * teeth + 4, 6);
  std::vector<std::array<float, 2>> comb;
  for (int32_t k = 0; k < teeth; ++k) {
    const float x0 = 2.0f + 6.0f * static_cast<float>(k);
    comb.push_back({x0 + 0.5f, 1.25f});
    comb.push_back({x0 + 0.5f, 4.5f});
    comb.push_back({x0 + 4.5f, 4.5f});
    comb.push_back({x0 + 4.5f, 1.25f});
  }
  comb.push_back(comb.front());
  ASSERT_EQ(g.mark(1, comb, 20000), cut_away_done);
  for (const int32_t k : {0, teeth / 2, teeth - 1}) {
    SCOPED_TRACE(k);
    const int32_t x0 = 2 + 6 * k;
    EXPECT_TRUE(g.marked(x0 + 2, 3));
    EXPECT_TRUE(g.marked(x0 + 3, 3));
  }
  EXPECT_FALSE(g.marked(1, 6));
}

}  // namespace
}  // namespace hf::geometry::trimmed

namespace hf::geometry::trimmed {
namespace {

// The walk as the resolution calls it: a square plate with a round hole
// resolves, and its clean cells and triangles cover the loops' area.
TEST(CutAwayNodes, ResolutionRunsOnTheWalk) {
  fixture::surface_case c;
  c.gu = fixture::even_values(0, 1, 11);
  c.gv = fixture::even_values(0, 2, 15);
  std::vector<std::pair<float, float>> outer;
  for (int k = 0; k < 10; ++k) outer.push_back({0.1f * k, 0});
  for (int k = 0; k < 20; ++k) outer.push_back({1, 0.1f * k});
  for (int k = 0; k < 10; ++k) outer.push_back({1 - 0.1f * k, 2});
  for (int k = 0; k < 20; ++k) outer.push_back({0, 2 - 0.1f * k});
  c.loops.add(outer);
  c.loops.add_circle(0.5f, 1.2f, 0.25f, 48, true);
  trimmed_resolution_input in = c.input();
  in.mark_grid_nodes = mark_grid_nodes_for_resolution;
  const trimmed_resolution_result r = resolve_with_retries({}, in);
  ASSERT_EQ(r.outcome, trimmed_resolution_outcome::resolved);
  const double area = fixture::polygon_area(c.loops.loops[0]) - fixture::polygon_area(c.loops.loops[1]);
  EXPECT_NEAR(fixture::clean_cell_area(r, c.gu, c.gv) + fixture::triangle_area(r), area, 1e-5);
  EXPECT_GT(fixture::clean_cell_area(r, c.gu, c.gv), 0.3);
}

}  // namespace
}  // namespace hf::geometry::trimmed
