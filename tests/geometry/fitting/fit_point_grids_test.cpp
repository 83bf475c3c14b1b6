// Point grids of the surface fit: the boundary grid of a net, the grid of an
// evaluated surface, and the parameters points get from them.
#include "geometry/fitting/fit_point_grids.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "geometry/fitting/fit_context.h"
#include "geometry/fitting/fit_sizes.h"
#include "geometry/fitting/pick_buffer.h"
#include "run/work_space/work_space.h"

namespace hf::geometry {
namespace fit_grid_test {

using vec3 = std::array<float, 3>;

// A skewed planar parallelogram P(u, v) = o + u e1 + v e2 (not axis-aligned).
constexpr vec3 origin{0.2f, -0.1f, 0.3f}, e1{2.0f, 0.5f, 0.3f}, e2{-0.3f, 1.0f, 0.4f};
vec3 plane_point(float u, float v) {
  return {origin[0] + u * e1[0] + v * e2[0], origin[1] + u * e1[1] + v * e2[1], origin[2] + u * e1[2] + v * e2[2]};
}

// A bicubic 4 x 4 net of evenly spaced control points of the plane, whose
// surface is the plane's parameterisation itself.
std::vector<int32_t> planar_record() {
  std::vector<int32_t> w{8, 8, 3, 3};
  for (int d = 0; d < 2; ++d)
    for (float t : {0.f, 0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 1.f}) w.push_back(std::bit_cast<int32_t>(t));
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i)
      for (float c : plane_point(float(i) / 3, float(j) / 3)) w.push_back(std::bit_cast<int32_t>(c));
  return w;
}

struct FitPointGrids : ::testing::Test {
  run::work_space ws;
  pick_buffer picks;
  int32_t capacity = 0;
  fit_context ctx{ws, picks, 0.0f, capacity, {}, {}};
};

// A few points of the plane at known parameters, off the grid lines.
const std::array<std::array<float, 2>, 6> known_parameters{
    {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.31f, 0.77f}, {0.9013f, 0.1234f}, {0.5f, 0.002f}, {0.0f, 0.65f}}};

std::vector<float> points_at(const std::array<std::array<float, 2>, 6>& uv) {
  std::vector<float> p;
  for (const auto& q : uv)
    for (float c : plane_point(q[0], q[1])) p.push_back(c);
  return p;
}

TEST_F(FitPointGrids, StraightBoundariesGiveBilinearGridAndProportionalParameters) {
  std::vector<int32_t> rec = planar_record();
  boundary_samples samples;
  sample_net_boundaries(const_fit_surface_record{rec}, samples);
  EXPECT_EQ(samples.count1, 200);
  EXPECT_EQ(samples.count2, 200);
  EXPECT_EQ(samples.parameters[0].back(), 1.0f);
  std::vector<int32_t> grid;
  ASSERT_TRUE(build_boundary_grid(ctx, samples, grid));
  const fit_point_grid_view g{grid};
  ASSERT_EQ(g.g1(), 200);
  ASSERT_EQ(g.g2(), 200);
  EXPECT_EQ(static_cast<int64_t>(grid.size()), 5 * 200 * 200 + 428);
  EXPECT_TRUE(g.is_consistent());
  // Every grid point on the bilinear map of the corners: a along direction 1.
  for (int32_t a : {1, 37, 200})
    for (int32_t b : {1, 123, 200}) {
      const vec3 want = plane_point(float(a - 1) / 199, float(b - 1) / 199), got = g.point(a, b);
      for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 2e-6f) << a << " " << b;
    }
  EXPECT_EQ(g.real(15), 0.0f);
  EXPECT_EQ(g.real(18), 1.0f);
  EXPECT_EQ(g.real(26), 1.0f);
  // Parameters come out as (v, u); exchanged they are proportional.
  const std::vector<float> p = points_at(known_parameters);
  std::vector<float> uv(12, -1.0f);
  parameterise_points_on_grid(g, p, uv, 6, parameterise_both);
  swap_point_parameters(uv, 6);
  for (size_t k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(uv[2 * k], known_parameters[k][0], 2e-5f);
    EXPECT_NEAR(uv[2 * k + 1], known_parameters[k][1], 2e-5f);
  }
}

TEST_F(FitPointGrids, ModesSetOnlyTheirParameterAndNoPointDoesNothing) {
  std::vector<int32_t> rec = planar_record();
  std::vector<int32_t> grid;
  int32_t p = 0, q = 0;
  ASSERT_EQ(evaluate_fit_surface_grid(ctx, const_fit_surface_record{rec}, 5e-5f, p, q, 4'000'000, grid), 0);
  EXPECT_EQ(p, 80000);
  EXPECT_EQ(q, 1000);
  const fit_point_grid_view g{grid};
  ASSERT_TRUE(g.is_consistent());
  EXPECT_EQ(static_cast<int64_t>(grid.size()), fit_point_grid_words(float(g.g1()), float(g.g2())));
  for (int32_t b = 2; b <= g.g2(); ++b) EXPECT_LT(g.first_line(b - 1), g.first_line(b));
  const std::vector<float> pts = points_at(known_parameters);
  // The evaluated grid gives (u, v) directly.
  std::vector<float> uv(12, -1.0f);
  parameterise_points_on_grid(g, pts, uv, 6, parameterise_first);
  for (size_t k = 0; k < 6; ++k) {
    EXPECT_NEAR(uv[2 * k], known_parameters[k][0], 2e-5f);
    EXPECT_EQ(uv[2 * k + 1], -1.0f);
  }
  parameterise_points_on_grid(g, pts, uv, 6, parameterise_second);
  for (size_t k = 0; k < 6; ++k) EXPECT_NEAR(uv[2 * k + 1], known_parameters[k][1], 2e-5f);
  std::vector<float> untouched{7.0f, 8.0f};
  parameterise_points_on_grid(g, {}, untouched, 0, parameterise_both);
  swap_point_parameters(untouched, 0);
  EXPECT_EQ(untouched, (std::vector<float>{7.0f, 8.0f}));
  // A point off the plane takes the parameters of its foot.
  vec3 off = plane_point(0.4f, 0.6f);
  const vec3 normal{e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
  for (size_t c = 0; c < 3; ++c) off[c] += 0.05f * normal[c];
  std::vector<float> foot(2);
  parameterise_points_on_grid(g, off, foot, 1, parameterise_both);
  EXPECT_NEAR(foot[0], 0.4f, 1e-4f);
  EXPECT_NEAR(foot[1], 0.6f, 1e-4f);
}

// Bucket sizers offering edges of every size: the smallest subnormal (a
// product with the growth factor rounds back to it, so the fit grows the
// edge one place at a time until the cells fit), tiny, huge and not finite
// ones. The grid written is whole, its cells at most its points.
TEST_F(FitPointGrids, BucketEdgesOfAnySizeGiveAWholeGrid) {
  struct edge_case {
    const char* name;
    float offered;
  };
  const edge_case cases[] = {
      {"smallest subnormal", std::numeric_limits<float>::denorm_min()},
      {"tiny", 1e-30f},
      {"huge", 1e30f},
      {"infinite", std::numeric_limits<float>::infinity()},
      {"not a number", std::numeric_limits<float>::quiet_NaN()},
  };
  std::vector<int32_t> rec = planar_record();
  boundary_samples samples;
  sample_net_boundaries(const_fit_surface_record{rec}, samples);
  for (const edge_case& c : cases) {
    SCOPED_TRACE(c.name);
    const float offered = c.offered;
    ctx.size_bucket_cell = [offered](int64_t, float, float, float) { return offered; };
    std::vector<int32_t> grid;
    ASSERT_TRUE(build_boundary_grid(ctx, samples, grid));
    const fit_point_grid_view g{grid};
    ASSERT_TRUE(g.is_consistent());
    const float h = g.real(13);
    EXPECT_TRUE(h > 1e-3f && std::isfinite(h)) << h;  // far past the subnormal range
    EXPECT_GE(g.real(12), 1.0f);
    EXPECT_LE(g.real(12), static_cast<float>(g.g1()) * static_cast<float>(g.g2()));
  }
}
}  // namespace fit_grid_test
}  // namespace hf::geometry
