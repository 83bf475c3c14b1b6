// The walk over the shown items of the current part's reduced index space:
// the faces, edges and corners that exist and whose nodes are live, each
// handed to the caller with its reduced indices. The extents and the depth
// range of the part-phase picture are built on it.
#pragma once

#include <cstdint>
#include <array>
#include <cstdlib>
#include <span>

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

// Every face of normal n whose map entries are all in use and that exists,
// with no live test: visit(ii, jj, kk).
template <class Visit>
void for_each_mapped_face(const part_region& p, int32_t n, const Visit& visit) {
  const int32_t ti = n == 1 ? p.count(0) : p.count(0) - 1, tj = n == 2 ? p.count(1) : p.count(1) - 1;
  const int32_t tk = n == 3 ? p.count(2) : p.count(2) - 1;
  for (int32_t kk = 1; kk <= tk; ++kk) {
    for (int32_t jj = 1; jj <= tj; ++jj) {
      for (int32_t ii = 1; ii <= ti; ++ii) {
        if (p.full(0, ii) == 0 || p.full(1, jj) == 0 || p.full(2, kk) == 0) continue;
        if ((n != 1 && p.full(0, ii + 1) == 0) || (n != 2 && p.full(1, jj + 1) == 0) ||
            (n != 3 && p.full(2, kk + 1) == 0)) {
          continue;
        }
        if (p.items.face(n, ii, jj, kk)) visit(ii, jj, kk);
      }
    }
  }
}

// Every edge along n whose map entries are in use and that exists.
template <class Visit>
void for_each_mapped_edge(const part_region& p, int32_t n, const Visit& visit) {
  const int32_t ti = n == 1 ? p.count(0) - 1 : p.count(0), tj = n == 2 ? p.count(1) - 1 : p.count(1);
  const int32_t tk = n == 3 ? p.count(2) - 1 : p.count(2);
  for (int32_t kk = 1; kk <= tk; ++kk) {
    for (int32_t jj = 1; jj <= tj; ++jj) {
      for (int32_t ii = 1; ii <= ti; ++ii) {
        if (p.full(0, ii) == 0 || p.full(1, jj) == 0 || p.full(2, kk) == 0) continue;
        if ((n == 1 && p.full(0, ii + 1) == 0) || (n == 2 && p.full(1, jj + 1) == 0) ||
            (n == 3 && p.full(2, kk + 1) == 0)) {
          continue;
        }
        if (p.items.edge(n, ii, jj, kk)) visit(ii, jj, kk);
      }
    }
  }
}

// The picture bit sets of the part: face columns of face_words words (1 to
// 3 keep a face out, 4 to 6 bring it back for the raster), edge columns of
// edge_words (1 to 3 take an edge). A bit outside a column reads 0.
struct region_masks {
  std::span<const int32_t> face;
  int32_t face_words = 0;
  std::span<const int32_t> edge;
  int32_t edge_words = 0;

  static int32_t column_bit(std::span<const int32_t> bits, int32_t words, int32_t column, int64_t b) {
    if (words <= 0 || column < 1 || b < 0 || b >= int64_t{words} * 32) return 0;
    const int64_t word = int64_t{column - 1} * words + b / 32;
    if (word >= static_cast<int64_t>(bits.size())) return 0;
    return static_cast<int32_t>((static_cast<uint32_t>(bits[static_cast<std::size_t>(word)]) >> (31 - b % 32)) & 1u);
  }
  // Face (normal d) and edge (direction d) numbering on reduced counts r.
  static int64_t face_number(int32_t d, int32_t i, int32_t j, int32_t k, const std::array<int32_t, 3>& r) {
    if (d == 1) return (int64_t{i - 1} * (r[2] - 1) + k - 1) * (r[1] - 1) + j - 1;
    if (d == 2) return (int64_t{j - 1} * (r[2] - 1) + k - 1) * (r[0] - 1) + i - 1;
    return (int64_t{k - 1} * (r[1] - 1) + j - 1) * (r[0] - 1) + i - 1;
  }
  static int64_t edge_number(int32_t d, int32_t i, int32_t j, int32_t k, const std::array<int32_t, 3>& r) {
    if (d == 1) return (int64_t{i - 1} * r[2] + k - 1) * r[1] + j - 1;
    if (d == 2) return (int64_t{j - 1} * r[2] + k - 1) * r[0] + i - 1;
    return (int64_t{k - 1} * r[1] + j - 1) * r[0] + i - 1;
  }
  int32_t face_bit(int32_t column, int32_t d, int32_t i, int32_t j, int32_t k, const std::array<int32_t, 3>& r) const {
    return column_bit(face, face_words, column, face_number(d, i, j, k, r));
  }
  int32_t edge_bit(int32_t column, int32_t d, int32_t i, int32_t j, int32_t k, const std::array<int32_t, 3>& r) const {
    return column_bit(edge, edge_words, column, edge_number(d, i, j, k, r));
  }
};

// The outlines of the finished parts (per part a block length c and c
// words of polylines, each a node count n and n node numbers, a count 0
// ending the block; a length 0 ends the list): visit(polyline) for every
// polyline of a part whose display record (31 words, word 11) is not 0. A
// count running past the list ends the walk; parts beyond the display
// records are passed over by their length.
template <class Visit>
void for_each_shown_outline(std::span<const int32_t> list, std::span<const int32_t> part_display, const Visit& visit) {
  constexpr std::size_t display_words = 31, shown_word = 10;
  std::size_t at = 0;
  for (std::size_t part = 1; at < list.size(); ++part) {
    const int32_t length = list[at];
    if (length <= 0 || static_cast<std::size_t>(length) > list.size() - at - 1) return;
    const std::span<const int32_t> block = list.subspan(at + 1, static_cast<std::size_t>(length));
    at += 1 + static_cast<std::size_t>(length);
    const std::size_t shown_at = (part - 1) * display_words + shown_word;
    if (shown_at >= part_display.size() || part_display[shown_at] == 0) continue;
    for (std::size_t q = 0; q < block.size();) {
      const int32_t n = block[q];
      if (n <= 0 || static_cast<std::size_t>(n) > block.size() - q - 1) break;
      visit(block.subspan(q + 1, static_cast<std::size_t>(n)));
      q += 1 + static_cast<std::size_t>(n);
    }
  }
}

}  // namespace hf::graphics
