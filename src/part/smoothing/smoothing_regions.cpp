// The record walk, sample nodes, copies and re-projection shared by the
// smoothing passes.
#include "part/smoothing/smoothing_regions.h"

#include <algorithm>
#include <bit>

#include "part/index_space/region_readers.h"
#include "part/projection/corner_intersection_pass.h"
#include "part/projection/edge_surface_placement.h"
#include "part/smoothing/smoothing_kernel_constants.h"
#include "run/text/number_text.h"
#include "run/utilities/parallel_rows.h"

namespace hf::part {
namespace {

constexpr int bound_columns = 4;

// The sample range of one direction: min .. max - 1 with offset step, or the
// single index min with offset 0.
struct sample_range {
    int32_t first, last, offset;
};
// Samples stand for cells, so the last index is left out: reduced 2..5 gives 2, 3 and 4, the low
// corners of its three cells. The offset is applied only after the change to full indices, and
// moves from that corner to the first node inside the cell.
sample_range sample_range_of(const region_bound_block& r, std::size_t d, int32_t step) {
    if (r[d] == r[d + 3]) return {r[d], r[d], 0};
    return {r[d], r[d + 3] - 1, step};
}

// Calls f with the position of every sample node that lies inside the part.
template <class F>
void for_each_sample(const part_index_space& space, const part_node_arrays& nodes, const region_bound_block& reduced,
                     int32_t step, bool planar, F f) {
    const sample_range ri = sample_range_of(reduced, 0, step);
    const sample_range rj = sample_range_of(reduced, 1, step);
    // A planar part has a single k layer, so k is fixed at 1 and the k index map is not consulted.
    const sample_range rk = planar ? sample_range{1, 1, 0} : sample_range_of(reduced, 2, step);
    const auto full = [&](std::size_t d, int32_t r, int32_t offset) {
        // Zero means "no such node" and is dropped by the range test in the loop. An unmapped
        // entry has to return 0 before the offset is added, since 0 + 1 would pass for node 1. A
        // mapped entry of 11 with step 2 gives 13.
        if (r < 1 || r > max_indices_per_direction) return 0;
        const int32_t m = space.reduced_index_maps[d][static_cast<std::size_t>(r - 1)];
        return m == 0 ? 0 : m + offset;
    };
    for (int32_t kr = rk.first; kr <= rk.last; ++kr) {
        for (int32_t jr = rj.first; jr <= rj.last; ++jr) {
            for (int32_t ir = ri.first; ir <= ri.last; ++ir) {
                const int32_t i = full(0, ir, ri.offset), j = full(1, jr, rj.offset);
                const int32_t k = planar ? 1 : full(2, kr, rk.offset);
                if (i < 1 || j < 1 || k < 1 || i > nodes.ni || j > nodes.nj || k > nodes.nk) continue;
                f(nodes.node_position(i, j, k));
            }
        }
    }
}

}  // namespace

coordinate_copy scratch_copy_of(const end_of_part_pass_context& ctx) {
    return {real_words(ctx.scratch_a), real_words(ctx.scratch_b), real_words(ctx.scratch_c)};
}

coordinate_copy node_copy_of(const part_node_arrays& nodes) { return {nodes.x, nodes.y, nodes.z}; }

smoothing_settings smoothing_settings_of(const end_of_part_pass_context& ctx) {
    smoothing_settings s;
    // Every element order other than 2 is treated as linear, with step 1.
    s.step = ctx.rc.settings.element_order == 2 ? 2 : 1;
    s.frame = coordinate_frame{coordinate_kind_of(ctx.st.copy.part_coordinate_kind), ctx.rc.constants.degrees_to_radians};
    s.region_skip_threshold = ctx.st.lists.region_skip_threshold;
    return s;
}

void for_each_relaxation_record(const end_of_part_pass_context& ctx,
                                const std::function<void(const relaxation_record&)>& visit) {
    for_each_relaxation_record(region_list_context{ctx.rc.ws, ctx.st.lists, ctx.st.space}, false, visit);
}

void for_each_relaxation_record(region_list_context lists, bool planar,
                                const std::function<void(const relaxation_record&)>& visit) {
    rewind_region_list(lists.lists, region_list::relaxation);
    for (;;) {
        int32_t end_flag = 0;
        // A status other than ok ends the walk just as the end flag does, and nothing is reported
        // to the caller.
        if (next_region(lists, region_list::relaxation, end_flag) != region_list_status::ok || end_flag == 1) return;
        // This is a reference to the shared current_region, which region_to_full_indices converts
        // in place further down. The reduced bounds and the other fields must therefore be copied
        // out before that call, and the full bounds after it.
        const auto& r = lists.space.current_region;
        relaxation_record rec;
        std::copy_n(r.begin(), region_bound_count, rec.reduced.begin());
        rec.kind = static_cast<relaxation_kind>(r[6]);
        rec.iterations = r[7];
        // Tolerance and weight are kept as float bit patterns in integer words, so the bits are
        // reinterpreted; a numeric conversion would give a different value.
        rec.tolerance = std::bit_cast<float>(r[8]);
        rec.weight = std::bit_cast<float>(r[9]);
        region_to_full_indices(lists.space);
        std::copy_n(lists.space.current_region.begin(), region_bound_count, rec.full.begin());
        if (planar) rec.reduced[2] = rec.reduced[5] = rec.full[2] = rec.full[5] = 1;
        // The visit may walk list 10 itself; keep the cursor across it.
        const int32_t cursor = lists.lists.cursor(region_list::relaxation);
        // rec holds copies of everything it needs, so the visit may overwrite current_region
        // without harming the record it is working on.
        visit(rec);
        lists.lists.cursor(region_list::relaxation) = cursor;
    }
}

// The answer starts as true, so a region with no sample inside the part counts as filled. One
// sample with any other code, -5 included, makes it false.
bool all_samples_filled(const part_index_space& space, const part_node_arrays& nodes,
                        const region_bound_block& reduced, int32_t step, bool planar) {
    bool filled = true;
    for_each_sample(space, nodes, reduced, step, planar, [&](std::size_t n) {
        const int32_t c = nodes.status[n];
        if (c != node_status::face_corner_projected && c != node_status::relaxed) filled = false;
    });
    return filled;
}

void mark_samples(const part_index_space& space, part_node_arrays& nodes, const region_bound_block& reduced,
                  int32_t step, int32_t code, bool planar) {
    // Because fixed samples keep their -5 here, a region that has one never passes
    // all_samples_filled afterwards.
    for_each_sample(space, nodes, reduced, step, planar, [&](std::size_t n) {
        if (nodes.status[n] != node_status::fixed) nodes.status[n] = code;
    });
}

// The first flat direction wins, so an edge flat in both i and j gives 0. The result names a
// face's direction only when region_dimension is 2.
int flat_direction(const region_bound_block& b) {
    for (int d = 0; d < 3; ++d) {
        if (b[static_cast<std::size_t>(d)] == b[static_cast<std::size_t>(d) + 3]) return d;
    }
    return -1;
}

int region_dimension(const region_bound_block& b) {
    int n = 0;
    // Only a lower bound below the upper one counts as extent. Inverted bounds such as 5..3 add
    // nothing here, yet flat_direction does not take them as flat either.
    for (std::size_t d = 0; d < 3; ++d) n += b[d] < b[d + 3] ? 1 : 0;
    return n;
}

std::string bounds_text(const region_bound_block& b) {
    std::string text;
    for (const int32_t v : b) text += run::format_integer(v, bound_columns) + " ";
    return text;
}

std::string bounds_text_2d(const region_bound_block& b) {
    std::string text;
    // Words 2 and 5, the k bounds, are left out.
    for (const std::size_t w : {0, 1, 3, 4}) text += run::format_integer(b[w], bound_columns) + " ";
    return text;
}

// The box must lie inside the part, as the indices are used without a test. With step 2 the nodes
// between the visited ones are not copied and keep whatever the destination held.
void copy_box(const coordinate_copy& from, const coordinate_copy& to, const part_node_arrays& nodes,
              const region_bound_block& box, int32_t step) {
    for (int32_t k = box[2]; k <= box[5]; k += step) {
        for (int32_t j = box[1]; j <= box[4]; j += step) {
            for (int32_t i = box[0]; i <= box[3]; i += step) {
                const std::size_t n = nodes.node_position(i, j, k);
                to.x.set(n, from.x[n]);
                to.y.set(n, from.y[n]);
                to.z.set(n, from.z[n]);
            }
        }
    }
}

void reproject_face(const end_of_part_pass_context& ctx, const region_bound_block& reduced,
                    const region_bound_block& full, int32_t flag, const coordinate_copy& destination) {
    // The projection routines work on the coordinates of the context they are given. Swapping
    // those in a local copy sends their results to the destination, while the caller's context
    // keeps its own coordinates; all other members, the status array among them, stay as in ctx.
    end_of_part_pass_context on_destination = ctx;
    on_destination.nodes.x = destination.x;
    on_destination.nodes.y = destination.y;
    on_destination.nodes.z = destination.z;
    {
        // The inner scope ends the pass object before the edge projections start. Without surface
        // records the two surface steps are skipped, but the edge projections still run.
        projection_pass pass(on_destination);
        if (!pass.records().empty()) {
            project_grid_to_surfaces(pass, reduced);
            project_face_line_nodes(pass, reduced);
        }
    }
    int32_t work_word = 0;
    project_edge_regions(on_destination, full, flag, work_word);
}

void for_each_interior_plane_chunk(const region_bound_block& b, int32_t step, int32_t threads,
                                   const std::function<void(int32_t first, int32_t last)>& body) {
    // Both end planes are excluded. Bounds 1..9 with step 2 give (8 - 4) / 2 + 1 = 3 planes, at k
    // = 3, 5 and 7. The test on the extent keeps a flat k range from giving a negative count: with
    // step 1 the formula alone would yield -1.
    const int32_t planes = b[5] - b[2] >= 2 * step ? (b[5] - b[2] - 2 * step) / step + 1 : 0;
    // The body receives plane numbers, not k indices: plane p lies at k = b[2] + (p + 1) * step.
    run::for_each_row_chunk(threads, planes, min_planes_per_chunk, body);
}

}  // namespace hf::part
