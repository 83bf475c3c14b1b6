// The shared view of the projection passes: list 8 in full indices, the
// gathering of distinct surfaces and the one-node coordinate conversions.
#include "part/projection/projection_pass.h"

#include <bit>

#include "part/index_space/region_readers.h"
#include "part/interpolation/region_node_flags.h"

namespace hf::part {

// Gives the projection passes their common tools: index lookups, the surface regions of a part,
// coordinate conversion of single nodes or lines, and the projection itself. A caller gathers the
// surfaces that hold its nodes, converts a node to Cartesian coordinates, projects it with
// project_to_gathered_surfaces and converts it back with the same store. The region list is read
// on first use and kept for the life of the pass. All passes on one context share its node arrays
// and its current region, which reading the list overwrites.
geometry::surface_entry entry_of(std::span<const int32_t, surface_description_words> d) {
    geometry::surface_entry e;
    e.type = d[0];
    for (std::size_t k = 0; k < geometry::surface_parameter_words; ++k) e.params[k] = std::bit_cast<float>(d[k + 1]);
    return e;
}

// An element order other than 2 counts as 1, and an accuracy level of 0 or less is replaced by 1.
// Both are fixed for the life of the pass.
projection_pass::projection_pass(const end_of_part_pass_context& ctx)
    : ctx_(ctx),
      nodes_(ctx.nodes),
      attributes_(ctx.rc.ws, ctx.st.space, ctx.st.sizes.attribute_sections),
      order_(ctx.rc.settings.element_order == 2 ? 2 : 1),
      kind_(coordinate_kind_of(ctx.st.copy.part_coordinate_kind)),
      intersection_{geometry::projection_context{ctx.rc.ws, ctx.rc.io, 30, ctx.st.revolved_profiles},
                    ctx.rc.settings.import_options.accuracy_level > 0.0f
                        ? ctx.rc.settings.import_options.accuracy_level
                        : 1.0f,
                    ctx.rc.state.get_state_word(run::state_word::parts_started)} {}

int32_t projection_pass::full_index(int d, int32_t r) const {
    const part_index_space& space = ctx_.st.space;
    const std::size_t dd = static_cast<std::size_t>(d);
    // Valid reduced indices start at 1, so 0 can stand for "no such index"; callers test for it
    // before using the result.
    if (r < 1 || r > space.reduced_index_counts[dd]) return 0;
    const int32_t f = space.reduced_index_maps[dd][static_cast<std::size_t>(r - 1)];
    // Map entries can carry a negative sign; the magnitude is the full index, so -7 gives 7.
    return f < 0 ? -f : f;
}

int32_t projection_pass::reduced_count(int d) const {
    return ctx_.st.space.reduced_index_counts[static_cast<std::size_t>(d)];
}

bool projection_pass::is_reduced(int d, int32_t f) const {
    return is_reduced_index(ctx_.st.space, static_cast<index_direction>(d), f);
}

const std::vector<projection_record>& projection_pass::records() {
    if (records_read_) return records_;
    // Set before the walk, so that an empty list is also read only once. Later changes to the list
    // are not seen by this pass object.
    records_read_ = true;
    part_phase_state& st = ctx_.st;
    const region_list_context lists{ctx_.rc.ws, st.lists, st.space};
    rewind_region_list(st.lists, region_list::surface_projections);
    for (;;) {
        int32_t end = 0;
        if (next_region(lists, region_list::surface_projections, end) != region_list_status::ok || end != 0) break;
        // Converts the region in place, so it must precede the copy of the bounds. The walk does
        // not put current_region back; a caller that still needs its content has to save it before
        // the first call.
        region_to_full_indices(st.space);
        projection_record r;
        std::copy(st.space.current_region.begin(), st.space.current_region.begin() + 6, r.bounds.begin());
        std::copy(st.space.current_region.begin() + 6, st.space.current_region.begin() + 6 + surface_description_words,
                  r.surface.begin());
        records_.push_back(r);
    }
    return records_;
}

int32_t projection_pass::gather_surfaces(const std::array<int32_t, 3>& lo, const std::array<int32_t, 3>& hi,
                                         surface_candidate_table& table) {
    table.clear();
    for (const projection_record& r : records()) {
        bool holds = true;
        // Bounds are inclusive, so an edge on the border shared by two regions is held by both. A
        // region from 1 to 9 holds an edge from 3 to 5. The test expects lo <= hi in each
        // direction.
        for (std::size_t d = 0; d < 3 && holds; ++d) holds = r.bounds[d] <= lo[d] && hi[d] <= r.bounds[d + 3];
        if (!holds) continue;
        (void)add_surface_candidate(table, ctx_.rc.ws, ctx_.rc.io, r.surface);
    }
    return table.count;
}

geometry::point3 projection_pass::curvilinear_to_cartesian(int32_t i, int32_t j, int32_t k,
                                                           std::array<float, 3>& store, int32_t as_status) {
    int32_t& s = status(i, j, k);
    const int32_t kept = s;
    // A nonzero as_status replaces the node's status for the conversion only, and the saved one is
    // put back afterwards. 0 converts under the node's own status, so it cannot be requested as a
    // status.
    if (as_status != 0) s = as_status;
    (void)line_to_cartesian(kind_, nodes_, grid_line{i, j, k, 0, 0, 0, 1}, store);
    s = kept;
    return position(i, j, k);
}

// Undoes curvilinear_to_cartesian for one node and needs the store filled by that call for the
// same node. The status is swapped and restored in the same way.
void projection_pass::curvilinear_from_cartesian(int32_t i, int32_t j, int32_t k, const std::array<float, 3>& store,
                                                 int32_t as_status) {
    int32_t& s = status(i, j, k);
    const int32_t kept = s;
    if (as_status != 0) s = as_status;
    (void)line_from_cartesian(kind_, nodes_, grid_line{i, j, k, 0, 0, 0, 1}, store, ctx_.rc.settings.zero_tolerance);
    s = kept;
}

void projection_pass::line_to_cartesian_store(const grid_line& line, std::vector<float>& store) {
    // Three floats per node of the line, cleared first; a count of 0 or less gives an empty store.
    // In a Cartesian part the zeros stay, as nothing is converted.
    store.assign(3 * static_cast<std::size_t>(line.count > 0 ? line.count : 0), 0.0f);
    if (is_curvilinear()) (void)line_to_cartesian(kind_, nodes_, line, store);
}

void projection_pass::line_from_cartesian_store(const grid_line& line, const std::vector<float>& store) {
    if (is_curvilinear()) (void)line_from_cartesian(kind_, nodes_, line, store, ctx_.rc.settings.zero_tolerance);
}

// Each bound is followed by its own shift, in the order i, j, k for the lower and then the upper
// corner. All are plain integers, so swapped arguments would compile unnoticed.
void projection_pass::reset_mid_edges(int32_t i1, int32_t di1, int32_t j1, int32_t dj1, int32_t k1, int32_t dk1,
                                      int32_t i2, int32_t di2, int32_t j2, int32_t dj2, int32_t k2, int32_t dk2) {
    const node_flag_settings settings{order_, ctx_.st.lists.region_skip_threshold};
    reset_region_node_flags(settings, nodes_.status, nodes_.ni, nodes_.nj, nodes_.nk, 0, i1, di1, j1, dj1, k1, dk1,
                            i2, di2, j2, dj2, k2, dk2);
}

void project_to_gathered_surfaces(projection_pass& pass, geometry::point3& p, const surface_candidate_table& table,
                                  int32_t count, int32_t budget, const geometry::projection_node& node,
                                  int32_t& warnings) {
    std::array<geometry::surface_entry, surface_candidate_capacity> entries{};
    // The count is capped to the array. Two or three surfaces go to their own solvers; one
    // surface, or more than three, goes to the averaged projection, where budget, node and
    // warnings play no part. With 0 surfaces p is unchanged.
    const int32_t n = count < surface_candidate_capacity ? count : surface_candidate_capacity;
    for (int32_t e = 0; e < n; ++e) entries[static_cast<std::size_t>(e)] = entry_of(table.entry(e + 1));
    if (n == 2) {
        int32_t at_edge = 0;
        geometry::project_to_two_surfaces(pass.intersection(), p, entries[0], entries[1], budget,
                                          pass.characteristic_length(), node, warnings, at_edge);
    } else if (n == 3) {
        geometry::project_to_three_surfaces(pass.intersection(), p, entries[0], entries[1], entries[2], budget,
                                            pass.characteristic_length(), node, warnings);
    } else if (n >= 1) {
        (void)geometry::project_to_surfaces_averaged(pass.projection(), p, 1,
                                                     std::span(entries.data(), static_cast<std::size_t>(n)));
    }
}

}  // namespace hf::part
