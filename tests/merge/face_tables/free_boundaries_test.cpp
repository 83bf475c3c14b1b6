// Free edges and free faces of the merged mesh on hand-made face tables:
// shared and hidden shells, triangles, eight-node shells, shells of both
// kinds on one node, solid faces covered by solids or shells, and the face
// expansion of solid elements.
#include "merge/face_tables/free_boundaries.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "merge/face_tables/face_tables.h"
#include "run/work_space/material_records.h"
#include "run/work_space/part_records.h"

namespace hf::merge::free_boundaries_test {

// Face tables over nodes 1..node_count (merged numbers the identity unless
// changed), materials 1-2 and parts 1-2, all shown until hidden.
struct face_model {
  explicit face_model(int32_t node_count) : merged(static_cast<std::size_t>(node_count)) {
    std::iota(merged.begin(), merged.end(), 1);
    materials.assign(2 * run::material_header_words, 0);
    parts.assign(2 * run::part_range_words, 0);
    for (int k = 0; k < 2; ++k) {
      materials[static_cast<std::size_t>(k * run::material_header_words + run::material_display_word - 1)] = 1;
      parts[static_cast<std::size_t>(k * run::part_range_words + run::part_display_word - 1)] = 1;
    }
  }
  void hide_material(int m) {
    materials[static_cast<std::size_t>((m - 1) * run::material_header_words + run::material_display_word - 1)] = 0;
  }
  void hide_part(int p) {
    parts[static_cast<std::size_t>((p - 1) * run::part_range_words + run::part_display_word - 1)] = 0;
  }
  void add_solid_face(std::array<int32_t, 4> c, int material = 1, int part = 1) {
    faces.insert(faces.begin() + 6 * solid_faces, {c[0], c[1], c[2], c[3], pack_face_word(material, part, 0, {}), 0});
    ++solid_faces;
  }
  void add_shell(std::array<int32_t, 4> c, int material = 1, int part = 1) {
    faces.insert(faces.end(), {c[0], c[1], c[2], c[3], pack_face_word(material, part, 0, {}), 0});
  }
  void add_quadratic_shell(std::array<int32_t, 8> n, int material = 1, int part = 1) {
    quadratic.insert(quadratic.end(), n.begin(), n.end());
    quadratic.insert(quadratic.end(), {pack_face_word(material, part, 0, {}), 0});
  }
  free_boundary_input input() const {
    free_boundary_input in;
    in.face_table = faces;
    in.quadratic_face_table = quadratic;
    in.solid_face_count = solid_faces;
    in.face_record_count = static_cast<int32_t>(faces.size() / 6);
    in.quadratic_shell_offset = 0;
    in.quadratic_record_count = static_cast<int32_t>(quadratic.size() / 10);
    in.merged = merged;
    in.merged_limit = static_cast<int32_t>(merged.size());
    in.flags = {materials, parts, 2};
    return in;
  }

  std::vector<int32_t> faces, quadratic, merged, materials, parts;
  int32_t solid_faces = 0;
};

using pairs = std::vector<int32_t>;

TEST(FreeEdges, SharedEdgesAreNotFree) {
  // Two quads 1-2-5-4 and 2-3-6-5 share the edge 2-5.
  face_model m(6);
  m.add_shell({1, 2, 5, 4});
  m.add_shell({2, 3, 6, 5});
  // Nodes as first met (1, 2, 5, 4, then 3), each edge from its smaller end.
  EXPECT_EQ(free_edge_pairs(m.input()), (pairs{1, 2, 1, 4, 2, 3, 5, 6, 4, 5, 3, 6}));
}

TEST(FreeEdges, EdgeOfThreeShellsIsNotFree) {
  face_model m(8);
  m.add_shell({1, 2, 5, 4});
  m.add_shell({2, 3, 6, 5});
  m.add_shell({5, 2, 7, 8}, 2);
  EXPECT_EQ(free_edge_pairs(m.input()), (pairs{1, 2, 1, 4, 2, 3, 2, 7, 5, 6, 5, 8, 4, 5, 3, 6, 7, 8}));
}

TEST(FreeEdges, HiddenShellsHideSharedEdgesAndReportNone) {
  for (const bool by_part : {false, true}) {
    SCOPED_TRACE(by_part ? "part" : "material");
    face_model m(6);
    m.add_shell({1, 2, 5, 4});
    m.add_shell({2, 3, 6, 5}, 2, 2);
    if (by_part) m.hide_part(2); else m.hide_material(2);
    EXPECT_EQ(free_edge_pairs(m.input()), (pairs{1, 2, 1, 4, 4, 5}));
  }
}

TEST(FreeEdges, TriangleAndMergedCorners) {
  face_model m(4);
  m.add_shell({3, 1, 2, 2});
  EXPECT_EQ(free_edge_pairs(m.input()), (pairs{1, 2, 1, 3, 2, 3}));
  // Nodes 4 and 1 merged: a quad whose corners are (1, 2, 3, 1) is the same triangle.
  face_model merged(4);
  merged.merged = {1, 2, 3, 1};
  merged.add_shell({4, 2, 3, 1});
  EXPECT_EQ(free_edge_pairs(merged.input()), (pairs{1, 2, 1, 3, 2, 3}));
}

TEST(FreeEdges, EightNodeShellGivesTwoRecordsASide) {
  face_model m(8);
  m.add_quadratic_shell({1, 5, 2, 6, 3, 7, 4, 8});
  EXPECT_EQ(free_edge_pairs(m.input()), (pairs{1, 5, 5, 2, 1, 8, 8, 4, 2, 6, 6, 3, 3, 7, 7, 4}));
}

TEST(FreeEdges, ShellsOfBothKindsOnOneNodeAreSweptByBoth) {
  // Node 1 is the smallest end of edges of a four-node and an eight-node shell.
  face_model m(12);
  m.add_shell({1, 2, 3, 4});
  m.add_quadratic_shell({1, 9, 5, 10, 6, 11, 7, 12});
  const pairs edges = free_edge_pairs(m.input());
  ASSERT_EQ(edges.size(), 8u + 16u);
  EXPECT_EQ(pairs(edges.begin() + 8, edges.begin() + 16), (pairs{1, 9, 9, 5, 1, 12, 12, 7}));
}

TEST(FreeEdges, NothingWithoutShells) {
  face_model m(8);
  m.add_solid_face({1, 2, 3, 4});
  EXPECT_TRUE(free_edge_pairs(m.input()).empty());
}

// The six faces of a brick of corners 1..8 (1-4 bottom, 5-8 top).
void add_brick(face_model& m, std::array<int32_t, 8> c, int part = 1) {
  for (const auto& f : {std::array<int, 4>{1, 4, 3, 2}, {5, 6, 7, 8}, {2, 3, 7, 6}, {1, 5, 8, 4}, {3, 4, 8, 7},
                        {1, 2, 6, 5}}) {
    m.add_solid_face({c[static_cast<std::size_t>(f[0] - 1)], c[static_cast<std::size_t>(f[1] - 1)],
                      c[static_cast<std::size_t>(f[2] - 1)], c[static_cast<std::size_t>(f[3] - 1)]},
                     1, part);
  }
}

TEST(FreeFaces, CoveredFacesAreNotFree) {
  face_model one(12);
  add_brick(one, {1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(free_face_records(one.input()), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));

  // A second brick on the top face of the first, in another part.
  face_model two(12);
  add_brick(two, {1, 2, 3, 4, 5, 6, 7, 8});
  add_brick(two, {5, 6, 7, 8, 9, 10, 11, 12}, 2);
  EXPECT_EQ(free_face_records(two.input()).size(), 10u);
  two.hide_part(2);
  EXPECT_EQ(free_face_records(two.input()).size(), 5u);
  two.hide_part(1);
  EXPECT_TRUE(free_face_records(two.input()).empty());

  // A hidden shell laid on a face still covers it.
  face_model shell(12);
  add_brick(shell, {1, 2, 3, 4, 5, 6, 7, 8});
  shell.add_shell({8, 7, 6, 5}, 2, 2);
  shell.hide_part(2);
  EXPECT_EQ(free_face_records(shell.input()), (std::vector<int32_t>{1, 3, 4, 5, 6}));
}

TEST(FreeFaces, DegenerateFacesNeitherReportNorMatch) {
  face_model m(8);
  m.add_solid_face({1, 1, 2, 2});  // two neighbouring pairs equal: two corners left
  m.add_solid_face({1, 2, 3, 3});  // a triangle
  m.add_shell({1, 1, 2, 2});
  EXPECT_EQ(free_face_records(m.input()), (std::vector<int32_t>{2}));
  // A solid face naming a node beyond the tables is passed over.
  m.add_solid_face({1, 2, 3, 99});
  EXPECT_EQ(free_face_records(m.input()), (std::vector<int32_t>{2}));
}

TEST(FreeFaces, SortFourIntegers) {
  const std::array<std::array<int32_t, 4>, 5> cases{
      {{4, 3, 2, 1}, {2, 2, 1, 1}, {5, 1, 5, 1}, {3, 3, 3, 3}, {-1, 7, 0, 2}}};
  for (auto c : cases) {
    std::array<int32_t, 4> expected = c;
    std::sort(expected.begin(), expected.end());
    sort_four_integers(c[0], c[1], c[2], c[3]);
    EXPECT_EQ(c, expected);
  }
}

TEST(ExpandHexFaces, SixFacesAnElementFromTheLast) {
  std::vector<int32_t> rows(48, 0);
  for (int32_t k = 0; k < 16; ++k) rows[static_cast<std::size_t>(k)] = k + 1;  // elements 1..8 and 9..16
  int32_t count = 2;
  ASSERT_TRUE(expand_hex_faces(rows, count));
  EXPECT_EQ(count, 12);
  const std::vector<int32_t> first(rows.begin(), rows.begin() + 24);
  EXPECT_EQ(first, (std::vector<int32_t>{3, 4, 8, 7, 1, 2, 6, 5, 1, 5, 8, 4, 2, 3, 7, 6, 5, 6, 7, 8, 1, 4, 3, 2}));
  EXPECT_EQ(std::vector<int32_t>(rows.begin() + 44, rows.end()), (std::vector<int32_t>{9, 12, 11, 10}));

  int32_t none = 0;
  std::vector<int32_t> empty;
  EXPECT_TRUE(expand_hex_faces(empty, none));
  EXPECT_EQ(none, 0);
  int32_t one = 1;
  std::vector<int32_t> too_short(20, 1);
  EXPECT_FALSE(expand_hex_faces(too_short, one));
  EXPECT_EQ(one, 1);
}

}  // namespace hf::merge::free_boundaries_test
