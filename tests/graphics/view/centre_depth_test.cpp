// The depth under the picture centre: segment classes, the depth of a skewed
// face at the centre, the mesh records taken or passed over, and the shown
// surfaces taking precedence over the mesh.
#include "graphics/view/centre_depth.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "graphics/view/view_projection.h"
#include "merge/face_tables/face_tables.h"
#include "run/utilities/word_arrays.h"
#include "run/work_space/part_records.h"

namespace hf::graphics::centre_depth_test {
namespace {

TEST(CentreDepth, SegmentClasses) {
  struct row {
    float xa, ya, xb, yb;
    line_step_kind kind;
    float slope, constant;
  };
  const row rows[] = {
      {0, 0.5f, 1, 0.5f, line_step_kind::level, huge_real, 0},
      {1, 0.5f, 0, 0.5f, line_step_kind::level, -huge_real, 0},
      {0, 0, 2, 1, line_step_kind::shallow, 2.0f, 0},          // y = x / 2
      {0.25f, 0, 0.75f, 1, line_step_kind::steep, 0.5f, 0.25f}, // x = y / 2 + 1/4
      {0.3f, 0, 0.3f, 1, line_step_kind::upright, 0, 0},
  };
  for (const row& r : rows) {
    const line_steps s = setup_line_steps_wire(r.xa, r.ya, r.xb, r.yb);
    EXPECT_EQ(s.kind, r.kind);
    EXPECT_FLOAT_EQ(s.slope, r.slope);
    EXPECT_FLOAT_EQ(s.constant, r.constant);
  }
}

// A skewed parallelogram over the centre whose depth is the plane
// 0.1 + 0.3 x - 0.2 y: 0.15 at (0.5, 0.5), whatever corner comes first.
face_corners skewed_face(float lift = 0.0f) {
  face_corners f;
  f.x = {0.1f, 0.9f, 1.0f, 0.2f};
  f.y = {0.2f, 0.3f, 0.9f, 0.8f};
  for (std::size_t c = 0; c < 4; ++c) f.z[c] = 0.1f + 0.3f * f.x[c] - 0.2f * f.y[c] + lift;
  return f;
}

TEST(CentreDepth, DepthOfASkewedFaceAtTheCentre) {
  for (int start = 0; start < 4; ++start) {
    SCOPED_TRACE(start);
    face_corners f = skewed_face(), g;
    for (std::size_t c = 0; c < 4; ++c) {
      const std::size_t k = (c + static_cast<std::size_t>(start)) % 4;
      g.x[c] = f.x[k];
      g.y[c] = f.y[k];
      g.z[c] = f.z[k];
    }
    depth_range r;
    ASSERT_TRUE(face_meets_centre(g, 4, {}));
    quad_depth_at_centre(g, r);
    EXPECT_NEAR(r.minimum, 0.15f, 1e-6f);
    EXPECT_NEAR(r.maximum, 0.15f, 1e-6f);
  }
  face_corners away = skewed_face();  // moved right of the centre
  for (float& x : away.x) x += 0.6f;
  EXPECT_FALSE(face_meets_centre(away, 4, {}));
  face_corners near_eye = skewed_face(2.0f * far_depth);  // beyond the eye: only the minimum
  depth_range r;
  quad_depth_at_centre(near_eye, r);
  EXPECT_NEAR(r.minimum, 2.0f * far_depth, 1.0f);
  EXPECT_EQ(r.maximum, -huge_real);
  // A reference point far from the face in depth leaves it out.
  EXPECT_FALSE(face_meets_centre(skewed_face(), 4, {0.5f, 0.5f, 5.0f, 0.7f}));
}

TEST(CentreDepth, MeshRecordsShownTakenOthersPassedOver) {
  std::vector<float> u{0.1f, 0.9f, 1.0f, 0.2f}, v{0.2f, 0.3f, 0.9f, 0.8f}, w(4);
  const face_corners f = skewed_face();
  for (std::size_t c = 0; c < 4; ++c) w[c] = f.z[c];
  std::vector<int32_t> materials(2 * run::material_header_words, 0), parts(run::part_range_words, 0);
  materials[run::material_display_word - 1] = 1;  // material 1 shown, 2 hidden
  parts[run::part_display_word - 1] = 1;
  const std::vector<int32_t> node_map{1, 2, 3, 4};
  struct row {
    const char* name;
    std::array<int32_t, 4> nodes;
    int32_t material, part;
    bool counts;
  };
  const row rows[] = {
      {"shown", {1, 2, 3, 4}, 1, 1, true},      {"hidden material", {1, 2, 3, 4}, 2, 1, false},
      {"material outside", {1, 2, 3, 4}, 9, 1, false}, {"part outside", {1, 2, 3, 4}, 1, 5, false},
      {"node outside", {1, 2, 3, 40}, 1, 1, false},    {"node zero", {0, 2, 3, 4}, 1, 1, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<int32_t> faces(r.nodes.begin(), r.nodes.end());
    faces.push_back(merge::pack_face_word(r.material, r.part, 0, {0, 0, 0, 0}));
    faces.push_back(0);
    depth_range range;
    face_depth_range({u, v, w, faces, 5, node_map, materials, parts}, {}, range);  // count past the table
    EXPECT_EQ(range.minimum < huge_real, r.counts);
  }
}

// One shown 2 x 2 grid surface (type 1) in the plane z = 0.1 around the
// origin, its data from word 0 of the index.
struct grid_surface {
  std::vector<int32_t> table{1, 1, 0, 0, 0};
  std::vector<int32_t> index = std::vector<int32_t>(26 + 12, 0);
  grid_surface() {
    const auto put = [this](std::size_t at, float value) { index[at] = std::bit_cast<int32_t>(value); };
    put(0, 2.0f);
    put(1, 2.0f);
    const float box[6] = {-0.2f, 0.2f, -0.2f, 0.2f, 0.1f, 0.1f};
    for (std::size_t k = 0; k < 6; ++k) put(2 + k, box[k]);
    const float xs[4] = {-0.2f, 0.2f, -0.2f, 0.2f}, ys[4] = {-0.2f, -0.2f, 0.2f, 0.2f};
    for (std::size_t p = 0; p < 4; ++p) {
      put(26 + p, xs[p]);
      put(30 + p, ys[p]);
      put(34 + p, 0.1f);
    }
  }
};

TEST(CentreDepth, ShownSurfacesUnderTheCentreReplaceTheMeshRange) {
  physical_view_state view;
  view.model_to_view_scale = 1.0f;
  physical_view_matrix matrix;
  rebuild_view_matrix(view, view.axis_scales, matrix);
  grid_surface s;
  depth_range r{0.5f, 0.6f};
  surface_depth_under_centre(view, matrix, s.table, s.index, {0.5f, 0.5f, 0.0f, 0.5f}, r);
  EXPECT_NEAR(r.minimum, 0.1f, 1e-6f);
  EXPECT_NEAR(r.maximum, 0.1f, 1e-6f);

  struct row {
    const char* name;
    std::size_t word;
    int32_t value;
  };
  const row rows[] = {{"hidden", 1, 0}, {"not defined", 0, 0}, {"no data", 2, -1}, {"data past the index", 2, 30}};
  for (const row& k : rows) {
    SCOPED_TRACE(k.name);
    grid_surface t;
    t.table[k.word] = k.value;
    depth_range kept{0.5f, 0.6f};
    surface_depth_under_centre(view, matrix, t.table, t.index, {0.5f, 0.5f, 0.0f, 0.5f}, kept);
    EXPECT_EQ(kept.minimum, 0.5f);
    EXPECT_EQ(kept.maximum, 0.6f);
  }
}

}  // namespace
}  // namespace hf::graphics::centre_depth_test
