// Set-up and fills of the index pictures' quadrilaterals: the crossing test
// at its end points, the culling and row range, the shape classes, and the
// fills covering only the pixels strictly inside a skewed face.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "graphics/hidden/index_quad_rows.h"
#include "raster/display_raster_fixture.h"

namespace hf::graphics::index_quad_rows_test {

using display_raster_fixture::small_raster;

TEST(IndexQuadRows, SegmentsCrossAtTheirEnds) {
  struct cross_case {
    std::string name;
    std::array<float, 8> p;
    int32_t expected;
  };
  const std::vector<cross_case> cases{
      {"skewed crossing", {0, 0, 4, 3, 0, 3, 4, 0.5f}, 1},
      {"miss", {0, 0, 1, 1, 3, 0, 4, 1}, 0},
      {"parallel", {0, 0, 4, 2, 0, 1, 4, 3}, 0},
      // x growing along the first segment: its end points do not count.
      {"first end, x growing", {0, 0, 2, 2, 0, 1, 2, -1}, 1},
      {"touch at second end, x growing", {0, 0, 2, 2, 2, 2, 4, -3}, 0},
      {"touch at first end, x growing", {0, 0, 2, 2, 0, 0, -2, 3}, 0},
      // x and y falling toward the common end: it counts.
      {"common second end, falling", {2, 2, 0, 0, 2, 3, 0, 0}, 1},
      {"common second end, rising second segment", {2, 2, 0, 0, 0, 0, 2, 3}, 0},
  };
  for (const cross_case& c : cases) {
    const auto& p = c.p;
    EXPECT_EQ(index_segments_cross(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]), c.expected) << c.name;
  }
}

TEST(IndexQuadRows, PreparationCullsAndOrdersTheCorners) {
  struct prep_case {
    std::string name;
    std::array<float, 4> x, y;
    bool kept;
    int32_t first_row, last_row;
  };
  const std::vector<prep_case> cases{
      {"left of column 1", {0.2f, 1.0f, 0.9f, 0.1f}, {3, 4, 8, 7}, false, 0, 0},
      {"at the right edge", {16, 18, 19, 17}, {3, 4, 8, 7}, false, 0, 0},
      {"above row 1", {3, 8, 9, 2}, {0.1f, 0.4f, 1.0f, 0.5f}, false, 0, 0},
      {"rows 3.2 to 4.8 fill none", {3, 8, 9, 2}, {3.2f, 3.5f, 4.8f, 4.1f}, true, 4, 3},
      {"clamped to the raster", {3, 8, 9, 2}, {-3, 2, 20, 14}, true, 0, 11},
  };
  for (const prep_case& c : cases) {
    index_quad q;
    const bool kept = prepare_index_quad(c.x, c.y, {1, 2, 3, 4}, 16, 12, q);
    EXPECT_EQ(kept, c.kept) << c.name;
    if (!kept) continue;
    EXPECT_EQ(q.first_row, c.first_row) << c.name;
    EXPECT_EQ(q.last_row, c.last_row) << c.name;
    EXPECT_EQ(q.y[0], *std::min_element(c.y.begin(), c.y.end())) << c.name;
    EXPECT_LE(q.y[1], q.y[3]) << c.name;
  }
  // Corner 1 is the topmost, the smallest x among equal rows; the cyclic
  // order is kept, and 2 and 4 exchange to put the higher one second.
  index_quad q;
  ASSERT_TRUE(prepare_index_quad({9, 3, 4, 10}, {8, 2, 9, 2}, {1, 2, 3, 4}, 16, 12, q));
  EXPECT_EQ(q.z, (std::array<float, 4>{2, 1, 4, 3}));
}

TEST(IndexQuadRows, ShapesOfTheClassification) {
  struct shape_case {
    std::string name;
    std::array<float, 4> x, y;
    index_quad_shape shape;
  };
  const std::vector<shape_case> cases{
      {"convex skewed", {3, 12, 13, 2}, {2, 3, 10, 9}, index_quad_shape::convex},
      {"flat: all on one line", {2, 5, 8, 11}, {2, 4, 6, 8}, index_quad_shape::empty},
      {"self-crossing", {3, 12, 3, 13}, {2, 9, 6, 10}, index_quad_shape::crossed},
      {"concave: corner 3 inside", {3, 12, 7, 4}, {2, 3, 5, 10}, index_quad_shape::concave_b},
  };
  for (const shape_case& c : cases) {
    index_quad q;
    ASSERT_TRUE(prepare_index_quad(c.x, c.y, {1, 1, 1, 1}, 16, 12, q)) << c.name;
    EXPECT_EQ(classify_index_quad(q).shape, c.shape) << c.name;
  }
}

// The filled pixels of a crossed fill lie inside the two triangles of the
// bow-tie; a depth not above the stored one leaves the pixel and its mask bit.
bool in_triangle(float px, float py, std::array<float, 6> t) {
  float sign = 0;
  for (int c = 0; c < 3; ++c) {
    const float ax = t[2 * c], ay = t[2 * c + 1], bx = t[(2 * c + 2) % 6], by = t[(2 * c + 3) % 6];
    const float cr = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    if (std::fabs(cr) < 1e-6f) continue;
    if (sign == 0) sign = cr;
    if ((cr > 0) != (sign > 0)) return false;
  }
  return true;
}

TEST(IndexQuadRows, CrossedFillStaysInsideAndKeepsEqualDepths) {
  small_raster r(32, 24);
  index_quad q;
  // P1 (6, 2), P2 (28, 18), P3 (4, 12), P4 (26, 22): P1-P4 and P3-P2 cross at (20, 16).
  ASSERT_TRUE(prepare_index_quad({6, 28, 4, 26}, {2, 18, 12, 22}, {500, 500, 500, 500}, 32, 24, q));
  const index_quad_class c = classify_index_quad(q);
  ASSERT_EQ(c.shape, index_quad_shape::crossed);
  r.fill(0, 31, 10, 10, 500);  // row 10 already holds the same depth, bits set
  fill_index_crossed_quad(r.d, q, c.fill_case, 32762);
  int32_t filled = 0;
  for (int32_t j = 0; j < 24; ++j) {
    for (int32_t i = 0; i < 32; ++i) {
      const int16_t v = r.depth[static_cast<std::size_t>(j * 32 + i)];
      if (j == 10) {
        EXPECT_TRUE(pixel_mask_set(r.d, i, j)) << i;
        continue;
      }
      if (v == 0) continue;
      ++filled;
      EXPECT_NEAR(v, 500, 1);  // the bilinear weights round to 499 at places
      EXPECT_FALSE(pixel_mask_set(r.d, i, j));
      // The pixel square (i, j)-(i + 1, j + 1) touches a triangle of the bow-tie.
      bool touches = false;
      for (const float px : {float(i), i + 1.0f})
        for (const float py : {float(j), j + 1.0f})
          touches = touches || in_triangle(px, py, {6, 2, 28, 18, 20, 16}) || in_triangle(px, py, {4, 12, 26, 22, 20, 16});
      EXPECT_TRUE(touches) << i << ", " << j;
    }
  }
  EXPECT_GT(filled, 40);
}

}  // namespace hf::graphics::index_quad_rows_test
