// Generation of one copy of a block or cylinder part.
#include "part/completion/block_copy.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <bit>
#include <cmath>

#include "part/completion/end_of_part.h"
#include "part/projection/mesh_face_surfaces.h"
#include "part/node_arrays/part_node_arrays.h"
#include "run/utilities/word_arrays.h"

namespace hf::part {
namespace {

// Leaves room for `more` words beyond the slot's length: the length is raised,
// the work space grown and the length set back, so the capacity stays.
bool reserve_room(run::work_space& ws, run::ws_slot slot, int64_t more) {
    const int64_t length = ws.get_ws_array_length(slot);
    return ws.set_ws_array_length(slot, length + more) && ws.grow_ws_arrays() &&
           ws.set_ws_array_length(slot, length);
}

// Never shortens: an array that is already long enough keeps its length, and only a shorter one is
// resized.
bool at_least(run::work_space& ws, run::ws_slot slot, int64_t length) {
    return ws.get_ws_array_length(slot) >= length || ws.resize_ws_array(slot, length);
}

int32_t rounded_count(int32_t word) {
    const float x = std::bit_cast<float>(word);
    if (!std::isfinite(x) || x < 0.0f || x > 1.0e6f) return 0;
    return static_cast<int32_t>(x + 0.5f);
}

}  // namespace

bool is_grid_output_format(int32_t format) {
    for (int32_t code : {24, 38, 29, 35, 40, 43, 2}) {
        if (format == code) return true;
    }
    return false;
}

// With index maps (1, 5), (1, 3) and (1, 4) each direction has 2 * 2 = 4 edges: (5 - 1 + 2) * 4 +
// (3 - 1 + 2) * 4 + (4 - 1 + 2) * 4 = 60, so the result is 240. The sum is kept in 64 bits and
// capped on return.
int32_t count_edge_node_words(const part_index_space& space) {
    int64_t sum = 0;
    for (std::size_t d = 0; d < 3; ++d) {
        // A direction with no reduced indices counts as 1, so that it does not wipe out the edges
        // of the other two.
        const int64_t others = int64_t{std::max(space.reduced_index_counts[(d + 1) % 3], 1)} *
                               std::max(space.reduced_index_counts[(d + 2) % 3], 1);
        const index_map& map = space.reduced_index_maps[d];
        for (int32_t m = 2; m <= space.reduced_index_counts[d]; ++m) {
            const int32_t a = map[static_cast<std::size_t>(m - 2)];
            const int32_t b = map[static_cast<std::size_t>(m - 1)];
            // A 0 on either side breaks the edge: the map 1, 0, 5 adds nothing. Signs are dropped,
            // as only the size of an entry is the full index.
            if (a != 0 && b != 0) sum += (int64_t{std::abs(b)} - std::abs(a) + 2) * others;
        }
    }
    return static_cast<int32_t>(std::min<int64_t>(4 * sum, INT32_MAX));
}

// For a part of 3 by 5 by 9 nodes the start value is 5 * (24 * 9 - 12) = 1020. An interface face
// of 6 by 10 nodes needs 6 * (24 * 10 - 12) = 1368 and raises the result to that; the largest need
// counts, not the sum.
int32_t size_interface_work(const run::work_space& ws, int32_t interface_count, int32_t ni, int32_t nj,
                            int32_t nk) {
    std::array<int64_t, 3> n{ni, nj, nk};
    std::sort(n.begin(), n.end());
    int64_t v = n[1] * (24 * n[2] - 12);
    const std::span<const int32_t> records = ws.array(run::ws_slot::block_interfaces);
    for (int32_t l = 0; l < interface_count; ++l) {
        const std::size_t at = static_cast<std::size_t>(l) * block_interface_record_words;
        // The highest word read is at + 14. Once a record does not reach that far, no later one
        // does either, so the walk ends.
        if (at + 15 > records.size()) break;
        const int64_t a = rounded_count(records[at + 13]);
        const int64_t b = rounded_count(records[at + 14]);
        v = std::max(v, std::min(a, b) * (24 * std::max(a, b) - 12));
    }
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, INT32_MAX));
}

std::span<int32_t> copy_scratch_words(part_phase_state& st) {
    if (st.window_data.is_set()) return st.window_data.words(2);
    return st.copy_scratch;
}

bool reserve_copy_scratch(part_phase_state& st, int64_t words) {
    if (!st.window_data.is_set()) {
        // Grows only, so a later copy with a smaller need reuses the vector. A resize may move it,
        // so spans from copy_scratch_words must be taken again afterwards.
        if (static_cast<int64_t>(st.copy_scratch.size()) < words) st.copy_scratch.resize(static_cast<std::size_t>(words));
        return true;
    }
    // The alignment to an even work-space word may cost the first word.
    const int64_t need = words + 1;
    if (st.window_data.length(2) >= need) return true;
    return st.window_data.recreate(2, need);
}

void release_copy_scratch(part_phase_state& st) {
    if (st.window_data.is_set()) (void)st.window_data.recreate(2, 0);
    st.copy_scratch.clear();
    st.copy_scratch.shrink_to_fit();
}

void reserve_block_copy_room(run::run_context& rc, const part_phase_state& st) {
    using run::ws_slot;
    run::work_space& ws = rc.ws;
    const part_size_words& s = st.sizes;
    const auto& n = s.full_index_counts;
    // The same figure, doubled for the same formats, that generate_block_copy claims for the
    // boundary-face nodes; the two must stay in step or the room kept here will not fit the claim.
    int64_t e = count_edge_node_words(st.space);
    if (is_grid_output_format(rc.state.get_state_word(run::state_word::output_format))) e *= 2;
    const int64_t nodes = int64_t{std::max(rc.counts.node_count, 0)} + s.part_node_count;
    // Each history record is a few words; the spare words cover the commands of
    // a part as typed.
    constexpr int64_t history_spare_words = 2000;
    struct room_row {
        ws_slot slot;
        int64_t length;  // the length the capacity should hold
    };
    const room_row rows[] = {
        {ws_slot::boundary_face_nodes, ws.get_ws_array_length(ws_slot::boundary_face_nodes) + e},
        {ws_slot::surface_store, size_interface_work(ws, 0, n[0], n[1], n[2])},
        {ws_slot::node_display_bits, (nodes - 1) / 32 + 1},
        {ws_slot::part_history, ws.get_ws_array_length(ws_slot::part_history) + history_spare_words},
    };
    // The most the growth can take: a doubling slot may add its capacity.
    int64_t most = run::ws_claim_step_words;
    for (const room_row& row : rows) {
        const int64_t capacity = ws.get_ws_array_capacity(row.slot);
        // A capacity of 1000 and a wanted length of 1500 add 500 + 1000 + 2000 = 3500 words. Slots
        // without capacity are left out here and in the loop below.
        if (capacity > 0 && row.length > capacity) most += row.length - capacity + capacity + history_spare_words;
    }
    // An unchanged total means that no row has to grow. Both exits come before any length is
    // touched.
    if (most == run::ws_claim_step_words || !ws.has_room_for(most)) return;
    std::array<int64_t, std::size(rows)> lengths{};
    bool ok = true;
    for (std::size_t k = 0; k < std::size(rows); ++k) {
        lengths[k] = ws.get_ws_array_length(rows[k].slot);
        if (ws.get_ws_array_capacity(rows[k].slot) > 0 && rows[k].length > ws.get_ws_array_capacity(rows[k].slot)) {
            ok = ok && ws.set_ws_array_length(rows[k].slot, rows[k].length);
        }
    }
    ok = ok && ws.grow_ws_arrays();
    // Runs even after a refusal. Every old length was saved in the loop above, including those of
    // rows that were not raised, so this restores them all.
    for (std::size_t k = 0; k < std::size(rows); ++k) (void)ws.set_ws_array_length(rows[k].slot, lengths[k]);
    (void)ok;  // the room was checked: a refusal leaves the lengths as they were
}

// Lengths are first raised to what the passes will need, the work space is grown once for all of
// them, and most are then set back so that only capacity remains. After a first refusal the `ok
// &&` chain skips the remaining claims, and the function returns before any pass runs.
bool generate_block_copy(run::run_context& rc, part_phase_state& st, const part_definition_counts& defined,
                         int32_t copy, int32_t& nb) {
    run::work_space& ws = rc.ws;
    const part_size_words& s = st.sizes;
    const int64_t ni = s.full_index_counts[0], nj = s.full_index_counts[1], nk = s.full_index_counts[2];
    const int64_t p = s.part_node_count;
    const int32_t format = rc.state.get_state_word(run::state_word::output_format);

    int64_t e = count_edge_node_words(st.space);
    if (is_grid_output_format(format)) e *= 2;
    const int64_t length102 = ws.get_ws_array_length(run::ws_slot::boundary_face_nodes);
    const int64_t length116 = ws.get_ws_array_length(run::ws_slot::point_masses);
    const int64_t length117 = ws.get_ws_array_length(run::ws_slot::new_point_masses);
    bool ok = ws.set_ws_array_length(run::ws_slot::boundary_face_nodes, length102 + e);
    int32_t pm = 0, npm = 0;
    count_point_mass_entries(ws, st, pm, npm);
    if (pm > 0) ok = ok && ws.set_ws_array_length(run::ws_slot::point_masses, 8 * int64_t{pm});
    if (npm > 0) ok = ok && ws.set_ws_array_length(run::ws_slot::new_point_masses, 8 * int64_t{npm});
    if (defined.highest_cross_section > 0) {
        // Two words for each number up to the highest. Unlike the slots around it, this one is not
        // set back and keeps the new length.
        ok = ok && ws.set_ws_array_length(run::ws_slot::cross_sections, 2 * int64_t{defined.highest_cross_section});
    }
    const int64_t f = std::max({ni * nj, ni * nk, nj * nk});
    // Three scratch arrays of q words each. For 3 by 5 by 9 nodes f is 45 and 8 * f is 360; with p
    // = 135 even the doubled 270 is smaller, so 3 * 360 = 1080 words are reserved.
    const int64_t q = std::max(8 * f, st.options.flow_direction_flag == 1 ? 2 * p : p);
    ok = ok && reserve_copy_scratch(st, 3 * q);
    ok = ok && ws.grow_ws_arrays();
    ok = ok && ws.set_ws_array_length(run::ws_slot::boundary_face_nodes, length102);
    if (pm > 0) ok = ok && ws.set_ws_array_length(run::ws_slot::point_masses, length116);
    if (npm > 0) ok = ok && ws.set_ws_array_length(run::ws_slot::new_point_masses, length117);
    // Comes after the lengths were set back, because reserve_room grows the work space itself and
    // would otherwise do so with the raised lengths.
    if (copy == 0) {
        const int32_t c46 = estimate_face_surface_storage(ws, st);
        if (c46 > 0) ok = ok && reserve_room(ws, run::ws_slot::surface_index, c46);
    }
    const int32_t v = size_interface_work(ws, defined.block_interface_count, static_cast<int32_t>(ni),
                                          static_cast<int32_t>(nj), static_cast<int32_t>(nk));
    ok = ok && at_least(ws, run::ws_slot::surface_store, v);
    if (!ok) return false;

    // Cleared for the first copy only; later copies start with what is there. The span is taken
    // after all the growth above, which could have moved the array, and the minimum keeps first()
    // within it.
    if (copy == 0) {
        std::span<int32_t> boundary = ws.array(run::ws_slot::part_boundary);
        run::clear_words_sparing_zero_pages(
            boundary.first(static_cast<std::size_t>(std::min<std::ptrdiff_t>(p, std::ssize(boundary)))));
    }
    std::array<int32_t, 3> results{};
    finish_part(rc, st, copy, nb, results);

    // Must follow finish_part: the size is taken from the node count as it stands after the
    // passes, and results[2], used next, is filled there.
    if (!at_least(ws, run::ws_slot::node_display_bits, (int64_t{rc.counts.node_count} - 1) / 32 + 1)) return false;
    write_copy_sets(rc, st, results[2]);
    write_copy_springs(rc, st);
    return at_least(ws, run::ws_slot::sliding_interfaces, 68 * int64_t{defined.slide_surface_count});
}

}  // namespace hf::part
