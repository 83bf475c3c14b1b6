// Super-block output pass: finishes a part for the block-structured grid
// formats in place of the ordinary node numbering and element passes. It cuts
// the part into super blocks, makes every solid block right-handed (a block
// whose cells come out left-handed is written j-descending), finds the faces
// two blocks share, and writes the part block after block: its nodes (a node
// on a shared face once for each block), its hexahedra or shells, and one
// block record; then the glue and patch records.
#pragma once

#include <cstdint>
#include <vector>

#include "io/cfd/super_blocks/super_block_decomposition.h"
#include "io/cfd/super_blocks/super_block_records.h"
#include "part/completion/later_subsystem_passes.h"

namespace hf::io {

// The full-index bounds of block n of the table (i1, j1, k1, i2, j2, k2).
[[nodiscard]] reduced_box full_box_of(const part::part_index_space& space, const reduced_box& reduced);

// The local range of a region (full indices i1, j1, k1, i2, j2, k2) in a
// block (full bounds), j mirrored for a flagged block: i-min, i-max, j-min,
// j-max, k-min, k-max.
[[nodiscard]] local_range local_range_in_block(const reduced_box& block, bool flagged, const reduced_box& region);

// A face shared by two blocks of the part: its local range in each and the
// sub-grid numbers; block a lies before block b in the table.
struct super_block_glue {
  local_range range_a{};
  int32_t sub_grid_a = 0;
  local_range range_b{};
  int32_t sub_grid_b = 0;
};

// Every pair of blocks of equal dimension whose boxes meet in a piece of one
// dimension less (a face of solid blocks, an edge of flat ones), in table
// order (a, then b). first_sub_grid is the sub-grid number of block 1.
[[nodiscard]] std::vector<super_block_glue> find_super_block_glues(const part::part_index_space& space,
                                                                   const super_block_table& table,
                                                                   int32_t first_sub_grid);

// The pass. A failed decomposition, or a model whose block records the
// saved-comment store cannot hold, is reported and ends the run with error
// termination before anything of the part is written; the status is then 1.
// Returns 0, or the status of a failed write (reported; the run has ended).
[[nodiscard]] int write_super_blocks(const part::end_of_part_pass_context& ctx);

}  // namespace hf::io
