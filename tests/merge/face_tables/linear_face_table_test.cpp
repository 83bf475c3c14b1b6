// The four-node face table: brick faces started at their smallest corner with
// their codes and edge values, shared faces removed, shells, beams and
// exposed faces in their runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "merge/face_tables/face_tables.h"
#include "merged_model_fixture.h"

namespace hf::merge {
namespace {

using testing_support::lattice;
using testing_support::merged_model;

constexpr int brick_range = 7;
constexpr int shell_range = 5;
constexpr int beam_range = 3;

using face_record = std::array<int32_t, 6>;

std::vector<face_record> face_records(const merged_model& m, int32_t count) {
  const std::vector<int32_t> w = m.slot_words(run::ws_slot::merge_face_table);
  std::vector<face_record> r(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < r.size(); ++i) {
    std::copy_n(w.begin() + static_cast<std::ptrdiff_t>(6 * i), 6, r[i].begin());
  }
  return r;
}

// Word 5 written out field by field.
int32_t packed(int32_t material, int32_t part, int32_t code, std::array<int32_t, 4> edges) {
  int32_t w = material + 4096 * part + (code << 24);
  for (int t = 0; t < 4; ++t) w |= edges[static_cast<std::size_t>(t)] << (27 + t);
  return w;
}

TEST(MergeFaceTable, FacesStartAtTheirSmallestCornerWithCodeAndEdgeValues) {
  merged_model m;
  const lattice g{2, 2, 2};
  m.set_nodes(g.points());
  m.set_parts(1);
  m.set_part_range(1, brick_range, 1, 1);
  m.add_brick(g.cell(0, 0, 0), 3, 0b100110);  // faces 2, 3 and 6: corner nodes 1 2 4 3, 5 6 8 7
  merge_face_tables faces;
  ASSERT_EQ(build_merge_face_table(m.rc(), faces, m.node_count()), face_table_status::built);
  ASSERT_EQ(faces.solid_face_count, 3);
  const std::vector<face_record> expected{
      {1, 5, 7, 3, packed(3, 1, 2, {0, 0, 1, 1}), 1},  // face 2 from 3 1 5 7, smallest at 2
      {3, 7, 8, 4, packed(3, 1, 4, {1, 0, 0, 1}), 1},  // face 3 from 4 3 7 8
      {1, 3, 4, 2, packed(3, 1, 6, {1, 1, 0, 0}), 1},  // face 6 from 3 4 2 1, smallest at 4
  };
  EXPECT_EQ(face_records(m, 3), expected);
  EXPECT_EQ(m.rc().state.get_state_word(run::state_word::solid_face_count), 3);
  EXPECT_EQ(faces.face_record_count, 3);
  EXPECT_EQ(faces.line_record_count, 3);
}

TEST(MergeFaceTable, FaceSharedByTwoBricksOfOnePartAndMaterialIsRemoved) {
  struct sharing_case {
    const char* name;
    int32_t second_material;
    int32_t second_part;
    int32_t faces_left;
  };
  const sharing_case cases[] = {
      {"same part and material", 1, 1, 10}, {"other material", 2, 1, 12}, {"other part", 1, 2, 12}};
  for (const sharing_case& c : cases) {
    SCOPED_TRACE(c.name);
    merged_model m;
    const lattice g{3, 2, 2};
    m.set_nodes(g.points());
    m.set_parts(2);
    m.set_part_range(1, brick_range, 1, c.second_part == 1 ? 2 : 1);
    m.set_part_range(2, brick_range, c.second_part == 1 ? 3 : 2, 2);
    m.add_brick(g.cell(0, 0, 0), 1, 63);
    m.add_brick(g.cell(1, 0, 0), c.second_material, 63);
    merge_face_tables faces;
    ASSERT_EQ(build_merge_face_table(m.rc(), faces, m.node_count()), face_table_status::built);
    EXPECT_EQ(faces.solid_face_count, c.faces_left);
    EXPECT_EQ(faces.line_record_count, c.faces_left);
    EXPECT_EQ(m.rc().ws.get_ws_array_length(run::ws_slot::merge_face_table), 6 * c.faces_left);
    // The common face has corners 2 5 11 8 (x = 1).
    const std::vector<face_record> r = face_records(m, faces.solid_face_count);
    const auto common = std::count_if(r.begin(), r.end(), [](const face_record& f) { return f[0] == 2 && f[2] == 11; });
    EXPECT_EQ(common, c.faces_left == 10 ? 0 : 2);
  }
}

TEST(MergeFaceTable, TurnedBrickTakesTheFlagOfFaceSixForFaceFive) {
  merged_model m;
  const lattice g{2, 2, 2};
  m.set_nodes(g.points());
  m.set_parts(1);
  m.set_part_range(1, brick_range, 1, 1);
  const std::array<int32_t, 8> c = g.cell(0, 0, 0);
  // Written top face first, and marked so that the reader turns it.
  m.add_brick({c[4], c[5], c[6], c[7], c[0], c[1], c[2], c[3]}, 1, 16 | run::group_orientation_mark);
  merge_face_tables faces;
  ASSERT_EQ(build_merge_face_table(m.rc(), faces, m.node_count()), face_table_status::built);
  ASSERT_EQ(faces.solid_face_count, 1);
  const face_record f = face_records(m, 1)[0];
  EXPECT_EQ((std::array<int32_t, 4>{f[0], f[1], f[2], f[3]}), (std::array<int32_t, 4>{1, 3, 4, 2}));  // the bottom
  EXPECT_EQ((f[4] >> 24) & 7, 6);
}

TEST(MergeFaceTable, BricksThatGiveNoFaces) {
  struct skip_case {
    const char* name;
    int32_t output_format;
    int32_t material;
    int32_t flags;
    int32_t faces;
  };
  const skip_case cases[] = {
      {"flag word 0", 0, 1, 0, 0},
      {"material 2 under output format 2", 2, 2, 63, 0},
      {"material 2 under another format", 1, 2, 63, 6},
      {"material 1 under output format 2", 2, 1, 63, 6},
  };
  for (const skip_case& c : cases) {
    SCOPED_TRACE(c.name);
    merged_model m;
    const lattice g{2, 2, 2};
    m.set_nodes(g.points());
    m.set_parts(1);
    m.set_part_range(1, brick_range, 1, 1);
    m.rc().state.set_state_word(run::state_word::output_format, c.output_format);
    m.add_brick(g.cell(0, 0, 0), c.material, c.flags);
    merge_face_tables faces;
    ASSERT_EQ(build_merge_face_table(m.rc(), faces, m.node_count()), face_table_status::built);
    EXPECT_EQ(faces.solid_face_count, c.faces);
  }
}

TEST(MergeFaceTable, DeletedBrickIsReadPastWithoutUsingItsSlot) {
  merged_model m;
  const lattice g{3, 2, 2};
  m.set_nodes(g.points());
  m.set_parts(2);
  m.set_part_range(1, brick_range, 1, 1);
  m.set_part_range(2, brick_range, 2, 2);
  m.add_brick(g.cell(0, 0, 0), 1 - 20000, 63);
  m.add_brick(g.cell(0, 0, 0), 1, 1);
  m.add_brick(g.cell(1, 0, 0), 1, 1);
  merge_face_tables faces;
  ASSERT_EQ(build_merge_face_table(m.rc(), faces, m.node_count()), face_table_status::built);
  ASSERT_EQ(faces.solid_face_count, 2);
  const std::vector<face_record> r = face_records(m, 2);
  EXPECT_EQ(packed_part(r[0][4]), 1);
  EXPECT_EQ(r[0][5], 1);
  EXPECT_EQ(packed_part(r[1][4]), 2);
  EXPECT_EQ(r[1][5], 2);
}

TEST(MergeFaceTable, ShellTakesCodeAndEdgeValuesFromItsSideFields) {
  const auto sides = [](std::array<int32_t, 6> f) {
    int32_t w = 0;
    for (int k = 0; k < 6; ++k) w |= f[static_cast<std::size_t>(k)] << (2 * k);
    return w;
  };
  merged_model m;
  m.set_nodes(lattice{3, 3, 1}.points());
  m.set_parts(1);
  m.set_part_range(1, shell_range, 1, 4);
  m.add_shell({9, 3, 7, 5}, 1, sides({2, 1, 1, 0, 1, 1}));   // edges from f6 f3 f5 f4
  m.add_shell({1, 2, 5, 4}, 1 - 20000, 0);                   // deleted: uses its slot
  m.add_shell({2, 3, 6, 5}, 2, sides({1, 0, 2, 1, 0, 1}));   // edges from f6 f1 f5 f2
  m.add_shell({4, 5, 8, 7}, 1, sides({0, 1, 1, 1, 2, 2}));   // edges from f4 f1 f3 f2
  merge_face_tables faces;
  ASSERT_EQ(build_merge_face_table(m.rc(), faces, m.node_count()), face_table_status::built);
  EXPECT_EQ(faces.solid_face_count, 0);
  EXPECT_EQ(m.rc().state.get_state_word(run::state_word::solid_face_count), 0);
  ASSERT_EQ(faces.face_record_count, 3);
  const std::vector<face_record> expected{
      {9, 3, 7, 5, packed(1, 1, 1, {1, 1, 1, 0}), 1},
      {2, 3, 6, 5, packed(2, 1, 3, {1, 1, 0, 0}), 2},
      {4, 5, 8, 7, packed(1, 1, 5, {1, 0, 1, 1}), 3},
  };
  EXPECT_EQ(face_records(m, 3), expected);
}

TEST(MergeFaceTable, RunsOfBrickExposedShellAndBeamRecords) {
  merged_model m;
  const lattice g{2, 2, 2};
  m.set_nodes(g.points());
  m.set_parts(1);
  m.set_part_range(1, brick_range, 1, 1);
  m.set_part_range(1, shell_range, 1, 1);
  m.set_part_range(1, beam_range, 1, 3);
  m.add_brick(g.cell(0, 0, 0), 1, 63);
  m.add_shell({1, 2, 6, 5}, 4, 0);
  m.set_slot(run::ws_slot::exposed_faces, {1, 2, 4, 3, 2 + 4096, 7});
  const std::vector<std::array<int32_t, 4>> beams{{4, 5, 0, 1}, {0, 6, 0, 1}, {1, 2, 0, -19999}, {7, 8, 0, 2}};
  std::size_t next = 0;
  merge_face_tables faces;
  faces.beams.rewind = [&next] { next = 0; };
  faces.beams.read_next = [&](std::array<int32_t, 4>& w) {
    if (next == beams.size()) return false;
    w = beams[next++];
    return true;
  };
  m.rc().counts.beam_count = 3;
  ASSERT_EQ(build_merge_face_table(m.rc(), faces, m.node_count()), face_table_status::built);
  // The exposed face 1 2 4 3 would pair with the brick's bottom 1 3 4 2 but
  // for its material.
  EXPECT_EQ(faces.solid_face_count, 7);
  EXPECT_EQ(faces.face_record_count, 8);
  EXPECT_EQ(faces.line_record_count, 10);
  const std::vector<face_record> r = face_records(m, 10);
  EXPECT_EQ(r[6], (face_record{1, 2, 4, 3, 2 + 4096, 7}));
  EXPECT_EQ(r[7], (face_record{1, 2, 6, 5, packed(4, 1, 5, {0, 0, 0, 0}), 1}));
  // The beam with node 1 at 0 gives nothing and keeps its ordinal.
  EXPECT_EQ(r[8], (face_record{4, 5, 5, 4, packed(1, 1, 0, {0, 0, 0, 0}), 1}));
  EXPECT_EQ(r[9], (face_record{7, 8, 8, 7, packed(2, 1, 0, {0, 0, 0, 0}), 2}));

  face_record_fields extra{.part = 1, .material = 3, .corners = {2, 4, 0, 0}, .ordinal = 3};
  ASSERT_EQ(append_beam_face(m.rc(), faces, extra), face_table_status::built);
  EXPECT_EQ(faces.line_record_count, 11);
  EXPECT_EQ(face_records(m, 11)[10], (face_record{2, 4, 4, 2, packed(3, 1, 0, {0, 0, 0, 0}), 3}));
}

TEST(MergeFaceTable, AppendRefusesARecordTheTableCannotHold) {
  std::array<int32_t, 12> table{};
  int32_t count = 1;
  const face_record_fields f{.part = 5000, .material = 4097, .corners = {1, 2, 3, 4}, .ordinal = 9};
  ASSERT_TRUE(append_face_record(table, count, f, 9, {3, 1, 0, 1}));
  EXPECT_EQ(count, 2);
  // Material, part, code and edges are cut to their fields.
  EXPECT_EQ(table[10], packed(1, 5000 & 0xFFF, 1, {1, 1, 0, 1}));
  EXPECT_FALSE(append_face_record(table, count, f, 1, {}));
  EXPECT_EQ(count, 2);
}

TEST(MergeFaceTable, RemovalPairsEqualFacesInOrderAndLeavesAThird) {
  // Three copies of one face, another of other material, and one whose
  // corner 1 lies outside the nodes.
  std::vector<int32_t> table{
      1, 2, 3, 4, 1, 1,  //
      1, 4, 3, 2, 1, 2,  //
      1, 2, 3, 4, 2, 3,  //
      1, 5, 3, 6, 1, 4,  //
      9, 2, 3, 4, 1, 5,  //
  };
  // Few records beside the nodes are paired by one sort, many by buckets of
  // a node: the same pairs.
  for (const int32_t nodes : {8, 100}) {
    SCOPED_TRACE(nodes);
    std::vector<int32_t> t = table;
    EXPECT_EQ(remove_shared_solid_faces(t, 5, nodes), 2);
    const std::vector<int32_t> corner1{t[0], t[6], t[12], t[18], t[24]};
    EXPECT_EQ(corner1, (std::vector<int32_t>{0, 0, 1, 1, 9}));
  }
  // Many faces on few corners, with pairs, threes and other materials and
  // parts among them, and some corners beyond the nodes of the smaller count.
  std::vector<int32_t> many;
  for (int32_t r = 0; r < 3'000; ++r) {
    const int32_t c1 = 1 + (r * 7) % 53, c3 = 1 + (r * 11) % 5;
    many.insert(many.end(), {c1, 2, c3, 4, 1 + (r % 3) + 4096 * (1 + (r / 5) % 2), r + 1});
  }
  std::vector<int32_t> by_buckets = many, by_sort = many;
  const int32_t removed = remove_shared_solid_faces(by_buckets, 3'000, 50);
  EXPECT_GT(removed, 1'000);
  // With 50 nodes the corners 51 to 53 are left out: the sort sees them too
  // unless they are cleared first.
  for (std::size_t r = 0; r < 3'000; ++r) {
    if (by_sort[6 * r] > 50) by_sort[6 * r] = -by_sort[6 * r];
  }
  EXPECT_EQ(remove_shared_solid_faces(by_sort, 3'000, 50 * 1'000), removed);
  for (std::size_t r = 0; r < 3'000; ++r) {
    if (by_sort[6 * r] < 0) by_sort[6 * r] = -by_sort[6 * r];
  }
  EXPECT_TRUE(by_sort == by_buckets);
}

TEST(MergeFaceTable, SkinPairsAreTheSameOnAnyCountOfWorkers) {
  // 60,000 faces on 400,000 nodes (the skin of a block: paired by one sort,
  // or by the workers over ranges of corner 1), with pairs, threes, other
  // materials and parts, negative corners 3 and corners beyond the nodes.
  constexpr int32_t faces = 60'000, nodes = 400'000;
  std::vector<int32_t> table;
  for (int32_t r = 0; r < faces; ++r) {
    const int32_t g = r / 3;  // three records a group, scattered over the nodes
    const int32_t c1 = r % 997 == 0 ? nodes + 1 + r : 1 + ((g * 7919) % 20'011) * 19;
    const int32_t c3 = (g % 5) - 2;
    const int32_t material = 1 + (g % 3) + (r % 3 == 2 && g % 4 == 0 ? 1 : 0);
    const int32_t edges = r % 11 == 0 ? 1 << 26 : 0;  // not a key
    table.insert(table.end(), {c1, 2, c3, 4, material + 4096 * (1 + (g / 7) % 2) + edges, r + 1});
  }
  std::vector<int32_t> expected = table;
  const int32_t removed = remove_shared_solid_faces(expected, faces, nodes, 1);
  EXPECT_GT(removed, 20'000);
  for (const int32_t threads : {3, 8}) {
    SCOPED_TRACE(threads);
    std::vector<int32_t> t = table;
    EXPECT_EQ(remove_shared_solid_faces(t, faces, nodes, threads), removed);
    EXPECT_TRUE(t == expected);
  }
}

TEST(MergeFaceTable, LargeBlockKeepsOnlyItsSkin) {
  constexpr int32_t n = 30;
  merged_model m;
  const lattice g{n + 1, n + 1, n + 1};
  m.set_nodes(g.points());
  m.set_parts(1);
  m.set_part_range(1, brick_range, 1, n * n * n);
  for (int32_t k = 0; k < n; ++k) {
    for (int32_t j = 0; j < n; ++j) {
      for (int32_t i = 0; i < n; ++i) m.add_brick(g.cell(i, j, k), 1, 63);
    }
  }
  merge_face_tables faces;
  ASSERT_EQ(build_merge_face_table(m.rc(), faces, m.node_count()), face_table_status::built);
  EXPECT_EQ(faces.solid_face_count, 6 * n * n);
  EXPECT_EQ(faces.line_record_count, 6 * n * n);
}

// The walk reads the coordinates in the node table itself. With the face
// table laid out below the node table, every growth of the face table moves
// the node table; a later turned brick must still be judged by its own
// coordinates: the records equal those of the usual layout.
TEST(MergeFaceTable, NodeTableMovedByTheGrowingFaceTableIsReadAnew) {
  const lattice g{5, 5, 5, 0.5f};
  const auto build = [&g](bool face_table_first, std::vector<face_record>& records) {
    merged_model m;
    if (face_table_first) m.set_slot(run::ws_slot::merge_face_table, {0, 0, 0, 0, 0, 0});
    std::vector<testing_support::model_point> points = g.points();
    for (std::size_t i = 0; i < points.size(); ++i) points[i].x += 0.05f * points[i].y;  // skewed
    m.set_nodes(points);
    m.set_parts(1);
    m.set_part_range(1, brick_range, 1, 64);
    for (int32_t k = 0; k < 4; ++k) {
      for (int32_t j = 0; j < 4; ++j) {
        for (int32_t i = 0; i < 4; ++i) {
          const std::array<int32_t, 8> c = g.cell(i, j, k);
          if (k == 3 && j == 3) {  // the last row written top face first, marked to be judged
            const int32_t mark = i == 0 ? run::group_orientation_mark : 0;
            m.add_brick({c[4], c[5], c[6], c[7], c[0], c[1], c[2], c[3]}, 1, 63 | mark);
          } else {
            m.add_brick(c, 1, 63);
          }
        }
      }
    }
    merge_face_tables faces;
    ASSERT_EQ(build_merge_face_table(m.rc(), faces, m.node_count()), face_table_status::built);
    records = face_records(m, faces.solid_face_count);
  };
  std::vector<face_record> usual, moved;
  build(false, usual);
  build(true, moved);
  ASSERT_EQ(usual.size(), 96u);  // the 6 x 16 outer faces of the 4 x 4 x 4 bricks
  EXPECT_EQ(moved, usual);
}

}  // namespace
}  // namespace hf::merge
