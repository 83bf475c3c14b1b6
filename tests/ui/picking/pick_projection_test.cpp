// Projection of a click onto the chosen target: the segment against the ray
// (perpendicular distance, clamped, parallel segments), the searches over a
// grid side, a loop of a loop list and a 3D curve (strictly nearer wins, the
// loop is not closed, bad numbers find nothing), and the action under the
// core picks' skewed perspective view.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "core_pick_fixture.h"
#include "geometry/curves_3d/curve_3d_records.h"
#include "graphics/picture/window_labels.h"
#include "ui/graphics_panel/pick_readout.h"
#include "ui/picking/pick_projection.h"

namespace hf::ui {
namespace {

constexpr mouse_point projection_ray_origin{0, 0, 0}, projection_along_z{0, 0, 1};

TEST(ProjectionSegment, NearestPointPerpendicularToTheRay) {
  const float r3 = 1.0f / std::sqrt(3.0f);
  const struct {
    mouse_point p0, dir, s0, s1, q;
    float d;
  } cases[] = {
      {projection_ray_origin, projection_along_z, {1, -1, 5}, {1, 1, 5}, {1, 0, 5}, 1},     // crosses in front of the ray
      {projection_ray_origin, projection_along_z, {1, -1, -50}, {1, 1, 50}, {1, 0, 0}, 1},  // depth does not count
      {projection_ray_origin, projection_along_z, {1, 1, 0}, {2, 2, 0}, {1, 1, 0}, 2},      // clamped to s0
      {projection_ray_origin, projection_along_z, {-2, -1, 3}, {-1, 0, 3}, {-1, 0, 3}, 1},  // clamped to s1
      {projection_ray_origin, projection_along_z, {2, 0, 0}, {2, 0, 3}, {2, 0, 0}, 4},      // parallel: s0
      {projection_ray_origin, projection_along_z, {0, 3, 1}, {0, 3, 1}, {0, 3, 1}, 9},      // a point
      {{1, 1, 1}, {r3, r3, r3}, {3, 3, 4}, {4, 4, 3}, {3.5f, 3.5f, 3.5f}, 0},  // a skewed ray through it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.s0[0] << " " << c.s0[1] << " " << c.s0[2]);
    mouse_point q{};
    EXPECT_NEAR(segment_point_nearest_ray(c.p0, c.dir, c.s0, c.s1, q), c.d, 1e-5f);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(q[k], c.q[k], 1e-5f);
  }
}

// A 3 x 2 grid: x = i - 1, y = 10 (j - 1), z = 0.
struct projection_grid {
  std::vector<float> x{0, 1, 2, 0, 1, 2}, y{0, 0, 0, 10, 10, 10}, z{0, 0, 0, 0, 0, 0};
};

TEST(ProjectionSearch, GridSidesAndLoops) {
  const projection_grid g;
  const struct {
    int32_t side;
    mouse_point origin, found;
  } sides[] = {{1, {1.5f, 0, 0}, {1.5f, 0, 0}},
               {2, {2, 4, 0}, {2, 4, 0}},
               {3, {0.5f, 10, 0}, {0.5f, 10, 0}},
               {4, {0, 7, 0}, {0, 7, 0}}};
  for (const auto& s : sides) {
    SCOPED_TRACE(s.side);
    mouse_point r{};
    float best = projection_no_distance;
    nearest_grid_side_point_to_ray(g.x, g.y, g.z, 3, 2, s.side, s.origin, projection_along_z, r, best);
    EXPECT_NEAR(best, 0.0f, 1e-6f);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(r[k], s.found[k], 1e-5f);
  }
  mouse_point r{};
  float best = projection_no_distance;
  nearest_grid_side_point_to_ray(g.x, g.y, g.z, 3, 2, 5, {1, 1, 0}, projection_along_z, r, best);
  EXPECT_EQ(best, projection_no_distance);

  // Two loops: points 1-2-3 and 4-5; a count of 0 ends the list.
  const std::vector<int32_t> loops{3, 1, 2, 3, 2, 4, 5, 0};
  nearest_loop_point_to_ray(g.x, g.y, g.z, loops, 1, {1.5f, 0, 0}, projection_along_z, r, best);
  EXPECT_NEAR(best, 0.0f, 1e-6f);
  best = projection_no_distance;
  nearest_loop_point_to_ray(g.x, g.y, g.z, loops, 2, {0.5f, 10, 0}, projection_along_z, r, best);
  EXPECT_NEAR(best, 0.0f, 1e-6f);
  best = projection_no_distance;
  nearest_loop_point_to_ray(g.x, g.y, g.z, loops, 3, {0.5f, 10, 0}, projection_along_z, r, best);
  EXPECT_EQ(best, projection_no_distance);
  // The loop is not closed: nothing joins point 3 back to point 1.
  best = projection_no_distance;
  nearest_loop_point_to_ray(g.x, g.y, g.z, loops, 1, {1, 5, 0}, projection_along_z, r, best);
  EXPECT_NEAR(best, 25.0f, 1e-4f);
  // Equally near segments: the first in the walk wins (point 2 of the row).
  best = projection_no_distance;
  nearest_grid_side_point_to_ray(g.x, g.y, g.z, 3, 2, 1, {1, -3, 0}, projection_along_z, r, best);
  EXPECT_NEAR(best, 9.0f, 1e-5f);
  EXPECT_EQ(r[0], 1.0f);
}

class PickProjection : public test_support::CorePickTest {
 protected:
  // 3D curve n of the work space with the given points.
  void set_curves(const std::vector<std::vector<mouse_point>>& curves) {
    run::work_space& ws = cc_->run.ws;
    const auto n = static_cast<int64_t>(curves.size());
    int64_t points = 0;
    for (const auto& c : curves) points += static_cast<int64_t>(c.size());
    ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::curve3d_records, n * geometry::curve3d_record_words));
    ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::curve3d_points, 3 * points));
    int64_t at = 0;
    for (int32_t k = 1; k <= n; ++k) {
      const auto& c = curves[static_cast<std::size_t>(k - 1)];
      geometry::curve3d_view v;
      ASSERT_TRUE(geometry::curve3d_record_of(ws, k, v));
      std::fill(v.words.begin(), v.words.end(), 0);
      v.words[2] = static_cast<int32_t>(c.size());
      v.words[3] = static_cast<int32_t>(at);
      v.words[4] = 1;
      std::span<int32_t> p = ws.array(run::ws_slot::curve3d_points);
      for (const mouse_point& q : c)
        for (float x : q) p[static_cast<std::size_t>(at++)] = std::bit_cast<int32_t>(x);
    }
  }
  void choose_target(int32_t number, int32_t second, int32_t kind) {
    keep_projection_target(wi_, number, second, kind, 1);
  }
  mouse_point shown_point() {
    float x = 0, y = 0, z = 0;
    show_point_coordinates(wi_, x, y, z, -1, 0);
    return {x, y, z};
  }
};

TEST_F(PickProjection, CurveNumbersOutsideTheTableFindNothing) {
  set_curves({{{0, 0, 0}, {1, 1, 1}}, {{0.5f, 0.5f, 0.5f}}});
  for (const int32_t curve : {0, -1, 3, 2}) {  // 2 has one point: no segment
    SCOPED_TRACE(curve);
    mouse_point r{};
    float best = projection_no_distance;
    nearest_curve_point_to_ray(pc_, curve, {0, 1, 0}, projection_along_z, r, best);
    EXPECT_EQ(best, projection_no_distance);
  }
  mouse_point r{};
  float best = projection_no_distance;
  nearest_curve_point_to_ray(pc_, 1, {0.25f, 0.25f, 9}, projection_along_z, r, best);
  EXPECT_NEAR(best, 0.0f, 1e-6f);
  EXPECT_NEAR(r[2], 0.25f, 1e-5f);
}

TEST_F(PickProjection, ClickMarksAndRecordsTheCurvePoint) {
  g_->current_picture_window = 1;
  // No target chosen: the console asks for one.
  project_pick_onto_target(pc_, pick_at({0.5f, 0.5f, 0.5f}), 0.9f, 9);
  EXPECT_EQ(beeps_, 1);
  // The curve along the cube's diagonal, the click over its point (0.7, 0.7, 0.7).
  set_curves({{{0, 0, 0}, {1, 1, 1}}});
  choose_target(1, 0, 4);
  project_pick_onto_target(pc_, pick_at({0.7f, 0.7f, 0.7f}), 0.9f, 9);
  const mouse_point p = shown_point();
  for (float c : p) EXPECT_NEAR(c, 0.7f, 5e-3f);
  EXPECT_EQ(graphics::current_window_labels(*g_)->highlight, -1);
  EXPECT_EQ(beeps_, 1);
  // An unknown curve: " Projection failed", nothing recorded.
  graphics::current_window_labels(*g_)->highlight = 0;
  choose_target(5, 0, 4);
  project_pick_onto_target(pc_, pick_at({0.2f, 0.2f, 0.2f}), 0.9f, 9);
  EXPECT_EQ(graphics::current_window_labels(*g_)->highlight, 0);
  EXPECT_NEAR(shown_point()[0], 0.7f, 5e-3f);
  // A surface without the surface layer's projection: " Bad surface number".
  choose_target(3, 0, 1);
  project_pick_onto_target(pc_, pick_at({0.2f, 0.2f, 0.2f}), 0.9f, 9);
  EXPECT_EQ(beeps_, 2);
}

}  // namespace
}  // namespace hf::ui
