// Viewpoint surface wiring: the vpsd creator in the run's surface reader
// context (with the picture array grown to the largest grid, as after sd),
// the Viewpoint writer, and the facet point editor with the part phase's
// reader of component keywords.
#include "commands/wiring/viewpoint_surface_wiring.h"

#include "commands/wiring/surface_definition_wiring.h"
#include "geometry/surfaces/viewpoint_reader.h"
#include "geometry/surfaces/viewpoint_writer.h"
#include "part/region_commands/node_placement_commands.h"

namespace hf::commands {
namespace {

int32_t read_component_flags(run::command_io& io, std::array<int32_t, 3>& flags) {
  part::coordinate_mask mask;
  const int32_t status = part::parse_coordinate_mask(io, mask);
  if (status == 0) flags = mask.flags;
  return status;
}

}  // namespace

void install_viewpoint_surfaces(command_context& cc) {
  surface_services& s = cc.surfaces.services;
  s.define_viewpoint_surfaces = [&cc](int32_t first, int32_t& changed) {
    geometry::surface_reader_context ctx = surface_reader_context_of(cc);
    geometry::define_viewpoint_surfaces(ctx, cc.surface_definitions, first, changed);
    fit_display_points_to_surface_grids(cc.run);
  };
  s.write_viewpoint_surface = [&cc] {
    geometry::write_viewpoint_surface(cc.run.io, cc.run.ws, cc.surface_definitions.surface_count);
  };
  s.edit_polygon_surface_node = [&cc](surface_identifier_text&, polygon_node_edit mode) {
    const int32_t code =
        geometry::edit_facet_surface_point(cc.run.io, cc.run.ws, cc.surface_definitions.surface_count,
                                           mode == polygon_node_edit::add, read_component_flags);
    return static_cast<polygon_node_status>(code);
  };
}

}  // namespace hf::commands
