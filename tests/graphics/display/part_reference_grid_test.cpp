// The nodes a part picture shows and their projection: every node of a
// live part, the nodes a dead corner takes away, adjacent reduced indices,
// the coordinate kinds and the entries left alone.
#include "graphics/display/part_reference_grid.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "../part/node_arrays/lattice_fixture.h"
#include "graphics/view/view_projection.h"
#include "part/node_arrays/part_node_arrays.h"

namespace hf::graphics::part_reference_grid_test {

class PartReferenceGrid : public part::PartLattice {
 protected:
  void build(std::initializer_list<int32_t> map, int32_t full_count) {
    set_maps(map);
    fill_status(full_count, full_count, full_count, part::node_status::plain);
    build_sub_blocks();
    mark();
    const auto n = static_cast<std::size_t>(full_count * full_count * full_count);
    x.assign(n, 0.0f), y.assign(n, 0.0f), z.assign(n, 0.0f);
    for (std::size_t k = 0; k < n; ++k) {
      x[k] = static_cast<float>(k % 3) * 0.4f + 0.01f * static_cast<float>(k);
      y[k] = static_cast<float>((k / 3) % 3) * 0.5f;
      z[k] = static_cast<float>(k / 9) * 0.3f;
    }
  }
  std::set<int64_t> shown() {
    const part::attribute_reader attributes = reader();
    const part_grid_nodes nodes{{status, full[0], full[1], full[2], space}, attributes, x, y, z};
    std::set<int64_t> s;
    visit_shown_part_nodes(nodes, false, [&](int64_t n) { EXPECT_TRUE(s.insert(n).second) << n; });
    return s;
  }
  std::vector<float> x, y, z;
};

TEST_F(PartReferenceGrid, ShownNodes) {
  build({1, 3}, 3);
  EXPECT_EQ(shown().size(), 27u);  // 8 corners, 12 edges, 6 faces, 1 block, one node each
  status_at(1, 1, 1) = -15;
  // The dead corner takes itself, its three edges, three faces and the block.
  const std::set<int64_t> s = shown();
  EXPECT_EQ(s.size(), 27u - 1 - 3 - 3 - 1);
  EXPECT_FALSE(s.count(1));
  EXPECT_FALSE(s.count(2));   // interior of the i-edge at the dead corner
  EXPECT_TRUE(s.count(3));    // the next corner
  EXPECT_TRUE(s.count(26));   // interior of the far i-edge at j = k = 3
}

TEST_F(PartReferenceGrid, AdjacentIndicesHaveNoInterior) {
  build({1, 2}, 2);
  EXPECT_EQ(shown().size(), 8u);
}

TEST_F(PartReferenceGrid, ProjectsOnlyShownNodes) {
  build({1, 3}, 3);
  status_at(1, 1, 1) = -15;
  graphics_state g;
  reset_view_for_run(g.view);
  set_view_extent(g.view, {0, 0, 0}, {1, 1, 1});
  std::vector<float> u(27, -7.0f), v(27, -7.0f), w(27, -7.0f);
  const part::attribute_reader attributes = reader();
  const part_grid_nodes nodes{{status, full[0], full[1], full[2], space}, attributes, x, y, z};
  build_part_reference_grid(g.view, g.matrix, g.picture, nodes, v, u, w);
  EXPECT_EQ(u[0], -7.0f);  // the dead corner keeps what it held
  const screen_point p = project_point_to_screen(g.view, g.matrix, x[2], y[2], z[2], g.view.perspective_angle,
                                                 g.view.zoom_factor);
  EXPECT_EQ(u[2], p.u);
  EXPECT_EQ(v[2], p.v);
  EXPECT_EQ(w[2], p.depth);
  EXPECT_EQ(g.picture.grid.tick_group_count > 0, true);
}

TEST(PartNodePoint, CoordinateKinds) {
  run::work_space ws;
  part::part_index_space space;
  part::attribute_section_table table;
  const part::attribute_reader attributes(ws, space, table);
  const std::vector<float> a{2.0f}, b{90.0f}, c{0.0f}, phi{90.0f}, zero{0.0f};
  const part_grid_nodes disk{{{}, 1, 1, 1, space}, attributes, a, b, c, 2};
  const std::array<float, 3> q = part_node_point(disk, 1);
  EXPECT_NEAR(q[0], 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(q[1], 2.0f);
  const part_grid_nodes sphere{{{}, 1, 1, 1, space}, attributes, a, zero, phi, 3};
  const std::array<float, 3> s = part_node_point(sphere, 1);
  EXPECT_NEAR(s[0], 0.0f, 1e-6f);
  EXPECT_NEAR(s[1], 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(s[2], 2.0f);
}

}  // namespace hf::graphics::part_reference_grid_test
