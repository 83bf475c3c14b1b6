// Steps the smoothing passes (tf, relax, tme) share beyond the record walk:
// the status marks of a region's nodes, the mid-edge reset around a face and
// the freezing of deleted cells. The passes themselves are declared with the
// other end-of-part passes in later_subsystem_passes.h.
#pragma once

#include <cstdint>

#include "part/smoothing/smoothing_regions.h"

namespace hf::part {

// Which nodes of a box a mark reaches.
enum class mark_scope : int32_t {
    all,            // every node
    all_but_fixed,  // every node whose status is not -5
    movable,        // every node in -99 .. -1 other than -5
};

// The box narrowed by `step` at both ends of every direction with extent.
[[nodiscard]] region_bound_block interior_of(const region_bound_block& b, int32_t step);

// Gives `code` to the nodes of the box (step `step` in every direction) that
// the scope reaches.
void mark_box(part_node_arrays& nodes, const region_bound_block& box, int32_t step, int32_t code, mark_scope scope);

// The mid-edge reset around a face with flat direction f: the face's box
// widened by one node across it and narrowed by one node along it, keeping -11.
void reset_around_face(const smoothing_settings& set, part_node_arrays& nodes, const region_bound_block& b, int f);

// Freezes (freeze true: a status above -100 goes down by 1000) or thaws
// (a status at or below -1000 goes up by 1000) the nodes of the deleted cells
// around a region (reduced bounds): for an i face its own deleted face cells,
// for a j or k face the deleted face cells of its whole plane, for a block
// every deleted sub-block.
void freeze_deleted_cells(const part_index_space& space, const attribute_reader& attributes, part_node_arrays& nodes,
                          const region_bound_block& reduced, bool freeze);

}  // namespace hf::part
