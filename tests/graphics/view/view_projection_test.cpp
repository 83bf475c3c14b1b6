// View projection, view arithmetic, model extent of the view, grid ticks and
// the reference grid's node projection.
#include "graphics/view/view_projection.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "graphics/view/reference_grid.h"

namespace hf::graphics {
namespace {

physical_view_state half_scale_view(float perspective) {
  physical_view_state v;
  v.model_to_view_scale = 0.5f;
  v.perspective_angle = perspective;
  return v;
}

TEST(ViewProjection, ParallelAndPerspectivePoints) {
  physical_view_state v = half_scale_view(0.001f);
  physical_view_matrix m;
  rebuild_view_matrix(v, v.axis_scales, m);
  screen_point p = project_point_to_screen(v, m, 1, 0, 0, 0.001f, 1.0f);  // 0.001 is parallel
  EXPECT_FLOAT_EQ(p.u, 1.0f);
  EXPECT_FLOAT_EQ(p.v, 0.5f);
  EXPECT_FLOAT_EQ(p.depth, 0.0f);
  // u3 equal to the object distance cannot be shown.
  p = project_point_to_screen(v, m, 0, 0, 3.0f, 0.0f, 1.0f);
  EXPECT_EQ(p.depth, far_depth);
  // Perspective: on the eye plane at the axis keeps u1 = u2 = 0.
  const float e = 0.5f / std::tan(0.15f);
  p = project_point_to_screen(v, m, 0, 0, 2.0f * (e + 1.5f), 0.3f, 1.0f);
  EXPECT_EQ(p.u, 0.0f);
  EXPECT_EQ(p.v, 0.0f);
  EXPECT_EQ(p.depth, far_depth);
  // Behind the eye at (0.01, 0): 0.01 x 10000 / 0.0001.
  p = project_point_to_screen(v, m, 0.02f, 0, 2.0f * (e + 2.0f), 0.3f, 1.0f);
  EXPECT_NEAR(p.u, 1.0e6f, 1.0f);
}

// A box of side 4 under a turned view, placed at the origin and far from
// it: the picture is centred on the box, so every corner must land where the
// same corner of the box at the origin does. Taking the centre away after the
// turn, in single precision, leaves the far boxes skewed by up to a tenth of
// the frame at 1e7.
TEST(ViewProjection, AFarModelProjectsAsTheSameModelAtTheOrigin) {
  constexpr std::array<std::array<float, 3>, 4> origins{{{0, 0, 0},
                                                         {1.0e5f, -2.0e5f, 3.0e5f},
                                                         {4.8e6f, 4.8e6f, 120.0f},
                                                         {1.0e7f, 1.0e7f, 1.0e7f}}};
  const auto corners_of = [](const std::array<float, 3>& o, float perspective) {
    physical_view_state v;
    rotate_view_about_axis(v.view_rotation, 1, 30.0f);
    rotate_view_about_axis(v.view_rotation, 2, 20.0f);
    v.perspective_angle = perspective;
    set_view_extent(v, o, {o[0] + 4.0f, o[1] + 4.0f, o[2] + 4.0f});
    physical_view_matrix m;
    rebuild_view_matrix(v, v.axis_scales, m);
    std::vector<screen_point> corners;
    for (int c = 0; c < 8; ++c) {
      corners.push_back(project_point_to_screen(v, m, o[0] + 4.0f * static_cast<float>(c & 1),
                                                o[1] + 4.0f * static_cast<float>((c >> 1) & 1),
                                                o[2] + 4.0f * static_cast<float>((c >> 2) & 1), perspective, 1.5f));
    }
    return corners;
  };
  for (const float perspective : {0.0f, 0.3f}) {
    const std::vector<screen_point> at_origin = corners_of(origins[0], perspective);
    for (const auto& o : origins) {
      SCOPED_TRACE(::testing::Message() << o[0] << " " << o[1] << " " << o[2] << " perspective " << perspective);
      const std::vector<screen_point> far = corners_of(o, perspective);
      for (std::size_t c = 0; c < 8; ++c) {
        EXPECT_NEAR(far[c].u, at_origin[c].u, 1e-6f) << c;
        EXPECT_NEAR(far[c].v, at_origin[c].v, 1e-6f) << c;
        EXPECT_NEAR(far[c].depth, at_origin[c].depth, 1e-6f) << c;
      }
    }
  }
}

TEST(ViewArithmetic, RotationsAndSolve) {
  matrix3 r = identity_matrix;
  rotate_view_about_axis(r, 1, 90.0f);
  const matrix3 expected{1, 0, 0, 0, 0, -1, 0, 1, 0};
  for (std::size_t i = 0; i < 9; ++i) EXPECT_NEAR(r[i], expected[i], 1e-6f) << i;
  matrix3 same = identity_matrix;
  rotate_view_about_axis(same, 2, 0.0f);
  EXPECT_EQ(same, identity_matrix);
  const matrix3 back = multiply_transpose_3x3(r, r);
  for (std::size_t i = 0; i < 9; ++i) EXPECT_NEAR(back[i], identity_matrix[i], 1e-6f);
  const auto o = solve_3x3_cramer(identity_matrix, {2, 1, 1}, {1, 1, 1});
  EXPECT_FLOAT_EQ(o[0], 0.5f);
  EXPECT_FLOAT_EQ(o[1], 1.0f);
  EXPECT_FLOAT_EQ(o[2], 1.0f);
}

TEST(ViewExtent, CentreAndScaleFromTheBox) {
  physical_view_state v;
  set_view_extent(v, {0, 0, 0}, {3, 4, 0});
  EXPECT_FLOAT_EQ(v.model_to_view_scale, 0.2f);
  EXPECT_FLOAT_EQ(v.rotation_centre[0], 1.5f);
  EXPECT_FLOAT_EQ(v.rotation_centre[1], 2.0f);
  v.axis_scales = {2, 1, 1};
  set_view_extent(v, {0, 0, 0}, {1, 1, 1});
  EXPECT_FLOAT_EQ(v.model_to_view_scale, 1.0f / std::sqrt(6.0f));
  // A model too small or too large for the squares of its sides in floats
  // still maps its diagonal to 1.
  v.axis_scales = {1, 1, 1};
  for (const float side : {1.0e-19f, 1.0e-20f, 1.0e-30f, 1.0e25f}) {
    SCOPED_TRACE(side);
    set_view_extent(v, {0, 0, 0}, {side, side, side});
    EXPECT_NEAR(v.model_to_view_scale * side * std::sqrt(3.0f), 1.0f, 1e-6f);
  }
}

TEST(ViewPan, MovesCentreOrShiftAndBack) {
  physical_view_state v = half_scale_view(0.0f);
  EXPECT_TRUE(pan_view(v, pan_direction::up, 0.1f));
  EXPECT_LT(v.rotation_centre[1], 0.0f);
  EXPECT_TRUE(pan_view(v, pan_direction::down, 0.1f));
  EXPECT_NEAR(v.rotation_centre[1], 0.0f, 1e-7f);
  // A distance the scale turns into no finite move leaves the view.
  const std::array<float, 3> centre = v.rotation_centre;
  EXPECT_FALSE(pan_view(v, pan_direction::left, 3.0e38f));
  v.zoom_factor = 1.0e-30f;
  v.model_to_view_scale = 1.0e-20f;  // their product is 0 in floats
  EXPECT_FALSE(pan_view(v, pan_direction::up, 0.1f));
  EXPECT_EQ(v.rotation_centre, centre);
  v.shift_mode = 1;
  EXPECT_TRUE(pan_view(v, pan_direction::left, 0.2f));
  EXPECT_FLOAT_EQ(v.screen_shift[0], 0.2f);
  EXPECT_TRUE(pan_view(v, pan_direction::right, 0.2f));
  EXPECT_FLOAT_EQ(v.screen_shift[0], 0.0f);
  EXPECT_TRUE(pan_view(v, pan_direction::right, 3.0e38f));
  EXPECT_FALSE(pan_view(v, pan_direction::right, 3.0e38f));
  EXPECT_FLOAT_EQ(v.screen_shift[0], -3.0e38f);
}

TEST(ViewReset, ARunStartsWithTheLoadView) {
  physical_view_state v = half_scale_view(0.0f);
  rotate_view_about_axis(v.view_rotation, 2, 30.0f);
  v.fixed_rotation = v.view_rotation;
  v.zoom_factor = 2;
  v.axis_scales = {2, 1, 1};
  v.perspective_angle = 0;
  v.fixed_centre = {1, 2, 3};
  set_view_extent(v, {0, 0, 0}, {1, 1, 1});
  v.screen_shift = {0.1f, 0.2f};
  reset_view_for_run(v);
  const physical_view_state start;
  EXPECT_EQ(v.view_rotation, identity_matrix);
  EXPECT_EQ(v.fixed_rotation, identity_matrix);
  EXPECT_EQ(v.zoom_factor, 1.0f);
  EXPECT_EQ(v.axis_scales, start.axis_scales);
  EXPECT_EQ(v.perspective_angle, start.perspective_angle);
  EXPECT_EQ(v.fixed_centre, start.fixed_centre);
  EXPECT_EQ(v.model_extent, start.model_extent);
  EXPECT_FLOAT_EQ(v.screen_shift[1], 0.2f);  // kept
}

struct tick_case {
  std::array<float, 3> low, high;
  float exponent;
  std::vector<int32_t> x_ticks, y_ticks;
};

TEST(GridTicks, StepsAndPositions) {
  const tick_case cases[] = {
      {{0, 0, 0}, {10, 10, 10}, 0, {0, 2, 4, 6, 8}, {0, 2, 4, 6, 8}},
      {{0, 0, 0}, {100, 1, 1}, 0, {0, 20, 40, 60, 80}, {0}},
      {{-10, -10, -10}, {0, 0, 0}, 0, {-8, -6, -4, -2}, {-8, -6, -4, -2}},  // a high of 0 is no tick
      {{1, 1, 1}, {1, 1, 1}, 0, {}, {}},       // no extent: a unit of 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.high[0]);
    reference_grid_table g;
    choose_grid_tick_spacing(c.low, c.high, g);
    EXPECT_EQ(g.tick_exponent, c.exponent);
    EXPECT_EQ(std::vector<int32_t>(g.tick_values[0].begin(), g.tick_values[0].begin() + g.tick_counts[0]), c.x_ticks);
    EXPECT_EQ(std::vector<int32_t>(g.tick_values[1].begin(), g.tick_values[1].begin() + g.tick_counts[1]), c.y_ticks);
  }
}

TEST(ReferenceGrid, DenseEntriesAndShift) {
  physical_view_state v = half_scale_view(0.0f);
  v.model_extent = {0, 0, 0, 1, 1, 1};
  physical_view_matrix m;
  prepared_picture pic;
  const std::vector<float> x{1, 1, 0, 5}, y{0, 0, 0, 0}, z{0, 0, 0, 0};
  const std::vector<int32_t> merged{1, 1, 2, 9};  // a duplicate, and a number outside the table
  build_reference_grid(v, m, pic, x, y, z, merged);
  EXPECT_EQ(pic.projected_count, 2);
  EXPECT_FLOAT_EQ(pic.u[0], 1.0f);
  EXPECT_FLOAT_EQ(pic.u[1], 0.5f);
  EXPECT_FLOAT_EQ(pic.front_clip_depth, 1.5f);
  const float corner_u = pic.grid.x[0];
  v.shift_mode = 1;
  v.screen_shift = {0.1f, 0.2f};
  build_reference_grid(v, m, pic, x, y, z, merged);
  EXPECT_FLOAT_EQ(pic.grid.x[0], corner_u - 0.1f);
  EXPECT_FLOAT_EQ(pic.u[0], 0.9f);
  build_reference_grid(v, m, pic, {}, {}, {}, {});
  EXPECT_EQ(pic.projected_count, 0);
}

}  // namespace
}  // namespace hf::graphics
