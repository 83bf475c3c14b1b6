// Nodal load records: the end-of-part passes that turn the records of region
// lists 3 (lb, lbi), 6 (ll) and 9 (fc, fd, te and the other nodal loads)
// into unit-18 records, one per numbered node. The hooks of the end of a
// part (write_nodal_load_records, transition_node_boundary_codes,
// distribute_edge_forces, set_region_temperatures) call them.
//
// nodal_load_record (unit 18): node; list-9 field 7; components 1-3 (reals);
//   amplitude or multiplier (real); code (word 7); fields 13, 14, 15. A
//   converted cylindrical or spherical load and an ll record carry 0 in 8-10.
// temperature_record: node; 0; 0; 0; 0; temperature (real); 30; 0; 0; 0.
// local_constraint_record: node; system; dx; dy; dz; rx; 26; ry; rz; 0
//   (a flag not given is written as 0).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "part/index_space/region_lists.h"
#include "part/node_arrays/coordinate_systems.h"
#include "part/node_arrays/part_node_arrays.h"
#include "run/run_context.h"

namespace hf::part {

inline constexpr int32_t temperature_record_kind = 30;
inline constexpr int32_t local_constraint_record_kind = 26;

struct nodal_record_pass {
    run::run_context& rc;  // io (warnings), scratch.boundary_records, counts.boundary_record_count
    region_list_context lists;
    const part_node_arrays& nodes;  // coordinates in the part's system; status: node numbers
    part_coordinate_kind coordinate_kind = part_coordinate_kind::cartesian;
};

// The Cartesian difference between a node (its words in the part's system)
// and the node moved by the increments in `system` (cylindrical or
// spherical); a component of magnitude at most 1.193e-7 times the vector's
// length is written as exactly 0.
[[nodiscard]] std::array<float, 3> cartesian_increment(part_coordinate_kind part_kind, part_coordinate_kind system,
                                                       const std::array<float, 3>& node,
                                                       const std::array<float, 3>& increments);

// Every list-9 record but te: one record per numbered node of its box, i
// outermost, k innermost. Cylindrical (+100) and spherical (+200) forms of
// fc, fd, fv and acc become the Cartesian difference between the node and
// the node moved by the components in that system. False when a write failed.
[[nodiscard]] bool write_nodal_load_records(const nodal_record_pass& pass);

// te records: the last record over a node gives its temperature; one record
// per numbered node of non-zero temperature. Writes nothing (and takes no
// memory) when the part has no te record. False when a write failed.
[[nodiscard]] bool write_temperature_records(const nodal_record_pass& pass);

// Sets the temperatures of the te records into temperatures (reals, one
// word per node, i fastest); a later record overwrites an earlier one.
void apply_region_temperatures(region_list_context lists, std::span<int32_t> temperatures, int32_t ni, int32_t nj,
                               int32_t nk);

// lb and lbi records: one local_constraint_record per numbered node of the box.
[[nodiscard]] bool write_local_constraint_records(const nodal_record_pass& pass);

// ll records: the load spread over the nodes of the edge by tributary length,
// the multiplier rising linearly along it. An edge with a node that is not
// numbered, or of zero length, is warned about and skipped.
[[nodiscard]] bool write_line_load_records(const nodal_record_pass& pass);

}  // namespace hf::part
