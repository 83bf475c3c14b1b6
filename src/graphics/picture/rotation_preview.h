// The quick picture of the merged model while a mouse drag turns the view:
// the extent box and an even sample of the mesh's face records, drawn on
// the screen only, so that the picture keeps up with the pointer however
// large the model is. The full picture follows the release.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "graphics/graphics_state.h"
#include "graphics/picture/draw_driver.h"
#include "merge/merge_context.h"

namespace hf::graphics {

// At most this many face records are drawn by default.
inline constexpr int32_t rotation_preview_faces = 20'000;

// Clears the physical window and draws the preview under the current view;
// nothing when the window cannot be made current. No picture file is
// written.
void draw_rotation_preview(graphics_state& g, merge::merge_context& mc, int32_t max_faces = rotation_preview_faces);

// The same for the records of t, node n at node_point(n, point) (false
// when there is no such node); pen is the colour of the mesh lines.
void draw_rotation_preview(graphics_state& g, const mesh_line_tables& t,
                           const std::function<bool(int32_t n, std::array<float, 3>& point)>& node_point,
                           int32_t pen, int32_t max_faces = rotation_preview_faces);

}  // namespace hf::graphics
