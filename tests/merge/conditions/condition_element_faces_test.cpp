// Condition element faces: the outside faces of listed solids (shared faces
// removed, repeats and unknown numbers dropped) and the turn of a face to
// its smallest node.
#include "merge/conditions/condition_element_faces.h"

#include <gtest/gtest.h>

#include <vector>

namespace hf::merge::condition_element_faces_test {

using solid = std::array<int32_t, 8>;

// The live solids of a list, delivered in order.
next_solid solids_of(const std::vector<solid>& list) {
  auto at = std::make_shared<std::size_t>(0);
  return [&list, at](solid& corners) {
    if (*at == list.size()) return false;
    corners = list[(*at)++];
    return true;
  };
}

// Three bricks in a row along x over a 4 x 2 x 2 lattice of nodes, numbered
// i fastest (node = i + 4 j + 8 k + 1).
std::vector<solid> row_of_bricks() {
  std::vector<solid> list;
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t a = i + 1;
    list.push_back({a, a + 1, a + 5, a + 4, a + 8, a + 9, a + 13, a + 12});
  }
  return list;
}

TEST(ConditionElementFaces, SingleSolidGivesSixFacesTurnedToTheSmallestNode) {
  const std::vector<solid> list = row_of_bricks();
  std::vector<int32_t> items;
  EXPECT_EQ(collect_exterior_faces({2}, solids_of(list), 16, items), 6);
  ASSERT_EQ(items.size(), 30u);
  // Face 1: corners 1 4 3 2 of brick 2 (nodes 2 3 7 6 10 11 15 14).
  EXPECT_EQ(std::vector<int32_t>(items.begin(), items.begin() + 5), (std::vector<int32_t>{2, 2, 6, 7, 3}));
  for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(items[5 * k], 2);
}

TEST(ConditionElementFaces, SharedFacesGoAndRepeatsCountOnce) {
  const std::vector<solid> list = row_of_bricks();
  std::vector<int32_t> items;
  EXPECT_EQ(collect_exterior_faces({3, 1, 2, 2, 1}, solids_of(list), 16, items), 14);
  // No face between bricks 1 and 2 (nodes 2 6 10 14) or 2 and 3 remains.
  for (std::size_t k = 0; k < items.size(); k += 5) {
    std::array<int32_t, 4> f{items[k + 1], items[k + 2], items[k + 3], items[k + 4]};
    std::sort(f.begin(), f.end());
    EXPECT_NE(f, (std::array<int32_t, 4>{2, 6, 10, 14}));
    EXPECT_NE(f, (std::array<int32_t, 4>{3, 7, 11, 15}));
  }
  // Items are appended after what the list held, and only the solids
  // listed make faces: brick 1 and 3 share nothing.
  std::vector<int32_t> two = {7, 7, 7, 7, 7};
  EXPECT_EQ(collect_exterior_faces({1, 3}, solids_of(list), 16, two), 12);
  EXPECT_EQ(two.size(), 65u);
}

TEST(ConditionElementFaces, NumbersNoSolidCarriesMakeNothing) {
  const std::vector<solid> list = row_of_bricks();
  std::vector<int32_t> items;
  EXPECT_EQ(collect_exterior_faces({4, 0, -2}, solids_of(list), 16, items), 0);
  EXPECT_TRUE(items.empty());
  // A solid delivered with corners 0 (a node outside the table) counts but makes nothing.
  std::vector<solid> with_bad = list;
  with_bad[0] = solid{};
  EXPECT_EQ(collect_exterior_faces({1, 2}, solids_of(with_bad), 16, items), 6);
}

TEST(ConditionElementFaces, OnlyReversedFacesAreShared) {
  // Two solids whose common face runs the same way (one of them inside out)
  // keep both faces.
  const std::vector<solid> list = {{1, 2, 3, 4, 5, 6, 7, 8}, {5, 6, 7, 8, 9, 10, 11, 12}};
  std::vector<solid> inverted = list;
  inverted[1] = {8, 7, 6, 5, 12, 11, 10, 9};
  std::vector<int32_t> items;
  EXPECT_EQ(collect_exterior_faces({1, 2}, solids_of(list), 12, items), 10);
  items.clear();
  EXPECT_EQ(collect_exterior_faces({1, 2}, solids_of(inverted), 12, items), 12);
}

TEST(ConditionElementFaces, SmallestFirstTakesTheEarliestLaterPositionOnTies) {
  EXPECT_EQ(smallest_first({4, 3, 1, 2}), (std::array<int32_t, 4>{1, 2, 4, 3}));
  EXPECT_EQ(smallest_first({1, 3, 1, 2}), (std::array<int32_t, 4>{1, 2, 1, 3}));
  EXPECT_EQ(smallest_first({1, 2, 3, 4}), (std::array<int32_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(smallest_first({2, 2, 2, 2}), (std::array<int32_t, 4>{2, 2, 2, 2}));
}

}  // namespace hf::merge::condition_element_faces_test
