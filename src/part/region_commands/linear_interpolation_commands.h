// Linear interpolation and uniform spacing commands: lin and lini ask for
// linear interpolation of the nodes of a region (region list 11); hyr does
// so for a face or block with its bounding faces and asks for uniform
// spacing on all its edges (lists 11 and 12); cpl asks for uniform spacing
// along the index lines of a region in one direction (list 12).
//
// Record of region list 11: 7 fields.
//   FIELD  CONTENT
//   1-6    the region, each pair ascending (reduced indices)
//    7     not used (hyr leaves 1.0 there)
//
// Record of region list 12 written here: 10 fields, the uniform case of the
// node-spacing record.
//   FIELD  CONTENT
//   1-6    one index line: the full range in its direction, a single index
//          in each other direction
//    7     1.0, the spacing ratio (real)
//    8     the line's direction: 1 i, 2 j, 3 k
//    9     1, the spacing kind
//   10     not set
#pragma once

#include <cstdint>
#include <string_view>

#include "part/index_space/region_lists.h"
#include "run/command_io.h"

namespace hf::part {

inline constexpr int linear_interpolation_record_fields = 7;
inline constexpr int node_spacing_record_fields = 10;

// lin   imin jmin kmin imax jmax kmax
// lini  i-progression j-progression k-progression
// hyr   imin jmin kmin imax jmax kmax
//
// lin and lini store the region (every region of the progression) for
// linear interpolation; a point is refused (" error - interpolation cannot
// be done on a node"). hyr stores a block's 12 edges for uniform spacing,
// then its six faces and the block for linear interpolation (a face: its
// four edges, then the face), each record with its own history entry; an
// edge stores nothing; a point is refused. i_flag 1 selects the
// progression form of lin. Returns 0 when done, 1 when a read failed, a
// region was refused or the store refused a record (records stored before
// it stay).
[[nodiscard]] int32_t parse_lin_command(region_list_context ctx, run::command_io& io, std::string_view keyword,
                                        int32_t i_flag);

// cpl  imin jmin kmin imax jmax kmax  [i | j | k]
//
// Stores uniform spacing along the index lines of a region. An edge is
// stored as it is; any other region asks " i, j, or k-direction:" and
// stores one line in that direction for every index combination of the
// two other directions. Returns 0 when stored, 1 when a read failed, the
// direction word was not 1, 2, 3, i, j or k, or the store refused.
[[nodiscard]] int32_t parse_cpl_command(region_list_context ctx, run::command_io& io);

}  // namespace hf::part
