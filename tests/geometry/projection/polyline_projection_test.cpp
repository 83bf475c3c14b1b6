// Nearest point of 3D and 2D polylines, open and closed, with the segment
// and fraction callers interpolate at.
#include <gtest/gtest.h>

#include <vector>

#include "geometry/projection/polyline_projection.h"

namespace hf::geometry {
namespace {

struct polyline_case {
  const char* name;
  std::vector<float> points;  // (x, y) pairs
  float x, y;                 // the point
  float fx, fy;               // its foot
  int32_t segment;
  float fraction, distance;
};

const std::vector<float> bend{0, 0, 10, 0, 10, 10};
const std::vector<float> square{0, 0, 10, 0, 10, 10, 0, 10, 0, 0};

TEST(PolylineProjection, FeetSegmentsAndFractions) {
  const polyline_case cases[] = {
      {"beside the second segment", bend, 12, 3, 10, 3, 2, 0.3f, 2},
      {"below the first", bend, 5, -4, 5, 0, 1, 0.5f, 4},
      {"beyond the last point", bend, 10, 12, 10, 10, 2, 1, 2},
      {"before the first point", bend, -3, 0, 0, 0, 1, 0, 3},
      {"closed square, last side", square, -1, 5, 0, 5, 4, 0.5f, 1},
      {"all points the same", {2, 2, 2, 2, 2, 2}, 5, 6, 2, 2, 1, 0, 5},
      {"after a repeated vertex", {0, 0, 5, 0, 5, 0, 5, 5}, 5.5f, 3, 5, 3, 3, 0.6f, 0.5f},
      // The vertex pass measures to the line of a segment, also beyond its end.
      {"beside a repeated vertex", {0, 0, 5, 0, 5, 0, 5, 5}, 6, 1, 5, 0, 1, 1, 1.41421356f},
  };
  for (const polyline_case& c : cases) {
    SCOPED_TRACE(c.name);
    float u = c.x, v = c.y;
    const polyline_foot b = nearest_point_on_polyline_b(u, v, c.points);
    EXPECT_NEAR(u, c.fx, 1e-5f);
    EXPECT_NEAR(v, c.fy, 1e-5f);
    EXPECT_EQ(b.segment, c.segment);
    EXPECT_NEAR(b.fraction, c.fraction, 1e-5f);
    EXPECT_NEAR(b.distance, c.distance, 1e-5f);
    // The same polyline in the plane z = 1.
    std::vector<float> lifted;
    for (std::size_t k = 0; k < c.points.size(); k += 2) lifted.insert(lifted.end(), {c.points[k], c.points[k + 1], 1});
    point3 p{c.x, c.y, 1};
    const polyline_foot f = nearest_point_on_polyline(p, lifted);
    EXPECT_NEAR(p[0], c.fx, 1e-5f);
    EXPECT_NEAR(p[1], c.fy, 1e-5f);
    EXPECT_EQ(p[2], 1);
    EXPECT_EQ(f.segment, c.segment);
    EXPECT_NEAR(f.fraction, c.fraction, 1e-5f);
  }
}

TEST(PolylineProjection, ClosedPolylineReportsSegmentsWithinIt) {
  // Closed within 0.001 of its length, the last point not quite the first:
  // every reported segment has a point after it.
  const std::vector<float> nearly{0, 0, 10, 0, 10, 10, 0, 10, 0, 0.01f};
  for (const auto& [x, y] : {std::pair{-1.0f, 0.3f}, std::pair{0.5f, -1.0f}, std::pair{-0.5f, -0.5f}}) {
    float u = x, v = y;
    const polyline_foot f = nearest_point_on_polyline_b(u, v, nearly);
    EXPECT_GE(f.segment, 1);
    EXPECT_LE(f.segment, 4);
    const std::size_t s = static_cast<std::size_t>(f.segment - 1);
    const float eu = nearly[2 * s] + f.fraction * (nearly[2 * s + 2] - nearly[2 * s]);
    const float ev = nearly[2 * s + 1] + f.fraction * (nearly[2 * s + 3] - nearly[2 * s + 1]);
    EXPECT_NEAR(eu, u, 1e-4f);
    EXPECT_NEAR(ev, v, 1e-4f);
  }
}

}  // namespace
}  // namespace hf::geometry
