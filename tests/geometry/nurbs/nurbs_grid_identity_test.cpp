// The adaptive grids of loaded NURBS surfaces, bit for bit: hashes of the
// parameters and points of bench-like, rational, broken-knot, sub-range,
// offset and limit-bound surfaces, taken before the grid build was made
// faster. Any change in a point, a parameter or an accepted line shows here.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "geometry/nurbs/nurbs_object_table.h"
#include "iges_table_fixture.h"

namespace hf::geometry {
namespace {

// A sine of basic operations only (a reduction by a fixed 2 pi and a short
// series), so that the control points do not depend on the maths library.
double wave(double x) {
  constexpr double two_pi = 6.283185307179586;
  // std::fmod is exact and keeps the sign of x, so only the upper half has to be folded down: 4
  // becomes 4 - 6.283 = -2.283. The arguments here are never negative; one below -pi would reach
  // the series unfolded and lose accuracy.
  x = std::fmod(x, two_pi);
  if (x > two_pi / 2) x -= two_pi;
  const double x2 = x * x;
  // The sine series up to x^11 / 11! in nested form, with divisors 2 * 3, 4 * 5 and so on to 10 *
  // 11. Near pi the first dropped term is about 5e-4, which does no harm: the values have to
  // repeat, not to be true sines. Regrouping the arithmetic can change last bits and with them the
  // hashes.
  return x * (1 - x2 / 6 * (1 - x2 / 20 * (1 - x2 / 42 * (1 - x2 / 72 * (1 - x2 / 110)))));
}

struct surface_recipe {
  int32_t ou = 4, ov = 4, nu = 20, nv = 20, prop3 = 1;
  std::vector<double> u_knots, v_knots;
  int32_t shape = 0;  // the surface's phase, as in the bench file
  double height = 2.0;  // the wave's amplitude, as in the bench file
  bool weighted = false;
};

// Gives n + order knots: order zeros, n - order evenly spaced inner knots, order ones. For n = 6
// and order 4 the loop adds 1/3 and 2/3; for n equal to order it adds nothing and a single span is
// left.
std::vector<double> clamped_knots(int32_t n, int32_t order) {
  std::vector<double> k(static_cast<std::size_t>(order), 0.0);
  for (int32_t i = 1; i < n - order + 1; ++i) k.push_back(static_cast<double>(i) / (n - order + 1));
  k.insert(k.end(), static_cast<std::size_t>(order), 1.0);
  return k;
}

// Lays everything out in one vector, s.values: u knots, v knots, weights, then the points as x, y,
// z with u running fastest. nk counts the knots and nw the rest.
loaded_nurbs_surface make_surface(const surface_recipe& c) {
  loaded_nurbs_surface s;
  nurbs_surface_sizes& z = s.sizes;
  z.ou = c.ou, z.ov = c.ov, z.nu = c.nu, z.nv = c.nv, z.prop3 = c.prop3;
  const std::vector<double> uk = c.u_knots.empty() ? clamped_knots(c.nu, c.ou) : c.u_knots;
  const std::vector<double> vk = c.v_knots.empty() ? clamped_knots(c.nv, c.ov) : c.v_knots;
  s.values = uk;
  s.values.insert(s.values.end(), vk.begin(), vk.end());
  z.nk = static_cast<int32_t>(s.values.size());
  const std::size_t n = static_cast<std::size_t>(c.nu) * static_cast<std::size_t>(c.nv);
  // The weights run 0.5, 1.0, 1.5, 0.75, 1.25 and repeat, since e * 7 modulo 5 goes 0, 2, 4, 1, 3.
  // These are exact in binary.
  for (std::size_t e = 0; e < n; ++e) s.values.push_back(c.weighted ? 0.5 + 0.25 * static_cast<double>((e * 7) % 5) : 1.0);
  const double sh = c.shape;
  for (int32_t j = 0; j < c.nv; ++j) {
    for (int32_t i = 0; i < c.nu; ++i) {
      s.values.push_back(i + 0.1 * wave(j + sh));
      s.values.push_back(j + 0.1 * wave(i + sh + 1.5707963267948966));
      s.values.push_back(c.height * wave(0.6 * i + 0.1 * sh) * wave(0.45 * j + 1.5707963267948966) + 0.05 * sh);
    }
  }
  z.nw = static_cast<int32_t>(4 * n);
  z.u0 = uk.front(), z.u1 = uk.back(), z.v0 = vk.front(), z.v1 = vk.back();
  // The spans point into s.values, so they are taken only after its last push_back, which could
  // have moved the buffer. For 20 x 20 bicubic points they cover 48 knots and then 1600 net
  // values.
  s.data = {z.ou, z.ov, z.nu, z.nv, z.prop3, z.u0, z.u1, z.v0, z.v1,
            std::span<const double>(s.values.data(), static_cast<std::size_t>(z.nk)),
            std::span<const double>(s.values.data() + z.nk, static_cast<std::size_t>(z.nw))};
  return s;
}

// FNV-1a over the counts, the parameters and the point coordinates.
uint64_t grid_hash(const bspline_point_grid& g) {
  uint64_t h = 1469598103934665603ULL;
  const auto add = [&h](uint64_t word) {
    for (int b = 0; b < 8; ++b) {
      h ^= (word >> (8 * b)) & 0xFF;
      h *= 1099511628211ULL;
    }
  };
  // The counts go in first, so a value moving from the end of u to the start of v changes the hash
  // although the run of values stays the same.
  add(g.u.size()), add(g.v.size()), add(g.points.size());
  // Bit patterns are hashed, not values: a difference in the last bit shows, and so does 0.0
  // against -0.0, which compare equal.
  for (const double t : g.u) add(std::bit_cast<uint64_t>(t));
  for (const double t : g.v) add(std::bit_cast<uint64_t>(t));
  for (const auto& p : g.points) {
    for (const double c : p) add(std::bit_cast<uint64_t>(c));
  }
  return h;
}

struct grid_case {
  const char* name;
  surface_recipe recipe;
  double ua, ub, va, vb;  // the range; ua < 0: the surface's own
  int32_t start;
  bspline_grid_limits limits;
  bool offset = false;
  std::size_t nu, nv;  // the expected grid
  uint64_t hash;
  int64_t grid_points;  // the limits after the build
  int32_t grid_lines;
};

TEST(NurbsGridIdentity, GridsAreThoseOfTheFirstBuild) {
  surface_recipe bench0, bench57, bench199, rational, broken, linear_quadratic;
  // Shapes count from 0 and the case names from 1, so shape 57 is reported as 58.
  bench57.nu = bench57.nv = 8, bench57.shape = 57, bench57.height = 0.2;
  bench199.nu = bench199.nv = 7, bench199.shape = 199, bench199.height = 0.2;
  rational.nu = 6, rational.nv = 5, rational.prop3 = 0, rational.weighted = true, rational.shape = 3;
  rational.height = 0.2;
  broken.nu = 9, broken.nv = 7, broken.shape = 11, broken.height = 0.2;
  broken.u_knots = {0, 0, 0, 0, 0.2, 0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1};  // a full-multiplicity knot
  broken.v_knots = {0, 0, 0, 0, 0.3, 0.3, 0.6, 1, 1, 1, 1};
  linear_quadratic.ou = 2, linear_quadratic.ov = 3, linear_quadratic.nu = 2, linear_quadratic.nv = 6;
  linear_quadratic.shape = 5, linear_quadratic.height = 0.2;
  const bspline_grid_limits plain;
  bspline_grid_limits tight;
  // Far below the 130 x 131 lines this surface needs. The case expects the hash of the plain
  // limits and the limits themselves raised, to 87508 and 303: a tight limit must not coarsen the
  // grid.
  tight.grid_points = 300, tight.grid_lines = 12;
  const std::vector<grid_case> cases{
      {"bench surface 1", bench0, -1, -1, -1, -1, 3, plain, false, 249, 208, 0x25618604ae3a5268ULL, 270000, 1000},
      {"bench shape 58, 8 x 8", bench57, -1, -1, -1, -1, 3, plain, false, 131, 127, 0x714202dea9b50776ULL, 80000, 1000},
      {"bench shape 200, 7 x 7", bench199, -1, -1, -1, -1, 3, plain, false, 130, 131, 0xc0dda4a0e29e1665ULL, 80000, 1000},
      {"rational 6 x 5", rational, -1, -1, -1, -1, 3, plain, false, 238, 156, 0x510609ee3f311ca6ULL, 180000, 1000},
      {"full-multiplicity knots", broken, -1, -1, -1, -1, 3, plain, false, 93, 86, 0xa123072c56ee04dbULL, 80000, 1000},
      {"trimmed box, start 7", bench57, 0.13, 0.71, 0.05, 0.9, 7, plain, false, 56, 104, 0x4737ef8197c13eccULL, 80000, 1000},
      {"linear by quadratic", linear_quadratic, -1, -1, -1, -1, 3, plain, false, 3, 89, 0x6d3439384bc538a8ULL, 80000, 1000},
      {"limits grown", bench199, -1, -1, -1, -1, 3, tight, false, 130, 131, 0xc0dda4a0e29e1665ULL, 87508, 303},
      {"offset", rational, -1, -1, -1, -1, 3, plain, true, 238, 155, 0x94b1064452b9997bULL, 180000, 1000},
  };
  testing::iges_table_fixture f;
  // The tables are empty, as the surfaces are handed over already loaded. The context holds
  // pointers into f, which has to outlive it.
  const iges_evaluation_context ctx = f.context();
  for (const grid_case& c : cases) {
    SCOPED_TRACE(c.name);
    loaded_nurbs_surface s = make_surface(c.recipe);
    if (c.offset) {
      s.is_offset = true;
      s.offset = {0.25, {0, 0, 1}, 0.5, 0.5, 1};
      // An offset point needs the surface normal and so the derivative nets, which have to be
      // built from s.data before the grid is evaluated.
      build_nurbs_derivative_nets(s.data, s.nets);
    }
    const bool own = c.ua < 0;
    // A copy, because the build writes its raised limits back and the case must stay as given.
    bspline_grid_limits limits = c.limits;
    bspline_point_grid g;
    ASSERT_TRUE(evaluate_loaded_nurbs_grid(ctx, s, own ? s.sizes.u0 : c.ua, own ? s.sizes.u1 : c.ub,
                                           own ? s.sizes.v0 : c.va, own ? s.sizes.v1 : c.vb, c.start, limits, g));
    EXPECT_EQ(g.u.size(), c.nu);
    EXPECT_EQ(g.v.size(), c.nv);
    EXPECT_EQ(grid_hash(g), c.hash);
    EXPECT_EQ(limits.grid_points, c.grid_points);
    EXPECT_EQ(limits.grid_lines, c.grid_lines);
  }
}

// The grid follows the surface's geometry, not its parameters: knots that
// run from 0 to 512, as CAD programs write them, give the grid of knots from
// 0 to 1 with every parameter scaled and every point the same.
TEST(NurbsGridIdentity, KnotRangeDoesNotSizeTheGrid) {
  surface_recipe unit, wide;
  unit.prop3 = wide.prop3 = 0, unit.weighted = wide.weighted = true;
  wide.u_knots = clamped_knots(wide.nu, wide.ou), wide.v_knots = clamped_knots(wide.nv, wide.ov);
  // 512 is a power of two, so the scaling changes only exponents and loses no bit. That lets the
  // comparisons below ask for exact equality; a factor such as 500 would round the knots.
  for (double& k : wide.u_knots) k *= 512;
  for (double& k : wide.v_knots) k *= 512;
  testing::iges_table_fixture f;
  const iges_evaluation_context ctx = f.context();
  bspline_point_grid grids[2];
  for (int k = 0; k < 2; ++k) {
    loaded_nurbs_surface s = make_surface(k == 0 ? unit : wide);
    bspline_grid_limits limits;
    ASSERT_TRUE(evaluate_loaded_nurbs_grid(ctx, s, s.sizes.u0, s.sizes.u1, s.sizes.v0, s.sizes.v1, 3, limits, grids[k]));
  }
  ASSERT_EQ(grids[1].u.size(), grids[0].u.size());
  ASSERT_EQ(grids[1].v.size(), grids[0].v.size());
  for (std::size_t i = 0; i < grids[0].u.size(); ++i) EXPECT_EQ(grids[1].u[i], 512 * grids[0].u[i]);
  for (std::size_t i = 0; i < grids[0].v.size(); ++i) EXPECT_EQ(grids[1].v[i], 512 * grids[0].v[i]);
  EXPECT_EQ(grids[1].points, grids[0].points);
}

// The same surfaces without an evaluator of their own: the generic path.
TEST(NurbsGridIdentity, PlainBsplineGridsAreThoseOfTheFirstBuild) {
  surface_recipe bench, rational;
  bench.nu = bench.nv = 8, bench.shape = 57, bench.height = 0.2;
  rational.nu = 6, rational.nv = 5, rational.prop3 = 0, rational.weighted = true, rational.shape = 3;
  rational.height = 0.2;
  // The recipes and line counts are those of two cases of the first test, but the hashes differ:
  // the two paths agree on the grid's size, not on each bit.
  const struct {
    const char* name;
    surface_recipe recipe;
    std::size_t nu, nv;
    uint64_t hash;
  } cases[] = {{"bench shape 58, 8 x 8", bench, 131, 127, 0xce60b53cf59f9effULL},
                 {"rational 6 x 5", rational, 238, 156, 0x83d767d4c27c8687ULL}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const loaded_nurbs_surface l = make_surface(c.recipe);
    bspline_surface b;
    b.ord1 = l.sizes.ou, b.ord2 = l.sizes.ov, b.m1 = l.sizes.nu, b.m2 = l.sizes.nv;
    b.knots.assign(l.data.knots.begin(), l.data.knots.end());
    b.polynomial = !l.data.is_rational();
    const std::size_t n = static_cast<std::size_t>(b.m1) * static_cast<std::size_t>(b.m2);
    // The net holds n weights and then 3 n coordinates. bspline_surface keeps them apart, so point
    // e is read from n + 3 * e on.
    b.weights.assign(l.data.net.begin(), l.data.net.begin() + static_cast<std::ptrdiff_t>(n));
    for (std::size_t e = 0; e < n; ++e) b.points.push_back({l.data.net[n + 3 * e], l.data.net[n + 3 * e + 1], l.data.net[n + 3 * e + 2]});
    bspline_grid_limits limits;
    limits.grid_points = 1'000'000;
    bspline_point_grid g;
    ASSERT_EQ(evaluate_nurbs_surface_grid(b, 2.5e-5f, 3, 3, limits, g), bspline_grid_status::done);
    EXPECT_EQ(g.u.size(), c.nu);
    EXPECT_EQ(g.v.size(), c.nv);
    EXPECT_EQ(grid_hash(g), c.hash);
  }
}

}  // namespace
}  // namespace hf::geometry
