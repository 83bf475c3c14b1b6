// The axis triad of the view picture and the plain raster segment: lines
// written into the view image over whatever it holds, without depth test.
#include "graphics/raster/axis_triad_view.h"

#include <algorithm>

#include "graphics/attributes/attribute_glyphs.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/raster/depth_segment.h"
#include "platform/draw/image_buffer.h"

namespace hf::graphics {
namespace axis_triad_view_detail {

// Provisional centre, in picture units. axis_triad_layout moves the whole triad afterwards, so its
// final place follows from the margins and the character size, not from this point.
constexpr float centre_x = 0.9f, centre_y = 0.1f;
constexpr float arm_length = 0.08f;
constexpr float right_margin = 0.998f, bottom_margin = 0.002f;

// Line colours of the x, y and z axis (fractions of full intensity).
constexpr std::array<std::array<float, 3>, 3> axis_colours{{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}};

void put_line_pixel(const view_raster& v, const render_image_state& im, int32_t row, int32_t column) {
  if (v.inside(row, column)) put_placed_pixel(v, im, im.line_pixel_values, row, column);
}

}  // namespace axis_triad_view_detail

// Both end pixels come from their own truncated coordinates and the pixels between from the line
// equation in steps; cases 1 and 2 step by rows, the others by columns.
void draw_plain_segment(const view_raster& v, const render_image_state& im, float a1, float b1, float a2, float b2,
                        const line_step_values& steps) {
  using axis_triad_view_detail::put_line_pixel;
  const int32_t kind = steps.step_case;
  const bool by_rows = kind == 1 || kind == 2;
  // The loops count upwards, so the end with the smaller stepped coordinate must come first. Slope
  // and intercept describe the whole line and stay valid after the exchange.
  if (by_rows ? !(a1 < a2) : !(b1 < b2)) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const int32_t r1 = truncate_code(a1), c1 = truncate_code(b1);
  const int32_t r2 = truncate_code(a2), c2 = truncate_code(b2);
  const int32_t h = v.height, w = v.width;
  if (std::min(r1, r2) >= h || std::max(r1, r2) < 0 || std::min(c1, c2) >= w || std::max(c1, c2) < 0) return;
  const auto row_in = [h](int32_t r) { return r >= 0 && r < h; };
  const auto column_in = [w](int32_t c) { return c >= 0 && c < w; };

  if (by_rows) {
    if (kind == 1 && r1 == r2 && c1 == c2) {
      put_line_pixel(v, im, r1, c1);
      return;
    }
    int32_t f = std::max(r1, 0), l = std::min(h - 1, r2);
    // Equal only when the first end was not clipped at row 0; a clipped line starts with a
    // computed pixel instead.
    if (f == r1) {
      if (column_in(c1)) put_line_pixel(v, im, r1, c1);
      ++f;
    }
    if (l == r2) {
      if (column_in(c2)) put_line_pixel(v, im, r2, c2);
      // The last row leaves the loop only if the line equation gives the end's own column there.
      // With step_ba 0.5, c 3.6 and an end at (10.9, 9.05), the end pixel is column 9 but row 10
      // computes 8.6, so column 8 is written as well and the line stays joined.
      if (kind == 1 || truncate_code(static_cast<float>(r2) * steps.step_ba + steps.c) == c2) --l;
    }
    if (kind == 1) {
      const int32_t c = column_in(c1) ? c1 : c2;
      for (int32_t r = f; r <= l; ++r) put_line_pixel(v, im, r, c);
      return;
    }
    for (int32_t r = f; r <= l; ++r) {
      const int32_t k = truncate_code(static_cast<float>(r) * steps.step_ba + steps.c);
      if (column_in(k)) put_line_pixel(v, im, r, k);
    }
    return;
  }
  // Same scheme with rows and columns exchanged: step_ab gives the row for a column, and c is then
  // the row at column 0.
  int32_t f = std::max(c1, 0), l = std::min(w - 1, c2);
  if (f == c1) {
    if (row_in(r1)) put_line_pixel(v, im, r1, c1);
    ++f;
  }
  if (l == c2) {
    if (row_in(r2)) put_line_pixel(v, im, r2, c2);
    if (kind == 4 || truncate_code(static_cast<float>(c2) * steps.step_ab + steps.c) == r2) --l;
  }
  if (kind == 4) {
    const int32_t r = row_in(r1) ? r1 : r2;
    for (int32_t k = f; k <= l; ++k) put_line_pixel(v, im, r, k);
    return;
  }
  for (int32_t k = f; k <= l; ++k) {
    const int32_t r = truncate_code(static_cast<float>(k) * steps.step_ab + steps.c);
    if (row_in(r)) put_line_pixel(v, im, r, k);
  }
}

axis_triad_geometry axis_triad_layout(const matrix3& rotation, float char_width, float char_height) {
  using namespace axis_triad_view_detail;
  axis_triad_geometry t;
  // The centre counts as a point of the triad, so it sets the limit when no arm reaches further
  // right or lower.
  float right = centre_x, low = centre_y;
  for (std::size_t k = 0; k < 3; ++k) {
    // Row 1 of the rotation is screen x, row 2 screen y: column k holds
    // where model axis k points on the picture.
    t.tip_x[k] = centre_x + arm_length * rotation[k];
    t.tip_y[k] = centre_y + arm_length * rotation[3 + k];
    right = std::max(right, t.tip_x[k]);
    low = std::min(low, t.tip_y[k]);
  }
  const float shift_x = (right_margin - char_width) - right;
  const float shift_y = (char_height + bottom_margin) - low;
  t.centre_x = centre_x + shift_x;
  t.centre_y = centre_y + shift_y;
  for (std::size_t k = 0; k < 3; ++k) {
    t.tip_x[k] += shift_x;
    t.tip_y[k] += shift_y;
  }
  return t;
}

void view_axis_triad(const matrix3& rotation, const view_raster& v, render_image_state& im,
                     const view_raster_mapping& n, float char_width, float char_height) {
  using namespace axis_triad_view_detail;
  const axis_triad_geometry t = axis_triad_layout(rotation, char_width, char_height);
  const auto row_of = [&n](float y) { return (y - n.row_origin) * n.row_scale; };
  const auto column_of = [&n](float x) { return (x - n.column_origin) * n.column_scale; };
  // Without a depth test the later line wins where lines share pixels, so x covers y and y covers
  // z.
  for (std::size_t k : {2u, 1u, 0u}) {
    const auto& c = axis_colours[k];
    // draw_plain_segment takes its colour from im, so this must precede the call; the x colour
    // remains in im on return.
    platform::draw::pack_pixel(static_cast<int32_t>(255 * c[0]), static_cast<int32_t>(255 * c[1]),
                               static_cast<int32_t>(255 * c[2]), im.line_pixel_values);
    const float a1 = row_of(t.centre_y), b1 = column_of(t.centre_x);
    const float a2 = row_of(t.tip_y[k]), b2 = column_of(t.tip_x[k]);
    line_step_values steps;
    setup_line_steps(a1, b1, a2, b2, steps);
    draw_plain_segment(v, im, a1, b1, a2, b2, steps);
  }
}

void label_view_axis_triad(graphics_state& g, const matrix3& rotation, std::string_view label_x,
                           std::string_view label_y, std::string_view label_z) {
  using namespace axis_triad_view_detail;
  // Letters meet the line tips only if view_axis_triad was given the same rotation and character
  // sizes.
  const axis_triad_geometry t = axis_triad_layout(rotation, g.text.char_width, g.text.char_height);
  set_pen_colour(g, 1);
  const std::array<std::string_view, 3> labels{label_x, label_y, label_z};
  for (std::size_t k : {2u, 1u, 0u}) {
    // The direction passed runs from the tip back to the centre.
    draw_centred_label(g, t.tip_x[k], t.tip_y[k], -arm_length * rotation[k], -arm_length * rotation[3 + k],
                       labels[k]);
  }
}

}  // namespace hf::graphics
