// Node condition and nodal moment pictures on a small raster the tests
// fill: which nodes are marked by the representative rule and the depth
// tests, the joint labels, and the messages that end a picture.
#include "graphics/attributes/node_condition_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/attributes/nodal_moment_picture.h"

namespace hf::graphics::node_condition_pictures_test {

constexpr int32_t raster_size = 64;

// A raster of 64 x 64 pixels, depths scaled by 1000, with recording pens.
struct picture_fixture {
  std::vector<int16_t> depth = std::vector<int16_t>(raster_size * raster_size, 0);
  std::vector<uint32_t> mask = std::vector<uint32_t>(raster_size * raster_size / 32, 0);
  display_raster raster{depth, mask, raster_size, raster_size, raster_size};
  std::vector<float> x, y, z;          // merged nodes
  std::vector<int32_t> merged, bits = std::vector<int32_t>(4, 0), codes;
  std::vector<std::pair<float, float>> markers;
  std::vector<std::string> texts, messages;
  std::vector<int32_t> colours;

  // Merged node at picture point (px, py), depth pz; the raster holds
  // stored at its pixel.
  void add_merged(float px, float py, float pz, int16_t stored) {
    x.push_back(px), y.push_back(py), z.push_back(pz);
    const int32_t c = static_cast<int32_t>(raster_size * px + 1.0f) - 1;
    const int32_t r = static_cast<int32_t>((1.0f - py) * raster_size + 1.0f) - 1;
    depth[static_cast<std::size_t>(r * raster_size + c)] = stored;
  }
  // Node n (numbered in order) of merged number m, shown or not.
  void add_node(int32_t m, bool shown, int32_t code = 0) {
    merged.push_back(m);
    codes.push_back(code);
    const auto n = static_cast<uint32_t>(merged.size() - 1);
    if (shown) bits[n / 32] |= static_cast<int32_t>(1u << (31 - n % 32));
  }
  node_picture_frame frame() {
    node_picture_frame f;
    f.x = x, f.y = y, f.depth = z, f.merged = merged, f.display_bits = bits, f.constraint_codes = codes;
    for (std::size_t n = 0; n < merged.size(); ++n) {
      f.node_x.push_back(static_cast<float>(n)), f.node_y.push_back(0.5f), f.node_z.push_back(0.25f * static_cast<float>(n));
    }
    f.raster = &raster;
    f.scaling.depth_offset = 0, f.scaling.depth_scale = 1000, f.scaling.depth_limit = 32762;
    f.marker_colour = 5;
    f.set_colour = [this](int32_t c) { colours.push_back(c); };
    f.text = [this](float, float, std::string_view t) { texts.emplace_back(t); };
    f.marker = [this](float px, float py) { markers.emplace_back(px, py); };
    f.message = [this](std::string_view t) { messages.emplace_back(t); };
    return f;
  }
};

TEST(ConstraintNodes, RepresentativeRuleAndExactDepth) {
  // Two nodes merged into one, only the first constrained in dx: marked
  // once per passing node; a dy-only node and a node hidden by a nearer
  // surface are not marked, any non-zero field counts.
  struct shown_case {
    bool first_shown, second_shown;
    std::size_t marks;
  };
  for (const shown_case c : {shown_case{true, true, 2}, {true, false, 2}, {false, true, 1}, {false, false, 0}}) {
    picture_fixture p;
    p.add_merged(0.3125f, 0.40625f, 0.375f, 375);
    p.add_node(1, c.first_shown, 1);
    p.add_node(1, c.second_shown, 0);
    display_constraint_nodes(p.frame(), 1);
    EXPECT_EQ(p.markers.size(), c.marks) << c.first_shown << c.second_shown;
    ASSERT_FALSE(p.texts.empty());
    EXPECT_EQ(p.texts[0], "Hexforge display x-displacement constraint");
  }
  picture_fixture p;
  p.add_merged(0.3f, 0.7f, 0.375f, 375);  // dy only
  p.add_merged(0.6f, 0.2f, 0.375f, 375);  // field 4 in dx
  p.add_merged(0.8f, 0.8f, 0.375f, 376);  // a nearer surface
  p.add_node(1, true, 1 << 3);
  p.add_node(2, true, 4);
  p.add_node(3, true, 1);
  display_constraint_nodes(p.frame(), 1);
  ASSERT_EQ(p.markers.size(), 1u);
  EXPECT_FLOAT_EQ(p.markers[0].first, 0.6f);
  EXPECT_EQ(p.colours.back(), 5);
  p.texts.clear();
  display_constraint_nodes(p.frame(), 4);
  EXPECT_EQ(p.texts[0], "Hexforge display x-rotation constraint    ");
}

TEST(SymmetryPlaneNodes, PlaneChecksAndNotHiddenTest) {
  solver::boundary_plane symm, ston;
  symm.type = "symm    ";
  symm.words[0] = 1.0f, symm.words[3] = 1.0f;  // x = 1 within 0.01
  symm.tolerance = 0.01f;
  ston.type = "ston    ";
  plane_lookup planes{2, [&](int32_t q) { return q == 1 ? &symm : &ston; }};
  picture_fixture p;
  p.add_merged(0.3f, 0.3f, 0.375f, 375);
  p.add_merged(0.7f, 0.7f, 0.375f, 100);  // a farther surface at its pixel
  p.add_node(1, false);
  p.add_node(2, true);  // node 2 at x = 1
  p.add_node(1, true);  // x = 2: off the plane
  display_symmetry_plane_nodes(p.frame(), planes, 1);
  EXPECT_EQ(p.texts[0], "Hexforge display nodes of symmetry plane    1");
  ASSERT_EQ(p.markers.size(), 1u);
  EXPECT_FLOAT_EQ(p.markers[0].first, 0.7f);
  display_symmetry_plane_nodes(p.frame(), planes, 0);
  display_symmetry_plane_nodes(p.frame(), planes, 2);
  EXPECT_EQ(p.messages, (std::vector<std::string>{" warning - symmetry plane    0 does not exist",
                                                  " warning - plane    2 is not a symmetry plane"}));
}

TEST(TemperatureNodes, KindsStoneWallAndRecordOrder) {
  solver::boundary_plane ston;
  ston.type = "ston";
  plane_lookup planes{3, [&](int32_t q) { return q == 3 ? &ston : nullptr; }};
  picture_fixture p;
  p.add_merged(0.2f, 0.2f, 0.375f, 375);
  p.add_merged(0.8f, 0.3f, 0.375f, 375);
  p.add_node(1, true);
  p.add_node(2, true);
  const std::vector<nodal_condition_entry> records{{1, 0, 4}, {2, 0, 3}, {2, 3, 5}, {1, 2, 5}, {9, 0, 4}};
  display_temperature_nodes(p.frame(), planes, 13, 0, records);
  EXPECT_EQ(p.texts[0], "Hexforge display initial tempuratures");
  ASSERT_EQ(p.markers.size(), 1u);
  EXPECT_FLOAT_EQ(p.markers[0].first, 0.2f);
  p.markers.clear(), p.texts.clear();
  display_temperature_nodes(p.frame(), planes, 16, 3, records);
  EXPECT_EQ(p.texts[0], "Hexforge display stone wall  3              ");
  ASSERT_EQ(p.markers.size(), 1u);
  EXPECT_FLOAT_EQ(p.markers[0].first, 0.8f);
  display_temperature_nodes(p.frame(), planes, 16, 2, records);
  EXPECT_EQ(p.messages, std::vector<std::string>{" warning - stone wall     2 does not exist"});
}

TEST(JointNodes, MarkersLabelsAndMessages) {
  solver::joint_table joints;
  joints.entry(1)[0] = 1;  // spherical: nodes 1 and 2
  joints.entry(1)[1] = 1, joints.entry(1)[2] = 2;
  joints.entry(2)[0] = 10;  // a constraint set of 3 nodes, one out of the table
  joints.entry(2)[1] = 3, joints.entry(2)[2] = 1, joints.entry(2)[3] = 99, joints.entry(2)[19] = 40;
  picture_fixture p;
  p.add_merged(0.25f, 0.25f, 0.375f, 375);
  p.add_merged(0.75f, 0.625f, 0.375f, 200);  // a farther surface: seen
  p.add_node(1, false);
  p.add_node(2, false);
  p.add_node(1, true);  // node 3 shares node 1's merged number
  display_joints(p.frame(), &joints, 1);
  EXPECT_EQ(p.texts, (std::vector<std::string>{"Hexforge display Spherical Joint            1", "1", "2"}));
  EXPECT_EQ(p.markers.size(), 2u);
  p.texts.clear(), p.markers.clear();
  display_joints(p.frame(), &joints, 2);
  // Node 3 shown, node 1 through node 3's merged number; positions kept.
  EXPECT_EQ(p.texts, (std::vector<std::string>{"Hexforge display Displacement Constraints   2", "1"}));
  EXPECT_EQ(p.markers.size(), 2u);
  display_joints(p.frame(), &joints, 101);
  display_joints(p.frame(), &joints, 0);
  display_joints(p.frame(), nullptr, 3);
  EXPECT_EQ(p.messages, (std::vector<std::string>{" error - joint number must be between 0 and 100",
                                                  " warning - joint   0 is not defined",
                                                  " warning - joint   3 is not defined"}));
  EXPECT_EQ(joint_position_label(9), "9");
  EXPECT_EQ(joint_position_label(17), "17");
  // A count past the node words reads the 16 node words only: the component
  // words after them (here 1 and 2, which name nodes) are not nodes.
  joints.entry(4)[0] = 10;
  joints.entry(4)[16] = 1;
  joints.entry(4)[solver::rotational_components_index] = 1;
  joints.entry(4)[solver::translational_components_index] = 2;
  joints.entry(4)[solver::shared_node_count_index] = 40;
  p.texts.clear(), p.markers.clear();
  display_joints(p.frame(), &joints, 4);
  EXPECT_EQ(p.texts, (std::vector<std::string>{"Hexforge display Displacement Constraints   4", "16"}));
  EXPECT_EQ(p.markers.size(), 1u);
}

TEST(NodalMoments, MessagesAndHiddenNode) {
  picture_fixture p;
  p.add_merged(0.4f, 0.4f, 0.375f, 375);
  p.add_merged(0.6f, 0.6f, 0.375f, 900);  // hidden
  p.add_node(1, true);
  p.add_node(2, true);
  std::vector<float> segments;
  hidden_line_drawing d;
  d.to_picture = [](float& px, float& py, float&) { px += 0.5f, py += 0.5f; };
  d.segment = [&](float c1, float, float, float, float, float) { segments.push_back(c1); };
  moment_view view;
  view.project = [](float mx, float my, float mz) { return screen_point{0.4f + 0.01f * mx, 0.4f + 0.01f * my, 0.3f + 0.01f * mz}; };
  view.centred = [](float u, float v, float w) { return screen_point{u - 0.5f, v - 0.5f, w}; };
  const std::vector<moment_record> records{{1, 2, {0, 0, 150}, 1}, {2, 2, {0, 0, -30}, 1}, {1, 3, {0, 0, 0}, 1}};
  display_moments(p.frame(), records, 2, 3, 5, view, d);
  EXPECT_EQ(p.texts[0], "Hexforge display z-moments  2 at  1.500E+02");
  EXPECT_FALSE(segments.empty());  // node 1 only: node 2 is hidden
  const std::size_t drawn = segments.size();
  display_moments(p.frame(), records, 2, 1, 5, view, d);  // no x components
  EXPECT_EQ(segments.size(), drawn);
  display_moments(p.frame(), records, 6, 3, 5, view, d);
  display_moments(p.frame(), records, 4, 3, 5, view, d);
  display_moments(p.frame(), records, 3, 3, 5, view, d);
  EXPECT_EQ(p.messages, (std::vector<std::string>{" warning - load surface   6 does not exist",
                                                  " warning - load curve   4 not used",
                                                  " warning - load surface   3 amplitude zero"}));
}

TEST(NodalMoments, DrawnOnTheSideThatIsSeen) {
  // The plus end lies behind a nearer surface, the minus end is clear: the
  // arrow runs from the node toward the minus end, its head at the node.
  picture_fixture p;
  p.add_merged(0.4f, 0.4f, 0.375f, 375);
  p.add_node(1, true);
  p.depth[static_cast<std::size_t>(38 + 38 * raster_size)] = 900;  // the plus end's pixel
  std::vector<float> columns;
  hidden_line_drawing d;
  d.to_picture = [](float& px, float& py, float&) { px += 0.5f, py += 0.5f; };
  d.segment = [&](float c1, float, float, float c2, float, float) { columns.push_back(c1), columns.push_back(c2); };
  moment_view view;
  view.project = [](float mx, float, float) { return screen_point{0.4f + 10.0f * mx, 0.4f, 0.3f}; };
  view.centred = [](float u, float v, float w) { return screen_point{u - 0.5f, v - 0.5f, w}; };
  const std::vector<moment_record> records{{1, 1, {150, 0, 0}, 1}};
  display_moments(p.frame(), records, 1, 1, 1, view, d);
  ASSERT_FALSE(columns.empty());
  EXPECT_LT(*std::max_element(columns.begin(), columns.end()), 0.45f * raster_size);
  EXPECT_LT(*std::min_element(columns.begin(), columns.end()), 0.25f * raster_size);
}

}  // namespace hf::graphics::node_condition_pictures_test
