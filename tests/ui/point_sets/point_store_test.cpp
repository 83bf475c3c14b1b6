// The point set of ws_slot::point_sets as the panel keeps it, the pick buffer as
// picks fill it (flush, suppression, journal step, markers) and the list points
// over both, drawn into a headless physical window.
#include <gtest/gtest.h>

#include <vector>

#include "../../platform/draw/test_window.h"
#include "core_pick_fixture.h"
#include "geometry/fitting/pick_buffer.h"
#include "platform/display/raster.h"
#include "ui/point_sets/list_point_picks.h"
#include "ui/point_sets/list_points.h"
#include "ui/point_sets/pick_buffer_picks.h"
#include "ui/point_sets/point_set_store.h"

namespace hf::ui {
namespace {

namespace display = platform::display;
namespace pb = geometry::point_bits;

// Exercises the point set, the pick buffer and the list numbers that run over both, all through
// the shared panel state. SetUp maps a window, empties the set and marks the panel open. Tests
// then put points straight into the set with add_points or send them through append_pick, whose
// picks wait in the buffer until a flush moves them into the set. Drawing is judged by comparing
// whole pictures of the window, so a marker that is drawn and then taken away has to restore every
// pixel.
class PointStore : public test_support::CorePickTest {
 protected:
  static constexpr int width = 400, height = 300;
  void SetUp() override {
    CorePickTest::SetUp();
    window_ = &platform::draw::test_support::make_mapped_window("hf_point_store", width, height);
    // Offset plus scale gives 20 + 360 = 380 across and 10 + 280 = 290 the other way, inside the
    // 400 by 300 window. The tests that compare pictures keep their coordinates between 0 and 1.
    g_->device.x_offset = 20;
    g_->device.y_offset = 10;
    g_->device.x_scale = 360;
    g_->device.y_scale = 280;
    // Has to come before any add_points, which reads the present count to find where its points
    // go.
    ASSERT_TRUE(empty_point_set_on_open(ws()));
    pc_.picks.points.panel.window_id = 5;  // the panel counts as open
  }
  run::work_space& ws() { return cc_->run.ws; }
  geometry::point_set_record set() { return point_set_view(ws()); }
  // Appends points with the given boundary flags (1, 2, 4, 8) and surface bits.
  void add_points(const std::vector<std::array<float, 3>>& p, const std::vector<int32_t>& flags,
                  const std::vector<bool>& in_surface) {
    // The new points follow those already there: with 2 in the set, p[0] becomes point 3. flags
    // and in_surface are indexed alongside p, so they need at least as many entries.
    const int32_t n = set().point_count();
    ASSERT_TRUE(change_point_count(ws(), static_cast<int64_t>(p.size())));
    // The record is taken after the count has grown, so nothing below relies on a view made before
    // the change.
    geometry::point_set_record r = set();
    for (size_t k = 0; k < p.size(); ++k) {
      const int32_t i = n + static_cast<int32_t>(k) + 1;
      for (int a = 0; a < 3; ++a) r.set_coordinate(a, i, p[k][static_cast<size_t>(a)]);
      // Clear bits are written as well as set ones, so a new point keeps nothing from earlier use
      // of its place. Flags 10 (2 | 8) set the bits of boundaries 2 and 4 and clear those of 1 and
      // 3.
      for (int32_t b = 0; b < 4; ++b) r.set_bit(pb::on_boundary_1 + b, i, (flags[k] >> b & 1) != 0);
      r.set_bit(pb::in_surface, i, in_surface[k]);
    }
  }
  // Packs the four boundary bits back into the form add_points takes, so a test can compare a
  // point with the flags it was given.
  int32_t boundary_flag(int32_t i) {
    int32_t f = 0;
    for (int32_t b = 0; b < 4; ++b) f |= set().bit(pb::on_boundary_1 + b, i) ? 1 << b : 0;
    return f;
  }
  // Returns a copy, so a picture kept from before a drawing does not change with the window.
  display::raster picture() const {
    const display::raster* r = display::window_raster(window_->handle);
    return r ? *r : display::raster{};
  }
  platform::window::window_record* window_ = nullptr;
};

TEST_F(PointStore, OpeningEmptiesTheSetAndSizesAFreshSlot) {
  EXPECT_EQ(ws().get_ws_array_length(run::ws_slot::point_sets), 6380);
  add_points({{1, 2, 3}}, {0}, {true});
  set().set_tail_length(0);
  // A length that differs from the fresh 6380 shows whether the second opening sizes the slot
  // again.
  ASSERT_TRUE(ws().resize_ws_array(run::ws_slot::point_sets, 40));
  ASSERT_TRUE(empty_point_set_on_open(ws()));
  EXPECT_EQ(ws().get_ws_array_length(run::ws_slot::point_sets), 40);  // a used slot keeps its length
  EXPECT_EQ(set().point_count(), 0);
  EXPECT_EQ(set().tail_length(), 0);
}

TEST_F(PointStore, CoincidentPointsFoldOntoTheFirstWithBoundaryBitsOred) {
  // Three copies of a skewed point, then a distinct one.
  const std::array<float, 3> a{0.37f, -1.21f, 2.9f}, b{0.37f, -1.21f, 2.91f};
  add_points({a, a, a, b}, {1, 4, 2 | 8, 8}, {false, true, true, true});
  // The merge reports how many points became redundant but leaves the count alone. The caller
  // takes them off the end with change_point_count, here 4 - 2 = 2 points.
  const int32_t redundant = merge_coincident_points(ws(), 4);
  ASSERT_EQ(redundant, 2);
  ASSERT_TRUE(change_point_count(ws(), -redundant));
  ASSERT_EQ(set().point_count(), 2);
  // The three copies carried 1, 4 and 2 | 8, which join to 15.
  EXPECT_EQ(boundary_flag(1), 1 | 2 | 4 | 8);
  EXPECT_FALSE(set().bit(pb::in_surface, 1));  // the surface bit is the first copy's
  // The distinct point moved from place 4 to place 2, and its coordinates, flags and surface bit
  // have to move with it.
  EXPECT_EQ(set().coordinate(2, 2), 2.91f);
  EXPECT_EQ(boundary_flag(2), 8);
  EXPECT_TRUE(set().bit(pb::in_surface, 2));
}

TEST_F(PointStore, InterleavedCopiesMoveDownInOrder) {
  const std::array<float, 3> a{1, 2, 3}, b{-4, 5, 0.5f}, c{7, -8, 9};
  add_points({a, b, a, b, c}, {1, 2, 4, 8, 3}, {true, false, true, true, false});
  // Point 3 folds onto 1 and point 4 onto 2, so c moves from place 5 to place 3.
  EXPECT_EQ(merge_coincident_points(ws(), 5), 2);
  ASSERT_TRUE(change_point_count(ws(), -2));
  EXPECT_EQ(boundary_flag(1), 1 | 4);
  EXPECT_EQ(boundary_flag(2), 2 | 8);
  EXPECT_EQ(boundary_flag(3), 3);
  EXPECT_EQ(set().coordinate(0, 3), 7.0f);
  // Place 3 held a copy of a with the surface bit set, so a clear bit here shows that c's bits
  // replaced the old ones and were not joined to them.
  EXPECT_FALSE(set().bit(pb::in_surface, 3));
  EXPECT_TRUE(set().bit(pb::in_surface, 1));
}

TEST_F(PointStore, DistinctPointsStayWhereTheyAre) {
  // The first two points differ by only 0.001 in z and still count as distinct.
  add_points({{1, 2, 3}, {1, 2, 3.001f}, {0, 0, 0}}, {1, 2, 4}, {true, true, true});
  EXPECT_EQ(merge_coincident_points(ws(), 3), 0);
  EXPECT_EQ(boundary_flag(2), 2);
  EXPECT_EQ(merge_coincident_points(ws(), 0), 0);
}

TEST_F(PointStore, The501stPickFlushesTheFirst500) {
  // The buffer holds 500 picks. The 501st first sends those to the set and then becomes pick 1 of
  // the emptied buffer.
  for (int32_t i = 1; i <= 501; ++i) append_pick(pc_, 0.01f * static_cast<float>(i), 0.5f, 0.25f, 2);
  const geometry::pick_buffer& b = point_pick_buffer(pc_);
  ASSERT_EQ(b.pick_count, 1);
  // Exact comparison works because the expected value repeats the same float product that made the
  // pick.
  EXPECT_EQ(b.x[0], 0.01f * 501.0f);
  // A pick for boundary 2 gets the surface bit as well as its boundary bit.
  EXPECT_TRUE(b.bit(pb::in_surface, 1));
  EXPECT_TRUE(b.bit(pb::on_boundary_1 + 1, 1));
  ASSERT_EQ(set().point_count(), 500);
  EXPECT_EQ(set().coordinate(0, 500), 0.01f * 500.0f);
  EXPECT_EQ(boundary_flag(500), 2);
  EXPECT_TRUE(set().bit(pb::in_surface, 317));
  // The list count covers both stores, 500 points in the set and 1 waiting pick, so a flush does
  // not alter it.
  EXPECT_EQ(list_point_count(pc_), 501);
}

TEST_F(PointStore, APickSetsItsBitsSnapshotsTheLastAndIsJournalled) {
  // The snapshots below refer to the edited object, boundary 3. Pick 1 is appended to that object
  // and pick 2 to the surface alone.
  pc_.picks.points.panel.edited_object = 3;
  append_pick(pc_, 1, 2, 3, 3);
  append_pick(pc_, 4, 5, 6, 0);
  append_pick(pc_, 7, 8, 9, 9);  // no object: no bit
  const geometry::pick_buffer& b = point_pick_buffer(pc_);
  ASSERT_EQ(b.pick_count, 3);
  EXPECT_TRUE(b.bit(pb::undo_snapshot, 1));   // pick 1 was on boundary 3
  EXPECT_FALSE(b.bit(pb::undo_snapshot, 2));  // pick 2 was not
  // Picks 1 and 2 both have the surface bit, only pick 1 is on boundary 3, and the pick for object
  // 9 counts in neither.
  EXPECT_EQ(geometry::count_picks(b, 0), 2);
  EXPECT_EQ(geometry::count_picks(b, 3), 1);
  const edit_journal_record& j = pc_.picks.points.edit.journal;
  EXPECT_EQ(j.operation, journal_op::pick_appended);
  // The journal holds the latest pick only, so its z is that of the third.
  EXPECT_EQ(j.z, 9.0f);
}

TEST_F(PointStore, SuppressedPicksChangeNothing) {
  const display::raster before = picture();
  // The call returns the earlier setting while storing the new one, and -1 asks without changing
  // it. That is why the call with 0 further down still returns 1.
  EXPECT_EQ(get_set_marker_suppress(pc_, 1), 0);
  append_pick(pc_, 0.5f, 0.5f, 0.5f, 0);
  EXPECT_EQ(point_pick_buffer(pc_).pick_count, 0);
  EXPECT_EQ(pc_.picks.points.edit.journal.operation, journal_op::none);
  EXPECT_TRUE(picture().pixels() == before.pixels());
  EXPECT_EQ(get_set_marker_suppress(pc_, -1), 1);
  EXPECT_EQ(get_set_marker_suppress(pc_, 0), 1);
  // The same pick is accepted once the switch is off, so the switch alone held it back before.
  append_pick(pc_, 0.5f, 0.5f, 0.5f, 0);
  EXPECT_EQ(point_pick_buffer(pc_).pick_count, 1);
  EXPECT_FALSE(picture().pixels() == before.pixels());  // the new pick's marker
}

TEST_F(PointStore, UndoAfterAFlushNeitherDropsNorCopiesThePick) {
  add_points({{0.1f, 0.2f, 0.3f}}, {0}, {true});
  append_pick(pc_, 0.4f, 0.5f, 0.6f, 0);
  ASSERT_TRUE(flush_point_picks(pc_));
  // The flushed pick has left the buffer, so its journal step is dropped and an undo finds nothing
  // to act on.
  EXPECT_EQ(pc_.picks.points.edit.journal.operation, journal_op::none);
  // Undo is asked for twice, so that neither a step back nor its reversal can alter the count of 1
  // + 1 = 2 points.
  edit_journal(pc_, journal_op::undo, 0, 0, 0, 0);
  edit_journal(pc_, journal_op::undo, 0, 0, 0, 0);
  EXPECT_EQ(set().point_count(), 2);
  EXPECT_EQ(point_pick_buffer(pc_).pick_count, 0);
  // A membership step survives a flush: its list numbers stay valid.
  pc_.picks.points.edit.journal.operation = journal_op::membership;
  append_pick(pc_, 1, 1, 1, 0);
  // append_pick has just written its own step into the journal, so the membership step is put back
  // before the flush.
  pc_.picks.points.edit.journal.operation = journal_op::membership;
  ASSERT_TRUE(flush_point_picks(pc_));
  EXPECT_EQ(pc_.picks.points.edit.journal.operation, journal_op::membership);
}

TEST_F(PointStore, ListNumbersRunOverTheSetThenThePicks) {
  add_points({{0.2f, 0.3f, 0.4f}, {0.6f, 0.1f, 0.9f}}, {0, 2}, {false, true});
  append_pick(pc_, 0.7f, 0.7f, 0.2f, 1);
  list_point p;
  ASSERT_EQ(get_list_point(pc_, 3, p), list_point_status::ok);  // N + M: the last pick
  EXPECT_EQ(p.x, 0.7f);
  EXPECT_EQ(p.membership, static_cast<int32_t>(0xA000'0000u));  // in_surface, on_boundary_1
  EXPECT_EQ(get_list_point(pc_, 4, p), list_point_status::outside_list);
  EXPECT_EQ(get_list_point(pc_, 0, p), list_point_status::outside_list);
  // Number 2 lies in the set and number 3 is the first pick, so one call has to write to either
  // store. The buffer's coordinate arrays count from 0, hence z[0].
  ASSERT_EQ(set_list_point_coordinates(pc_, 2, -1, -2, -3), list_point_status::ok);
  ASSERT_EQ(set_list_point_coordinates(pc_, 3, -4, -5, -6), list_point_status::ok);
  EXPECT_EQ(set().coordinate(1, 2), -2.0f);
  EXPECT_EQ(point_pick_buffer(pc_).z[0], -6.0f);

  // The state word for object Boundary 2: point 1 is not in_surface.
  EXPECT_EQ(list_point_object(pc_, 2), 0);
  EXPECT_EQ(list_point_object(pc_, -1), 2);
  EXPECT_EQ(set_current_list_point(pc_, 1), 0);
  ASSERT_EQ(get_list_point(pc_, 1, p), list_point_status::ok);
  EXPECT_FALSE(p.eligible());
  // Being current does not depend on being eligible: point 1 lacks the surface bit yet can be the
  // current point.
  EXPECT_TRUE(p.current());
  ASSERT_EQ(get_list_point(pc_, 2, p), list_point_status::ok);
  EXPECT_TRUE(p.eligible());
  EXPECT_TRUE(p.member());
  ASSERT_EQ(get_list_point(pc_, 3, p), list_point_status::ok);
  EXPECT_TRUE(p.eligible());
  // The pick has the surface bit but lies on boundary 1, so it could join boundary 2 without being
  // a member.
  EXPECT_FALSE(p.member());
  EXPECT_EQ(list_point_object(pc_, 7), 2);
  ASSERT_EQ(get_list_point(pc_, 2, p), list_point_status::ok);
  EXPECT_EQ(p.state, 0);  // above 4 only the current bit
  EXPECT_EQ(list_point_aux_mode(pc_, -1), 0);
}

TEST_F(PointStore, WithThePanelClosedNothingAnswers) {
  add_points({{0.5f, 0.5f, 0.5f}}, {0}, {true});
  // The set still holds a point, so the refusals below come from the closed panel and not from an
  // empty list.
  pc_.picks.points.panel.window_id = 0;
  const display::raster before = picture();
  list_point p;
  EXPECT_EQ(get_list_point(pc_, 1, p), list_point_status::no_point_set);
  EXPECT_EQ(set_list_point_coordinates(pc_, 1, 0, 0, 0), list_point_status::no_point_set);
  EXPECT_EQ(set_current_list_point(pc_, -1), -1);
  EXPECT_EQ(set_current_list_point(pc_, 1), -1);
  draw_list_point_marker(pc_, 1);
  move_list_point_highlight(pc_, 1);
  EXPECT_TRUE(picture().pixels() == before.pixels());
}

TEST_F(PointStore, TheHighlightMovesAndComesBack) {
  add_points({{0.2f, 0.3f, 0.4f}, {0.6f, 0.1f, 0.9f}, {0.8f, 0.8f, 0.1f}}, {0, 0, 0}, {true, false, true});
  const display::raster blank = picture();
  for (int32_t k = 1; k <= 3; ++k) draw_list_point_marker(pc_, k);
  const display::raster ordinary = picture();
  EXPECT_FALSE(ordinary.pixels() == blank.pixels());

  move_list_point_highlight(pc_, 1);
  const display::raster lit = picture();
  EXPECT_FALSE(lit.pixels() == ordinary.pixels());
  move_list_point_highlight(pc_, 1);  // already current: nothing drawn
  EXPECT_TRUE(picture().pixels() == lit.pixels());
  move_list_point_highlight(pc_, 3);
  // Moving to 3 has to restore point 1's marker and moving to 0 that of point 3, or the picture
  // would differ from the one before the highlight.
  move_list_point_highlight(pc_, 0);
  EXPECT_TRUE(picture().pixels() == ordinary.pixels());
  EXPECT_EQ(set_current_list_point(pc_, -1), 0);

  // Boundary 2: point 2 is not in_surface, so it is neither drawn nor lit.
  (void)list_point_object(pc_, 2);
  move_list_point_highlight(pc_, 2);
  EXPECT_TRUE(picture().pixels() == ordinary.pixels());
  draw_list_point_marker(pc_, -2);
  EXPECT_TRUE(picture().pixels() == ordinary.pixels());
  // The sign does not matter: a second drawing erases the marker.
  move_list_point_highlight(pc_, 0);
  // The calls differ only in sign and cancel each other, so the picture with its three markers
  // comes back.
  draw_list_point_marker(pc_, -3);
  draw_list_point_marker(pc_, 3);
  EXPECT_TRUE(picture().pixels() == ordinary.pixels());
}

}  // namespace
}  // namespace hf::ui
