// Node copy and transformation commands: q makes one node take the position
// of another, tr transforms the nodes of a region by a coordinate
// transformation, tri transforms the nodes of an index progression at once.
// All three write region list 5 (record layout in node_placement_commands.h,
// codes 2, 3 and 5). q and tr only store their records, which the rebuild
// of the part's arrays applies; tri also moves the nodes when it is read.
#pragma once

#include <cstdint>

#include "part/index_space/region_lists.h"
#include "part/region_commands/node_placement_commands.h"
#include "part/transformations/coordinate_transformations.h"
#include "run/command_io.h"

namespace hf::part {

// q  target-i target-j target-k  source-i source-j source-k
//
// A target index of 0 means 1, a source index of 0 the highest reduced index
// of its direction; the triples are stored as given, not ordered. An index
// outside 0 to its direction's count is refused (" error - function index is
// out of range"). Returns 0 when stored, 1 otherwise.
[[nodiscard]] int32_t parse_q_command(region_list_context ctx, run::command_io& io);

// tr  imin jmin kmin imax jmax kmax  transformation
//
// Stores the region with the matrix and translation of one transformation.
// Returns 0 when stored; the region reader's status when it failed; 1 when
// the transformation was abandoned or refused, or the store refused.
[[nodiscard]] int32_t parse_tr_command(region_list_context ctx, run::command_io& io,
                                       const transformation_services& services);

// tri  i-progression j-progression k-progression  transformation
//
// Stores one record (code 5) after one history entry of the progression,
// then transforms every node at a reduced position of the progression whose
// status is not dead (-19 to -13): in a cylindrical or spherical part the
// node goes to Cartesian coordinates, is transformed, and comes back on the
// turn of its angle (a node those conversions leave alone, status below
// -12, is left alone). Returns 0 when done; the progression reader's status
// when it failed; 1 when the transformation was abandoned or refused, or the
// store refused.
[[nodiscard]] int32_t parse_tri_command(region_list_context ctx, run::command_io& io,
                                        const transformation_services& services, const part_node_geometry& part);

}  // namespace hf::part
