// The depth fill of one projected face cell of a mesh picture: the pixels
// strictly inside the quadrilateral take its depth where they are nearer,
// and the four edge records come back for the outline lines drawn after it.
#pragma once

#include <cstdint>

#include "graphics/hidden/quad_fill_family.h"

namespace hf::graphics {

// Fills the quadrilateral of f.q (reordered in place) and leaves its four
// edges in f.edges: the caller draws edge k from ends[k] to ends[k + 4] with
// write_segment_depth. plane_flag 1 on entry (a triangle whose fourth corner
// repeats the third) fills with the depth of a plane and skips the shape
// classification; 0 lets the fill decide, and it becomes 1 for a
// quadrilateral with a collapsed edge. min_y and max_y are the smallest and
// largest corner rows; no depth above depth_limit is written. Buffers
// shorter than the raster are not written.
void fill_quad_depth(quad_fill_setup& f, int32_t& plane_flag, display_raster& d, float min_y, float max_y,
                     int32_t depth_limit);

// True when the shortest edge extent (the larger of |dx|, |dy|) is below
// 0.05 pixel and below 0.001 of the longest: the fill then takes a plane.
bool has_collapsed_edge(const quad_corners& q);

}  // namespace hf::graphics
