// A software raster: the pixels every window, the screen overlay and the
// off-screen pictures draw into. Pixels are 0x00RRGGBB, row 0 at the top.
// Deterministic, and dumpable as PNG for tests and pictures.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace hf::platform::display {

// Pixel storage taken from calloc: a fresh store of black pixels is left to
// the system's zero pages, so a window that is never drawn (every headless
// window of a batch run) costs address space but no memory. Value
// construction writes nothing: the store is only ever value-constructed on a
// fresh allocation (raster never grows a store in place).
template <class T>
struct zeroed_pixel_allocator {
  using value_type = T;
  zeroed_pixel_allocator() = default;
  template <class U>
  zeroed_pixel_allocator(const zeroed_pixel_allocator<U>&) {}
  T* allocate(std::size_t n) {
    if (void* p = std::calloc(n == 0 ? 1 : n, sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, std::size_t) { std::free(p); }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    if constexpr (sizeof...(Args) != 0) ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <class U>
  bool operator==(const zeroed_pixel_allocator<U>&) const { return true; }
};

using pixel_store = std::vector<std::uint32_t, zeroed_pixel_allocator<std::uint32_t>>;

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

  // The pixels row by row from the top; puts the row ring back in order first.
  const pixel_store& pixels() const;
  std::uint32_t* row(int y) { return pixels_.data() + store_row(y) * static_cast<std::size_t>(width_); }
  const std::uint32_t* row(int y) const {
    return pixels_.data() + store_row(y) * static_cast<std::size_t>(width_);
  }

  // The row ring for loops that paint pixel by pixel: row y starts at
  // store + ((y < wrap_row ? y + first : y - wrap_row) * width).
  struct row_ring {
    std::uint32_t* store;
    int first, wrap_row;
  };
  row_ring rows() { return {pixels_.data(), first_row_, height_ - first_row_}; }

  // Moves the pixels of columns left..right of rows top..bottom (in range,
  // top <= bottom) by d rows (negative: up); the rows uncovered keep their
  // old pixels. When the block is most of the raster the row ring turns
  // instead and only the pixels that stay are copied back.
  void scroll_rows(int left, int right, int top, int bottom, int d);

  // Changed since the backend last showed it.
  bool dirty = false;

 private:
  // Store row of row y: the rows form a ring starting at first_row_, so a
  // scroll of the whole raster is a change of first_row_.
  std::size_t store_row(int y) const {
    const int s = first_row_ + y;
    return static_cast<std::size_t>(s >= height_ ? s - height_ : s);
  }

  int width_ = 0;
  int height_ = 0;
  mutable int first_row_ = 0;
  mutable pixel_store pixels_;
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
