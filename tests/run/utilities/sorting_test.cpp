/*
 * Checks in-place sorts of integers, of reals, of reals stored as their bit patterns and of
 * two-word pairs, and a sort that also drops repeats. Fixed tables cover short and extreme lists,
 * and longer pseudo-random lists are compared with std::sort. Pairs keep the key in the first word
 * and carry the second along.
 */
#include "run/utilities/sorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace hf::run {
namespace {

struct integer_sort_case {
  const char* name;
  std::vector<int32_t> in, out;
};

TEST(Heapsort, SortsIntegersAscending) {
  const integer_sort_case cases[] = {
      {"three", {3, -1, 2}, {-1, 2, 3}},
      {"empty", {}, {}},
      {"single", {4}, {4}},
      {"two reversed", {2, 1}, {1, 2}},
      {"sorted", {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
      {"reversed", {5, 4, 3, 2, 1, 0}, {0, 1, 2, 3, 4, 5}},
      {"repeats", {2, 2, 1, 2, 1}, {1, 1, 2, 2, 2}},
      {"extremes", {INT_MAX, 0, INT_MIN, -1}, {INT_MIN, -1, 0, INT_MAX}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int32_t> list = c.in;
    heapsort_integers(list);
    EXPECT_EQ(list, c.out);
  }
}

TEST(Heapsort, AgreesWithAReferenceSortOnLongLists) {
  uint32_t seed = 12345;
  for (std::size_t n : {7u, 64u, 513u}) {
    SCOPED_TRACE(n);
    std::vector<int32_t> list(n);
    for (auto& v : list) {
      seed = seed * 1'103'515'245u + 12'345u;
      // The shift leaves at most 24 bits, so the cast stays non-negative and the values run from
      // -25 to 24. With 50 values for 513 places, repeats are certain.
      v = static_cast<int32_t>(seed >> 8) % 50 - 25;
    }
    std::vector<int32_t> expected = list;
    std::sort(expected.begin(), expected.end());
    heapsort_integers(list);
    EXPECT_EQ(list, expected);
  }
}

TEST(Heapsort, SortsRealsAndRealWords) {
  std::vector<float> reals{2.5f, -1.0f, 0.0f, -3.25f, 1e-3f};
  const std::vector<float> sorted{-3.25f, -1.0f, 0.0f, 1e-3f, 2.5f};
  std::vector<int32_t> words;
  for (float r : reals) words.push_back(std::bit_cast<int32_t>(r));
  heapsort_reals(reals);
  EXPECT_EQ(reals, sorted);
  heapsort_real_words(words);  // negative reals order differently as integers
  for (std::size_t i = 0; i < words.size(); ++i) {
    EXPECT_EQ(std::bit_cast<float>(words[i]), sorted[i]) << i;
  }
}

TEST(Heapsort, UnorderedRealsStayInTheList) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN compares false with everything, itself included, so no sorted order is defined here. The
  // test asks only that the sort ends and that each value is still present as often as before.
  std::vector<float> reals{3.0f, nan, 1.0f, nan, 2.0f, -1.0f};
  heapsort_reals(reals);
  EXPECT_EQ(std::count_if(reals.begin(), reals.end(), [](float r) { return std::isnan(r); }), 2);
  for (float r : {3.0f, 1.0f, 2.0f, -1.0f}) {
    EXPECT_EQ(std::count(reals.begin(), reals.end(), r), 1) << r;
  }
}

TEST(PairSorts, SecondWordMovesWithTheKey) {
  std::vector<int32_t> edges{5, 50, -2, 20, 3, 30, 0, 10, 99};  // 99: no pair
  sort_edge_pairs(edges);
  EXPECT_EQ(edges, (std::vector<int32_t>{-2, 20, 0, 10, 3, 30, 5, 50, 99}));

  const float keys[] = {-0.5f, 1.0f, -2.0f};
  std::vector<int32_t> pairs;
  for (int i = 0; i < 3; ++i) {
    // Key i carries i + 1, its starting place, so after sorting, -2.0, the third key, must bring 3
    // to the front.
    pairs.push_back(std::bit_cast<int32_t>(keys[i]));
    pairs.push_back(i + 1);
  }
  sort_real_keyed_pairs(pairs);
  EXPECT_EQ(std::bit_cast<float>(pairs[0]), -2.0f);
  EXPECT_EQ(pairs[1], 3);
  EXPECT_EQ(std::bit_cast<float>(pairs[2]), -0.5f);
  EXPECT_EQ(pairs[3], 1);
  EXPECT_EQ(std::bit_cast<float>(pairs[4]), 1.0f);
  EXPECT_EQ(pairs[5], 2);
}

TEST(SortUniqueIntegers, DropsRepeatedValues) {
  struct unique_case { std::vector<int32_t> in, out; };
  const unique_case cases[] = {
      {{5, 1, 5, 2, 1}, {1, 2, 5}},
      {{}, {}},
      {{7}, {7}},
      {{4, 4, 4}, {4}},
      {{-1, 3, -1, 3, 0}, {-1, 0, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.in));
    std::vector<int32_t> list = c.in;
    // The return value counts the distinct values now at the front: {5, 1, 5, 2, 1} gives 3, with
    // 1, 2, 5. The words after them are not compared.
    const std::size_t n = sort_unique_integers(list);
    EXPECT_EQ(std::vector<int32_t>(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n)),
              c.out);
  }
}

}  // namespace
}  // namespace hf::run
