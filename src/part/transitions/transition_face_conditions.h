// Face conditions on transition faces: the records of region list 16 given
// to the element faces a transition layer recorded on unit 88, and the slave
// failure records of a sliding interface's transition nodes (unit 89).
#pragma once

#include <cstdint>
#include <span>

#include "expr/expression_state.h"
#include "part/index_space/region_lists.h"
#include "part/node_arrays/coordinate_systems.h"
#include "part/node_arrays/part_node_arrays.h"
#include "run/run_context.h"

namespace hf::part {

// What the pass reads besides the two units: the part's node numbers and
// its nodal pressures (one real a node, may be empty), whether the part has
// pramp (magnitude-0 pressures then take the corners' nodal pressures), the
// copy's interface offset and handedness, the part's coordinate kind, and
// the expression services that evaluate pramp at new transition nodes (none:
// those corners have no value).
struct transition_condition_pass {
    run::run_context& rc;
    region_list_context lists;
    const part_node_arrays& nodes;
    std::span<const int32_t> nodal_pressures;
    bool pramp_used = false;
    int32_t slide_interface_offset = 0;
    float handedness = 1.0F;
    part_coordinate_kind coordinate_kind = part_coordinate_kind::cartesian;
    expr::expression_state* expressions = nullptr;
};

// For every list-16 record and every link record whose key lies in its
// face region (a flat direction of the region holds the key exactly, the
// others overlap it with positive length), one face_condition_record on
// unit 8 with the link's element and face; for the slave side of a sliding
// interface, a slave_failure_node_record per transition node inside the
// region. Corner pressures come from the part's nodal pressures by node
// number; a corner at a new transition node (unit 89) takes the value of the
// last pramp formula whose region holds its index position, evaluated at its
// coordinates and indices. A corner left without a value counts 0 beside a
// defined one. False when a read or write failed (reported).
[[nodiscard]] bool apply_face_conditions_to_transition_faces(const transition_condition_pass& pass,
                                                             int32_t link_count, int32_t node_count);

}  // namespace hf::part
