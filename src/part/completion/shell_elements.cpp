// Shell elements of flat element boxes: one shell per face cell of a box
// flat in one index direction, written to unit 8 (four-node) or unit 14
// (eight-node), numbered negatively into the scratch array of the flat
// direction.
#include "part/completion/shell_elements.h"

#include <bit>
#include <cstddef>

namespace hf::part {
namespace {

// Each cell face on the box boundary adds one of these two words to the shell's face flag sum, and
// interior faces add 0.
constexpr int32_t normal_face_word = 2;    // the faces normal to the flat direction
constexpr int32_t boundary_face_word = 1;  // the box's other boundary faces
constexpr int32_t shell_vhg_kind = 2;

// Only the first count entries are filled, so entries 4 to 7 stay 0 for a four-node shell and must
// not be read as positions.
struct cell_nodes {
    std::array<std::size_t, 8> at{};  // positions of corners 1-4, then mid-sides 5-8
    int32_t count = 4;
};

// Positions of the cell's nodes; false when one lies outside the part or
// has no number.
bool locate_cell_nodes(const part_node_arrays& n, const element_corner_offsets& off, int32_t i, int32_t j,
                       int32_t k, cell_nodes& cell) {
    // The offsets are added to the cell's base indices, which count from 1. The scan stops at the
    // first unusable node, so after a false return the positions are only partly filled.
    for (int32_t m = 0; m < cell.count; ++m) {
        const auto u = static_cast<std::size_t>(m);
        const int32_t I = i + off.di[u];
        const int32_t J = j + off.dj[u];
        const int32_t K = k + off.dk[u];
        if (I < 1 || I > n.ni || J < 1 || J > n.nj || K < 1 || K > n.nk) return false;
        cell.at[u] = n.node_position(I, J, K);
        // The size test comes first because the status is read at that position. A status of 1 or
        // more is the node number that later goes into the shell record, so 0 and negative codes
        // reject the cell.
        if (cell.at[u] >= n.status.size() || n.status[cell.at[u]] < 1) return false;
    }
    return true;
}

// A position beyond the end of a coordinate array reads as 0 instead of running past it.
float coordinate(const real_words& w, std::size_t at) { return at < w.size() ? w[at] : 0.0f; }

// The points follow the order of the given positions, so after a corner swap this must run again
// to keep points and node numbers in step.
void gather_corners(const part_node_arrays& n, const std::array<std::size_t, 4>& at, element_corner_points& c) {
    for (std::size_t m = 0; m < 4; ++m) {
        c.x[m] = coordinate(n.x, at[m]);
        c.y[m] = coordinate(n.y, at[m]);
        c.z[m] = coordinate(n.z, at[m]);
    }
}

// The span views the context's own array, so numbers written through it remain there for the
// closing epb call. Any direction other than 1 or 2 selects array C.
std::span<int32_t> flat_array(element_output_context& ctx, int32_t flat) {
    if (flat == 1) return ctx.scratch_a;
    if (flat == 2) return ctx.scratch_b;
    return ctx.scratch_c;
}

}  // namespace

// The order of the tests decides for a box flat in more than one direction: i 1-5, j 1-1, k 1-1
// gives 3, not 2.
int32_t flat_direction_of(const region_bound_block& box) {
    if (box[2] == box[5]) return 3;
    if (box[1] == box[4]) return 2;
    if (box[0] == box[3]) return 1;
    return 0;
}

bool write_flat_box_shells(element_output_context& ctx, element_writer_state& state,
                           const shell_box_request& request, int32_t& boundary_face_total) {
    const int32_t flat = flat_direction_of(request.box);
    if (flat == 0) return true;
    run::run_context& rc = ctx.rc;
    const element_writer_services& sv = ctx.services;
    const part_node_arrays& n = ctx.nodes;
    const region_bound_block& box = request.box;
    const element_properties& props = request.properties;
    const transition_face_flags& tr = request.transitions;  // imin, jmin, kmin, imax, jmax, kmax
    // Any setting other than 2 is treated as linear. The order is also the index step of the cell
    // loops, so quadratic cells start at every second index.
    const int32_t order = rc.settings.element_order == 2 ? 2 : 1;
    const bool quadratic = order == 2;
    const std::span<int32_t> numbers = flat_array(ctx, flat);

    // Indexed by direction, i, j, k. A k-flat box gets 1, 1, 2, so its kmin and kmax faces carry 2
    // and its side faces 1.
    std::array<int32_t, 3> direction_word{boundary_face_word, boundary_face_word, boundary_face_word};
    direction_word[static_cast<std::size_t>(flat - 1)] = normal_face_word;

    bool ok = true;
    // The super-block pass wrote the linear shells of a part it cut; a part
    // it never saw (a plate or disk) writes them here under every format.
    if (quadratic || !request.super_blocks_numbered) {
        // The orientation is looked up once for the whole box and is used only when the search
        // succeeds.
        normal_orientation orientation;
        const bool has_normal = find_normal_orientation(ctx.lists, box, orientation);
        // This call comes before the loops because it receives the shell count as it stands before
        // this box adds to it.
        if (!quadratic && sv.write_vhg_records) sv.write_vhg_records(box, order, rc.counts.shell_count, shell_vhg_kind);
        // Surface number 0 means no ssf surface, and the shells then keep the box's uniform
        // thickness.
        const int32_t surface = sv.find_ssf_surface_number ? sv.find_ssf_surface_number(box) : 0;
        const std::array<int32_t, 3> end = element_bounds_end(box, order);

        for (int32_t k = box[2]; k <= end[2] && ok; k += order) {
            int32_t kmin = 0, kmax = 0;
            // A layer can be first and last at once, in which case both flags are set. A
            // transition flag of 1 on either face skips the whole layer, so none of its cells is
            // written or numbered.
            if (k == box[2]) {
                if (tr[2] == 1) continue;
                kmin = direction_word[2];
            }
            if (k >= end[2]) {
                if (tr[5] == 1) continue;
                kmax = direction_word[2];
            }
            for (int32_t j = box[1]; j <= end[1] && ok; j += order) {
                int32_t jmin = 0, jmax = 0;
                if (j == box[1]) {
                    if (tr[1] == 1) continue;
                    jmin = direction_word[1];
                }
                if (j >= end[1]) {
                    if (tr[4] == 1) continue;
                    jmax = direction_word[1];
                }
                for (int32_t i = box[0]; i <= end[0] && ok; i += order) {
                    int32_t imin = 0, imax = 0;
                    if (i == box[0]) {
                        if (tr[0] == 1) continue;
                        imin = direction_word[0];
                    }
                    if (i >= end[0]) {
                        if (tr[3] == 1) continue;
                        imax = direction_word[0];
                    }
                    // The offsets belong to the box's orientation and must be set in the state
                    // before this call. The corner indices are stored in unreversed order, and
                    // before the checks that may still skip the cell.
                    const element_corner_offsets& off = state.offsets;
                    for (std::size_t c = 0; c < 4; ++c) {
                        state.shell_corner_indices[c] = {i + off.di[c], j + off.dj[c], k + off.dk[c]};
                    }
                    // The mid-side nodes of an eight-node shell are checked
                    // as well: a record must never name an unnumbered node.
                    cell_nodes cell;
                    cell.count = quadratic ? 8 : 4;
                    // Skipping happens before any counter is raised, so the shell numbers stay
                    // consecutive and the block start flag waits for the next cell that is
                    // written.
                    if (!locate_cell_nodes(n, off, i, j, k, cell)) continue;

                    std::array<std::size_t, 4> corner_at{cell.at[0], cell.at[1], cell.at[2], cell.at[3]};
                    element_corner_points corners;
                    gather_corners(n, corner_at, corners);
                    int32_t material = props.material;
                    // The service sees the corners before any reversal and may replace the
                    // material. A result of 0 drops the cell.
                    if (ctx.material_by_volume_flag == 1 && sv.remap_material_by_volume) {
                        sv.remap_material_by_volume(corners, i, j, k, flat, material);
                        if (material == 0) continue;
                    }
                    // With a start flag of 1, the first cell of a k-flat box of one layer, at the
                    // low i and j edges but not the high ones, gets 1 + 1 + 1 + 2 + 2 = 7.
                    const int32_t flag_sum = state.block_start_flag + imin + imax + jmin + jmax + kmin + kmax;

                    bool reversed = false;
                    if (has_normal && sv.orient_face_by_point) reversed = sv.orient_face_by_point(corners, orientation);
                    if (reversed) {
                        // Exchanging corners 2 and 4 turns the order 1-2-3-4 into 1-4-3-2, which
                        // flips the normal while corner 1 stays in place.
                        std::swap(corner_at[1], corner_at[3]);
                        gather_corners(n, corner_at, corners);
                    }

                    std::array<float, 4> thickness{props.thickness, props.thickness, props.thickness,
                                                   props.thickness};
                    // This must follow the reversal: the normals come from the final corner order,
                    // and thickness c has to belong to the node stored as corner c.
                    if (surface != 0 && sv.edge_vectors_of_element && sv.intersect_line_with_paired_surfaces) {
                        std::array<std::array<float, 3>, 4> normals{};
                        sv.edge_vectors_of_element(corners, normals);
                        for (std::size_t c = 0; c < 4; ++c) {
                            const std::array<float, 3> point{corners.x[c], corners.y[c], corners.z[c]};
                            thickness[c] = sv.intersect_line_with_paired_surfaces(point, normals[c], surface,
                                                                                  request.mean_element_size);
                        }
                    }

                    // The number is filed under the cell's base indices, whatever the corner
                    // offsets or the reversal.
                    const std::size_t lower = n.node_position(i, j, k);
                    int status = 0;
                    if (!quadratic) {
                        // The count is raised first and then used as the number: with 40 shells
                        // before, this cell is filed as -41.
                        rc.counts.shell_count += 1;
                        rc.counts.shell_record_count += 1;
                        if (lower < numbers.size()) numbers[lower] = -rc.counts.shell_count;
                        run::shell_record record{};
                        for (std::size_t c = 0; c < 4; ++c) {
                            record[c] = n.status[corner_at[c]];
                            // The record is made of integer words, so the thickness is stored as
                            // the bit pattern of its float and must be read back the same way, not
                            // converted.
                            record[6 + c] = std::bit_cast<int32_t>(thickness[c]);
                        }
                        record[4] = material;
                        record[5] = props.third;
                        record[10] = flag_sum;
                        status = rc.scratch.shells.append(record);
                    } else {
                        rc.counts.quadratic_shell_count += 1;
                        ctx.counters.quadratic_face_count += 1;
                        run::quadratic_shell_fields fields;
                        for (std::size_t c = 0; c < 4; ++c) fields.nodes[c] = n.status[corner_at[c]];
                        // Mid-sides follow the corners: 1-2, 2-3, 3-4, 4-1, or
                        // 1-4, 4-3, 3-2, 2-1 for the reversed corner order.
                        for (std::size_t c = 0; c < 4; ++c) {
                            // In the reversed case c = 0 takes entry 7, the node between corners 4
                            // and 1, which now lies on the first side.
                            fields.nodes[4 + c] = n.status[cell.at[reversed ? 7 - c : 4 + c]];
                        }
                        fields.material = material;
                        fields.second = flag_sum;
                        fields.reals4 = thickness;
                        status = rc.scratch.quadratic_shells.append(fields);
                        if (lower < numbers.size()) numbers[lower] = -rc.counts.quadratic_shell_count;
                    }
                    // The loop conditions test ok, so a failed append ends all three loops after
                    // this cell.
                    if (status != 0) ok = false;
                    // Only the first shell written for the box carries the start flag.
                    state.block_start_flag = 0;
                }
            }
        }
    }
    // After a failed write none of the closing calls is made and the boundary face total stays
    // unchanged.
    if (!ok) return false;

    // These calls also run for a linear box whose shells were skipped above because the
    // super-block pass had written them.
    if (!quadratic) {
        if (sv.write_epb_records) sv.write_epb_records(numbers, box, props.material, flat);
        if (sv.write_face_load_records) sv.write_face_load_records(box, request.transitions);
    }
    // The count is added to the caller's total, which therefore accumulates over successive boxes.
    if (!request.super_blocks_numbered && sv.collect_boundary_face_nodes) {
        boundary_face_total += sv.collect_boundary_face_nodes(box);
    }
    return true;
}

}  // namespace hf::part
