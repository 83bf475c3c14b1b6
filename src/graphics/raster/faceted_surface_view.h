// Faceted surfaces of the view picture (STL, polygon and Viewpoint surfaces
// and their interpolations): facet by facet, lit and outlined in white, or
// smooth-shaded alone.
#pragma once

#include <cstdint>
#include <span>
#include <tuple>

#include "geometry/surfaces/facet_topology.h"
#include "graphics/raster/render_lighting.h"
#include "graphics/raster/surface_grid_lines.h"
#include "graphics/raster/view_raster.h"

namespace hf::graphics {

// Facet records as the stored facet block holds them: 4 words each, the
// corner point numbers (from 1) in order around the facet; a triangle
// repeats its third corner as its fourth.
inline constexpr std::size_t facet_record_words = std::tuple_size_v<geometry::facet_record>;

// Every facet through the face rasteriser in the surface's colour, then its
// edges in white (a triangle three, a quadrilateral four; a shared edge is
// drawn by both facets). A facet naming a point outside the lists is
// skipped; records beyond the span are not read.
void view_faceted_surface(render_state& rs, const view_raster& v, int32_t surface_number,
                          const surface_screen_points& p, std::span<const int32_t> facets, int32_t facet_count);
// Every facet smooth-shaded through fill_lit_face; no edges.
void view_faceted_surface_fill(render_state& rs, const view_raster& v, int32_t surface_number,
                               const surface_screen_points& p, std::span<const int32_t> facets, int32_t facet_count);

}  // namespace hf::graphics
