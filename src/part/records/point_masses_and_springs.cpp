// The point mass and spring passes of a part copy.
#include "part/records/point_masses_and_springs.h"

#include <algorithm>
#include <array>

#include "part/completion/end_of_part.h"
#include "part/completion/node_numbering.h"
#include "part/elements/face_condition_records.h"
#include "part/index_space/region_readers.h"
#include "part/region_commands/mass_spring_commands.h"
#include "run/messages/messages.h"
#include "run/scratch/point_buffer.h"
#include "run/text/number_text.h"

namespace hf::part {
namespace {

// Fields are counted from 1 here, while direct uses such as r[d] count from 0.
int32_t f(std::span<const int32_t> r, int n) { return r[static_cast<std::size_t>(n - 1)]; }

// True when the slot can be given length words without passing the work space.
bool work_space_can_hold(const run::work_space& ws, run::ws_slot slot, int64_t length) {
    if (length > run::max_work_space_words) return false;
    // Growth is measured against the capacity, not the length in use, so a slot that already has
    // the room fits even when the work space is otherwise full.
    const int64_t growth = length - ws.get_ws_array_capacity(slot);
    if (growth <= 0) return true;
    // The free space lies between the end of the used part and the larger of the current and the
    // reserved length.
    return growth <= std::max(ws.length(), ws.reserved_length()) - ws.ws_used_end();
}

// Visits every record of list l with its fields (the view is valid for the visit).
template <typename Visit>
void for_each_mass_record(region_list_context lists, region_list l, Visit&& visit) {
    // The result of the walk is dropped. A visitor can stop it by returning false, but must report
    // the failure itself, as collect_point_masses does through ok.
    walk_region_list(lists, l, visit);
}

// With field 1 = 5 and field 11 = 10, copy 2 gives 2 * 10 + 5 = 25. The sum is made in 64 bits,
// and callers check the range before using it.
int64_t npm_position(std::span<const int32_t> r, int32_t copy) { return int64_t{copy} * f(r, 11) + f(r, 1); }

// The full index of reduced index m in direction d, 0 when outside its map.
int32_t mapped_full_index(const part_index_space& space, std::size_t d, int32_t m) {
    if (m < 1 || m > space.reduced_index_counts[d]) return 0;
    // The sign of a map entry is dropped, since only the index is wanted. Full indices start at 1,
    // which leaves 0 free to mean outside.
    return std::abs(space.reduced_index_maps[d][static_cast<std::size_t>(m - 1)]);
}

bool append_free_node(run::run_context& rc, const part_node_arrays& nodes, std::span<const int32_t> r) {
    return append_buffered_node(rc, nodes, {f(r, 7), f(r, 8), f(r, 9)}, f(r, 10));
}

void put_entry(std::span<int32_t> entry, int32_t node, std::span<const int32_t> r) {
    // An entry is eight words: the node number, then fields 13 to 19 of the record.
    entry[0] = node;
    for (int w = 0; w < 7; ++w) entry[static_cast<std::size_t>(1 + w)] = f(r, 13 + w);
}

}  // namespace

bool append_buffered_node(run::run_context& rc, const part_node_arrays& nodes, const std::array<int32_t, 3>& xyz,
                          int32_t tag) {
    const point_numbering pn = start_point_numbering(rc, nodes);
    run::point_buffer& b = rc.points;
    // A count outside the buffer is reset before the slot is worked out from it, so the writes
    // below stay within the entries.
    if (b.point_count < 0 || b.point_count >= run::points_per_buffer) b.point_count = 0;
    const std::size_t slot = static_cast<std::size_t>(b.point_count) * run::words_per_buffered_point;
    ++b.point_count;
    // The new node takes the next number, so after this call node_count is the number of that
    // node. collect_point_masses relies on this.
    ++rc.counts.node_count;
    // The axis words count from 1 and say where each coordinate goes: with 2, 3, 1 the first
    // coordinate lands in the second word and the third in the first.
    for (std::size_t d = 0; d < 3; ++d) b.entries[slot + static_cast<std::size_t>(pn.axis_words[d] - 1)] = xyz[d];
    b.entries[slot + 3] = tag;
    // A buffer that is not yet full keeps its points. The point that fills it sends the whole
    // buffer on, and a result other than 0 is passed back as failure.
    if (b.point_count < run::points_per_buffer) return true;
    return run::transform_buffered_points(rc, rc.ws.array(run::ws_slot::part_values), pn.part_number) == 0;
}

void count_point_mass_records(run::work_space& ws, part_phase_state& st, int32_t& pm_entries, int32_t& npm_entries) {
    region_list_context lists{ws, st.lists, st.space};
    // The total is an allowance: cells are counted whether or not they hold a numbered node, and
    // three times over when the part has transition interfaces.
    const int64_t factor = st.lists.head(region_list::transition_interfaces) != 0 ? 3 : 1;
    int64_t pm = ws.get_ws_array_length(run::ws_slot::point_masses) / point_mass_record_words;
    int64_t npm = ws.get_ws_array_length(run::ws_slot::new_point_masses) / point_mass_record_words;
    const int64_t most = run::max_work_space_words / point_mass_record_words;
    for_each_mass_record(lists, region_list::point_masses, [&] {
        const std::span<const int32_t> r(st.space.current_region);
        if (f(r, 12) == point_mass_on_region) {
            region_to_full_indices(st.space);
            int64_t cells = factor;
            // For 1..3 by 2..2 by 1..4 this gives 12 cells, or 36 with a factor of 3. A reversed
            // range counts as 0 and cannot make the product negative.
            for (std::size_t d = 0; d < 3; ++d) cells *= std::max(int64_t{r[d + 3]} - r[d] + 1, int64_t{0});
            // Capping after each record keeps the running sum within what the work space could
            // ever hold.
            pm = std::min(pm + cells, most);
        } else if (f(r, 12) == point_mass_on_new_node) {
            // Here field 1 is part of a number and not a box bound, so this branch must not
            // convert the record to full indices.
            const int64_t p = npm_position(r, st.copy.copy_number);
            if (p >= 1 && work_space_can_hold(ws, run::ws_slot::new_point_masses, p * point_mass_record_words)) {
                // The position names a slot, so the highest one sets the size. Numbers that
                // collect_point_masses would refuse for lack of room are left out by the same
                // test.
                npm = std::max(npm, p);
            }
        }
        return true;
    });
    pm_entries = static_cast<int32_t>(std::min<int64_t>(pm, INT32_MAX));
    npm_entries = static_cast<int32_t>(std::min<int64_t>(npm, INT32_MAX));
}

bool collect_point_masses(run::run_context& rc, region_list_context lists, const part_node_arrays& part_nodes,
                          int32_t copy) {
    run::work_space& ws = rc.ws;
    bool ok = true;
    // A slot grown beyond its capacity may move the node arrays: take them anew.
    part_node_arrays nodes = part_nodes;
    const auto renew = [&] { nodes = node_arrays_of(ws, part_nodes.ni, part_nodes.nj, part_nodes.nk); };
    for_each_mass_record(lists, region_list::point_masses, [&] {
        const std::span<const int32_t> r(lists.space.current_region);
        if (f(r, 12) == point_mass_on_region) {
            region_to_full_indices(lists.space);
            const std::array<int32_t, 3> n{nodes.ni, nodes.nj, nodes.nk};
            std::array<int32_t, 6> b{};
            for (std::size_t d = 0; d < 3; ++d) {
                b[d] = std::max(r[d], 1);
                b[d + 3] = std::min(r[d + 3], n[d]);
            }
            for (int32_t k = b[2]; k <= b[5]; ++k) {
                for (int32_t j = b[1]; j <= b[4]; ++j) {
                    for (int32_t i = b[0]; i <= b[3]; ++i) {
                        const std::size_t at = nodes.node_position(i, j, k);
                        const int32_t node = at < nodes.status.size() ? nodes.status[at] : 0;
                        // Special status values and numbers beyond the last node issued carry no
                        // mass.
                        if (node <= 0 || node > rc.counts.node_count) continue;
                        // The length before the growth is where the new entry starts, so masses of
                        // earlier parts or copies stay in front of it.
                        const int64_t length = ws.get_ws_array_length(run::ws_slot::point_masses);
                        if (!ws.resize_ws_array(run::ws_slot::point_masses, length + point_mass_record_words)) {
                            // One expression both records the failure and returns false, which
                            // ends the walk.
                            return ok = false;
                        }
                        renew();
                        put_entry(ws.array(run::ws_slot::point_masses).subspan(static_cast<std::size_t>(length)),
                                  node, r);
                    }
                }
            }
        } else if (f(r, 12) == point_mass_on_new_node) {
            const int64_t p = npm_position(r, copy);
            if (p < 1 || p > INT32_MAX) {
                run::write_message(rc.io, " warning - mass point number " + run::format_integer(p, 12) +
                                              " is not positive: point mass skipped");
                return true;
            }
            const int64_t words = p * point_mass_record_words;
            // The room is checked before the free node is made, so a refused mass uses up no node
            // number. It is reported and skipped, and the function can still return true.
            if (!work_space_can_hold(ws, run::ws_slot::new_point_masses, words)) {
                run::write_message(rc.io, " error - mass point number " + run::format_integer(p, 12) +
                                              " too large for the work space");
                return true;
            }
            if (!append_free_node(rc, nodes, r)) return ok = false;
            // The slot only ever grows. A position below the present length is written in place,
            // and a repeated position replaces the earlier entry.
            if (words > ws.get_ws_array_length(run::ws_slot::new_point_masses) &&
                !ws.resize_ws_array(run::ws_slot::new_point_masses, words)) {
                return ok = false;
            }
            renew();
            // The entry is the last of the p entries: with p = 3 it starts at word 24 - 8 = 16.
            // The 8 has to match what put_entry writes.
            put_entry(ws.array(run::ws_slot::new_point_masses).subspan(static_cast<std::size_t>(words - 8)),
                      rc.counts.node_count, r);
        }
        return true;
    });
    return ok;
}

void collect_springs(run::run_context& rc, region_list_context lists, const part_node_arrays& part_nodes,
                     int32_t copy) {
    run::work_space& ws = rc.ws;
    part_node_arrays nodes = part_nodes;
    const part_index_space& space = lists.space;
    for_each_mass_record(lists, region_list::springs, [&] {
        const std::span<const int32_t> r(space.current_region);
        // The number is field 7 plus field 8 for each copy: 4 and 10 give 24 for copy 2. It fixes
        // the place of the spring in the slot, so two records with one number share an entry.
        const int64_t s = f(r, 7) + int64_t{copy} * f(r, 8);
        if (s < 1 || s > INT32_MAX) {
            run::write_message(rc.io, " warning - spring number " + run::format_integer(s, 12) +
                                          " is not positive: spring skipped");
            return true;
        }
        const int64_t words = s * spring_record_words;
        const int64_t held = ws.get_ws_array_length(run::ws_slot::discrete_springs);
        if (words > held) {
            if (!work_space_can_hold(ws, run::ws_slot::discrete_springs, words)) {
                run::write_message(rc.io, " error - spring number " + run::format_integer(s, 12) +
                                              " too large for the work space");
                return true;
            }
            if (!ws.resize_ws_array(run::ws_slot::discrete_springs, words)) return false;
            // The resize may have moved the arrays, so the node views are renewed before an end
            // looks up a node. For the same reason the view w is taken after this block.
            nodes = node_arrays_of(ws, part_nodes.ni, part_nodes.nj, part_nodes.nk);
            const std::span<int32_t> all = ws.array(run::ws_slot::discrete_springs);
            // Only the words gained are cleared. Springs already held keep their values, and
            // numbers passed over read as zeros.
            std::fill(all.begin() + held, all.begin() + words, 0);
        }
        const std::span<int32_t> w =
            ws.array(run::ws_slot::discrete_springs).subspan(static_cast<std::size_t>(words - spring_record_words),
                                                             spring_record_words);
        // A field that is not positive leaves the word as it was, so a later record for the same
        // spring can leave it out.
        if (f(r, 15) > 0) w[6] = static_cast<int32_t>(f(r, 15) + int64_t{copy} * f(r, 16));
        const auto end = [&](int kind_field, int first, int increment, std::size_t word) {
            if (f(r, kind_field) == 1) {
                // The indices are mapped one by one because the six fields are two separate points
                // and not a box. Field first is the i index here, but a node number for kind 2.
                const int32_t i = mapped_full_index(space, 0, f(r, first)), j = mapped_full_index(space, 1, f(r, first + 1)),
                              k = mapped_full_index(space, 2, f(r, first + 2));
                // Leaving here, or below for a node without a number, keeps the old words of this
                // end, so kind and node are always changed together.
                if (i < 1 || j < 1 || k < 1 || i > nodes.ni || j > nodes.nj || k > nodes.nk) return;
                const std::size_t at = nodes.node_position(i, j, k);
                const int32_t n = at < nodes.status.size() ? nodes.status[at] : 0;
                if (!is_numbered_node(n)) return;
                w[word] = 1;
                w[word + 1] = n;
            } else if (f(r, kind_field) == 2) {
                w[word] = 2;
                // A node given by number is taken without a look at the node arrays: number 7 with
                // increment 100 gives 207 for copy 2.
                w[word + 1] = static_cast<int32_t>(f(r, first) + int64_t{copy} * f(r, increment));
            }
        };
        // The first end fills words 0 and 1 and the second words 3 and 4. Words 2 and 5 take
        // fields 11 and 14, where -1 means keep the present value.
        end(9, 1, 10, 0);
        if (f(r, 11) != -1) w[2] = f(r, 11);
        end(12, 4, 13, 3);
        if (f(r, 14) != -1) w[5] = f(r, 14);
        // Fields 17 to 23 go to words 7 to 13 without a test, so the last record for a spring
        // decides them.
        for (int n = 0; n < 7; ++n) w[static_cast<std::size_t>(7 + n)] = f(r, 17 + n);
        return true;
    });
}

}  // namespace hf::part
