// Surfaces made of mesh faces: the room estimate before the end of a part
// and the build of the point-table surfaces as its last pass.
#include "part/projection/mesh_face_surfaces.h"

#include <array>
#include <vector>

#include "geometry/surfaces/surface_records.h"
#include "part/index_space/region_readers.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/node_arrays/coordinate_systems.h"

namespace hf::part {
namespace {

// The records' words after the cell list area.
constexpr std::array<int32_t, 3> grid_record_tail{0, 0, 0};

// Walks list 25 and calls visit(full box, surface) for each live record.
template <class Visit>
void for_each_live_face(run::work_space& ws, part_phase_state& st, Visit visit) {
    const region_list_context lists{ws, st.lists, st.space};
    const attribute_reader attributes(ws, st.space, st.sizes.attribute_sections);
    // The walk reads each record into the shared current_region, so the caller's content is saved
    // here and put back after the loop.
    const auto kept = st.space.current_region;
    rewind_region_list(st.lists, region_list::face_surfaces);
    for (;;) {
        int32_t end = 0;
        // A status other than ok ends the walk just as the end mark does.
        if (next_region(lists, region_list::face_surfaces, end) != region_list_status::ok || end != 0) break;
        const auto& r = st.space.current_region;
        // Liveness is tested on reduced indices, so this must come before region_to_full_indices
        // converts the same buffer. Since r is a reference, it shows the full indices afterwards.
        if (attributes.region_is_live(r[0], r[1], r[2], r[3], r[4], r[5]) != 1) continue;
        region_to_full_indices(st.space);
        const region_bound_block full{r[0], r[1], r[2], r[3], r[4], r[5]};
        const int32_t surface = r[6];
        // Lets the visitor use the shared region for its own reads; the record is back in place
        // before the next one is fetched.
        const auto held = st.space.current_region;
        visit(full, surface);
        st.space.current_region = held;
    }
    st.space.current_region = kept;
}

// Ensures 1 <= lower <= upper <= node count in each direction before node positions are computed
// from the box. Equal bounds pass, as the fixed direction of a face needs them.
bool is_usable_box(const region_bound_block& b, const part_node_arrays& nodes) {
    const std::array<int32_t, 3> n{nodes.ni, nodes.nj, nodes.nk};
    for (std::size_t d = 0; d < 3; ++d) {
        if (b[d] < 1 || b[d + 3] < b[d] || b[d + 3] > n[d]) return false;
    }
    return true;
}

}  // namespace

// Bounds i 3 to 3, j 1 to 5, k 2 to 4 give n1 = 5, n2 = 3 and fixed = 0, which is 15 points. A box
// with neither i nor j fixed is treated as a k-face.
face_surface_grid face_surface_grid_of(const region_bound_block& b) {
    const int32_t ni = b[3] - b[0] + 1, nj = b[4] - b[1] + 1, nk = b[5] - b[2] + 1;
    if (b[0] == b[3]) return {nj, nk, 0};
    if (b[1] == b[4]) return {ni, nk, 1};
    return {ni, nj, 2};
}

int32_t estimate_face_surface_storage(run::work_space& ws, part_phase_state& st) {
    int64_t words = 0;
    for_each_live_face(ws, st, [&words](const region_bound_block& full, int32_t) {
        // A face of 5 by 3 nodes adds 10 * 15 + 31 = 181 words.
        words += 10 * face_surface_grid_of(full).points() + 31;
    });
    // The sum is kept in 64 bits and capped here, so very large faces cannot wrap the 32-bit
    // result.
    return words > INT32_MAX ? INT32_MAX : static_cast<int32_t>(words);
}

void build_face_surfaces(const end_of_part_pass_context& ctx, const geometry::bucket_cell_sizer& sizer) {
    run::run_context& rc = ctx.rc;
    const part_node_arrays& nodes = ctx.nodes;
    const int32_t kind = ctx.st.copy.part_coordinate_kind;
    for_each_live_face(rc.ws, ctx.st, [&](const region_bound_block& full, int32_t s) {
        if (!is_usable_box(full, nodes)) return;
        const face_surface_grid g = face_surface_grid_of(full);
        geometry::surface_grid_points grid;
        grid.resize(g.n1, g.n2);
        for (int32_t r = 1; r <= g.n2; ++r) {
            for (int32_t c = 1; c <= g.n1; ++c) {
                // Columns follow the lower of the two running directions and rows the higher one:
                // on a j-face c moves i and r moves k.
                std::array<int32_t, 3> ijk{full[0], full[1], full[2]};
                if (g.fixed == 0) ijk[1] += c - 1, ijk[2] += r - 1;
                if (g.fixed == 1) ijk[0] += c - 1, ijk[2] += r - 1;
                if (g.fixed == 2) ijk[0] += c - 1, ijk[1] += r - 1;
                const std::size_t at = nodes.node_position(ijk[0], ijk[1], ijk[2]);
                float x = nodes.x[at], y = nodes.y[at], z = nodes.z[at];
                if (kind == 2) cylindrical_to_cartesian(x, y);
                if (kind == 3) spherical_to_cartesian(x, y, z);
                // Points are stored row by row with c running fastest: for n1 = 5, row 2 and
                // column 3 land at 5 + 2 = 7.
                const std::size_t k = static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(g.n1) +
                                      static_cast<std::size_t>(c - 1);
                grid.x[k] = x, grid.y[k] = y, grid.z[k] = z;
            }
        }
        geometry::surface_header_view header;
        geometry::surface_parameter_view parameters;
        // Tested before the append, so that a number without a header adds no grid record to the
        // work space.
        if (s < 1 || !geometry::surface_header_of(rc.ws, s, header)) return;
        geometry::bucketed_grid_request request;
        request.grid = &grid;
        request.word12 = geometry::grid_word12::cell_count;
        request.tail = grid_record_tail;
        int32_t position = -1;
        if (geometry::append_bucketed_grid(rc.ws, rc.counts.max_surface_grid_points, sizer, request, position) !=
            geometry::grid_build_status::done) {
            return;
        }
        // The append may have moved the tables.
        if (!geometry::surface_parameters_of(rc.ws, s, parameters) || !geometry::surface_header_of(rc.ws, s, header)) {
            return;
        }
        // The projection must not keep evaluation data of the definition replaced.
        if (ctx.st.projection_cache_surface != nullptr && *ctx.st.projection_cache_surface == s) {
            *ctx.st.projection_cache_surface = 0;
        }
        // The old definition is overwritten only after every step that can fail, so each early
        // return above leaves the surface's parameters and header as they were.
        for (int w = 1; w <= geometry::surface_parameter_words; ++w) parameters.set_real(w, 0.0f);
        parameters.set_real(4, static_cast<float>(s));
        header.words[0] = static_cast<int32_t>(geometry::surface_type::mesh);
        header.words[1] = 0;
        // Ties the header to the grid record just appended; position is set only by a successful
        // append.
        header.words[2] = position;
        header.words[3] = 0;
        header.words[4] = 0;
    });
}

void apply_sd_regions(const end_of_part_pass_context& ctx) { build_face_surfaces(ctx, ctx.st.face_surface_cell_sizer); }

}  // namespace hf::part
