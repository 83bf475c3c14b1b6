// The line editor's copy of a curve and its picture: loading, the view box,
// drawing only what changes colour, node marks, runs without windows and a
// copy far beyond the 900 points of a fixed buffer.
#include <gtest/gtest.h>

#include "editor_window_fixture.h"
#include "geometry/curves_2d/line_editor/editor_curve_view.h"

namespace hf::geometry::editor_test {
namespace {

struct CurveView : ::testing::Test {
  void SetUp() override {
    pictures.attach(s);
    s.services.curve_count = [this] { return curves.st.curve2d_count; };
  }
  void load(int32_t n, const std::vector<point_2d>& points) {
    curves.add_curve(n, points);
    ASSERT_EQ(copy_2d_curve_to_editor(s, curves.store, n), 0);
  }
  line_editor_session s;
  curve_store_fixture curves;
  picture_recorder pictures;
};

TEST_F(CurveView, CopyStatusesLeaveTheCopyAlone) {
  load(1, skewed_points(4));
  ASSERT_TRUE(curves.store.size_headers(2));  // curve 2 exists without points
  EXPECT_EQ(copy_2d_curve_to_editor(s, curves.store, 0), 1);
  EXPECT_EQ(copy_2d_curve_to_editor(s, curves.store, 3), 2);
  EXPECT_EQ(copy_2d_curve_to_editor(s, curves.store, 2), 3);
  EXPECT_EQ(s.edited_curve, 1);
  EXPECT_EQ(s.buffer.point_count(), 4);
  EXPECT_EQ(s.buffer.drawn_first, 1);
  EXPECT_EQ(s.buffer.drawn_last, 4);
  EXPECT_EQ(s.buffer.insertion_point, -1);
  EXPECT_EQ(s.buffer.points[2], (editor_point{skewed_points(4)[2].x, skewed_points(4)[2].z}));
}

TEST_F(CurveView, DrawStatuses) {
  EXPECT_EQ(draw_curve_in_editor(s, 1, 2), 1);  // nothing copied yet
  load(1, {{1, 1}});
  EXPECT_EQ(draw_curve_in_editor(s, 1, 1), 1);  // one point cannot be drawn
  load(2, skewed_points(10));
  EXPECT_EQ(draw_curve_in_editor(s, 4, 4), 2);
  EXPECT_EQ(draw_curve_in_editor(s, 0, 4), 3);
  EXPECT_EQ(draw_curve_in_editor(s, 4, 11), 4);
  EXPECT_TRUE(pictures.segments.empty());
  // A curve deleted from the store no longer counts as held.
  curves.store.delete_2d_curve(2);
  curves.st.curve2d_count = 1;
  EXPECT_EQ(draw_curve_in_editor(s, 1, 10), 1);
}

// Nodes 3 .. 5 set the box; all nine segments are drawn white and those
// outside the box reach beyond the unit square (clipped by the driver).
TEST_F(CurveView, ViewBoxFromARangeDrawsTheWholeCurve) {
  const std::vector<point_2d> pts = skewed_points(10);
  load(1, pts);
  ASSERT_EQ(draw_curve_in_editor(s, 3, 5), 0);
  ASSERT_EQ(pictures.segments.size(), 9u);
  for (const drawn_segment& d : pictures.segments) EXPECT_EQ(d.pen, 1);
  const line_editor_curve_buffer& b = s.buffer;
  EXPECT_FLOAT_EQ(b.xmax - b.xmin, b.ymax - b.ymin);
  for (int32_t k = 3; k <= 5; ++k) {
    const editor_point u = node_picture_position(b, k);
    EXPECT_GE(u.x, 0.0f);
    EXPECT_LE(u.x, 1.0f);
    EXPECT_GE(u.y, 0.0f);
    EXPECT_LE(u.y, 1.0f);
  }
  EXPECT_GT(pictures.segments.back().x2, 1.0f);
  EXPECT_EQ(b.drawn_first, 3);
  EXPECT_EQ(b.drawn_last, 5);
  // The 5% margin lies on the longer direction (z here); x is centred.
  const float zmin = std::min({pts[2].z, pts[3].z, pts[4].z}), zmax = std::max({pts[2].z, pts[3].z, pts[4].z});
  EXPECT_NEAR(b.ymin, zmin - 0.05f * (zmax - zmin), 1e-5f);
  EXPECT_NEAR(b.ymax, zmax + 0.05f * (zmax - zmin), 1e-5f);
  EXPECT_NEAR((b.xmin + b.xmax) / 2, (pts[2].x + pts[4].x) / 2, 1e-5f);
}

TEST_F(CurveView, BoxesOfFlatAndCoincidentRanges) {
  load(1, {{0, 2}, {4, 2}, {10, 2}});
  ASSERT_EQ(draw_curve_in_editor(s, 1, 3), 0);
  EXPECT_FLOAT_EQ(s.buffer.xmax - s.buffer.xmin, 11);
  EXPECT_FLOAT_EQ(s.buffer.ymax - s.buffer.ymin, 11);
  EXPECT_FLOAT_EQ(node_picture_position(s.buffer, 2).y, 0.5f);
  // Coinciding nodes leave finite scales and finite picture positions.
  load(2, {{3, 3}, {3, 3}, {5, 1}});
  ASSERT_EQ(draw_curve_in_editor(s, 1, 2), 0);
  EXPECT_TRUE(std::isfinite(s.buffer.x_scale));
  EXPECT_TRUE(std::isfinite(s.buffer.y_scale));
  EXPECT_FLOAT_EQ(node_picture_position(s.buffer, 1).x, 0.5f);
  for (const drawn_segment& d : pictures.segments) EXPECT_TRUE(std::isfinite(d.x2) && std::isfinite(d.y2));
}

// Only segments that change colour are drawn; the record follows.
TEST_F(CurveView, HighlightDrawsOnlyChanges) {
  load(1, skewed_points(10));
  ASSERT_EQ(draw_curve_in_editor(s, 1, 10), 0);
  pictures.clear();
  EXPECT_EQ(highlight_curve_segments(s, 1, 4, 1), 0);
  EXPECT_EQ(pictures.segments.size(), 3u);
  EXPECT_EQ(highlight_curve_segments(s, 2, 6, 1), 0);
  ASSERT_EQ(pictures.segments.size(), 5u);
  EXPECT_EQ(pictures.segments[3].pen, 2);
  EXPECT_FLOAT_EQ(pictures.segments[3].x1, node_picture_position(s.buffer, 4).x);
  EXPECT_EQ(highlight_curve_segments(s, 3, 5, 0), 0);  // segments 3-4, 4-5 back to white
  ASSERT_EQ(pictures.segments.size(), 7u);
  EXPECT_EQ(pictures.segments[6].pen, 1);
  for (int32_t k = 1; k <= 9; ++k) EXPECT_EQ(editor_bit(s.buffer.red_segments, k), k <= 2 || k == 5) << k;
  EXPECT_EQ(highlight_curve_segments(s, 5, 5, 1), 2);
  EXPECT_EQ(highlight_curve_segments(s, 0, 5, 1), 3);
  EXPECT_EQ(highlight_curve_segments(s, 5, 11, 1), 4);
  // A new view box forgets the colours and the marks.
  ASSERT_EQ(mark_curve_point(s, 3, 1), 0);
  ASSERT_EQ(draw_curve_in_editor(s, 1, 10), 0);
  EXPECT_FALSE(editor_bit(s.buffer.red_segments, 1));
  EXPECT_FALSE(editor_bit(s.buffer.marked_nodes, 3));
}

TEST_F(CurveView, MarksAndTheRedraw) {
  load(1, skewed_points(6));
  ASSERT_EQ(draw_curve_in_editor(s, 1, 6), 0);
  ASSERT_EQ(highlight_curve_segments(s, 1, 3, 1), 0);
  pictures.clear();
  EXPECT_EQ(mark_curve_point(s, 4, 1), 0);
  EXPECT_EQ(mark_curve_point(s, 4, 1), 0);  // already marked: nothing drawn
  ASSERT_EQ(pictures.octagons.size(), 1u);
  EXPECT_EQ(pictures.octagons[0].pen, 3);
  EXPECT_TRUE(pictures.segments.empty());
  EXPECT_EQ(mark_curve_point(s, 7, 1), 2);
  EXPECT_EQ(mark_curve_point(s, 0, 1), 2);
  ASSERT_EQ(mark_curve_point(s, 2, 1), 0);
  pictures.clear();
  // Unmarking paints the octagon black, then repairs the curve: segments in
  // their colours and the one remaining mark.
  EXPECT_EQ(mark_curve_point(s, 4, 0), 0);
  ASSERT_EQ(pictures.octagons.size(), 2u);
  EXPECT_EQ(pictures.octagons[0].pen, 8);
  EXPECT_EQ(pictures.octagons[1].pen, 3);
  EXPECT_FLOAT_EQ(pictures.octagons[1].u, node_picture_position(s.buffer, 2).x);
  ASSERT_EQ(pictures.segments.size(), 5u);
  EXPECT_EQ(pictures.segments[1].pen, 2);
  EXPECT_EQ(pictures.segments[2].pen, 1);
}

TEST_F(CurveView, WithoutWindowsTheRecordsStillFollow) {
  pictures.window = false;
  load(1, skewed_points(5));
  EXPECT_EQ(draw_curve_in_editor(s, 2, 4), 0);
  EXPECT_GT(s.buffer.x_scale, 0.0f);
  EXPECT_EQ(highlight_curve_segments(s, 1, 3, 1), 0);
  EXPECT_TRUE(editor_bit(s.buffer.red_segments, 2));
  EXPECT_EQ(mark_curve_point(s, 2, 1), 0);
  EXPECT_FALSE(editor_bit(s.buffer.marked_nodes, 2));  // not drawn, not recorded
  redraw_curve_in_editor(s);
  EXPECT_TRUE(pictures.segments.empty());
  EXPECT_TRUE(pictures.octagons.empty());
  // A single node draws nothing even with a window.
  pictures.window = true;
  load(2, {{1, 2}});
  redraw_curve_in_editor(s);
  EXPECT_TRUE(pictures.segments.empty());
}

TEST_F(CurveView, InsertionPoint) {
  int32_t status = 0;
  set_insertion_point(s, 0, status);
  EXPECT_EQ(status, 1);
  load(1, skewed_points(5));
  status = 7;
  set_insertion_point(s, 6, status);
  EXPECT_EQ(status, 2);
  set_insertion_point(s, -1, status);
  EXPECT_EQ(status, 2);
  status = 0;
  set_insertion_point(s, 5, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(s.buffer.insertion_point, 5);
}

// A copy holds the whole curve however long it is, and its colour records
// reach every node.
TEST_F(CurveView, CopyGrowsPastNineHundredPoints) {
  const std::vector<point_2d> pts = skewed_points(1500);
  load(1, pts);
  ASSERT_EQ(s.buffer.point_count(), 1500);
  EXPECT_EQ(s.buffer.points[1499], (editor_point{pts[1499].x, pts[1499].z}));
  ASSERT_EQ(draw_curve_in_editor(s, 1, 1500), 0);
  EXPECT_EQ(pictures.segments.size(), 1499u);
  EXPECT_EQ(highlight_curve_segments(s, 950, 1100, 1), 0);
  EXPECT_TRUE(editor_bit(s.buffer.red_segments, 1099));
  EXPECT_FALSE(editor_bit(s.buffer.red_segments, 1100));
  EXPECT_EQ(mark_curve_point(s, 1200, 1), 0);
  EXPECT_TRUE(editor_bit(s.buffer.marked_nodes, 1200));
  pictures.clear();
  redraw_curve_in_editor(s);
  EXPECT_EQ(pictures.segments.size(), 1499u);
  EXPECT_EQ(pictures.segments[1000].pen, 2);
  ASSERT_EQ(pictures.octagons.size(), 1u);
  EXPECT_FLOAT_EQ(pictures.octagons[0].u, node_picture_position(s.buffer, 1200).x);
}

}  // namespace
}  // namespace hf::geometry::editor_test
