// The node specification shared by the nodal load commands.
#include "merge/loads/node_specification.h"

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

// Reads one node specification from the command input and later lists the nodes it stands for.
// Input runs through read_node_specification in stages: a keyword, then the arguments of that
// keyword, then a lookup in the sets or the merged node table. A read that gives up ends the call
// at once with abandoned, while a bad keyword or number goes through refuse, which writes its
// message before the input error is reported. The result goes to specified_nodes, where 0 in a
// field means not given.
node_specification_status refuse(run::command_io& io, std::string_view message) {
  run::write_message(io, message);
  run::report_input_error(io);
  return node_specification_status::refused;
}

// Three numbers with the given prompts; false when a read was abandoned.
bool read_three(run::command_io& io, const std::array<std::string_view, 3>& prompts, std::array<float, 3>& p) {
  int32_t ignored = 0;
  for (std::size_t d = 0; d < 3; ++d) {
    // Stops at the first read that gives up, so the later prompts are not shown; p may then hold
    // only some of the values, and the callers return without using it.
    if (run::read_number(io, prompts[d], p[d], ignored) != 0) return false;
  }
  return true;
}

}  // namespace

node_specification_status read_node_specification(run::run_context& rc, node_specification& spec) {
  run::command_io& io = rc.io;
  spec = node_specification{};
  std::string kind;
  if (run::read_keyword(io, " type of node specification:", kind) != 0) return node_specification_status::abandoned;

  if (run::keyword_is(kind, "nset")) {
    std::string name;
    if (run::read_keyword(io, " node set name:", name) != 0) return node_specification_status::abandoned;
    int32_t first_cell = 0;
    if (!find_or_add_node_set(rc.ws, name, spec.set, first_cell)) return node_specification_status::failed;
    return node_specification_status::read;
  }

  if (run::keyword_is(kind, "n")) {
    float real = 0.0f;
    int32_t k = 0;
    if (run::read_number(io, " node number:", real, k) != 0) return node_specification_status::abandoned;
    const node_table_view nodes = global_node_table(rc);
    const int32_t n = nodes.node_count == 0 ? 0 : first_node_with_merged_number(nodes.block(3), k);
    if (n == 0) return refuse(io, " error - illegal node number");
    spec.node = n;
    spec.merged_number = k;
    return node_specification_status::read;
  }

  std::array<float, 3> p{};
  if (run::keyword_is(kind, "rt")) {
    if (!read_three(io, {" x-coordinate:", " y-coordinate:", " z-coordinate:"}, p)) {
      return node_specification_status::abandoned;
    }
  } else if (run::keyword_is(kind, "cy")) {
    if (!read_three(io, {" radius:", " angle:", " z-coordinate:"}, p)) return node_specification_status::abandoned;
    // z is the same in both systems, so only the radius and angle are converted, in place; the
    // spherical case needs all three.
    part::cylindrical_to_cartesian(p[0], p[1]);
  } else if (run::keyword_is(kind, "sp")) {
    if (!read_three(io, {" radius:", " first angle:", " second angle:"}, p)) {
      return node_specification_status::abandoned;
    }
    part::spherical_to_cartesian(p[0], p[1], p[2]);
  } else {
    return refuse(io, " error - illegal node specification");
  }
  const node_table_view table = global_node_table(rc);
  spec.node = nearest_first_node(table, p[0], p[1], p[2]);
  if (spec.node != 0) spec.merged_number = table.merged_number(spec.node);
  return node_specification_status::read;
}

std::vector<int32_t> specified_nodes(const run::work_space& ws, const node_specification& spec) {
  // The set is tested first, but the order decides nothing for a specification just read, as that
  // fills at most one of the two.
  if (spec.set != 0) return node_set_nodes(ws, spec.set);
  if (spec.node != 0) return {spec.node};
  return {};
}

}  // namespace hf::merge
