// The part-phase view commands: the refused values with their messages, the
// target windows, the change word each command leaves, moves and zooms of
// either window, the re-centring of a rotation after a move, fixing and
// the reset, the fit to the window and the view set up from the part.
#include "graphics/partview/part_view_commands.h"

#include <gtest/gtest.h>

#include <cmath>

#include "graphics/view/view_commands.h"
#include "graphics/view/view_projection.h"
#include "part_command_fixture.h"

namespace hf::graphics {
namespace {

using part_command_testing::part_command_run;

struct refusal_case {
  const char* commands;
  const char* message;
};

TEST(PartViewCommands, RefusedValuesKeepTheView) {
  const refusal_case cases[] = {
      {"angle 180\n", " error - angle of perspective  1.80000E+02 must be less than 180"},
      {"angle -5\n", " error - angle of perspective -5.00000E+00 must be non-negative"},
      {"scale 0\n", " error - scale factor  0.00000E+00 must be positive"},
      {"xscale -1\n", " error - scale factor -1.00000E+00 must be positive"},
      {"zf -2\n", " error - illegal zoom factor"},
      {"zb 0\n", " error - illegal zoom factor"},
  };
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.commands);
    part_command_run r(c.commands);
    r.state.picture_target_computational = 1;
    const physical_view_state before = r.view();
    const std::string out = r.run_commands();
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_EQ(r.rc().io.messages.error_count, 1);
    EXPECT_EQ(r.change_word(), 0);
    EXPECT_EQ(r.view().perspective_angle, before.perspective_angle);
    EXPECT_EQ(r.view().axis_scales, before.axis_scales);
    EXPECT_EQ(r.view().zoom_factor, before.zoom_factor);
    EXPECT_EQ(r.state.index_view.index_zoom_factor, 1.0f);
    EXPECT_EQ(r.last_exit, part_command_exit::redraw_check);
  }
}

TEST(PartViewCommands, TargetsChooseTheWindowsAndChangeWords) {
  part_command_run r("both rest comp zf 2 angle 0\nphys zb 4\nboth u 0.1\nscale 2\nposh\n");
  r.run_commands();
  // comp: the zoom and perspective of the index window only.
  EXPECT_FLOAT_EQ(r.state.index_view.index_zoom_factor, 2.0f);
  EXPECT_EQ(r.state.index_view.index_perspective_angle, 0.0f);
  EXPECT_FLOAT_EQ(r.view().perspective_angle, 0.3f);
  // phys: "zb 4" is "zf 0.25".
  EXPECT_FLOAT_EQ(r.view().zoom_factor, 0.25f);
  // both: each window's move asks for its re-centring.
  EXPECT_EQ(r.view().centre_moved_flag, 1);
  EXPECT_EQ(r.state.index_view_recentre_pending, 1);
  // A view change sets 1, a scale adds the content change.
  EXPECT_EQ(r.change_word(), 3);
  EXPECT_EQ(r.last_keyword, "posh    ");  // not a view command
}

TEST(PartViewCommands, MissingValueEndsTheCall) {
  part_command_run r("rx\n");
  r.rc().io.hooks.next_console_line = [](run::command_io&, std::string_view, std::string& line) {
    line = "";
    return 1;
  };
  r.run_commands();
  EXPECT_EQ(r.last_exit, part_command_exit::end_call);
  EXPECT_EQ(r.view().view_rotation, identity_matrix);
}

// After a move a rotation first puts the centre on the middle depth of the
// part (the skewed view "rx 30 ry 20" and a centre set off the part along
// z, so that the depth from the centre to the cube's middle is not 0);
// after "fix" the centre stays where it is.
float depth_of_cube_middle(const physical_view_state& view) {
  physical_view_matrix m;
  rebuild_view_matrix(view, view.axis_scales, m);
  return m.view_matrix[6] * 0.5f + m.view_matrix[7] * 0.5f + m.view_matrix[8] * 0.5f - m.transformed_centre[2];
}

TEST(PartViewCommands, RotationAfterMoveRecentresUnlessFixed) {
  part_command_run r("rest rx 30 ry 20 trans 0.5 0.5 1 u 0.2 rz 10\n");
  r.run_commands();
  EXPECT_EQ(r.view().centre_moved_flag, 0);
  EXPECT_NEAR(depth_of_cube_middle(r.view()), 0.0f, 1e-5f);

  part_command_run f("rest rx 30 ry 20 trans 0.5 0.5 1 fix u 0.2 rz 10\n");
  f.run_commands();
  EXPECT_EQ(f.view().shift_mode, 1);
  EXPECT_FLOAT_EQ(f.view().screen_shift[1], -0.2f);
  EXPECT_FLOAT_EQ(f.view().rotation_centre[2], 1.0f);
  EXPECT_GT(std::fabs(depth_of_cube_middle(f.view())), 0.1f);
}

TEST(PartViewCommands, RestoreReturnsToTheFixedViewOrTheExtent) {
  part_command_run r("rx 30 fix ry 40 zf 3 rest\n");
  r.run_commands();
  EXPECT_EQ(r.view().shift_mode, 1);
  EXPECT_EQ(r.view().view_rotation, r.view().fixed_rotation);
  EXPECT_FLOAT_EQ(r.view().zoom_factor, 1.0f);

  // Not fixed: the identity, and the view of the unit cube.
  part_command_run u("unfix rx 30 trans 5 5 5 rest\n");
  u.run_commands();
  EXPECT_EQ(u.view().shift_mode, 0);
  EXPECT_EQ(u.view().view_rotation, identity_matrix);
  for (std::size_t a = 0; a < 3; ++a) EXPECT_FLOAT_EQ(u.view().rotation_centre[a], 0.5f);
  EXPECT_FLOAT_EQ(u.view().model_to_view_scale, 1.0f / std::sqrt(3.0f));
  EXPECT_EQ(u.state.extent_defaulted_flag, 0);
}

// "center" brings the middle of the part's screen box to the middle of the
// window and its larger side to 95 % less the perspective allowance.
TEST(PartViewCommands, CenterFitsThePartToTheWindow) {
  part_command_run r("rest rx 30 ry 20 trans 3 -2 1 zf 7 center\n");
  r.run_commands();
  physical_view_state flat = r.view();
  flat.perspective_angle = 0.0f;
  physical_view_matrix m;
  rebuild_view_matrix(flat, flat.axis_scales, m);
  float xmin = 1e9f, xmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
  for (int n = 0; n < 8; ++n) {
    const screen_point p = project_point_to_screen(flat, m, static_cast<float>(n & 1), static_cast<float>((n >> 1) & 1),
                                                   static_cast<float>((n >> 2) & 1), 0.0f, flat.zoom_factor);
    xmin = std::min(xmin, p.u);
    xmax = std::max(xmax, p.u);
    ymin = std::min(ymin, p.v);
    ymax = std::max(ymax, p.v);
  }
  EXPECT_NEAR((xmin + xmax) / 2.0f, 0.5f, 1e-5f);
  EXPECT_NEAR((ymin + ymax) / 2.0f, 0.5f, 1e-5f);
  const float allowance = 1.0f + (4.0f / 3.0f) * 1.5f * std::tan(0.15f);
  EXPECT_NEAR(std::max(xmax - xmin, ymax - ymin), allowance * 0.95f, 1e-4f);
  EXPECT_EQ(r.change_word(), 1);
}

TEST(PartViewCommands, IndexWindowMovesAndFits) {
  part_command_run r("comp rest r 0.1 center\n");
  r.run_commands();
  // The fit puts the lattice's middle (1.5, 1.5, 1.5) back at the centre.
  for (std::size_t a = 0; a < 3; ++a) EXPECT_NEAR(r.state.index_view.index_centre[a], 1.5f, 1e-5f);
  EXPECT_GT(r.state.index_view.index_zoom_factor, 0.0f);
  EXPECT_FLOAT_EQ(r.view().zoom_factor, 1.0f);  // the physical view untouched
}

TEST(PartViewSetUp, EmptyExtentDefaultsAndScalesKeepTheEye) {
  physical_view_state view;
  EXPECT_TRUE(set_view_from_model_box(view, {3.16e18f, 3.16e18f, 3.16e18f}, {-3.16e18f, -3.16e18f, -3.16e18f}));
  EXPECT_EQ(view.model_extent[0], -1.0f);
  EXPECT_EQ(view.model_extent[3], 1.0f);
  EXPECT_FALSE(set_view_from_model_box(view, {2, 2, 2}, {2, 2, 2}));  // one point: widened, scale 1
  EXPECT_EQ(view.model_to_view_scale, 1.0f);
  EXPECT_FLOAT_EQ(view.rotation_centre[0], 2.0f);
}

}  // namespace
}  // namespace hf::graphics
