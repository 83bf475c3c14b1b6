// Node record commands: npb selects the nodes of a region for output
// (region list 28, the box only, 7 fields) and sc ties the interior nodes of
// the index lines of a region to the lines' end nodes for ALE smoothing.
//
// Record of region list 30 (smoothing_constraints): 9 fields.
//   1-6 the region; 7 the line direction (1 i, 2 j, 3 k); 8 3 for a block,
//   2 for a face; 9 not set.
#pragma once

#include <cstdint>

#include "part/index_space/region_lists.h"
#include "run/command_io.h"

namespace hf::part {

inline constexpr int output_node_record_fields = 7;
inline constexpr int smoothing_constraint_record_fields = 9;

// npb  region
//
// Returns 0 when stored, 1 otherwise (reported).
[[nodiscard]] int32_t parse_npb_command(region_list_context ctx, run::command_io& io);

// sc  region  i|j|k
//
// The region must be a face or a block (" error - illegal selection for ALE
// smoothing constraints"); on a face only a direction lying in the face is
// taken. Returns 0 when stored, 1 otherwise (reported).
[[nodiscard]] int32_t parse_sc_command(region_list_context ctx, run::command_io& io);

}  // namespace hf::part
