// Set-up of a block or cylinder part: reads the index and coordinate lists
// of the part command, sizes the part's arrays in the work space, brings the
// global node table up to date with the point file and runs the part command
// loop, entering it again whenever a command changes the node counts.
#pragma once

#include <cstdint>
#include <string>

#include "part/part_loop/part_loop.h"

namespace hf::part {

// The largest node count a part may have: every per-node array of the part
// must stay addressable by a 32-bit word number.
inline constexpr int64_t max_part_nodes = 200'000'000;

// P, R, L, the displayed range and the attribute sections from the full
// counts in sizes and the reduced counts of space.
void compute_part_sizes(const part_index_space& space, part_size_words& sizes);

// The words the part arrays still need for the current sizes beyond the
// capacities they have (the copy scratch outside the work space counted in
// words too): what size_block_part_arrays will ask for.
[[nodiscard]] int64_t estimate_block_part_words(const run::work_space& ws, const part_phase_state& st,
                                                bool first_entry);

// Sizes the part arrays for the current sizes, grows the work space and
// clears ws_slot::index_attributes, the first 12 R words of part_picture_nodes and 3 R of ws_slot::edge_ratios. The
// region store (ws_slot::region_store) is given 1000 words on the first entry only. False
// when the work space ran out (it has reported it).
[[nodiscard]] bool size_block_part_arrays(run::run_context& rc, part_phase_state& st, bool first_entry);

// Reads the point-file records written since the last refresh into the global
// node table (ws_slot::global_nodes: five arrays of node_count words) and records the
// refresh in state words 2 and 3. Non-zero: a point-file error (reported).
[[nodiscard]] int refresh_global_node_table(run::run_context& rc);

// Applies the node positions moved in the merge phase (ws_slot::merge_node_positions) to the
// global node table. Records naming no node of the table are skipped.
void apply_merge_node_positions(run::run_context& rc);

// Brings the global node table up to the nodes written so far: the refresh,
// then the merge's moved positions. The part phase reads the table only for an
// earlier part whose extent is unset, so parts do not refresh it as they start:
// re-laying its five arrays for every new part would make adding parts
// quadratic. Non-zero: a point-file error (reported).
[[nodiscard]] int update_global_node_table(run::run_context& rc);

// The set-up and part phase of a block or cylinder part whose keyword was
// just read. part_ended and run_ended as the loop gives them; aborted when
// the lists were refused, the loop was aborted or the work space ran out
// (the run may have ended with the refusal: the caller checks).
[[nodiscard]] part_loop_result set_up_block_part(part_loop_context& ctx, const std::string& keyword);

}  // namespace hf::part
