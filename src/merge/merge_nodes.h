// The nodes of the merged model: loading the node table from the node file,
// the part boxes, the active-node bits, the numbering of the live nodes, and
// the nodes that merge-phase commands append to a part.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "run/run_context.h"

namespace hf::merge {

// Loads the node-file records written since the last load (state word 3 + 1
// on) into the node table, moving the nodes already loaded (state word 2 of
// them) to the stride of N first, then puts the nodes moved by pn at their
// positions. State words 2 and 3 become N and the last record. Non-zero: a
// node-file read failed (reported; the run has ended).
[[nodiscard]] int load_node_table(run::run_context& rc);

// Widens the box of every part whose box is unset (minimum x above maximum
// x) over its nodes with three defined coordinates.
void set_unset_part_boxes(run::run_context& rc);

// Sets the active bits of nodes state-word-10 + 1 .. N and stores N in state
// word 10; earlier nodes keep their bits. ws_slot::node_active_bits must hold N bits.
void activate_new_nodes(run::run_context& rc);

// merged_node_numbers[n] = k for the k-th node whose active bit is set, 0
// for every other node. Returns the number of live nodes.
int32_t number_live_nodes(run::run_context& rc);

// Nodes 1..N in blocks of node_block_size nodes, a multiple of 32 so that
// each block starts a word of the packed node bits. for_each_node_block calls
// body(block, first, last) for every block (from 0; nodes first..last) on
// the run's workers, each block on one of them: for passes whose blocks are
// independent, which keep per-block results and join them in block order.
inline constexpr int32_t node_block_size = 32 * 2048;
int32_t node_block_count(int32_t node_count);
void for_each_node_block(const run::run_context& rc, int32_t node_count,
                         const std::function<void(int32_t block, int32_t first, int32_t last)>& body);

// append_nodes_to_part(x, y, z, code, part)
//
// Appends the points (x[i], y[i], z[i]) with the same code to part `part`
// through the point buffer of the node file: each widens the part's box and
// raises the part's last node and N by one. part 0 (the model has no part)
// first creates part 1 with empty ranges just after the current counts and
// sets part to 1. Returns 0, or the status of a failed node-file write
// (reported; the run has ended) or of a refusal: the three arrays differ in
// length, the part does not exist, or the work space cannot hold the new part
// (nothing appended then).
inline constexpr int append_refused = 20201;
[[nodiscard]] int append_nodes_to_part(run::run_context& rc, std::span<const float> x, std::span<const float> y,
                                       std::span<const float> z, int32_t code, int32_t& part);

}  // namespace hf::merge
