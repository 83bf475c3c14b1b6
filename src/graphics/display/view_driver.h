// The view picture of the merged model (display mode 6, "view" and "tvv"):
// the model rendered with lighting into a raster image with a depth buffer,
// kept with the picture's label cells in the window's view_image_record,
// shown in the window, and written as "hfimage.ps" in image modes 1 and 2.
// Its depth buffer stays in graphics_state::merge_view_depth for the picks.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "graphics/attributes/label_placement.h"
#include "graphics/picture/picture_frame.h"
#include "merge/merge_context.h"

namespace hf::graphics {

// Words of view_image_record before the image.
inline constexpr int32_t view_record_header_words = 12;
inline constexpr int32_t view_record_label_words = 8192 + 4 + 2;

// The record of an image of image_words words at bits a pixel.
inline int64_t view_record_words(int64_t image_words, int32_t bits) {
  return image_words + 16 * image_words / std::max(bits, 1) + view_record_header_words + view_record_label_words;
}

// What the view driver asks of the window layer: the current window's data
// slot grown to at least words (empty when the window has none), and the
// window's client size in pixels.
struct view_picture_services {
  std::function<std::span<int32_t>(int64_t words)> window_record;
  std::function<std::array<int32_t, 2>()> window_size;
};

// Sets every cell of the grid between the corners (clamped to 0 .. 511).
void mark_label_grid_box(label_cell_grid& grid, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// Mode 1: a redraw that shows the stored image while the window kept its
// size; any other mode renders anew.
void view_physical_picture(picture_context& pc, merge::merge_context& mc, const view_picture_services& services,
                           int32_t mode, int32_t backplane_switch);

}  // namespace hf::graphics
