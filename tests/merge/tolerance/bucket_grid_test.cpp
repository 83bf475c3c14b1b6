// Spatial bucket grid: the cell edge for solid, flat and line-like boxes,
// the grid fitted to a point count, and the numbering of distinct points.
#include "merge/tolerance/bucket_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace hf::merge {
namespace {

int64_t cells_along(float extent, float h) { return static_cast<int64_t>(extent / h + 1.0f); }

TEST(BucketGridCell, SpecialResults) {
  struct special_case {
    int64_t n;
    float a, b, c, h;
  };
  const special_case cases[] = {
      {100, 0.0f, 0.0f, 0.0f, 1.0f},              // nothing to divide
      {100, 10.0f, 0.0f, 0.0f, 1.001f * 10.0f / 100.0f},  // a line
      {100, 0.0f, 0.0f, 10.0f, 1.001f * 10.0f / 100.0f},
      {100, -1.0f, 2.0f, 3.0f, 0.0f},             // a negative extent
      {0, 1.0f, 2.0f, 3.0f, 0.0f},                // no cell allowed
      {-5, 1.0f, 2.0f, 3.0f, 0.0f},
      {100, NAN, 2.0f, 3.0f, 0.0f},               // not a box
  };
  for (const special_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " " + std::to_string(c.a) + " " + std::to_string(c.b) + " " +
                 std::to_string(c.c));
    EXPECT_EQ(size_bucket_grid_cell(c.n, c.a, c.b, c.c), c.h);
  }
}

TEST(BucketGridCell, StaysWithinTheCellCountForEveryShape) {
  struct shape_case {
    const char* name;
    float a, b, c;
    bool flat;  // the count is over the two larger extents
  };
  const shape_case shapes[] = {
      {"cube", 1.0f, 1.0f, 1.0f, false},
      {"slab", 10.0f, 10.0f, 1.0f, false},
      {"plate of one layer", 100.0f, 50.0f, 0.01f, false},
      {"rod", 0.5f, 0.5f, 80.0f, false},
      {"flat", 10.0f, 0.0f, 4.0f, true},
      {"nearly flat", 10.0f, 1.0e-7f, 10.0f, true},
      {"nearly a line", 1.0e-7f, 10.0f, 1.0e-7f, false},
  };
  for (const shape_case& s : shapes) {
    for (int64_t n : {1, 2, 7, 100, 1000, 123457, 1100000}) {
      SCOPED_TRACE(std::string(s.name) + " n=" + std::to_string(n));
      const float h = size_bucket_grid_cell(n, s.a, s.b, s.c);
      ASSERT_TRUE(h > 0.0f && std::isfinite(h));
      int64_t cells = cells_along(s.a, h) * cells_along(s.b, h) * cells_along(s.c, h);
      if (s.flat) cells = cells_along(std::max({s.a, s.b, s.c}), h) * cells_along(s.a + s.b + s.c - std::max({s.a, s.b, s.c}), h);
      EXPECT_LE(cells, n);
      // The grid is not needlessly coarse: at least a tenth of the cells allowed.
      if (n >= 100) {
        EXPECT_GE(cells * 10, n);
      }
    }
  }
}

// Subnormal extents: an edge of few significant bits that a growth factor
// rounds back to itself must still grow until the cells fit.
TEST(BucketGridCell, SubnormalBoxesGetAnEdgeWithinTheCellCount) {
  struct tiny_case {
    const char* name;
    float a, b, c;
  };
  const tiny_case boxes[] = {
      {"solid, 9e-44 each way", 9.0e-44f, 9.0e-44f, 9.0e-44f},
      {"solid, uneven", 9.0e-44f, 3.5e-43f, 3.6e-43f},
      {"flat", 9.0e-44f, 0.0f, 3.6e-43f},
      {"a line", 0.0f, 0.0f, 9.0e-44f},
      {"a line of the smallest subnormal", 0.0f, 0.0f, 1.4e-45f},
      {"solid at the smallest normal", 1.2e-38f, 2.0e-38f, 3.0e-38f},
  };
  for (const tiny_case& t : boxes) {
    for (int64_t n : {1, 2, 3, 7, 100}) {
      SCOPED_TRACE(std::string(t.name) + " n=" + std::to_string(n));
      const float h = size_bucket_grid_cell(n, t.a, t.b, t.c);
      ASSERT_TRUE(h > 0.0f && std::isfinite(h));
      const bool flat = t.a == 0.0f || t.b == 0.0f || t.c == 0.0f;
      if (!flat) {
        EXPECT_LE(cells_along(t.a, h) * cells_along(t.b, h) * cells_along(t.c, h), n);
      }
      const bucket_grid g = fit_bucket_grid({0.0f, 0.0f, 0.0f}, {t.a, t.b, t.c}, n, 0.0f);
      EXPECT_TRUE(g.edge > 0.0f && std::isfinite(g.edge));
      if (n > 1) {
        EXPECT_LT(g.cell_count(), n);
      }
    }
  }
}

TEST(BucketGridCell, FlatBoxIsDividedAlongItsTwoLargerExtentsOnly) {
  const float h = size_bucket_grid_cell(100, 10.0f, 0.0f, 10.0f);
  EXPECT_EQ(cells_along(10.0f, h) * cells_along(10.0f, h), 100);  // 10 x 10 cells, one layer
  EXPECT_EQ(cells_along(0.0f, h), 1);
}

TEST(BucketGridFit, EndsForOnePointAndForDegenerateBoxes) {
  struct fit_case {
    const char* name;
    std::array<float, 3> extents;
    int64_t points;
    float min_edge;
  };
  const fit_case cases[] = {
      {"one point in a cube", {1.0f, 1.0f, 1.0f}, 1, 0.0f},
      {"one point, no extent", {0.0f, 0.0f, 0.0f}, 1, 0.0f},
      {"two points, no extent", {0.0f, 0.0f, 0.0f}, 2, 0.0f},
      {"a tolerance as large as the box", {1.0f, 2.0f, 3.0f}, 50, 3.0f},
      {"an empty box", {-1.0f, -1.0f, -1.0f}, 50, 0.0f},
  };
  for (const fit_case& c : cases) {
    SCOPED_TRACE(c.name);
    const bucket_grid g = fit_bucket_grid({0.0f, 0.0f, 0.0f}, c.extents, c.points, c.min_edge);
    EXPECT_TRUE(g.edge > 0.0f && std::isfinite(g.edge));
    EXPECT_GE(g.edge, c.min_edge);
    EXPECT_GE(g.cell_count(), 1);
    if (c.points > 1) {
      EXPECT_LT(g.cell_count(), c.points);
    }
  }
}

TEST(BucketGridFit, PointsOutsideTheBoxAreClampedIntoIt) {
  const bucket_grid g = fit_bucket_grid({0.0f, 0.0f, 0.0f}, {10.0f, 10.0f, 10.0f}, 1000, 0.0f);
  const int32_t last = g.cells[0] - 1;
  EXPECT_EQ(g.cell_index(0, -5.0f), 0);
  EXPECT_EQ(g.cell_index(0, 1.0e30f), last);
  EXPECT_EQ(g.cell_index(0, NAN), 0);
  EXPECT_EQ(g.cell_index(0, 10.0f), last);
  EXPECT_EQ(g.cell_of(-1.0f, -1.0f, -1.0f), 1);
  EXPECT_EQ(g.cell_of(1e20f, 1e20f, 1e20f), g.cell_count());
}

struct numbering {
  std::vector<int32_t> number, list, rep, ends;
  int32_t count = -1;
};

numbering number_points(const std::vector<std::array<float, 3>>& p, float rel) {
  std::vector<float> x, y, z;
  for (const auto& q : p) {
    x.push_back(q[0]);
    y.push_back(q[1]);
    z.push_back(q[2]);
  }
  numbering r;
  r.number.assign(p.size(), -1);
  r.list.assign(p.size(), -1);
  r.rep.assign(p.size(), -1);
  r.ends.assign(p.size(), -1);
  EXPECT_EQ(build_point_bucket_grid(x, y, z, r.number, r.list, r.rep, r.ends, r.count, rel), bucket_status::numbered);
  return r;
}

TEST(PointBucketGrid, NumbersDistinctPoints) {
  constexpr float u = 3.16e18f;
  struct numbering_case {
    const char* name;
    std::vector<std::array<float, 3>> points;
    float rel;
    std::vector<int32_t> numbers;
  };
  // The box of {0,0,0}-{1,0,0} enlarges to 1.002: the tolerance 0.1 x 1.002.
  const float tol = 0.1f * (1.0f * 1.002f);
  const numbering_case cases[] = {
      {"exactly at the tolerance", {{0, 0, 0}, {1, 0, 0}, {tol, 0, 0}}, 0.1f, {1, 2, 1}},
      {"just beyond it", {{0, 0, 0}, {1, 0, 0}, {std::nextafter(tol, 1.0f), 0, 0}}, 0.1f, {1, 2, 3}},
      {"rel 0: only coincident points", {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1e-6f, 0, 0}}, 0.0f, {1, 2, 1, 3}},
      {"undefined points stand alone", {{0, 0, 0}, {u, 0, 0}, {u, 0, 0}, {0, 0, 0}}, 0.1f, {1, 2, 3, 1}},
      {"distances to the representative", {{0, 0, 0}, {10, 0, 0}, {0.6f, 0, 0}, {1.2f, 0, 0}}, 0.07f, {1, 2, 1, 3}},
      {"the nearest class wins", {{0, 0, 0}, {1, 0, 0}, {10, 0, 0}, {0.8f, 0, 0}}, 0.05f, {1, 2, 3, 2}},
      {"a single point", {{5, 5, 5}}, 0.1f, {1}},
      {"only undefined points", {{u, 0, 0}, {0, u, 0}}, 0.1f, {1, 2}},
  };
  for (const numbering_case& c : cases) {
    SCOPED_TRACE(c.name);
    const numbering r = number_points(c.points, c.rel);
    EXPECT_EQ(r.number, c.numbers);
    int32_t highest = 0;
    for (int32_t k : c.numbers) highest = std::max(highest, k);
    EXPECT_EQ(r.count, highest);
    // rep(k) is the first point holding k.
    for (int32_t k = 1; k <= r.count; ++k) {
      const auto first = std::find(c.numbers.begin(), c.numbers.end(), k) - c.numbers.begin() + 1;
      EXPECT_EQ(r.rep[static_cast<std::size_t>(k - 1)], first) << "number " << k;
    }
  }
}

// The same points share numbers whatever the size of the cloud: at a
// side of 2^-80 the squared diagonal and distances vanish in 32 bits, which
// would join every point.
TEST(PointBucketGrid, NumbersTheSamePointsAtEveryScale) {
  const std::vector<std::array<float, 3>> unit_points{{0, 0, 0},        {1, 0.5f, 0},  {0.05f, 0, 0},
                                                      {0.5f, 0.5f, 0.25f}, {0.5f, 0.5f, 0.2505f}, {1, 0.501f, 0},
                                                      {0.0005f, 0.0005f, 0}};
  const std::vector<int32_t> numbers{1, 2, 3, 4, 4, 2, 1};
  for (const int exponent : {0, -100, -80, -66, -64, 40, 60}) {
    SCOPED_TRACE(testing::Message() << "side 2^" << exponent);
    std::vector<std::array<float, 3>> p = unit_points;
    for (auto& q : p) {
      for (float& c : q) c = std::ldexp(c, exponent);
    }
    EXPECT_EQ(number_points(p, 1.0e-3f).number, numbers);
  }
}

TEST(PointBucketGrid, RefusesShortArrays) {
  std::vector<float> x{0, 1}, y{0, 1}, z{0, 1};
  std::vector<int32_t> number(2), list(2), rep(2), ends(1);
  int32_t count = 7;
  EXPECT_EQ(build_point_bucket_grid(x, y, z, number, list, rep, ends, count, 0.1f), bucket_status::too_short);
  EXPECT_EQ(count, 7);
}

// The numbering of the rule itself, every earlier point tried: the bucket
// search must find the same classes.
std::vector<int32_t> reference_numbers(const std::vector<std::array<float, 3>>& p, float tol) {
  std::vector<int32_t> number(p.size()), rep;
  const float tol2 = tol * tol;
  for (std::size_t i = 0; i < p.size(); ++i) {
    float best = 0;
    int32_t won = 0;
    for (std::size_t k = 0; k < rep.size(); ++k) {
      const auto& r = p[static_cast<std::size_t>(rep[k])];
      const float dx = r[0] - p[i][0], dy = r[1] - p[i][1], dz = r[2] - p[i][2];
      const float d2 = dx * dx + dy * dy + dz * dz;
      if (d2 <= tol2 && (won == 0 || d2 < best)) {
        best = d2;
        won = static_cast<int32_t>(k + 1);
      }
    }
    if (won == 0) {
      rep.push_back(static_cast<int32_t>(i));
      won = static_cast<int32_t>(rep.size());
    }
    number[i] = won;
  }
  return number;
}

TEST(PointBucketGrid, AgreesWithTryingEveryEarlierPoint) {
  // Clusters of near points in a flat, a line-like and a solid cloud.
  const std::array<std::array<float, 3>, 3> spreads{{{100, 50, 0}, {200, 0.0f, 0.0f}, {30, 20, 10}}};
  std::mt19937 random(7);
  for (const auto& spread : spreads) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<std::array<float, 3>> p;
    for (int c = 0; c < 400; ++c) {
      const std::array<float, 3> centre{spread[0] * unit(random), spread[1] * unit(random), spread[2] * unit(random)};
      const int copies = 1 + static_cast<int>(unit(random) * 4);
      for (int k = 0; k < copies; ++k) {
        p.push_back({centre[0] + 0.01f * unit(random), centre[1] + 0.01f * unit(random),
                     centre[2] + 0.01f * unit(random)});
      }
    }
    std::shuffle(p.begin(), p.end(), random);
    const float rel = 1.0e-4f;
    const numbering r = number_points(p, rel);
    // The tolerance as the grid computes it: rel times the enlarged diagonal.
    std::array<float, 3> lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (const auto& q : p) {
      for (std::size_t a = 0; a < 3; ++a) {
        lo[a] = std::min(lo[a], q[a]);
        hi[a] = std::max(hi[a], q[a]);
      }
    }
    float s2 = 0;
    for (std::size_t a = 0; a < 3; ++a) s2 += ((hi[a] - lo[a]) * 1.002f) * ((hi[a] - lo[a]) * 1.002f);
    EXPECT_EQ(r.number, reference_numbers(p, rel * std::sqrt(s2)));
    EXPECT_LT(r.count, static_cast<int32_t>(p.size()));  // some points are joined
    EXPECT_GT(r.count, 200);                               // and clusters stay apart
  }
}

// A unit cube holding 4000 x 3 x 3 points (a long thin block meshed in a
// cube): cubic cells see the three levels across only in a few rows, and put
// hundreds of points in each occupied cell; cells shaped per axis follow the
// levels, keep each edge above the tolerance and stay below the point count.
TEST(AxisLevelGrid, FollowsThePointLevelsOfEachAxis) {
  const int nx = 4000;
  std::vector<std::array<float, 3>> points;
  for (int k = 0; k < 3; ++k) {
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < nx; ++i) points.push_back({static_cast<float>(i) / (nx - 1), 0.5f * j, 0.5f * k});
    }
  }
  const auto n = static_cast<int64_t>(points.size());
  bucket_box box;
  for (const auto& p : points) box.add(p[0], p[1], p[2]);
  std::array<float, 3> origin{};
  std::array<float, 3> extents{};
  box.enlarged(origin, extents);
  const float tolerance = 1.0e-5f;
  const auto load_of = [&](const bucket_grid& g) {
    std::vector<int32_t> counts(static_cast<std::size_t>(g.cell_count()) + 1, 0);
    for (const auto& p : points) ++counts[static_cast<std::size_t>(g.cell_of(p[0], p[1], p[2]))];
    return mean_cell_load(counts, n);
  };
  const bucket_grid cubic = fit_bucket_grid(origin, extents, n, tolerance);
  axis_level_counter levels(origin, extents, n, tolerance);
  for (const auto& p : points) levels.add(p[0], p[1], p[2]);
  const bucket_grid shaped = levels.grid();
  EXPECT_GT(load_of(cubic), 100.0);
  EXPECT_LT(load_of(shaped), 2.0);
  EXPECT_LT(shaped.cell_count(), n);
  EXPECT_EQ(shaped.cells[1], 3);
  EXPECT_EQ(shaped.cells[2], 3);
  for (std::size_t a = 0; a < 3; ++a) EXPECT_GE(1.0f / shaped.inverse_edge[a], tolerance);

  // A tolerance wider than the spacing along x caps the cells along x: no
  // two points within the tolerance lie more than one cell apart.
  axis_level_counter coarse(origin, extents, n, 0.01f);
  for (const auto& p : points) coarse.add(p[0], p[1], p[2]);
  const bucket_grid g = coarse.grid();
  EXPECT_LE(g.cells[0], static_cast<int32_t>(extents[0] / 0.01f));
  EXPECT_GE(1.0f / g.inverse_edge[0], 0.01f);
}

// Points crowded at one end of an axis (layers growing 1.08 times, 80 of
// them, on a 30 x 20 lattice): cells graded along each axis follow the
// crowding (at a tolerance below the finest layer), no two points closer than the tolerance along an axis lie more
// than one cell apart, no cell coordinate is skipped and the cells are
// fewer than the points.
TEST(AxisLevelGrid, GradedCellsFollowPointsCrowdedAlongAnAxis) {
  std::vector<std::array<float, 3>> points;
  float z = 0.0f;
  for (int k = 0; k < 80; ++k) {
    for (int j = 0; j < 20; ++j) {
      for (int i = 0; i < 30; ++i) points.push_back({0.03f * static_cast<float>(i), 0.05f * static_cast<float>(j), z});
    }
    z += 1.0e-4f * std::pow(1.08f, static_cast<float>(k));
  }
  const auto n = static_cast<int64_t>(points.size());
  bucket_box box;
  for (const auto& p : points) box.add(p[0], p[1], p[2]);
  std::array<float, 3> origin{}, extents{};
  box.enlarged(origin, extents);
  const auto load_of = [&](const bucket_grid& g) {
    std::vector<int32_t> counts(static_cast<std::size_t>(g.cell_count()) + 1, 0);
    for (const auto& p : points) ++counts[static_cast<std::size_t>(g.cell_of(p[0], p[1], p[2]))];
    return mean_cell_load(counts, n);
  };
  const std::array<float, 2> tolerances{1.0e-5f, 2.0e-3f};
  for (const float tolerance : tolerances) {
    SCOPED_TRACE(tolerance);
    axis_level_counter levels(origin, extents, n, tolerance);
    for (const auto& p : points) levels.add(p[0], p[1], p[2]);
    const bucket_grid graded = levels.graded_grid();
    EXPECT_LT(graded.cell_count(), n);
    if (tolerance == tolerances[0]) {
      EXPECT_LT(load_of(graded), load_of(fit_bucket_grid(origin, extents, n, tolerance)) / 4.0);
      EXPECT_LT(load_of(graded), load_of(levels.grid()) / 4.0);
    }
    for (std::size_t a = 0; a < 3; ++a) {
      // Along each axis: coordinates a step below the tolerance apart, over
      // the box and beyond it, land in the same or the next cell, and the
      // cells rise from 0 to the last without a gap.
      const float step = 0.999f * tolerance;
      int32_t previous = graded.cell_index(static_cast<int>(a), origin[a] - 2.0f * step);
      EXPECT_EQ(previous, 0);
      for (float c = origin[a] - step; c < origin[a] + extents[a] + 2.0f * step; c += step) {
        const int32_t cell = graded.cell_index(static_cast<int>(a), c);
        ASSERT_TRUE(cell == previous || cell == previous + 1) << "axis " << a << " at " << c;
        previous = cell;
      }
      EXPECT_EQ(previous, graded.cells[a] - 1);
    }
  }
}

// Cubic cells carry one inverse edge on every axis.
TEST(AxisLevelGrid, CubicGridHasOneInverseEdge) {
  const bucket_grid g = fit_bucket_grid({0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 3.0f}, 1000, 0.0f);
  EXPECT_EQ(g.inverse_edge[0], 1.0f / g.edge);
  EXPECT_EQ(g.inverse_edge[1], 1.0f / g.edge);
  EXPECT_EQ(g.inverse_edge[2], 1.0f / g.edge);
}

}  // namespace
}  // namespace hf::merge
