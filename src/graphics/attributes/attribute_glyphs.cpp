// Markers, direction labels and hidden-line arrows of the attribute
// pictures.
#include "graphics/attributes/attribute_glyphs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "graphics/picture/picture_frame.h"
#include "graphics/raster/hidden_line_segments.h"

namespace hf::graphics {

// Draws eight segments between nine listed points. The last point repeats the first, which closes
// the outline without a special case.
void draw_octagon_marker(graphics_state& g, float x, float y, float scale) {
  // The diagonal vertices sit at 0.0042, a little inside the circle.
  static constexpr std::array<std::array<float, 2>, 9> p{{{0, 0.006f},
                                                          {0.0042f, 0.0042f},
                                                          {0.006f, 0},
                                                          {0.0042f, -0.0042f},
                                                          {0, -0.006f},
                                                          {-0.0042f, -0.0042f},
                                                          {-0.006f, 0},
                                                          {-0.0042f, 0.0042f},
                                                          {0, 0.006f}}};
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    // With scale 2 around (0.5, 0.5) the first segment runs from (0.5, 0.512) to (0.5084, 0.5084).
    draw_viewport_segment(g, x + scale * p[i][0], y + scale * p[i][1], x + scale * p[i + 1][0],
                          y + scale * p[i + 1][1]);
  }
}

// Selector 0 draws sides 2, 4 and 6, selector 1 draws sides 3, 5 and 7, so the two calls together
// give the full outline. Values other than -1, 0 and 1 draw nothing.
void draw_hexagon_sides(graphics_state& g, float x, float y, float scale, int32_t selector) {
  // Vertices 2 to 8; side i joins vertex i and i + 1.
  static constexpr std::array<std::array<float, 2>, 7> v{
      {{0, 1}, {-1, 0.5f}, {-1, -0.5f}, {0, -1}, {1, -0.5f}, {1, 0.5f}, {0, 1}}};
  const float s = 0.01f * scale;
  for (int32_t i = 2; i <= 7; ++i) {
    if (selector != -1 && i % 2 != selector) continue;
    // The side number is shifted by 2 to index the table: side 2 joins entries 0 and 1, side 7
    // joins entries 5 and 6.
    const auto& a = v[static_cast<std::size_t>(i - 2)];
    const auto& b = v[static_cast<std::size_t>(i - 1)];
    draw_viewport_segment(g, x + s * a[0], y + s * a[1], x + s * b[0], y + s * b[1]);
  }
}

// The larger component of the direction picks the side. Pointing down puts the character above the
// point, up below it, left to the right of it, and right to the left of it. Equal components count
// as vertical, and a zero direction falls through to the last branch, left of the point.
void draw_centred_label(graphics_state& g, float x, float y, float dx, float dy, std::string_view text) {
  if (text.empty()) return;
  const float w = g.text.char_width, h = g.text.char_height;
  const std::string_view c = text.substr(0, 1);
  if (dy < 0 && std::fabs(dx) <= -dy) {
    draw_text_at(g, x - w / 2, y, c, 1);
  } else if (dy > 0 && std::fabs(dx) <= dy) {
    draw_text_at(g, x - w / 2, y - h, c, 0);
  } else if (dx < 0 && std::fabs(dy) < -dx) {
    draw_text_at(g, x, y - h / 2, c, 0);
  } else {
    draw_text_at(g, x - w, y - h / 2, c, 0);
  }
}

// The head is built in centred coordinates first, then all four points are projected and mapped to
// the raster. Doing the projection earlier would distort the head's proportions.
void draw_arrow_hidden(const hidden_line_drawing& d, float x1, float y1, float z1, float x2, float y2, float z2,
                       const depth_mapping& depth, float raster_width, float raster_height, float len,
                       float head_factor) {
  if (!d.to_picture || !d.segment) return;
  const float ex = x2 - x1, ey = y2 - y1, ez = z2 - z1;
  const float length = std::sqrt(ex * ex + ey * ey + ez * ez);
  // A zero length would be a divisor below.
  if (length == 0.0f) return;
  const float hl = 0.005f * len;
  // This is the part in x and y of a vector of length hl along the shaft, so it shrinks as the
  // shaft tilts into depth.
  const float dx = ex * hl / length, dy = ey * hl / length;
  std::array<float, 3> a{}, b{};
  if (dx != 0.0f || dy != 0.0f) {
    // Stretches the sideways vector back to length hl. For a shaft (3, 0, 4) and hl = 1, dx is 0.6
    // while the sideways step stays 1, so a tilted arrow keeps a head of full width.
    const float f = hl / std::sqrt(dx * dx + dy * dy);
    const float nx = dy * f, ny = -dx * f;
    a = {x1 + (dx - nx) * head_factor, y1 + (dy - ny) * head_factor, 0};
    b = {x1 + (dx + nx) * head_factor, y1 + (dy + ny) * head_factor, 0};
  } else {
    // The shaft has no extent in x and y here, so there is no sideways direction to derive and the
    // barbs are laid out along x.
    a = {x1 + head_factor * hl, y1, 0};
    b = {x1 - head_factor * hl, y1, 0};
  }
  // The barbs take a depth a quarter of the shaft beyond point 2, for the
  // perspective and the hidden-line test only.
  a[2] = b[2] = z1 + 1.25f * (z2 - z1);
  std::array<float, 3> p1{x1, y1, z1}, p2{x2, y2, z2};
  for (auto* p : {&a, &b, &p1, &p2}) d.to_picture((*p)[0], (*p)[1], (*p)[2]);
  const auto raster = [&](const std::array<float, 3>& p, float lift, std::array<float, 3>& r) {
    // Rows count downward while picture y counts upward, hence 1 - y. The lift of 50 is added to
    // the barb ends only, after scaling and before the depth is limited.
    r = {raster_width * p[0], (1.0f - p[1]) * raster_height,
         std::clamp((p[2] - depth.offset) * depth.scale + lift, 0.0f, 32762.0f)};
  };
  std::array<float, 3> ra{}, rb{}, r1{}, r2{};
  raster(a, 50.0f, ra);
  raster(b, 50.0f, rb);
  raster(p1, 0.0f, r1);
  raster(p2, 0.0f, r2);
  d.segment(r1[0], r1[1], r1[2], r2[0], r2[1], r2[2]);
  d.segment(r1[0], r1[1], r1[2], ra[0], ra[1], ra[2]);
  d.segment(r1[0], r1[1], r1[2], rb[0], rb[1], rb[2]);
}

hidden_line_drawing display_hidden_line_drawing(const stretch_pen& pen, const display_raster& raster,
                                                std::function<void(float& x, float& y, float& z)> to_picture) {
  hidden_line_drawing h;
  h.to_picture = std::move(to_picture);
  h.segment = [&pen, &raster](float c1, float r1, float d1, float c2, float r2, float d2) {
    const float w = static_cast<float>(raster.width), hgt = static_cast<float>(raster.height);
    // Undoes the raster mapping to recover the picture point: column 250 of width 1000 gives u =
    // 0.25, row 200 of height 800 gives v = 0.75.
    scan_end e1{c1, r1, d1, c1 / w, 1.0f - r1 / hgt};
    scan_end e2{c2, r2, d2, c2 / w, 1.0f - r2 / hgt};
    draw_line_hidden(pen, raster, e1, e2);
  };
  return h;
}

// Does nothing for a pen without a clipped-segment function, since calling an empty one would
// throw.
void draw_hexagon_marker(const stretch_pen& pen, float x, float y, float size) {
  if (!pen.clipped) return;
  static constexpr std::array<std::array<float, 2>, 7> corners{
      {{0, 1}, {-1, 0.5f}, {-1, -0.5f}, {0, -1}, {1, -0.5f}, {1, 0.5f}, {0, 1}}};
  const float r = 0.01f * size;
  for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
    pen.clipped(x + r * corners[i][0], y + r * corners[i][1], x + r * corners[i + 1][0], y + r * corners[i + 1][1]);
  }
}

void draw_hexagon_marker(graphics_state& g, float x, float y, float size) { draw_hexagon_marker(picture_pen(g), x, y, size); }

}  // namespace hf::graphics
