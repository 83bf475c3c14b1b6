// Boundary points on trimming curves: on a tilted circle every point lies on
// the curve (not on the dense polyline's chords), no segment is longer than
// the size and no turn exceeds the limit; corners and pieces are kept; a
// closing segment stays straight; too fine a spacing is refused.
#include "geometry/trimmed/boundary_point_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace hf::geometry::trimmed {
namespace {

constexpr double pi = std::numbers::pi;

// The model point of (u, v): a plane tilted about two axes and moved off
// the origin, so no coordinate of a segment vanishes.
point3d tilted(double u, double v) {
  return {100 + 0.8 * u - 0.36 * v, -40 + 0.6 * u + 0.48 * v, 7 + 0.8 * v};
}

double length(const point3d& a, const point3d& b) {
  return std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
}

// A curve in (u, v) and its dense polyline: n + 1 samples at s = k / n,
// members starting at the given samples (from 0), closed.
struct test_curve {
  std::function<std::array<double, 2>(double)> uv;
  boundary_curve curve() const {
    return {[f = uv](double s, double& u, double& v, point3d& p) {
              const std::array<double, 2> q = f(s);
              u = q[0], v = q[1], p = tilted(u, v);
              return true;
            },
            [](double u, double v) { return tilted(u, v); }};
  }
  trim_loop_samples dense(int n, const std::vector<int>& members) const {
    trim_loop_samples d;
    for (int k = 0; k <= n; ++k) {
      const double s = static_cast<double>(k) / n;
      const std::array<double, 2> q = uv(s);
      const point3d p = tilted(q[0], q[1]);
      d.s.push_back(s), d.u.push_back(q[0]), d.v.push_back(q[1]);
      d.x.push_back(p[0]), d.y.push_back(p[1]), d.z.push_back(p[2]);
    }
    for (const int m : members) d.member_starts.push_back(m + 1);
    d.member_starts.push_back(n + 1);
    return d;
  }
};

// A circle of radius r about (3, 2) in (u, v), radius r in the model too;
// warp > 0 crowds its parameter (still increasing) into two places.
test_curve circle(double r, double warp = 0) {
  return {[r, warp](double s) {
    const double a = 2 * pi * (s + warp * std::sin(4 * pi * s));
    return std::array<double, 2>{3 + r * std::cos(a), 2 + r * std::sin(a)};
  }};
}

point3d at(const trim_loop_samples& t, std::size_t i) { return {t.x[i], t.y[i], t.z[i]}; }

double largest_turn(const trim_loop_samples& t) {
  double most = 0;
  const std::size_t m = t.u.size();
  for (std::size_t i = 0; i + 1 < m; ++i) {
    most = std::max(most, turn_angle(at(t, i == 0 ? m - 2 : i - 1), at(t, i), at(t, i + 1)));
  }
  return most;
}

double longest_segment(const trim_loop_samples& t) {
  double most = 0;
  for (std::size_t i = 0; i + 1 < t.u.size(); ++i) most = std::max(most, length(at(t, i), at(t, i + 1)));
  return most;
}

TEST(BoundaryPointPlacement, PointsLieOnTheCurveWithinTheSizeAndTheTurnLimit) {
  struct row {
    const char* what;
    int dense;               // samples of the dense polyline
    double size, max_turn;   // radius 10
    int points;              // segments expected (0: not counted)
    double warp = 0;
  };
  const row rows[] = {
      {"the size decides", 24, 1.0, 30 * pi / 180, 63},   // 2 pi 10 / 1 = 62.8
      {"the turn decides", 24, 20.0, 10 * pi / 180, 36},  // 360 / 10
      {"no limit", 24, 5.0, 0.0, 13},                     // 62.8 / 5 = 12.6
      // Even steps in s between the few dense points crowd where the
      // parameter is slow: the turns left too sharp get halved segments.
      {"a coarse polyline over an uneven parameter", 8, 40.0, 50 * pi / 180, 0, 0.07},
  };
  for (const row& w : rows) {
    SCOPED_TRACE(w.what);
    const test_curve c = circle(10, w.warp);
    trim_loop_samples out;
    const boundary_placement_result r = place_boundary_points(c.dense(w.dense, {0}), {w.size, w.max_turn}, c.curve(), out);
    ASSERT_EQ(r.status, boundary_placement_status::placed);
    EXPECT_EQ(r.turns_over_limit, 0);
    if (w.points > 0) {
      ASSERT_EQ(out.u.size(), static_cast<std::size_t>(w.points) + 1);
    }
    EXPECT_EQ(out.u.front(), out.u.back());
    EXPECT_EQ(out.v.front(), out.v.back());
    for (std::size_t i = 0; i < out.u.size(); ++i) {
      EXPECT_NEAR(std::hypot(out.u[i] - 3, out.v[i] - 2), 10.0, 1e-9) << i;
      const point3d p = tilted(out.u[i], out.v[i]);
      EXPECT_EQ(at(out, i), p) << i;
    }
    EXPECT_LE(longest_segment(out), w.size * (1 + 1e-3));
    if (w.max_turn > 0) {
      EXPECT_LE(largest_turn(out), w.max_turn * (1 + 1e-6));
    }
    EXPECT_EQ(out.member_starts, (std::vector<int32_t>{1, static_cast<int32_t>(out.u.size())}));
  }
}

// A square of side 4 traced as one piece (corners inside it) and as four
// pieces: the corners stay, the sides get even steps, the pieces their ends.
TEST(BoundaryPointPlacement, CornersAndPiecesKeepTheirPoints) {
  const test_curve square{[](double s) {
    const double q = 4 * std::clamp(s, 0.0, 1.0);
    const int side = std::min(3, static_cast<int>(q));
    const double t = 4 * (q - side);
    const std::array<std::array<double, 2>, 4> from{{{0, 0}, {4, 0}, {4, 4}, {0, 4}}};
    const std::array<std::array<double, 2>, 4> step{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
    return std::array<double, 2>{from[side][0] + t * step[side][0], from[side][1] + t * step[side][1]};
  }};
  struct row {
    const char* what;
    std::vector<int> members;
    std::vector<int32_t> starts;
  };
  const row rows[] = {
      {"one piece", {0}, {1, 13}},
      {"four pieces", {0, 4, 8, 12}, {1, 4, 7, 10, 13}},
  };
  for (const row& w : rows) {
    SCOPED_TRACE(w.what);
    trim_loop_samples out;
    const boundary_placement_result r =
        place_boundary_points(square.dense(16, w.members), {1.5, 30 * pi / 180}, square.curve(), out);
    ASSERT_EQ(r.status, boundary_placement_status::placed);
    ASSERT_EQ(out.u.size(), 13u);  // three steps of 4/3 a side
    for (std::size_t i = 0; i < out.u.size(); ++i) {
      const std::array<double, 2> e = square.uv(static_cast<double>(i) / 12.0);
      EXPECT_NEAR(out.u[i], e[0], 1e-12) << i;
      EXPECT_NEAR(out.v[i], e[1], 1e-12) << i;
    }
    EXPECT_EQ(out.member_starts, w.starts);
    EXPECT_EQ(r.turns_over_limit, 0);  // the corners turn 90 degrees, as they must
  }
}

// An open arc closed by the builder's repeated first point (s back to 0):
// the closing segment is straight in (u, v), evaluated on the surface.
TEST(BoundaryPointPlacement, AClosingSegmentStaysStraight) {
  const test_curve half{[](double s) { return std::array<double, 2>{10 * std::cos(pi * s), 10 * std::sin(pi * s)}; }};
  trim_loop_samples dense = half.dense(32, {0});
  dense.s.push_back(0), dense.u.push_back(dense.u[0]), dense.v.push_back(dense.v[0]);
  dense.x.push_back(dense.x[0]), dense.y.push_back(dense.y[0]), dense.z.push_back(dense.z[0]);
  dense.member_starts.back() = 34;
  trim_loop_samples out;
  ASSERT_EQ(place_boundary_points(dense, {2.0, 0.5}, half.curve(), out).status, boundary_placement_status::placed);
  int on_chord = 0;
  for (std::size_t i = 0; i < out.u.size(); ++i) {
    const double r = std::hypot(out.u[i], out.v[i]);
    if (std::fabs(out.v[i]) < 1e-12) {
      ++on_chord;
    } else {
      EXPECT_NEAR(r, 10.0, 1e-9) << i;
    }
  }
  EXPECT_EQ(on_chord, 11 + 1);  // the diameter of 20 in ten steps, and the closing copy
}

TEST(BoundaryPointPlacement, RefusesWhatItCannotPlace) {
  const test_curve c = circle(10);
  trim_loop_samples out;
  const boundary_placement_result fine = place_boundary_points(c.dense(24, {0}), {1.0e-4, 0.5}, c.curve(), out);
  EXPECT_EQ(fine.status, boundary_placement_status::too_many_points);
  EXPECT_GT(fine.points_needed, max_boundary_points_per_loop);
  EXPECT_FALSE(fine.points_needed_is_bound);  // its steps are counted exactly
  EXPECT_TRUE(out.u.empty());
  // A circumference of 63 at 1e-12 a step: more steps than are counted.
  const boundary_placement_result finest = place_boundary_points(c.dense(24, {0}), {1.0e-12, 0.5}, c.curve(), out);
  EXPECT_EQ(finest.status, boundary_placement_status::too_many_points);
  EXPECT_TRUE(finest.points_needed_is_bound);

  boundary_curve broken = c.curve();
  broken.at_parameter = [](double, double&, double&, point3d&) { return false; };
  EXPECT_EQ(place_boundary_points(c.dense(24, {0}), {1.0, 0.5}, broken, out).status,
            boundary_placement_status::not_evaluated);
  trim_loop_samples no_model = c.dense(24, {0});
  no_model.x.clear();
  EXPECT_EQ(place_boundary_points(no_model, {1.0, 0.5}, c.curve(), out).status,
            boundary_placement_status::not_evaluated);
}

}  // namespace
}  // namespace hf::geometry::trimmed
