// Glue and patch records of super blocks: after a part's blocks are written,
// its shared faces, its bb interface faces, its namreg and flowint regions
// and its ol and il faces become patch records of unit 8 in terms of
// sub-grid numbers and ranges local to each block.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "io/cfd/super_blocks/super_block_decomposition.h"
#include "io/cfd/super_blocks/super_block_output.h"
#include "part/index_space/region_lists.h"
#include "run/run_context.h"

namespace hf::io {

struct super_block_patch_context {
  run::run_context& rc;
  part::region_list_context lists;
  const super_block_table& table;
  int32_t first_sub_grid = 1;  // the sub-grid number of block 1
};

// A pair of glue records for each shared face, numbered on from the model's
// last glue number.
[[nodiscard]] int write_super_block_glues(const super_block_patch_context& ctx,
                                          const std::vector<super_block_glue>& glues);

// Each bb face (region list 24, every record) as an interface record of every
// block that holds it whole. A face no block holds is written as the named
// patch NO_ATTACHn on the blocks holding a piece of it, with three lines
// (" warning - interface region broken across sub-grids" ...).
[[nodiscard]] int write_interface_patches(const super_block_patch_context& ctx);

// Each namreg and flowint region (region list 38, every record) as named
// patches.
[[nodiscard]] int write_named_region_patches(const super_block_patch_context& ctx);

// Each ol and il face (region list 16 under the current skip threshold) as a
// named patch of two characters: code 27, then O or I.
[[nodiscard]] int write_inlet_outlet_patches(const super_block_patch_context& ctx);

// The named patch of a region (reduced indices i1, j1, k1, i2, j2, k2) on
// every block it meets in a piece of its own dimension; points and lines
// write nothing. A typed name with side code 1 or 2 (its third character) is
// attached only to the block on that side, side code 3 to both, resolved per
// block.
[[nodiscard]] int write_named_patch(const super_block_patch_context& ctx, std::string_view name,
                                    const reduced_box& region);

}  // namespace hf::io
