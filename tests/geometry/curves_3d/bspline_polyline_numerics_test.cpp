// B-spline and polyline numerics: evaluation, knot insertion, sampling,
// nearest points, ordering of scattered points and the index-list sort.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "geometry/curves_3d/bspline_polyline_numerics.h"
#include "geometry/services/index_sorting.h"

namespace hf::geometry {
namespace {

// Nine knots less five control points give order 4, a cubic. Both end knots are repeated four
// times, so the curve starts and ends on its outer control points; 0.4 is the one interior knot.
const std::vector<float> cubic_knots{0, 0, 0, 0, 0.4f, 1, 1, 1, 1};
const std::vector<float> cubic_control{0, 0, 0, 1, 2, 0, 2, -1, 1, 3, 1, 0, 4, 0, 2};
const std::vector<float> no_weights{0};

// Wraps the single parameter t as a span of one, so the evaluator writes just one 3D point.
std::array<float, 3> point_at(const std::vector<float>& k, const std::vector<float>& c, float t) {
  std::array<float, 3> p{};
  evaluate_bspline_points(k, no_weights, c, 3, std::span<const float>(&t, 1), p);
  return p;
}

TEST(BsplineNumerics, EvaluationEndsOnTheControlPolygonAndChecksItsDimension) {
  // The last knot itself must be a valid parameter: it yields the last control point exactly, not
  // zeros from an empty span.
  const std::array<float, 3> end = point_at(cubic_knots, cubic_control, 1.0f);
  EXPECT_EQ(end, (std::array<float, 3>{4, 0, 2}));
  EXPECT_EQ(point_at(cubic_knots, cubic_control, 0.0f), (std::array<float, 3>{0, 0, 0}));
  // A 2D curve of degree 1 and a dimension of 4 (nothing written).
  const std::vector<float> k{0, 0, 1, 1}, c{0, 0, 2, 4};
  // Four knots and two control points give order 2, a straight line, so t = 0.25 yields 0.25 * (2,
  // 4) = (0.5, 1).
  const std::vector<float> t{0, 0.25f, 1};
  std::vector<float> out(6, -1);
  evaluate_bspline_points(k, no_weights, c, 2, t, out);
  EXPECT_EQ(out, (std::vector<float>{0, 0, 0.5f, 1, 2, 4}));
  // The -1 values act as markers: any write for the refused dimension would replace one.
  std::vector<float> untouched(8, -1);
  evaluate_bspline_points(k, no_weights, c, 4, std::span<const float>(t).first(2), untouched);
  EXPECT_EQ(untouched, std::vector<float>(8, -1));
}

TEST(BsplineNumerics, KnotInsertionKeepsTheCurve) {
  std::vector<float> k = cubic_knots, c = cubic_control;
  // Inserting at either end knot is refused, and both vectors must come back unchanged.
  EXPECT_FALSE(insert_knot_curve(k, c, 3, 0.0f));
  EXPECT_FALSE(insert_knot_curve(k, c, 3, 1.0f));
  EXPECT_EQ(k, cubic_knots);
  EXPECT_EQ(c, cubic_control);
  ASSERT_TRUE(insert_knot_curve(k, c, 3, 0.4f));  // raises an interior knot's multiplicity
  ASSERT_TRUE(insert_knot_curve(k, c, 3, 0.7f));
  // Each insertion adds one knot and one control point of three floats, so two of them add 2 and
  // 6.
  EXPECT_EQ(k.size(), cubic_knots.size() + 2);
  EXPECT_EQ(c.size(), cubic_control.size() + 6);
  // The parameters include both ends, both inserted knots and values between them, where a wrong
  // span choice would show.
  for (float t : {0.0f, 0.1f, 0.4f, 0.55f, 0.7f, 0.95f, 1.0f}) {
    const auto a = point_at(cubic_knots, cubic_control, t), b = point_at(k, c, t);
    for (std::size_t d = 0; d < 3; ++d) EXPECT_NEAR(a[d], b[d], 1e-5f) << "t " << t;
  }
  // The same insertion in one row of a net of two rows (d2 = 2).
  std::vector<float> kn = cubic_knots, net(3 * 2 * 6, 0);
  // The net is sized for six points by two rows, one more than the five filled in. Point j of the
  // first row starts at float 6 * j and its neighbour in the other row at 6 * j + 3.
  for (int j = 0; j < 5; ++j)
    for (int d = 0; d < 3; ++d) net[std::size_t(j * 6 + d)] = cubic_control[std::size_t(j * 3 + d)];
  ASSERT_TRUE(insert_knot_net(kn, net, 3, 5, 2, 0.7f));
  std::vector<float> k2 = cubic_knots, c2 = cubic_control;
  // The same knot put into a plain curve serves as the reference; the net's row must match it bit
  // for bit, so the comparison has no tolerance.
  ASSERT_TRUE(insert_knot_curve(k2, c2, 3, 0.7f));
  for (int j = 0; j < 6; ++j)
    for (int d = 0; d < 3; ++d) EXPECT_EQ(net[std::size_t(j * 6 + d)], c2[std::size_t(j * 3 + d)]);
  EXPECT_EQ(net[3], 0.0f);  // the other row is not touched
}

TEST(BsplineNumerics, SamplingOfALinearCurveGivesItsControlPoints) {
  const std::vector<float> k{0, 0, 1, 2, 2}, c{0, 0, 0, 1, 1, 0, 3, 1, 0};
  std::vector<float> t(10), p(30);
  // Straight spans need no points between knots, so a capacity of 10 yields just 3 samples, at
  // knots 0, 1 and 2. Only the first 3 entries are compared.
  ASSERT_EQ(sample_bspline_curve(k, c, 1e-4f, t, p, 10), 3);
  EXPECT_EQ(std::vector<float>(t.begin(), t.begin() + 3), (std::vector<float>{0, 1, 2}));
  EXPECT_EQ(std::vector<float>(p.begin(), p.begin() + 9), c);
  // A curved one fills a small capacity and returns it, parameters rising.
  std::vector<float> t2(6), p2(18);
  // Reaching the capacity is not reported as an error; the return value is the number of points
  // written.
  EXPECT_EQ(sample_bspline_curve(cubic_knots, cubic_control, 1e-6f, t2, p2, 6), 6);
  for (std::size_t i = 1; i < 6; ++i) EXPECT_LT(t2[i - 1], t2[i]);
}

TEST(BsplineNumerics, TwoCurvesAreSampledUpToTheLastKnot) {
  const std::vector<float> k{0, 0, 2, 2}, c1{0, 0, 0, 2, 0, 0}, c2{0, 1, 0, 4, 1, 0};
  std::vector<float> t(3), p1(9), p2(9);
  // Three even samples over the knots 0 to 2 fall at 0, 1 and 2. The last one must reach the end
  // points, x = 2 and x = 4.
  sample_two_bspline_curves(k, c1, c2, t, p1, p2, 3);
  EXPECT_EQ(t, (std::vector<float>{0, 1, 2}));
  EXPECT_EQ(p1[6], 2.0f);
  EXPECT_EQ(p2[6], 4.0f);
  std::vector<float> t1(1), q1(3), q2(3);
  // With one sample there is no interval to divide the range by, and the expected parameter is the
  // first knot.
  sample_two_bspline_curves(k, c1, c2, t1, q1, q2, 1);
  EXPECT_EQ(t1[0], 0.0f);
}

TEST(PolylineNumerics, LengthRadiusAndNearestPoints) {
  float r = 0;
  // A single point has no length, but still a radius: its distance from the origin, sqrt(9 + 16) =
  // 5.
  EXPECT_EQ(polyline_length_and_radius(std::vector<float>{3, 4, 0}, r), 0.0f);
  EXPECT_EQ(r, 5.0f);
  const std::vector<float> c{0, 0, 0, 1, 0, 0, 1, 1, 0}, t{0, 0.5f, 1};
  EXPECT_EQ(polyline_length_and_radius(c, r), 2.0f);
  float d2 = 0;
  int32_t seg = 0;
  // The nearest point to (2, 2, 0) is the vertex (1, 1, 0), which has parameter 1 and ends segment
  // 2; segments count from 1.
  EXPECT_EQ(nearest_parameter_on_polyline(t, c, {2, 2, 0}, d2, seg), 1.0f);
  EXPECT_EQ(seg, 2);
  // Equally near both segments: the first wins.
  EXPECT_EQ(nearest_parameter_on_polyline(t, c, {2, -1, 0}, d2, seg), 0.5f);
  EXPECT_EQ(seg, 1);
  // The shared vertex (1, 0, 0) is 1 away in both x and y, so the squared distance is 2.
  EXPECT_EQ(d2, 2.0f);
  // Without parameters the result is the position within the segment, 0.25; with the t values
  // above it would be 0.25 * 0.5 = 0.125.
  EXPECT_EQ(nearest_segment_on_polyline(c, {0.25f, -3, 0}, d2, seg), 0.25f);
}

TEST(PolylineNumerics, OrdersScatteredPointsAlongAnArc) {
  // First and last points are the arc's ends; the others shuffled.
  const float angles[] = {0, 100, 30, 150, 60, 10, 120, 170};
  std::vector<float> p;
  for (float a : angles) p.insert(p.end(), {std::cos(a * 0.01745329f), std::sin(a * 0.01745329f), 0});
  std::vector<float> a(p.size());
  // The ordered points go to the first argument; the second holds the scattered ones.
  ASSERT_TRUE(order_points_along_polyline(a, p));
  const float want[] = {0, 10, 30, 60, 100, 120, 150, 170};
  // Taking the angle back from each ordered point shows the sequence directly, in degrees.
  for (std::size_t k = 0; k < 8; ++k) EXPECT_NEAR(std::atan2(a[3 * k + 1], a[3 * k]) / 0.01745329f, want[k], 1e-3f);
  // A point beyond the first one, away from the last, is never placed.
  const std::vector<float> q{0, 0, 0, 0.5f, 0.1f, 0, -1, 0, 0, 1, 0.2f, 0, 2, 0, 0};
  std::vector<float> b(q.size());
  EXPECT_FALSE(order_points_along_polyline(b, q));
  // One point: only the first is written.
  std::vector<float> one{7, 8, 9}, out(6, -1);
  EXPECT_TRUE(order_points_along_polyline(out, one));
  EXPECT_EQ(out, (std::vector<float>{7, 8, 9, -1, -1, -1}));
}

TEST(IndexSorting, HeapSortAndPermutation) {
  const std::vector<float> keys{5, 1, 4, 1, 3, 9, 2};
  std::vector<int32_t> index{1, 2, 3, 4, 5, 6, 7};
  heap_sort_by_key(keys, index, 7);
  // The sort moves only the 1-based index, never the keys. The two keys of 1, at positions 2 and
  // 4, may come out in either order, so the test checks that keys don't fall rather than exact
  // indices.
  for (std::size_t i = 1; i < index.size(); ++i) EXPECT_LE(keys[std::size_t(index[i - 1] - 1)], keys[std::size_t(index[i] - 1)]);
  std::vector<float> values = keys, work(7);
  // Moves the values themselves into index order, with `work` as scratch space of the same length.
  permute_by_index(values, index, work, 7);
  EXPECT_EQ(values, (std::vector<float>{1, 1, 2, 3, 4, 5, 9}));
}

}  // namespace
}  // namespace hf::geometry
