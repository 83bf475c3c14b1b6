// The off-screen image: the state of the image mode and size, the questions
// the renderer asks about the format, pixel packing, clearing, and the banded
// transfer of a screen image to the current window.
#include "platform/draw/image_buffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "platform/display/display.h"
#include "platform/draw/colours.h"
#include "platform/window/window_record.h"

namespace hf::platform::draw {
namespace {

namespace d = display;

// The numeric values are those callers pass to set_image_mode, which converts the integer
// directly, so they must not be renumbered.
enum class image_mode : std::int32_t { screen = 0, grey = 1, colour = 2 };

// One shared record behind every function here. The set size is what the caller asked for; depth,
// row bytes and effective size are derived from mode, window and set size by setup_image and stay
// as they were until it runs again.
struct image_state {
  image_mode mode = image_mode::screen;
  std::int32_t set_width = 0;
  std::int32_t set_height = 0;
  std::int32_t bits_per_pixel = 32;
  std::int32_t row_bytes = 0;
  std::int32_t effective_width = 0;
  std::int32_t effective_height = 0;
};

image_state& image() {
  static image_state st;
  return st;
}

constexpr std::uint32_t all_bits = 0xFFFFFFFFu;
constexpr std::array<std::uint32_t, 4> byte_lane_masks = {0x000000FFu, 0x0000FF00u, 0x00FF0000u,
                                                          0xFF000000u};

// Pixel values are built unsigned, so that shifts into the top byte are well defined, and stored
// as signed words with the same bits.
std::int32_t as_word(std::uint32_t bits) { return static_cast<std::int32_t>(bits); }

int current_width() {
  const window::window_record* rec = window::get_current_window_record();
  return rec != nullptr ? std::max(rec->width, 0) : 0;
}

int current_height() {
  const window::window_record* rec = window::get_current_window_record();
  return rec != nullptr ? std::max(rec->height, 0) : 0;
}

bool current_window_has_palette() {
  const window::window_record* rec = window::get_current_window_record();
  return rec != nullptr && rec->palette != 0;
}

// Sizes are computed in 64 bits and brought back here: negatives become 0, and 4 x 600,000,000 row
// bytes become 2,147,483,647 instead of wrapping.
int saturate(long long v) {
  return static_cast<int>(std::clamp<long long>(v, 0, std::numeric_limits<std::int32_t>::max()));
}

// An 8-bit value placed in each of the four byte lanes of a word.
void place_in_byte_lanes(std::uint32_t value, std::span<std::int32_t> out) {
  const std::size_t lanes = std::min<std::size_t>(out.size(), byte_lane_masks.size());
  // Value 0x12 gives 0x12, 0x1200, 0x120000 and 0x12000000, so a caller can combine a pixel with
  // others of its word by the matching lane mask. A shorter span gets only the first lanes.
  for (std::size_t k = 0; k < lanes; ++k) out[k] = as_word((value & 0xFFu) << (8 * k));
}

}  // namespace

void set_image_mode(std::int32_t& mode) {
  if (mode == image_mode_query) {
    mode = static_cast<std::int32_t>(image().mode);
    return;
  }
  // Only the mode changes here; depth and row bytes still describe the previous mode until
  // setup_image is called.
  if (mode >= 0 && mode <= 2) image().mode = image_mode{mode};
}

void set_image_size(std::int32_t& width, std::int32_t& height) {
  image_state& st = image();
  // Both sides must be -1 to ask for the size; a pair such as (-1, 5) falls through to the refusal
  // below and leaves the stored size alone.
  if (width == -1 && height == -1) {
    width = st.set_width;
    height = st.set_height;
    return;
  }
  if (width < 0 || height < 0) return;
  st.set_width = width;
  st.set_height = height;
}

int setup_image() {
  image_state& st = image();
  switch (st.mode) {
    case image_mode::screen: {
      const window::window_record* rec = window::get_current_window_record();
      if (rec == nullptr) {
        // Zero sizes make a later show_image return at once. The depth keeps its former value.
        st.effective_width = st.effective_height = st.row_bytes = 0;
        return 0;
      }
      st.bits_per_pixel = rec->palette != 0 ? 8 : 32;
      st.effective_width = std::max(rec->width, 0);
      st.effective_height = std::max(rec->height, 0);
      // An 8-bit row is padded to whole 32-bit words: width 101 gives 104 bytes. This must agree
      // with get_image_row_pixels, which sizes the caller's buffer.
      st.row_bytes = st.bits_per_pixel == 8 ? saturate((st.effective_width + 3LL) / 4 * 4)
                                            : saturate(4LL * st.effective_width);
      return 1;
    }
    case image_mode::grey:
      st.bits_per_pixel = 8;
      // Grey rows are packed without padding, so a row may start in the middle of a word.
      st.row_bytes = st.set_width;
      break;
    case image_mode::colour:
      st.bits_per_pixel = 32;
      st.row_bytes = saturate(4LL * st.set_width);
      break;
  }
  st.effective_width = st.set_width;
  st.effective_height = st.set_height;
  return 1;
}

int get_image_depth() { return image().bits_per_pixel; }

int get_image_row_pixels() {
  const image_state& st = image();
  if (st.mode != image_mode::screen) return st.set_width;
  const long long depth = st.bits_per_pixel;
  if (depth <= 0) return 0;
  // Rounds the row's bits up to whole words, then converts back to pixels: 101 pixels of 8 bits
  // are 808 bits, rounded to 832, so 104 pixels. At 32 bits the width is unchanged. The width is
  // the window's present one, while the depth comes from the last setup_image.
  return saturate((current_width() * depth + 31) / 32 * 32 / depth);
}

int get_image_height() {
  const image_state& st = image();
  return st.mode == image_mode::screen ? current_height() : st.set_height;
}

int get_image_words() {
  // The whole image is rounded up once, not each row: a grey image of 101 x 3 has 2424 bits and
  // needs 76 words. Call setup_image first, because the depth is taken from its result.
  const long long bits =
      static_cast<long long>(get_image_depth()) * get_image_row_pixels() * get_image_height();
  return saturate((bits + 31) / 32);
}

void get_image_extent(float& xmax, float& ymax, std::int32_t& x0, std::int32_t& y0) {
  const image_state& st = image();
  const bool set_size = st.mode != image_mode::screen;
  // The largest index is one below the size, so an empty image yields -1. In screen mode the size
  // is the one fixed by setup_image, not the window's present one.
  xmax = static_cast<float>((set_size ? st.set_width : st.effective_width) - 1);
  ymax = static_cast<float>((set_size ? st.set_height : st.effective_height) - 1);
  x0 = 0;
  y0 = 0;
}

void clear_image(std::span<std::int32_t> buffer) {
  const std::size_t words = std::min(buffer.size(), static_cast<std::size_t>(get_image_words()));
  const std::int32_t fill = image().mode == image_mode::screen ? 0 : as_word(all_bits);
  std::fill_n(buffer.begin(), words, fill);
}

void get_image_masks(std::span<std::int32_t> masks) {
  if (get_image_depth() == 8) {
    const std::size_t lanes = std::min(masks.size(), byte_lane_masks.size());
    for (std::size_t k = 0; k < lanes; ++k) masks[k] = as_word(byte_lane_masks[k]);
    return;
  }
  if (!masks.empty()) masks[0] = as_word(all_bits);
}

void pack_pixel(int red, int green, int blue, std::span<std::int32_t> out) {
  if (out.empty()) return;
  // Components are reduced to their low 8 bits, not clamped: 256 becomes 0 and -1 becomes 255.
  const auto r = static_cast<std::uint32_t>(red) & 0xFFu;
  const auto g = static_cast<std::uint32_t>(green) & 0xFFu;
  const auto b = static_cast<std::uint32_t>(blue) & 0xFFu;
  switch (image().mode) {
    case image_mode::screen:
      if (get_image_depth() == 8) {
        place_in_byte_lanes(static_cast<std::uint32_t>(colour_cube_index(
                                static_cast<int>(r), static_cast<int>(g), static_cast<int>(b))),
                            out);
      } else {
        out[0] = as_word(r << 16 | g << 8 | b);
      }
      return;
    case image_mode::grey: {
      // The weights add up to 1, and the extra 0.5 makes the later truncation round to nearest:
      // (10, 20, 30) gives 18.6, stored as 18. White reaches 255.5, which the clamp holds at 255.
      const float grey = 0.3f * static_cast<float>(r) + 0.59f * static_cast<float>(g) +
                         0.11f * static_cast<float>(b) + 0.5f;
      place_in_byte_lanes(static_cast<std::uint32_t>(std::clamp(grey, 0.0f, 255.0f)), out);
      return;
    }
    case image_mode::colour:
      // Red and blue change places compared with screen mode: (0x10, 0x20, 0x30) is 0x00302010
      // here and 0x00102030 there.
      out[0] = as_word(b << 16 | g << 8 | r);
      return;
  }
}

void show_image(std::span<const std::int32_t> buffer) {
  const image_state& st = image();
  if (st.mode != image_mode::screen) return;
  const window::window_record* rec = window::get_current_window_record();
  if (rec == nullptr || rec->dc == 0) return;
  const int width = st.effective_width;
  const int height = st.effective_height;
  // Besides skipping empty images, this guards the division by width and the clamp below, whose
  // upper bound, height, must be at least 1.
  if (width <= 0 || height <= 0 || st.row_bytes <= 0) return;

  // Completes drawing calls still batched, so that they do not land on top of the image
  // afterwards.
  d::gdi_flush();
  d::image_info info;
  info.width = width;
  info.bits_per_pixel = st.bits_per_pixel;
  // 8-bit pixels are indices and need the window's palette as their colour table; 32-bit pixels
  // carry their colour themselves.
  if (st.bits_per_pixel == 8)
    info.colours.assign(rec->palette_entries.begin(), rec->palette_entries.end());

  // Each band is handed over as an image of its own rows, its top-left corner
  // at the top of the band: logical y counts upward from the window's bottom.
  const int band_rows = std::clamp(image_band_pixels / width, 1, height);
  // At width 1000 a band has 65 rows, so 200 rows go as 65, 65, 65 and 5. Widths above
  // image_band_pixels divide to 0 and are raised to one row a band.
  const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.data());
  const std::size_t buffer_bytes = buffer.size_bytes();
  const auto row_bytes = static_cast<std::size_t>(st.row_bytes);
  for (int first = 0; first < height; first += band_rows) {
    const int rows = std::min(band_rows, height - first);
    const std::size_t offset = static_cast<std::size_t>(first) * row_bytes;
    if (offset + static_cast<std::size_t>(rows) * row_bytes > buffer_bytes) return;
    info.height = rows;
    // Rows are stored bottom first, so the band starting at row 65 with 65 rows has its top at y =
    // 130 and its data at 65 x row_bytes.
    const int copied = d::set_di_bits_to_device(rec->dc, 0, first + rows, width, rows, 0, 0, 0,
                                                rows, bytes + offset, info);
    // A short or failed transfer ends the loop; bands already copied stay on the window.
    if (copied < rows) return;
  }
}

int describe_image_colors(std::int32_t& red_levels, std::int32_t& green_levels,
                          std::int32_t& blue_levels, std::int32_t& red_step,
                          std::int32_t& green_step, std::int32_t& blue_step,
                          std::int32_t& red_shift, std::int32_t& green_shift,
                          std::int32_t& blue_shift, std::span<std::int32_t> table,
                          std::span<std::int32_t> red_map, std::span<std::int32_t> green_map,
                          std::span<std::int32_t> blue_map) {
  // The answer depends on the window's palette alone, not on the image mode or the last
  // setup_image.
  const bool palette = current_window_has_palette();
  // The palette index is red in bits 0-2, green in 3-5 and blue in 6-7, as
  // the palette entries, the current colour and pack_pixel have it.
  red_levels = palette ? 8 : 256;
  green_levels = palette ? 8 : 256;
  blue_levels = palette ? 4 : 256;
  red_shift = palette ? 0 : 16;
  green_shift = palette ? 3 : 8;
  blue_shift = palette ? 6 : 0;
  red_step = 1 << red_shift;
  green_step = 1 << green_shift;
  blue_step = 1 << blue_shift;
  // Adding one entry from each map gives a pixel value: the palette maxima 7, 56 and 192 add up to
  // 255, the last index.
  const auto fill_map = [](std::span<std::int32_t> map, int levels, int shift) {
    const std::size_t n = std::min(map.size(), static_cast<std::size_t>(levels));
    for (std::size_t i = 0; i < n; ++i) map[i] = static_cast<std::int32_t>(i) << shift;
  };
  fill_map(red_map, red_levels, red_shift);
  fill_map(green_map, green_levels, green_shift);
  fill_map(blue_map, blue_levels, blue_shift);
  if (!palette) return 33'554'432;

  const std::size_t entries =
      std::min(table.size(), static_cast<std::size_t>(image_colour_table_words));
  // Index 0x2A becomes 0x2A2A2A2A, four equal pixels in one word; the unsigned product still fits
  // at 255.
  for (std::size_t v = 0; v < entries; ++v)
    table[v] = as_word(static_cast<std::uint32_t>(v) * 0x01010101u);
  return 256;
}

void reset_image_state() { image() = image_state{}; }

}  // namespace hf::platform::draw
