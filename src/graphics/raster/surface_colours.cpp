// Surface colours of the view picture: the fixed colour of an item number
// (index_to_colour of the negated number) as the face colour, and the packed
// line colours of the surface renderers.
#include "graphics/raster/surface_colours.h"

#include <cstdint>

#include "platform/draw/image_buffer.h"

namespace hf::graphics {

// Colours of unnumbered set-up (model 0) repeat every 63 surfaces.
inline constexpr int32_t folded_surface_colours = 63;

surface_rgb surface_colour_of(const render_image_state& im, int32_t surface_number) {
  int32_t c = surface_number;
  if (im.colour_model == 0) c = (c % folded_surface_colours + folded_surface_colours) % folded_surface_colours + 1;
  surface_rgb rgb;
  // -c of a number near the smallest integer would wrap: such numbers take
  // the colour of the largest one instead.
  index_to_colour(c == INT32_MIN ? INT32_MIN + 1 : -c, rgb.red, rgb.green, rgb.blue);
  return rgb;
}

surface_rgb apply_surface_colour(render_state& rs, int32_t surface_number) {
  const surface_rgb rgb = surface_colour_of(rs.image, surface_number);
  platform::draw::pack_pixel(rgb.red, rgb.green, rgb.blue, rs.image.fill_pixel_values);
  set_surface_colour(rs, static_cast<float>(rgb.red) / 255.0f, static_cast<float>(rgb.green) / 255.0f,
                     static_cast<float>(rgb.blue) / 255.0f);
  return rgb;
}

void set_surface_line_colour(render_state& rs, const surface_rgb& colour) {
  surface_rgb line = colour;
  if (rs.lighting.grey_scale_flag != 0) {
    const auto grey = static_cast<int32_t>(0.30f * static_cast<float>(colour.red) +
                                           0.59f * static_cast<float>(colour.green) +
                                           0.11f * static_cast<float>(colour.blue));
    line = {grey, grey, grey};
  }
  platform::draw::pack_pixel(line.red, line.green, line.blue, rs.image.line_pixel_values);
}

void set_white_line_colour(render_state& rs) { platform::draw::pack_pixel(255, 255, 255, rs.image.line_pixel_values); }

}  // namespace hf::graphics
