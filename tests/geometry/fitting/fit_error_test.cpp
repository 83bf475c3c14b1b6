// Fit error evaluation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/fitting/fit_error.h"
#include "fit_record_fixtures.h"

namespace hf::geometry {
namespace {

// A piecewise constant surface (degree 0 both ways): the surface point of a
// parameter is exactly the control point of its span, so the distances are
// known exactly. Spans u: [0, .2) [.2, .7) [.7, 1]; v: [-1, .5) [.5, 2].
std::vector<int32_t> step_surface_words() { return fit_fixtures::make_record({0, 0.2f, 0.7f, 1}, {-1, 0.5f, 2}, 0, 0); }

// Points at the control points of spans (i, j), raised off them by lift.
struct fit_error_points {
  std::vector<float> parameters, points;
  void add(const_fit_surface_record r, float u, float v, int32_t i, int32_t j, float lift) {
    parameters.insert(parameters.end(), {u, v});
    points.insert(points.end(), {r.point(1, i, j), r.point(2, i, j), r.point(3, i, j) + lift});
  }
  int32_t count() const { return int32_t(parameters.size() / 2); }
};

std::vector<float> fit_error_work(const_fit_surface_record r) {
  return std::vector<float>(static_cast<size_t>(fit_error_work_words(r)));
}

TEST(FitError, NoPoints) {
  const std::vector<int32_t> words = step_surface_words();
  const const_fit_surface_record r{words};
  std::vector<float> work = fit_error_work(r);
  fit_error_report report{1, 2, 3, 4, 'j'};
  ASSERT_TRUE(evaluate_fit_error(r, {}, {}, 0, work, report));
  EXPECT_EQ(report.rms_all, 0);
  EXPECT_EQ(report.rms_i, 0);
  EXPECT_EQ(report.rms_j, 0);
  EXPECT_EQ(report.knot, 0);
  EXPECT_EQ(report.direction, 'i');
}

TEST(FitError, PointsOnTheSurface) {
  const std::vector<int32_t> words = step_surface_words();
  const const_fit_surface_record r{words};
  fit_error_points f;
  f.add(r, 0.1f, 0.0f, 1, 1, 0);
  f.add(r, 0.9f, 1.5f, 3, 2, 0);
  f.add(r, 0.3f, 0.6f, 2, 2, 0);
  std::vector<float> work = fit_error_work(r);
  fit_error_report report;
  ASSERT_TRUE(evaluate_fit_error(r, f.parameters, f.points, f.count(), work, report));
  EXPECT_EQ(report.rms_all, 0);
  EXPECT_EQ(report.rms_i, 0);
  EXPECT_EQ(report.rms_j, 0);
  EXPECT_EQ(report.knot, 0);
  EXPECT_EQ(report.direction, 'j');
}

TEST(FitError, WorstColumnAndRow) {
  const std::vector<int32_t> words = step_surface_words();
  const const_fit_surface_record r{words};
  fit_error_points f;
  // Column 2 (u in [.2, .7)) holds errors 0.04 and 0.09 in rows 1 and 2;
  // row 2 holds 0.09 and 0.01 (column 3). Points outside the knot range
  // count in the first or last span: u = 1.4 lies in column 3.
  f.add(r, 0.25f, -0.5f, 2, 1, 0.2f);
  f.add(r, 0.6f, 1.0f, 2, 2, 0.3f);
  f.add(r, 1.4f, 0.9f, 3, 2, 0.1f);
  f.add(r, 0.1f, 0.0f, 1, 1, 0.0f);
  std::vector<float> work = fit_error_work(r);
  fit_error_report report;
  ASSERT_TRUE(evaluate_fit_error(r, f.parameters, f.points, f.count(), work, report));
  EXPECT_EQ(report.direction, 'i');
  EXPECT_NEAR(report.knot, (0.04 * 0.25 + 0.09 * 0.6) / 0.13, 1e-6);
  EXPECT_NEAR(report.rms_i, std::sqrt(0.13 / 2), 1e-6);
  EXPECT_NEAR(report.rms_j, std::sqrt(0.10 / 2), 1e-6);  // row 2: two points
  EXPECT_NEAR(report.rms_all, std::sqrt(0.14 / 4), 1e-6);
  // Without the column's first point, row 2 (0.10) beats column 2 (0.09).
  fit_error_points g;
  g.add(r, 0.6f, 1.0f, 2, 2, 0.3f);
  g.add(r, 1.4f, 0.9f, 3, 2, 0.1f);
  ASSERT_TRUE(evaluate_fit_error(r, g.parameters, g.points, g.count(), work, report));
  EXPECT_EQ(report.direction, 'j');
  EXPECT_NEAR(report.knot, (0.09 * 1.0 + 0.01 * 0.9) / 0.10, 1e-6);
}

TEST(FitError, OneSpanEachWayTiesToDirectionTwo) {
  // A skewed bilinear patch of one span: column and row sums are equal.
  std::vector<int32_t> words = fit_fixtures::make_record({0, 0, 1, 1}, {0, 0, 1, 1}, 1, 1);
  const const_fit_surface_record r{words};
  std::vector<float> parameters, points;
  double sum = 0, weighted_v = 0;
  for (int p = 0; p < 5; ++p) {
    const float u = 0.15f + 0.17f * float(p), v = 0.9f - 0.2f * float(p);
    const auto s = fit_fixtures::surface_point(r, u, v);
    const float lift = 0.05f * float(p + 1);
    parameters.insert(parameters.end(), {u, v});
    points.insert(points.end(), {float(s[0]), float(s[1]), float(s[2]) + lift});
    sum += double(lift) * lift;
    weighted_v += double(lift) * lift * v;
  }
  std::vector<float> work = fit_error_work(r);
  fit_error_report report;
  ASSERT_TRUE(evaluate_fit_error(r, parameters, points, 5, work, report));
  EXPECT_EQ(report.direction, 'j');
  EXPECT_NEAR(report.knot, weighted_v / sum, 1e-5);
  EXPECT_FLOAT_EQ(report.rms_i, report.rms_j);
  EXPECT_NEAR(report.rms_all, std::sqrt(sum / 5), 1e-5);
}

TEST(FitError, ShortWorkIsRefused) {
  const std::vector<int32_t> words = step_surface_words();
  const const_fit_surface_record r{words};
  std::vector<float> work(static_cast<size_t>(fit_error_work_words(r) - 2));
  const std::vector<float> parameters = {0.5f, 0.5f}, points = {0, 0, 0};
  fit_error_report report{1, 1, 1, 1, 'j'};
  EXPECT_FALSE(evaluate_fit_error(r, parameters, points, 1, work, report));
  EXPECT_EQ(report.rms_all, 1);
  std::vector<float> enough = fit_error_work(r);
  EXPECT_FALSE(evaluate_fit_error(r, parameters, points, 2, enough, report));  // two points, one given
}

}  // namespace
}  // namespace hf::geometry
