// Displayed-node marks: nodes of shown records by element kind, material and
// part, and the point masses of shown parts.
#include "merge/face_tables/displayed_nodes.h"

#include <gtest/gtest.h>

#include <vector>

#include "merged_model_fixture.h"
#include "run/utilities/bit_fields.h"
#include "run/work_space/part_records.h"

namespace hf::merge {
namespace {

using testing_support::merged_model;

constexpr int32_t node_count = 24;

int32_t pack(int32_t material, int32_t part) { return material + 4096 * part; }

// Nodes 1-20 in part 1, 21-24 in part 2. Linear table: two brick faces (the
// second of material 2 shares nodes 3 and 4 with the first), a shell of part
// 2 and a beam; quadratic table: two shells, the second with nodes outside
// the model. Point masses at nodes 21 and 22 (part 2).
void build_model(merged_model& m, merge_face_tables& faces) {
  m.set_nodes(std::vector<testing_support::model_point>(node_count));
  m.set_parts(2);
  m.set_part_range(1, 1, 1, 20);
  m.set_part_range(2, 1, 21, 24);
  m.set_materials(2);
  m.set_slot(run::ws_slot::merge_face_table, {1, 2, 3, 4, pack(1, 1), 1,    3, 4, 5, 6, pack(2, 1), 2,
                                   7, 8, 9, 10, pack(1, 2), 1,   11, 12, 12, 11, pack(1, 1), 1});
  faces.solid_face_count = 2;
  faces.face_record_count = 3;
  faces.line_record_count = 4;
  m.set_slot(run::ws_slot::merge_quadratic_face_table, {13, 14, 15, 16, 17, 18, 19, 20, pack(1, 1), 1,
                                             999, 0, -5, 20, 20, 20, 20, 20, pack(1, 1), 2});
  faces.quadratic_shell_offset = 0;
  faces.quadratic_record_count = 2;
  faces.quadratic_line_count = 2;
  m.set_slot(run::ws_slot::new_point_masses, {21, 0, 0, 0, 0, 0, 0, 0, 22, 0, 0, 0, 0, 0, 0, 0});
  m.set_slot(run::ws_slot::node_display_bits, {-1, -1});
}

std::vector<int32_t> marked_nodes(merged_model& m) {
  std::vector<int32_t> marked;
  for (int32_t n = 1; n <= node_count; ++n) {
    if (run::get_packed_bit(m.rc().ws.array(run::ws_slot::node_display_bits), n - 1) != 0) marked.push_back(n);
  }
  return marked;
}

std::vector<int32_t> nodes(std::initializer_list<std::pair<int32_t, int32_t>> ranges) {
  std::vector<int32_t> r;
  for (const auto& [first, last] : ranges) {
    for (int32_t n = first; n <= last; ++n) r.push_back(n);
  }
  return r;
}

TEST(DisplayedNodes, MarksTheNodesOfShownRecordsAndPointMasses) {
  struct display_case {
    const char* name;
    std::array<int32_t, 6> kinds;  // 1dl 2dl 3dl 1dq 2dq 3dq
    int32_t hidden_material;       // 0 none
    int32_t hidden_part;           // 0 none
    std::vector<int32_t> marked;
  };
  const display_case cases[] = {
      {"everything shown", {1, 1, 1, 1, 1, 1}, 0, 0, nodes({{1, 22}})},
      {"material 2 hidden: its shared nodes stay", {1, 1, 1, 1, 1, 1}, 2, 0, nodes({{1, 4}, {7, 22}})},
      {"part 2 hidden with its point masses", {1, 1, 1, 1, 1, 1}, 0, 2, nodes({{1, 6}, {11, 20}})},
      {"no element kind shown", {0, 0, 0, 0, 0, 0}, 0, 0, nodes({{21, 22}})},
      {"solids hidden", {1, 1, 0, 1, 1, 1}, 0, 0, nodes({{7, 22}})},
      {"beams and quadratic shells hidden", {0, 1, 1, 1, 0, 1}, 0, 0, nodes({{1, 10}, {21, 22}})},
  };
  for (const display_case& c : cases) {
    SCOPED_TRACE(c.name);
    merged_model m;
    merge_face_tables faces;
    build_model(m, faces);
    if (c.hidden_material != 0) m.set_material_shown(c.hidden_material, 0);
    if (c.hidden_part != 0) m.set_part_word(c.hidden_part, run::part_display_word, 0);
    ASSERT_TRUE(mark_displayed_nodes(m.rc(), faces, c.kinds, node_count));
    EXPECT_EQ(marked_nodes(m), c.marked);
  }
}

TEST(DisplayedNodes, LengthensTheMarksAndTakesUnknownMaterialsAsHidden) {
  merged_model m;
  merge_face_tables faces;
  build_model(m, faces);
  ASSERT_TRUE(m.rc().ws.resize_ws_array(run::ws_slot::node_display_bits, 0));
  m.set_slot(run::ws_slot::merge_face_table, {1, 2, 3, 4, pack(7, 1), 1});  // material 7 has no header
  faces.solid_face_count = faces.face_record_count = faces.line_record_count = 1;
  faces.quadratic_record_count = faces.quadratic_line_count = 0;
  const std::array<int32_t, 6> all{1, 1, 1, 1, 1, 1};
  ASSERT_TRUE(mark_displayed_nodes(m.rc(), faces, all, node_count));
  EXPECT_GE(m.rc().ws.get_ws_array_length(run::ws_slot::node_display_bits), 1);
  EXPECT_EQ(marked_nodes(m), nodes({{21, 22}}));
}

}  // namespace
}  // namespace hf::merge
