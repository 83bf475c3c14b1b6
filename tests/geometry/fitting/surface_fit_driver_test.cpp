// The surface fit driver on point sets of a few patches: the pass structure,
// the restart from the boundary-fit surface, the tolerance rule, the bounded
// refinement and the accuracy on a sphere patch.
#include "geometry/fitting/surface_fit_driver.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <vector>

#include "geometry/fitting/boundary_fit_driver.h"
#include "geometry/fitting/fit_numerics.h"
#include "geometry/fitting/pick_buffer.h"
#include "geometry/fitting/point_set_record.h"
#include "run/work_space/work_space.h"
#include "flagged_point_set.h"

namespace hf::geometry {
namespace surface_fit_test {

using patch_point = fit_test::flagged_point;  // flag bits 1, 2, 4, 8: boundaries 1-4

// An n x n grid over |x|, |y| <= 0.5 with height h(x, y); boundary 1 at
// y = -0.5, 2 at x = 0.5, 3 at y = 0.5, 4 at x = -0.5. interior = false
// keeps only the boundary points.
std::vector<patch_point> patch_points(int n, const std::function<float(float, float)>& h, bool interior = true) {
  std::vector<patch_point> pts;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      // n must be at least 2, or the division is 0 / 0. The ends fall on -0.5 and 0.5; n = 6 gives
      // a spacing of 0.2.
      const float x = -0.5f + float(i) / float(n - 1), y = -0.5f + float(j) / float(n - 1);
      // A corner point carries the bits of both its boundaries: i = n - 1, j = 0 gives 1 | 2 = 3,
      // and i = j = 0 gives 1 | 8 = 9.
      const int flags = (j == 0 ? 1 : 0) | (i == n - 1 ? 2 : 0) | (j == n - 1 ? 4 : 0) | (i == 0 ? 8 : 0);
      // Without the interior, n = 7 leaves 24 of the 49 points.
      if (flags == 0 && !interior) continue;
      pts.push_back({x, y, h(x, y), flags});
    }
  return pts;
}

// The unit sphere about the origin. Over the patch x * x + y * y is at most 0.5, so the root stays
// real, with a lowest height of about 0.707 at the corners.
float sphere_height(float x, float y) { return std::sqrt(1.0f - x * x - y * y); }

struct SurfaceFit : ::testing::Test {
  run::work_space ws;
  pick_buffer picks;
  int32_t grid_capacity = 0;
  int beeps = 0;
  // Must stay below the members it is built from, as members are initialized in the order of
  // declaration. The fit reports its grid size back through grid_capacity.
  fit_context fc{ws, picks, 0.0f, grid_capacity, [this] { ++beeps; }, {}};

  // A fatal failure here keeps the test body from running, so no test starts on a work space that
  // was not allocated.
  void SetUp() override { ASSERT_TRUE(ws.allocate(8'000'000)); }

  void load(const std::vector<patch_point>& pts) { ASSERT_TRUE(fit_test::load_flagged_points(ws, pts)); }


  // Has to run after load and before fit, since the surface fit starts from what this leaves in
  // the tail. The tolerance is taken by value, so a change made by the fit does not reach the
  // test.
  void fit_boundaries(float tolerance) {
    int32_t status = -1;
    fit_boundary(fc, 3, tolerance, status);
    ASSERT_EQ(status, 0);
  }

  // The tolerance is a reference because the fit may replace it, as it does for zero. The status
  // starts at -1, so a returned 0 was set by the fit.
  int32_t fit(float& tolerance, surface_fit_notes& notes) {
    int32_t status = -1;
    fit_surface(fc, 1, 3, tolerance, status, &notes);
    return status;
  }

  // Returns a copy, so a state saved before a fit can be compared with the slot after it.
  std::vector<int32_t> slot() const {
    const auto w = ws.array(run::ws_slot::point_sets);
    return {w.begin(), w.end()};
  }
  // start counts words from the beginning of the slot, as the starts in fit_tail_layout do.
  std::vector<int32_t> words(int64_t start, int64_t count) const {
    const auto w = ws.array(run::ws_slot::point_sets);
    return {w.begin() + start, w.begin() + start + count};
  }
};

// The point of a record at (u, v).
std::array<float, 3> surface_point(const_fit_surface_record r, float u, float v) {
  // One basis row for each direction, as long as the net is in that direction; the point is the
  // sum of all control points weighted by the product of the two rows.
  std::vector<float> b1(static_cast<size_t>(r.m1())), b2(static_cast<size_t>(r.m2()));
  const std::vector<float> t1 = r.knot_vector(1), t2 = r.knot_vector(2);
  (void)bspline_basis_row(t1, {}, r.m1(), u, 1, b1);
  (void)bspline_basis_row(t2, {}, r.m2(), v, 1, b2);
  // Must start at zero, as the loops add to it.
  std::array<float, 3> p{};
  for (int32_t j = 1; j <= r.m2(); ++j)
    for (int32_t i = 1; i <= r.m1(); ++i)
      for (int c = 0; c < 3; ++c)
        p[static_cast<size_t>(c)] += b1[static_cast<size_t>(i - 1)] * b2[static_cast<size_t>(j - 1)] * r.point(c + 1, i, j);
  return p;
}

// A bicubic 4 x 4 net over the unit square, lifted by a skew.
std::vector<int32_t> skewed_net_record() {
  // The header holds both knot counts and both degrees: 8 knots of degree 3 give 8 - 3 - 1 = 4
  // points in a direction. With 16 knots and 48 coordinates the record has 68 words, reals stored
  // as their bit patterns.
  std::vector<int32_t> w{8, 8, 3, 3};
  for (int d = 0; d < 2; ++d)
    for (float t : {0.f, 0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 1.f}) w.push_back(std::bit_cast<int32_t>(t));
  // Direction 1 runs fastest in the net, so i has to be the inner loop. The last point, i = j = 3,
  // is (1.1, 1, 0.2).
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i)
      for (float c : {float(i) / 3 + 0.1f * float(j) / 3, float(j) / 3, 0.2f * float(i * j) / 9})
        w.push_back(std::bit_cast<int32_t>(c));
  return w;
}

TEST(FitInteriorNet, OnePointLeavesThreeOrthogonalFreeDirections) {
  std::vector<int32_t> rec = skewed_net_record();
  const fit_surface_record r{rec};
  // One data point gives one equation for the four interior control points in each coordinate,
  // which leaves 4 - 1 = 3 free directions of four entries each, 12 values.
  const std::vector<float> point{0.45f, 0.4f, 0.3f}, uv{0.4f, 0.35f};
  std::vector<float> free;
  int32_t c = -1;
  ASSERT_TRUE(fit_interior_net(r, point, uv, 1, free, c));
  ASSERT_EQ(c, 3);
  ASSERT_EQ(free.size(), 12u);
  // The point is met, and the free directions do not move the surface there.
  std::vector<float> b1(4), b2(4);
  // Both directions of this record have the same knots, so one vector serves both rows.
  const std::vector<float> t = r.knot_vector(1);
  (void)bspline_basis_row(t, {}, 4, uv[0], 1, b1);
  (void)bspline_basis_row(t, {}, 4, uv[1], 1, b2);
  for (int x = 0; x < 3; ++x) {
    float s = 0;
    for (int32_t j = 1; j <= 4; ++j)
      for (int32_t i = 1; i <= 4; ++i) s += b1[size_t(i - 1)] * b2[size_t(j - 1)] * r.point(x + 1, i, j);
    EXPECT_NEAR(s, point[size_t(x)], 1e-5f);
  }
  for (int q = 0; q < 3; ++q) {
    float along = 0, norm = 0;
    for (int32_t j = 2; j <= 3; ++j)
      for (int32_t i = 2; i <= 3; ++i) {
        // Entries are ordered with i fastest within a direction: q = 1, i = 3, j = 2 is entry 4 +
        // 1 + 0 = 5.
        const float e = free[size_t(4 * q + (i - 2) + 2 * (j - 2))];
        // The border control points need no term, since a free direction moves only the interior
        // ones. A zero sum means that adding any multiple of it keeps the fitted point in place.
        along += b1[size_t(i - 1)] * b2[size_t(j - 1)] * e;
        norm += e * e;
      }
    EXPECT_NEAR(along, 0.0f, 1e-5f);
    EXPECT_NEAR(norm, 1.0f, 1e-5f);
  }
  // No point: nothing fitted, no free direction.
  const std::vector<int32_t> before = rec;
  // The count is 0 here, not 4, although no equation binds the interior control points.
  ASSERT_TRUE(fit_interior_net(r, {}, {}, 0, free, c));
  EXPECT_EQ(c, 0);
  EXPECT_EQ(rec, before);
}

TEST(FitInteriorNet, FailsWithoutChangeWhenTheDecompositionDoesNotConverge) {
  std::vector<int32_t> rec = skewed_net_record();
  const std::vector<int32_t> before = rec;
  // The second parameter of the first point is not a number, which spoils its basis values and the
  // system built from them.
  const std::vector<float> points{0.45f, 0.4f, 0.3f, 0.5f, 0.5f, 0.1f}, uv{0.4f, std::nanf(""), 0.6f, 0.6f};
  std::vector<float> free;
  int32_t c = 0;
  EXPECT_FALSE(fit_interior_net(fit_surface_record{rec}, points, uv, 2, free, c));
  // The records are compared as integer words, so this is an exact comparison of bits. A failed
  // fit must not leave a half-written net.
  EXPECT_EQ(rec, before);
}

TEST_F(SurfaceFit, RefusesWithoutBoundaryFit) {
  load(patch_points(6, sphere_height));
  const std::vector<int32_t> before = slot();
  float tolerance = 0.001f;
  surface_fit_notes notes;
  EXPECT_EQ(fit(tolerance, notes), surface_fit_no_boundary_fit);
  EXPECT_EQ(slot(), before);
}

TEST_F(SurfaceFit, NoInteriorPointEndsAfterOnePassWithTheBlendedSurface) {
  // Only the 24 border points are loaded, so there is no interior error to reduce and the
  // tolerance counts as reached in the first pass.
  load(patch_points(7, [](float x, float y) { return 0.2f * x * y + 0.1f * x; }, false));
  fit_boundaries(0.001f);
  float tolerance = 0.001f;
  surface_fit_notes notes;
  ASSERT_EQ(fit(tolerance, notes), 0);
  EXPECT_EQ(notes.passes, 1);
  EXPECT_EQ(notes.rms_i, 0.0f);
  EXPECT_TRUE(notes.tolerance_reached);
  // The layout holds offsets and counts, so it stays usable after the temporary copy of the slot
  // is gone.
  const fit_tail_layout t = locate_fit_tail(slot());
  ASSERT_TRUE(t.has_surface_fit());
  EXPECT_EQ(t.interior_count, 0);
  EXPECT_EQ(t.fitted_surface_words, t.boundary_surface_words);
  EXPECT_EQ(words(t.fitted_surface_start, t.fitted_surface_words),
            words(t.boundary_surface_start, t.boundary_surface_words));
  // One word leads the tail, then come the curves, two surfaces, a further single word and the
  // grid. The factor 2 holds only because no knot was inserted and both surfaces have the same
  // size.
  EXPECT_EQ(t.tail_length, 1 + t.curves_words + 2 * t.boundary_surface_words + 1 + t.grid_words);
  // The capacity was 0 before the fit, so the fit has set it; the display slot must hold three
  // words for each grid point.
  EXPECT_GE(grid_capacity, 4);
  EXPECT_GE(ws.get_ws_array_length(run::ws_slot::display_points), 3 * int64_t{grid_capacity});
}

TEST_F(SurfaceFit, ZeroToleranceBecomesFractionOfBoundaryRadius) {
  load(patch_points(6, [](float, float) { return 0.0f; }));
  fit_boundaries(0.001f);
  // Zero asks the fit to choose a tolerance, which comes back in this variable: the corner (0.5,
  // 0.5) is 0.7071 from the origin, so about 0.00354.
  float tolerance = 0.0f;
  surface_fit_notes notes;
  ASSERT_EQ(fit(tolerance, notes), 0);
  // The loop points of the square boundary lie about the origin; its corners
  // are farthest.
  EXPECT_NEAR(tolerance, 0.005f * std::sqrt(0.5f), 1e-6f);
}

TEST_F(SurfaceFit, FairsOnlyInTheFirstThreePassesAndRestartsFromTheBoundaryFit) {
  // A wavy patch whose interior points crowd one corner: the rest of the net
  // is free, and the corner needs knots.
  const auto wave = [](float x, float y) { return 0.02f * std::sin(25 * x) * std::cos(25 * y); };
  std::vector<patch_point> pts = patch_points(11, wave, false);
  for (int j = 0; j < 7; ++j)
    for (int i = 0; i < 7; ++i) {
      // The 49 points fill x from -0.45 to -0.072 and y from -0.45 to -0.09. Each row is shifted
      // by 0.003, so the points of a column do not share one x.
      const float x = -0.45f + 0.06f * float(i) + 0.003f * float(j), y = -0.45f + 0.06f * float(j);
      pts.push_back({x, y, wave(x, y), 0});
    }
  load(pts);
  fit_boundaries(0.001f);
  // The part of the tail up to the end of the boundary-fit surface is saved here, before either
  // surface fit, and must be found unchanged after both.
  const fit_tail_layout before = locate_fit_tail(slot());
  const std::vector<int32_t> boundary_fit =
      words(before.tail_start, 1 + before.curves_words + before.boundary_surface_words);
  float tight = 5e-4f;
  surface_fit_notes first;
  ASSERT_EQ(fit(tight, first), 0);
  EXPECT_GT(first.passes, 4);
  EXPECT_GE(first.faired_passes, 1);
  EXPECT_LE(first.faired_passes, 3);
  const fit_tail_layout t1 = locate_fit_tail(slot());
  ASSERT_TRUE(t1.has_surface_fit());
  EXPECT_EQ(t1.interior_count, 49);
  // A looser fit afterwards starts from the boundary-fit surface again: fewer
  // knots than the first fit left, the boundary results unchanged.
  float loose = 0.005f;
  surface_fit_notes second;
  ASSERT_EQ(fit(loose, second), 0);
  const fit_tail_layout t2 = locate_fit_tail(slot());
  ASSERT_TRUE(t2.has_surface_fit());
  // Had the second fit gone on from the first result, its surface could not be smaller, as the fit
  // only adds knots to its start.
  EXPECT_LT(t2.fitted_surface_words, t1.fitted_surface_words);
  EXPECT_LT(second.knots_inserted, first.knots_inserted);
  EXPECT_EQ(words(t2.tail_start, static_cast<int64_t>(boundary_fit.size())), boundary_fit);
  EXPECT_EQ(beeps, 0);
}

TEST_F(SurfaceFit, PointsOfEqualParametersEndTheRefinementWithAWarning) {
  std::vector<patch_point> pts = patch_points(6, [](float, float) { return 0.0f; });
  // Two points with the same x and y but heights 0.2 and -0.2. A surface passing midway misses
  // both by 0.2, so no number of knots gets within 1e-4.
  pts.push_back({0.13f, 0.07f, 0.2f, 0});
  pts.push_back({0.13f, 0.07f, -0.2f, 0});
  load(pts);
  fit_boundaries(0.001f);
  float tolerance = 1e-4f;
  surface_fit_notes notes;
  // Missing the tolerance is not an error: the status is still 0 and the surface is stored, and
  // only the notes tell.
  ASSERT_EQ(fit(tolerance, notes), 0);
  EXPECT_FALSE(notes.tolerance_reached);
  EXPECT_LE(notes.knots_inserted, max_surface_knot_insertions);
  const fit_tail_layout t = locate_fit_tail(slot());
  ASSERT_TRUE(t.has_surface_fit());
  // The 6 x 6 grid has 4 * 4 = 16 interior points; the pair makes 18, so equal points are not
  // merged.
  EXPECT_EQ(t.interior_count, 18);
}

TEST_F(SurfaceFit, SpherePatchWithinTwiceTheTolerance) {
  load(patch_points(21, sphere_height));
  fit_boundaries(0.001f);
  float tolerance = 0.001f;
  surface_fit_notes notes;
  ASSERT_EQ(fit(tolerance, notes), 0);
  EXPECT_TRUE(notes.tolerance_reached);
  // Kept in a named vector because the record below is a view into it and must not outlive it.
  const std::vector<int32_t> w = slot();
  const fit_tail_layout t = locate_fit_tail(w);
  ASSERT_TRUE(t.has_surface_fit());
  EXPECT_EQ(t.interior_count, 19 * 19);
  const const_fit_surface_record r{std::span<const int32_t>(w).subspan(
      static_cast<size_t>(t.fitted_surface_start), static_cast<size_t>(t.fitted_surface_words))};
  float worst = 0;
  for (int j = 0; j <= 200; ++j)
    for (int i = 0; i <= 200; ++i) {
      const auto p = surface_point(r, float(i) / 200, float(j) / 200);
      // Compares the distance from the origin with the radius 1, which needs no matching of
      // parameters to data points.
      worst = std::max(worst, std::abs(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) - 1.0f));
    }
  // The fit checks its tolerance at the data points; the 201 x 201 samples also fall between them,
  // so the bound is twice 0.001.
  EXPECT_LT(worst, 0.002f);
}

}  // namespace surface_fit_test
}  // namespace hf::geometry
