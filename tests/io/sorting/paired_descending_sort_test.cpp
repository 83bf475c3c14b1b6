// The paired descending sort: companions follow their keys; equal keys may
// trade places.
#include "io/sorting/paired_descending_sort.h"

#include <gtest/gtest.h>

#include <vector>

namespace hf::io {
namespace {

// The expected companions pin the order of ties as well as the pairing: of the two 9s in the
// second case, the one that started third comes out first, giving c, b, a, d.
struct sort_case {
  const char* name;
  std::vector<int32_t> keys, companions, sorted_keys, sorted_companions;
};

TEST(PairedDescendingSort, OrdersKeysAndCarriesCompanions) {
  const sort_case cases[] = {
      {"one element", {5}, {1}, {5}, {1}},
      {"equal keys trade places", {3, 9, 9, 1}, {'a', 'b', 'c', 'd'}, {9, 9, 3, 1}, {'c', 'b', 'a', 'd'}},
      {"already descending", {7, 5, 2, 0}, {1, 2, 3, 4}, {7, 5, 2, 0}, {1, 2, 3, 4}},
      {"negative keys below zero", {-3, 0, 4, -1, 2}, {1, 2, 3, 4, 5}, {4, 2, 0, -1, -3}, {3, 5, 2, 4, 1}},
  };
  for (const sort_case& c : cases) {
    SCOPED_TRACE(c.name);
    // The sort rewrites both vectors in place, so it gets copies and the table of cases stays
    // const.
    std::vector<int32_t> k = c.keys, v = c.companions;
    sort_pairs_descending(k, v);
    EXPECT_EQ(k, c.sorted_keys);
    EXPECT_EQ(v, c.sorted_companions);
  }
}

}  // namespace
}  // namespace hf::io
