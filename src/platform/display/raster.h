// A software raster: the pixels every window, the screen overlay and the
// off-screen pictures draw into. Pixels are 0x00RRGGBB, row 0 at the top.
// Deterministic, and dumpable as PNG for tests and pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hf::platform::display {

class raster {
 public:
  raster() = default;
  raster(int width, int height, std::uint32_t fill = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Out-of-range reads give 0; out-of-range writes are ignored.
  std::uint32_t pixel(int x, int y) const;
  void set_pixel(int x, int y, std::uint32_t rgb);
  void fill(std::uint32_t rgb);
  // New size; pixels keep their place from the top-left corner, new ones get fill.
  void resize(int width, int height, std::uint32_t fill = 0);

  const std::vector<std::uint32_t>& pixels() const { return pixels_; }
  std::uint32_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const std::uint32_t* row(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }

  // Changed since the backend last showed it.
  bool dirty = false;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

bool operator==(const raster& a, const raster& b);

// PNG (8-bit RGB, no interlace). False when the file cannot be written.
[[nodiscard]] bool write_png(const raster& image, const std::string& path);
// Reads the PNG files write_png writes (and other 8-bit RGB/RGBA ones).
[[nodiscard]] bool read_png(const std::string& path, raster& out);

// Small text pictures for tests: one character a pixel, rows top first, each
// character mapped through the legend ("." black, "#" white unless given).
raster raster_from_text(const std::vector<std::string>& rows,
                        const std::vector<std::pair<char, std::uint32_t>>& legend);
std::vector<std::string> raster_to_text(
    const raster& image, const std::vector<std::pair<char, std::uint32_t>>& legend);

}  // namespace hf::platform::display
