// The close box of a child window's caption: its place at the caption's
// right end and its look, a raised grey box with a cross.
#include "platform/display/caption_close_box.h"

#include <algorithm>
#include <cstdint>

namespace hf::platform::display {

namespace {

constexpr std::uint32_t box_rgb = 0xC0C0C0;
constexpr std::uint32_t light_edge_rgb = 0xFFFFFF;
constexpr std::uint32_t dark_edge_rgb = 0x404040;
constexpr std::uint32_t cross_rgb = 0x000000;
// A caption lower than this holds no box.
constexpr int min_caption_pixels = 8;

}  // namespace

rect caption_close_box(const rect& outer, const rect& client) {
  const int side = std::max(0, client.left - outer.left);
  const int client_top = client.top - outer.top;
  const int caption_top = std::min(side, client_top);
  const int caption_height = client_top - caption_top;
  if (caption_height < min_caption_pixels) return {};
  const int size = caption_height - 4;
  const int right = (outer.right - outer.left) - side - 2;
  return {right - size, caption_top + 2, right, caption_top + 2 + size};
}

void draw_caption_close_box(raster& frame, const rect& box) {
  if (box.right <= box.left || box.bottom <= box.top) return;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      const bool dark = x == box.right - 1 || y == box.bottom - 1;
      const bool light = x == box.left || y == box.top;
      frame.set_pixel(x, y, dark ? dark_edge_rgb : light ? light_edge_rgb : box_rgb);
    }
  }
  // The cross: two diagonals two pixels thick, three pixels in from the edges.
  const int size = std::min(box.right - box.left, box.bottom - box.top);
  for (int k = 3; k < size - 3; ++k) {
    for (int thick = 0; thick < 2; ++thick) {
      frame.set_pixel(box.left + k + thick, box.top + k, cross_rgb);
      frame.set_pixel(box.right - 1 - k - thick, box.top + k, cross_rgb);
    }
  }
}

bool is_inside_box(const rect& box, int x, int y) {
  return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

}  // namespace hf::platform::display
