// The 3D curve table: opening curves, joining pieces at the nearer end,
// removing the last piece and deleting; and the arc and B-spline numerics.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <vector>

#include "geometry/curves_3d/curve_3d_records.h"
#include "geometry/curves_3d/curve_3d_table.h"
#include "geometry/services/space_curve_numerics.h"

namespace hf::geometry {
namespace {

// A work space with the three curve arrays at length 1 and no curve open, the starting state of
// each test.
struct table {
  run::work_space ws;
  curve_3d_state st;
  table() {
    // EXPECT is used because the fatal ASSERT macros return from the function, which a constructor
    // does not allow.
    EXPECT_TRUE(ws.allocate(200'000));
    for (const run::ws_slot s : {run::ws_slot::curve3d_records, run::ws_slot::curve3d_points,
                                 run::ws_slot::curve3d_segments}) {
      EXPECT_TRUE(ws.resize_ws_array(s, 1));
    }
  }
  std::vector<float> points(int32_t n) const { return curve3d_points_of(ws, n); }
  // Returns -1 when the curve has no record, which keeps that case apart from an empty curve with
  // 0 segments.
  int32_t segments(int32_t n) const {
    curve3d_reader r;
    return curve3d_record_of(ws, n, r) ? r.segment_count() : -1;
  }
};

TEST(Curve3dTable, OpeningCreatesEmptyRecordsUpToTheNumber) {
  table t;
  // Curve numbers start at 1, so 0 is refused and the current curve stays unset.
  EXPECT_EQ(open_3d_curve(t.ws, t.st, 0), open_curve_status::not_positive);
  EXPECT_EQ(t.st.current_3d_curve, 0);
  ASSERT_EQ(open_3d_curve(t.ws, t.st, 3), open_curve_status::opened);
  // Opening number 3 in an empty table also creates records 1 and 2, so the count is the highest
  // number opened.
  EXPECT_EQ(curve3d_count(t.ws), 3);
  EXPECT_EQ(t.st.current_3d_curve, 3);
  curve3d_reader r;
  ASSERT_TRUE(curve3d_record_of(t.ws, 3, r));
  EXPECT_EQ(r.point_count(), 0);
  // Positions are 1-based, so even a curve without points has position 1.
  EXPECT_EQ(r.point_position(), 1);
  // The record consists of integer words, and these two hold the bits of floats, hence the cast.
  EXPECT_EQ(std::bit_cast<float>(r.words[7]), 3.16e18f);
  EXPECT_EQ(std::bit_cast<float>(r.words[8]), -3.16e18f);
  ASSERT_TRUE(curve3d_record_of(t.ws, 1, r));
  EXPECT_EQ(r.words[3], 0);
  // A number too large for the table must fail without a partial growth: the count is still 3.
  EXPECT_EQ(open_3d_curve(t.ws, t.st, 2'000'000'000), open_curve_status::too_large);
  EXPECT_EQ(curve3d_count(t.ws), 3);
}

TEST(Curve3dTable, PiecesJoinAtTheNearerEnd) {
  // The first piece is the same in each case, (1,0,0) to (2,0,0); `second` is joined to it and
  // `expected` is the whole curve.
  struct join_case {
    const char* name;
    std::vector<float> second;
    std::vector<float> expected;
  };
  const join_case cases[] = {
      {"first point at the last: appended", {2, 0, 0, 3, 0, 0}, {1, 0, 0, 2, 0, 0, 2, 0, 0, 3, 0, 0}},
      {"last point at the last: reversed", {3, 0, 0, 2, 0, 0}, {1, 0, 0, 2, 0, 0, 2, 0, 0, 3, 0, 0}},
      {"last point at the first: in front", {-1, 0, 0, 1, 0, 0}, {-1, 0, 0, 1, 0, 0, 1, 0, 0, 2, 0, 0}},
      {"a tie goes to the end", {1.5f, 5, 0, 9, 9, 9}, {1, 0, 0, 2, 0, 0, 1.5f, 5, 0, 9, 9, 9}},
  };
  for (const join_case& c : cases) {
    SCOPED_TRACE(c.name);
    table t;
    ASSERT_EQ(open_3d_curve(t.ws, t.st, 1), open_curve_status::opened);
    ASSERT_TRUE(store_curve_piece(t.ws, t.st, {1, 0, 0, 2, 0, 0}));
    ASSERT_TRUE(store_curve_piece(t.ws, t.st, c.second));
    // Points where pieces meet are kept twice, so two pieces of two points give four. In the tie
    // case, (1.5, 5, 0) has squared distance 0.25 + 25 = 25.25 to both ends, and the piece is
    // appended unreversed.
    EXPECT_EQ(t.points(1), c.expected);
    EXPECT_EQ(t.segments(1), 2);
  }
}

TEST(Curve3dTable, SinglePointsCloseOrJoinTheEnds) {
  table t;
  ASSERT_EQ(open_3d_curve(t.ws, t.st, 1), open_curve_status::opened);
  ASSERT_TRUE(store_curve_piece(t.ws, t.st, {0, 0, 0, 1, 0, 0, 1, 1, 0}));
  ASSERT_TRUE(store_curve_piece(t.ws, t.st, {1, 1, 0}));  // equal to the last: closes
  // The single point becomes a closing piece of two points, from the last point (1, 1, 0) back to
  // the first (0, 0, 0), giving five points in two pieces.
  EXPECT_EQ(t.points(1), (std::vector<float>{0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0, 0, 0, 0}));
  // After closing, both ends are (0, 0, 0), so there is no gap left for this point to bridge.
  EXPECT_FALSE(store_curve_piece(t.ws, t.st, {0, 0, 0}));  // equal to both ends
  EXPECT_FALSE(store_curve_piece(t.ws, t.st, {}));         // no points, no piece
  EXPECT_EQ(t.segments(1), 2);
}

TEST(Curve3dTable, RemovingAFrontPieceRenumbersTheOthers) {
  table t;
  ASSERT_EQ(open_3d_curve(t.ws, t.st, 1), open_curve_status::opened);
  ASSERT_TRUE(store_curve_piece(t.ws, t.st, {1, 0, 0, 2, 0, 0}));
  ASSERT_TRUE(store_curve_piece(t.ws, t.st, {-1, 0, 0, 1, 0, 0}));
  std::span<const int32_t> pieces = t.ws.array(run::ws_slot::curve3d_segments);
  // Piece records stay in the order of storing, not of position along the curve. The two points
  // put in front move the first piece's range from 1..2 to 3..4.
  EXPECT_EQ(pieces[1], 3);  // the first piece now covers points 3 and 4
  EXPECT_EQ(pieces[2], 4);
  // The piece removed is the one stored last, although its points come first in the curve. The
  // remaining piece must then start at point 1 again.
  remove_last_curve_piece(t.ws, t.st);
  EXPECT_EQ(t.points(1), (std::vector<float>{1, 0, 0, 2, 0, 0}));
  // The array is fetched again here, as the span taken earlier need not outlast a change to the
  // work space.
  EXPECT_EQ(t.ws.array(run::ws_slot::curve3d_segments)[1], 1);
  remove_last_curve_piece(t.ws, t.st);
  remove_last_curve_piece(t.ws, t.st);  // an empty curve changes nothing
  EXPECT_EQ(t.segments(1), 0);
  curve_3d_state none;
  remove_last_curve_piece(t.ws, none);  // no current curve touches nothing
}

TEST(Curve3dTable, RedefiningAnEarlierCurveKeepsTheLaterOne) {
  table t;
  // Curve 5 gets its points before curve 2, so storing by number and storing by age differ;
  // growing curve 2 must not disturb curve 5.
  ASSERT_EQ(open_3d_curve(t.ws, t.st, 5), open_curve_status::opened);
  ASSERT_TRUE(store_curve_piece(t.ws, t.st, {0, 0, 0, 1, 1, 1}));
  ASSERT_EQ(open_3d_curve(t.ws, t.st, 2), open_curve_status::opened);
  ASSERT_TRUE(store_curve_piece(t.ws, t.st, {5, 5, 5, 6, 6, 6}));
  EXPECT_EQ(t.points(5), (std::vector<float>{0, 0, 0, 1, 1, 1}));
  EXPECT_EQ(t.points(2), (std::vector<float>{5, 5, 5, 6, 6, 6}));
  delete_3d_curve(t.ws, t.st, 2);
  // The deleted curve was the current one, so no curve is current afterwards.
  EXPECT_EQ(t.st.current_3d_curve, 0);
  EXPECT_TRUE(t.points(2).empty());
  delete_3d_curve(t.ws, t.st, 9);  // beyond the count: ignored
  // Deleting empties a curve but keeps its number, so the count stays 5 and later curves are not
  // renumbered.
  EXPECT_EQ(curve3d_count(t.ws), 5);
}

TEST(SpaceCurveNumerics, HalfCircleAndColinearPoints) {
  space_arc arc;
  const std::array<float, 3> x{1, 0, -1}, y{0, 1, 0}, z{0, 0, 0};
  ASSERT_TRUE(arc_through_three_points(x, y, z, arc));
  // The points (1,0), (0,1) and (-1,0) lie on the unit circle around the origin, half a turn from
  // first to last. The absolute value leaves the turning direction open.
  EXPECT_NEAR(std::fabs(arc.end_degrees - arc.start_degrees), 180.0f, 1e-3f);
  for (float c : arc.centre) EXPECT_NEAR(c, 0.0f, 1e-6f);
  // Two ways to have no unique circle: three points on the line x = y, and a first point equal to
  // the second.
  const std::array<float, 3> lx{0, 1, 2}, ly{0, 1, 2}, same{1, 1, 0};
  EXPECT_FALSE(arc_through_three_points(lx, ly, z, arc));
  EXPECT_FALSE(arc_through_three_points(same, same, z, arc));
}

TEST(SpaceCurveNumerics, ClampedCubicAndSelectedPoints) {
  // Eight knots and four control points make a single cubic Bezier span, with weights 1, 3, 3, 1
  // over 8 at the middle.
  const std::vector<float> knots{0, 0, 0, 0, 1, 1, 1, 1};
  const std::vector<float> control{0, 0, 0, 1, 2, 0, 3, 2, 0, 4, 0, 0};
  // Equal weights cancel in the rational form, so the results must match those of the unweighted
  // curve.
  const std::vector<float> twos{2, 2, 2, 2};
  const std::vector<float> u{0, 0.5f, 1};
  std::vector<float> x(3), y(3), z(3);
  evaluate_bspline_curve_points(knots, control, {}, {}, 0, u, x, y, z);
  EXPECT_FLOAT_EQ(x[0], 0);
  EXPECT_FLOAT_EQ(x[1], 2);  // Bezier midpoint: (0 + 3 + 9 + 4) / 8
  // The y values 0, 2, 2, 0 give (0 + 6 + 6 + 0) / 8 = 1.5.
  EXPECT_FLOAT_EQ(y[1], 1.5f);
  EXPECT_FLOAT_EQ(x[2], 4);
  std::vector<float> rx(3, -7), ry(3), rz(3);
  const std::vector<int32_t> codes{0, 4, 0};
  // Only parameters whose code equals the given 4 are evaluated, here the middle one; the marker
  // -7 in the first entry must survive.
  evaluate_bspline_curve_points(knots, control, twos, codes, 4, u, rx, ry, rz);
  EXPECT_EQ(rx[0], -7);
  EXPECT_FLOAT_EQ(rx[1], 2);
  EXPECT_FLOAT_EQ(ry[1], 1.5f);
}

}  // namespace
}  // namespace hf::geometry
