// The node selection shared by the nodal load commands.
#include "merge/loads/node_selection.h"

#include <array>
#include <string>
#include <string_view>

#include "merge/merge_state.h"
#include "merge/node_sets/node_set_store.h"
#include "merge/queries/merged_node_lookup.h"
#include "part/node_arrays/coordinate_systems.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"

namespace hf::merge {
namespace {

// Turns typed input into either a node set or a single node. The reader clears the result and
// takes a keyword, which leads to a set looked up by name, a node looked up by number, or a point
// whose nearest node is sought; cylindrical and spherical points become Cartesian first. At most
// one of the set and the node is filled in, and selected_nodes then expands whichever it is to a
// list of nodes.
node_selection_status refuse_selection(run::command_io& io, std::string_view message) {
  run::write_message(io, message);
  run::report_input_error(io);
  return node_selection_status::refused;
}

// Three numbers with the given prompts; false when a read was abandoned.
bool read_three(run::command_io& io, const std::array<std::string_view, 3>& prompts, std::array<float, 3>& p) {
  int32_t ignored = 0;
  for (std::size_t d = 0; d < 3; ++d) {
    if (run::read_number(io, prompts[d], p[d], ignored) != 0) return false;
  }
  return true;
}

}  // namespace

node_selection_status read_node_selection(run::run_context& rc, node_selection& selection) {
  run::command_io& io = rc.io;
  // Cleared before the first prompt, so a read that is abandoned or refused cannot leave the set
  // or node of an earlier call behind.
  selection = node_selection{};
  std::string kind;
  if (run::read_keyword(io, " type of node specification:", kind) != 0) return node_selection_status::abandoned;

  if (run::keyword_is(kind, "nset")) {
    std::string name;
    if (run::read_keyword(io, " node set name:", name) != 0) return node_selection_status::abandoned;
    int32_t first_cell = 0;
    if (!find_or_add_node_set(rc.ws, name, selection.set, first_cell)) return node_selection_status::failed;
    return node_selection_status::read;
  }

  if (run::keyword_is(kind, "n")) {
    float real = 0.0f;
    int32_t k = 0;
    if (run::read_number(io, " node number:", real, k) != 0) return node_selection_status::abandoned;
    const node_table_view nodes = global_node_table(rc);
    // An empty model skips the search and takes 0, which the next test refuses; n is the node's
    // place in the table, k the number the user typed.
    const int32_t n = nodes.node_count == 0 ? 0 : first_node_with_merged_number(nodes.block(3), k);
    if (n == 0) return refuse_selection(io, " error - illegal node number");
    selection.node = n;
    selection.merged_number = k;
    return node_selection_status::read;
  }

  std::array<float, 3> p{};
  if (run::keyword_is(kind, "rt")) {
    if (!read_three(io, {" x-coordinate:", " y-coordinate:", " z-coordinate:"}, p)) {
      return node_selection_status::abandoned;
    }
  } else if (run::keyword_is(kind, "cy")) {
    if (!read_three(io, {" radius:", " angle:", " z-coordinate:"}, p)) return node_selection_status::abandoned;
    part::cylindrical_to_cartesian(p[0], p[1]);
  } else if (run::keyword_is(kind, "sp")) {
    if (!read_three(io, {" radius:", " first angle:", " second angle:"}, p)) {
      return node_selection_status::abandoned;
    }
    part::spherical_to_cartesian(p[0], p[1], p[2]);
  } else {
    return refuse_selection(io, " error - illegal node specification");
  }
  const node_table_view table = global_node_table(rc);
  selection.node = nearest_first_node(table, p[0], p[1], p[2]);
  // Finding no node is not refused here: the status is still read, with node 0, and selected_nodes
  // then gives an empty list.
  if (selection.node != 0) selection.merged_number = table.merged_number(selection.node);
  return node_selection_status::read;
}

std::vector<int32_t> selected_nodes(const run::work_space& ws, const node_selection& selection) {
  if (selection.set != 0) return node_set_nodes(ws, selection.set);
  if (selection.node != 0) return {selection.node};
  return {};
}

}  // namespace hf::merge
