// Displayed-node marks: one bit per node, set when the node belongs to a shown
// element or is a point mass of a shown part. Rebuilt by every command that
// changes which parts, materials or element kinds are shown. The element
// kinds' flags are in the order of element_kind (merge/commands/display_state.h).
#pragma once

#include <cstdint>
#include <span>

#include "merge/face_tables/face_tables.h"
#include "run/run_context.h"

namespace hf::merge {

// Work-space slot of the displayed-node marks (node n is bit n - 1 in the
// packed-bit numbering of the run layer).

// mark_displayed_nodes
//
// Clears (N-1)/32 + 1 words of ws_slot::node_display_bits (lengthened when shorter), then sets
// the bits of the nodes of every shown record of the face tables, kind by kind
// (3dl, 2dl, 1dl, 3dq, 2dq, 1dq) for each kind whose flag is 1. A record is
// shown when the display flag of its material (word 5 of its material header,
// ws_slot::material_headers) and of its part (word 11 of its merge_part_table record) are both
// non-zero; a material or part outside its table counts as hidden. Then the
// node of every point-mass record of ws_slot::new_point_masses whose node lies in the node
// range of a shown part 1..P (P = state word 16) is set. Node numbers outside
// 1..N are passed over. False only when the work space cannot hold the marks
// (nothing changed then).
[[nodiscard]] bool mark_displayed_nodes(run::run_context& rc, const merge_face_tables& faces,
                                        std::span<const int32_t, 6> element_type_display_flags,
                                        int32_t node_count);

}  // namespace hf::merge
