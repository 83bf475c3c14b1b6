// Node records of the end of a part on unit 18: npb output nodes (kind 11:
// node; 0 ...; 11 in word 7) and sc smoothing constraints (kind 45: node,
// first end node, last end node, 0, 0, 0, 45, 0, 0, 0).
#pragma once

#include "part/index_space/region_lists.h"
#include "part/node_arrays/part_node_arrays.h"
#include "run/run_context.h"

namespace hf::part {

inline constexpr int32_t npb_record_kind = 11;
inline constexpr int32_t smoothing_constraint_record_kind = 45;

// One record per numbered node of every npb box, k outermost, i innermost.
// False when a write failed.
[[nodiscard]] bool write_npb_records(run::run_context& rc, region_list_context lists, const part_node_arrays& nodes);

// For every sc record, every index line along its direction whose two end
// nodes are numbered: one record per numbered interior node. A record with
// no interior index writes nothing. False when a write failed.
[[nodiscard]] bool write_smoothing_constraint_records(run::run_context& rc, region_list_context lists,
                                                      const part_node_arrays& nodes);

}  // namespace hf::part
