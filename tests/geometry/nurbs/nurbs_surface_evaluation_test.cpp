// NURBS surface evaluation: spans, basis, points at the rectangle's edges,
// weights, derivative nets and offsets.
#include "geometry/nurbs/nurbs_surface_evaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace hf::geometry {
namespace {

// A clamped biquadratic surface of 3 x 3 control points z = x y over
// [0, 2] x [0, 2], weights w.
struct sample_surface {
  std::vector<double> knots{0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1};
  std::vector<double> net;
  nurbs_surface_data data;
  // The net takes nine weights first, from the list if one is given and otherwise all w, then the
  // points with u running fastest. data is set last, once knots and net have their final contents,
  // since it refers to them.
  explicit sample_surface(double w = 1.0, int32_t prop3 = 1, std::vector<double> weights = {}) {
    for (int i = 0; i < 9; ++i) net.push_back(weights.empty() ? w : weights[static_cast<std::size_t>(i)]);
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) {
        net.push_back(i);
        net.push_back(j);
        // Both parameters run from 0 to 1, and with equal weights x = 2 u and y = 2 v, so this
        // makes z = u v: 1 at the far corner and 0.25 in the middle.
        net.push_back(i * j * 0.25);
      }
    }
    data = {3, 3, 3, 3, prop3, 0, 1, 0, 1, knots, net};
  }
  std::array<double, 3> at(double u, double v) const {
    double x = 0, y = 0, z = 0;
    load_nurbs_object(data, std::span<const double>(&u, 1), std::span<const double>(&v, 1), {&x, 1}, {&y, 1},
                      {&z, 1});
    return {x, y, z};
  }
};

TEST(NurbsSurfaceEvaluation, KnotSpanSearchKeepsInsideItsRange) {
  const std::vector<double> k{0, 0, 0, 0.5, 1, 1, 1};
  EXPECT_EQ(knot_span_search(k, 1, 5, 0.0), 3);   // the last of the equal knots
  EXPECT_EQ(knot_span_search(k, 1, 5, 0.7), 4);
  EXPECT_EQ(knot_span_search(k, 1, 5, 1.0), 4);   // at knot(hi): hi - 1
  EXPECT_EQ(knot_span_search(k, 1, 5, -1.0), 1);  // below knot(lo): lo
  EXPECT_EQ(sample_span(k, 4, 1.0, 1.0, 1), 4);   // far edge: span nu
}

TEST(NurbsSurfaceEvaluation, BasisSumsToOne) {
  const std::vector<double> k{0, 0, 0, 0.3, 0.6, 1, 1, 1};
  for (double t : {0.0, 0.1, 0.3, 0.45, 0.99}) {
    SCOPED_TRACE(t);
    std::vector<double> row(4, 0.0);
    bspline_basis(row, k, t, knot_span_search(k, 1, 6, t), 3);
    EXPECT_NEAR(row[0] + row[1] + row[2], 1.0, 1e-14);
  }
}

TEST(NurbsSurfaceEvaluation, ClampedEdgesGiveTheCornerControlPoints) {
  const sample_surface s;
  const auto far = s.at(1.0, 1.0);  // u = U1 = last knot of the u range
  EXPECT_DOUBLE_EQ(far[0], 2.0);
  EXPECT_DOUBLE_EQ(far[1], 2.0);
  EXPECT_DOUBLE_EQ(far[2], 1.0);
  const auto near = s.at(0.0, 0.0);
  EXPECT_DOUBLE_EQ(near[0], 0.0);
  const auto mid = s.at(0.5, 0.5);
  EXPECT_NEAR(mid[0], 1.0, 1e-14);
  EXPECT_NEAR(mid[2], 0.25, 1e-14);
}

TEST(NurbsSurfaceEvaluation, PolynomialSurfaceIgnoresEqualWeights) {
  const sample_surface one, two(2.0, 1), rational(2.0, 0);
  for (double u : {0.2, 0.7}) {
    const auto a = one.at(u, 0.4), b = two.at(u, 0.4), c = rational.at(u, 0.4);
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_DOUBLE_EQ(a[k], b[k]);
      EXPECT_NEAR(a[k], c[k], 1e-14);
    }
  }
}

TEST(NurbsSurfaceEvaluation, RowsOfBothOrdersAgreeWithSinglePoints) {
  const sample_surface s(1.0, 0, {1, 2, 1, 1, 3, 1, 1, 2, 1});
  const std::vector<double> u{0.0, 0.25, 0.5, 0.75, 1.0};
  const double v = 0.3;
  std::vector<double> x(5), y(5), z(5);
  load_nurbs_object(s.data, u, std::span<const double>(&v, 1), x, y, z);
  for (std::size_t j = 0; j < u.size(); ++j) {
    const auto p = s.at(u[j], v);
    EXPECT_NEAR(p[0], x[j], 1e-14);
    EXPECT_NEAR(p[2], z[j], 1e-14);
  }
}

TEST(NurbsSurfaceEvaluation, DerivativeNetsFollowTheKnotDifferences) {
  // nu = 3 with a zero interval under the third column, nv = 1.
  const std::vector<double> knots{0, 0, 1, 1, 2, 0, 1};
  const std::vector<double> w{1, 2, 4};
  const std::vector<double> p{0, 0, 0, 1, 0, 0, 3, 0, 0};
  // The nets start as 9 and 7 where a zero or a new value is expected, so the checks show that the
  // routine wrote them.
  std::vector<double> dux(3, 9), dvx(3, 9), duy(3), dvy(3), duz(3), dvz(3), duw(3, 7), dvw(3, 7);
  nurbs_derivative_control_points(knots, w, p, dux, dvx, duy, dvy, duz, dvz, duw, dvw, 2, 1, 3, 1, 0);
  // No control point comes before the first, so its entry is 0. With the numbers put in, the
  // second is (2 - 0) / (1 - 0) = 2, and its weight entry is (2 - 1) / (1 - 0) = 1.
  EXPECT_EQ(dux[0], 0.0);
  EXPECT_DOUBLE_EQ(dux[1], 2 * 1 - 1 * 0);  // (W P)(2) - (W P)(1) over knot(3) - knot(2)
  EXPECT_EQ(dux[2], 0.0);                   // knot(4) - knot(3) = 0
  EXPECT_DOUBLE_EQ(duw[1], 1.0);
  for (double d : dvx) EXPECT_EQ(d, 0.0);   // nv = 1: a single zero row
  // A polynomial surface leaves the weight nets as they were.
  std::fill(duw.begin(), duw.end(), 7.0);
  nurbs_derivative_control_points(knots, w, p, dux, dvx, duy, dvy, duz, dvz, duw, dvw, 2, 1, 3, 1, 1);
  EXPECT_EQ(duw[1], 7.0);
  EXPECT_DOUBLE_EQ(dux[1], 1 - 0);  // the weights count as 1
}

TEST(NurbsSurfaceEvaluation, PartialDerivativesMatchDifferences) {
  const sample_surface s(1.0, 0, {1, 2, 1, 1, 3, 1, 1, 2, 1});
  nurbs_derivative_nets nets;
  build_nurbs_derivative_nets(s.data, nets);
  std::array<double, 3> p{}, su{}, sv{};
  // Central differences err by the order of h squared, and rounding divided by 2 h adds some
  // 1e-10, so a tolerance of 1e-6 leaves room for both. The point and its neighbours lie inside
  // the single span; a step over an edge would spoil the comparison.
  const double u = 0.35, v = 0.6, h = 1e-6;
  nurbs_point_and_derivatives(s.data, nets, u, v, p, su, sv);
  const auto pu = s.at(u + h, v), mu = s.at(u - h, v), pv = s.at(u, v + h), mv = s.at(u, v - h);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(su[k], (pu[k] - mu[k]) / (2 * h), 1e-6);
    EXPECT_NEAR(sv[k], (pv[k] - mv[k]) / (2 * h), 1e-6);
  }
}

TEST(NurbsSurfaceEvaluation, OffsetFollowsTheIndicatorAndSkipsPoles) {
  // The plane z = 0 (x, y from 0 to 2); Su x Sv points along +z.
  std::vector<double> knots{0, 0, 1, 1, 0, 0, 1, 1};
  std::vector<double> net{1, 1, 1, 1, 0, 0, 0, 2, 0, 0, 0, 2, 0, 2, 2, 0};
  const nurbs_surface_data plane{2, 2, 2, 2, 1, 0, 1, 0, 1, knots, net};
  nurbs_derivative_nets nets;
  build_nurbs_derivative_nets(plane, nets);
  // The last field is the sign, 0 for not yet known. The evaluation settles it from the indicator
  // {0, 0, -1}: the normal is +z, so the sign becomes -1 and z = -1 * 0.5. It is written back into
  // off, which therefore cannot be const.
  nurbs_offset off{0.5, {0, 0, -1}, 0.5, 0.5, 0};
  const double u = 0.25, v = 0.75;
  double x = 0, y = 0, z = 0;
  load_nurbs_object(plane, std::span<const double>(&u, 1), std::span<const double>(&v, 1), {&x, 1}, {&y, 1},
                    {&z, 1}, &nets, &off);
  EXPECT_EQ(off.sign, -1);
  EXPECT_DOUBLE_EQ(z, -0.5);
  EXPECT_DOUBLE_EQ(x, 0.5);
  // A collapsed side (both points of v = 1 at one place) is not offset there.
  std::vector<double> cone{1, 1, 1, 1, 0, 0, 0, 2, 0, 0, 1, 1, 1, 1, 1, 1};
  const nurbs_surface_data tip{2, 2, 2, 2, 1, 0, 1, 0, 1, knots, cone};
  build_nurbs_derivative_nets(tip, nets);
  nurbs_offset up{1.0, {0, 0, 1}, 0.5, 0.5, 1};
  // At v = 1 the two control points coincide, so Su is zero and Su x Sv gives no direction. The
  // point must stay at (1, 1, 1) rather than move by the distance 1 or turn into a NaN.
  const double u1 = 0.5, v1 = 1.0;
  load_nurbs_object(tip, std::span<const double>(&u1, 1), std::span<const double>(&v1, 1), {&x, 1}, {&y, 1},
                    {&z, 1}, &nets, &up);
  EXPECT_DOUBLE_EQ(z, 1.0);
  EXPECT_DOUBLE_EQ(x, 1.0);
}

}  // namespace
}  // namespace hf::geometry

#include "geometry/nurbs/nurbs_object_table.h"
#include "run/units/unit_files.h"

namespace hf::geometry {
namespace {

// 600 knots and 10,000 net values: 2 records of the knot file (512 + 88)
// and 20 of the net file (19 full, then 272 values).
TEST(NurbsObjectTable, ScratchValuesComeBackInRecordsOf512) {
  run::unit_files units;
  ASSERT_EQ(units.open_scratch(82, run::unit_form::unformatted, run::unit_access::direct, 4096), run::io_ok);
  ASSERT_EQ(units.open_scratch(84, run::unit_form::unformatted, run::unit_access::direct, 4096), run::io_ok);
  // Writes count running values, base, base + 1 and so on, from record first on. The last record
  // carries only what is left. A failed ASSERT in here leaves the lambda, not the test.
  const auto write = [&](int32_t unit, int32_t first, int32_t count, double base) {
    std::vector<double> record(512);
    for (int32_t done = 0, r = first; done < count; ++r) {
      const int32_t take = std::min(512, count - done);
      for (int32_t i = 0; i < take; ++i) record[static_cast<std::size_t>(i)] = base + done + i;
      ASSERT_EQ(units.write_record(unit, r, std::as_bytes(std::span<const double>(record.data(), take))), run::io_ok);
      done += take;
    }
  };
  write(82, 3, 600, 0.0);
  write(84, 5, 10000, 1.0e6);
  std::vector<double> x;
  // The four numbers are the first and last records of the knots and of the net. Both runs land in
  // x one after the other, so x[600] is the first net value.
  ASSERT_TRUE(read_iges_scratch_doubles(units, x, 600, 10000, {3, 4, 5, 24}));
  ASSERT_EQ(x.size(), 10600u);
  EXPECT_EQ(x[599], 599.0);
  EXPECT_EQ(x[600], 1.0e6);
  EXPECT_EQ(x[10599], 1.0e6 + 9999);
  // A record that is not there fails the read instead of handing back stale values.
  EXPECT_FALSE(read_iges_scratch_doubles(units, x, 600, 10241, {3, 4, 5, 25}));
  run::unit_files closed;
  EXPECT_FALSE(read_iges_scratch_doubles(closed, x, 10, 0, {1, 1, 1, 0}));
}

// The point as four separate sums over the span's net entries (x, y, z, then
// the weights), each v outer and u inner: the grid points must equal it bit
// for bit, whatever order the evaluation shares its work in.
std::array<double, 3> point_by_separate_sums(const nurbs_surface_data& s, double u, double v) {
  const std::span<const double> vk = s.v_knots();
  const int32_t su = sample_span(s.knots, s.nu, u, s.u1, 1), sv = sample_span(vk, s.nv, v, s.v1, 1);
  std::vector<double> ru(static_cast<std::size_t>(s.ou + 1)), rv(static_cast<std::size_t>(s.ov + 1));
  bspline_basis(ru, s.knots, u, su, s.ou);
  bspline_basis(rv, vk, v, sv, s.ov);
  const std::size_t n = static_cast<std::size_t>(s.nu * s.nv);
  // Floating-point sums depend on their order, so the loops and the grouping (ru * rv) * q have to
  // stay as they are for the bit comparison to hold.
  const auto sum = [&](auto q) {
    double total = 0.0;
    for (int32_t jb = 1; jb <= s.ov; ++jb) {
      for (int32_t ia = 1; ia <= s.ou; ++ia) {
        // The last of the ou functions carries the span's own number: su = 4 and ou = 4 give i = 1
        // to 4. In the unclamped case u = 0 has span 1 and i = -2 to 1, so three of them have no
        // control point and are skipped.
        const int32_t i = su - s.ou + ia, j = sv - s.ov + jb;
        if (i < 1 || i > s.nu || j < 1 || j > s.nv) continue;
        const std::size_t e = static_cast<std::size_t>((j - 1) * s.nu + i - 1);
        total += ru[static_cast<std::size_t>(ia - 1)] * rv[static_cast<std::size_t>(jb - 1)] * q(e);
      }
    }
    return total;
  };
  const auto weight = [&](std::size_t e) { return s.is_rational() ? s.net[e] : 1.0; };
  std::array<double, 3> p{};
  for (std::size_t c = 0; c < 3; ++c) p[c] = sum([&](std::size_t e) { return weight(e) * s.net[n + 3 * e + c]; });
  if (!s.is_rational()) return p;
  const double w = sum(weight);
  // A zero weight sum leaves the plain sums instead of dividing by zero. It comes up at the start
  // of the unclamped knots, where the one function inside the net is still 0.
  if (w != 0.0) {
    for (double& c : p) c /= w;
  }
  return p;
}

TEST(NurbsSurfaceEvaluation, GridPointsEqualSeparateSumsBitForBit) {
  struct surface_case {
    const char* name;
    int32_t ou, ov, nu, nv, prop3;
    std::vector<double> knots;
  };
  const std::vector<surface_case> cases{
      {"bicubic polynomial", 4, 4, 6, 5, 1, {0, 0, 0, 0, 0.2, 0.55, 1, 1, 1, 1, 0, 0, 0, 0, 0.4, 1, 1, 1, 1}},
      {"bicubic rational", 4, 4, 6, 5, 0, {0, 0, 0, 0, 0.2, 0.55, 1, 1, 1, 1, 0, 0, 0, 0, 0.4, 1, 1, 1, 1}},
      {"linear by quartic rational, double knot", 2, 5, 4, 6, 0,
       {0, 0, 0.3, 0.3, 1, 1, 0, 0, 0, 0, 0, 0.5, 1, 1, 1, 1, 1}},
      {"unclamped bicubic rational", 4, 4, 6, 5, 0,
       {0, 0.1, 0.2, 0.3, 0.45, 0.6, 0.7, 0.8, 0.9, 1, 0, 0.1, 0.25, 0.4, 0.55, 0.7, 0.8, 0.9, 1}},
  };
  for (const surface_case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t n = static_cast<std::size_t>(c.nu * c.nv);
    std::vector<double> net;
    for (std::size_t e = 0; e < n; ++e) net.push_back(0.6 + 0.37 * static_cast<double>((e * 7) % 5));
    for (std::size_t e = 0; e < n; ++e) {
      const double i = static_cast<double>(e % static_cast<std::size_t>(c.nu));
      const double j = static_cast<double>(e / static_cast<std::size_t>(c.nu));
      net.insert(net.end(), {i + 0.1 * std::sin(j), j + 0.1 * std::cos(i), std::sin(0.6 * i) * std::cos(0.45 * j)});
    }
    const nurbs_surface_data s{c.ou, c.ov, c.nu, c.nv, c.prop3, 0, 1, 0, 1, c.knots, net};
    const std::vector<double> u{0.0, 0.13, 0.3, 0.41, 0.77, 1.0}, v{0.0, 0.05, 0.4, 0.62, 1.0};
    // A whole grid (rows of v basis shared), and single lines of u and of v.
    std::vector<double> x(u.size() * v.size()), y(x.size()), z(x.size());
    load_nurbs_object(s, u, v, x, y, z);
    for (std::size_t j = 0; j < u.size(); ++j) {
      for (std::size_t i = 0; i < v.size(); ++i) {
        const std::array<double, 3> want = point_by_separate_sums(s, u[j], v[i]);
        // v runs fastest in the output: u[2] with v[1] is at 2 * 5 + 1 = 11.
        const std::size_t at = j * v.size() + i;
        EXPECT_EQ(x[at], want[0]) << u[j] << " " << v[i];
        EXPECT_EQ(y[at], want[1]) << u[j] << " " << v[i];
        EXPECT_EQ(z[at], want[2]) << u[j] << " " << v[i];
      }
      std::vector<double> lx(v.size()), ly(v.size()), lz(v.size());
      load_nurbs_object(s, std::span<const double>(&u[j], 1), v, lx, ly, lz);
      for (std::size_t i = 0; i < v.size(); ++i) EXPECT_EQ(lz[i], point_by_separate_sums(s, u[j], v[i])[2]);
    }
    // Whole sets of lines, values beyond the range included: each line as
    // load_nurbs_object gives it alone.
    const std::vector<double> wide{-0.2, 0.0, 0.07, 0.3, 0.5, 0.93, 1.0, 1.25};
    const std::vector<double> lines{-0.1, 0.0, 0.41, 1.0, 1.1};
    nurbs_line_scratch scratch;
    for (const bool lines_at_u : {true, false}) {
      SCOPED_TRACE(lines_at_u ? "lines at u" : "lines at v");
      std::vector<std::array<double, 3>> out(lines.size() * wide.size());
      // out holds one line after another. scratch is kept between the two directions, so values
      // left from the lines at u must not show in the lines at v.
      load_nurbs_lines(s, lines, wide, lines_at_u, out, scratch);
      std::vector<double> lx(wide.size()), ly(wide.size()), lz(wide.size());
      for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::span<const double> one(&lines[k], 1);
        // The line's single value takes the u or the v place; with one value on that side, i
        // indexes the result in both directions. Both arms are made spans so that the conditional
        // has one type.
        load_nurbs_object(s, lines_at_u ? one : std::span<const double>(wide), lines_at_u ? std::span<const double>(wide) : one,
                          lx, ly, lz);
        for (std::size_t i = 0; i < wide.size(); ++i) {
          EXPECT_EQ(out[k * wide.size() + i], (std::array<double, 3>{lx[i], ly[i], lz[i]})) << lines[k] << " " << wide[i];
        }
      }
    }
  }
}

}  // namespace
}  // namespace hf::geometry
