// The software raster and its small text pictures for tests.
#include "platform/display/raster.h"

#include <algorithm>
#include <cstring>

namespace hf::platform::display {

// Negative sizes become 0, giving an empty raster. A zero fill takes the constructor without a
// value, so the calloc pages stay unwritten; passing 0 explicitly would write every pixel.
raster::raster(int width, int height, std::uint32_t fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  pixels_ = fill == 0 ? pixel_store(count) : pixel_store(count, fill);
}

std::uint32_t raster::pixel(int x, int y) const { return contains(x, y) ? row(y)[x] : 0; }

void raster::set_pixel(int x, int y, std::uint32_t rgb) {
  if (contains(x, y)) row(y)[x] = rgb;
}

void raster::fill(std::uint32_t rgb) {
  std::fill(pixels_.begin(), pixels_.end(), rgb);
  // All store rows are equal now, so the ring can restart at 0 without moving anything.
  first_row_ = 0;
}

// Const for callers, yet it may reorder the store: with width 10 and first_row_ 3, element 30
// moves to the front. Pointers got earlier from row() or rows() then point at other rows.
const pixel_store& raster::pixels() const {
  if (first_row_ != 0) {
    std::rotate(pixels_.begin(), pixels_.begin() + static_cast<std::ptrdiff_t>(first_row_) * width_, pixels_.end());
    first_row_ = 0;
  }
  return pixels_;
}

void raster::scroll_rows(int left, int right, int top, int bottom, int d) {
  const auto w = static_cast<std::size_t>(width_);
  const auto span = static_cast<std::size_t>(right - left + 1);
  // Rows top_moved..bottom_moved receive moved pixels.
  const int top_moved = d > 0 ? top + d : top, bottom_moved = d < 0 ? bottom + d : bottom;
  const auto moved_rows = static_cast<std::size_t>(bottom_moved - top_moved + 1);
  const std::size_t kept = (static_cast<std::size_t>(height_) - moved_rows) * w + moved_rows * (w - span);
  // The ring path copies each kept pixel twice, out and back; the direct path copies each moved
  // pixel once. In a 10 x 10 raster moved up by 1 over its full width, kept is 10 and 90 pixels
  // move: 20 < 90, so the ring turns. With columns 0..4 only, kept is 55 and 45 move: 110 >= 45,
  // so rows are copied directly.
  if (2 * kept >= moved_rows * span) {
    if (d < 0) {
      // Moving up reads from lower rows, so going from the top down reads each source row before
      // it is overwritten. Moving down needs the opposite order.
      for (int y = top_moved; y <= bottom_moved; ++y) std::memmove(row(y) + left, row(y - d) + left, span * 4);
    } else {
      for (int y = bottom_moved; y >= top_moved; --y) std::memmove(row(y) + left, row(y - d) + left, span * 4);
    }
    return;
  }
  // Turn the ring by d rows, keeping aside the pixels outside the moved block
  // and putting them back afterwards. One buffer serves every raster: the
  // display is single-threaded.
  static std::vector<std::uint32_t> kept_pixels;
  // Exactly what the loop below stores: w pixels for a row outside the moved block, w - span for
  // one inside it.
  kept_pixels.resize(kept);
  std::uint32_t* out = kept_pixels.data();
  for (int y = 0; y < height_; ++y) {
    const std::uint32_t* r = row(y);
    if (y < top_moved || y > bottom_moved) {
      out = std::copy_n(r, w, out);
    } else {
      out = std::copy_n(r, left, out);
      out = std::copy(r + right + 1, r + width_, out);
    }
  }
  // Row y must now find the store row that held y - d. From first_row_ 0 and height 100, d = -1
  // gives 1, so row 0 shows the old row 1; d = 2 gives -2, which the next line wraps to 98.
  first_row_ = static_cast<int>((static_cast<long long>(first_row_) - d) % height_);
  if (first_row_ < 0) first_row_ += height_;
  const std::uint32_t* in = kept_pixels.data();
  // Same walk as the saving loop, so the buffer is read in the order it was written. The row()
  // calls now go through the turned ring, which puts the kept pixels, uncovered rows included,
  // back at their old coordinates.
  for (int y = 0; y < height_; ++y) {
    std::uint32_t* r = row(y);
    if (y < top_moved || y > bottom_moved) {
      std::copy_n(in, w, r);
      in += w;
    } else {
      std::copy_n(in, left, r);
      in += left;
      std::copy_n(in, width_ - right - 1, r + right + 1);
      in += width_ - right - 1;
    }
  }
}

void raster::resize(int width, int height, std::uint32_t fill) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // With an unchanged size the pixels stay and fill is ignored.
  if (width == width_ && height == height_) return;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  pixel_store next = fill == 0 ? pixel_store(count) : pixel_store(count, fill);
  const int keep_w = std::min(width, width_), keep_h = std::min(height, height_);
  for (int y = 0; y < keep_h; ++y) {
    // The source goes through row(), which needs the old width_ and first_row_; hence the members
    // change only after this loop. The new store is laid out from row 0 with the new width.
    std::copy_n(row(y), keep_w, next.data() + static_cast<std::size_t>(y) * width);
  }
  pixels_ = std::move(next);
  first_row_ = 0;
  width_ = width;
  height_ = height;
}

// Equal sizes and pixels; the dirty flag is not part of the picture.
bool operator==(const raster& a, const raster& b) {
  // Sizes come first, since 2 x 3 and 3 x 2 stores hold equally many pixels. pixels() straightens
  // both rings, so rasters scrolled differently still compare by what they show.
  return a.width() == b.width() && a.height() == b.height() && a.pixels() == b.pixels();
}

namespace {

using legend_list = std::vector<std::pair<char, std::uint32_t>>;

// The given legend first, then "." black and "#" white unless given.
legend_list full_legend(const legend_list& legend) {
  // Defaults go at the end, so a search by colour meets the caller's entries first: with 'o' given
  // as black, black is written as 'o', not '.'.
  legend_list out = legend;
  auto has = [&](char ch) {
    return std::any_of(legend.begin(), legend.end(), [&](const auto& e) { return e.first == ch; });
  };
  if (!has('.')) out.emplace_back('.', 0x000000);
  if (!has('#')) out.emplace_back('#', 0xFFFFFF);
  return out;
}

}  // namespace

// Rows shorter than the longest are filled out with black, as are characters
// missing from the legend.
raster raster_from_text(const std::vector<std::string>& rows, const legend_list& legend) {
  const legend_list full = full_legend(legend);
  std::size_t width = 0;
  for (const std::string& r : rows) width = std::max(width, r.size());
  // Starts all black, which is what short rows and unknown characters rely on below.
  raster out(static_cast<int>(width), static_cast<int>(rows.size()));
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      const auto it = std::find_if(full.begin(), full.end(),
                                   [&](const auto& e) { return e.first == rows[y][x]; });
      if (it != full.end()) out.set_pixel(static_cast<int>(x), static_cast<int>(y), it->second);
    }
  }
  return out;
}

// A colour missing from the legend shows as "?".
std::vector<std::string> raster_to_text(const raster& image, const legend_list& legend) {
  const legend_list full = full_legend(legend);
  std::vector<std::string> rows;
  rows.reserve(static_cast<std::size_t>(image.height()));
  for (int y = 0; y < image.height(); ++y) {
    std::string line(static_cast<std::size_t>(image.width()), '?');
    for (int x = 0; x < image.width(); ++x) {
      const std::uint32_t p = image.pixel(x, y);
      // The first entry with this colour wins when several characters share it.
      const auto it =
          std::find_if(full.begin(), full.end(), [&](const auto& e) { return e.second == p; });
      if (it != full.end()) line[static_cast<std::size_t>(x)] = it->first;
    }
    rows.push_back(std::move(line));
  }
  return rows;
}

}  // namespace hf::platform::display
