// Distributed face loads: the ndl records of region list 31 as consistent
// nodal forces, summed per node and load curve and written as unit-18 force
// records (kind 0): node; curve; Fx, Fy, Fz (reals); 1.0; 0; 0; 0; 0.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "part/index_space/region_lists.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/replication/replication_stack.h"
#include "run/run_context.h"

namespace hf::part {

using quad_points = std::array<float, 4>;

// The nodal forces of a uniform load of `amplitude` on the quadrilateral
// P1..P4: the bilinear shape functions integrated over 16 flat triangles.
// The four forces sum to amplitude times the area vector (right-hand normal
// of P1 -> P2 -> P3 -> P4).
void consistent_quad_pressure_forces(float amplitude, const quad_points& x, const quad_points& y, const quad_points& z,
                                     quad_points& fx, quad_points& fy, quad_points& fz);

struct distributed_load_pass {
    run::run_context& rc;
    region_list_context lists;
    const part_node_arrays& nodes;  // status: node numbers
    const replication_stack& stack;  // places the corners; its handedness orients them
    float handedness = 1.0f;
};

// Every load curve that an ndl record of the part names, ascending; per
// curve one record per numbered node of non-zero summed force, nodes in
// position order. Works only on the nodes the records touch. False when a
// write failed.
[[nodiscard]] bool write_distributed_load_records(const distributed_load_pass& pass);

}  // namespace hf::part
