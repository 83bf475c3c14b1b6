// List-point picks, the focus-point drag and the edit journal on the
// headless screen: eligibility by the edited object, ties, the curve
// builder's row winning a tie, Undo and redo of a pick and of a drag, a drag
// that ends where it started, and a drag whose events end first.
#include <gtest/gtest.h>

#include "curve_builder_fixture.h"
#include "platform/display/input_script.h"
#include "point_set_editing_fixture.h"
#include "ui/picking/picking_state.h"
#include "ui/picking/point_list_picks.h"
#include "ui/point_sets/list_point_picks.h"
#include "ui/point_sets/list_points.h"
#include "ui/point_sets/point_set_drawing.h"

namespace hf::ui {
namespace {

using test_support::bits_of;

class ListPointPickTest : public test_support::PointSetEditingTest {
 protected:
  void SetUp() override {
    PointSetEditingTest::SetUp();
    // Point 2 is not in the surface; point 3 lies behind point 1 on the
    // line of sight (the same pixel, another depth).
    make_set({{0.5f, 0.25f, 0.0f, bits_of(true)},
              {2.25f, 1.5f, 0.5f, bits_of(false)},
              {0.5f, 0.25f, -2.0f, bits_of(true)}});
    make_picks({{1.5f, 3.0f, 0.25f, bits_of(true, 1)}});
  }
  // The list point along the line of sight through model point (x, y).
  int32_t nearest(float x, float y) {
    float best = 1.0e38f, px = 0, py = 0, pz = 0;
    return nearest_list_point(pc_, {x, y, 10.0f}, {0, 0, -1}, best, px, py, pz);
  }
  std::array<float, 3> list_coordinates(int32_t k) {
    list_point p;
    EXPECT_EQ(get_list_point(pc_, k, p), list_point_status::ok);
    return {p.x, p.y, p.z};
  }
  // A drag of the focus point from the pixel of (x, y) through the moves.
  void drag_from(float x, float y, const std::vector<std::pair<int, int>>& moves, bool release = true) {
    namespace script = platform::display::script;
    for (const auto& [mx, my] : moves) point_at(mx, my);
    if (release) script::release_button(1);
    const auto [ox, oy] = window_origin();
    drag_focus_point(pc_, ox + static_cast<int>(100 * x + 50), oy + static_cast<int>(100 * y + 50));
  }
  void undo() { edit_journal(pc_, journal_op::undo, 0, 0, 0, 0); }
};

TEST_F(ListPointPickTest, EligibilityFollowsTheEditedObject) {
  struct row {
    int32_t object;
    bool filter;
    bool point_2_pickable;
  };
  for (const row& r : {row{0, false, true}, row{0, true, false}, row{1, false, false}, row{3, true, false}}) {
    SCOPED_TRACE(testing::Message() << "object " << r.object << " filter " << r.filter);
    set_object(r.object, 1, r.filter);
    EXPECT_EQ(nearest(2.25f, 1.5f) == 2, r.point_2_pickable);
    EXPECT_EQ(nearest(1.5f, 3.0f), 4);
  }
  // Points 1 and 3 at the same distance from the line: the later wins.
  set_object(0);
  EXPECT_EQ(nearest(0.5f, 0.25f), 3);
  pc_.picks.points.panel.window_id = 0;
  EXPECT_EQ(nearest(0.5f, 0.25f), 0);
}

TEST_F(ListPointPickTest, PressPicksAndHighlightsWithoutAppending) {
  set_object(0);
  const auto [ox, oy] = window_origin();
  float best = 1.0e38f;
  EXPECT_EQ(pick_list_point(pc_, ox + 275, oy + 200, 1, 1, 0.9f, best), 2);
  EXPECT_EQ(set_current_list_point(pc_, -1), 2);
  EXPECT_EQ(point_pick_buffer(pc_).pick_count, 1);
  EXPECT_EQ(get_set_marker_suppress(pc_, -1), 0);
  EXPECT_EQ(beeps_, 0);
}

TEST_F(ListPointPickTest, NothingToPickSaysSo) {
  make_set({});
  make_picks({});
  set_object(0);
  const auto [ox, oy] = window_origin();
  float best = 1.0e38f;
  EXPECT_EQ(pick_list_point(pc_, ox + 275, oy + 200, 1, 1, 0.9f, best), 0);
  EXPECT_EQ(beeps_, 1);
  EXPECT_EQ(set_current_list_point(pc_, -1), 0);
}

TEST_F(ListPointPickTest, UndoOfAPickAndItsRedo) {
  set_object(1);
  append_pick(pc_, 3.0f, 0.5f, 0.0f, 1);
  ASSERT_EQ(point_pick_buffer(pc_).pick_count, 2);
  undo();
  EXPECT_EQ(point_pick_buffer(pc_).pick_count, 1);
  EXPECT_EQ(pc_.picks.points.edit.journal.operation, journal_op::pick_removed);
  undo();
  const geometry::pick_buffer& b = point_pick_buffer(pc_);
  ASSERT_EQ(b.pick_count, 2);
  EXPECT_EQ(b.x[1], 3.0f);
  EXPECT_TRUE(b.bit(geometry::point_bits::on_boundary_1, 2));
  EXPECT_EQ(pc_.picks.points.edit.journal.operation, journal_op::pick_appended);
  // Pick and undone pick leave the screen as it was.
  undo();
  EXPECT_EQ(count_pixels().lit(), 0);
}

TEST_F(ListPointPickTest, FlushedPickIsNoLongerUndone) {
  set_object(0);
  append_pick(pc_, 3.0f, 0.5f, 0.0f, 0);
  ASSERT_TRUE(flush_point_picks(pc_));
  clear_pick_journal_step(pc_);
  undo();
  undo();
  EXPECT_EQ(point_set_view(cc_->run.ws).point_count(), 5);
  EXPECT_EQ(point_pick_buffer(pc_).pick_count, 0);
}

TEST_F(ListPointPickTest, UndoOfADragAndItsRedo) {
  set_object(0);
  (void)set_current_list_point(pc_, 1);
  draw_point_set_points(pc_, 1, 0, 0);
  drag_from(0.5f, 0.25f, {{140, 90}, {150, 100}});
  const std::array<float, 3> moved = list_coordinates(1);
  EXPECT_NEAR(moved[0], 1.0f, 1e-5f);
  EXPECT_NEAR(moved[1], 0.5f, 1e-5f);
  EXPECT_NEAR(moved[2], 0.0f, 1e-5f);
  EXPECT_EQ(pc_.picks.points.edit.journal.operation, journal_op::point_moved);
  undo();
  EXPECT_EQ(list_coordinates(1), (std::array<float, 3>{0.5f, 0.25f, 0.0f}));
  undo();
  EXPECT_EQ(list_coordinates(1), moved);
}

TEST_F(ListPointPickTest, DragEndingWhereItStartedOrCutShortRecordsNothing) {
  set_object(0);
  append_pick(pc_, 3.0f, 0.5f, 0.0f, 0);
  (void)set_current_list_point(pc_, 1);
  drag_from(0.5f, 0.25f, {{120, 80}, {100, 75}});
  EXPECT_EQ(list_coordinates(1), (std::array<float, 3>{0.5f, 0.25f, 0.0f}));
  // The events end before the release: the drag is cancelled.
  drag_from(0.5f, 0.25f, {{180, 140}}, false);
  EXPECT_EQ(list_coordinates(1), (std::array<float, 3>{0.5f, 0.25f, 0.0f}));
  // Undo still takes back the pick.
  EXPECT_EQ(pc_.picks.points.edit.journal.operation, journal_op::pick_appended);
  undo();
  EXPECT_EQ(point_pick_buffer(pc_).pick_count, 1);
}

TEST_F(ListPointPickTest, FocusPointChecks) {
  struct row {
    int32_t object, current;
    const char* why;
  };
  for (const row& r : {row{0, 0, "none"}, row{0, 9, "gone"}, row{2, 2, "not in the surface"}}) {
    SCOPED_TRACE(r.why);
    set_object(r.object);
    (void)set_current_list_point(pc_, r.current);
    const int before = beeps_;
    drag_from(2.25f, 1.5f, {{300, 300}});
    EXPECT_EQ(beeps_, before + 1);
    EXPECT_EQ(list_coordinates(2), (std::array<float, 3>{2.25f, 1.5f, 0.5f}));
  }
  // A point that no longer exists is no longer current.
  EXPECT_EQ(set_current_list_point(pc_, -1), 2);
  set_object(0);
  (void)set_current_list_point(pc_, 9);
  drag_from(2.25f, 1.5f, {{300, 300}});
  EXPECT_EQ(set_current_list_point(pc_, -1), 0);
}

// The curve builder's point list open beside the point set: a row at the
// same distance as the nearest list point takes the pick.
class ListPointBuilderTest : public test_support::CurveBuilderTest {};

TEST_F(ListPointBuilderTest, BuilderRowAtTheSameDistanceWins) {
  ASSERT_TRUE(empty_point_set_on_open(cc_->run.ws));
  init_point_selection_once(pc_);
  pc_.picks.points.panel.window_id = 1;
  ASSERT_TRUE(change_point_count(cc_->run.ws, 2));
  geometry::point_set_record r = point_set_view(cc_->run.ws);
  const std::array<std::array<float, 3>, 2> points{{{0.3f, 0.6f, 0.2f}, {0.7f, 0.2f, 0.5f}}};
  for (int64_t i = 1; i <= 2; ++i)
    for (int a = 0; a < 3; ++a) r.set_coordinate(a, i, points[static_cast<size_t>(i - 1)][static_cast<size_t>(a)]);
  open_window(1);
  set_rows({{0.9f, 0.9f, 0.9f}, {0.7f, 0.2f, 0.5f}});
  // The pointer in the physical window's pixels.
  (void)get_window_handle(wi_.registry, -9);
  const pointer_pick p = pick_at({0.7f, 0.2f, 0.5f});
  float best = 1.0e38f;
  EXPECT_EQ(pick_list_point(pc_, p.x, p.y, p.scale_x, p.scale_y, 0.9f, best), 2);
  EXPECT_EQ(point_list_integer(pc_, point_list_code::current_row), 2);
  EXPECT_EQ(set_current_list_point(pc_, -1), 0);
  // Without the row the list point is picked.
  set_rows({{0.9f, 0.9f, 0.9f}, {0.9f, 0.1f, 0.9f}});
  best = 1.0e38f;
  EXPECT_EQ(pick_list_point(pc_, p.x, p.y, p.scale_x, p.scale_y, 0.9f, best), 2);
  EXPECT_EQ(set_current_list_point(pc_, -1), 2);
}

}  // namespace
}  // namespace hf::ui
