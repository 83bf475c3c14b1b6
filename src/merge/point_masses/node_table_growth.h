// Node table growth: after merge-phase commands (npm, bm) appended nodes to
// a part, the node table and the arrays sized by the node count are widened
// to the new N and the new nodes take part in the model.
#pragma once

#include <cstdint>

#include "merge/merge_context.h"

namespace hf::merge {

// grow_node_table(added, extra_elements)
//
// N (rc.counts.node_count) already counts the `added` new nodes. Sizes
// ws_slot::node_display_bits, ws_slot::global_nodes (5 N words),
// ws_slot::merge_work (never shorter than it was, so a merge's saved nodes
// stay) and ws_slot::node_active_bits, moves the four upper blocks of the node
// table to the stride N (highest first), clears the entries of the new nodes
// and sets their active bits (state word 10 becomes N). extra_elements joins
// the element sum of the merge work (bm: its beams). False when the work space
// ran out (reported; nothing moved then).
[[nodiscard]] bool grow_node_table(merge_context& mc, int32_t added, int32_t extra_elements);

}  // namespace hf::merge
