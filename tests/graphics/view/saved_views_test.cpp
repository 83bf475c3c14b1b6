// Saved views of both windows, rotation by axis letter, zoom and the pan
// with its depth re-centring and its guard for views without a picture.
#include "graphics/view/saved_views.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hf::graphics::saved_views_test {

// The tests change the members and read results from them after calls through views, so views
// works on these very objects and not on copies. It is declared last because its initialiser names
// the others.
struct views_fixture {
  physical_view_state physical;
  physical_view_matrix matrix;
  index_view_state index;
  saved_window_views saved{};
  view_pan_services services;
  window_views views{physical, matrix, index, saved, services};
  views_fixture() {
    // Both scales must be non-zero for a pan to be accepted; the tests of refused pans set them
    // back to 0.
    physical.model_to_view_scale = 0.5f;
    index.index_scale = 0.25f;
  }
};

TEST(SavedViews, RestoreGivesBackTheSavedViewAndMatrix) {
  views_fixture f;
  rotate_view_about_axis(f.physical.view_rotation, 3, 12.0f);
  f.physical.screen_shift = {0.1f, 0.2f};
  save_window_view(f.views, 1);
  // The turn above changed only the rotation, not the matrix. This first restore rebuilds the
  // matrix, so the copy taken next matches the saved view.
  restore_window_view(f.views, 1);
  const physical_view_matrix before = f.matrix;
  rotate_window_view(f.views, "x", 40.0f, 1);
  f.physical.screen_shift = {0.0f, 0.0f};
  EXPECT_NE(f.matrix.view_matrix, before.view_matrix);
  restore_window_view(f.views, 1);
  EXPECT_EQ(f.matrix.view_matrix, before.view_matrix);
  EXPECT_EQ(f.physical.screen_shift, (std::array<float, 2>{0.1f, 0.2f}));

  // The shift now differs from the one saved with view 1. Saving and restoring view 2 must leave
  // it alone, since that view keeps the index state.
  f.physical.screen_shift = {0.3f, 0.4f};
  save_window_view(f.views, 2);
  restore_window_view(f.views, 2);
  EXPECT_EQ(f.physical.screen_shift, (std::array<float, 2>{0.3f, 0.4f}));
  save_window_view(f.views, 7);  // no such view: nothing
  restore_window_view(f.views, 0);
}

// The saved views start zeroed and nothing marks a slot as unused, so restoring one overwrites the
// index scale of 0.25 with 0. By the rule tested further down, such a view cannot be panned.
TEST(SavedViews, NeverSavedViewRestoresAsZeros) {
  views_fixture f;
  restore_window_view(f.views, 2);
  EXPECT_EQ(f.index.index_rotation, matrix3{});
  EXPECT_EQ(f.index.index_zoom_factor, 0.0f);
  EXPECT_EQ(f.index.index_scale, 0.0f);
  EXPECT_EQ(f.index.index_view_matrix, matrix3{});
}

TEST(SavedViews, AxisLettersAndZoom) {
  views_fixture a, b, c;
  rotate_window_view(a.views, "y", 30.0f, 2);
  // Only the first letter counts, in either case, so "Yes" turns about y.
  rotate_window_view(b.views, "Yes", 30.0f, 2);
  EXPECT_EQ(a.index.index_rotation, b.index.index_rotation);
  EXPECT_NE(a.index.index_rotation, identity_matrix);
  EXPECT_FLOAT_EQ(a.index.index_view_matrix[0], a.index.index_rotation[0] * 0.25f);
  rotate_window_view(c.views, "q", 30.0f, 1);  // only rebuilds
  EXPECT_EQ(c.physical.view_rotation, identity_matrix);
  // With no turn made, the rebuilt matrix is the identity times the scale of 0.5.
  EXPECT_FLOAT_EQ(c.matrix.view_matrix[0], 0.5f);
  const matrix3 kept = c.matrix.view_matrix;
  zoom_window_view(c.views, 2.0f, 1);
  EXPECT_EQ(c.physical.zoom_factor, 2.0f);
  // The zoom is kept apart from the matrix, so zooming needs no rebuild.
  EXPECT_EQ(c.matrix.view_matrix, kept);
  zoom_window_view(c.views, 3.0f, 2);
  EXPECT_EQ(c.index.index_zoom_factor, 3.0f);
}

TEST(SavedViews, PanMovesTheShiftOrTheCentre) {
  views_fixture fixed;
  fixed.physical.shift_mode = 1;
  EXPECT_TRUE(pan_window_view(fixed.views, 0.1f, 0.0f, 1));
  // In this mode the pan goes into the screen shift with its sign reversed, and the rotation
  // centre stays put.
  EXPECT_FLOAT_EQ(fixed.physical.screen_shift[0], -0.1f);
  EXPECT_EQ(fixed.physical.rotation_centre, (std::array<float, 3>{}));

  views_fixture flat;
  flat.physical.perspective_angle = 0.0f;
  EXPECT_TRUE(pan_window_view(flat.views, 0.1f, 0.0f, 1));
  // The pan is in screen units and the centre in model units: 0.1 / 0.5 = 0.2, reversed.
  // Multiplied by the scale again, this moves the transformed centre by -0.1.
  EXPECT_FLOAT_EQ(flat.physical.rotation_centre[0], -0.2f);
  EXPECT_FLOAT_EQ(flat.matrix.transformed_centre[0], -0.1f);

  views_fixture deep;  // default angle 0.3
  EXPECT_TRUE(pan_window_view(deep.views, 0.1f, 0.0f, 1));
  // Under perspective the same pan moves the centre further, by 0.2 * 1.453, or about 0.29.
  EXPECT_NEAR(deep.physical.rotation_centre[0] / -0.2f, 1.0f + 3.0f * std::tan(0.15f), 1e-5f);
  EXPECT_NEAR(1.0f + 3.0f * std::tan(0.15f), 1.453f, 1e-3f);
}

// The pan is divided by the scale, so a scale of 0 has to be refused before anything is changed. A
// zoom of 0 and a window number of 3 are refused as well.
TEST(SavedViews, ViewsWithoutAPictureAreNotPanned) {
  views_fixture f;
  f.physical.model_to_view_scale = 0.0f;
  f.index.index_scale = 0.0f;
  const physical_view_state before = f.physical;
  EXPECT_FALSE(pan_window_view(f.views, 0.1f, 0.1f, 1));
  EXPECT_EQ(f.physical.rotation_centre, before.rotation_centre);
  EXPECT_EQ(f.physical.pan_displacement, before.pan_displacement);
  EXPECT_FALSE(pan_window_view(f.views, 0.1f, 0.1f, 2));
  EXPECT_EQ(f.index.index_centre, (std::array<float, 3>{}));
  views_fixture zoomless;
  zoomless.physical.zoom_factor = 0.0f;
  EXPECT_FALSE(pan_window_view(zoomless.views, 0.1f, 0.0f, 1));
  EXPECT_FALSE(pan_window_view(zoomless.views, 0.1f, 0.0f, 3));
}

TEST(SavedViews, ZeroPanInTheMergePhaseMovesOnlyAlongTheLineOfSight) {
  views_fixture f;
  rotate_view_about_axis(f.physical.view_rotation, 1, 30.0f);
  rotate_view_about_axis(f.physical.view_rotation, 2, 50.0f);
  f.physical.rotation_centre = {1.0f, 2.0f, 3.0f};
  // Lowest x, y, z come first, then the highest, so the rotation centre (1, 2, 3) is exactly the
  // middle of the extent.
  f.physical.model_extent = {0, 0, 0, 2, 4, 6};
  // Phase 4 is the one in which the pan asks merge_depth_range for the depths shown.
  f.services.interface_phase = [] { return 4; };
  std::array<float, 3> seen_centre{};
  f.services.merge_depth_range = [&](const physical_view_state&, physical_view_matrix&, const std::array<float, 3>& c,
                                     float& near, float& far) {
    seen_centre = c;
    // The callback widens the range it is handed instead of replacing it. Here it reports 0.8 to
    // 1.6, whose middle is 1.2.
    near = std::min(near, 0.8f);
    far = std::max(far, 1.6f);
  };
  const physical_view_state before = f.physical;
  ASSERT_TRUE(pan_window_view(f.views, 0.0f, 0.0f, 1));
  const matrix3& r = before.view_rotation;
  std::array<float, 3> move{};
  // With a pan of zero, whatever the centre moves comes from the depth re-centring alone. Rows 0
  // and 1 of the rotation give the screen directions, and row 2 the line of sight.
  for (std::size_t a = 0; a < 3; ++a) move[a] = f.physical.rotation_centre[a] - before.rotation_centre[a];
  // The move has no screen x or y part, and its depth reaches the middle.
  EXPECT_NEAR(r[0] * move[0] + r[1] * move[1] + r[2] * move[2], 0.0f, 1e-5f);
  EXPECT_NEAR(r[3] * move[0] + r[4] * move[1] + r[5] * move[2], 0.0f, 1e-5f);
  const auto& c = f.physical.rotation_centre;
  // The 0.5 is the model-to-view scale, which turns the centre's model depth of 2.4 into the view
  // depth of 1.2.
  EXPECT_NEAR((r[6] * c[0] + r[7] * c[1] + r[8] * c[2]) * 0.5f, 1.2f, 1e-5f);
  EXPECT_NEAR(seen_centre[1], 0.5f, 1e-6f);  // the middle of the extent is the centre

  // Nothing shown: no re-centring.
  views_fixture empty;
  empty.services.interface_phase = [] { return 4; };
  // This callback leaves the range as it came, which the pan must read as nothing shown instead of
  // taking its middle.
  empty.services.merge_depth_range = [](const physical_view_state&, physical_view_matrix&, const std::array<float, 3>&,
                                        float&, float&) {};
  empty.physical.rotation_centre = {1, 2, 3};
  pan_window_view(empty.views, 0.0f, 0.0f, 1);
  EXPECT_EQ(empty.physical.rotation_centre, (std::array<float, 3>{1, 2, 3}));
}

TEST(SavedViews, IndexPanRecentresOnTheShownMiddle) {
  views_fixture f;
  f.index.index_perspective_angle = 0.0f;
  f.services.index_middle_depth = [](index_view_state&) { return 2.0f; };
  ASSERT_TRUE(pan_window_view(f.views, 0.1f, 0.0f, 2));
  // The index scale is 0.25, so the pan moves the centre by -0.1 / 0.25 = -0.4. The shown middle
  // depth of 2 becomes a model depth of 2 / 0.25 = 8, and the transformed centre comes back to 2.
  EXPECT_FLOAT_EQ(f.index.index_centre[0], -0.4f);
  EXPECT_FLOAT_EQ(f.index.index_centre[2], 8.0f);
  EXPECT_FLOAT_EQ(f.index.index_transformed_centre[2], 2.0f);
}

}  // namespace hf::graphics::saved_views_test
