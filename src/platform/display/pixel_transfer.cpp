// Single pixels and device-independent images: set_pixel and get_pixel, and
// the transfer of bottom-up 8-bit (colour table) and 32-bit (0x00RRGGBB
// words) images to a context.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/display/gdi_state.h"
#include "platform/display/pixel_scroll.h"

namespace hf::platform::display {
namespace {

constexpr colour_value invalid_colour = 0xFFFFFFFF;

}  // namespace

// Pixels are set as given, whatever the raster operation, inside the clip.
colour_value set_pixel(dc_handle dc, int x, int y, colour_value colour) {
  gdi::settle_before_drawing(dc);
  gdi::device_context* c = gdi::find_dc(dc);
  raster* image = c != nullptr ? gdi::target_raster(*c) : nullptr;
  if (image == nullptr) return invalid_colour;
  const point p = gdi::to_device(*c, x, y);
  if (!image->contains(p.x, p.y) || !gdi::inside_clip(*c, p.x, p.y)) return invalid_colour;
  const std::uint32_t rgb = gdi::resolve_colour(*c, colour);
  image->set_pixel(p.x, p.y, rgb);
  gdi::note_painted(*c, *image);
  return gdi::colour_of_pixel(rgb);
}

colour_value get_pixel(dc_handle dc, int x, int y) {
  gdi::settle_before_drawing(dc);
  const gdi::device_context* c = gdi::find_dc(dc);
  const raster* image = c != nullptr ? gdi::target_raster(*c) : nullptr;
  if (image == nullptr) return invalid_colour;
  const point p = gdi::to_device(*c, x, y);
  if (!image->contains(p.x, p.y)) return invalid_colour;
  return gdi::colour_of_pixel(image->pixel(p.x, p.y));
}

// As the system's transfer of a bottom-up image: bits holds scan lines
// start_scan .. start_scan + scan_count - 1 (scan 0 is the image's bottom
// row), each padded to whole 32-bit words. The source rectangle has its
// bottom-left corner at (src_x, src_y) of the image and is width x height;
// its top-left lands at logical (x, y), mapped as a point and not scaled, and
// rows run down the device. Only the scans present in bits are drawn. Returns
// the number of scan lines given that lie in the image, 0 on error.
int set_di_bits_to_device(dc_handle dc, int x, int y, int width, int height, int src_x, int src_y,
                          int start_scan, int scan_count, const void* bits,
                          const image_info& info) {
  gdi::settle_before_drawing(dc);
  gdi::device_context* c = gdi::find_dc(dc);
  raster* image = c != nullptr ? gdi::target_raster(*c) : nullptr;
  if (image == nullptr || bits == nullptr || info.width <= 0 || info.height <= 0 ||
      (info.bits_per_pixel != 8 && info.bits_per_pixel != 32) || width < 0 || height < 0 ||
      start_scan < 0 || scan_count <= 0 || start_scan >= info.height) {
    return 0;
  }
  const int lines = std::min(scan_count, info.height - start_scan);
  const std::size_t row_bytes = info.bits_per_pixel == 8
                                    ? (static_cast<std::size_t>(info.width) + 3) / 4 * 4
                                    : static_cast<std::size_t>(info.width) * 4;
  const auto* base = static_cast<const unsigned char*>(bits);
  const point origin = gdi::to_device(*c, x, y);
  bool drawn = false;
  // Source scans src_y .. src_y + height - 1, the top one at device row origin.y.
  for (int row = 0; row < height; ++row) {
    const long long scan = static_cast<long long>(src_y) + height - 1 - row;
    if (scan < start_scan || scan >= static_cast<long long>(start_scan) + lines) continue;
    const long long dy = static_cast<long long>(origin.y) + row;
    if (dy < 0 || dy >= image->height()) continue;
    const unsigned char* line = base + static_cast<std::size_t>(scan - start_scan) * row_bytes;
    std::uint32_t* out = image->row(static_cast<int>(dy));
    for (int col = 0; col < width; ++col) {
      const long long sx = static_cast<long long>(src_x) + col;
      const long long dx = static_cast<long long>(origin.x) + col;
      if (sx < 0 || sx >= info.width || dx < 0 || dx >= image->width()) continue;
      if (!gdi::inside_clip(*c, static_cast<int>(dx), static_cast<int>(dy))) continue;
      std::uint32_t rgb = 0;
      if (info.bits_per_pixel == 32) {
        std::memcpy(&rgb, line + static_cast<std::size_t>(sx) * 4, 4);
        rgb &= 0xFFFFFF;
      } else {
        const std::size_t index = line[static_cast<std::size_t>(sx)];
        if (index < info.colours.size()) {
          const palette_entry& e = info.colours[index];
          rgb = (std::uint32_t{e.red} << 16) | (std::uint32_t{e.green} << 8) | e.blue;
        }
      }
      out[dx] = rgb;
      drawn = true;
    }
  }
  if (drawn) gdi::note_painted(*c, *image);
  return lines;
}

bool scroll_dc_rectangle(dc_handle dc, int x1, int y1, int x2, int y2, int dy) {
  gdi::settle_before_drawing(dc);
  gdi::device_context* c = gdi::find_dc(dc);
  raster* image = c != nullptr ? gdi::target_raster(*c) : nullptr;
  if (image == nullptr || dy == 0) return false;
  const point a = gdi::to_device(*c, x1, y1), b = gdi::to_device(*c, x2, y2);
  const point shifted = gdi::to_device(*c, x1, y1 + dy);
  const int d = shifted.y - a.y;  // device rows; negative moves toward the top
  const int left = std::max(0, std::min(a.x, b.x)), right = std::min(image->width() - 1, std::max(a.x, b.x));
  const int top = std::max(0, std::min(a.y, b.y)), bottom = std::min(image->height() - 1, std::max(a.y, b.y));
  if (left > right || top > bottom || d == 0 || std::abs(d) > bottom - top) return false;
  image->scroll_rows(left, right, top, bottom, d);
  gdi::note_painted(*c, *image);
  return true;
}

}  // namespace hf::platform::display
