// The set-up of the face pixel writer: the pixel mode of the render state,
// read once a face, and the flat value of an unlit face.
#include "graphics/raster/face_scan.h"

namespace hf::graphics {

face_pixel_writer::face_pixel_writer(const render_state& rs, const view_raster& v) : rs_(rs), v_(v) {
  const int32_t model = rs.image.colour_model;
  if (rs.lighting.lighting_switch == 0) {
    mode_ = pixel_mode::flat;
    const colour_triple& sc = rs.lighting.surface_colour;
    const float k = model == 2 ? 9.0f : 1.0f;
    flat_ = {k * sc[0], k * sc[1], k * sc[2]};
    // Only the dithered palette's value changes from pixel to pixel.
    flat_per_pixel_ = model == 2;
    if (!flat_per_pixel_) flat_value_ = lit_pixel_value(rs, flat_[0], flat_[1], flat_[2], 0, 0);
  } else if (model == 3) {
    mode_ = pixel_mode::grey;
  } else if (model == 4) {
    mode_ = pixel_mode::true_colour;
  } else {
    mode_ = pixel_mode::channels;
  }
}

}  // namespace hf::graphics
