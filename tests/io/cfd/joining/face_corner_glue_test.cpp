// Glue matching by face corners: orientations, scaled distances, the face
// copy and the axis codes, on a skewed block.
#include "io/cfd/joining/face_corner_glue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <string>
#include <vector>

namespace hf::io {
namespace {

// A block of n x n x n vertices on a skewed, non-axis-aligned grid.
struct test_block {
  std::vector<float> x, y, z;
  int32_t n;
  explicit test_block(int32_t size, float shift = 0.0f) : n(size) {
    for (int32_t k = 1; k <= n; ++k) {
      for (int32_t j = 1; j <= n; ++j) {
        for (int32_t i = 1; i <= n; ++i) {
          x.push_back(shift + 1.0f * i + 0.3f * j + 0.1f * k * k);
          y.push_back(0.2f * i + 1.1f * j - 0.4f * k);
          z.push_back(0.05f * i * j + 0.9f * k);
        }
      }
    }
  }
  block_coordinates view() { return {x, y, z, n, n, n}; }
};

glue_half half_of(int32_t key, const face_range& r, const block_coordinates& b) {
  glue_half h;
  h.key = key;
  h.face.range = r;
  EXPECT_EQ(gather_face_corners(r, b, h.corners), 4);
  return h;
}

TEST(FaceCornerGlue, CornersOfAFaceInCornerOrderAndNoneOfABox) {
  test_block b(3);
  const block_coordinates v = b.view();
  face_corners c{};
  ASSERT_EQ(gather_face_corners({2, 2, 1, 3, 1, 3}, v, c), 4);
  // (j lo, k lo), (j hi, k lo), (j lo, k hi), (j hi, k hi) at i = 2.
  EXPECT_EQ(c[0], b.x[v.at(2, 1, 1)]);
  EXPECT_EQ(c[3], b.x[v.at(2, 3, 1)]);
  EXPECT_EQ(c[7], b.y[v.at(2, 1, 3)]);
  EXPECT_EQ(c[11], b.z[v.at(2, 3, 3)]);
  EXPECT_EQ(gather_face_corners({1, 2, 1, 2, 1, 2}, v, c), 0);
}

TEST(FaceCornerGlue, SameCornerOrderIsOrientationOneAtDistanceZero) {
  test_block b(3);
  const std::vector<glue_half> halves{half_of(5, {3, 3, 1, 3, 1, 3}, b.view()), half_of(5, {3, 3, 1, 3, 1, 3}, b.view())};
  const glue_match m = find_glue_partner(halves, 0);
  ASSERT_EQ(m.result, glue_search::found);
  EXPECT_EQ(m.partner, 1u);
  EXPECT_EQ(m.orientation, 1);
  EXPECT_EQ(m.distance, 0.0f);
  EXPECT_EQ(find_glue_partner(halves, 1).result, glue_search::no_partner);  // only later entries are searched
  std::vector<glue_half> matched = halves;
  matched[0].key = 0;
  EXPECT_EQ(find_glue_partner(matched, 0).result, glue_search::already_matched);
}

// The partner's face holds the first face turned: corners 1, 2, 3, 4 of the
// first lie on corners 3, 1, 4, 2 of the partner.
TEST(FaceCornerGlue, TurnedFaceIsFoundAndCopiedWhole) {
  test_block a(3), b(3, 10.0f);
  const face_range fa{3, 3, 1, 3, 1, 3}, fb{1, 1, 1, 3, 1, 3};
  block_coordinates va = a.view(), vb = b.view();
  // Orientation 2: a' = q + a lo, b' = b hi - p.
  for (int32_t q = 0; q <= 2; ++q) {
    for (int32_t p = 0; p <= 2; ++p) {
      const std::size_t s = va.at(3, 1 + p, 1 + q), d = vb.at(1, 1 + q, 3 - p);
      b.x[d] = a.x[s];
      b.y[d] = a.y[s];
      b.z[d] = a.z[s];
    }
  }
  const std::vector<float> expected_x = b.x, expected_y = b.y, expected_z = b.z;
  const std::vector<glue_half> halves{half_of(1, fa, va), half_of(1, fb, vb)};
  const glue_match m = find_glue_partner(halves, 0);
  ASSERT_EQ(m.result, glue_search::found);
  EXPECT_EQ(m.orientation, 2);
  EXPECT_EQ(m.distance, 0.0f);
  for (int32_t k = 1; k <= 3; ++k) {
    for (int32_t j = 1; j <= 3; ++j) {
      const std::size_t d = vb.at(1, j, k);
      b.x[d] = b.y[d] = b.z[d] = -7.0f;
    }
  }
  copy_glued_face(fa, va, fb, vb, 2);
  EXPECT_EQ(b.x, expected_x);
  EXPECT_EQ(b.y, expected_y);
  EXPECT_EQ(b.z, expected_z);
  // An I face meeting an I face, high against low, turned a quarter: the
  // first block's J runs along the partner's K, its K against the J.
  EXPECT_EQ(glue_axis_mapping(fa, fb, 2), (std::array<int32_t, 3>{1, 6, 2}));
}

TEST(FaceCornerGlue, FacesOfOtherVertexCountsAreNotCopied) {
  test_block a(3), b(4, 10.0f);
  const std::vector<float> before = b.x;
  copy_glued_face({3, 3, 1, 3, 1, 3}, a.view(), {1, 1, 1, 4, 1, 3}, b.view(), 1);
  copy_glued_face({3, 3, 1, 3, 1, 3}, a.view(), {1, 1, 1, 3, 1, 3}, b.view(), 9);  // no such orientation
  copy_glued_face({3, 3, 3, 3, 1, 3}, a.view(), {1, 1, 1, 1, 1, 3}, b.view(), 1);  // lines, not faces
  EXPECT_EQ(b.x, before);
}

// A glue fits where the cell counts agree along both directions, in the
// orientation's order: a face finer along its first direction, or along its
// second, does not fit any way, and a turned face of swapped counts fits the
// orientations that swap.
TEST(FaceCornerGlue, FacesFitWhereBothCellCountsAgree) {
  struct row {
    std::string what;
    face_range from, to;
    std::vector<int32_t> fitting;  // orientations
  };
  const std::vector<row> rows = {
      {"2 x 2 on 2 x 2", {3, 3, 1, 3, 1, 3}, {1, 1, 1, 3, 1, 3}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"2 x 2 on 4 x 2", {3, 3, 1, 3, 1, 3}, {1, 1, 1, 5, 1, 3}, {}},
      {"2 x 2 on 2 x 4", {3, 3, 1, 3, 1, 3}, {1, 1, 1, 3, 1, 5}, {}},
      {"2 x 4 on 4 x 2", {3, 3, 1, 3, 1, 5}, {1, 1, 1, 5, 1, 3}, {2, 3, 6, 8}},
      {"2 x 4 on 2 x 4", {3, 3, 1, 3, 1, 5}, {1, 1, 1, 3, 1, 5}, {1, 4, 5, 7}},
      {"a line", {3, 3, 3, 3, 1, 3}, {1, 1, 3, 3, 1, 3}, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    std::vector<int32_t> fitting;
    for (int32_t o = 0; o <= 9; ++o) {
      if (glue_faces_fit(r.from, r.to, o)) fitting.push_back(o);
    }
    EXPECT_EQ(fitting, r.fitting);
  }
}

TEST(FaceCornerGlue, DistanceIsRelativeToTheLargestDiagonal) {
  test_block a(3);
  glue_half first = half_of(2, {3, 3, 1, 3, 1, 3}, a.view());
  glue_half near = first, far = first;
  for (std::size_t c = 0; c < 12; c += 3) {
    near.corners[c] += 0.01f;
    far.corners[c] += 0.5f;
  }
  const std::vector<glue_half> halves{first, far, near};  // the better of the two later entries wins
  const glue_match m = find_glue_partner(halves, 0);
  ASSERT_EQ(m.result, glue_search::found);
  EXPECT_EQ(m.partner, 2u);
  EXPECT_EQ(m.orientation, 1);
  float diagonal = 0.0f;
  for (const auto& [u, v] : {std::pair{0, 9}, std::pair{3, 6}}) {
    const float dx = first.corners[u] - first.corners[v], dy = first.corners[u + 1] - first.corners[v + 1],
                dz = first.corners[u + 2] - first.corners[v + 2];
    diagonal = std::max(diagonal, std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  EXPECT_NEAR(m.distance, 0.01f / diagonal, 1.0e-4f * m.distance);

  // All four corners in one point: the divisor is 1.0E-4.
  glue_half point{}, shifted{};
  point.key = shifted.key = 3;
  for (std::size_t c = 0; c < 12; c += 3) shifted.corners[c] = 1.0e-6f;
  const std::vector<glue_half> degenerate{point, shifted};
  EXPECT_FLOAT_EQ(find_glue_partner(degenerate, 0).distance, 0.25f * 4.0e-6f / 1.0e-4f);
}

// One limit for both writers: sides a thousandth of the face's largest
// diagonal apart or nearer are one face, and none farther (a face 0.5 %
// off its partner is farther than a thin first layer of cells is thick).
TEST(FaceCornerGlue, PartnersMatchWithinATenthOfAPercent) {
  struct row {
    float distance;
    bool matches;
  };
  for (const row& r : {row{0.0f, true}, row{0.0009f, true}, row{0.001f, true}, row{0.0011f, false},
                       row{0.005f, false}, row{0.0099f, false}}) {
    SCOPED_TRACE(r.distance);
    EXPECT_EQ(is_matching_partner({glue_search::found, 1, r.distance, 1}), r.matches);
  }
  EXPECT_FALSE(is_matching_partner({glue_search::no_partner, 0, 0.0f, 0}));
}

TEST(FaceCornerGlue, AxisCodesOfEveryOrientation) {
  const face_range high_i{3, 3, 1, 3, 1, 3}, low_i{1, 1, 1, 3, 1, 3}, low_k{1, 3, 1, 3, 1, 1};
  constexpr std::array<int32_t, 3> i_against_i[8] = {{1, 2, 3}, {1, 6, 2}, {1, 3, 5}, {1, 5, 6},
                                                     {1, 2, 6}, {1, 3, 2}, {1, 5, 3}, {1, 6, 5}};
  for (int32_t o = 1; o <= 8; ++o) {
    SCOPED_TRACE(o);
    EXPECT_EQ(glue_axis_mapping(high_i, low_i, o), i_against_i[o - 1]);
  }
  // Two low faces meet with opposite index directions: the normal is reversed.
  EXPECT_EQ(glue_axis_mapping(low_i, low_k, 1), (std::array<int32_t, 3>{6, 1, 2}));
}

}  // namespace
}  // namespace hf::io
