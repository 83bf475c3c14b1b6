// The pixels of one overlay drawn over the view picture, each with the
// colour the kept view image has under it, so the overlay can be painted
// and later erased by painting those colours back.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "graphics/graphics_state.h"

namespace hf::graphics {

inline constexpr int32_t pixel_buffer_size = 10001;  // index 0 is the previous-pixel sentinel

struct pixel_buffer {
  std::array<int32_t, pixel_buffer_size> x{}, y{}, colour{};
  int32_t count = 0;
  int32_t limit = 0;  // set by the first reset; full at limit - 1 pixels
};

// The masks of the pixel lanes of an image word, lane 0 first; a 32-bit
// image has one lane.
using image_lane_masks = std::array<uint32_t, 8>;

// Empties the buffer and sets the sentinel to (-1, -1).
void reset_pixel_buffer(pixel_buffer& b);

// In display mode 6 appends the pixels of the polyline through the model
// points that lie in the picture's pixel box, consecutive duplicates
// dropped; in any other mode does nothing.
void add_polyline_pixels(pixel_buffer& b, int32_t display_mode, const physical_view_state& view,
                         const physical_view_matrix& matrix, const view_device_transform& device,
                         std::span<const float> x, std::span<const float> y, std::span<const float> z);

// In display mode 6 sets the colour of every buffered pixel from the view
// image of a view_image_record (0 outside the image or when the record is
// short); in any other mode does nothing.
void sample_view_image_colours(pixel_buffer& b, int32_t display_mode, std::span<const int32_t> record,
                               const image_lane_masks& masks);

// Pixel (x, y) of the image a view_image_record keeps (x to the right, y up
// from the bottom row of the window): its colour as the image holds it (a
// 0x00RRGGBB word, or a palette index), 0 outside the image or when the
// record is short; and the raster depth the picture left there (0 farthest,
// 32762 nearest), -1 outside or when the record keeps no image.
int32_t view_image_colour(std::span<const int32_t> record, const image_lane_masks& masks, int32_t x, int32_t y);
int32_t view_image_depth(std::span<const int32_t> record, int32_t x, int32_t y);

// Paints the buffered pixels in the current drawing colour.
void draw_buffered_pixels(const pixel_buffer& b);
// Paints each buffered pixel in its own image colour.
void restore_buffered_pixels(const pixel_buffer& b);

}  // namespace hf::graphics
