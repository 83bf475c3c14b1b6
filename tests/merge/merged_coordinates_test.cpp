// The coordinates of the mesh as merged: every vertex at its merged node's
// first vertex.
#include "merge/merged_coordinates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace hf::merge {
namespace {

TEST(MergedCoordinates, EveryVertexTakesItsNodesFirstVertex) {
  // Five vertices, slightly apart, of merged nodes 2, 1, 2, 1 and 2: the
  // first vertex of a node is the one met first, whatever its number.
  std::vector<float> x{0.0f, 1.0f, 0.0004f, 1.0003f, -0.0002f}, y{5.0f, 6.0f, 5.0001f, 6.0f, 4.9999f},
      z{-1.0f, 2.0f, -1.0f, 2.0002f, -1.0003f};
  const std::vector<int32_t> merged{2, 1, 2, 1, 2};
  take_merged_node_coordinates(x, y, z, merged, 2);
  EXPECT_EQ(x, (std::vector<float>{0.0f, 1.0f, 0.0f, 1.0f, 0.0f}));
  EXPECT_EQ(y, (std::vector<float>{5.0f, 6.0f, 5.0f, 6.0f, 5.0f}));
  EXPECT_EQ(z, (std::vector<float>{-1.0f, 2.0f, -1.0f, 2.0f, -1.0f}));
}

TEST(MergedCoordinates, VerticesWithoutANodeKeepTheirOwn) {
  // Merged numbers 0 (no part in the merge) and beyond the count keep the
  // vertex where it is; so does every vertex when no merge ran (count 0).
  const std::vector<float> x0{0.0f, 0.5f, 0.25f, 0.75f};
  std::vector<float> x = x0, y = x0, z = x0;
  take_merged_node_coordinates(x, y, z, std::vector<int32_t>{1, 0, 3, 1}, 2);
  EXPECT_EQ(x, (std::vector<float>{0.0f, 0.5f, 0.25f, 0.0f}));
  x = x0;
  take_merged_node_coordinates(x, y, z, std::vector<int32_t>{1, 1, 1, 1}, 0);
  EXPECT_EQ(x, x0);
}

}  // namespace
}  // namespace hf::merge
