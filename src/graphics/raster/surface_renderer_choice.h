// Which view renderer draws a surface definition: chosen by the surface's
// type and by the surface interiors switch ("sdint"), not by the grid-lines
// switch of the other pictures.
#pragma once

#include <cstdint>

#include "geometry/surfaces/surface_records.h"

namespace hf::graphics {

enum class surface_renderer {
  none,          // undefined, or a composite whose members are drawn themselves
  faceted,       // view_faceted_surface
  faceted_fill,  // view_faceted_surface_fill
  trimmed,       // view_trimmed_surface
  trimmed_fill,  // view_trimmed_surface_fill
  height_bands,  // the VAZ surface's bands and frame, either way
  grid,          // view_grid_surface
  grid_fill,     // view_grid_surface_fill
};

// surface_interior_switch: 0 interiors on (the renderers with lines), any
// other value off (the smooth-shaded twins).
[[nodiscard]] surface_renderer choose_surface_renderer(geometry::surface_type type, int32_t surface_interior_switch);

}  // namespace hf::graphics
