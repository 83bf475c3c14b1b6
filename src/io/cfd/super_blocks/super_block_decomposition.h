// Super-block decomposition: cuts a finished part into super blocks, boxes of
// its reduced index space that are live, do not overlap and together cover
// every live cell. The supblk regions (region list 27) are taken as given;
// every cell they leave seeds a box grown greedily, the cells taken in the
// order of the part's cell list (region list 2).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "part/index_space/region_lists.h"
#include "part/node_arrays/attribute_bits.h"
#include "run/command_io.h"

namespace hf::io {

// A box of reduced indices: i1, j1, k1, i2, j2, k2 with i1 <= i2 and so on;
// flat in a direction where its two bounds are equal.
using reduced_box = std::array<int32_t, 6>;

// The part's super blocks in creation order; block n (from 1) at [n - 1].
// A flagged block's cells came out left-handed: it is written with its j
// direction mirrored.
struct super_block_table {
  std::vector<reduced_box> boxes;
  std::vector<bool> flagged;

  int32_t count() const { return static_cast<int32_t>(boxes.size()); }
  void append(const reduced_box& b) {
    boxes.push_back(b);
    flagged.push_back(false);
  }
};

// Cell volume of a box as the growth counts it: a flat direction counts 1.
[[nodiscard]] float box_cell_volume(const reduced_box& b);
// The directions in which the box spans at least one cell: 3 a solid block,
// 2 a flat one.
[[nodiscard]] inline int32_t box_dimension(const reduced_box& b) {
  int32_t d = 0;
  for (std::size_t a = 0; a < 3; ++a) d += b[a + 3] > b[a] ? 1 : 0;
  return d;
}

// Whether a box may not become (part of) a block: it holds a deleted cell,
// or it overlaps a block of the table on all three axes. On one axis a box
// overlaps an entry when their ranges share more than a bound, or when the
// box is flat there and lies within the entry's closed range; touching
// ranges are apart otherwise. Answered with a bucket index over the table,
// the same as a scan of every entry.
class super_block_occupancy {
 public:
  super_block_occupancy(const part::attribute_reader& attributes, std::array<int32_t, 3> reduced_counts);

  [[nodiscard]] bool box_in_use(const reduced_box& b) const;
  // Appends the box to the table and the index.
  void add(super_block_table& table, const reduced_box& b);

 private:
  [[nodiscard]] std::array<int32_t, 6> bucket_range(const reduced_box& b) const;
  [[nodiscard]] std::size_t bucket_of(int32_t bi, int32_t bj, int32_t bk) const;

  const part::attribute_reader& attributes_;
  std::array<int32_t, 3> counts_;
  std::array<int32_t, 3> buckets_;
  std::vector<std::vector<int32_t>> members_;  // table positions (from 0) by bucket
  const super_block_table* table_ = nullptr;
  mutable std::vector<uint32_t> stamps_;
  mutable uint32_t stamp_ = 0;
};

// Grows the box one cell layer at a time in the directions -i, +i, -j, +j,
// -k, +k (a pass tries each once, in that order), taking a layer whenever it
// is free, until a pass takes none. Returns the box's cell volume, or -1
// for a starting box in use (left unchanged).
float grow_super_block(reduced_box& b, std::array<int32_t, 3> reduced_counts, const super_block_occupancy& occupancy);

// Fills the table: the supblk regions in list order (one in use is dropped
// with " warning - bad superblock seed: " and its six bounds i1, j1, k1, i2,
// j2, k2 in 4 columns each, then "         - part of block already used (or
// deleted)"), then a grown box for every free cell of the cell list. Every
// record counts, whatever the skip threshold, which is restored after.
// Returns 0 (the rule always succeeds).
[[nodiscard]] int decompose_super_blocks(part::region_list_context lists, run::command_io& io,
                                         const part::attribute_reader& attributes, super_block_table& table);

}  // namespace hf::io
