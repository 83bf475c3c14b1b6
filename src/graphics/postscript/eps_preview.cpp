// Preview bitmap of the EPS picture files: set-up, clipping and
// rasterising of segments, and the two byte forms of the rows (hex comment
// lines of the ASCII layout, padded rows of the TIFF image).
#include "graphics/postscript/eps_preview.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hf::graphics {
namespace {

[[gnu::noinline]] int32_t round_half_away_wide(float v) { return static_cast<int32_t>(std::lround(v)); }

// Nearest whole number, halves away from zero, as lround gives it: v less
// its part toward zero is exact in a float, so the halves are found exactly.
inline int32_t round_half_away(float v) {
  // Below this bound the value fits 32 bits and the cast is defined. Written as a negation, the
  // test also sends values that are not numbers to the wide form.
  if (!(std::fabs(v) < 2.0e9f)) return round_half_away_wide(v);
  const auto whole = static_cast<int32_t>(v);
  // 2.5 leaves 0.5 and gives 3, -2.5 leaves -0.5 and gives -3, 2.25 gives 2.
  const float rest = v - static_cast<float>(whole);
  if (rest >= 0.5f) return whole + 1;
  if (rest <= -0.5f) return whole - 1;
  return whole;
}

// The pixels of one segment stepped along its longer axis: at each step the
// cross coordinate advances by the slope and is rounded. by_columns: step i
// is a column and the rounded value a row; else the other way round.
template <bool by_columns>
void plot_stepped_pixels(preview_bitmap& b, int32_t first, int32_t last, float cross, float slope) {
  const bool draw = b.draw_value != 0;
  const auto width = static_cast<uint32_t>(b.width), height = static_cast<uint32_t>(b.height);
  for (int32_t k = first; k <= last; ++k) {
    // The slope is added before the first pixel, so callers must pass cross one step before first.
    cross += slope;
    const int32_t other = round_half_away(cross);
    const int32_t column = by_columns ? k : other, row = by_columns ? other : k;
    // As unsigned numbers negative positions become huge, so one comparison per axis catches both
    // sides.
    if (static_cast<uint32_t>(column) >= width || static_cast<uint32_t>(row) >= height) continue;
    uint32_t& word = b.words[static_cast<std::size_t>(row * b.words_per_row + column / 32)];
    // The leftmost pixel is the high bit: column 37 is in word 1 of its row with mask 0x04000000.
    const uint32_t mask = 0x80000000u >> (column % 32);
    word = draw ? word | mask : word & ~mask;
  }
}

}  // namespace

void setup_preview_bitmap(preview_bitmap& bitmap, int32_t resolution, int32_t draw_value, float char_width,
                          float char_height) {
  bitmap.width = std::clamp(resolution, 16, max_preview_pixels);
  bitmap.height = bitmap.width;
  // Rows take whole words: a width of 100 needs 4 words, and the 28 bits left over keep the
  // background.
  bitmap.words_per_row = (bitmap.width + 31) / 32;
  bitmap.draw_value = draw_value;
  const uint32_t background = draw_value != 0 ? 0u : 0xFFFFFFFFu;
  std::fill(bitmap.words.begin(), bitmap.words.end(), background);
  bitmap.x_unit = char_width / 8.0f;
  bitmap.y_unit = char_height / 12.0f;
}

bool clip_preview_segment(float& x1, float& y1, float& x2, float& y2, float xmin, float xmax, float ymin,
                          float ymax) {
  // With the ends in x order each side needs one test. Once segments wholly outside are rejected,
  // an end that must be cut has a different x from the other, so the divisions have a divisor
  // above 0.
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  if (x2 < xmin || x1 > xmax) return false;
  if (x1 < xmin) {
    y1 += (y2 - y1) * (xmin - x1) / (x2 - x1);
    x1 = xmin;
  }
  if (x2 > xmax) {
    y2 = y1 + (y2 - y1) * (xmax - x1) / (x2 - x1);
    x2 = xmax;
  }
  if (y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  // Tested on the piece left by the x cuts, so a slanted segment that passes a corner outside is
  // rejected here.
  if (y2 < ymin || y1 > ymax) return false;
  if (y1 < ymin) {
    x1 += (x2 - x1) * (ymin - y1) / (y2 - y1);
    y1 = ymin;
  }
  if (y2 > ymax) {
    x2 = x1 + (x2 - x1) * (ymax - y1) / (y2 - y1);
    y2 = ymax;
  }
  return true;
}

void rasterise_preview_segment(preview_bitmap& bitmap, float x1, float y1, float x2, float y2) {
  const auto w1 = static_cast<float>(bitmap.width - 1);
  const auto h1 = static_cast<float>(bitmap.height - 1);
  // Row 0 is the top, so y is turned over; scaling by the size less 1 puts 1.0 on the last pixel,
  // not past it.
  float X1 = x1 * w1, Y1 = (1.0f - y1) * h1, X2 = x2 * w1, Y2 = (1.0f - y2) * h1;
  // Coordinates that are not numbers fail every comparison in the clipping and would come through
  // as accepted.
  if (!(std::isfinite(X1) && std::isfinite(Y1) && std::isfinite(X2) && std::isfinite(Y2))) return;
  if (!clip_preview_segment(X1, Y1, X2, Y2, 0.0f, w1, 0.0f, h1)) return;
  // Stepping along the longer axis keeps the slope within -1 to 1, so the line has no gaps. The
  // clipping may have swapped the ends, hence the new ordering.
  if (std::fabs(X2 - X1) >= std::fabs(Y2 - Y1)) {
    if (X1 > X2) {
      std::swap(X1, X2);
      std::swap(Y1, Y2);
    }
    const int32_t i0 = round_half_away(X1);
    // Equal X here means that Y is equal too: the segment is a point and sets one pixel.
    const float s = X2 == X1 ? 0.0f : (Y2 - Y1) / (X2 - X1);
    // Start one column early: for X1 = 2.3, Y1 = 4 and slope 0.5, i0 is 2 and y is 3.35, so the
    // first pixel is at 3.85, row 4.
    const float y = (static_cast<float>(i0) - 1.0f - X1) * s + Y1;
    plot_stepped_pixels<true>(bitmap, i0, round_half_away(X2), y, s);
    return;
  }
  if (Y1 > Y2) {
    std::swap(X1, X2);
    std::swap(Y1, Y2);
  }
  const int32_t j0 = round_half_away(Y1);
  // Y2 is above Y1 here, as the Y difference was the strictly larger one.
  const float s = (X2 - X1) / (Y2 - Y1);
  const float x = (static_cast<float>(j0) - 1.0f - Y1) * s + X1;
  plot_stepped_pixels<false>(bitmap, j0, round_half_away(Y2), x, s);
}

bool preview_pixel_is_drawn(const preview_bitmap& b, int32_t column, int32_t row) {
  const auto word = static_cast<std::size_t>(row * b.words_per_row + column / 32);
  const bool set = (b.words[word] & (0x80000000u >> (column % 32))) != 0;
  return set == (b.draw_value != 0);
}

int64_t preview_text_size(int32_t width, int32_t height, int32_t depth) {
  // For 100 x 100 at depth 1 a row has 13 bytes, so 28 characters, and the whole 2800.
  return (2 * ((int64_t{width} * depth + 7) / 8) + 2) * height;
}

std::string preview_row_bytes(const preview_bitmap& b) {
  std::string out;
  out.reserve(static_cast<std::size_t>(4 * b.words_per_row * b.height));
  for (int32_t row = 0; row < b.height; ++row) {
    for (int32_t k = 0; k < b.words_per_row; ++k) {
      const uint32_t word = b.words[static_cast<std::size_t>(row * b.words_per_row + k)];
      // Shifting gives the high byte first whatever the byte order of the machine.
      for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((word >> shift) & 0xFFu));
    }
  }
  return out;
}

std::string preview_hex_rows(const preview_bitmap& b) {
  static constexpr char digits[] = "0123456789abcdef";
  const std::string rows = preview_row_bytes(b);
  const auto padded = static_cast<std::size_t>(4 * b.words_per_row);
  // The word padding is left out: at width 100, 13 of 16 bytes are written. The result must have
  // exactly preview_text_size characters, because the writer reserves that room in the file and
  // later writes over it.
  const auto used = static_cast<std::size_t>((b.width + 7) / 8);
  std::string out;
  out.reserve(static_cast<std::size_t>(preview_text_size(b.width, b.height, 1)));
  for (int32_t row = 0; row < b.height; ++row) {
    out.push_back('%');
    for (std::size_t k = 0; k < used; ++k) {
      const auto byte = static_cast<unsigned char>(rows[static_cast<std::size_t>(row) * padded + k]);
      out.push_back(digits[byte >> 4]);
      out.push_back(digits[byte & 0xFu]);
    }
    out.push_back('\n');
  }
  return out;
}

}  // namespace hf::graphics
