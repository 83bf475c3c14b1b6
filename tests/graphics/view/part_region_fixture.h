// A small part for the tests of the part-phase extents and depth range:
// reduced maps chosen by the test, every item present unless switched off,
// all nodes live, node values a = I, b = J, c = K.
#pragma once

#include <initializer_list>
#include <vector>

#include "graphics/view/part_region_walk.h"

namespace hf::graphics {

struct all_items final : region_items {
  bool faces = true, edges = true, corners = true;
  bool face(int32_t, int32_t, int32_t, int32_t) const override { return faces; }
  bool edge(int32_t, int32_t, int32_t, int32_t) const override { return edges; }
  bool corner(int32_t, int32_t, int32_t) const override { return corners; }
};

struct part_fixture {
  part::part_index_space space;
  std::vector<int32_t> status;
  std::vector<float> a, b, c;
  all_items items;
  int32_t ni = 1, nj = 1, nk = 1;

  part_fixture(std::initializer_list<int32_t> i, std::initializer_list<int32_t> j, std::initializer_list<int32_t> k) {
    set(0, i, ni);
    set(1, j, nj);
    set(2, k, nk);
    const auto n = static_cast<std::size_t>(ni * nj * nk);
    status.assign(n, 0);
    for (int32_t kk = 1; kk <= nk; ++kk) {
      for (int32_t jj = 1; jj <= nj; ++jj) {
        for (int32_t ii = 1; ii <= ni; ++ii) {
          a.push_back(static_cast<float>(ii));
          b.push_back(static_cast<float>(jj));
          c.push_back(static_cast<float>(kk));
        }
      }
    }
  }
  std::size_t at(int32_t i, int32_t j, int32_t k) const {
    return static_cast<std::size_t>((i - 1) + ((k - 1) * nj + (j - 1)) * ni);
  }
  part_region region(int32_t order = 1) const {
    return part_region{part::live_test_context{status, ni, nj, nk, space}, items, order};
  }

 private:
  void set(std::size_t d, std::initializer_list<int32_t> map, int32_t& full) {
    space.reduced_index_counts[d] = static_cast<int32_t>(map.size());
    std::size_t m = 0;
    for (int32_t v : map) {
      space.reduced_index_maps[d][m++] = v;
      full = std::max(full, std::abs(v));
    }
  }
};

}  // namespace hf::graphics
