// Projection onto point-grid surfaces: the foot against the nearest foot over
// every quad of the grid (the search passes over far cells and quads, and
// must never pass over the nearest one), and the status by the grid's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "geometry/projection/candidate_search.h"
#include "geometry/projection/grid_projection.h"
#include "geometry/projection/patch_projection.h"
#include "geometry/projection/projection_batch.h"
#include "geometry/surfaces/surface_grid_builder.h"
#include "run/work_space/work_space.h"

#include "batch_comparison.h"

namespace {

using hf::geometry::point3;

struct grid_surface {
  hf::run::work_space ws;
  hf::run::command_io io;
  hf::geometry::surface_grid_points grid;
};

// A cell edge giving about `cells` cubic cells over the box, as a volume
// rule would.
float volume_sizer(int64_t cells, float dx, float dy, float dz) {
  const float volume = std::max(dx, 1e-3f) * std::max(dy, 1e-3f) * std::max(dz, 1e-3f);
  return std::cbrt(volume / static_cast<float>(cells));
}

// An n x n grid of the points at(x, y) over [0, 1]^2 (x along the first
// index), stored as surface 1.
template <class Point>
void build_points(grid_surface& s, int32_t n, Point at, const hf::geometry::bucket_cell_sizer& sizer = volume_sizer) {
  s.grid.resize(n, n);
  for (int32_t b = 0; b < n; ++b) {
    for (int32_t a = 0; a < n; ++a) {
      const auto k = static_cast<std::size_t>(b * n + a);
      const float x = static_cast<float>(a) / static_cast<float>(n - 1), y = static_cast<float>(b) / static_cast<float>(n - 1);
      const point3 p = at(x, y);
      s.grid.x[k] = p[0];
      s.grid.y[k] = p[1];
      s.grid.z[k] = p[2];
    }
  }
  ASSERT_TRUE(s.ws.allocate(int64_t{20} * n * n + 100'000));
  ASSERT_TRUE(s.ws.resize_ws_array(hf::run::ws_slot::surface_table, 5));
  hf::geometry::bucketed_grid_request request;
  request.grid = &s.grid;
  int32_t position = 0, max_points = 0;
  ASSERT_EQ(hf::geometry::append_bucketed_grid(s.ws, max_points, sizer, request, position),
            hf::geometry::grid_build_status::done);
  s.ws.array(hf::run::ws_slot::surface_table)[2] = position;
}

// The grid over [0, 1]^2 at height z(x, y).
template <class Height>
void build(grid_surface& s, int32_t n, Height z) {
  build_points(s, n, [&z](float x, float y) { return point3{x, y, z(x, y)}; });
}

// The nearest foot over every quad, by the same quad kernel.
double brute_force_d2(const grid_surface& s, const point3& q) {
  const int32_t n = s.grid.n1;
  const auto at = [&](int32_t a, int32_t b) {
    const auto k = static_cast<std::size_t>(b * n + a);
    return hf::geometry::patch_point{s.grid.x[k], s.grid.y[k], s.grid.z[k]};
  };
  double best = 1e300;
  for (int32_t b = 0; b + 1 < n; ++b) {
    for (int32_t a = 0; a + 1 < n; ++a) {
      const std::array<hf::geometry::patch_point, 4> c{at(a, b), at(a, b + 1), at(a + 1, b + 1), at(a + 1, b)};
      const hf::geometry::quad_foot foot = hf::geometry::project_to_bilinear_quad(c, q);
      const hf::geometry::patch_point x = hf::geometry::bilinear_point(c, foot.u, foot.v);
      double d2 = 0.0;
      for (std::size_t k = 0; k < 3; ++k) d2 += (static_cast<double>(x[k]) - q[k]) * (static_cast<double>(x[k]) - q[k]);
      best = std::min(best, d2);
    }
  }
  return best;
}

TEST(GridProjection, FootIsTheNearestOverEveryQuad) {
  // A fine wavy grid, cells of several quad widths, points up to ten quad
  // widths off: the far cell entries and their quads are passed over.
  grid_surface s;
  build(s, 60, [](float x, float y) { return 0.1f * std::sin(6.0f * x) * std::cos(4.0f * y); });
  const hf::geometry::projection_context ctx{s.ws, s.io};
  std::mt19937 random(7);
  std::uniform_real_distribution<float> along(0.0f, 1.0f), off(-0.1f, 0.1f);
  for (int i = 0; i < 150; ++i) {
    const float x = along(random), y = along(random);
    const point3 q{x, y, 0.1f * std::sin(6.0f * x) * std::cos(4.0f * y) + off(random)};
    point3 p = q, normal{};
    ASSERT_NE(hf::geometry::pjptap(ctx, p, normal, 1, 3.16e18f, 30), 1);
    double d2 = 0.0;
    for (std::size_t k = 0; k < 3; ++k) d2 += (static_cast<double>(p[k]) - q[k]) * (static_cast<double>(p[k]) - q[k]);
    const double nearest = brute_force_d2(s, q);
    // A foot that ties with the nearest within rounding may stand for it.
    const double ties = hf::geometry::tied_feet(3.16e36, std::max({std::fabs(q[0]), std::fabs(q[1]), std::fabs(q[2])}))
                            .slack(nearest);
    EXPECT_LE(d2, nearest * (1.0 + 1e-4) + ties + 1e-12)
        << "point " << i << " at " << q[0] << " " << q[1] << " " << q[2];
  }
}

// A valley along y, its crease on the grid line x = 0.5: a point above the
// crease has a foot on either wing, and the points a few units in the last
// place to either side keep one of them.
TEST(GridProjection, PointsAcrossTheCreaseOfAValleyKeepOneFoot) {
  grid_surface s;
  build(s, 41, [](float x, float y) { return 0.6f * std::fabs(x - 0.5f) + 0.2f * y; });
  const hf::geometry::projection_context ctx{s.ws, s.io};
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) {
      const float y = 0.2f + 0.08f * static_cast<float>(j), z = 0.2f * y + 0.1f + 0.04f * static_cast<float>(i);
      std::array<point3, 3> feet{};
      for (int side = -1; side <= 1; ++side) {
        point3 p{0.5f + static_cast<float>(side) * 2e-7f, y, z}, normal{};
        ASSERT_EQ(hf::geometry::pjptap(ctx, p, normal, 1, 3.16e18f, 30), 0);
        feet[static_cast<std::size_t>(side + 1)] = p;
      }
      for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(feet[0][k], feet[1][k], 1e-5f) << y << " " << z;
        EXPECT_NEAR(feet[2][k], feet[1][k], 1e-5f) << y << " " << z;
      }
    }
  }
}

TEST(GridProjection, StatusInsideNearAndOnTheEdge) {
  grid_surface s;
  build(s, 11, [](float, float) { return 0.0f; });
  const hf::geometry::projection_context ctx{s.ws, s.io};
  struct status_case {
    point3 q;
    int32_t status;
    point3 foot;
  };
  // u runs along the second grid index (y): y = 0 is the edge b = 0.
  const status_case cases[] = {
      {{0.55f, 0.55f, 0.3f}, 0, {0.55f, 0.55f, 0.0f}},     // above a cell's middle
      {{0.55f, -0.2f, 0.1f}, -2, {0.55f, 0.0f, 0.0f}},     // beyond the edge b = 0
      {{0.55f, 0.0003f, 0.1f}, -1, {0.55f, 0.0003f, 0.0f}},  // just inside it
  };
  for (const status_case& c : cases) {
    point3 p = c.q, normal{};
    EXPECT_EQ(hf::geometry::pjptap(ctx, p, normal, 1, 3.16e18f, 30), c.status) << c.q[1];
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(p[k], c.foot[k], 1e-6f);
    EXPECT_NEAR(std::fabs(normal[2]), 1.0f, 1e-6f);
  }
  // Out of reach: nothing moves.
  point3 p{0.5f, 0.5f, 5.0f}, normal{};
  EXPECT_EQ(hf::geometry::pjptap(ctx, p, normal, 1, 1.0f, 30), 1);
  EXPECT_EQ(p[2], 5.0f);
}

// A batch onto a mesh surface, on one worker or several, against the
// one-by-one loop: the same feet, normals and codes bit for bit, and the same
// output and warning count, also for points that fail (NaN coordinates end
// the run with an internal error). 3000 points go in the order of space, on
// one worker as well.
TEST(GridProjection, BatchOnWorkersMatchesTheOneByOneLoop) {
  grid_surface s;
  build(s, 40, [](float x, float y) { return 0.2f * std::sin(5.0f * x) * std::cos(3.0f * y); });
  hf::geometry::surface_parameter_block params{};
  params[hf::geometry::grid_word::own_number - 1] = 1.0f;
  const auto type = static_cast<int32_t>(hf::geometry::surface_type::mesh);
  std::mt19937 random(5);
  std::uniform_real_distribution<float> along(-0.2f, 1.2f), off(-0.3f, 0.3f);
  for (const std::size_t count : {std::size_t{2000}, std::size_t{3000}}) {
    std::vector<point3> start(count);
    for (point3& p : start) p = {along(random), along(random), off(random)};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const std::size_t m : {std::size_t{3}, std::size_t{700}, count - 1}) start[m] = {nan, 0.5f, 0.0f};
    EXPECT_GT(hf::geometry::testing_support::expect_batches_match_loop(s.ws, type, params, start, {1, 2, 7}, 64), 0);
  }
}

// A wavy grid seen in a tilted frame, moved off the origin, as doubles:
// local (x, y, z) goes to origin + x e1 + y e2 + z e3.
std::array<double, 3> tilted_wave(double x, double y, double z) {
  const double c = std::cos(0.7), s = std::sin(0.7);
  const double h = 0.15 * std::sin(5.0 * x) * std::cos(3.0 * y) + z;
  return {0.37 + c * x - s * h, -1.2 + y + 0.3 * x, 2.05 + s * x + c * h};
}

// A surface far from unit size is searched as its unit-size copy is: the
// tilted wave and points about it, all scaled by each factor, give the feet
// and normals of the unit copy scaled, within the rounding of the scaled
// coordinates. Far above unit size the squared distances passed the
// no-limit value of the search's nearest points, which lost them (an
// internal error ended the run, or the feet were wrong).
TEST(GridProjection, SurfacesFarFromUnitSizeProjectAsTheirUnitCopy) {
  std::vector<std::array<double, 3>> points;
  for (int i = 0; i < 40; ++i) points.push_back(tilted_wave(0.05 + 0.0227 * i, 0.95 - 0.021 * i, 0.1 * std::sin(1.9 * i)));
  const auto rounded = [](const std::array<double, 3>& p, double s) {
    return point3{static_cast<float>(p[0] * s), static_cast<float>(p[1] * s), static_cast<float>(p[2] * s)};
  };
  // About 8 cells along the longest extent at every size.
  const hf::geometry::bucket_cell_sizer sizer = [](int64_t, float dx, float dy, float dz) {
    return std::max({dx, dy, dz}) / 8.0f;
  };
  std::vector<point3> feet, normals;
  grid_surface unit;
  build_points(unit, 25, [&](float x, float y) { return rounded(tilted_wave(x, y, 0.0), 1.0); }, sizer);
  for (const auto& q : points) {
    point3 p = rounded(q, 1.0), n{};
    ASSERT_LE(hf::geometry::pjptap(hf::geometry::projection_context{unit.ws, unit.io}, p, n, 1, 3.16e18f, 30), 0);
    feet.push_back(p);
    normals.push_back(n);
  }
  for (const double s : {1e-30, 1e-20, 1e-12, 3e-7, 7e7, 2e9, 1e12, 1e17}) {
    SCOPED_TRACE(s);
    grid_surface copy;
    build_points(copy, 25, [&](float x, float y) { return rounded(tilted_wave(x, y, 0.0), s); }, sizer);
    for (std::size_t i = 0; i < points.size(); ++i) {
      SCOPED_TRACE(i);
      point3 p = rounded(points[i], s), n{};
      EXPECT_LE(hf::geometry::pjptap(hf::geometry::projection_context{copy.ws, copy.io}, p, n, 1, 3.16e18f, 30), 0);
      // The normals of equally near quads are blended, and rounding may tip
      // which of them count as equally near.
      for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_NEAR(p[c] / s, feet[i][c], 2e-6);
        EXPECT_NEAR(n[c], normals[i][c], 0.05);
      }
    }
    EXPECT_FALSE(copy.io.run_ended);
  }
}

// Points about unit distance from a flat patch of side 1e-18 to 1e-38 (a
// ratio of sizes past any the quad kernel resolves) land on the patch: its
// squared distances stay finite and every foot of the patch ties within the
// rounding of the point. Such points ended the run with an internal error.
TEST(GridProjection, PointsFarBeyondATinyPatchLandOnIt) {
  const point3 points[] = {{0.5f, 0.5f, 1.0f}, {-1.0f, 2.0f, 3.0f}, {0.3f, -0.7f, -2.0f}, {0.0f, 0.0f, 1e-3f}};
  for (const float side : {1e-18f, 1e-20f, 1e-30f, 1e-38f}) {
    SCOPED_TRACE(side);
    grid_surface tiny;
    build_points(tiny, 5, [&](float x, float y) { return point3{x * side, y * side, 0.0f}; },
                 [](int64_t, float dx, float dy, float dz) { return std::max({dx, dy, dz}) / 4.0f; });
    for (const point3& q : points) {
      SCOPED_TRACE(q[0]);
      point3 p = q, n{};
      EXPECT_LE(hf::geometry::pjptap(hf::geometry::projection_context{tiny.ws, tiny.io}, p, n, 1, 3.16e18f, 30), 0);
      EXPECT_TRUE(p[0] >= 0.0f && p[0] <= side && p[1] >= 0.0f && p[1] <= side) << p[0] << " " << p[1];
      EXPECT_EQ(p[2], 0.0f);
      // Below normal reals the kernel's normal vanishes; the foot is kept.
      if (side >= 1e-30f) {
        EXPECT_FLOAT_EQ(std::fabs(n[2]), 1.0f);
      }
    }
    EXPECT_FALSE(tiny.io.run_ended);
  }
}

}  // namespace
