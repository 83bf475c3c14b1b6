// Loads on transition nodes: the nodal load and motion records of region
// list 9 for the new nodes a transition layer recorded on unit 89.
#pragma once

#include <cstdint>

#include "part/index_space/region_lists.h"
#include "part/node_arrays/coordinate_systems.h"
#include "run/run_context.h"

namespace hf::part {

// For every list-9 record (bounds ordered, then in full indices) and every
// transition node whose key box meets its region (a flat direction of the
// region must hold the key exactly; otherwise touching is enough), one
// unit-18 nodal_load_record. Cylindrical and spherical vector loads become
// the Cartesian difference between the node and the node moved by the
// components in that system. False when a read or write failed (reported).
[[nodiscard]] bool apply_loads_to_transition_nodes(run::run_context& rc, region_list_context lists,
                                                   part_coordinate_kind coordinate_kind, int32_t node_count);

}  // namespace hf::part
