// The outlines of a list of quadrilateral faces over the part picture (the
// faces the element-measure command found): magenta, solid where visible,
// dashed where hidden, with their corners marked in the raster.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "graphics/hidden/part_face_passes.h"
#include "graphics/raster/segment_walk.h"

namespace hf::graphics {

// Pen colour of the face-list outlines (magenta).
inline constexpr int32_t face_list_outline_colour = 6;

// faces: records of four node numbers (from 1) of the node arrays, in order
// around the face; count records are drawn, at most as many as the list
// holds. set_colour receives the outline colour once before the first face.
// A face naming a node outside the arrays, with a corner beyond the eye
// plane, or off the raster is skipped. Buffers shorter than the raster draw
// nothing.
void draw_face_list_outlines(std::span<const float> node_y, std::span<const float> node_x,
                             std::span<const float> node_depth, std::span<const int32_t> faces, int32_t count,
                             display_raster& d, const part_depth_scaling& s, const stretch_pen& pen,
                             const std::function<void(int32_t)>& set_colour);

// The depth allowance of a face's hidden test: 20 plus the larger of 5 and
// the depth difference of its nearest and farthest corners per pixel between them.
int32_t face_outline_allowance(float near_depth, float far_depth, float pixel_extent);

}  // namespace hf::graphics
