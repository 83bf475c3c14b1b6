// The packed image and column-wise 16-bit depth buffer of the view picture,
// and the pixel writes the view renderers share.
#pragma once

#include <climits>
#include <cstdint>
#include <span>

#include "graphics/raster/render_lighting.h"

namespace hf::graphics {

// Depth codes at and above this are never drawn (behind the eye).
inline constexpr int32_t max_depth_code = 32762;
inline constexpr int32_t front_clip_buffer_depth = max_depth_code;
// A difference at most this times another is negligible; infinite slopes.
inline constexpr float negligible_ratio = 3.16e-18f;
inline constexpr float infinite_slope = 3.16e18f;

// W pixels a row, H rows, 8 or 32 bits a pixel; the depth of row r, column
// c is entry c H + r, larger nearer the viewer.
struct view_raster {
  std::span<int32_t> image;
  std::span<int16_t> depth;
  int32_t width = 0;
  int32_t height = 0;
  int32_t bits = 32;
  // Depth codes at and above this are not drawn: max_depth_code, or lower
  // when the view driver puts the eye nearer.
  int32_t depth_limit = max_depth_code;
  // The rows this raster may write, first_row .. end_row - 1: a band of the
  // image when several threads render it, each its own rows.
  int32_t first_row = 0;
  int32_t end_row = INT32_MAX;

  int32_t pixels_per_word() const { return bits == 8 ? 4 : 1; }
  // The word of column c within its row and the pixel's place in that word:
  // c / pixels_per_word() and c % pixels_per_word(), by constants (the
  // segment and span writes run them for every pixel).
  int32_t column_word(int32_t c) const { return bits == 8 ? c / 4 : c; }
  int32_t place_in_word(int32_t c) const { return bits == 8 ? c % 4 : 0; }
  int32_t row_words() const { return width * bits / 32; }
  bool in_band(int32_t row) const { return row >= first_row && row < end_row; }
  bool inside(int32_t row, int32_t column) const {
    return row >= 0 && row < height && column >= 0 && column < width && in_band(row);
  }
  // The word of the pixel, or nullptr when the buffer (or the band) does not
  // hold it.
  int32_t* word(int32_t row, int32_t column) const {
    if (!in_band(row)) return nullptr;
    const int64_t i = static_cast<int64_t>(row) * row_words() + column_word(column);
    return i >= 0 && static_cast<std::size_t>(i) < image.size() ? &image[static_cast<std::size_t>(i)] : nullptr;
  }
  int16_t* depth_at(int32_t row, int32_t column) const {
    if (!in_band(row)) return nullptr;
    const int64_t i = static_cast<int64_t>(column) * height + row;
    return i >= 0 && static_cast<std::size_t>(i) < depth.size() ? &depth[static_cast<std::size_t>(i)] : nullptr;
  }
};

// The depth test: true (and the code stored) when code is below the depth
// limit and not below the stored one.
inline bool pass_depth(const view_raster& v, int32_t row, int32_t column, int32_t code) {
  if (code >= v.depth_limit || !v.inside(row, column)) return false;
  int16_t* d = v.depth_at(row, column);
  if (d == nullptr || *d > code) return false;
  *d = static_cast<int16_t>(code);
  return true;
}

// Places a value already put at every position (line_pixel_values,
// fill_pixel_values) into the pixel.
inline void put_placed_pixel(const view_raster& v, const render_image_state& im, const std::array<int32_t, 8>& placed,
                             int32_t row, int32_t column) {
  int32_t* w = v.word(row, column);
  if (w == nullptr) return;
  const auto p = static_cast<std::size_t>(v.place_in_word(column));
  *w = v.bits == 8 ? (*w & im.pixel_keep_masks[p]) | placed[p] : placed[0];
}

// Writes a lit_pixel_value: models 1 and 2 masked to the position, model 3
// the grey byte shifted to it, model 4 the whole word.
inline void put_lit_pixel(const view_raster& v, const render_image_state& im, int32_t value, int32_t row,
                          int32_t column) {
  int32_t* w = v.word(row, column);
  if (w == nullptr) return;
  const auto p = static_cast<std::size_t>(v.place_in_word(column));
  if (im.colour_model == 4 || v.bits == 32) {
    *w = im.colour_model == 4 ? value : (*w & im.pixel_keep_masks[p]) | (value & im.pixel_position_masks[p]);
  } else if (im.colour_model == 3) {
    *w = (*w & im.pixel_keep_masks[p]) | static_cast<int32_t>(static_cast<uint32_t>(value & 0xFF) << (8 * p));
  } else {
    *w = (*w & im.pixel_keep_masks[p]) | (value & im.pixel_position_masks[p]);
  }
}

// Fills the position masks from the image layer and forms their complements.
void setup_pixel_masks(render_image_state& im);

}  // namespace hf::graphics
