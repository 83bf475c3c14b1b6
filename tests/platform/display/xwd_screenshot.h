// Screenshots of an X server for the tests run under Xvfb: xwd writes the
// root window, the dump is parsed into a raster; and a runner for the
// standard tools (xwd, xdotool).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/raster.h"

namespace hf::platform::display {

// ---------------------------------------------------------------------------
// Screenshots: xwd writes the root window; the file is parsed here.

inline std::uint32_t big_endian_word(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

inline std::uint32_t channel_value(std::uint32_t pixel, std::uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  const std::uint32_t bits = mask >> shift;
  return ((pixel & mask) >> shift) * 255 / bits;
}

// An xwd dump: a big-endian header of 25 words, the window name, the colour
// entries (12 bytes each), then a ZPixmap of 3 or 4 bytes a pixel (xwd may
// give 24 bits a pixel for lines of 4-byte pixels).
inline bool parse_xwd(const std::vector<unsigned char>& file, raster& out) {
  constexpr std::size_t header_words = 25;
  if (file.size() < header_words * 4) return false;
  std::uint32_t h[header_words];
  for (std::size_t i = 0; i < header_words; ++i) h[i] = big_endian_word(&file[i * 4]);
  const std::uint32_t header_size = h[0], version = h[1], format = h[2], width = h[4],
                      height = h[5], byte_order = h[7], bits_per_pixel = h[11],
                      bytes_per_line = h[12], red = h[14], green = h[15], blue = h[16],
                      colours = h[19];
  if (version != 7 || format != 2 || (bits_per_pixel != 24 && bits_per_pixel != 32) ||
      width == 0 || width > 8192 || height > 8192)
    return false;
  const std::uint32_t stride = bytes_per_line >= width * 4 ? 4 : 3;
  const std::size_t start = std::size_t{header_size} + std::size_t{colours} * 12;
  if (start + std::size_t{bytes_per_line} * height > file.size() || bytes_per_line < width * 3)
    return false;
  out = raster(static_cast<int>(width), static_cast<int>(height));
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const unsigned char* p = &file[start + std::size_t{y} * bytes_per_line + x * stride];
      std::uint32_t pixel = 0;
      for (std::uint32_t b = 0; b < stride; ++b)
        pixel |= std::uint32_t{p[byte_order == 1 ? b : stride - 1 - b]}
                 << (8 * (stride - 1 - b));
      out.set_pixel(static_cast<int>(x), static_cast<int>(y),
                    (channel_value(pixel, red) << 16) | (channel_value(pixel, green) << 8) |
                        channel_value(pixel, blue));
    }
  return true;
}

inline bool take_screenshot(raster& out) {
  char path[] = "/tmp/hf-x11-shot-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return false;
  close(fd);
  const std::string command = std::string("xwd -root -silent -out '") + path + "'";
  const int status = std::system(command.c_str());
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  std::remove(path);
  if (status != 0) ADD_FAILURE() << command << " gave status " << status;
  if (!parse_xwd(file, out)) ADD_FAILURE() << "not a 32-bit xwd dump: " << file.size() << " bytes";
  return status == 0 && out.width() > 0;
}

// Pixels of area (screen coordinates) that differ from image placed at its
// top-left corner; skip (screen) is left out. The first difference is logged.
inline int count_differences(const raster& screen, const raster& image, int left, int top,
                      const rect* skip = nullptr) {
  int differences = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const int sx = left + x, sy = top + y;
      if (skip && sx >= skip->left && sx < skip->right && sy >= skip->top && sy < skip->bottom)
        continue;
      if (screen.pixel(sx, sy) == image.pixel(x, y)) continue;
      if (differences++ == 0)
        ADD_FAILURE() << "first difference at client (" << x << ", " << y << "): screen "
                      << std::hex << screen.pixel(sx, sy) << ", raster " << image.pixel(x, y);
    }
  return differences;
}

// xdotool's notices about the focus (there is no window manager) go nowhere.
inline bool run(const std::string& command) {
  return std::system((command + " 2>/dev/null").c_str()) == 0;
}

}  // namespace hf::platform::display
