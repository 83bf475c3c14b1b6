// The view changes of the merge-phase view commands: stretching with the eye
// distance, restoring, fixing with the pan folded into the centre, the move
// of the centre to a depth, and the centre and zoom fitted to the screen box
// of a 12-shell block.
#include "graphics/view/view_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "graphics/view/picture_centring.h"
#include "graphics/view/screen_extents.h"
#include "graphics/view/view_projection.h"

namespace hf::graphics::view_commands_test {
namespace {

// The view of a 3 x 4 block in the z = 0 plane, as the merge entry sets it
// (a flat axis gets a width of twice 3.16e-18 about its middle).
physical_view_state block_view() {
  physical_view_state v;
  set_view_extent(v, {0.0f, 0.0f, -3.16e-18f}, {3.0f, 4.0f, 3.16e-18f});
  return v;
}

TEST(ViewCommandsView, ScaleStretchesTheEyeDistanceAndRestoreKeepsTheFactors) {
  physical_view_state v = block_view();
  scale_view(v, 0, 2.0f);
  EXPECT_FLOAT_EQ(v.object_distance, 3.0f);
  scale_view(v, 0, 3.0f);
  EXPECT_FLOAT_EQ(v.object_distance, 4.5f);
  EXPECT_EQ(v.axis_scales, (std::array<float, 3>{3.0f, 3.0f, 3.0f}));

  physical_view_state x = block_view();
  x.slice_distance = 0.5f;
  scale_view(x, 1, 2.0f);  // only x stretches: the diagonal goes from 5 to sqrt(36 + 16)
  EXPECT_NEAR(x.object_distance, 1.5f * std::sqrt(52.0f) / 5.0f, 1e-6f);
  EXPECT_NEAR(x.slice_distance, 0.5f * std::sqrt(52.0f) / 5.0f, 1e-6f);
  x.zoom_factor = 3.0f;
  x.view_rotation = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  x.centre_moved_flag = 1;
  EXPECT_TRUE(restore_view(x));
  EXPECT_EQ(x.axis_scales[0], 2.0f);
  EXPECT_EQ(x.zoom_factor, 1.0f);
  EXPECT_EQ(x.object_distance, 1.5f);
  EXPECT_EQ(x.slice_distance, 0.0f);
  EXPECT_EQ(x.view_rotation, identity_matrix);
  EXPECT_EQ(x.centre_moved_flag, 0);

  physical_view_state flat;  // a box of no length keeps the eye where it is
  flat.model_extent = {1, 1, 1, 1, 1, 1};
  scale_view(flat, 0, 2.0f);
  EXPECT_EQ(flat.object_distance, 1.5f);
  EXPECT_EQ(flat.axis_scales[2], 2.0f);
}

TEST(ViewCommandsView, FixFoldsThePanMadeSinceTheLastFixIntoTheCentre) {
  physical_view_state v = block_view();
  v.perspective_angle = 0.0f;
  v.view_rotation = {0, 1, 0, -1, 0, 0, 0, 0, 1};  // turned 90 degrees about z
  fix_view(v);
  EXPECT_EQ(v.shift_mode, 1);
  EXPECT_EQ(v.fixed_centre, (std::array<float, 3>{1.5f, 2.0f, 0.0f}));
  v.screen_shift = {0.1f, 0.0f};
  fix_view(v);  // screen x is model y here: the centre moves along y
  EXPECT_NEAR(v.rotation_centre[0], 1.5f, 1e-6f);
  EXPECT_NEAR(v.rotation_centre[1], 2.0f + 0.1f / v.model_to_view_scale, 1e-5f);
  EXPECT_EQ(v.fixed_centre, v.rotation_centre);
  EXPECT_EQ(v.screen_shift, (std::array<float, 2>{0.0f, 0.0f}));
  EXPECT_EQ(v.centre_moved_flag, 1);

  v.screen_shift = {0.0f, 0.2f};
  unfix_view(v);
  EXPECT_EQ(v.shift_mode, 0);
  EXPECT_NEAR(v.rotation_centre[0], 1.5f - 0.2f / v.model_to_view_scale, 1e-5f);
  EXPECT_NEAR(v.screen_shift[1], 0.2f / v.model_to_view_scale, 1e-5f);  // kept converted

  const physical_view_state before = v;  // unfix of a view not fixed changes nothing
  unfix_view(v);
  EXPECT_EQ(std::memcmp(&before, &v, sizeof v), 0);
}

// Where a model point lies on the screen, with the shift of a fixed view.
std::array<float, 2> on_screen(const physical_view_state& v, float x, float y, float z) {
  physical_view_matrix m;
  rebuild_view_matrix(v, v.axis_scales, m);
  const screen_point p = project_point_to_screen(v, m, x, y, z, 0.0f, v.zoom_factor);
  if (v.shift_mode == 1) return {p.u - v.screen_shift[0], p.v - v.screen_shift[1]};
  return {p.u, p.v};
}

TEST(ViewCommandsView, UnfixOfAStretchedPannedViewKeepsThePicture) {
  physical_view_state v = block_view();
  v.perspective_angle = 0.0f;
  v.zoom_factor = 1.5f;
  scale_view(v, 1, 2.0f);
  rotate_view_about_axis(v.view_rotation, 1, 25.0f);
  rotate_view_about_axis(v.view_rotation, 3, 40.0f);
  fix_view(v);
  v.screen_shift = {0.12f, -0.07f};
  const std::array<float, 2> before = on_screen(v, 2.0f, 1.0f, 0.5f);
  unfix_view(v);
  const std::array<float, 2> after = on_screen(v, 2.0f, 1.0f, 0.5f);
  EXPECT_NEAR(after[0], before[0], 1e-5f);
  EXPECT_NEAR(after[1], before[1], 1e-5f);
}

TEST(ViewCommandsView, CentreMovesAlongTheViewToAProjectedDepth) {
  physical_view_state v;
  v.model_to_view_scale = 1.0f;
  v.axis_scales = {1.0f, 1.0f, 2.0f};
  v.rotation_centre = {0.0f, 0.0f, 1.0f};
  physical_view_matrix m;
  rebuild_view_matrix(v, v.axis_scales, m);
  const screen_point p = project_point_to_screen(v, m, 0.0f, 0.0f, 1.5f, 0.0f, 1.0f);
  move_centre_to_depth(v, p.depth);
  EXPECT_NEAR(v.rotation_centre[2], 1.5f, 1e-6f);  // on the point, the z factor undone

  physical_view_state turned = block_view();  // turned: the centre goes to the point's depth
  rotate_view_about_axis(turned.view_rotation, 2, 35.0f);
  rebuild_view_matrix(turned, turned.axis_scales, m);
  const screen_point q = project_point_to_screen(turned, m, 3.0f, 4.0f, 0.0f, 0.0f, 1.0f);
  move_centre_to_depth(turned, q.depth);
  rebuild_view_matrix(turned, turned.axis_scales, m);
  EXPECT_NEAR(project_point_to_screen(turned, m, 3.0f, 4.0f, 0.0f, 0.0f, 1.0f).depth, 0.0f, 1e-6f);
}

TEST(ViewCommandsView, RestoreOfAFixedViewGoesBackToItsFixedState) {
  physical_view_state v = block_view();
  v.view_rotation = {0, 0, 1, 0, 1, 0, -1, 0, 0};
  fix_view(v);
  rotate_view_about_axis(v.view_rotation, 1, 30.0f);
  v.rotation_centre = {9, 9, 9};
  v.screen_shift = {0.3f, 0.3f};
  EXPECT_FALSE(restore_view(v));
  EXPECT_EQ(v.view_rotation, (matrix3{0, 0, 1, 0, 1, 0, -1, 0, 0}));
  EXPECT_EQ(v.rotation_centre, (std::array<float, 3>{1.5f, 2.0f, 0.0f}));
  EXPECT_EQ(v.screen_shift, (std::array<float, 2>{0.0f, 0.0f}));
  EXPECT_EQ(v.shift_mode, 1);
}

std::string centre_text(const physical_view_state& v) {
  char text[64];
  std::snprintf(text, sizeof text, "%14.6E%14.6E%14.6E", static_cast<double>(v.rotation_centre[0]),
                static_cast<double>(v.rotation_centre[1]), static_cast<double>(v.rotation_centre[2]));
  return text;
}

// The box of the 4 x 5 nodes of the 12-shell block under the view.
screen_box block_box(const physical_view_state& v, physical_view_matrix& m) {
  rebuild_view_matrix(v, v.axis_scales, m);
  screen_box box;
  for (int j = 0; j <= 4; ++j) {
    for (int i = 0; i <= 3; ++i) {
      const screen_point p = project_point_to_screen(v, m, static_cast<float>(i), static_cast<float>(j), 0.0f,
                                                     v.perspective_angle, v.zoom_factor);
      box.take(p.u, p.v, p.depth);
    }
  }
  return box;
}

TEST(ViewCommandsView, CentreFitsTheBoxOfATwelveShellBlock) {
  physical_view_state v = block_view();
  physical_view_matrix m;
  ASSERT_TRUE(fit_view_to_screen_box(v, m, block_box(v, m)));
  EXPECT_EQ(centre_text(v), "  1.500000E+00  2.000000E+00  0.000000E+00");
  // The larger side, 4 of the diagonal 5 seen in the plane of the centre
  // through the perspective, fills 95% with the allowance.
  const float focal = 0.5f / std::tan(0.15f);
  const float side = 0.8f * focal / (focal + 1.5f);
  const float allowance = 1.0f + (4.0f / 3.0f) * 1.5f * std::tan(0.15f);
  EXPECT_NEAR(v.zoom_factor, allowance * 0.95f / side, 1e-4f);

  physical_view_state parallel = block_view();  // centred already: only the zoom changes
  parallel.perspective_angle = 0.0f;
  parallel.rotation_centre = {1.0f, 1.0f, 0.0f};
  ASSERT_TRUE(fit_view_to_screen_box(parallel, m, block_box(parallel, m)));
  EXPECT_EQ(centre_text(parallel), "  1.500000E+00  2.000000E+00  0.000000E+00");
  EXPECT_NEAR(parallel.zoom_factor, 0.95f * 5.0f / 4.0f, 1e-5f);

  physical_view_state one = block_view();  // one point: the zoom stops at 100000
  screen_box point;
  point.take(0.6f, 0.6f, 0.0f);
  rebuild_view_matrix(one, one.axis_scales, m);
  ASSERT_TRUE(fit_view_to_screen_box(one, m, point));
  EXPECT_EQ(one.zoom_factor, 100000.0f);

  screen_box behind;  // points at or behind the eye leave the box empty
  behind.take(0.5f, 0.5f, far_depth);
  EXPECT_TRUE(behind.is_empty());
  EXPECT_FALSE(fit_view_to_screen_box(one, m, behind));
}

}  // namespace
}  // namespace hf::graphics::view_commands_test
