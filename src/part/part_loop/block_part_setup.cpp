// Set-up of block and cylinder parts.
#include "part/part_loop/block_part_setup.h"

#include "part/completion/block_copy.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <utility>
#include <vector>

#include "part/completion/block_copy.h"
#include "part/index_space/index_lists.h"
#include "part/index_space/part_history.h"
#include "part/node_arrays/part_node_arrays.h"
#include "run/input/keyword_reader.h"
#include "run/messages/messages.h"
#include "run/scratch/point_buffer.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::part {
namespace {

// Rounds up to whole 32-bit words: 0 bits take 0 words, 32 take 1 and 33 take 2.
int32_t words_for_bits(int64_t bits) { return static_cast<int32_t>((bits + 31) / 32); }

// The length the slot should have; a shorter or longer slot is set to it.
bool request_length(run::work_space& ws, run::ws_slot slot, int64_t length) { return ws.set_ws_array_length(slot, length); }

// Zeroes at most the words the slot holds, so a count beyond its length is cut to the length and a
// negative count clears nothing.
void clear_first_words(run::work_space& ws, run::ws_slot slot, int64_t count) {
    std::span<int32_t> a = ws.array(slot);
    const std::size_t n = std::min<std::size_t>(a.size(), static_cast<std::size_t>(std::max<int64_t>(count, 0)));
    std::fill(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n), 0);
}

}  // namespace

// Needs sizes.full_index_counts and the reduced index counts of the space to be current; the array
// requests are all derived from what is stored here. A reduced count of 0 is taken as 1, so no
// product of reduced counts falls to zero.
void compute_part_sizes(const part_index_space& space, part_size_words& sizes) {
    const auto& n = sizes.full_index_counts;
    const int64_t ri = std::max(space.reduced_index_counts[0], 1);
    const int64_t rj = std::max(space.reduced_index_counts[1], 1);
    const int64_t rk = std::max(space.reduced_index_counts[2], 1);
    const int64_t ni = n[0], nj = n[1], nk = n[2];
    int64_t p = ni * nj * nk;
    // The node count is made even: a 3 x 3 x 3 part has 27 nodes and is stored as 28. The cap
    // below, INT32_MAX - 1, is even too.
    p += p % 2;
    sizes.part_node_count = static_cast<int32_t>(std::min<int64_t>(p, INT32_MAX - 1));
    sizes.reduced_node_count = static_cast<int32_t>(ri * rj * rk);
    // The longest direction decides for small parts, the largest index plane for bigger ones:
    // counts of 3, 3, 3 give max(30, 22) = 30, counts of 10, 10, 10 give max(79, 204) = 204.
    sizes.line_work_length = static_cast<int32_t>(
        std::max(7 * std::max({ni, nj, nk}) + 9, 2 * std::max({ni * nj, ni * nk, nj * nk}) + 4));
    sizes.displayed_range = {static_cast<int32_t>(ri), static_cast<int32_t>(rj), static_cast<int32_t>(rk)};

    const int32_t sections = set_attribute_bases(space, sizes.attribute_sections);
    // Each bit set is sized for the direction that needs most, so the sets of one kind all have
    // the same length. Reduced counts of 5, 5, 5 give 80 face bits in 3 words, 100 line bits in 4
    // words and 125 block bits in 4 words, hence sections of 18, 36 and 4 words after the first.
    const int32_t faces = words_for_bits(std::max({(ri - 1) * (rj - 1) * rk, (ri - 1) * (rk - 1) * rj,
                                                   (rj - 1) * (rk - 1) * ri}));
    const int32_t lines = words_for_bits(std::max({ri * (rj - 1) * rk, (ri - 1) * rj * rk, ri * rj * (rk - 1)}));
    const int32_t blocks = words_for_bits(ri * rj * rk);
    sizes.attribute_section_words = {sections, 6 * faces, 9 * lines, blocks};
}

namespace {

struct slot_request {
    run::ws_slot slot;
    int64_t length;
};

// The lengths the part arrays are given for the current sizes, in the order
// they are requested; the picture room is asked for its length plus 8 R and
// set back after the growth.
struct block_part_requests {
    // add does not check this bound. block_part_array_requests makes 15 requests on the first
    // entry and 14 afterwards; enlarge the array before adding more than one.
    std::array<slot_request, 16> rows{};
    std::size_t count = 0;
    int64_t picture_room = 0;  // the room's length before the request
    std::size_t copy_scratch_words = 0;
    void add(run::ws_slot slot, int64_t length) { rows[count++] = {slot, length}; }
};

// Only computes lengths and changes no slot. The memory estimate and the actual sizing both take
// their figures from here, so a length changed here changes in both. compute_part_sizes must have
// run for the current counts.
block_part_requests block_part_array_requests(const run::work_space& ws, const part_phase_state& st,
                                              bool first_entry) {
    const part_size_words& s = st.sizes;
    const int64_t p = s.part_node_count;
    const int64_t r = s.reduced_node_count;
    const int64_t l = s.line_work_length;
    const int64_t ri = s.displayed_range[0], rj = s.displayed_range[1], rk = s.displayed_range[2];
    const auto& n = s.full_index_counts;
    const int64_t ni = n[0], nj = n[1], nk = n[2];

    using run::ws_slot;
    block_part_requests q;
    for (ws_slot slot : {ws_slot::part_x, ws_slot::part_y, ws_slot::part_z, ws_slot::part_status,
                         ws_slot::part_boundary}) {
        q.add(slot, p);
    }
    q.add(ws_slot::part_face_lines, 3 * r);
    q.add(ws_slot::part_picture_faces, 30 * (ri * rj + ri * rk + rj * rk) + 8 * r);
    q.add(ws_slot::part_picture_nodes, 14 * r);
    q.add(ws_slot::node_value_pairs, 2 * p);
    q.add(ws_slot::line_work, 6 * l);
    // The region store is asked for once per part; later passes of the set-up loop leave its
    // length alone.
    if (first_entry) q.add(ws_slot::region_store, region_store_growth_words);
    q.add(ws_slot::edge_ratios, 3 * r);
    const std::span<const int32_t> records = ws.array(ws_slot::part_node_records);
    // The first word of the slot is taken as the number of records already held, 0 for an empty
    // slot or a negative word. The request leaves room for those, one more for every reduced node
    // and one extra, at five words each: 10 held and 27 reduced nodes give 190 words.
    const int64_t c = records.empty() ? 0 : std::max(records[0], 0);
    q.add(ws_slot::part_node_records, 5 * (c + r + 1));
    q.picture_room = ws.get_ws_array_length(ws_slot::element_boxes);
    q.add(ws_slot::element_boxes, q.picture_room + 8 * r);
    const auto& w = s.attribute_section_words;
    q.add(ws_slot::index_attributes, int64_t{w[0]} + w[1] + w[2] + w[3]);
    // The per-window store of the part pictures: the scratch arrays of the
    // copies live there too (see the generation of a copy).
    q.copy_scratch_words = static_cast<std::size_t>(std::max(3 * p, 24 * std::max({ni * nj, ni * nk, nj * nk})));
    return q;
}

}  // namespace

// Sums only what each slot lacks beyond its capacity. Spare room in one slot does not offset
// another: needs of 100 and 50 words against capacities of 60 and 80 give 40, not 10.
int64_t estimate_block_part_words(const run::work_space& ws, const part_phase_state& st, bool first_entry) {
    const block_part_requests q = block_part_array_requests(ws, st, first_entry);
    int64_t words = 0;
    for (std::size_t k = 0; k < q.count; ++k) {
        const slot_request& row = q.rows[k];
        words += std::max<int64_t>(0, row.length - ws.get_ws_array_capacity(row.slot));
    }
    // The copy scratch is measured where it is kept: in the window data when that is set, less one
    // word, otherwise in the state's own copy_scratch.
    const int64_t scratch_held = st.window_data.is_set() ? std::max(st.window_data.length(2) - 1, 0)
                                                         : static_cast<int64_t>(st.copy_scratch.size());
    words += std::max<int64_t>(0, static_cast<int64_t>(q.copy_scratch_words) - scratch_held);
    return words;
}

// Returns false at the first request that fails; lengths set before it are not put back. On
// success the attribute, picture node and edge ratio words cleared at the end start from zero,
// whatever an earlier pass left in them.
bool size_block_part_arrays(run::run_context& rc, part_phase_state& st, bool first_entry) {
    using run::ws_slot;
    run::work_space& ws = rc.ws;
    const block_part_requests q = block_part_array_requests(ws, st, first_entry);
    // A slot that grows moves every array behind it. The part's node arrays are
    // the largest and are created at the end of the layout, so everything that
    // lies below them grows first: the arrays that already exist, the room the
    // first copy will take, then the copy scratch (in a window's data slot,
    // which lies above the others).
    bool ok = true;
    // Capacity, not length, tells the slots that already exist from those still to be created,
    // which wait for the second loop.
    for (std::size_t k = 0; k < q.count && ok; ++k) {
        if (ws.get_ws_array_capacity(q.rows[k].slot) > 0) ok = request_length(ws, q.rows[k].slot, q.rows[k].length);
    }
    ok = ok && ws.grow_ws_arrays();
    if (ok) reserve_block_copy_room(rc, st);
    ok = ok && reserve_copy_scratch(st, static_cast<int64_t>(q.copy_scratch_words));
    for (std::size_t k = 0; k < q.count && ok; ++k) {
        if (ws.get_ws_array_capacity(q.rows[k].slot) == 0) ok = request_length(ws, q.rows[k].slot, q.rows[k].length);
    }
    ok = ok && ws.grow_ws_arrays();
    // Only the length goes back. Otherwise each pass would start from the enlarged length and ask
    // for another 8 R on top of it.
    ok = ok && ws.set_ws_array_length(ws_slot::element_boxes, q.picture_room);
    if (!ok) return false;

    const int64_t r = st.sizes.reduced_node_count;
    clear_first_words(ws, ws_slot::index_attributes, ws.get_ws_array_length(ws_slot::index_attributes));
    // Only the first 12 R of the 14 R words requested are cleared; the last 2 R must not be
    // assumed zero.
    clear_first_words(ws, ws_slot::part_picture_nodes, 12 * r);
    clear_first_words(ws, ws_slot::edge_ratios, 3 * r);
    return true;
}

// The table is five arrays of n words one after another, so every array but the first changes its
// start when n grows. Returns 0 with nothing changed when there is no new point record or the
// table is shorter than 5 n words.
int refresh_global_node_table(run::run_context& rc) {
    run::work_space& ws = rc.ws;
    const int64_t n = rc.counts.node_count;
    const int64_t m = std::clamp<int64_t>(rc.state.get_state_word(run::state_word::node_count), 0, n);
    const int32_t s = rc.state.get_state_word(run::state_word::last_point_record);
    if (s + 1 > rc.points.point_record_number) return 0;
    std::span<int32_t> table = ws.array(run::ws_slot::global_nodes);
    if (static_cast<int64_t>(table.size()) < 5 * n) return 0;
    // The arrays of the old count move to their places for the new count,
    // the last first so that nothing is overwritten before it is moved.
    if (n > m) {
        // With m = 100 and n = 150, array 4 goes from word 400 to 600, array 2 from 200 to 300 and
        // array 1 from 100 to 150. The last move overlaps itself, hence the backward copy. Array 0
        // stays in place; array 3 is neither moved nor filled here.
        for (int array : {4, 2, 1}) {
            std::copy_backward(table.begin() + array * m, table.begin() + array * m + m, table.begin() + array * n + m);
        }
    }
    // The new points go straight into their places in arrays 1, 2, 3 and 5,
    // whose fresh pages the workers take first.
    if (n > m) {
        for (const int64_t array : {0, 1, 2, 4}) {
            take_pages_on_workers(table.subspan(static_cast<std::size_t>(array * n + m), static_cast<std::size_t>(n - m)),
                                  rc.thread_count);
        }
    }
    const auto fresh = static_cast<std::size_t>(n - m);
    const auto first = static_cast<std::size_t>(m);
    const auto stride = static_cast<std::size_t>(n);
    int32_t count = 0;
    const int status = run::read_point_record_words(
        rc, table.subspan(first, fresh), table.subspan(stride + first, fresh),
        table.subspan(2 * stride + first, fresh), table.subspan(4 * stride + first, fresh), s + 1, count);
    // A too-short point output passes as success and the node count still becomes n. Any other
    // status is returned before the two state words are updated.
    if (status != 0 && status != run::point_output_too_short) return status;
    rc.state.set_state_word(run::state_word::node_count, static_cast<int32_t>(n));
    rc.state.set_state_word(run::state_word::last_point_record, rc.points.point_record_number);
    return 0;
}

// Records are seven words: the node number first, its three new coordinates in the last three; the
// words between are not used here. For n = 150, node 20 is written at words 19, 169 and 319. If a
// node occurs twice the later record wins, and an incomplete record at the end is ignored.
void apply_merge_node_positions(run::run_context& rc) {
    run::work_space& ws = rc.ws;
    const std::span<const int32_t> moved = std::as_const(ws).array(run::ws_slot::merge_node_positions);
    std::span<int32_t> table = ws.array(run::ws_slot::global_nodes);
    const int64_t n = rc.counts.node_count;
    if (static_cast<int64_t>(table.size()) < 3 * n) return;
    for (std::size_t r = 0; r + 7 <= moved.size(); r += 7) {
        const int64_t node = moved[r];
        // Node numbers count from 1; one outside the table is skipped, since its index would fall
        // into another coordinate's array or before the table.
        if (node < 1 || node > n) continue;
        for (int64_t d = 0; d < 3; ++d) {
            table[static_cast<std::size_t>(d * n + node - 1)] = moved[r + 4 + static_cast<std::size_t>(d)];
        }
    }
}

// The refresh comes first because the moved positions are written with the stride of the new node
// count and must replace the coordinates read from the point records. They are applied even when
// no new record was found.
int update_global_node_table(run::run_context& rc) {
    if (const int status = refresh_global_node_table(rc); status != 0) return status;
    apply_merge_node_positions(rc);
    return 0;
}

// Prepares the shared arrays and reads the index lists once, then alternates between sizing the
// part arrays and running the part loop until that loop returns something other than a changed
// index count.
part_loop_result set_up_block_part(part_loop_context& ctx, const std::string& keyword) {
    run::run_context& rc = ctx.rc;
    part_phase_state& st = ctx.state;
    const bool cylinder = run::keyword_is(keyword, "cyli") || run::keyword_is(keyword, "cylinder");
    ctx.coordinate_kind = cylinder ? 2 : 0;
    st.copy.part_coordinate_kind = ctx.coordinate_kind;
    const auto failed = [] { return part_loop_result::aborted; };

    const int64_t w = rc.raster.pixel_count;
    if (rc.ws.get_ws_array_length(run::ws_slot::part_picture_raster) < 3 * (w / 32) + w / 2 + 1 &&
        !rc.ws.set_ws_array_length(run::ws_slot::part_picture_raster, 3 * (w / 32) + w / 2 + 1)) {
        return failed();
    }
    // Five words a node is the length below which refresh_global_node_table leaves the table
    // untouched.
    if (rc.ws.get_ws_array_length(run::ws_slot::global_nodes) < 5 * int64_t{rc.counts.node_count} &&
        !rc.ws.set_ws_array_length(run::ws_slot::global_nodes, 5 * int64_t{rc.counts.node_count})) {
        return failed();
    }
    if (!rc.ws.grow_ws_arrays()) return failed();
    rewind_region_list(st.lists, 0);
    st.index_picture_state = 0;
    st.mesh_stale_flag = 1;
    st.elm_selection_count = 0;
    if (rc.ws.get_ws_array_length(run::ws_slot::part_history) < 1 && !rc.ws.resize_ws_array(run::ws_slot::part_history, 1)) {
        return failed();
    }

    index_list_settings settings;
    settings.mode = rc.settings.index_mode;
    settings.element_order = rc.settings.element_order;
    settings.coordinate_kind = cylinder ? part_coordinate_kind::cylindrical : part_coordinate_kind::cartesian;
    std::array<int32_t, 3>& full = st.sizes.full_index_counts;
    // full refers to the counts inside st.sizes, so what the index lists or a later count change
    // store in it reaches compute_part_sizes directly.
    full = {1, 1, 1};
    if (read_part_index_lists(rc.io, st.space, 3, full, settings) != index_list_status::ok) return failed();
    // The window interface enters the part phase (its mouse rows and menus).
    if (rc.io.windows_enabled != 0 && rc.io.hooks.set_output_state) rc.io.hooks.set_output_state(3);
    rc.io.phase_word = 2;
    reset_expression_domain(st.expression_commands, st.space);

    bool first_entry = true;
    // 0 tells the part loop that this is its first run; after a count change it is 1, 2 or 3 for
    // the direction that changed.
    ctx.part_loop_status = 0;
    for (;;) {
        // Tested on every pass, since an index count may have grown in the part loop. The product
        // is formed in 64 bits: 3000 nodes each way already exceed 32 bits.
        if (int64_t{full[0]} * full[1] * full[2] > max_part_nodes) {
            run::write_message(rc.io, " error - a part cannot have more than " +
                                          run::format_integer(static_cast<int32_t>(max_part_nodes), 10) + " nodes");
            run::report_input_error(rc.io);
            return failed();
        }
        compute_part_sizes(st.space, st.sizes);
        // A part too large for the memory is refused before anything is allocated.
        if (!rc.ws.check_memory_ceiling(estimate_block_part_words(rc.ws, st, first_entry))) return failed();
        if (!size_block_part_arrays(rc, st, first_entry)) return failed();
        first_entry = false;
        const part_loop_result result = run_3d_part_loop(ctx);
        // Relies on the three count-changed results being consecutive, in the order i, j, k; d is
        // then the direction 0 to 2, and any other result ends the set-up.
        const int d = static_cast<int>(result) - static_cast<int>(part_loop_result::i_count_changed);
        if (d < 0 || d > 2) return result;
        // The direction's node count is the full index of its last reduced index.
        ctx.part_loop_status = d + 1;
        const auto dir = static_cast<std::size_t>(d);
        const int32_t last = st.space.reduced_index_counts[dir];
        // Map entries may be negative, so the magnitude is taken: a map of 1, -5, -11 gives a
        // count of 11. An empty direction keeps its former count.
        if (last >= 1) full[dir] = std::abs(st.space.reduced_index_maps[dir][static_cast<std::size_t>(last - 1)]);
    }
}

}  // namespace hf::part
