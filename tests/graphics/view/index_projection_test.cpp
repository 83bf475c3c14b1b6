// Projections of the index space: 3-D depth normalisation, the 2-D
// corners, the corners of attributed faces and the part nodes on them.
#include "graphics/view/index_projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics/view/view_projection.h"

namespace hf::graphics::index_projection_test {

// Gives each reduced index r along an axis the full index 2r - 1, so consecutive reduced lines lie
// two full steps apart: n = 3 gives the map 1, 3, 5 and a full count of 5. Every corner is active
// until a test replaces corner_code.
struct part_fixture {
  std::array<std::vector<int32_t>, 3> maps;
  index_part_view part;
  part_fixture(int32_t ni, int32_t nj, int32_t nk) {
    const std::array<int32_t, 3> n{ni, nj, nk};
    for (std::size_t a = 0; a < 3; ++a) {
      for (int32_t r = 1; r <= n[a]; ++r) maps[a].push_back(2 * r - 1);  // full index of reduced r
      part.reduced_maps[a] = maps[a];
      part.full_counts[a] = 2 * n[a] - 1;
    }
    part.reduced_counts = n;
    part.corner_code = [](int32_t, int32_t, int32_t) { return 1; };
  }
};

// The two turns make i, j and k all contribute to the depth, so a single corner of the grid is
// nearest. The centre is the middle of the 3 x 2 x 2 grid those tests use, for example (1 + 3) / 2
// = 2 along i.
index_view_state turned_index_view() {
  index_view_state v;
  rotate_view_about_axis(v.index_rotation, 1, 35.0f);
  rotate_view_about_axis(v.index_rotation, 2, 25.0f);
  v.index_scale = 0.2f;
  v.index_centre = {2.0f, 1.5f, 1.5f};
  return v;
}

TEST(IndexProjection, DepthsAreNormalisedFromFarthestToNearest) {
  part_fixture f(3, 2, 2);
  f.part.corner_code = [](int32_t i, int32_t j, int32_t k) { return i == 2 && j == 1 && k == 1 ? 0 : 1; };
  for (float perspective : {0.0f, 0.3f}) {
    index_view_state v = turned_index_view();
    // -7 lies outside the normalised range, so an entry still holding it was not written. Entry 1
    // is corner (2, 1, 1), the one switched off above.
    std::vector<float> sy(12, -7.0f), sx(12, -7.0f), d(12, -7.0f);
    project_index_grid_3d(v, f.part, 3, 2, 2, v.index_rotation, sy, sx, d, {1, 1, 1}, perspective, 1.5f);
    EXPECT_EQ(sx[1], -7.0f);  // the inactive corner keeps what it held
    // Both starts lie outside 0 to 1, so the first active corner replaces them.
    float lo = 2, hi = -1;
    std::size_t nearest = 0;
    for (std::size_t e = 0; e < 12; ++e) {
      if (e == 1) continue;
      lo = std::min(lo, d[e]);
      if (d[e] > hi) hi = d[e], nearest = e;
    }
    EXPECT_FLOAT_EQ(lo, 0.0f);
    EXPECT_FLOAT_EQ(hi, 1.0f);
    // The nearest corner is the one with the largest view depth.
    float best = -1e30f;
    std::size_t expected = 0;
    for (std::size_t e = 0; e < 12; ++e) {
      if (e == 1) continue;
      // Unpacks the entry number with i running fastest, then j, then k: e = 7 gives (2, 1, 2).
      const float i = static_cast<float>(e % 3 + 1), j = static_cast<float>(e / 3 % 2 + 1), k = static_cast<float>(e / 6 + 1);
      // The third matrix row gives the view depth. The centre is not subtracted, since a constant
      // shift cannot change which corner is largest.
      const float u3 = v.index_view_matrix[6] * i + v.index_view_matrix[7] * j + v.index_view_matrix[8] * k;
      if (u3 > best) best = u3, expected = e;
    }
    EXPECT_EQ(nearest, expected) << perspective;
  }
}

TEST(IndexProjection, EqualDepthsGiveScaleOneAndCornersBehindTheEyeFarDepth) {
  part_fixture f(2, 2, 1);
  index_view_state v;
  v.index_scale = 0.1f;
  std::vector<float> sy(4), sx(4), d(4, -7.0f);
  // All four corners have k = 1 in an unturned view, so their depth range is zero and cannot be
  // divided by. The expected result is scale 1 with every depth 0.
  project_index_grid_3d(v, f.part, 2, 2, 1, v.index_rotation, sy, sx, d, {1, 1, 1}, 0.0f, 1.0f);
  EXPECT_EQ(v.index_depth_scale, 1.0f);
  for (float w : d) EXPECT_EQ(w, 0.0f);

  part_fixture deep(2, 1, 40);  // corners run past the eye of the index window
  index_view_state p;
  p.index_scale = 1.0f;
  std::vector<float> py(80), px(80), pd(80);
  project_index_grid_3d(p, deep.part, 2, 1, 40, p.index_rotation, py, px, pd, {1, 1, 1}, 0.3f, 1.0f);
  // The eye distance uses half of the 0.3 perspective angle passed above. A corner exactly at this
  // depth already counts as behind the eye.
  const float eye = 0.5f / std::tan(0.15f) + index_eye_offset;
  int far = 0;
  for (std::size_t e = 0; e < 80; ++e) {
    // Two corners share each k, so the depth is k itself: entries 0 and 1 give 1, entry 79 gives
    // 40.
    const float u3 = static_cast<float>(e / 2 + 1);
    if (u3 >= eye) {
      EXPECT_EQ(pd[e], far_depth) << e;
      ++far;
    } else {
      EXPECT_GE(pd[e], 0.0f);
      EXPECT_LE(pd[e], 1.0f);
      EXPECT_TRUE(std::isfinite(px[e]));
    }
  }
  // Without this count the test would also pass if no corner ever reached the far branch.
  EXPECT_GT(far, 0);
}

TEST(IndexProjection, TwoDimensionalCorner) {
  part_fixture f(3, 2, 1);
  index_view_state v;
  v.index_scale = 0.1f;
  v.index_centre = {2.0f, 2.0f, 0.0f};
  std::vector<float> sy(6), sx(6);
  project_index_grid_2d(v, f.part, 3, 2, sy, sx, 1.0f, 1.0f, 1.0f);
  // Entry 5 is corner (3, 2). Its reduced indices are projected, not the full ones: (3 - 2) * 0.1
  // + 0.5 = 0.6, where full index 5 would give 0.8.
  EXPECT_FLOAT_EQ(sx[5], 0.6f);
  EXPECT_FLOAT_EQ(sy[5], 0.5f);
}

TEST(IndexProjection, AttributedFacesAndTheirUsableIndices) {
  part_fixture f(3, 2, 2);
  // Written after the fixture was built; the part is expected to see the change through its
  // reduced map.
  f.maps[0][2] = 0;  // reduced i = 3 is not in use
  f.part.face_code = [](int32_t d, int32_t i, int32_t, int32_t) { return d == 3 && (i == 1 || i == 2) ? 1 : 0; };
  index_view_state v = turned_index_view();
  std::vector<float> sy(12, -7.0f), sx(12, -7.0f), d(12, -7.0f);
  project_index_grid_view(v, f.part, 3, 2, 2, v.index_rotation, sy, sx, d, {1, 1, 1}, 2.0f);
  // Face (3, 1, 1, k) for k = 1, 2: corners i 1..2, j 1..2. Face i = 2 needs
  // reduced i = 3, which is not in use.
  for (std::size_t e = 0; e < 12; ++e) {
    const int32_t i = static_cast<int32_t>(e % 3) + 1;
    EXPECT_EQ(sx[e] != -7.0f, i <= 2) << e;
  }
  const auto& m = v.index_view_matrix;
  // Depths stay raw in this projection: corner (1, 1, 1) gives the plain sum of the third row, not
  // a value scaled to 0 to 1.
  EXPECT_FLOAT_EQ(d[0], m[6] + m[7] + m[8]);
  // The factor 2 is the scale passed in the call; the view's own index_scale of 0.2 does not
  // enter.
  EXPECT_FLOAT_EQ(sx[0], (m[0] + m[1] + m[2] - v.index_transformed_centre[0]) * 2.0f + 0.5f);
}

TEST(IndexProjection, PartNodesOnAttributedFacesInCylindricalCoordinates) {
  part_fixture f(2, 2, 2);  // full counts 3 x 3 x 3
  f.part.face_code = [](int32_t d, int32_t, int32_t, int32_t k) { return d == 3 && k == 1 ? 1 : 0; };
  f.part.coordinate_kind = 2;
  std::vector<float> r(27, 1.0f), theta(27, 0.0f), z(27, 0.0f);
  r[4] = 2.0f, theta[4] = 90.0f, z[4] = 5.0f;  // node (2, 2, 1)
  f.part.node_x = r, f.part.node_y = theta, f.part.node_z = z;
  physical_view_state view;
  view.model_to_view_scale = 1.0f;
  physical_view_matrix m;
  m.transformed_centre[2] = 42.0f;
  std::vector<float> sy(27, -7.0f), sx(27, -7.0f), d(27, -7.0f);
  project_part_index_lines(view, m, f.part, identity_matrix, sy, sx, d, {1, 1, 1}, 1.0f);
  // Radius 2 at 90 degrees is x = 0, y = 2, so the screen point is (0.5, 2.5). The cosine of 90
  // degrees is not exactly zero in floating point, hence the tolerance here.
  EXPECT_NEAR(sx[4], 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(sy[4], 2.5f);
  EXPECT_FLOAT_EQ(d[4], 5.0f);
  EXPECT_EQ(m.transformed_centre[2], 42.0f);  // the centre's depth is left alone
  // The first nine nodes form the layer K = 1. The k-face spans full indices 1 to 3 both ways, so
  // the nodes between the reduced lines are projected too.
  for (std::size_t n = 0; n < 27; ++n) EXPECT_EQ(sx[n] != -7.0f, n < 9) << n;
}

}  // namespace hf::graphics::index_projection_test
