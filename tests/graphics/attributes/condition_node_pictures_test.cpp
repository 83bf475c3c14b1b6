// Node pictures of the draw picture: merged constraint nodes, condition
// rows by code and number, sliding-interface sides and joint labels, read
// back from the PostScript text they write.
#include "graphics/attributes/condition_node_pictures.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "run/utilities/bit_fields.h"
#include "run/work_space/part_records.h"

namespace hf::graphics::condition_node_pictures_test {

// The PostScript a drawing writes.
struct recorded_picture {
  graphics_state g;
  recorded_picture() { g.postscript.file = std::tmpfile(); }
  ~recorded_picture() { std::fclose(g.postscript.file); }
  std::string text() {
    std::fflush(g.postscript.file);
    std::rewind(g.postscript.file);
    std::string out;
    char line[256];
    while (std::fgets(line, sizeof line, g.postscript.file) != nullptr) out += line;
    return out;
  }
  int lines() {
    const std::string t = text();
    int n = 0;
    for (std::size_t p = t.find(" l\n"); p != std::string::npos; p = t.find(" l\n", p + 1)) ++n;
    return n;
  }
  int hexagons() { return lines() / 6; }
};

// Five nodes on a skewed row, nodes 4 and 5 merged into number 4; merged
// node 3 lies behind the eye. One part holds nodes 1 to 5.
struct node_fixture {
  std::vector<float> u{0.21f, 0.37f, 0.52f, 0.71f}, v{0.33f, 0.41f, 0.58f, 0.62f}, w{0.1f, 0.2f, 2.0f, 0.3f};
  std::vector<int32_t> merged{1, 2, 3, 4, 4};
  std::vector<int32_t> codes = std::vector<int32_t>(5, 0);
  std::vector<int32_t> bits{0};
  std::vector<int32_t> parts = std::vector<int32_t>(run::part_range_words, 0);
  node_fixture() {
    show({1, 2, 3, 4, 5});
    open_part();
  }
  // Only the given nodes displayed.
  void show(std::initializer_list<int32_t> nodes) {
    bits[0] = 0;
    for (const int32_t n : nodes) run::set_packed_bit(bits, n - 1, 1);
  }
  void open_part() {
    parts[0] = 1;
    parts[1] = 5;
    parts[run::part_display_word - 1] = 1;
  }
  condition_picture_model model() const {
    condition_picture_model m;
    m.u = u;
    m.v = v;
    m.w = w;
    m.merged = merged;
    m.constraint_codes = codes;
    m.displayed_bits = bits;
    m.part_ranges = parts;
    return m;
  }
};

TEST(ConditionNodePictures, SymbolsAndLists) {
  recorded_picture p;
  draw_hexagon_marker(p.g, 0.4f, 0.6f, 1.5f);
  EXPECT_EQ(p.lines(), 6);
  draw_arrow_2d(p.g, 0.3f, 0.3f, 0.3f, 0.3f, 1.0f);  // no length: nothing
  EXPECT_EQ(p.lines(), 6);
  draw_arrow_2d(p.g, 0.3f, 0.3f, 0.45f, 0.52f, 1.0f);
  EXPECT_EQ(p.lines(), 9);
  const std::vector<int32_t> list{4, 9, 7};
  EXPECT_EQ(list_contains(7, list, 3), 1);
  EXPECT_EQ(list_contains(7, list, 2), 0);
  EXPECT_EQ(list_contains(7, list, 50), 1);  // a count beyond the list reads the list only
  EXPECT_EQ(node_on_slide_side(9, 's', list, {}), 1);
  EXPECT_EQ(node_on_slide_side(9, 'm', list, {}), 0);  // an empty side finds nothing
}

TEST(ConditionNodePictures, MergedNodeCarriesConstraintOfAnyOfItsNodes) {
  node_fixture f;
  f.codes[4] = 1 << 3;  // node 5 (merged 4) fixed in dy
  f.show({1, 2, 3, 4});  // node 5 not displayed, node 4 is
  f.codes[1] = 1 << 3;  // node 2 fixed in dy
  f.codes[2] = 1 << 3;  // node 3 fixed in dy, behind the eye
  f.codes[0] = 1;       // node 1 fixed in dx only
  recorded_picture p;
  draw_constrained_nodes(p.g, f.model(), 2);
  EXPECT_NE(p.text().find("(Hexforge y-displacement constraint) show"), std::string::npos);
  EXPECT_EQ(p.hexagons(), 2);  // merged 2 and 4
  f.show({1, 2, 3});           // neither node of merged 4 displayed
  recorded_picture q;
  draw_constrained_nodes(q.g, f.model(), 2);
  EXPECT_EQ(q.hexagons(), 1);
}

TEST(ConditionNodePictures, ConditionRowsByCodeAndNumber) {
  node_fixture f;
  std::vector<std::array<int32_t, 10>> nodes(4);
  nodes[0] = {1, 3, 0, 0, 0, 0, 3};  // temperature boundary of curve 3
  nodes[1] = {2, 8, 0, 0, 0, 0, 3};  // and of curve 8
  nodes[2] = {4, 8, 0, 0, 0, 0, 0};  // force of curve 8
  nodes[3] = {2, 5, 0, 0, 0, 0, 0};  // force of curve 5
  std::vector<std::array<int32_t, 17>> faces(2);
  faces[0] = {1, 2, 4, 5, -15, 2, std::bit_cast<int32_t>(250.0f)};
  faces[1] = {1, 2, 0, 0, -15, 2, std::bit_cast<int32_t>(75.5f)};
  f.parts[4] = 1;
  f.parts[5] = 2;
  run::command_io io;
  struct row_case {
    int32_t kind, number, hexagons;
    std::string caption;
  };
  const std::vector<row_case> cases{
      {14, 99, 2, "(Hexforge draw tempurature boundary) show"},  // every number
      {6, 8, 1, "(Hexforge draw forces     8) show"},
      {21, 2, 6, "(symmetry plane w/failure  2, min. stress   7.5500E+01) show"},
      {21, 1, 0, "(symmetry plane w/failure  1, min. stress   0.0000E+00) show"},
  };
  for (const row_case& c : cases) {
    const condition_picture_row* row = find_condition_picture_row(c.kind);
    ASSERT_NE(row, nullptr);
    recorded_picture p;
    draw_condition_nodes(p.g, f.model(), {nodes, faces}, *row, c.number, io);
    EXPECT_NE(p.text().find(c.caption), std::string::npos) << c.kind;
    EXPECT_EQ(p.hexagons(), c.hexagons) << c.kind;
  }
  // Faces of a hidden part are passed over; a negative pressure only warns.
  f.parts[run::part_display_word - 1] = 0;
  recorded_picture hidden;
  draw_condition_nodes(hidden.g, f.model(), {nodes, faces}, *find_condition_picture_row(21), 2, io);
  EXPECT_EQ(hidden.hexagons(), 0);
  recorded_picture pressure;
  ::testing::internal::CaptureStdout();
  draw_condition_nodes(pressure.g, f.model(), {nodes, faces}, *find_condition_picture_row(5), -2, io);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), " warning - pressure load surface  -2 does not exist\n");
  EXPECT_EQ(pressure.text().find("show"), std::string::npos);
}

TEST(ConditionNodePictures, SlidingInterfaceSides) {
  node_fixture f;
  run::command_io io;
  const std::vector<int32_t> slave{3}, master{1, 5};
  slide_interface_sides sides{2, true, slave, master};
  ::testing::internal::CaptureStdout();
  recorded_picture both;
  // Node 3 lies behind the eye: counted, not marked, so no warning.
  draw_sliding_interface_nodes(both.g, f.model(), 2, "both", sides, io);
  EXPECT_NE(both.text().find("(Hexforge draw slide surface  2) show"), std::string::npos);
  EXPECT_EQ(both.hexagons(), 2);
  recorded_picture slave_only;
  draw_sliding_interface_nodes(slave_only.g, f.model(), 2, "s", sides, io);
  EXPECT_EQ(slave_only.hexagons(), 0);
  recorded_picture missing;
  draw_sliding_interface_nodes(missing.g, f.model(), 4, "m", sides, io);
  EXPECT_EQ(missing.text().find("show"), std::string::npos);
  sides.slave = {};
  recorded_picture empty;
  draw_sliding_interface_nodes(empty.g, f.model(), 1, "slave", sides, io);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            " warning - sliding interface   4 does not exist (SID)\n warning - no sliding segments\n");
}

TEST(ConditionNodePictures, JointLabels) {
  node_fixture f;
  run::command_io io;
  solver::joint_table joints;
  joints.highest_joint = 3;
  joints.entry(1) = {1, 3, 2};  // spherical: node 3 behind the eye is labelled too
  auto& set = joints.entry(2);
  set[0] = 10;
  for (int k = 1; k <= 16; ++k) set[static_cast<std::size_t>(k)] = k <= 14 ? 3 : (k == 15 ? 1 : 4);
  set[solver::rotational_components_index] = 2;     // ry: not node 2
  set[solver::translational_components_index] = 4;  // dx: not node 4
  set[19] = 40;  // a count beyond the node words: the 16 nodes read
  recorded_picture spherical;
  draw_joint_nodes(spherical.g, f.model(), &joints, 1, io);
  EXPECT_NE(spherical.text().find("(Hexforge display Spherical Joint            1) show"), std::string::npos);
  EXPECT_EQ(spherical.hexagons(), 2);
  EXPECT_NE(spherical.text().find("(1) show"), std::string::npos);
  recorded_picture constraint_set;
  draw_joint_nodes(constraint_set.g, f.model(), &joints, 2, io);
  const std::string t = constraint_set.text();
  EXPECT_EQ(constraint_set.hexagons(), 2);  // nodes 1 and 4 in front; node 3 behind
  EXPECT_NE(t.find("(15) show"), std::string::npos);
  EXPECT_NE(t.find("(16) show"), std::string::npos);
  EXPECT_EQ(t.find("(14) show"), std::string::npos);
  EXPECT_EQ(t.find("(17) show"), std::string::npos);
  EXPECT_EQ(t.find("(18) show"), std::string::npos);
  ::testing::internal::CaptureStdout();
  draw_joint_nodes(constraint_set.g, f.model(), &joints, 101, io);
  draw_joint_nodes(constraint_set.g, f.model(), &joints, 3, io);
  draw_joint_nodes(constraint_set.g, f.model(), nullptr, 0, io);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            " error - joint number must be between 0 and 100\n warning - joint   3 is not defined\n"
            " warning - joint   0 is not defined\n");
}

}  // namespace hf::graphics::condition_node_pictures_test
