// Node sets from part regions: gathering the nodes of the nset regions of
// each part copy, and combining them with the named sets after the last copy.
#include "commands/definitions/node_set_regions.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "merge/node_sets/node_set_store.h"
#include "part/completion/block_copy.h"
#include "part/index_space/region_lists.h"
#include "part/index_space/region_readers.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/region_commands/node_set_commands.h"
#include "run/utilities/bit_fields.h"

namespace hf::commands {
namespace {

// A node word holding this value belongs to a node not yet numbered.
constexpr int32_t unnumbered_node = 100'000'000;

bool is_numbered(int32_t word) { return word > 0 && word != unnumbered_node; }

// Makes ws_slot::node_display_bits one bit a global node long and zeroes it. False when the
// work space cannot hold it (reported there).
bool clear_node_bitmask(run::run_context& rc) {
    const int64_t nodes = std::max<int64_t>(rc.counts.node_count, 1);
    const int64_t words = (nodes - 1) / 32 + 1;
    if (rc.ws.get_ws_array_length(run::ws_slot::node_display_bits) < words &&
        !rc.ws.resize_ws_array(run::ws_slot::node_display_bits, words)) {
        return false;
    }
    for (int32_t& w : rc.ws.array(run::ws_slot::node_display_bits)) w = 0;
    return true;
}

std::span<int32_t> node_bitmask(run::run_context& rc) { return rc.ws.array(run::ws_slot::node_display_bits); }

bool bit_is_set(std::span<const int32_t> bits, int32_t node) {
    return node >= 1 && int64_t{node} <= static_cast<int64_t>(bits.size()) * 32 &&
           run::get_packed_bit(bits, node - 1) != 0;
}

// Appends each node whose bit is clear to the set and sets its bit. The set
// must have been rewound. Re-takes the bitmask after every append, which may
// move work-space arrays.
bool append_new_nodes(run::run_context& rc, int32_t set, std::span<const int32_t> nodes) {
    for (const int32_t n : nodes) {
        std::span<int32_t> bits = node_bitmask(rc);
        if (n < 1 || int64_t{n} > static_cast<int64_t>(bits.size()) * 32 || bit_is_set(bits, n)) continue;
        run::set_packed_bit(bits, n - 1, 1);
        if (!merge::append_node_to_set(rc.ws, set, n)) return false;
    }
    return true;
}

// Per direction the first and last full index of the region; a bound
// outside 1..count (a break) leaves the region empty.
bool region_box(const part::part_index_space& space, const std::array<int32_t, 3>& counts,
                std::array<int32_t, 6>& box) {
    for (std::size_t d = 0; d < 6; ++d) {
        box[d] = space.current_region[d];
        if (box[d] < 1 || box[d] > counts[d % 3]) return false;
    }
    return true;
}

int32_t step_of(int32_t first, int32_t last) { return last >= first ? 1 : -1; }

// The numbered nodes of the region, k outer, i inner, each from its first
// bound to its second.
std::vector<int32_t> region_nodes(const part::part_node_arrays& a, const std::array<int32_t, 6>& box) {
    std::vector<int32_t> out;
    const int32_t si = step_of(box[0], box[3]), sj = step_of(box[1], box[4]), sk = step_of(box[2], box[5]);
    for (int32_t k = box[2];; k += sk) {
        for (int32_t j = box[1];; j += sj) {
            for (int32_t i = box[0];; i += si) {
                const std::size_t p = a.node_position(i, j, k);
                if (p < a.status.size() && is_numbered(a.status[p])) out.push_back(a.status[p]);
                if (i == box[3]) break;
            }
            if (j == box[4]) break;
        }
        if (k == box[5]) break;
    }
    return out;
}

// A transition key matches when, per direction, a flat region lies on both
// key bounds, or the key's range touches the region's range.
bool key_matches(const std::array<int32_t, 6>& key, const std::array<int32_t, 6>& box) {
    for (std::size_t d = 0; d < 3; ++d) {
        const int32_t lo = std::min(box[d], box[d + 3]), hi = std::max(box[d], box[d + 3]);
        if (lo == hi) {
            if (key[d] != lo || key[d + 3] != lo) return false;
        } else if (key[d + 3] < lo || key[d] > hi) {
            return false;
        }
    }
    return true;
}

bool temporary_set_of(run::run_context& rc, int32_t sequence, int32_t& set) {
    int32_t first_cell = 0;
    return merge::find_or_add_node_set(rc.ws, temporary_node_set_name(sequence), set, first_cell);
}

// Applies one command's operator to its named set s with its temporary set t.
bool apply_operator(run::run_context& rc, int32_t s, int32_t t, int32_t code) {
    using part::node_set_operator;
    switch (static_cast<node_set_operator>(code)) {
    case node_set_operator::difference:
    case node_set_operator::intersection:
        merge::for_each_node_in_set(rc.ws, node_bitmask(rc), t, 1);
        merge::filter_node_set(rc.ws, s, node_bitmask(rc),
                               code == static_cast<int32_t>(node_set_operator::difference) ? 0 : 1);
        return true;
    case node_set_operator::set_union: {
        merge::for_each_node_in_set(rc.ws, node_bitmask(rc), s, 1);
        merge::rewind_node_set(rc.ws, s);
        return append_new_nodes(rc, s, merge::node_set_nodes(rc.ws, t));
    }
    case node_set_operator::assignment:
        merge::clear_node_set(rc.ws, s);
        merge::move_node_set_cells(rc.ws, s, t);
        return true;
    case node_set_operator::append:
        merge::concatenate_node_sets(rc.ws, s, t);
        return true;
    }
    return true;  // an unknown code changes nothing
}

}  // namespace

std::string temporary_node_set_name(int32_t sequence) {
    char text[16];
    std::snprintf(text, sizeof text, "%8d", static_cast<int>(sequence));
    return merge::node_set_name_of(text);
}

void gather_node_set_regions(run::run_context& rc, part::part_phase_state& st,
                             std::span<const transition_node_key> transition_nodes) {
    const part::region_list_context ctx{rc.ws, st.lists, st.space};
    const std::array<int32_t, 3> counts = st.sizes.full_index_counts;
    part::rewind_region_list(st.lists, part::region_list::node_sets);
    for (;;) {
        int32_t sequence = 0, end_flag = 1;
        if (part::next_region_with_sequence(ctx, part::region_list::node_sets, sequence, end_flag) !=
                part::region_list_status::ok ||
            end_flag == 1) {
            return;
        }
        part::region_to_full_indices(st.space);
        std::array<int32_t, 6> box{};
        const bool has_nodes = region_box(st.space, counts, box);

        int32_t t = 0;
        if (!temporary_set_of(rc, sequence, t) || !clear_node_bitmask(rc)) return;
        merge::for_each_node_in_set(rc.ws, node_bitmask(rc), t, 1);
        merge::rewind_node_set(rc.ws, t);
        if (!has_nodes) continue;

        const part::part_node_arrays a = part::node_arrays_of(rc.ws, counts[0], counts[1], counts[2]);
        if (!append_new_nodes(rc, t, region_nodes(a, box))) return;
        std::vector<int32_t> matched;
        for (const transition_node_key& k : transition_nodes) {
            if (key_matches(k.key, box)) matched.push_back(k.node);
        }
        if (!append_new_nodes(rc, t, matched)) return;
    }
}

void combine_node_sets(run::run_context& rc, part::part_phase_state& st) {
    const part::region_list_context ctx{rc.ws, st.lists, st.space};
    part::rewind_region_list(st.lists, part::region_list::node_sets);
    bool first = true;
    int32_t previous = 0;
    for (;;) {
        int32_t sequence = 0, end_flag = 1;
        if (part::next_region_with_sequence(ctx, part::region_list::node_sets, sequence, end_flag) !=
                part::region_list_status::ok ||
            end_flag == 1) {
            return;
        }
        if (!first && sequence == previous) continue;
        first = false;
        previous = sequence;
        const int32_t s = st.space.current_region[6];
        const int32_t code = st.space.current_region[8];
        int32_t t = 0;
        if (!temporary_set_of(rc, sequence, t) || !clear_node_bitmask(rc)) return;
        if (s == t) continue;  // a temporary set is never a named one
        if (!apply_operator(rc, s, t, code)) return;
    }
}

}  // namespace hf::commands
