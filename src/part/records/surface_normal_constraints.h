// Surface-normal nodal constraints: the sfb and sfbi records of region list
// 40 become one unit-18 record a node, the node's unit normal (from the
// quadrilaterals of the mesh around it, or from the surfaces that region
// list 8 puts on the face) and, with a flow direction, the unit tangent of
// that direction in the face, both carried through the level
// transformations of the copy.
//
// surface_constraint_record (unit 18, 10 words):
//   WORD   CONTENT
//   1      node number
//   2      0
//   3-5    unit normal nx, ny, nz (reals)
//   6      the flags of the record, packed by pack_dof_code
//   7      46 without a flow direction, 47 with one
//   8-10   kind 46: 0, 0, 0; kind 47: unit tangent tx, ty, tz (reals)
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "geometry/projection/surface_projection.h"
#include "part/index_space/region_lists.h"
#include "part/node_arrays/coordinate_systems.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/replication/replication_stack.h"
#include "run/run_context.h"

namespace hf::part {

inline constexpr int32_t normal_constraint_record_kind = 46;
inline constexpr int32_t flow_constraint_record_kind = 47;

struct surface_constraint_pass {
    run::run_context& rc;          // io, scratch.boundary_records, counts.boundary_record_count
    region_list_context lists;     // lists 40 and 8
    const part_node_arrays& nodes;  // coordinates in the part's system; status: node numbers
    const replication_stack& stack;  // the level transformations of the copy
    part_coordinate_kind coordinate_kind = part_coordinate_kind::cartesian;
    const geometry::projection_context* projection = nullptr;  // the surface method; none: its records give nothing
};

// The normal and tangent sums of the nodes, as reals in the words of the
// part's scratch arrays: normals in the first n words of a, b, c (x, y, z),
// tangents in the n words after them. Arrays too short for the part are
// replaced by the pass's own.
struct surface_constraint_scratch {
    std::span<int32_t> a, b, c;
};

// Walks list 40 in groups of one command sequence number: per group the
// nodes of its records sum their normals (and tangents), then every node
// with a non-zero normal gets one record, nodes i outermost, k innermost.
// Only the nodes the records touch are visited. With "flip" the surface
// method reverses each surface normal and keeps it on the side of the
// node's sum, as the mesh method does. False when a write failed (reported
// by the unit).
[[nodiscard]] bool write_surface_constraint_records(const surface_constraint_pass& pass,
                                                    surface_constraint_scratch scratch);

}  // namespace hf::part
