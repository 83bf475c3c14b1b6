// The nodes a part picture shows and their projection: every node of a
// live part, the nodes a dead corner takes away, adjacent reduced indices,
// the coordinate kinds and the entries left alone.
#include "graphics/display/part_reference_grid.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "../part/node_arrays/lattice_fixture.h"
#include "graphics/view/reference_grid.h"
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

// The plan picture of a plate: the k = 1 plane of the 3 x 3 x 3 lattice
// with its own coordinates, an extent that is not square and a tilted,
// shifted view that the plan mapping must ignore.
class PartReferenceGrid2d : public PartReferenceGrid {
 protected:
  void plate() {
    build({1, 3}, 3);
    px.assign(9, 0.0f), py.assign(9, 0.0f);
    for (std::size_t k = 0; k < 9; ++k) {
      px[k] = static_cast<float>(k % 3) * 5.0f + 0.3f * static_cast<float>(k / 3);
      py[k] = static_cast<float>(k / 3) * 4.0f;
    }
    reset_view_for_run(g.view);
    set_view_extent(g.view, {0, 0, 0}, {10, 8, 0});
    g.view.zoom_factor = 1.5f;
    g.view.axis_scales = {1.0f, 2.0f, 1.0f};
    rotate_view_about_axis(g.view.view_rotation, 1, 30.0f);
    g.view.shift_mode = 1;
    g.view.screen_shift = {0.1f, 0.2f};
  }
  std::vector<float> run(int32_t kind = 1) {
    const part::attribute_reader attributes = reader();
    const part_grid_nodes nodes{{status, 3, 3, 1, space}, attributes, px, py, {}, kind};
    u.assign(9, -7.0f), v.assign(9, -7.0f);
    build_part_reference_grid_2d(g.view, g.matrix, g.picture, nodes, v, u);
    return u;
  }
  // The plan mapping of a model point.
  std::array<float, 2> plan(float mx, float my) const {
    const float s = g.view.model_to_view_scale, z = g.view.zoom_factor;
    const float cx = g.view.axis_scales[0] * s * g.view.rotation_centre[0];
    const float cy = g.view.axis_scales[1] * s * g.view.rotation_centre[1];
    return {(g.view.axis_scales[0] * s * mx - cx) * z + 0.5f, (g.view.axis_scales[1] * s * my - cy) * z + 0.5f};
  }
  graphics_state g;
  std::vector<float> px, py, u, v;
};

TEST_F(PartReferenceGrid2d, TicksFollowThePlanRule) {
  // S = (10 + 8) / 9 = 2: unit 1, step 5 on both axes; the 3-D rule over a
  // flat z would take S = 18 / 27 and a unit of 0.1.
  reference_grid_table t;
  t.tick_counts[2] = 4;
  choose_grid_tick_spacing_2d({0, 0}, {10, 8}, t);
  EXPECT_EQ(t.tick_exponent, 0.0f);
  EXPECT_EQ(t.tick_counts[0], 2);
  EXPECT_EQ(t.tick_values[0][1], 5);
  EXPECT_EQ(t.tick_counts[1], 2);
  EXPECT_EQ(t.tick_counts[2], 4);  // z left alone
  choose_grid_tick_spacing({0, 0, 0}, {10, 8, 0}, t);
  EXPECT_EQ(t.tick_exponent, -1.0f);
}

TEST_F(PartReferenceGrid2d, RectangleTicksAndNodesInPlan) {
  plate();
  g.picture.grid.z.fill(42.0f);
  run();
  const reference_grid_table& t = g.picture.grid;
  ASSERT_EQ(t.tick_group_count, t.tick_counts[0] + t.tick_counts[1]);
  ASSERT_EQ(t.tick_group_count, 4);
  // Margin 0.004 x 10 = 0.04 capped at 0.02, over each axis scale; stroke
  // half-lengths 0.01 / (scale x model_to_view_scale x zoom).
  const float ox = 0.02f, oy = 0.02f / 2.0f;
  const float hy = 0.01f / (2.0f * g.view.model_to_view_scale * 1.5f);
  const float hx = 0.01f / (1.0f * g.view.model_to_view_scale * 1.5f);
  struct expected_point {
    std::size_t entry;
    float x, y;
  };
  const expected_point points[] = {
      {0, 10 + ox, -oy},     {1, 10 + ox, 8 + oy},     {2, -ox, 8 + oy},     {3, -ox, -oy},
      // x tick 5 (group 2): bottom stroke up, top stroke down.
      {8, 5, -oy - hy},      {9, 5, -oy + hy},         {10, 5, 8 + oy + hy}, {11, 5, 8 + oy - hy},
      // y tick 5 (group 4): left stroke right, right stroke left.
      {16, -ox - hx, 5},     {17, -ox + hx, 5},        {18, 10 + ox + hx, 5}, {19, 10 + ox - hx, 5},
  };
  for (const expected_point& e : points) {
    SCOPED_TRACE(e.entry);
    const std::array<float, 2> p = plan(e.x, e.y);
    EXPECT_NEAR(t.x[e.entry], p[0], 1e-6f);
    EXPECT_NEAR(t.y[e.entry], p[1], 1e-6f);
  }
  EXPECT_EQ(t.z[0], 42.0f);  // depths untouched
  for (std::size_t k = 0; k < 9; ++k) {
    SCOPED_TRACE(k);
    const std::array<float, 2> p = plan(px[k], py[k]);
    EXPECT_FLOAT_EQ(u[k], p[0]);
    EXPECT_FLOAT_EQ(v[k], p[1]);
  }
}

TEST_F(PartReferenceGrid2d, DeadCornerAndPolarNodes) {
  plate();
  status_at(1, 1, 1) = -15;
  run();
  // The corner, the i- and j-edge interiors beside it and the cell interior.
  for (std::size_t k : {0u, 1u, 3u, 4u}) EXPECT_EQ(u[k], -7.0f) << k;
  for (std::size_t k : {2u, 5u, 6u, 7u, 8u}) EXPECT_NE(u[k], -7.0f) << k;

  status_at(1, 1, 1) = part::node_status::plain;
  px[8] = 2.0f;
  py[8] = 90.0f;  // r = 2, theta = 90: x = 0, y = 2
  run(2);
  const std::array<float, 2> p = plan(0.0f, 2.0f);
  EXPECT_NEAR(u[8], p[0], 1e-6f);
  EXPECT_FLOAT_EQ(v[8], p[1]);
}

}  // namespace hf::graphics::part_reference_grid_test
