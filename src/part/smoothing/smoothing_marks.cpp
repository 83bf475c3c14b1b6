// The status marks, the mid-edge reset and the box narrowing the smoothing
// passes share.
#include "part/interpolation/region_node_flags.h"
#include "part/smoothing/smoothing_passes.h"

namespace hf::part {

// A flat direction keeps its single index, so a face stays a face. With step 2, bounds 1..9 become
// 3..7, while 1..3 becomes 3..1: an inverted range that the loops of mark_box then pass over
// without touching a node.
region_bound_block interior_of(const region_bound_block& b, int32_t step) {
    region_bound_block r = b;
    for (std::size_t d = 0; d < 3; ++d) {
        if (b[d] < b[d + 3]) {
            r[d] += step;
            r[d + 3] -= step;
        }
    }
    return r;
}

void mark_box(part_node_arrays& nodes, const region_bound_block& box, int32_t step, int32_t code, mark_scope scope) {
    // A box reaching outside the part is skipped whole, not clipped, so node_position is only
    // given indices inside the arrays.
    if (box[0] < 1 || box[1] < 1 || box[2] < 1 || box[3] > nodes.ni || box[4] > nodes.nj || box[5] > nodes.nk) return;
    for (int32_t k = box[2]; k <= box[5]; k += step) {
        for (int32_t j = box[1]; j <= box[4]; j += step) {
            for (int32_t i = box[0]; i <= box[3]; i += step) {
                int32_t& c = nodes.status[nodes.node_position(i, j, k)];
                const bool reached = scope == mark_scope::all ||
                                     (scope == mark_scope::all_but_fixed && c != node_status::fixed) ||
                                     (scope == mark_scope::movable && is_placed_code(c) && c != node_status::fixed);
                if (reached) c = code;
            }
        }
    }
}

void reset_around_face(const smoothing_settings& set, part_node_arrays& nodes, const region_bound_block& b, int f) {
    // flat_direction gives -1 when nothing is flat, and then there is no face to reset around.
    if (f < 0) return;
    std::array<int32_t, 3> low_shift{1, 1, 1}, high_shift{-1, -1, -1};
    // The signs are swapped in direction f only. For f = 0 on i = 5 with j 1..9, the shifts give i
    // 4..6 and j 2..8.
    low_shift[static_cast<std::size_t>(f)] = -1;
    high_shift[static_cast<std::size_t>(f)] = 1;
    reset_region_node_flags({set.step, set.region_skip_threshold}, nodes.status, nodes.ni, nodes.nj, nodes.nk,
                            node_status::relaxed, b[0], low_shift[0], b[1], low_shift[1], b[2], low_shift[2], b[3],
                            high_shift[0], b[4], high_shift[1], b[5], high_shift[2]);
}

}  // namespace hf::part
