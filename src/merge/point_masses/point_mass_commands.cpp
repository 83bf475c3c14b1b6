// npm and pm of the merge phase: the readers of the part phase, then the
// node and the record they add to the merged model.
#include "merge/point_masses/point_mass_commands.h"

#include <array>
#include <bit>

#include "merge/commands/display_state.h"
#include "merge/face_tables/displayed_nodes.h"
#include "merge/merge_nodes.h"
#include "merge/merge_state.h"
#include "merge/point_masses/node_table_growth.h"
#include "merge/tolerance/tolerance_commands.h"
#include "part/region_commands/mass_spring_commands.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"

namespace hf::merge {
namespace {

// The node table keeps a new point's code as three times its packed code.
constexpr int32_t mass_node_code_factor = 3;

// Reals are stored by their bits, not converted, so readers must cast them back the same way. The
// node is the table index, not the merged number; the listing translates it when it prints.
void fill_record(std::span<int32_t> r, int32_t node, const part::point_mass_options& o) {
  r[0] = node;
  r[1] = std::bit_cast<int32_t>(o.mass);
  for (std::size_t a = 0; a < 3; ++a) r[2 + a] = std::bit_cast<int32_t>(o.inertia[a]);
  r[5] = std::bit_cast<int32_t>(o.proportional_damping);
  r[6] = std::bit_cast<int32_t>(o.critical_damping);
  r[7] = o.mass_code;
}

}  // namespace

merge_command_result add_new_point_mass(merge_context& mc) {
  run::run_context& rc = mc.rc;
  part::mass_point_definition p;
  // The reader's failure ends the command before the model is touched; like every other path it
  // returns taken.
  if (part::read_mass_point_definition(rc.io, p) != 0) return merge_command_result::taken;

  const std::array<float, 1> x{p.xyz[0]}, y{p.xyz[1]}, z{p.xyz[2]};
  int32_t part = rc.state.get_state_word(run::state_word::parts_started);
  if (append_nodes_to_part(rc, x, y, z, p.constraint_code, part) != 0) return merge_command_result::taken;
  // Records sit at the place of their number: number 3 ends at word 24 and fills offsets 16 to 23.
  const int64_t record_end = int64_t{merge_point_mass_record_words} * p.node;
  // The longer record array is asked for first because grow_node_table makes the grow_ws_arrays
  // call that serves both. The node count already includes the new node here.
  if ((rc.ws.get_ws_array_length(run::ws_slot::new_point_masses) < record_end &&
       !rc.ws.set_ws_array_length(run::ws_slot::new_point_masses, record_end)) ||
      !grow_node_table(mc, 1, 0)) {
    return merge_command_result::taken;
  }
  const int32_t n = rc.counts.node_count;
  {
    // The view is taken after the growth, since the blocks have a new stride by then.
    node_table_view nodes = global_node_table(rc);
    for (int a = 0; a < 3; ++a) nodes.set_coordinate(a, n, p.xyz[static_cast<std::size_t>(a)]);
    // The node starts out as its own merged number, tied to no other node.
    nodes.merged_number(n) = n;
    nodes.constraint_code(n) = mass_node_code_factor * p.constraint_code;
  }
  fill_record(rc.ws.array(run::ws_slot::new_point_masses)
                  .subspan(static_cast<std::size_t>(record_end - merge_point_mass_record_words), merge_point_mass_record_words),
              n, p.mass);
  (void)mark_displayed_nodes(rc, mc.faces, mc.display.element_type_display_flags, n);
  // When no stored merge was run again, the live nodes are numbered here and both counts get the
  // same value.
  if (!rerun_stored_merge(mc, mc.phase.services.tolerance_links)) {
    const int32_t live = number_live_nodes(rc);
    rc.state.set_state_word(run::state_word::live_node_count, live);
    rc.state.set_state_word(run::state_word::merged_node_count, live);
  }
  return merge_command_result::taken;
}

merge_command_result add_point_mass(merge_context& mc) {
  run::run_context& rc = mc.rc;
  int32_t number = 0;
  if (!run::read_integer_value(rc.io, " node number:", number)) return merge_command_result::taken;
  int32_t node = 0;
  {
    const node_table_view nodes = global_node_table(rc);
    // A number of zero or less never enters the loop and ends in the error below. The search stops
    // at the first match, so of several nodes merged under one number the lowest index gets the
    // mass.
    for (int32_t i = 1; i <= nodes.node_count && number > 0; ++i) {
      if (nodes.merged_number(i) == number) {
        node = i;
        break;
      }
    }
  }
  if (node == 0) {
    run::write_message(rc.io, " error - illegal node number");
    run::report_input_error(rc.io);
    return merge_command_result::taken;
  }
  part::point_mass_options o;
  if (part::read_point_mass_options(rc.io, o) != 0) return merge_command_result::taken;
  const int64_t length = rc.ws.get_ws_array_length(run::ws_slot::point_masses);
  // Rounds down to a whole record: a length of 19 gives 16, and the array becomes 24 words long.
  const int64_t at = length - length % merge_point_mass_record_words;
  if (!rc.ws.set_ws_array_length(run::ws_slot::point_masses, at + merge_point_mass_record_words) || !rc.ws.grow_ws_arrays()) {
    return merge_command_result::taken;
  }
  // The span is fetched only after the array has grown, so that it covers the new record.
  fill_record(rc.ws.array(run::ws_slot::point_masses).subspan(static_cast<std::size_t>(at), merge_point_mass_record_words),
              node, o);
  return merge_command_result::taken;
}

}  // namespace hf::merge
