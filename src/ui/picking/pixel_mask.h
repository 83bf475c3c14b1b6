// Outline fill into a window pixel mask: a closed outline drawn in a
// window becomes one bit per pixel (scan-line fill, even-odd rule); points
// are tested against the mask, and the mask is drawn as horizontal runs.
// Pixels are counted from the window origin.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace hf::ui {

// h rows of R = (w + 31) / 32 words, row 0 first. Pixel (x, y) is bit
// x mod 32 (least significant first) of word y * R + x / 32 (from 0).
struct pixel_mask {
  int32_t width = 0, height = 0;
  int32_t row_words = 0;
  std::vector<uint32_t> words;

  // False outside the window. Inline, as the lasso's pass over every node
  // calls it once a node.
  [[nodiscard]] bool test(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(row_words) + static_cast<size_t>(x / 32);
    return ((words[at] >> (x % 32)) & 1u) != 0;
  }
};

// R * h + 5 n: the words of the fill work area for an outline of n points.
[[nodiscard]] int64_t lasso_work_size(int32_t w, int32_t h, int32_t n);

// Sorts index so that keys[index[k] * stride] rise (heap sort).
void heap_sort_index(std::span<const float> keys, std::span<int32_t> index, int32_t stride);

// Sets bits xa..xb of row y (both within the row).
void set_mask_span(pixel_mask& mask, int32_t y, int32_t xa, int32_t xb);

// Clears the mask for a w x h window and fills the closed outline (the last
// of the n points equal to the first; x, y pairs) by the even-odd rule.
void fill_outline_mask(pixel_mask& mask, int32_t w, int32_t h, std::span<const float> points, int32_t n);

// One horizontal line (ox + xs, oy + y) to (ox + xe, oy + y) a run of set
// bits; a run open at a row's end ends at 32 R - 1. The line goes to draw.
template <class Line>
void for_each_mask_run(const pixel_mask& mask, Line line);

// Draws the runs in the current window's colour and drawing mode.
void draw_pixel_mask(const pixel_mask& mask, int32_t ox, int32_t oy);

template <class Line>
void for_each_mask_run(const pixel_mask& mask, Line line) {
  const int32_t r = mask.row_words;
  for (int32_t y = 0; y < mask.height; ++y) {
    bool open = false;
    int32_t start = 0;
    for (int32_t k = 0; k < r; ++k) {
      const uint32_t w = mask.words[static_cast<size_t>(y) * static_cast<size_t>(r) + static_cast<size_t>(k)];
      if ((w == 0 && !open) || (w == 0xffffffffu && open)) continue;
      for (int32_t b = 0; b < 32; ++b) {
        const bool on = ((w >> b) & 1u) != 0;
        if (on && !open) {
          open = true;
          start = 32 * k + b;
        } else if (!on && open) {
          open = false;
          line(start, 32 * k + b - 1, y);
        }
      }
    }
    if (open) line(start, 32 * r - 1, y);
  }
}

}  // namespace hf::ui
