// Vertex chains and neighbours of a stored triangle table.
#include "geometry/trimmed/triangle_chains.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace hf::geometry::trimmed {
namespace {

std::vector<int32_t> table(const std::vector<std::array<int32_t, 3>>& tris) {
  std::vector<int32_t> t;
  for (const auto& v : tris) t.insert(t.end(), {v[0], v[1], v[2], 0, 0, 0, 0, 0, 0});
  return t;
}

int32_t word(const std::vector<int32_t>& t, int32_t tri, int32_t w) { return t[9 * (tri - 1) + w - 1]; }

TEST(TriangleChains, OneTriangleLinksToItself) {
  auto t = table({{{1, 2, 3}}});
  std::vector<int32_t> heads(4, -1);
  link_triangles_to_vertices(t, heads, 1, 4);
  for (int32_t w = 4; w <= 9; ++w) EXPECT_EQ(word(t, 1, w), 1);
  EXPECT_EQ(heads, (std::vector<int32_t>{1, 1, 1, 0}));  // vertex 4 unused
}

TEST(TriangleChains, SharedEdgesLinkWhateverTheOrientation) {
  // 1 (1,2,3) and 2 (3,2,4) share 2-3 with opposite senses; 3 (4,5,2)
  // shares 2-4 with the same sense as triangle 2.
  auto t = table({{{1, 2, 3}}, {{3, 2, 4}}, {{2, 4, 5}}});
  std::vector<int32_t> heads(5);
  link_triangles_to_vertices(t, heads, 3, 5);
  EXPECT_EQ(word(t, 1, 7), 1);
  EXPECT_EQ(word(t, 1, 8), 2);  // edge 2-3
  EXPECT_EQ(word(t, 1, 9), 1);
  EXPECT_EQ(word(t, 2, 7), 1);  // edge 3-2
  EXPECT_EQ(word(t, 2, 8), 3);  // edge 2-4
  EXPECT_EQ(word(t, 2, 9), 2);
  EXPECT_EQ(word(t, 3, 7), 2);  // edge 2-4
  EXPECT_EQ(word(t, 3, 8), 3);
  EXPECT_EQ(word(t, 3, 9), 3);
  EXPECT_EQ(heads, (std::vector<int32_t>{1, 1, 1, 2, 3}));
}

TEST(TriangleChains, ChainAroundAVertexVisitsEachTriangleOnceInAscendingOrder) {
  // A fan of 6 triangles around vertex 7.
  std::vector<std::array<int32_t, 3>> fan;
  for (int32_t k = 1; k <= 6; ++k) fan.push_back({7, k, k % 6 + 1});
  auto t = table(fan);
  std::vector<int32_t> heads(7);
  link_triangles_to_vertices(t, heads, 6, 7);
  int32_t m = heads[6];
  std::vector<int32_t> seen;
  do {
    seen.push_back(m);
    m = word(t, m, 4);  // vertex 7 is at position 1 everywhere
  } while (m != heads[6]);
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  for (int32_t k = 1; k <= 6; ++k) {
    EXPECT_EQ(word(t, k, 7), k == 1 ? 6 : k - 1);  // edge 7-k to the previous blade
    EXPECT_EQ(word(t, k, 8), k);                   // the rim is boundary
    EXPECT_EQ(word(t, k, 9), k % 6 + 1);
  }
}

}  // namespace
}  // namespace hf::geometry::trimmed
