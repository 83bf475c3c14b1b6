// The blocks of a grid file turned at write time. The end of a part makes
// each 3-D super block right-handed by its cells' vote on the part's
// coordinates; a merge that joins nodes gives the grid files other
// coordinates (every vertex those of its merged node's first), on which the
// vote may fall the other way. The blocks are then voted on again on the
// coordinates as written, by the same rule, and a block that comes out
// left-handed is written with its j direction mirrored, its patch and glue
// records with it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "io/cfd/cfd_output.h"
#include "io/cfd/joining/block_layout.h"
#include "io/cfd/joining/shared_node_glue.h"
#include "io/cfd/joining/unjoined_contacts.h"
#include "io/cfd/super_blocks/super_block_records.h"

namespace hf::io {

// The cells of a block that vote right-handed (positive centre volume) and
// left-handed (negative); flat cells do not vote.
struct block_vote {
  int64_t right_handed = 0, left_handed = 0;
};

// The vote of the cells of a block of ni x nj x nk vertices, i fastest, on
// the coordinates given (the block's own vertices, from its first). A block
// flat in some direction has no cells that vote.
[[nodiscard]] block_vote vote_block_cells(int32_t ni, int32_t nj, int32_t nk, std::span<const float> x,
                                          std::span<const float> y, std::span<const float> z, int32_t threads);

// A block is turned when more of its cells vote left-handed than
// right-handed; a tie keeps its order.
[[nodiscard]] inline bool block_votes_turned(const block_vote& v) { return v.left_handed > v.right_handed; }

// A block's cells vote right-handed: more of them than left-handed.
[[nodiscard]] inline bool block_votes_right_handed(const block_vote& v) { return v.right_handed > v.left_handed; }

// The blocks of the layout whose vote on the coordinates given says
// left-handed; those whose vertices the coordinates lack, and the blocks
// after them, are kept.
[[nodiscard]] std::vector<bool> blocks_voting_turned(const block_layout& layout, std::span<const float> x,
                                                     std::span<const float> y, std::span<const float> z,
                                                     int32_t threads);

// Mirrors the j direction of every block marked in `turned`: its vertices
// in each array (vertex (i, j, k) trades places with (i, nj + 1 - j, k)).
void turn_block_vertices(const block_layout& layout, const std::vector<bool>& turned, std::span<float> values);
void turn_block_vertices(const block_layout& layout, const std::vector<bool>& turned, std::span<int32_t> values);

// After a merge that joined nodes: gives every vertex its merged node's
// coordinates by the merge's rule (none: the coordinates are taken as
// merged already), votes every block on them and turns those that come out
// left-handed, their vertices and merged numbers alike. Returns the blocks
// turned (their patch records are the caller's to turn).
[[nodiscard]] std::vector<bool> turn_blocks_to_merged_coordinates(const block_layout& layout,
                                                                  std::span<float> x, std::span<float> y,
                                                                  std::span<float> z,
                                                                  std::span<int32_t> merged_numbers,
                                                                  int32_t merged_count, int32_t threads,
                                                                  merged_coordinates_rule take_merged);

// Mirrors the j range of every patch record of a turned block; a named
// patch whose face is fixed in j and that names its side (side code 1, the
// high face of the cell below; 2, the low face of the cell above) swaps the
// side, so that it stays on the same cells.
void turn_patch_records(std::span<const block_size> blocks, const std::vector<bool>& turned,
                        std::span<patch_record> records);

// The coordinates the nodes hold for vertex (i, j, k) of block b (from 1) as
// the grid file numbers it, a block marked in `turned` mirrored in j: the
// nodes hold every vertex of the layout's blocks in order, before any turn.
// A vertex outside the blocks or the nodes is the origin. Valid while the
// nodes' arrays are.
[[nodiscard]] held_point_lookup held_points_as_turned(const cfd_model_nodes& nodes, block_layout layout,
                                                      std::vector<bool> turned);

}  // namespace hf::io
