// The node-to-face index: the corners each face enters, faces skipped for
// nodes outside the tables, and the order of the two tables under a node.
#include "merge/face_tables/node_face_index.h"

#include <gtest/gtest.h>

#include <vector>

namespace hf::merge::node_face_index_test {

std::vector<int32_t> faces_of(const node_face_index& index, int32_t v) {
  const std::span<const int32_t> f = index.faces_of(v);
  return {f.begin(), f.end()};
}

TEST(NodeFaceIndex, RepeatedCornersEnterOnce) {
  // Face 1 a triangle (1, 2, 3, 3); face 2 a quad; face 3 all one node.
  const std::vector<int32_t> linear = {1, 2, 3, 3, 0, 0,  //
                                       2, 4, 5, 3, 0, 0,  //
                                       5, 5, 5, 5, 0, 0};
  const std::vector<int32_t> map = {1, 2, 3, 4, 5};
  const node_face_index index = build_node_face_index(linear_faces(linear, 3), {}, map, 5);
  EXPECT_EQ(faces_of(index, 1), (std::vector<int32_t>{1}));
  EXPECT_EQ(faces_of(index, 2), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(faces_of(index, 3), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(faces_of(index, 5), (std::vector<int32_t>{2}));
  EXPECT_EQ(index.start[5], 8);  // start(6): seven entries plus one
  EXPECT_TRUE(index.faces_of(6).empty());
}

TEST(NodeFaceIndex, MappedNodesAndBothTablesInOrder) {
  // Nodes 1..6 map onto 1..3; the quadratic face's corners are words 1, 3, 5, 7.
  const std::vector<int32_t> map = {1, 2, 3, 1, 2, 3};
  const std::vector<int32_t> linear = {4, 5, 6, 1, 0, 0};
  const std::vector<int32_t> quadratic = {1, 9, 2, 9, 3, 9, 6, 9, 0, 0};
  const node_face_index index =
      build_node_face_index(linear_faces(linear, 1), quadratic_faces(quadratic, 1), map, 3);
  // The linear face maps to (1, 2, 3, 1) and the quadratic one to (1, 2, 3, 3):
  // each enters nodes 1, 2 and 3 once, the linear face first.
  EXPECT_EQ(faces_of(index, 1), (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(faces_of(index, 2), (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(faces_of(index, 3), (std::vector<int32_t>{1, 1}));
}

TEST(NodeFaceIndex, FacesNamingNodesOutsideTheTablesAreLeftOut) {
  const std::vector<int32_t> map = {1, 2, 0, 4};
  const std::vector<int32_t> linear = {1, 2, 4, 9, 0, 0,   // node 9 beyond the map
                                       1, 2, 3, 4, 0, 0,   // node 3 maps to 0
                                       -1, 1, 2, 4, 0, 0,  // a negative node
                                       1, 2, 4, 4, 0, 0};
  const node_face_index index = build_node_face_index(linear_faces(linear, 5), {}, map, 4);  // 5: beyond the table
  EXPECT_EQ(faces_of(index, 1), (std::vector<int32_t>{4}));
  EXPECT_EQ(faces_of(index, 4), (std::vector<int32_t>{4}));
  EXPECT_EQ(index.entries.size(), 3u);
}

}  // namespace hf::merge::node_face_index_test
