// Part hooks: fills the upward calls of the part loop for every part. This
// file is the list of them.
//
// Live (part_loop_context):
//   curve_commands         the 2D curve commands
//   common_commands        the second common set
//   expressions            the run's expression services (node expressions)
//   find_or_add_node_set   the merge phase's node set store ("nset")
//
// Unset; the part library takes its defaults:
//   end_of_part_services   the end of every copy (completion/block_copy.cpp) passes
//                          none: block comments go to the run's saved comments,
//                          element counters last one call, no density function is
//                          defined, no node is projected onto a surface
//                          (surfaces, lin_projections)
//   element_writer_services the end of a part fills write_vhg_records,
//                          write_epb_records, write_face_load_records and
//                          collect_boundary_face_nodes itself; unset:
//                          remap_material_by_volume, find_ssf_surface_number,
//                          orient_face_by_point, edge_vectors_of_element,
//                          intersect_line_with_paired_surfaces (the shell elements
//                          keep their material, orientation and thickness)
//   history_listing_hooks  the history listing passes none: no region is
//                          highlighted and the display block is left alone
#include "commands/part_hooks.h"

#include <string>

#include "commands/common_commands.h"
#include "commands/solver_routing.h"
#include "merge/node_sets/node_set_store.h"

namespace hf::commands {

part::part_loop_context make_part_loop_context(command_context& cc) {
  return part::part_loop_context{
      .rc = cc.run,
      .state = *cc.part,
      .coordinate_kind = 0,
      .curve_commands = [&cc](const std::string& k) { return offer_to_2d_curves(cc, k); },
      .common_commands = [&cc](const std::string& k) {
        int32_t surface_use = 0;
        const handled_code code = run_common_commands_b(cc, k, surface_use);
        if (surface_use != 0) cc.part->mesh_stale_flag = 1;  // a region projects onto the redefined surface
        return static_cast<int32_t>(code);
      },
      .expressions = &cc.expressions,
      .find_or_add_node_set = &merge::find_or_add_node_set,
  };
}

}  // namespace hf::commands
