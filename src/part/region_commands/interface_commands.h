// Block boundary interface commands: bb marks a face, edge or node of the
// part as one side of a numbered interface (region list 24), trbb as the
// fine side of a transition interface (region list 26). Both carry one
// coordinate transformation that places the region against the other side.
//
// Record of region list 24 (bb): 26 fields.
//   FIELD  CONTENT
//   1-6    the region (reduced indices)
//    7     interface number, 1 or more
//    8     side: 1 master (the interface is new), 2 slave (an earlier part defined it)
//   9-11   translation x, y, z (reals)
//  12-20   the matrix R, column by column (reals)
//  21-25   the normal_offset_record of the transformation (reals)
//   26     not set
//
// Record of region list 26 (trbb): 20 fields.
//   1-6 the region, 7 interface number, 8-10 translation, 11-19 matrix, 20 not set.
//
// The interface table (ws_slot::block_interfaces) holds 27 words an interface
// number (block_interface_record_words); its length is 27 times the highest
// interface number given so far, so that length is the run's count.
#pragma once

#include <cstdint>

#include "part/index_space/region_lists.h"
#include "part/transformations/coordinate_transformations.h"
#include "run/command_io.h"

namespace hf::part {

inline constexpr int bb_record_fields = 26;
inline constexpr int trbb_record_fields = 20;
inline constexpr int32_t interface_table_words = 27;

// Record field positions (from 1) of the two lists.
namespace bb_field {
inline constexpr int number = 7, side = 8, translation = 9, matrix = 12, normal_offset = 21;
}
namespace trbb_field {
inline constexpr int number = 7, translation = 8, matrix = 11;
}

// The highest interface number a bb command gave in this run (0 at first).
[[nodiscard]] int32_t highest_interface_number(const run::work_space& ws);

// bb  imin jmin kmin imax jmax kmax  number  transformation ;
//
// Stores the region with its side (also returned in side): 1 when the
// number is above the highest so far (which it raises, growing the table)
// or its table entry is still undefined, else 2. A block is refused
// (" error - interface can not be volume"), a number below 1 (" error -
// interface number must be positive"), and a number whose table the work
// space cannot hold. Returns 0 when stored, 1 otherwise (nothing stored).
[[nodiscard]] int32_t parse_bb_command(region_list_context ctx, run::command_io& io,
                                       const transformation_services& services, int32_t& side);

// trbb  imin jmin kmin imax jmax kmax  number  transformation ;
//
// Stores the region and its transformation (no side, no normal offset),
// with the same refusals as bb. Returns 0 when stored, 1 otherwise.
[[nodiscard]] int32_t parse_trbb_command(region_list_context ctx, run::command_io& io,
                                         const transformation_services& services);

}  // namespace hf::part
