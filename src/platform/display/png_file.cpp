// PNG files of rasters through libpng: write_png stores 8-bit RGB rows,
// compressed; read_png reads any PNG libpng knows, converted to 8-bit RGBA
// whose alpha is dropped (the rasters have none).
#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/display/raster.h"

namespace hf::platform::display {
namespace {

// Upper bound for writing and reading alike: 67,108,864 pixels, so 8192 x 8192 just passes. The
// byte buffers below thus stay within 192 MiB at three bytes a pixel and 256 MiB at four.
constexpr std::size_t max_png_pixels = std::size_t{1} << 26;

}  // namespace

bool write_png(const raster& image, const std::string& path) {
  const int w = image.width(), h = image.height();
  // Tested before the file is opened, so a picture refused for its size leaves an existing file at
  // path as it was.
  if (w <= 0 || h <= 0 || static_cast<std::size_t>(w) * static_cast<std::size_t>(h) > max_png_pixels) {
    return false;
  }
  std::vector<png_byte> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  std::size_t at = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = image.pixel(x, y);
      rgb[at++] = static_cast<png_byte>(p >> 16);
      rgb[at++] = static_cast<png_byte>(p >> 8);
      rgb[at++] = static_cast<png_byte>(p);
    }
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(w);
  png.height = static_cast<png_uint_32>(h);
  png.format = PNG_FORMAT_RGB;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  // The zero after the file says the samples are 8-bit already; the zero row stride says the rows
  // are packed without padding.
  const bool written = png_image_write_to_stdio(&png, f, 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&png);
  // fclose comes first so that the file is closed even after a failed write; its result counts
  // because buffered bytes may fail only there.
  return std::fclose(f) == 0 && written;
}

bool read_png(const std::string& path, raster& out) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return false;
  if (png.width == 0 || png.height == 0 || std::size_t{png.width} * png.height > max_png_pixels) {
    png_image_free(&png);
    return false;
  }
  // Must precede PNG_IMAGE_SIZE, which works out the buffer size from the format.
  png.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr) == 0) {
    png_image_free(&png);
    return false;
  }
  raster image(static_cast<int>(png.width), static_cast<int>(png.height));
  std::size_t at = 0;
  for (png_uint_32 y = 0; y < png.height; ++y) {
    for (png_uint_32 x = 0; x < png.width; ++x, at += 4) {
      image.set_pixel(static_cast<int>(x), static_cast<int>(y),
                      (std::uint32_t{rgb[at]} << 16) | (std::uint32_t{rgb[at + 1]} << 8) | rgb[at + 2]);
    }
  }
  // Reached only on success: a failed read leaves out untouched, a good one replaces its size,
  // pixels and dirty flag.
  out = std::move(image);
  return true;
}

}  // namespace hf::platform::display
