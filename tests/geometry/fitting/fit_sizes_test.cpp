// Record and work sizes of the fits.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "geometry/fitting/fit_sizes.h"
#include "fit_record_fixtures.h"

namespace hf::geometry {
namespace {

// Checks the word counts of fit records and work arrays against totals written out by hand. The
// surface cases share one small record, while the curve and grid cases pass plain counts.
std::vector<int32_t> bicubic_eight_knot_words() {
  // Eight knots of degree 3 give 8 - 3 - 1 = 4 net points a direction, so the record takes 4 + 8 +
  // 8 + 3 * 4 * 4 = 68 words.
  const std::vector<float> t = {0, 0, 0, 0, 1, 1, 1, 1};
  return fit_fixtures::make_record(t, t, 3, 3);
}

TEST(FitSizes, SurfaceRecordSizes) {
  const std::vector<int32_t> words = bicubic_eight_knot_words();
  const const_fit_surface_record r{words};
  EXPECT_EQ(count_fit_work_words(r), 68);
  EXPECT_EQ(boundary_sample_block_words(r), 18 + 18 + 35002);
  EXPECT_EQ(interior_net_work_words(r), 57);
  EXPECT_EQ(free_direction_words(r, 3), 12);
  EXPECT_EQ(first_derivative_fairing_work_words(r, 4), 113);
  int32_t p = 0, q = 0;
  // p and q go in and out: zeros come back as the defaults 80000 and 1000, while 10 and 2 below
  // are used as given, at 3 words per p and 6 per q.
  EXPECT_EQ(surface_grid_eval_words(r, p, q), 64 + 28 + 240000 + 6000);
  EXPECT_EQ(p, 80000);
  EXPECT_EQ(q, 1000);
  p = 10;
  q = 2;
  EXPECT_EQ(surface_grid_eval_words(r, p, q), 64 + 28 + 30 + 12);
  EXPECT_EQ(p, 10);
}

TEST(FitSizes, BoundaryCurveSizes) {
  const std::array<int32_t, 4> eights = {8, 8, 8, 8};
  EXPECT_EQ(boundary_curves_words(eights, 3), 84);
  EXPECT_EQ(merged_surface_words(std::array<int32_t, 4>{8, 9, 10, 11}, 3), 170);
  const std::array<int32_t, 4> forties = {40, 40, 40, 40};
  // A wins, then D (a long chain), then C (one long curve).
  EXPECT_EQ(boundary_fit_work_words(std::array<int32_t, 4>{100, 7, 250, 3}, forties, 3), 587 + 40749);
  EXPECT_EQ(boundary_fit_work_words(std::array<int32_t, 4>{20000, 7, 250, 3}, forties, 3), 587 + 60000);
  EXPECT_EQ(boundary_fit_work_words(std::array<int32_t, 4>{1, 1, 1, 1}, std::array<int32_t, 4>{4, 4, 4, 100}, 3),
            395 + 28974);
}

TEST(FitSizes, CurveFitWorkHasItsClosedForm) {
  for (const int32_t M : {8, 12, 40})
    for (const int32_t k : {1, 2, 3}) {
      const int64_t e = M - k - 2;
      // For M = 8 and k = 3, e is 3 and the total is 27 + 21 + 5 + 12 = 65.
      EXPECT_EQ(curve_fit_work_words(M + 1, M - k), 3 * e * e + 7 * e + (M - k) + 2 * k * (M - 2 * k)) << M << " " << k;
    }
}

TEST(FitSizes, GridSizes) {
  EXPECT_EQ(fit_point_grid_words(200, 200), 5 * 200 * 200 + 428);
  // Fractional sizes round to nearest: cutting 199.6 down to 199 would give a smaller total.
  EXPECT_EQ(fit_point_grid_words(199.6f, 200.4f), 5 * 200 * 200 + 428);
  EXPECT_EQ(boundary_samples_words(10, 20), 212);
  EXPECT_EQ(boundary_grid_work_words(200, 200), 5 * 200 * 200 + 1228);
}

}  // namespace
}  // namespace hf::geometry
