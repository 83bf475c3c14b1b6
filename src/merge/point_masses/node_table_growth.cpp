// Node table growth for the nodes that merge-phase commands add.
#include "merge/point_masses/node_table_growth.h"

#include <algorithm>

#include "merge/face_tables/face_tables.h"
#include "merge/merge_nodes.h"
#include "merge/merge_state.h"

namespace hf::merge {
namespace {

// Coordinates, merged number and constraint code: each block holds one word a node, so a block's
// start depends on the node count.
constexpr int node_table_blocks = 5;
constexpr int64_t min_work_nodes = 200;

// Rounds up, so a partly filled word counts: 33 nodes at 16 a word take 3 words.
int64_t words_for_bits(int64_t a, int64_t b) { return (a + b - 1) / b; }

bool at_least(run::work_space& ws, run::ws_slot slot, int64_t length) {
  return ws.get_ws_array_length(slot) >= length || ws.set_ws_array_length(slot, length);
}

}  // namespace

bool grow_node_table(merge_context& mc, int32_t added, int32_t extra_elements) {
  run::run_context& rc = mc.rc;
  run::work_space& ws = rc.ws;
  const int64_t n = rc.counts.node_count;
  const int64_t old_n = n - added;
  if (added <= 0 || old_n < 0) return true;
  const int64_t elements =
      int64_t{mc.faces.solid_face_count} + rc.counts.beam_count + rc.counts.shell_count + extra_elements;
  const int64_t work = 2 * n + std::max(n, min_work_nodes) + std::max(2 * n, elements) + 5;
  // All lengths are asked for before the one grow_ws_arrays call, and a failure returns before any
  // block has moved.
  if (!at_least(ws, run::ws_slot::node_display_bits, words_for_bits(n, 16)) ||
      !at_least(ws, run::ws_slot::global_nodes, node_table_blocks * n) || !at_least(ws, run::ws_slot::merge_work, work) ||
      !at_least(ws, run::ws_slot::node_active_bits, std::min(words_for_bits(n, 32), n)) || !ws.grow_ws_arrays()) {
    return false;
  }
  const std::span<int32_t> words = ws.array(run::ws_slot::global_nodes);
  // With 4 old nodes and 5 new, block 4 goes from words 16-19 to 20-23 and block 1 from 4-7 to
  // 5-8. Going upwards, block 1 would overwrite the start of block 2 before it was moved. Source
  // and target can overlap within a block too, hence copy_backward. Block 0 keeps its place.
  for (int b = node_table_blocks - 1; b >= 1; --b) {
    const auto from = words.begin() + b * old_n;
    std::copy_backward(from, from + old_n, words.begin() + b * n + old_n);
  }
  // The tail of each block still holds words of the old layout.
  for (int b = 0; b < node_table_blocks; ++b) {
    std::fill(words.begin() + b * n + old_n, words.begin() + (b + 1) * n, 0);
  }
  activate_new_nodes(rc);
  return true;
}

}  // namespace hf::merge
