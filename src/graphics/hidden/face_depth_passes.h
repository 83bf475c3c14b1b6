// Depth passes of the display picture's element faces: the shown 4-node
// faces (solids one-sided unless both sides are asked for, shells always
// two-sided) and the 8-node faces, filled into the raster and their outlines
// written as lines, before any visible pass runs.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "graphics/hidden/display_face_items.h"

namespace hf::graphics {

// One projected quadrilateral: corners in order around it, pixel x, y
// (rows from the top) and scaled depth; a fill may reorder them.
struct depth_fill_quad {
  std::array<float, 4> x{}, y{}, z{};
};
// A cell of a block fill: its quadrilateral, the edges to leave out (edge k
// from corner k to k + 1) and its smallest and largest y.
struct depth_fill_cell {
  depth_fill_quad quad;
  std::array<int32_t, 4> edge_flags{};
  float ymin = 0, ymax = 0;
};

// The face fills the passes use: the quadrilateral depth fill (plane flag in
// and out, smallest and largest y) and the cell-block depth fill (cells row
// by row, nx by ny). Both write only pixels strictly inside the outline and
// clear their mask bits. A fill left empty writes nothing.
struct face_depth_fills {
  std::function<void(display_raster& d, depth_fill_quad& q, int32_t& plane_flag, float ymin, float ymax)> quad;
  std::function<void(display_raster& d, std::span<depth_fill_cell> cells, int32_t nx, int32_t ny)> cell_block;
};

// The 4-node faces: records 1 ... n3d (3dl) and n3d + 1 ... n2d (2dl). A face
// with a corner beyond the eye plane or a box missing the raster is left
// out; solid faces turned away are left out when two_sided_faces_flag is 0.
// Each edge is written when both its ends lie strictly before the eye plane.
void fill_face_depth(const mesh_line_tables& t, display_raster& d, const raster_depth_scaling& s,
                     const face_depth_fills& fills, int32_t two_sided_faces_flag);

// The 8-node faces: records 1 ... quadratic_3d (3dq) and up to
// quadratic_2d (2dq), filled as 2 by 2 cells about the face's centre (left
// out when the centre lies at or beyond the eye plane depth), and their
// eight outline segments written.
void fill_quadratic_depth(const mesh_line_tables& t, display_raster& d, const raster_depth_scaling& s,
                          const face_depth_fills& fills);

// Writes the segment a to b into the raster as a line (set up on copies).
void write_display_segment(display_raster& d, scan_end a, scan_end b);

}  // namespace hf::graphics
