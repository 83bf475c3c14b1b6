// Node sets from part regions: the nset commands of a part name a region,
// a set and an operator; once the nodes of a copy are numbered their global
// numbers are gathered into a temporary set of each command, and after the
// last copy every command applies its operator between its named set and
// its temporary set.
//
// temporary set: a set of the node set store whose name is the command's
// sequence number right-justified in eight positions ("      12"). It
// begins with a blank, so it cannot be typed as a set name, and the part
// start empties it (clear_unnamed_node_sets) after combine_node_sets.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "part/part_loop/part_loop.h"
#include "run/run_context.h"

namespace hf::commands {

// A transition node of the copy: the full-index box of its transition
// region (imin, jmin, kmin, imax, jmax, kmax) and its global node number.
struct transition_node_key {
    std::array<int32_t, 6> key{};
    int32_t node = 0;
};

// The name of the temporary set of a command sequence number.
[[nodiscard]] std::string temporary_node_set_name(int32_t sequence);

// For every record of region list 36 in list order, appends to the
// command's temporary set each numbered node of the region (ws_slot::part_status of the
// part's node arrays, sizes st.sizes.full_index_counts; k outer, i inner,
// from the first bound to the second) and then each matching transition
// node, in the order given; a node already in the set is not added again.
// Sizes the node bitmask (ws_slot::node_display_bits) for rc.counts.node_count nodes. Stops
// early only when the work space is exhausted (reported there).
void gather_node_set_regions(run::run_context& rc, part::part_phase_state& st,
                             std::span<const transition_node_key> transition_nodes);

// Applies every nset command of the part once, in command order, between its
// named set and its temporary set: "-" removes, "^" keeps the common nodes,
// "U" appends the new nodes, "=" replaces, "+" appends without a test. The
// temporary sets are left for clear_unnamed_node_sets.
void combine_node_sets(run::run_context& rc, part::part_phase_state& st);

}  // namespace hf::commands
