// The off-screen image: the formats of the pictures the software renderer
// draws in memory, their sizes and pixel masks, the packing of colours into
// pixel values, clearing, and the transfer of a screen image to the current
// window. The buffer is the caller's memory, sized by get_image_words.
//
// Image modes:
//   MODE  SIZE                            BITS  ROW BYTES               PIXEL
//    0    current window width x height     8   width rounded up to 4   3-3-2 palette index
//                                          32   4 x width               0x00RRGGBB
//    1    set width x set height            8   width                   grey 0-255
//    2    set width x set height           32   4 x width               0x00BBGGRR
// Mode 0 has 8 bits a pixel when the current window has a palette. Rows are
// stored bottom row first; the pixel at the lowest address of a word is in its
// lowest byte.
#pragma once

#include <cstdint>
#include <span>

namespace hf::platform::draw {

inline constexpr int image_mode_query = -1;
inline constexpr int image_colour_table_words = 256;
// Rows of a band of the transfer to the window: about 64 K pixels a band.
inline constexpr int image_band_pixels = 65'536;

// Modes 0 to 2 are stored; image_mode_query returns the mode in the argument;
// other values change nothing.
void set_image_mode(std::int32_t& mode);
// Stores the size of modes 1 and 2; (-1, -1) returns it in the arguments
// instead. A size with a negative side is refused.
void set_image_size(std::int32_t& width, std::int32_t& height);
// Fixes bits per pixel, row bytes and the size in use for the mode (mode 0
// from the current window). 1, or 0 in mode 0 without a current window.
[[nodiscard]] int setup_image();
int get_image_depth();
// Pixels a row: mode 0 rows padded to whole 32-bit words, else the set width.
int get_image_row_pixels();
int get_image_height();
// Buffer size in 32-bit words: (depth x row pixels x height + 31) div 32.
int get_image_words();
// The largest pixel column and row of the image; x0 = y0 = 0.
void get_image_extent(float& xmax, float& ymax, std::int32_t& x0, std::int32_t& y0);
// Fills get_image_words words (at most the buffer): white in mode 1, all bits
// in mode 2, 0 in mode 0.
void clear_image(std::span<std::int32_t> buffer);
// The pixel masks of a word: four byte lanes for 8-bit images, one mask of all
// bits for 32-bit images. Writes no more masks than the span holds.
void get_image_masks(std::span<std::int32_t> masks);
// The pixel value of a colour (components 0-255) for the mode, shifted into
// each lane of a word for 8-bit images (out[k] for byte lane k), in out[0]
// alone for 32-bit images. Entries beyond these are left as they are.
void pack_pixel(int red, int green, int blue, std::span<std::int32_t> out);
// Mode 0: transfers the image to the current window in bands, bottom row at
// the bottom of the window; stops at a band the buffer does not hold whole.
// Modes 1 and 2: nothing.
void show_image(std::span<const std::int32_t> buffer);
// The colour levels of the current window's pixels. Level i of a channel
// contributes map(i) = i shifted by the channel's shift to a pixel value.
// True colour: 256 levels each, shifts 16, 8, 0; the table is not written;
// result 33,554,432. Palette: levels 8, 8, 4, steps 1, 8, 64, shifts 0, 3, 6
// (the 3-3-2 index of the palette and of pack_pixel); table(v) holds v in all
// four bytes for v < 256; result 256. Maps and the table are written only as
// far as their spans reach.
int describe_image_colors(std::int32_t& red_levels, std::int32_t& green_levels,
                          std::int32_t& blue_levels, std::int32_t& red_step,
                          std::int32_t& green_step, std::int32_t& blue_step,
                          std::int32_t& red_shift, std::int32_t& green_shift,
                          std::int32_t& blue_shift, std::span<std::int32_t> table,
                          std::span<std::int32_t> red_map, std::span<std::int32_t> green_map,
                          std::span<std::int32_t> blue_map);

// Mode 0, no set size, nothing fixed (tests).
void reset_image_state();

}  // namespace hf::platform::draw
