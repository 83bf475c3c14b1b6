// The preview bitmap of an EPS picture file: segments and stroke-font texts
// rasterised into a one-bit square image, and its hexadecimal comment lines.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "graphics/graphics_state.h"

namespace hf::graphics {

// Clears the bitmap to the background (the other value than draw_value) for
// a W x W picture, and sets the stroke font units from the character size.
void setup_preview_bitmap(preview_bitmap& bitmap, int32_t resolution, int32_t draw_value, float char_width,
                          float char_height);

// Clips a segment to [xmin, xmax] x [ymin, ymax] in place; false when
// nothing is left. The ends may come back swapped.
bool clip_preview_segment(float& x1, float& y1, float& x2, float& y2, float xmin, float xmax, float ymin, float ymax);

// Draws a segment of the unit square (y upward) into the bitmap. Pixels
// that round outside the bitmap are dropped.
void rasterise_preview_segment(preview_bitmap& bitmap, float x1, float y1, float x2, float y2);

// Whether pixel (column, row) holds the drawing value (tests).
bool preview_pixel_is_drawn(const preview_bitmap& bitmap, int32_t column, int32_t row);

// Draws n characters of text with the stroke font from (x, y); every
// character, drawn or not, advances the origin by one cell.
void draw_stroke_text(preview_bitmap& bitmap, float x, float y, std::string_view text);

// Bytes of the hexadecimal preview lines: (2 ceil(W depth / 8) + 2) H.
int64_t preview_text_size(int32_t width, int32_t height, int32_t depth);

// The preview lines: "%", the row's bytes as lower-case hex digits, "\n".
std::string preview_hex_rows(const preview_bitmap& bitmap);

// The rows from the top, each as its 4 ceil(W / 32) bytes, first pixel in
// the high bit of the first byte (the TIFF image).
std::string preview_row_bytes(const preview_bitmap& bitmap);

// The stroke font: glyph c (1 to 94, code 32 + c) takes bytes from
// start(c) to start(c + 1) - 1, positions from 1; a byte 17 lifts the pen.
struct stroke_font_view {
  std::span<const int32_t> starts;      // 95 entries
  std::span<const unsigned char> bytes;
};
stroke_font_view stroke_font();

}  // namespace hf::graphics
