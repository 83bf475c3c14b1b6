// Centring of the merged model's picture on its tables: the rotation that
// first puts a pan-moved centre on the visible face, the box of the shown
// faces, the exploded picture, and a model with nothing shown.
#include "graphics/view/picture_centring.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <utility>

#include "../../merge/merge_run_fixture.h"
#include "graphics/view/view_projection.h"
#include "merge/face_tables/face_tables.h"
#include "run/work_space/part_records.h"

namespace hf::graphics::picture_centring_test {
namespace {

using merge::testing::merge_run;

// One part: a unit square shell at z = 0.5 over nodes 1-4 and a fifth node
// at z = -0.5 that only deepens the extent, so that the view's centre starts
// at z = 0, half a unit behind the face.
struct square_model {
  merge_run m;
  graphics_state g;
  square_model() {
    m.add_part({{0, 0, 0.5f}, {1, 0, 0.5f}, {1, 1, 0.5f}, {0, 1, 0.5f}, {0.5f, 0.5f, -0.5f}});
    (void)m.enter("control\n");
    run::work_space& ws = m.rc().ws;
    EXPECT_TRUE(ws.set_ws_array_length(run::ws_slot::merge_face_table, 6));
    EXPECT_TRUE(ws.grow_ws_arrays());
    std::span<int32_t> f = ws.array(run::ws_slot::merge_face_table);
    f[0] = 1, f[1] = 2, f[2] = 3, f[3] = 4;
    f[4] = merge::pack_face_word(1, 1, 0, {0, 0, 0, 0});
    f[5] = 0;
    m.session().faces().face_record_count = 1;
    m.session().faces().line_record_count = 1;
    set_view_extent(g.view, {0, 0, -0.5f}, {1, 1, 0.5f});
  }
  merge::merge_context context() { return m.context(); }
  void show_part(int32_t flag) {
    m.rc().ws.array(run::ws_slot::part_ranges)[run::part_display_word - 1] = flag;
  }
};

TEST(PictureCentring, RotationAfterAPanFirstMovesTheCentreOntoTheFace) {
  square_model s;
  merge::merge_context mc = s.context();
  s.g.view.centre_moved_flag = 1;
  rotate_view_recentred(s.g, mc, 1, 90.0f);
  EXPECT_NEAR(s.g.view.rotation_centre[2], 0.5f, 1e-5f);
  EXPECT_NEAR(s.g.view.rotation_centre[0], 0.5f, 1e-6f);
  EXPECT_EQ(s.g.view.centre_moved_flag, 0);
  EXPECT_NEAR(s.g.view.view_rotation[4], 0.0f, 1e-6f);  // turned about x
  // The second rotation turns about the centre as it stands.
  rotate_view_recentred(s.g, mc, 1, -90.0f);
  EXPECT_NEAR(s.g.view.rotation_centre[2], 0.5f, 1e-5f);

  square_model hidden;  // nothing under the centre: the centre stays, the flag clears
  hidden.show_part(0);
  merge::merge_context hc = hidden.context();
  hidden.g.view.centre_moved_flag = 1;
  rotate_view_recentred(hidden.g, hc, 2, 30.0f);
  EXPECT_EQ(hidden.g.view.rotation_centre[2], 0.0f);
  EXPECT_EQ(hidden.g.view.centre_moved_flag, 0);

  square_model fixed;  // a fixed view keeps its centre
  merge::merge_context fc = fixed.context();
  fixed.g.view.centre_moved_flag = 1;
  fixed.g.view.shift_mode = 1;
  rotate_view_recentred(fixed.g, fc, 3, 10.0f);
  EXPECT_EQ(fixed.g.view.rotation_centre[2], 0.0f);
  EXPECT_EQ(fixed.g.view.centre_moved_flag, 1);
}

TEST(PictureCentring, CentreFollowsTheShownFacesOrTheirExplodedPlaces) {
  square_model s;
  merge::merge_context mc = s.context();
  s.g.view.perspective_angle = 0.0f;
  s.g.view.rotation_centre = {0.2f, 0.9f, 0.0f};
  ASSERT_TRUE(centre_picture(s.g, mc));
  EXPECT_NEAR(s.g.view.rotation_centre[0], 0.5f, 1e-5f);
  EXPECT_NEAR(s.g.view.rotation_centre[1], 0.5f, 1e-5f);
  // The face's side is 1 of the extent's diagonal sqrt(3).
  EXPECT_NEAR(s.g.view.zoom_factor, 0.95f * std::sqrt(3.0f), 1e-4f);

  square_model e;  // exploded: the part's offset (2, 0, 0) times the scale 0.5
  merge::merge_context ec = e.context();
  e.g.view.perspective_angle = 0.0f;
  std::span<int32_t> values = e.m.rc().ws.array(run::ws_slot::part_values);
  values[19] = std::bit_cast<int32_t>(2.0f);
  e.m.phase().picture.merge_picture_code = 36;
  e.m.phase().picture.explode_scale = 0.5f;
  ASSERT_TRUE(centre_picture(e.g, ec));
  EXPECT_NEAR(e.g.view.rotation_centre[0], 1.5f, 1e-5f);
  EXPECT_NEAR(e.g.view.rotation_centre[1], 0.5f, 1e-5f);

  square_model none;  // nothing shown: nothing changes
  none.show_part(0);
  merge::merge_context nc = none.context();
  const physical_view_state before = none.g.view;
  EXPECT_FALSE(centre_picture(none.g, nc));
  EXPECT_EQ(none.g.view.rotation_centre, before.rotation_centre);
  EXPECT_EQ(none.g.view.zoom_factor, before.zoom_factor);
}

// In perspective the box is measured as the part phase measures it, in
// parallel projection, so that the allowance keeps the drawn face inside the
// window; a box measured in perspective was enlarged past its edges.
TEST(PictureCentring, PerspectiveFitKeepsTheFaceInsideTheWindow) {
  square_model s;
  merge::merge_context mc = s.context();
  s.g.view.perspective_angle = 0.6f;
  s.g.view.rotation_centre = {0.3f, 0.6f, 0.0f};
  ASSERT_TRUE(centre_picture(s.g, mc));
  const physical_view_state& v = s.g.view;
  const float allowance = 1.0f + (4.0f / 3.0f) * v.object_distance * std::tan(v.perspective_angle / 2.0f);
  EXPECT_NEAR(v.zoom_factor, allowance * 0.95f * std::sqrt(3.0f), 1e-3f);
  rebuild_view_matrix(v, v.axis_scales, s.g.matrix);
  for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}}) {
    SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
    const screen_point p = project_point_to_screen(v, s.g.matrix, x, y, 0.5f, v.perspective_angle, v.zoom_factor);
    EXPECT_GT(p.u, 0.0f);
    EXPECT_LT(p.u, 1.0f);
    EXPECT_GT(p.v, 0.0f);
    EXPECT_LT(p.v, 1.0f);
  }
}

}  // namespace
}  // namespace hf::graphics::picture_centring_test
