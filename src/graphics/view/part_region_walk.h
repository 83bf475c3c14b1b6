// The walk over the shown items of the current part's reduced index space:
// the faces, edges and corners that exist and whose nodes are live, each
// handed to the caller with its reduced indices. The extents and the depth
// range of the part-phase picture are built on it.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "part/index_space/part_index_space.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/node_arrays/live_tests.h"

namespace hf::graphics {

// Whether a reduced face (normal 1 to 3), edge (direction 1 to 3) or corner
// exists in the part.
class region_items {
 public:
  virtual ~region_items() = default;
  virtual bool face(int32_t normal, int32_t i, int32_t j, int32_t k) const = 0;
  virtual bool edge(int32_t direction, int32_t i, int32_t j, int32_t k) const = 0;
  virtual bool corner(int32_t i, int32_t j, int32_t k) const = 0;
};

// The items as the part's attribute sections record them.
class attribute_region_items final : public region_items {
 public:
  explicit attribute_region_items(const part::attribute_reader& r) : r_(r) {}
  bool face(int32_t normal, int32_t i, int32_t j, int32_t k) const override {
    int32_t code = 0;
    return r_.face_attribute_code(normal, i, j, k, code) != 0;
  }
  bool edge(int32_t direction, int32_t i, int32_t j, int32_t k) const override {
    int32_t code = 0;
    return r_.edge_attribute_set(direction, i, j, k, code) != 0;
  }
  bool corner(int32_t i, int32_t j, int32_t k) const override {
    int32_t code = 0;
    return r_.corner_attribute_code(i, j, k, code) != 0;
  }

 private:
  const part::attribute_reader& r_;
};

// The current part: its index space, node status with the full counts, and
// its items. Full node (I, J, K) is entry (I - 1) + ((K - 1) nj + J - 1) ni.
struct part_region {
  part::live_test_context live;
  const region_items& items;
  int32_t element_order = 1;

  const part::part_index_space& space() const { return live.space; }
  int32_t count(int d) const { return live.space.reduced_index_counts[static_cast<std::size_t>(d)]; }
  // The full index of reduced index r of direction d (0 to 2); 0 when the
  // reduced index has no index line or lies outside the map.
  int32_t full(int d, int32_t r) const {
    if (r < 1 || r > count(d) || r > part::max_indices_per_direction) return 0;
    return std::abs(live.space.reduced_index_maps[static_cast<std::size_t>(d)][static_cast<std::size_t>(r - 1)]);
  }
  // The node entry of full (I, J, K), or -1 outside the full counts.
  int64_t node(int32_t i, int32_t j, int32_t k) const {
    if (i < 1 || j < 1 || k < 1 || i > live.ni || j > live.nj || k > live.nk) return -1;
    return (i - 1) + (int64_t{k - 1} * live.nj + (j - 1)) * live.ni;
  }
};

// Every existing live face of normal n (1 to 3): visit(ii, jj, kk) with the
// reduced lower corner; the two in-plane directions run to their count - 1.
template <class Visit>
void for_each_shown_face(const part_region& p, int32_t n, const Visit& visit) {
  const int32_t ni = p.count(0), nj = p.count(1), nk = p.count(2);
  const int32_t ti = n == 1 ? ni : ni - 1, tj = n == 2 ? nj : nj - 1, tk = n == 3 ? nk : nk - 1;
  for (int32_t kk = 1; kk <= tk; ++kk) {
    for (int32_t jj = 1; jj <= tj; ++jj) {
      for (int32_t ii = 1; ii <= ti; ++ii) {
        if (p.full(0, ii) == 0 || p.full(1, jj) == 0 || p.full(2, kk) == 0) continue;
        if ((n != 1 && p.full(0, ii + 1) == 0) || (n != 2 && p.full(1, jj + 1) == 0) ||
            (n != 3 && p.full(2, kk + 1) == 0)) {
          continue;
        }
        if (!p.items.face(n, ii, jj, kk)) continue;
        const bool live = n == 1   ? part::i_face_is_live(p.live, ii, jj, kk, jj + 1, kk + 1) != 0
                          : n == 2 ? part::j_face_is_live(p.live, jj, ii, kk, ii + 1, kk + 1) != 0
                                   : part::k_face_is_live(p.live, kk, ii, jj, ii + 1, jj + 1) != 0;
        if (live) visit(ii, jj, kk);
      }
    }
  }
}

// Every existing live edge along direction n (1 to 3): visit(ii, jj, kk).
template <class Visit>
void for_each_shown_edge(const part_region& p, int32_t n, const Visit& visit) {
  const int32_t ni = p.count(0), nj = p.count(1), nk = p.count(2);
  const int32_t ti = n == 1 ? ni - 1 : ni, tj = n == 2 ? nj - 1 : nj, tk = n == 3 ? nk - 1 : nk;
  for (int32_t kk = 1; kk <= tk; ++kk) {
    for (int32_t jj = 1; jj <= tj; ++jj) {
      for (int32_t ii = 1; ii <= ti; ++ii) {
        if (p.full(0, ii) == 0 || p.full(1, jj) == 0 || p.full(2, kk) == 0) continue;
        if ((n == 1 && p.full(0, ii + 1) == 0) || (n == 2 && p.full(1, jj + 1) == 0) ||
            (n == 3 && p.full(2, kk + 1) == 0)) {
          continue;
        }
        if (!p.items.edge(n, ii, jj, kk)) continue;
        const bool live = n == 1   ? part::i_edge_is_live(p.live, ii, ii + 1, jj, kk) != 0
                          : n == 2 ? part::j_edge_is_live(p.live, ii, jj, jj + 1, kk) != 0
                                   : part::k_edge_is_live(p.live, ii, jj, kk, kk + 1) != 0;
        if (live) visit(ii, jj, kk);
      }
    }
  }
}

// Every existing live corner: visit(ii, jj, kk).
template <class Visit>
void for_each_shown_corner(const part_region& p, const Visit& visit) {
  for (int32_t kk = 1; kk <= p.count(2); ++kk) {
    for (int32_t jj = 1; jj <= p.count(1); ++jj) {
      for (int32_t ii = 1; ii <= p.count(0); ++ii) {
        if (p.full(0, ii) == 0 || p.full(1, jj) == 0 || p.full(2, kk) == 0) continue;
        if (p.items.corner(ii, jj, kk) && part::node_is_live(p.live, ii, jj, kk) != 0) visit(ii, jj, kk);
      }
    }
  }
}

}  // namespace hf::graphics
