// The exploded mesh of the display picture: records moved by their part's
// offset into points of their own, triangles keeping their repeated corner.
#include "graphics/display/exploded_display_passes.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "merge/face_tables/face_tables.h"
#include "run/work_space/part_records.h"

namespace hf::graphics::exploded_display_passes_test {

TEST(ExplodedDisplayMesh, MovesEachRecordAndKeepsTriangleCorners) {
  // Nodes 1..4 (merged order) of a skewed quadrilateral; part 1 moves by x 2.
  const std::vector<float> x{0.1f, 0.9f, 0.8f, 0.2f}, y{0.1f, 0.2f, 0.9f, 0.7f}, z{0.0f, 0.1f, 0.3f, 0.2f};
  std::vector<int32_t> parts(run::part_value_words, 0);
  parts[run::part_explode_word - 1] = std::bit_cast<int32_t>(2.0f);
  const int32_t packed = 1 | (1 << merge::packed_part_shift);
  // A quadrilateral, a triangle (corner 3 repeated) and a record naming node 9.
  const std::vector<int32_t> faces{1, 2, 3, 4, packed, 0, 1, 2, 3, 3, packed, 0, 1, 2, 9, 4, packed, 0};
  const std::vector<int32_t> node_map{1, 2, 3, 4};
  mesh_line_tables t;
  t.faces = faces;
  t.n3d = t.n2d = t.n1d = 3;
  t.node_map = node_map;
  const physical_view_state view;
  const physical_view_matrix matrix;
  const exploded_tables e{x, y, z, 0.5f, parts, {}, &view, &matrix};
  const exploded_display_mesh m(t, e);
  const mesh_line_tables& u = m.tables();
  ASSERT_EQ(u.faces.size(), faces.size());
  // Each record has points of its own; the triangle repeats its third point.
  EXPECT_EQ((std::vector<int32_t>(u.faces.begin(), u.faces.begin() + 4)), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ((std::vector<int32_t>(u.faces.begin() + 6, u.faces.begin() + 10)), (std::vector<int32_t>{5, 6, 7, 7}));
  EXPECT_EQ(u.faces[14], 0);
  EXPECT_EQ(u.faces[10], packed);
  // The points are the moved and projected nodes.
  const exploded_point p = move_and_project(t, e, 2, record_offset(e, packed));
  ASSERT_TRUE(p.exists);
  EXPECT_EQ(u.u[1], p.u);
  EXPECT_EQ(u.w[5], p.depth);
  EXPECT_EQ(u.node_map.size(), u.u.size());
  EXPECT_NE(record_offset(e, packed)[0], 0.0f);
}

}  // namespace hf::graphics::exploded_display_passes_test
