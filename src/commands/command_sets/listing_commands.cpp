// Listings of the second common set.
#include "commands/command_sets/listing_commands.h"

#include "commands/command_context.h"
#include "geometry/curves_3d/curve_3d_records.h"
#include "merge/commands/listings.h"
#include "merge/commands/model_size_summary.h"
#include "merge/interfaces/sliding_interfaces.h"
#include "merge/node_sets/node_set_commands.h"

namespace hf::commands {

// Each handler here passes the run to the merge library and reports the keyword as taken whatever
// the call found, which ends the search of the command table at its row. The keyword goes unused,
// so pinf and pinfo, which share this handler, behave alike.
handled_code part_contents_command(command_context& cc, const std::string&) {
  merge::report_part_contents(cc.run);
  return handled_code::taken;
}

handled_code curve_listing_command(command_context& cc, const std::string&) {
  // The table count is read from the workspace at each call, so curves defined since the last
  // listing are included.
  merge::list_3d_curve_info(cc.run, geometry::curve3d_table_count(cc.run.ws));
  return handled_code::taken;
}

handled_code surface_listing_command(command_context& cc, const std::string&) {
  merge::list_surface_info(cc.run, cc.surface_definitions.surface_count);
  return handled_code::taken;
}

handled_code node_set_listing_command(command_context& cc, const std::string&) {
  merge::list_node_sets(cc.run);
  return handled_code::taken;
}

// The call's result is dropped here, as in the deletion and definition handlers below: answering
// not_taken would send the keyword on to later rows and then to the 3D curve commands.
handled_code node_set_comment_command(command_context& cc, const std::string&) {
  (void)merge::describe_node_set(cc.run);
  return handled_code::taken;
}

handled_code node_set_deletion_command(command_context& cc, const std::string&) {
  (void)merge::delete_node_set_command(cc.run);
  return handled_code::taken;
}

handled_code sliding_interface_definition_command(command_context& cc, const std::string&) {
  (void)merge::sliding_interface_command(cc.run);
  return handled_code::taken;
}

handled_code sliding_interface_listing_command(command_context& cc, const std::string&) {
  merge::list_sliding_interfaces(cc.run);
  return handled_code::taken;
}

}  // namespace hf::commands
