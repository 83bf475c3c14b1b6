// The visible pass of the display picture's 8-node faces: each of the eight
// outline segments drawn, on its own, where it won the raster in the depth
// pass (the 4-node faces are drawn with the element edges).
#pragma once

#include <cstdint>

#include "graphics/hidden/display_face_items.h"
#include "graphics/raster/segment_walk.h"

namespace hf::graphics {

// Records 1 ... quadratic_3d (3dq) and up to quadratic_2d (2dq); a segment
// is left out when its box misses the raster or an end is not strictly
// before the eye plane.
void draw_quadratic_edges_hidden(const stretch_pen& pen, const mesh_line_tables& t, const display_raster& d,
                                 const raster_depth_scaling& s);

}  // namespace hf::graphics
