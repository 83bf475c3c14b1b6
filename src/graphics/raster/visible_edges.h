// Edges drawn where they are themselves the visible surface of the display
// raster: the face renderers walk the edges they wrote with
// write_segment_depth again and draw the stretches whose pixels are covered
// and hold exactly the edge's own code.
#pragma once

#include "graphics/raster/segment_walk.h"

namespace hf::graphics {

// Dash length of draw_surface_edge_dashed per unit of the token scale.
inline constexpr float surface_edge_dash_per_token = 0.006f;

// The ends: x, y pixel coordinates, p the depth in code units, q, r the
// picture u, v drawn; they may come back exchanged. A stretch goes on across
// steps that are covered by other codes and ends at the first uncovered
// step (or the end of the range).
void draw_surface_edge(const stretch_pen& pen, const display_raster& d, scan_end& e1, scan_end& e2);
// draw_surface_edge of ends that setup_segment_scan has ordered into s.
void draw_scanned_surface_edge(const stretch_pen& pen, const display_raster& d, const scan_end& e1,
                               const scan_end& e2, const segment_scan& s);
// The same walk, for the renderer that calls it by its own name.
void draw_surface_edge_alt(const stretch_pen& pen, const display_raster& d, scan_end& e1, scan_end& e2);
// A stretch ends at the first step that is not on the surface.
void draw_surface_edge_strict(const stretch_pen& pen, const display_raster& d, scan_end& e1, scan_end& e2);
// draw_surface_edge with the stretches dashed along (u, v, w), dash length
// 0.006 token_scale; a one-pixel edge is drawn solid. w1, w2 stay with the
// depths they were given with.
void draw_surface_edge_dashed(const stretch_pen& pen, const display_raster& d, scan_end& e1, float w1,
                              scan_end& e2, float w2, float token_scale);

}  // namespace hf::graphics
