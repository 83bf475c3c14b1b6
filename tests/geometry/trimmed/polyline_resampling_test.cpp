// Resampling of trimming polylines: even spacing on straight members,
// corners kept, short and zero-length members, and the count agreeing with
// what the resampling writes.
#include "geometry/trimmed/polyline_resampling.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace hf::geometry::trimmed {
namespace {

// Columns: u = 2 x and v = -y carried along, then x, y, z.
struct polyline {
  std::array<std::vector<double>, 5> c;
  explicit polyline(const std::vector<std::array<double, 2>>& xy) {
    for (const auto& p : xy) {
      c[0].push_back(2 * p[0]);
      c[1].push_back(-p[1]);
      c[2].push_back(p[0]);
      c[3].push_back(p[1]);
      c[4].push_back(0.0);
    }
  }
  // Returns the five columns cut to the m points that were written, and hands m back through the
  // reference.
  std::array<std::vector<double>, 5> resample(float h, float amax, int64_t& m) const {
    std::array<std::vector<double>, 5> out;
    // The -1 fill makes an entry that was never written stand out, since no test here expects a
    // negative x. For 21 input points each column has room for 148.
    for (auto& o : out) o.assign(4 * c[0].size() + 64, -1.0);
    const polyline_columns in{c[0], c[1], c[2], c[3], c[4]};
    m = resample_polyline(in, static_cast<int64_t>(c[0].size()), h, amax,
                          polyline_output{out[0], out[1], out[2], out[3], out[4]});
    for (auto& o : out) o.resize(static_cast<std::size_t>(m));
    return out;
  }
};

// Gives pieces + 1 points with both ends included. pieces must be at least 1 because t divides by
// it.
std::vector<std::array<double, 2>> line(double x0, double y0, double x1, double y1, int pieces) {
  std::vector<std::array<double, 2>> p;
  for (int k = 0; k <= pieces; ++k) {
    const double t = static_cast<double>(k) / pieces;
    p.push_back({x0 + t * (x1 - x0), y0 + t * (y1 - y0)});
  }
  return p;
}

TEST(PolylineResampling, StraightMembersGetEvenSpacing) {
  struct row {
    const char* what;
    std::vector<std::array<double, 2>> points;
    int64_t count;
    double spacing;
  };
  // The expected interval counts are length / h rounded, with at least one interval: 10.4 gives 10
  // intervals of 1.04, and 0.4 still gives one interval and so two points.
  const row rows[] = {{"length 10 in 20 pieces", line(0, 0, 10, 0, 20), 11, 1.0},
                      {"one segment of 10.4", line(0, 0, 10.4, 0, 1), 11, 1.04},
                      {"shorter than h / 2", line(0, 0, 0.4, 0, 3), 2, 0.4}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const polyline p(r.points);
    int64_t m = 0;
    const auto out = p.resample(1.0f, 1.0f, m);
    ASSERT_EQ(m, r.count);
    for (int64_t k = 0; k < m; ++k) {
      EXPECT_NEAR(out[2][static_cast<std::size_t>(k)], static_cast<double>(k) * r.spacing, 1e-5);
      // u is interpolated with the same weights as x, so u = 2 x has to survive far more tightly
      // than the spacing itself.
      EXPECT_NEAR(out[0][static_cast<std::size_t>(k)], 2 * out[2][static_cast<std::size_t>(k)], 1e-12);
    }
    EXPECT_EQ(out[2].back(), r.points.back()[0]);  // the end copied exactly
  }
}

TEST(PolylineResampling, SharpCornerEndsAStretch) {
  auto points = line(0, 0, 5, 0, 10);
  const auto up = line(5, 0, 5, 5, 10);
  // Skipping up's first point keeps the corner (5, 0) from appearing twice, which leaves 11 + 10 =
  // 21 points.
  points.insert(points.end(), up.begin() + 1, up.end());
  const polyline p(points);
  int64_t m = 0;
  const auto out = p.resample(1.0f, 0.5f, m);
  // Five intervals on each leg plus the starting point make 11, so the corner falls at index 5.
  ASSERT_EQ(m, 11);
  EXPECT_EQ(out[2][5], 5.0);
  EXPECT_EQ(out[3][5], 0.0);
  EXPECT_EQ(out[1][5], 0.0);
  // Members are one-based point numbers, and neighbours share the point between them: 1 to 11 is
  // the first leg and 11 to 21 the second.
  const std::vector<int32_t> members{1, 11, 21};
  EXPECT_EQ(count_resampled_points(p.c[2], p.c[3], p.c[4], members, 1.0f, 0.5f), m);
}

TEST(PolylineResampling, CountMatchesMemberByMemberResampling) {
  auto points = line(0, 0, 3.3, 0, 7);
  const auto bend = line(3.3, 0, 4.1, 2.9, 13);
  points.insert(points.end(), bend.begin() + 1, bend.end());
  const polyline whole(points);
  const polyline first(line(0, 0, 3.3, 0, 7)), second(bend);
  int64_t m1 = 0, m2 = 0;
  (void)first.resample(0.7f, 0.3f, m1);
  (void)second.resample(0.7f, 0.3f, m2);
  // The first line has 8 points and the bend adds 13 more, so the junction is point 8 and the last
  // point is 21.
  const std::vector<int32_t> members{1, 8, 21};
  // Both separate resamplings contain the junction. Taking one off each count and adding the first
  // point back counts it once.
  EXPECT_EQ(count_resampled_points(whole.c[2], whole.c[3], whole.c[4], members, 0.7f, 0.3f), 1 + (m1 - 1) + (m2 - 1));
}

TEST(PolylineResampling, ZeroLengthStretchGivesItsEndPoint) {
  const polyline p({{1, 1}, {1, 1}, {1, 1}});
  int64_t m = 0;
  const auto out = p.resample(1.0f, 1.0f, m);
  // Three coincident points shrink to a start and an end, both at the same place.
  EXPECT_EQ(m, 2);
  EXPECT_EQ(out[2], (std::vector<double>{1.0, 1.0}));
  const polyline q(line(0, 0, 3, 0, 3));
  (void)q.resample(0.0f, 1.0f, m);  // no spacing: the points as they are
  EXPECT_EQ(m, 4);
}

}  // namespace
}  // namespace hf::geometry::trimmed
