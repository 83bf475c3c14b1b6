// The pictures of a located element or node ("labels" loc1d, loc2d, loc3d,
// loc2dq, locnd): its outline or rings over the display raster, or plain
// strokes in the draw picture.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/attributes/display_overlay.h"
#include "graphics/display/display_item_call.h"
#include "graphics/graphics_state.h"

namespace hf::graphics {

inline constexpr int32_t marked_display_mode = 2;
inline constexpr int32_t marked_draw_mode = 3;

// kind 1 1D (2 points), 2 2D (4), 3 3D (8), 5 second-order 2D (8), 6 a
// second-order 3D element drawn as 3D on its eight corners without caption.
// points: picture x, y, depth a point.
struct marked_item_input {
  int32_t mode = marked_display_mode;
  int32_t kind = 3;
  bool caption = true;
  int32_t number = 0;
  int32_t marker_colour = 1;  // graphics parameter 3
  std::span<const float> points;
  overlay_raster raster;  // display picture only
};

void draw_marked_elements(graphics_state& g, const stretch_pen& pen, const marked_item_input& in);
void draw_marked_nodes(graphics_state& g, const stretch_pen& pen, const marked_item_input& in);

// The calls of the two pictures.
void display_marked_elements(graphics_state& g, const display_item_call& call);
void display_marked_nodes(graphics_state& g, const display_item_call& call);
void draw_marked_item_picture(graphics_state& g, int32_t item, std::span<const float> points,
                              merge::merge_context* model);

}  // namespace hf::graphics
