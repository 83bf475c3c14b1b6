// The label pictures of the defined geometry on the draw picture: surface
// numbers, surface points, surface edges, curve numbers and curve points,
// each label kept clear of the others and stored for picking.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "graphics/attributes/draw_label_frame.h"
#include "graphics/raster/surface_points_view.h"

namespace hf::graphics {

// A displayed 3D curve: its number and its points on the screen.
struct screen_curve {
  int32_t number = 0;
  std::vector<screen_node> points;
};

// "la sd": each surface's number once, at the first grid point from the
// centre outwards (or facet centre) inside 0.05 .. 0.95 that has room.
void draw_surfaces(draw_label_frame& f, std::span<const view_surface_shape> surfaces, int32_t caption_switch);
// "la sdpt": grid corners, then other boundary points, then interior points
// (trimming triangle corners first in each pass, polygon facet corners in
// the last), each labelled s.i.j in white, green and yellow with a cross.
void draw_surface_points(draw_label_frame& f, std::span<const view_surface_shape> surfaces, int32_t caption_switch);
// "la se": s.e at the middle of each of the four edges of a point grid.
void draw_surface_edges(draw_label_frame& f, std::span<const view_surface_shape> surfaces, int32_t caption_switch);
// "la crv": each curve's number once, from its middle outwards.
void draw_curves(draw_label_frame& f, std::span<const screen_curve> curves, int32_t caption_switch);
// "la crvpt": end points first, then the inner points, labelled c.p.
void draw_curve_points(draw_label_frame& f, std::span<const screen_curve> curves, int32_t caption_switch);

}  // namespace hf::graphics
