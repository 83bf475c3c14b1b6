// Hidden-line passes of surfaces stored as facets (triangles and
// quadrilaterals by point number): the depth pass fills each facet and
// writes its four edges, the visible pass draws the edges' stretches that
// still own their pixels.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/hidden/surface_raster_points.h"

namespace hf::graphics {

// The facets: 4 point numbers (from 1) a facet, corners in order around it;
// a triangle repeats its third corner. Facets naming points outside the
// arrays are skipped; a count beyond the list is cut to the list.
struct surface_facet_list {
  std::span<const int32_t> corners;
  int32_t count = 0;
  int32_t facets_held() const;
};

// Each facet with every corner not above the eye plane whose box meets the
// raster: filled, then each edge with both ends below the eye plane written.
void draw_facet_depth_pass(const surface_point_arrays& points, const surface_facet_list& facets, display_raster& r,
                           const raster_depth_scaling& s);

// Each facet meeting the raster with no corner above the eye plane: its four
// edges drawn through the pen where visible.
void draw_facet_visible_pass(const stretch_pen& pen, const surface_point_arrays& points,
                             const surface_facet_list& facets, const display_raster& r,
                             const raster_depth_scaling& s);

}  // namespace hf::graphics
