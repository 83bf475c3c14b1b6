// Element output: one 8- or 20-node hexahedron per call, its record appended
// to unit 9 or unit 16, its number noted at its base node.
#include "part/completion/element_output.h"

#include <cstddef>

namespace hf::part {
namespace {

constexpr int32_t linear_corner_count = 8;
constexpr int32_t quadratic_node_count = 20;

// The flag of index direction d (1 i, 2 j, 3 k) on its max or min side.
int32_t index_face_flag(const element_face_words& faces, int32_t d, bool max_side) {
    const int32_t v = d == 1 ? (max_side ? faces.imax : faces.imin)
                      : d == 2 ? (max_side ? faces.jmax : faces.jmin)
                               : (max_side ? faces.kmax : faces.kmin);
    // Reducing any non-zero word to 1 keeps the weighted sum in write_solid_element clean: a 2 on
    // r-max would otherwise set the r-min bit and count as two faces.
    return v != 0 ? 1 : 0;
}

}  // namespace

bool is_super_block_output_format(int32_t format) {
    switch (format) {
        case 2: case 24: case 29: case 38: case 40: case 43:
            return true;
        default:
            return false;
    }
}

std::array<int32_t, 3> element_bounds_end(const region_bound_block& box, int32_t element_order) {
    std::array<int32_t, 3> end{};
    // An element spans element_order steps, so with order 2 a box of 1..5 ends at 3: bases 1 and 3
    // cover nodes 1-3 and 3-5. A flat direction keeps its one index, so a loop over it still runs
    // once.
    for (std::size_t d = 0; d < 3; ++d) end[d] = box[d] == box[d + 3] ? box[d + 3] : box[d + 3] - element_order;
    return end;
}

element_write_result write_solid_element(element_output_context& ctx, element_writer_state& state, int32_t i,
                                         int32_t j, int32_t k, const element_face_words& faces,
                                         int32_t material) {
    run::run_context& rc = ctx.rc;
    const part_node_arrays& n = ctx.nodes;
    const bool quadratic = rc.settings.element_order == 2;
    const int32_t node_count = quadratic ? quadratic_node_count : linear_corner_count;
    const element_corner_offsets& off = state.offsets;

    // Positions of the element's nodes; a node outside the part counts as
    // one without a number. Only the first node_count are set and read (not
    // cleared: this runs once per element).
    std::array<std::size_t, quadratic_node_count> at;
    for (int32_t m = 0; m < node_count; ++m) {
        const auto u = static_cast<std::size_t>(m);
        const int32_t I = i + off.di[u];
        const int32_t J = j + off.dj[u];
        const int32_t K = k + off.dk[u];
        // The range test comes before node_position, so no position is formed from an index
        // outside the part. Both returns in this loop leave before a counter or the element file
        // is touched.
        if (I < 1 || I > n.ni || J < 1 || J > n.nj || K < 1 || K > n.nk) return element_write_result::unnumbered_node;
        at[u] = n.node_position(I, J, K);
        if (at[u] >= n.status.size() || n.status[at[u]] < 1) return element_write_result::unnumbered_node;
    }

    int32_t mat = material;
    if (ctx.material_by_volume_flag == 1 && ctx.services.remap_material_by_volume) {
        element_corner_points corners;
        for (std::size_t m = 0; m < 8; ++m) {
            // Corner coordinates only where the slots hold them.
            if (at[m] < n.x.size()) corners.x[m] = n.x[at[m]];
            if (at[m] < n.y.size()) corners.y[m] = n.y[at[m]];
            if (at[m] < n.z.size()) corners.z[m] = n.z[at[m]];
        }
        ctx.services.remap_material_by_volume(corners, i, j, k, 0, mat);
        // Leaving ahead of the counters means a dropped element uses up no number, and
        // block_start_flag stays set for the next element that is written.
        if (mat == 0) return element_write_result::no_material;
    }

    const element_axes a = axes_of(state.orientation);
    // The faces come in index directions and the record wants local ones, so each flag is looked
    // up through the axes: where r runs along j, r_max reads faces.jmax.
    const int32_t r_max = index_face_flag(faces, a.r, true), r_min = index_face_flag(faces, a.r, false);
    const int32_t s_max = index_face_flag(faces, a.s, true), s_min = index_face_flag(faces, a.s, false);
    const int32_t t_max = index_face_flag(faces, a.t, true), t_min = index_face_flag(faces, a.t, false);
    const int32_t start = state.block_start_flag != 0 ? 1 : 0;
    // For the first element of a box with its t-min and r-max faces flagged this gives 64 + 32 + 1
    // = 97, while face_sum counts the two faces and leaves the start bit out.
    const int32_t flags = 64 * start + 32 * t_min + 16 * t_max + 8 * s_min + 4 * s_max + 2 * r_min + r_max;
    const int32_t face_sum = r_max + r_min + s_max + s_min + t_max + t_min;

    const std::size_t base = n.node_position(i, j, k);
    int status = 0;
    if (!quadratic) {
        // The count is raised before it is noted, so the first element of a run gets 1 and a 0 in
        // scratch_a can stand for a base node without an element.
        rc.counts.brick_count += 1;
        if (base < ctx.scratch_a.size()) ctx.scratch_a[base] = rc.counts.brick_count;
        rc.counts.face_count += face_sum;
        run::element_record record{};
        for (std::size_t m = 0; m < 8; ++m) record[m] = n.status[at[m]];
        record[8] = mat;
        record[9] = flags;
        status = rc.scratch.bricks.append(record);
    } else {
        rc.counts.quadratic_brick_count += 1;
        ctx.counters.quadratic_face_count += face_sum;
        if (base < ctx.scratch_a.size()) ctx.scratch_a[base] = rc.counts.quadratic_brick_count;
        run::quadratic_element_record record{};
        for (std::size_t m = 0; m < 20; ++m) record[m] = n.status[at[m]];
        record[20] = mat;
        record[21] = flags;
        status = rc.scratch.quadratic_bricks.append(record);
    }
    // The flag goes down even when the append failed; the counters raised above are not taken back
    // either.
    state.block_start_flag = 0;
    return status == 0 ? element_write_result::written : element_write_result::write_failed;
}

}  // namespace hf::part
