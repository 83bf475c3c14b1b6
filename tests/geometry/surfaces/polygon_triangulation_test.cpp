// Polygon triangulation: the ear order of the worked polygons, winding and
// its flip, self-crossing, plane frames, and a polygon of many corners.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/surfaces/polygon_triangulation.h"

namespace hf::geometry {
namespace {

using triangles = std::vector<std::array<int32_t, 3>>;

TEST(PolygonTriangulation, EarOrder) {
  struct row {
    const char* name;
    std::vector<uv_point> uv;
    triangles want;
  };
  // Triangles hold one-based corner numbers in the order they are cut. In the first polygon corner
  // 3, at about 79 degrees, is the sharpest, so {2, 3, 4} goes first. The hexagon is divided along
  // the line from corner 1 to its inward corner 4, with two triangles on each side.
  const row rows[] = {
      {"sharpest corner first", {{0, 0}, {1, 0}, {1.2f, 1}, {0, 1}}, {{2, 3, 4}, {1, 2, 4}}},
      {"L-shaped hexagon split",
       {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
       {{6, 1, 4}, {1, 2, 3}, {4, 1, 3}, {5, 6, 4}}},
  };
  for (const row& r : rows) {
    triangles got;
    EXPECT_TRUE(triangulate_polygon_2d(r.uv, got)) << r.name;
    EXPECT_EQ(got, r.want) << r.name;
  }
}

TEST(PolygonTriangulation, CollinearCornerCountsAsConvex) {
  // Corner 2 lies on the straight line from 1 to 3. It still counts as a corner, so five corners
  // give three triangles.
  const std::vector<uv_point> uv{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}};
  triangles got;
  ASSERT_TRUE(triangulate_polygon_2d(uv, got));
  EXPECT_EQ(got.size(), 3u);
}

TEST(PolygonTriangulation, ManyCorners) {
  // A star of 200 corners: its lists outgrow any fixed size of 100.
  std::vector<uv_point> uv;
  for (int k = 0; k < 200; ++k) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / 200.0f;
    // Alternating radii make every second corner point inward, so half the corners cannot be cut
    // as ears at first.
    const float r = k % 2 == 0 ? 2.0f : 1.0f;
    uv.push_back({r * std::cos(a), r * std::sin(a)});
  }
  triangles got;
  ASSERT_TRUE(triangulate_polygon_2d(uv, got));
  EXPECT_EQ(got.size(), 198u);
}

TEST(PolygonTriangulation, WindingAndCrossing) {
  std::vector<uv_point> clockwise{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  bool once = false;
  EXPECT_NEAR(polygon_turning_angle(clockwise, once), -2.0f * std::numbers::pi_v<float>, 1e-5f);
  EXPECT_TRUE(once);
  // The flip is made in place by negating the second coordinate, so the caller's polygon is
  // changed: (0, 1) becomes (0, -1).
  EXPECT_EQ(clockwise[1][1], -1.0f);  // made counter-clockwise
  // The left and right turns of a figure of eight cancel, so the sum is 0 and not a full turn.
  std::vector<uv_point> eight{{0, 0}, {1, 1}, {1, 0}, {0, 1}};
  EXPECT_NEAR(polygon_turning_angle(eight, once), 0.0f, 1e-5f);
  EXPECT_FALSE(once);
  // The crossing check is given closed polygons, with the first corner repeated at the end.
  const std::vector<uv_point> eight_closed{{0, 0}, {1, 1}, {1, 0}, {0, 1}, {0, 0}};
  EXPECT_TRUE(polygon_self_intersects(eight_closed));
  const std::vector<uv_point> square_closed{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
  EXPECT_FALSE(polygon_self_intersects(square_closed));
  std::vector<uv_point> repeated{{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}};  // a zero-length edge
  EXPECT_NEAR(polygon_turning_angle(repeated, once), 2.0f * std::numbers::pi_v<float>, 1e-5f);
}

TEST(PolygonTriangulation, Frames) {
  const std::vector<float> x{0, 1, 1, 0, 2}, y{0, 0, 1, 1, 0}, z{0, 0, 0, 0, 0};
  // Corner numbers are one-based. Corners 1, 2 and 5 lie on one line, which leaves the plane's
  // normal undetermined, so that frame is refused.
  const std::vector<int32_t> square{1, 2, 3, 4}, line{1, 2, 5};
  polygon_frame plane, at_corner;
  ASSERT_TRUE(polygon_plane_frame({x, y, z, square}, plane));
  EXPECT_NEAR(plane.n[2], 1.0f, 1e-6f);
  ASSERT_TRUE(polygon_corner_frame(2, {x, y, z, square}, at_corner));
  EXPECT_NEAR(at_corner.n[2], plane.n[2], 1e-6f);
  EXPECT_FALSE(polygon_plane_frame({x, y, z, line}, plane));
}

}  // namespace
}  // namespace hf::geometry
