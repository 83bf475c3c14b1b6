// Node records whose values are node formulas, evaluated at the end of a part
// at every numbered node of their regions and at every transition node on
// them (unit 89), one unit-18 record a node:
//
//   tepro_record (region list 41), kind 48
//     node; load curve; value of formula 1 (real); value of formula 2 (real);
//     0; 0; 48; 0; 0; 0
//   nodal_motion_record (region list 42: fvv, vacc and their c, s and i
//   forms), kind 2 (velocity) or 20 (acceleration)
//     node; load curve; vx, vy, vz (reals); value of formula 1 (real); kind;
//     0; 0; 0
//
// The formulas read x, y, z (the node's words in the part's own system) and
// i, j, k (full indices as reals).
#pragma once

#include <cstdint>

#include "expr/expression_state.h"
#include "part/index_space/region_lists.h"
#include "part/node_arrays/coordinate_systems.h"
#include "part/node_arrays/part_node_arrays.h"
#include "run/run_context.h"

namespace hf::part {

inline constexpr int32_t tepro_record_kind = 48;
inline constexpr int32_t velocity_motion_kind = 2;
inline constexpr int32_t acceleration_motion_kind = 20;

struct expression_record_pass {
    run::run_context& rc;  // scratch.boundary_records, counts.boundary_record_count
    region_list_context lists;
    expr::expression_state& expressions;
    const part_node_arrays& nodes;  // status: node numbers
    part_coordinate_kind coordinate_kind = part_coordinate_kind::cartesian;
    int32_t transition_node_count = 0;  // records of unit 89 for this part
};

// tepro: both formulas at every node of each box (i outermost, k innermost),
// then at the matching transition nodes. A formula that fails at a point
// gives 0 there. False when a read or write failed.
[[nodiscard]] bool write_tepro_records(const expression_record_pass& pass);

// fvv, vacc: the carried value and three components. A Cartesian form gives
// the components as they are; a cylindrical (code +100) or spherical (+200)
// form gives the Cartesian difference between the node and the node moved by
// the components in that system. prescribed_motions counts the records.
// False when a read or write failed.
[[nodiscard]] bool write_nodal_motion_records(const expression_record_pass& pass, int32_t& prescribed_motions);

}  // namespace hf::part
