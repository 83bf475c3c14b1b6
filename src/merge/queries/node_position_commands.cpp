// Merge-phase commands on single points: moving a merged node (pn), the
// nearest merged node (ajnp, sajnp) and the reference point of the inertia
// report (refe, cenref).
#include "merge/queries/node_position_commands.h"

#include <algorithm>
#include <utility>

#include "merge/merge_state.h"
#include "merge/queries/merged_node_lookup.h"
#include "part/options/part_options.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/work_space/part_records.h"

namespace hf::merge {
namespace {

// ws_node_positions record: node, old x y z, new x y z.
constexpr int node_position_words = 7;

// Reports and returns the status in one step, so that both checks in move_merged_node, the range
// of n and the search for its nodes, refuse alike.
node_position_status refuse_missing_node(run::command_io& io, int32_t n) {
  run::write_message(io, " error - node " + run::format_integer(n, 8) + " does not exist");
  run::report_input_error(io);
  return node_position_status::refused;
}

// Widens the box of the first part (in part order) whose node range holds
// node i; a node in no part's range widens nothing.
void widen_box_of_part_holding(run::run_context& rc, int32_t i, const std::array<float, 3>& p) {
  const int32_t parts = rc.state.get_state_word(run::state_word::parts_started);
  const std::span<const int32_t> table = std::as_const(rc.ws).array(run::ws_slot::part_ranges);
  std::span<int32_t> extents = rc.ws.array(run::ws_slot::part_values);
  for (int32_t part = 1; part <= parts; ++part) {
    const std::size_t t = static_cast<std::size_t>(run::part_range_words) * static_cast<std::size_t>(part - 1);
    // The first two words of a part's record are its first and last node. A table too short for
    // the part ends the search.
    if (t + 2 > table.size()) return;
    if (i < table[t] || i > table[t + 1]) continue;
    const std::size_t e = static_cast<std::size_t>(run::part_value_words) * static_cast<std::size_t>(part - 1);
    if (e + 6 > extents.size()) return;
    std::span<int32_t> box = extents.subspan(e, 6);
    for (int d = 0; d < 3; ++d) {
      // Words 1 to 3 of the box are the minima and 4 to 6 the maxima, kept as reals in integer
      // words. A box from 0 to 2 in x becomes 0 to 3 for a point at 3. It never shrinks, even when
      // the moved node was the one that set its edge.
      run::set_real_word(box, d + 1, std::min(run::real_word(box, d + 1), p[static_cast<std::size_t>(d)]));
      run::set_real_word(box, d + 4, std::max(run::real_word(box, d + 4), p[static_cast<std::size_t>(d)]));
    }
    return;
  }
}

}  // namespace

node_position_status move_merged_node(run::run_context& rc) {
  run::command_io& io = rc.io;
  float real = 0.0f;
  int32_t n = 0;
  if (run::read_number(io, " node number:", real, n) != 0) return node_position_status::abandoned;
  // n is a merged number, and the lower limit matters: nodes with merged number 0 take no part and
  // must not be moved together.
  if (n < 1 || n > rc.counts.node_count) return refuse_missing_node(io, n);
  std::array<float, 3> p{};
  int32_t ignored = 0;
  if (run::read_number(io, " x-coordinate:", p[0], ignored) != 0) return node_position_status::abandoned;
  if (run::read_number(io, " y-coordinate:", p[1], ignored) != 0) return node_position_status::abandoned;
  if (run::read_number(io, " z-coordinate:", p[2], ignored) != 0) return node_position_status::abandoned;

  // The nodes are counted first so that the records can grow once, and nothing has changed yet if
  // the command is refused or the growth fails. The view is confined to this block because the
  // resize may make it stale.
  int64_t moved = 0;
  {
    const node_table_view nodes = global_node_table(rc);
    for (int32_t i = 1; i <= nodes.node_count; ++i) {
      if (nodes.merged_number(i) == n) ++moved;
    }
  }
  if (moved == 0) return refuse_missing_node(io, n);

  // One growth of the record array for all the nodes; it may move arrays,
  // so the node table is fetched after it.
  const int64_t old_length = rc.ws.get_ws_array_length(run::ws_slot::merge_node_positions);
  // New records go behind those of earlier moves. With 14 words present and two nodes to move, the
  // length becomes 28 and the records start at 14 and 21.
  if (!rc.ws.resize_ws_array(run::ws_slot::merge_node_positions, old_length + node_position_words * moved)) {
    return node_position_status::failed;
  }
  node_table_view nodes = global_node_table(rc);
  std::span<int32_t> records = rc.ws.array(run::ws_slot::merge_node_positions);
  std::size_t at = static_cast<std::size_t>(old_length);
  for (int32_t i = 1; i <= nodes.node_count; ++i) {
    // The same test as in the counting loop, so the records written fill exactly the added words.
    if (nodes.merged_number(i) != n) continue;
    std::span<int32_t> r = records.subspan(at, node_position_words);
    at += node_position_words;
    r[0] = i;
    for (int d = 0; d < 3; ++d) {
      // The old coordinate has to be saved before set_coordinate overwrites it. Words count from 1
      // here: r[0] is word 1, the old position takes words 2 to 4 and the new one 5 to 7.
      run::set_real_word(r, d + 2, nodes.coordinate(d, i));
      run::set_real_word(r, d + 5, p[static_cast<std::size_t>(d)]);
      nodes.set_coordinate(d, i, p[static_cast<std::size_t>(d)]);
    }
    // Called for each moved node, since nodes sharing a merged number may belong to different
    // parts, and each such part's box has to take in the point.
    widen_box_of_part_holding(rc, i, p);
  }
  return node_position_status::done;
}

void find_nearest_merged_node(run::run_context& rc, bool shown) {
  const int32_t number = report_nearest_merged_node(rc, shown);
  // 0 means an abandoned read or no node found; the node picked before then stays.
  if (number != 0) rc.state.set_state_word(run::state_word::picked_node, number);
}

node_position_status set_inertia_reference_point(run::run_context& rc, inertia_reference_point& reference) {
  constexpr std::array<std::string_view, 3> prompts{" x-coordinate:", " y-coordinate:", " z-coordinate:"};
  int32_t ignored = 0;
  for (std::size_t d = 0; d < 3; ++d) {
    if (run::read_number(rc.io, prompts[d], reference.point[d], ignored) != 0) return node_position_status::abandoned;
  }
  // Raised only after all three coordinates are read; an abandoned read leaves the flag as it was.
  reference.flag = 1;
  return node_position_status::done;
}

// Only the flag is lowered; the coordinates stay in the structure.
void clear_inertia_reference_point(inertia_reference_point& reference) { reference.flag = 0; }

}  // namespace hf::merge
