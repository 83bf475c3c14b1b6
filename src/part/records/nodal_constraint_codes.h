// Nodal constraint codes: the global constraints of the b and bi records of
// region list 3 packed into one code per node (ws_slot::part_boundary), the
// query of the constraints that cover a whole index box, and the 27-entry
// table that gives the nodes of a transition the constraints of their region.
//
// nodal_constraint_code: degree of freedom c (1-3 x, y, z displacement, 4-6
// x, y, z rotation) owns bits 3(c-1) .. 3(c-1)+2, the layout of
// pack_dof_code; a fixed degree of freedom holds 1 there (x, y, z fixed: 73).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "part/index_space/region_lists.h"

namespace hf::part {

// Combines the flags of a list-3 record (fields 7-12: 1 fixed, 0 free,
// 3 not given) into code: a flag below 3 is ORed into its field, so records
// combine by OR whatever their order.
[[nodiscard]] int32_t combine_constraint_flags(int32_t code, std::span<const int32_t, 6> flags);

// ORs every global record of list 3 into the codes of the nodes of its box
// (full indices; codes is ni x nj x nk, i fastest). The caller clears codes.
// Bounds outside the part are clipped.
void set_nodal_constraint_codes(region_list_context lists, std::span<int32_t> codes, int32_t ni, int32_t nj,
                                int32_t nk);

// The combined code of the global records whose box contains the box
// [i1, i2] x [j1, j2] x [k1, k2] (full indices); 0 when none does.
[[nodiscard]] int32_t constraint_code_of_box(region_list_context lists, const region_bound_block& box);

// out(x, y, z) at word x + 3(y-1) + 9(z-1) (from 1): the codes of the 8
// corners, 12 edges, 6 faces and interior of box, permuted by order_code
// (1 (i,j,k), 2 (i,k,j), 3 (j,i,k), 4 (j,k,i), 5 (k,i,j), 6 (k,j,i)); a
// direction other than 1 mirrors the first local index.
void fill_transition_constraint_table(region_list_context lists, int32_t order_code, int32_t direction,
                                      const region_bound_block& box, std::array<int32_t, 27>& out);

}  // namespace hf::part
