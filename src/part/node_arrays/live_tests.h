// Live tests on the reduced index space: a node, edge, face or block is live
// when none of the reduced nodes it is tested on is dead (status -19..-13).
// Nodes are addressed by reduced indices through the reduced index maps;
// each test returns 1 (live) or 0 at the first dead node. And the marking of
// the nodes inside deleted sub-blocks, faces, edges and corners.
#pragma once

#include <cstdint>
#include <span>

#include "part/index_space/part_index_space.h"
#include "part/node_arrays/attribute_bits.h"

namespace hf::part {

// The status array (ws_slot::part_status) and the full counts of the part, with the maps
// that turn reduced indices into full ones.
struct live_test_context {
    std::span<const int32_t> status;
    int32_t ni = 1, nj = 1, nk = 1;
    const part_index_space& space;
};

int32_t node_is_live(const live_test_context& ctx, int32_t i, int32_t j, int32_t k);
int32_t i_edge_is_live(const live_test_context& ctx, int32_t i1, int32_t i2, int32_t j, int32_t k);
int32_t j_edge_is_live(const live_test_context& ctx, int32_t i, int32_t j1, int32_t j2, int32_t k);
int32_t k_edge_is_live(const live_test_context& ctx, int32_t i, int32_t j, int32_t k1, int32_t k2);
int32_t i_face_is_live(const live_test_context& ctx, int32_t i, int32_t j1, int32_t k1, int32_t j2, int32_t k2);
int32_t j_face_is_live(const live_test_context& ctx, int32_t j, int32_t i1, int32_t k1, int32_t i2, int32_t k2);
int32_t k_face_is_live(const live_test_context& ctx, int32_t k, int32_t i1, int32_t j1, int32_t i2, int32_t j2);
int32_t block_is_live(const live_test_context& ctx, int32_t i1, int32_t j1, int32_t k1, int32_t i2, int32_t j2,
                      int32_t k2);

// Subtracts 100 from the code of every full node inside a deleted sub-block,
// face, edge or corner, after adding back the 100 of the previous marking.
// element_order is the node step of the element kind (1 linear, 2 quadratic).
void mark_deleted_nodes(std::span<int32_t> status, int32_t ni, int32_t nj, int32_t nk, const part_index_space& space,
                        const attribute_reader& attributes, int32_t element_order);

}  // namespace hf::part
