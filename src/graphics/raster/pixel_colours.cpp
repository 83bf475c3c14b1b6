// Colours of the shaded pictures as pixel values: the packed line and face
// colours, the fixed colours of item numbers and the pixel of a lit colour
// in each colour model (true colour, dithered palette, grey, 32-bit image).
#include <algorithm>
#include <cmath>

#include "graphics/raster/render_lighting.h"
#include "graphics/raster/view_raster.h"
#include "platform/draw/image_buffer.h"

namespace hf::graphics {

void setup_pixel_masks(render_image_state& im) {
  im.pixel_position_masks.fill(0);
  platform::draw::get_image_masks(im.pixel_position_masks);
  for (std::size_t p = 0; p < 8; ++p) im.pixel_keep_masks[p] = ~im.pixel_position_masks[p];
}

void colour_to_pixel(const render_state& rs, float red, float green, float blue, std::array<int32_t, 8>& values) {
  if (rs.image.colour_model == 0) return;
  platform::draw::pack_pixel(nearest_level(255.0f * red, 0, 255), nearest_level(255.0f * green, 0, 255),
                             nearest_level(255.0f * blue, 0, 255), values);
}

void index_to_colour(int32_t n, int32_t& red, int32_t& green, int32_t& blue) {
  // 8096633 - n cannot overflow for a negative n; the products are taken
  // in 64 bits and agree with 32-bit arithmetic wherever it does not wrap.
  const int64_t m = n >= 0 ? n : 8'096'633 - static_cast<int64_t>(n);
  const auto wrap32 = [](int64_t v) { return static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(v))); };
  const auto mod = [](int64_t v, int64_t k) { return ((v % k) + k) % k; };
  red = static_cast<int32_t>(mod(wrap32(137 * m + 70), 255) + 1);
  green = static_cast<int32_t>(mod(wrap32(57 * m), 253) + 2);
  blue = static_cast<int32_t>(mod(wrap32(65 * m + 60), 251) + 5);
}

int32_t lit_pixel_value(const render_state& rs, float red, float green, float blue, int32_t row, int32_t column) {
  const render_image_state& im = rs.image;
  switch (im.colour_model) {
    case 1:
      return im.channel_maps[0][static_cast<std::size_t>(nearest_level(red, 0, 255))] |
             im.channel_maps[1][static_cast<std::size_t>(nearest_level(green, 0, 255))] |
             im.channel_maps[2][static_cast<std::size_t>(nearest_level(blue, 0, 255))];
    case 2: {
      const auto cell = static_cast<std::size_t>(3 * (std::abs(row) % 3) + std::abs(column) % 3);
      const auto level = [&](std::size_t c, float v) {
        return rs.dither.levels[c][static_cast<std::size_t>(nearest_level(v, 0, dither_ninths - 1))][cell];
      };
      const int32_t index = level(0, red) + im.levels[0] * level(1, green) + im.levels[0] * im.levels[1] * level(2, blue);
      return im.lit_pixel_values[static_cast<std::size_t>(std::clamp(index, 0, 255))];
    }
    case 3:
      return nearest_level(0.30f * red + 0.59f * green + 0.11f * blue, 0, 255);
    case 4:
      return true_colour_value(red, green, blue);
    default:
      return 0;
  }
}

}  // namespace hf::graphics
