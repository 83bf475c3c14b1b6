// Depth ranges of the shown mesh: the window tests, the far-depth mark, the
// element switches and the visibility tests, and the exploded members.
#include "graphics/view/depth_ranges.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "merge/face_tables/face_tables.h"
#include "run/work_space/material_records.h"
#include "run/work_space/part_records.h"

namespace hf::graphics {
namespace {

// Nodes 1-4 a square inside the window at depths 0.1 to 0.4, nodes 5-8 a
// square left of it whose right edge lies on u = 0; one face record each,
// then a shell on 1-4 and a beam 1-2. Model x, y map to u = x + 0.5,
// v = y + 0.5 under the parallel view; depth is z.
struct depth_fixture {
  std::vector<float> u{0.2f, 0.8f, 0.8f, 0.2f, -0.5f, 0.0f, 0.0f, -0.5f};
  std::vector<float> v{0.2f, 0.2f, 0.8f, 0.8f, 0.2f, 0.2f, 0.8f, 0.8f};
  std::vector<float> w{0.1f, 0.2f, 0.3f, 0.4f, 0.9f, 0.9f, 0.9f, 0.9f};
  std::vector<float> x, y;
  std::vector<int32_t> node_map{1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<int32_t> materials = std::vector<int32_t>(2 * run::material_header_words, 0);
  std::vector<int32_t> parts = std::vector<int32_t>(run::part_range_words, 0);
  std::vector<int32_t> faces;
  physical_view_state view;
  physical_view_matrix matrix;
  depth_fixture() {
    materials[run::material_display_word - 1] = 1;
    parts[run::part_display_word - 1] = 1;
    for (std::size_t i = 0; i < u.size(); ++i) {
      x.push_back(u[i] - 0.5f);
      y.push_back(v[i] - 0.5f);
    }
    view.perspective_angle = 0;
    matrix.view_matrix = identity_matrix;
    for (const std::array<int32_t, 4> n : {std::array<int32_t, 4>{1, 2, 3, 4}, {5, 6, 7, 8}, {1, 2, 3, 4}, {1, 2, 0, 0}}) {
      faces.insert(faces.end(), n.begin(), n.end());
      faces.push_back(merge::pack_face_word(1, 1, 0, {0, 0, 0, 0}));
      faces.push_back(0);
    }
  }
  mesh_line_tables tables() const {
    mesh_line_tables t;
    t.u = u;
    t.v = v;
    t.w = w;
    t.faces = faces;
    t.n3d = 2;
    t.n2d = 3;
    t.n1d = 4;
    t.node_map = node_map;
    t.material_headers = materials;
    t.part_ranges = parts;
    return t;
  }
};

TEST(DepthRanges, WindowTestsAndTheFarDepthMark) {
  depth_fixture f;
  depth_range r;
  depth_range_shell_faces(f.tables(), {}, r);
  EXPECT_FLOAT_EQ(r.minimum, 0.1f);
  EXPECT_FLOAT_EQ(r.maximum, 0.9f);  // the face on the window's edge counts

  depth_range strict;
  std::vector<float> z = f.w;
  const std::vector<int32_t> quads{1, 2, 3, 4, 5, 6, 7, 8};
  depth_range_quads_proj(f.x, f.y, z, quads, 2, f.view, f.matrix, {}, strict);
  EXPECT_FLOAT_EQ(strict.maximum, 0.4f);  // not in the strict test

  f.w[0] = far_depth;  // a corner behind the eye changes nothing
  f.u[4] = f.u[5] = f.u[6] = f.u[7] = -0.5f;  // the second face wholly outside
  r = {};
  depth_range_shell_faces(f.tables(), {}, r);
  EXPECT_FLOAT_EQ(r.minimum, 0.2f);
  EXPECT_FLOAT_EQ(r.maximum, 0.4f);

  r = {};
  depth_range_quads(f.u, f.v, f.w, quads, 0, {}, r);  // a count of 0
  depth_range_of_values({}, r);
  EXPECT_EQ(r.minimum, huge_real);
  EXPECT_EQ(r.maximum, -huge_real);
}

TEST(DepthRanges, SwitchesVisibilityAndRecordsOutsideTheTables) {
  depth_fixture f;
  f.w = {0.5f, 0.5f, 0.5f, 0.5f, 0.9f, 0.9f, 0.9f, 0.9f};
  mesh_line_tables t = f.tables();
  t.kinds[2] = false;  // solids off: the shell and the beam still count
  depth_range r;
  depth_range_shell_faces(t, {}, r);
  EXPECT_FLOAT_EQ(r.maximum, 0.5f);

  f.materials[run::material_display_word - 1] = 0;
  r = {};
  depth_range_shell_faces(f.tables(), {}, r);
  EXPECT_EQ(r.maximum, -huge_real);

  f.materials[run::material_display_word - 1] = 1;
  f.faces[4] = merge::pack_face_word(1, 3, 0, {0, 0, 0, 0});  // a part outside the part records
  f.faces[6 + 0] = 99;                                           // a node outside the node map
  t = f.tables();
  t.n1d = t.n2d = t.n3d = 2;
  r = {};
  depth_range_shell_faces(t, {}, r);
  EXPECT_EQ(r.maximum, -huge_real);

  const std::vector<int32_t> records{1, 0, 0, 0, 0, 0, 0, 0, 77, 0, 0, 0, 0, 0, 0, 0};
  r = {};
  depth_range_node_records(f.u, f.v, f.w, f.node_map, records, 2, {}, r);
  EXPECT_FLOAT_EQ(r.maximum, 0.5f);
}

TEST(DepthRanges, ExplodeFactorZeroProjectsTheModelAsItIs) {
  depth_fixture f;
  f.u[4] = f.u[5] = f.u[6] = f.u[7] = -0.5f;
  f.x = {};
  for (const float u : f.u) f.x.push_back(u - 0.5f);
  std::vector<float> z = f.w;
  std::vector<int32_t> part_values(run::part_value_words, 0), properties(run::material_property_words, 0);
  part_values[run::part_explode_word - 1] = std::bit_cast<int32_t>(5.0f);
  const exploded_tables e{f.x, f.y, z, 0.0f, part_values, properties, &f.view, &f.matrix};
  depth_range exploded, plain;
  depth_range_shell_faces_proj(f.tables(), e, {}, exploded);
  depth_range_shell_faces(f.tables(), {}, plain);
  EXPECT_EQ(exploded.minimum, plain.minimum);
  EXPECT_EQ(exploded.maximum, plain.maximum);
  const exploded_tables far{f.x, f.y, z, 1.0f, part_values, properties, &f.view, &f.matrix};
  depth_range moved;
  depth_range_shell_faces_proj(f.tables(), far, {}, moved);  // moved off the window
  EXPECT_EQ(moved.maximum, -huge_real);

  std::array<float, 3> low{huge_real, huge_real, huge_real}, high{-huge_real, -huge_real, -huge_real};
  const std::vector<int32_t> quads{1, 2, 3, 4};
  model_extent_of_quads(f.x, f.y, z, quads, 1, low, high);
  EXPECT_FLOAT_EQ(low[0], -0.3f);
  EXPECT_FLOAT_EQ(high[2], 0.4f);
}

}  // namespace
}  // namespace hf::graphics
