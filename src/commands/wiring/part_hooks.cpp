// Part hooks: fills the upward calls of the part loop for every part. This
// file is the list of them.
//
// Live (part_loop_context):
//   curve_commands         the 2D curve commands
//   common_commands        the second common set
//   expressions            the run's expression services (node expressions)
//   find_or_add_node_set   the merge phase's node set store ("nset")
//   surface_commands       the surface readers of sf, sfi, ssf, ssfi and ms
//   plate_picture_command  the picture commands of plate and disk parts (app/)
//   block_picture_command  the picture commands of block and cylinder parts (app/)
//   draw_current_part      the part highlight after strghl, strghli and clrghl (app/)
//   fit_index_window       the computational window's fit at part opening (app/)
//
// Unset; the part library takes its defaults:
//   end_of_part_services   the end of every copy (completion/block_copy.cpp) passes
//                          none: block comments go to the run's saved comments,
//                          element counters last one call, no density function is
//                          defined; the end of the part projects the spaced
//                          lines of the edge distribution and the follow-ups
//                          of a lin region itself
//   element_writer_services the end of a part fills write_vhg_records,
//                          write_epb_records, write_face_load_records,
//                          collect_boundary_face_nodes, find_ssf_surface_number,
//                          intersect_line_with_paired_surfaces and
//                          remap_material_by_volume itself; unset:
//                          orient_face_by_point, edge_vectors_of_element (the
//                          shell elements keep their orientation and thickness)
#include "commands/wiring/part_hooks.h"

#include <string>

#include "commands/command_sets/common_commands.h"
#include "commands/command_sets/solver_routing.h"
#include "commands/wiring/surface_definition_wiring.h"
#include "geometry/surfaces/surface_definition.h"
#include "merge/node_sets/node_set_store.h"

namespace hf::commands {
namespace {

// The readers run with define flag 0: they fill the record and define no
// surface.
part::surface_command_services surface_command_services_of(command_context& cc) {
  part::surface_command_services s;
  s.read_inline_surface = [&cc](geometry::surface_reader reader, int32_t kind, const std::string& keyword,
                                geometry::current_surface_record& current) {
    geometry::surface_reader_context ctx = surface_reader_context_of(cc);
    ctx.current = current;
    geometry::surface_reader_call call;
    call.keyword = keyword;
    call.kind = kind;
    call.mode = 0;
    call.surface_count = cc.surface_definitions.surface_count;
    reader(ctx, call);
    if (call.status == geometry::reader_status::complete) current = ctx.current;
    return call.status;
  };
  s.select_surface = [&cc](int32_t& n, geometry::current_surface_record& current) {
    return geometry::select_surface_for_projection(cc.run.io, cc.run.ws, cc.surface_definitions, n, current);
  };
  return s;
}

}  // namespace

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
      .surface_commands = surface_command_services_of(cc),
      .plate_picture_command = cc.plate_picture_command,
      .block_picture_command = cc.block_picture_command,
      .draw_current_part = cc.draw_current_part ? std::function<void()>([&cc] { cc.draw_current_part(*cc.part); })
                                                : std::function<void()>{},
      .fit_index_window = cc.fit_index_window ? std::function<void()>([&cc] { cc.fit_index_window(*cc.part); })
                                              : std::function<void()>{},
  };
}

}  // namespace hf::commands
