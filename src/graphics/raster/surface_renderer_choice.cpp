// The view renderer of each surface type: faceted surfaces facet by facet,
// trimmed surfaces by their visible cells and trim triangles, VAZ surfaces
// by their height bands, every other type as its point grid.
#include "graphics/raster/surface_renderer_choice.h"

namespace hf::graphics {

surface_renderer choose_surface_renderer(geometry::surface_type type, int32_t surface_interior_switch) {
  using geometry::surface_type;
  const bool interiors = surface_interior_switch == 0;
  switch (type) {
    case surface_type::none:
    case surface_type::composite:
      return surface_renderer::none;
    case surface_type::polygon:
    case surface_type::polygon_interpolated:
      return interiors ? surface_renderer::faceted : surface_renderer::faceted_fill;
    case surface_type::trimmed_nurbs:
    case surface_type::trimmed_iges:
      return interiors ? surface_renderer::trimmed : surface_renderer::trimmed_fill;
    case surface_type::radius_data:
      return surface_renderer::height_bands;
    default:
      return interiors ? surface_renderer::grid : surface_renderer::grid_fill;
  }
}

}  // namespace hf::graphics
