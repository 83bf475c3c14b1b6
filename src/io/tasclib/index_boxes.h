// Index boxes of flagged positions: runs along I turned into boxes, and the
// merge pass that joins a box with the box that continues it, so that runs
// become rectangles and rectangles boxes. Used for blocked-off cells and for
// the padding of the global grid.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace hf::io::tasclib {

// Three words a box: value (1 blocked off), linear index of the first and
// of the last position, linear index = i + ni (j - 1) + ni nj (k - 1).
struct index_box_entry {
  int32_t value = 1;
  int64_t first = 0, last = 0;
};

// Runs of equal non-negative flags along each line of constant j and k (k
// outer, then j, i upward), appended to boxes in that order. flags holds
// ni nj nk values, i fastest; -1 marks a position that forms no box.
void form_boxes(std::span<const int32_t> flags, const std::array<int32_t, 3>& extents,
                std::vector<index_box_entry>& boxes);

// One merge pass over boxes: for each box a in list order, every other box b
// in list order is tested; b joins a when it has a's value and extends a
// along one direction with a's cross-section. The test goes on with the box
// after b against the grown a.
void merge_boxes(std::vector<index_box_entry>& boxes, const std::array<int32_t, 3>& extents);

// The corners (i, j, k from 1) of a linear index.
std::array<int32_t, 3> box_corner(int64_t linear, const std::array<int32_t, 3>& extents);

}  // namespace hf::io::tasclib
