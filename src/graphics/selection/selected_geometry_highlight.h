// One selected geometry item drawn over the physical window's picture in the
// current pen: a finished part's recorded outline, a 3-D curve, a surface's
// display lines (thinned grid lines, trimmed interior lines and trimming
// segments, facet segments) or one edge of a surface. The caller chooses the
// colour and the drawing mode. Every routine first makes the physical window
// current and draws nothing without one; items out of range, hidden or
// undefined draw nothing, and records naming nodes or points outside their
// tables are left out.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/selection/selection_services.h"

namespace hf::graphics {

// The lines of t chosen by the thinning rule: step max(1, t / (3 t^0.4)),
// at most max_step when that is above 0; lines 1, 1 + k, ... and t.
int32_t thinned_line_step(int32_t t, int32_t max_step);

void draw_selected_part_physical(const selection_model& m, const selection_window_services& w, int32_t part);
void draw_selected_curve_physical(const selection_model& m, const selection_window_services& w, int32_t curve);
// A composite stands for each of its members in list order.
void draw_selected_surface_physical(const selection_model& m, const selection_window_services& w, int32_t surface);
void draw_selected_surface_edge_physical(const selection_model& m, const selection_window_services& w,
                                         int32_t surface, int32_t edge);

// Edge 1 the first row, 2 the last column, 3 the last row, 4 the first
// column, each one polyline; another edge draws nothing.
void draw_grid_surface_edge(const mapped_lines& lines, const point_block& grid, int32_t nu, int32_t nv, int32_t edge);
// Group `edge` (from 1) of an edge list; nothing when the list is shorter.
void draw_surface_edge_polyline(const mapped_lines& lines, const point_block& points,
                                std::span<const int32_t> edge_list, int32_t edge);

// The display lines of one shown surface (not a composite).
void draw_stored_surface_lines(const mapped_lines& lines, const stored_surface& s);

// The outline record of part p in boundary_face_nodes, drawn through the
// global node table (x of node n at word n, y at N + n, z at 2N + n).
void draw_part_outline_polylines(const mapped_lines& lines, std::span<const int32_t> outlines,
                                 std::span<const int32_t> nodes, int32_t node_count, int32_t part);

}  // namespace hf::graphics
