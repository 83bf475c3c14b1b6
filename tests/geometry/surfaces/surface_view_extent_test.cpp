// The view extent of the shown unbounded surfaces and their display grids.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/surfaces/surface_view_extent.h"
#include "surface_session.h"

namespace hf::geometry {
namespace {

void set_display(surface_session& s, int32_t n, int32_t flag) {
  surface_header_view h;
  ASSERT_TRUE(surface_header_of(s.ws, n, h));
  h.words[1] = flag;
}

TEST(SurfaceViewExtent, SinglePlaneFromAnEmptyExtent) {
  surface_session s(1);
  s.define(1, {"plan 0 0 0 0 0 1"});
  set_display(s, 1, 1);
  surface_view_box extent;
  surface_view_words view;
  ASSERT_TRUE(compute_surface_view_extent(s.ws, s.curves, extent, {1, 1, 1}, 1, 1, view));
  const int32_t p = s.header(1, 3);
  const float half = std::sqrt(12.0f) / 2.0f;
  // The 9 x 9 grid is the square of side D about the origin, edges along x and y.
  EXPECT_NEAR(s.grid_real(p, 27), -half, 1e-5);
  EXPECT_NEAR(s.grid_real(p, 27 + 81), -half, 1e-5);
  EXPECT_NEAR(s.grid_real(p, 27 + 80), half, 1e-5);
  EXPECT_NEAR(s.grid_real(p, 27 + 81 + 1), -half, 1e-5);  // i runs along x
  EXPECT_NEAR(s.grid_real(p, 3), -half, 1e-5);
  EXPECT_NEAR(extent.low[0], -half, 1e-5);
  EXPECT_NEAR(extent.high[1], half, 1e-5);
  EXPECT_FLOAT_EQ(extent.low[2], -1.0f);
  EXPECT_EQ(s.header(1, 2), 1);
  EXPECT_NEAR(view.scale, 1.0f / std::sqrt(4 * half * half * 2 + 4), 1e-6);
}

TEST(SurfaceViewExtent, NewSurfacesOnlyUnlessAskedForAll) {
  surface_session s(3);
  s.define(1, {"zcy 1"});
  s.define(2, {"cone 0 0 0 0 0 1 0 45"});
  s.define(3, {"sp 0 0 0 1"});
  set_display(s, 1, 2);
  set_display(s, 2, 0);
  set_display(s, 3, 2);
  surface_view_box extent;
  extent.low = {-1, -1, -1};
  extent.high = {1, 1, 1};
  surface_view_words view;
  compute_surface_view_extent(s.ws, s.curves, extent, {1, 1, 1}, 3, 0, view);
  EXPECT_FLOAT_EQ(extent.high[2], 1.0f);  // option 0: the grid does not widen the extent
  EXPECT_EQ(s.header(1, 2), 1);
  EXPECT_EQ(s.header(2, 2), 0);  // hidden: never fitted
  EXPECT_EQ(s.grid_word(s.header(2, 3), 27), 0);
  EXPECT_EQ(s.header(3, 2), 1);  // other types only change state
  const int32_t cylinder = s.header(1, 3);
  EXPECT_NEAR(std::hypot(s.grid_real(cylinder, 27), s.grid_real(cylinder, 27 + 981)), 1.0f, 1e-5);
  EXPECT_TRUE(compute_surface_view_extent(s.ws, s.curves, extent, {1, 1, 1}, 3, 1, view));
  EXPECT_GT(extent.high[2], 1.5f);  // option 1: widened by the grid's box
  // A cone across its apex has a grid row at the apex.
  set_display(s, 2, 2);
  compute_surface_view_extent(s.ws, s.curves, extent, {1, 1, 1}, 3, 0, view);
  const int32_t cone = s.header(2, 3);
  bool apex = false;
  for (int i = 0; i < 55; ++i) apex = apex || s.grid_real(cone, 27 + 2 * 55 * 109 + i) == 0.0f;
  EXPECT_TRUE(apex);
}

}  // namespace
}  // namespace hf::geometry
