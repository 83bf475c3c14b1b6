// What the face-table builders share: node coordinates (as merged for the
// measures), part ranges and the growing record store.
#include "merge/face_tables/face_build_support.h"

#include <bit>

#include "merge/merged_coordinates.h"
#include "run/work_space/part_records.h"

namespace hf::merge::face_support {

// Supplies node coordinates as a copy or as a view of the node table, with or without joined nodes
// moved together, and also looks up element ranges and grows record tables. The node table is read
// as blocks of N words: x, y, z, then the merged numbers. Copies survive any growth of the work
// space, while views carry the table's offset so that a walk can notice a move and take them
// again. Growing a record store can cause such a move.
node_coordinates copy_node_coordinates(const run::work_space& ws, int32_t node_count) {
  node_coordinates c;
  const std::size_t n = node_count > 0 ? static_cast<std::size_t>(node_count) : 0;
  c.x.assign(n, 0.0f);
  c.y.assign(n, 0.0f);
  c.z.assign(n, 0.0f);
  const std::span<const int32_t> table = ws.array(run::ws_slot::global_nodes);
  const auto copy_block = [&](std::vector<float>& to, std::size_t block) {
    for (std::size_t i = 0; i < n; ++i) {
      // With N = 100, y of node 5 is block 1, i = 4, word 104. The first word past the table ends
      // the block, leaving the rest at 0.
      const std::size_t w = block * n + i;
      if (w >= table.size()) return;
      to[i] = std::bit_cast<float>(table[w]);
    }
  };
  copy_block(c.x, 0);
  copy_block(c.y, 1);
  copy_block(c.z, 2);
  return c;
}

node_coordinate_spans node_coordinates_in_place(const run::work_space& ws, int32_t node_count, node_coordinates& spare) {
  const std::size_t n = node_count > 0 ? static_cast<std::size_t>(node_count) : 0;
  const std::span<const int32_t> table = ws.array(run::ws_slot::global_nodes);
  if (table.size() < 3 * n) {
    spare = copy_node_coordinates(ws, node_count);
    // These spans point into the caller's spare, which must outlive them and stay unchanged.
    // Offset 0 makes moved_since answer false, as growth of the work space cannot disturb them.
    return {spare.x, spare.y, spare.z, 0};
  }
  // The words hold the bits of the coordinates (written by bit_cast) and are
  // only read while the spans live.
  const float* words = reinterpret_cast<const float*>(table.data());
  return {{words, n}, {words + n, n}, {words + 2 * n, n}, ws.get_ws_array_offset(run::ws_slot::global_nodes)};
}

node_coordinates copy_merged_node_coordinates(const run::run_context& rc, int32_t node_count) {
  node_coordinates c = copy_node_coordinates(rc.ws, node_count);
  if (!run::nodes_are_joined(rc.state, node_count)) return c;
  const auto n = static_cast<std::size_t>(node_count);
  const std::span<const int32_t> table = rc.ws.array(run::ws_slot::global_nodes);
  // The merged numbers are the fourth block; a table too short to hold it gives each node its own
  // place.
  if (table.size() < 4 * n) return c;
  take_merged_node_coordinates(c.x, c.y, c.z, table.subspan(3 * n, n),
                               rc.state.get_state_word(run::state_word::merged_node_count));
  return c;
}

node_coordinate_spans merged_node_coordinates_in_place(const run::run_context& rc, int32_t node_count,
                                                       node_coordinates& spare) {
  if (!run::nodes_are_joined(rc.state, node_count)) return node_coordinates_in_place(rc.ws, node_count, spare);
  spare = copy_merged_node_coordinates(rc, node_count);
  return {spare.x, spare.y, spare.z, 0};
}

element_range part_element_range(const run::work_space& ws, int32_t part, int first_word) {
  const std::span<const int32_t> table = ws.array(run::ws_slot::part_ranges);
  if (part < 1) return {};
  const int64_t w = int64_t{run::part_range_words} * (part - 1) + first_word;  // from 1
  // w counts from 1 and the pair ends at word w + 1, so both must fit. For part 1 and first_word 7
  // the words read are at indices 6 and 7.
  if (w + 1 > static_cast<int64_t>(table.size())) return {};
  return {table[static_cast<std::size_t>(w - 1)], table[static_cast<std::size_t>(w)]};
}

bool record_store::reserve(int64_t records) {
  const int64_t needed = records * words_;
  const int64_t length = ws_.get_ws_array_length(slot_);
  if (needed <= length) return true;
  // Growing by half keeps repeated small requests cheap: a slot of 600 words asked for 606 goes to
  // 900, while a request for 1200 gets exactly that.
  const int64_t grown = std::max(needed, length + length / 2);
  if (grown <= run::max_work_space_words && ws_.resize_ws_array(slot_, grown)) return true;
  // When the larger size is over the limit or refused, the bare need may still fit, so only a
  // failure here is reported.
  return ws_.resize_ws_array(slot_, needed);
}

}  // namespace hf::merge::face_support
