// Depth passes of the display picture's element faces: the shown 4-node
// faces (solids one-sided unless both sides are asked for, shells always
// two-sided) and the 8-node faces, filled into the raster and their outlines
// written as lines, before any visible pass runs.
#pragma once

#include <cstdint>

#include "graphics/hidden/display_face_items.h"

namespace hf::graphics {

// The 4-node faces: records 1 ... n3d (3dl) and n3d + 1 ... n2d (2dl). A face
// with a corner beyond the eye plane or a box missing the raster is left
// out; solid faces turned away are left out when two_sided_faces_flag is 0.
// Each face is filled with fill_quad_depth (a face naming one point at two
// adjacent corners with the plane depth); each edge as the fill set it up is
// written when both its ends lie strictly before the eye plane.
void fill_face_depth(const mesh_line_tables& t, display_raster& d, const raster_depth_scaling& s,
                     int32_t two_sided_faces_flag);

// The 8-node faces: records 1 ... quadratic_3d (3dq) and up to
// quadratic_2d (2dq), filled as 2 by 2 cells about the face's centre (left
// out when the centre lies at or beyond the eye plane depth) by
// fill_cell_block_depth with the outline edges left out, and their eight
// outline segments written.
void fill_quadratic_depth(const mesh_line_tables& t, display_raster& d, const raster_depth_scaling& s);

// Writes the segment a to b into the raster as a line (set up on copies).
void write_display_segment(display_raster& d, scan_end a, scan_end b);

}  // namespace hf::graphics
