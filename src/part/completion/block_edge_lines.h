// Block edge lines and region interior marks, two services of the end of a
// part: the lines of numbered nodes along the edges of a finished sub-block,
// gathered for the whole run in ws_slot::boundary_face_nodes for the outline pictures and the
// super-block decomposition; and the marking of the unassigned nodes inside
// the lin and hyr regions, so that the block interpolation leaves them alone.
//
// block_edge_line: records one after another in ws_slot::boundary_face_nodes
// (ws_slot::boundary_face_nodes), no record count; the slot's length ends the run.
//   WORD     CONTENT
//    1       n, the number of nodes of the line (at least 2)
//   2..n+1   the global node numbers along the line, in increasing index
#pragma once

#include <cstdint>
#include <span>

#include "part/index_space/region_lists.h"
#include "part/node_arrays/part_node_arrays.h"
#include "run/work_space/work_space.h"

namespace hf::part {

enum class edge_line_status : int32_t {
    done = 0,
    no_room = 1,  // ws_slot::boundary_face_nodes lacks the reserved room: the lines that fit were kept
    bad_box = 2,  // the box leaves the node arrays: nothing appended
};

// Appends the edge lines of the sub-block with full bounds i1..i2, j1..j2,
// k1..k2 after the current length of ws_slot::boundary_face_nodes, into the room the end of the
// part reserved beyond it (its capacity), and raises the length by `added`,
// the number of words appended. Lines along i (when i1 < i2) at (j1, k1),
// (j2, k2), and when j1 < j2 and k1 < k2 also (j2, k1), (j1, k2); then along
// j and along k alike. A node is taken when its status word (ws_slot::part_status, the
// global node number) is at least 1 and not 100000000 and its x is below
// 3.16e18; a line of fewer than two such nodes is dropped. Never moves an
// array: when the room runs out the line that does not fit and all after it
// are left out (no_room).
[[nodiscard]] edge_line_status collect_boundary_face_nodes(run::work_space& ws, const part_node_arrays& nodes,
                                                           int32_t i1, int32_t j1, int32_t k1, int32_t i2, int32_t j2,
                                                           int32_t k2, int32_t& added);

// For each record of region list `list` (as next_region hands it out) that
// extends in exactly `dimension` directions (0 to 3): its bounds are mapped
// to full indices, each extended direction narrowed by one node at both
// ends, and every node of that box whose status is 0 gets -4. A record with
// a bound outside the reduced counts or on a null partition is passed over.
// Returns the store's status when the walk was refused.
[[nodiscard]] region_list_status mark_region_interior_nodes(region_list_context ctx, std::span<int32_t> status,
                                                            int32_t ni, int32_t nj, int32_t nk, region_list list,
                                                            int32_t dimension);

}  // namespace hf::part
