// Lasso membership editing of the point set on the headless screen: Add,
// Remove and Toggle over the set and the picks, boundary objects, the
// snapshot and the Undo that swaps it back (markers included), and the
// scripted drag with its release or with events that end first.
#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/view/view_projection.h"
#include "platform/display/input_script.h"
#include "point_set_editing_fixture.h"
#include "ui/point_sets/list_point_picks.h"
#include "ui/point_sets/point_set_drawing.h"
#include "ui/point_sets/point_set_lasso.h"

namespace hf::ui {
namespace {

using test_support::bits_of;
namespace gb = geometry::point_bits;

using test_support::red;
using test_support::white;

// The five set points and two picks are treated as one list: set points are numbered 1 to 5, and
// the picks follow as 6 and 7. The numbers returned by members() and the positions in colours()
// both use this order. The fixture starts with 1, 4, 5 and 6 in the surface, which the expected
// lists below build on.
class PointSetLassoTest : public test_support::PointSetEditingTest {
 protected:
  void SetUp() override {
    PointSetEditingTest::SetUp();
    // Points 1-4 inside the box of pixels (100..300) x (100..300), point 5
    // outside it; point 3 is not in the surface, point 4 is on boundary 2.
    make_set({{0.8f, 0.7f, 0.3f, bits_of(true)},
              {2.2f, 0.9f, -0.4f, bits_of(false)},
              {1.3f, 2.1f, 0.0f, bits_of(false)},
              {2.4f, 2.3f, 0.2f, bits_of(true, 2)},
              {3.9f, 4.1f, 0.0f, bits_of(true)}});
    // Pick 6 falls inside the 100..300 box and is in the surface; pick 7 falls outside the box and
    // is not.
    make_picks({{1.6f, 1.4f, 0, bits_of(true)}, {4.2f, 0.6f, 0, bits_of(false)}});
  }
  // A mask holding the pixel box x0..x1, y0..y1 of the physical window.
  static pixel_mask box_mask(float x0, float y0, float x1, float y1) {
    pixel_mask m;
    // The outline is a flat run of x, y pairs that repeats its first corner to close. The count
    // passed with it is therefore 5 vertices, not 10 floats.
    const std::vector<float> outline{x0, y0, x1, y0, x1, y1, x0, y1, x0, y0};
    fill_outline_mask(m, 512, 512, outline, 5);
    return m;
  }
  // Applies a ready-made mask without any events. Mode 1 adds, 2 removes and 3 toggles; the result
  // is the number of points whose membership changed, not the number inside the mask. The mode is
  // written to the panel here and replaces the one given to set_object.
  int32_t lasso(int32_t mode, const pixel_mask& m) {
    pc_.picks.points.panel.edit_mode = mode;
    return apply_lasso_to_points(pc_, m, current_marker_mapping(pc_));
  }
  // Marker colours of the seven list points.
  std::vector<uint32_t> colours() {
    std::vector<uint32_t> c;
    // These positions repeat the x and y values from SetUp in list order, so moving a point there
    // means moving it here too. A colour of 0 means no marker is drawn at that place.
    for (const auto& [x, y] : std::vector<std::pair<float, float>>{
             {0.8f, 0.7f}, {2.2f, 0.9f}, {1.3f, 2.1f}, {2.4f, 2.3f}, {3.9f, 4.1f}, {1.6f, 1.4f}, {4.2f, 0.6f}})
      c.push_back(marker_colour(x, y));
    return c;
  }
  void undo() { edit_journal(pc_, journal_op::undo, 0, 0, 0, 0); }
};

TEST_F(PointSetLassoTest, AddOverMembersChangesNothingThenTakesTheOthers) {
  // Object 0 is the surface, and 1 and 2 are the boundaries. The second argument is the edit mode,
  // which matters in the tests that send events instead of calling lasso().
  set_object(0, 1);
  draw_point_set_points(pc_, 1, 0, 0);
  // Only members inside: nothing changes, nothing is counted or drawn.
  EXPECT_EQ(lasso(1, box_mask(110, 100, 150, 140)), 0);
  EXPECT_EQ(colours(), (std::vector<uint32_t>{red, white, white, red, red, red, white}));
  // The box holds 1, 2, 3, 4 and 6. Since 1, 4 and 6 are already members, only 2 and 3 change and
  // the count is 2.
  EXPECT_EQ(lasso(1, box_mask(100, 100, 300, 300)), 2);
  EXPECT_EQ(members(gb::in_surface), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(colours(), (std::vector<uint32_t>{red, red, red, red, red, red, white}));
  EXPECT_EQ(count_pixels().other, 0);
}

TEST_F(PointSetLassoTest, ToggleTwiceRestoresAndRemoveClears) {
  set_object(0, 3);
  draw_point_set_points(pc_, 1, 0, 0);
  const std::vector<uint32_t> before = colours();
  const pixel_mask m = box_mask(100, 100, 300, 300);
  // Toggling the five points in the box takes out 1, 4 and 6 and brings in 2 and 3. Point 5 lies
  // outside and stays, which leaves {2, 3, 5}.
  EXPECT_EQ(lasso(3, m), 5);
  EXPECT_EQ(members(gb::in_surface), (std::vector<int32_t>{2, 3, 5}));
  EXPECT_EQ(colours(), (std::vector<uint32_t>{white, red, red, white, red, white, white}));
  EXPECT_EQ(lasso(3, m), 5);
  EXPECT_EQ(members(gb::in_surface), (std::vector<int32_t>{1, 4, 5, 6}));
  EXPECT_EQ(colours(), before);
  // Remove counts only the members it finds in the box: 1, 4 and 6, so 3 rather than 5.
  EXPECT_EQ(lasso(2, m), 3);
  EXPECT_EQ(members(gb::in_surface), (std::vector<int32_t>{5}));
}

TEST_F(PointSetLassoTest, BoundaryObjectLeavesPointsOutsideTheSurface) {
  set_object(2, 3);
  draw_point_set_points(pc_, 1, 0, 0);
  // Points 2 and 3 lie inside but are not in the surface; pick 7 neither.
  EXPECT_EQ(lasso(3, box_mask(20, 20, 480, 300)), 3);
  // Of the surface points in the box, 4 was on boundary 2 and leaves it, while 1 and 6 join.
  // Boundary bits are numbered consecutively, so on_boundary_1 + 1 is boundary 2.
  EXPECT_EQ(members(gb::on_boundary_1 + 1), (std::vector<int32_t>{1, 6}));
  // With a boundary as the object, red marks its members and white the other surface points, such
  // as 5, which the box misses. Points outside the surface have no marker.
  EXPECT_EQ(colours(), (std::vector<uint32_t>{red, 0, 0, white, white, red, 0}));
  EXPECT_EQ(members(gb::in_surface), (std::vector<int32_t>{1, 4, 5, 6}));
}

TEST_F(PointSetLassoTest, FilterOnDrawsAndRemovesOnlyRedMarkers) {
  set_object(0, 3, true);
  draw_point_set_points(pc_, 1, 0, 0);
  EXPECT_EQ(lasso(3, box_mask(100, 100, 300, 300)), 5);
  // With the filter on, a point that leaves the surface loses its marker instead of turning white,
  // and one that joins gains a red marker where there was none.
  EXPECT_EQ(colours(), (std::vector<uint32_t>{0, red, red, 0, red, 0, 0}));
  EXPECT_EQ(count_pixels().white, 0);
}

TEST_F(PointSetLassoTest, UndoSwapsBackAndASecondUndoReapplies) {
  set_object(0, 3);
  draw_point_set_points(pc_, 1, 0, 0);
  const std::vector<uint32_t> before = colours();
  ASSERT_EQ(lasso(3, box_mask(100, 100, 300, 300)), 5);
  const std::vector<uint32_t> after = colours();
  undo();
  EXPECT_EQ(members(gb::in_surface), (std::vector<int32_t>{1, 4, 5, 6}));
  EXPECT_EQ(colours(), before);
  // Undo exchanges the saved membership with the current one, so a second call brings the edit
  // back. Nothing is redrawn between the calls, so the colours also show that undo updates the
  // markers itself.
  undo();
  EXPECT_EQ(members(gb::in_surface), (std::vector<int32_t>{2, 3, 5}));
  EXPECT_EQ(colours(), after);
  EXPECT_EQ(count_pixels().other, 0);
}

TEST_F(PointSetLassoTest, UndoOfABoundaryEditKeepsTheOtherArrays) {
  set_object(1, 1);
  // Boundary 1 starts empty and only surface points can join it, so 1, 4, 5 and 6 give the count
  // of 4.
  ASSERT_EQ(lasso(1, box_mask(20, 20, 480, 480)), 4);
  EXPECT_EQ(members(gb::on_boundary_1), (std::vector<int32_t>{1, 4, 5, 6}));
  undo();
  EXPECT_TRUE(members(gb::on_boundary_1).empty());
  EXPECT_EQ(members(gb::on_boundary_1 + 1), (std::vector<int32_t>{4}));
  EXPECT_EQ(members(gb::in_surface), (std::vector<int32_t>{1, 4, 5, 6}));
}

TEST_F(PointSetLassoTest, FortyPicksUndoRestoresEveryMarker) {
  std::vector<test_support::fixture_point> picks;
  for (int32_t k = 0; k < 40; ++k)
    picks.push_back({0.1f * static_cast<float>(k % 8) + 0.3f, 0.35f * static_cast<float>(k / 8), 0.02f * static_cast<float>(k) - 0.4f,
                     bits_of(k % 3 == 0)});
  // These replace the two picks from SetUp, so the list has 5 + 40 = 45 points, all within the
  // full-window mask used below. Pixel totals are compared because colours() knows only the seven
  // original positions.
  make_picks(picks);
  set_object(0, 3);
  draw_point_set_points(pc_, 1, 6, 0);
  const test_support::PointSetEditingTest::pixel_counts before = count_pixels();
  const std::vector<int32_t> members_before = members(gb::in_surface);
  EXPECT_EQ(lasso(3, box_mask(0, 0, 511, 511)), 45);
  undo();
  EXPECT_EQ(members(gb::in_surface), members_before);
  const auto restored = count_pixels();
  EXPECT_EQ(restored.red, before.red);
  EXPECT_EQ(restored.white, before.white);
  // Erasing what should be on screen leaves nothing.
  draw_point_set_points(pc_, 1, 6, 0);
  // Drawing with the same arguments a second time cancels the first drawing. A marker that undo
  // left in the wrong colour or place would stay lit here.
  EXPECT_EQ(count_pixels().lit(), 0);
}

TEST_F(PointSetLassoTest, ScriptedLassoAppliesAndErasesItsFeedback) {
  namespace script = platform::display::script;
  set_object(0, 1);
  draw_point_set_points(pc_, 1, 0, 0);
  const auto [ox, oy] = window_origin();
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{110, 100}, {300, 110}, {290, 300}, {100, 290}})
    point_at(x, y);
  // The motions and the release must be queued before lasso_point_edit runs, because that call
  // reads them. The starting corner (100, 100) is not in the script; it is passed to the call with
  // the window origin added.
  script::release_button(1);
  lasso_point_edit(pc_, ox + 100, oy + 100);
  EXPECT_EQ(members(gb::in_surface), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  // Outline and mask are gone; the markers show the new membership.
  EXPECT_EQ(colours(), (std::vector<uint32_t>{red, red, red, red, red, red, white}));
  EXPECT_EQ(count_pixels().other, 0);
  EXPECT_FALSE(pc_.picks.points.edit.lasso.recording);
}

TEST_F(PointSetLassoTest, LassoOutsideAllPointsChangesNothingAndLeavesNoTrace) {
  namespace script = platform::display::script;
  set_object(0, 3);
  const auto [ox, oy] = window_origin();
  // A different step is put in the journal first, so the last check can tell that a completed
  // lasso records a membership step even when it changes no point.
  edit_journal(pc_, journal_op::point_moved, 2, 9, 9, 9);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{420, 20}, {500, 30}, {490, 90}, {410, 80}})
    point_at(x, y);
  script::release_button(1);
  lasso_point_edit(pc_, ox + 400, oy + 10);
  EXPECT_EQ(members(gb::in_surface), (std::vector<int32_t>{1, 4, 5, 6}));
  // No markers were drawn in this test, so any lit pixel would be left over from the lasso's own
  // outline or mask.
  EXPECT_EQ(count_pixels().lit(), 0);
  EXPECT_EQ(pc_.picks.points.edit.journal.operation, journal_op::membership);
}

TEST_F(PointSetLassoTest, ClickOrEndedEventsChangeNothing) {
  namespace script = platform::display::script;
  set_object(0, 3);
  const auto [ox, oy] = window_origin();
  edit_journal(pc_, journal_op::point_moved, 2, 9, 9, 9);
  // A click without motion: no edit, and the journal keeps the last step.
  point_at(150, 150);
  script::release_button(1);
  lasso_point_edit(pc_, ox + 150, oy + 150);
  EXPECT_EQ(members(gb::in_surface), (std::vector<int32_t>{1, 4, 5, 6}));
  EXPECT_EQ(pc_.picks.points.edit.journal.operation, journal_op::point_moved);
  // The drag goes round the points but the events end before the release.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{110, 100}, {300, 110}, {290, 300}, {100, 290}})
    point_at(x, y);
  // No release is queued this time. The lasso must end when the events run out, drop the edit and
  // stop recording, even though its path encloses points.
  lasso_point_edit(pc_, ox + 100, oy + 100);
  EXPECT_EQ(members(gb::in_surface), (std::vector<int32_t>{1, 4, 5, 6}));
  EXPECT_FALSE(pc_.picks.points.edit.lasso.recording);
  EXPECT_EQ(count_pixels().lit(), 0);
  EXPECT_EQ(pc_.picks.points.edit.journal.operation, journal_op::point_moved);
}

TEST_F(PointSetLassoTest, FullVertexListIgnoresMotionAndStillCloses) {
  set_object(0, 1);
  const auto [ox, oy] = window_origin();
  track_lasso(pc_, lasso_button_event, 1, ox + 100, oy + 100, 6);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{300, 100}, {300, 300}, {100, 300}, {50, 50}, {20, 20}})
    track_lasso(pc_, lasso_motion_event, 0, ox + x, oy + y, 6);
  // The eight values are x, y pairs for four vertices: the press and the first three motions. The
  // motions to (50, 50) and (20, 20) add nothing, and the release below still closes the box
  // around points 1, 2, 3, 4 and 6.
  EXPECT_EQ(pc_.picks.points.edit.lasso.points.size(), 8u);
  track_lasso(pc_, lasso_button_event, 0, ox + 20, oy + 20, 6);
  EXPECT_EQ(members(gb::in_surface), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(count_pixels().white, 0);
}

TEST_F(PointSetLassoTest, SnapshotClearsTheJournal) {
  set_object(0, 3);
  ASSERT_EQ(lasso(3, box_mask(100, 100, 300, 300)), 5);
  snapshot_edited_object(pc_);
  EXPECT_EQ(pc_.picks.points.edit.journal.operation, journal_op::none);
  // With the journal cleared there is no step to take back, so the toggled membership {2, 3, 5}
  // stays.
  undo();
  EXPECT_EQ(members(gb::in_surface), (std::vector<int32_t>{2, 3, 5}));
}

TEST_F(PointSetLassoTest, PerspectiveViewWithScreenShiftSelectsByTheMarkersPixel) {
  // A perspective view turned off every axis, unequal axis scales and a
  // fixed view's screen shift: the lasso must test the pixel the picks'
  // own projection gives.
  graphics::physical_view_state& v = g_->view;
  v.perspective_angle = 0.4f;
  v.zoom_factor = 1.2f;
  v.view_rotation = graphics::identity_matrix;
  graphics::rotate_view_about_axis(v.view_rotation, 3, 25.0f);
  graphics::rotate_view_about_axis(v.view_rotation, 2, -35.0f);
  graphics::rotate_view_about_axis(v.view_rotation, 1, 20.0f);
  v.axis_scales = {1.0f, 1.7f, 0.6f};
  v.model_to_view_scale = 0.2f;
  v.rotation_centre = {2.0f, 2.0f, 0.0f};
  v.shift_mode = 1;
  v.screen_shift = {0.05f, -0.03f};
  // The matrix is derived from the view fields, so it is rebuilt after the last of them is set;
  // otherwise the projection would still use the earlier view.
  graphics::rebuild_view_matrix(v, v.axis_scales, g_->matrix);
  g_->device = {.x_offset = 30, .y_offset = 20, .x_scale = 420, .y_scale = 400};
  set_object(0, 3);
  // The window pixel of each list point through the pick geometry.
  const std::vector<std::array<float, 3>> points{{0.8f, 0.7f, 0.3f}, {2.2f, 0.9f, -0.4f}, {1.3f, 2.1f, 0.0f},
                                                 {2.4f, 2.3f, 0.2f}, {3.9f, 4.1f, 0.0f}, {1.6f, 1.4f, 0.0f}};
  for (size_t k = 0; k < points.size(); ++k) {
    SCOPED_TRACE(k + 1);
    model_point q = points[k];
    int32_t behind = 0;
    const window_point w = screen_to_window_point(pc_, model_to_screen_point(pc_, q, 0, behind));
    ASSERT_EQ(behind, 0);
    // The margin keeps the box of 2 pixels either side of the point wholly inside the 512-pixel
    // window, so no part of it is clipped.
    ASSERT_TRUE(w.x > 3 && w.x < 508 && w.y > 3 && w.y < 508);
    const std::vector<int32_t> before = members(gb::in_surface);
    // A count of 1 shows that the small box catches this point and no other. The toggles are not
    // undone, so membership is read afresh on every round.
    EXPECT_EQ(lasso(3, box_mask(w.x - 2, w.y - 2, w.x + 2, w.y + 2)), 1);
    std::vector<int32_t> after = members(gb::in_surface);
    const auto n = static_cast<int32_t>(k + 1);
    // Both sides ask whether point n is absent, so they differ exactly when the toggle flipped it,
    // whichever way it started.
    EXPECT_NE(std::ranges::find(before, n) == before.end(), std::ranges::find(after, n) == after.end());
  }
}

}  // namespace
}  // namespace hf::ui
