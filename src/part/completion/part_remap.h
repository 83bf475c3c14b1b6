// Re-mapping of part data: lays the node arrays of a block or cylinder part
// out again from what defines the part, its index and coordinate lists and
// the position commands of region list 5 (pa, pb, pas, pbs, ma, mb, q, tr,
// mbi, tri and the records of "insprt"), whenever the part loop needs
// current arrays. A full replay places every partition vertex from the
// coordinate lists and replays every position record on the vertices; after
// a picture update the lay-out starts from the snapshot that update saved
// and replays only the newer records, on every node of their regions.
// Finally the nodes of deleted index-space entities are marked.
//
// Status codes left on a vertex by the lay-out: -1 when its x, y and z are
// known; -13 - m when only some are, m the sum of 1 (x), 2 (y) and 4 (z).
// Every other node of a full replay keeps 0 for the interpolation passes.
#pragma once

#include <cstdint>

#include "part/index_space/index_lists.h"
#include "part/index_space/region_lists.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/part_loop/part_loop.h"
#include "run/run_context.h"

namespace hf::part {

enum class remap_status : int32_t {
    done = 0,
    arrays_too_short = 1,  // a node array or ratio table shorter than the part: nothing was done
    list_fault = 2,        // the region store refused a walk: the replay ended there
    snapshot_failed = 3,   // the snapshot could not be read back (reported); the lay-out went on from what was read
};

// Replay modes of apply_position_records.
inline constexpr int32_t replay_vertices = 1;   // full replay: vertices only
inline constexpr int32_t replay_all_nodes = 2;  // incremental replay: every node of each region

// What the replay reads besides the node arrays: the region lists (with the
// skip threshold and the index space), the part's coordinate kind, the
// element order (for the quadratic flag reset of mode 2) and the zero
// tolerance of the angle conversions.
struct position_replay_context {
    region_list_context lists;
    part_coordinate_kind coordinate_kind = part_coordinate_kind::cartesian;
    int32_t element_order = 1;
    float zero_tolerance = 0.0F;
};

// Replays region list 5 from its head in the order given (records at or
// below the skip threshold are skipped by the walk). Mode replay_vertices
// acts on vertices only, any other mode on every node of each region, with
// the quadratic mid-edge flags reset around the nodes it moves. Kinds: 0 set
// the given coordinates (status updated toward -1), 1 move by the given
// offsets, 2 copy a source vertex onto a target vertex, 3 transform by the
// record's matrix and translation (in Cartesian coordinates; vertices with
// partly given coordinates are left), 4 and 5 the same as 1 and 3 over the
// index progression saved in the part history under the record's number.
// A record of any other kind, or whose region lies on a null partition, is
// passed over. No message is written.
[[nodiscard]] remap_status apply_position_records(const position_replay_context& ctx, part_node_arrays& nodes,
                                                  int32_t mode);

// Lays out part_x to part_status (and, for an incremental replay, restores ws_slot::edge_ratios)
// of the current part for its full counts st.sizes.full_index_counts, its
// index space and region lists, the coordinate kind st.copy.part_coordinate_kind
// and rc.settings (element order, zero tolerance). With a skip threshold of
// 0 it is a full replay: every status to 0, every vertex from the coordinate
// lists, then the vertex replay; otherwise the snapshot of unit 17 is read
// back, statuses -12..-6 become -4 and the newer records are replayed on all
// nodes. Then mark_deleted_nodes. Moves no array.
[[nodiscard]] remap_status remap_part_index_space(run::run_context& rc, part_phase_state& st);

}  // namespace hf::part
