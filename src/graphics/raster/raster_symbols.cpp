// Arrows, springs, point masses and rotation arrows of the display
// pictures: the first two built in the centred picture space, projected and
// hidden-line tested stroke by stroke; the last two flat overlays.
#include "graphics/raster/raster_symbols.h"

#include <cmath>
#include <span>

#include "graphics/raster/hidden_line_segments.h"

namespace hf::graphics {
namespace raster_symbol_detail {

using offset = std::array<float, 2>;

constexpr std::array<offset, 5> point_mass_square_offsets{
    {{0.01f, 0.01f}, {-0.01f, 0.01f}, {-0.01f, -0.01f}, {0.01f, -0.01f}, {0.01f, 0.01f}}};
// Six corners of an octagon, running anticlockwise from the upper left over the left and bottom to
// the right. The three missing sides leave the gap at the upper right.
constexpr std::array<offset, 6> rotation_arrow_arc{
    {{-0.002f, 0.006f}, {-0.006f, 0.002f}, {-0.006f, -0.002f}, {-0.002f, -0.006f}, {0.002f, -0.006f},
     {0.006f, -0.002f}}};
// The middle point equals the arc's first point, so the tip of the head joins the arc there; the
// middle point of the other head equals the arc's last point. Change an end of the arc and its
// head together.
constexpr std::array<offset, 3> rotation_head_at_start{{{-0.006f, 0.006f}, {-0.002f, 0.006f}, {-0.002f, 0.002f}}};
constexpr std::array<offset, 3> rotation_head_at_end{{{0.002f, -0.002f}, {0.006f, -0.002f}, {0.006f, -0.006f}}};

// A projected point on the raster: pixel x, y, depth code and picture u, v.
scan_end arrow_raster_point(const centred_to_picture& to_picture, const symbol_raster_mapping& m,
                            const centred_point& p) {
  // The projection works in place, so it gets copies and the caller's point stays usable for
  // further strokes. An empty function leaves the point as it is.
  float x = p[0], y = p[1], z = p[2];
  if (to_picture) to_picture(x, y, z);
  // Picture y grows upwards and raster rows downwards: at 512 x 512, x = 0.25 and y = 0.75 give
  // pixel (128, 128). The divisor must not be 0.
  return {m.width * x, (1.0f - y) * m.height, (z / m.depth_divisor - m.depth_offset) * m.depth_scale, x, y};
}

scan_end spring_raster_point(const centred_to_picture& to_picture, const symbol_raster_mapping& m,
                             const centred_point& p) {
  float x = p[0], y = p[1], z = p[2];
  if (to_picture) to_picture(x, y, z);
  // The scale comes after the projection and leaves z alone, so the depth code does not depend on
  // it.
  x *= m.picture_scale;
  y *= m.picture_scale;
  return {m.width * x, (1.0f - y) * m.height, (z - m.depth_offset) * m.depth_scale, x, y};
}

void stroke(const stretch_pen& pen, const display_raster& d, scan_end a, scan_end b) {
  draw_segment_depth_clamped(pen, d, a, b);
}

// The frame's edges count as inside. A coordinate that is not a number fails the comparisons and
// counts as outside.
bool inside_picture(float u, float v) { return u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f; }

// One polyline of offsets around (u, v), stroke by stroke until a point
// leaves the picture.
void draw_offset_polyline(const stretch_pen& pen, float u, float v, float size, std::span<const offset> points) {
  // The first point is read without a test, so points must not be empty.
  float pu = u + size * points[0][0], pv = v + size * points[0][1];
  if (!inside_picture(pu, pv)) return;
  for (std::size_t n = 1; n < points.size(); ++n) {
    const float qu = u + size * points[n][0], qv = v + size * points[n][1];
    // Ends the whole polyline: later points are not drawn even if they lie inside again.
    if (!inside_picture(qu, qv)) return;
    if (pen.line) pen.line(pu, pv, qu, qv);
    pu = qu;
    pv = qv;
  }
}

}  // namespace raster_symbol_detail

void draw_arrow_3d(const stretch_pen& pen, const display_raster& d, const centred_to_picture& to_picture,
                   const symbol_raster_mapping& m, const centred_point& head, const centred_point& tail,
                   float size) {
  using namespace raster_symbol_detail;
  const float dx0 = tail[0] - head[0], dy0 = tail[1] - head[1], dz0 = tail[2] - head[2];
  // Equal ends give no direction, and the division by length below would be 0 / 0.
  if (dx0 == 0.0f && dy0 == 0.0f && dz0 == 0.0f) return;
  const float s = 0.005f * size;
  const float length = std::sqrt(dx0 * dx0 + dy0 * dy0 + dz0 * dz0);
  // Runs from the head back along the shaft. x and y are cut to the barb size s, while z keeps a
  // quarter of the full depth difference, whatever the size.
  const float dx = dx0 * s / length, dy = dy0 * s / length, dz = dz0 * 0.25f;
  centred_point b1{}, b2{};
  const float in_plane = dx * dx + dy * dy;
  if (in_plane > 0.0f) {
    const float r = std::sqrt(in_plane);
    const float ex = dx / r, ey = dy / r;
    // The barbs sit s to either side of the set-back point, at right angles to the shaft in the
    // picture plane. With the head at the origin, a tail at (3, 4, 0) and s = 0.005, the set-back
    // is (0.003, 0.004) and the barbs end at (-0.001, 0.007) and (0.007, 0.001).
    b1 = {head[0] + dx - s * ey, head[1] + dy + s * ex, head[2] + dz};
    b2 = {head[0] + dx + s * ey, head[1] + dy - s * ex, head[2] + dz};
  } else {
    // A shaft straight along the view direction has no direction in the plane, so the barbs are
    // spread along x instead of dividing by r = 0.
    b1 = {head[0] + s, head[1], head[2] + dz};
    b2 = {head[0] - s, head[1], head[2] + dz};
  }
  const scan_end h = arrow_raster_point(to_picture, m, head);
  stroke(pen, d, h, arrow_raster_point(to_picture, m, tail));
  stroke(pen, d, h, arrow_raster_point(to_picture, m, b1));
  stroke(pen, d, h, arrow_raster_point(to_picture, m, b2));
}

void draw_spring_symbol(const stretch_pen& pen, const display_raster& d, const centred_to_picture& to_picture,
                        const symbol_raster_mapping& m, const centred_point& p1, const centred_point& p2,
                        float size) {
  using namespace raster_symbol_detail;
  const float ex = p2[0] - p1[0], ey = p2[1] - p1[1];
  // Measured in x and y alone, and scaled because the ends arrive divided by the picture scale.
  const float length = m.picture_scale * std::sqrt(ex * ex + ey * ey);
  const bool long_form = length > 0.05f * size;
  centred_point a = p1, b = p2;
  if (long_form) {
    // The share of the distance cut off at each end, so that 0.05 size remains for the coil: size
    // 1 and length 0.2 give g = 0.375, and the middle quarter, 0.05, is left.
    const float g = 0.5f - 0.025f * size / length;
    for (std::size_t c = 0; c < 3; ++c) {
      a[c] = p1[c] * (1.0f - g) + p2[c] * g;
      b[c] = p2[c] * (1.0f - g) + p1[c] * g;
    }
  }
  // The quarter points of the coil, pushed half its length to opposite sides: a = (0, 0) and b =
  // (1, 0) give c1 = (0.25, 0.5) and c2 = (0.75, -0.5). The depth is only interpolated.
  const centred_point c1{0.75f * a[0] + 0.25f * b[0] + 0.5f * (a[1] - b[1]),
                         0.75f * a[1] + 0.25f * b[1] + 0.5f * (b[0] - a[0]), 0.75f * a[2] + 0.25f * b[2]};
  const centred_point c2{0.25f * a[0] + 0.75f * b[0] + 0.5f * (b[1] - a[1]),
                         0.25f * a[1] + 0.75f * b[1] + 0.5f * (a[0] - b[0]), 0.25f * a[2] + 0.75f * b[2]};
  const scan_end ra = spring_raster_point(to_picture, m, a), rb = spring_raster_point(to_picture, m, b);
  const scan_end rc1 = spring_raster_point(to_picture, m, c1), rc2 = spring_raster_point(to_picture, m, c2);
  if (long_form) {
    // In the short form a and b are the ends themselves, so there is no lead to draw.
    stroke(pen, d, ra, spring_raster_point(to_picture, m, p1));
    stroke(pen, d, spring_raster_point(to_picture, m, p2), rb);
  }
  stroke(pen, d, ra, rc1);
  stroke(pen, d, rc2, rc1);
  stroke(pen, d, rc2, rb);
}

void draw_point_mass_symbol(const stretch_pen& pen, float u, float v, float size) {
  const auto& o = raster_symbol_detail::point_mass_square_offsets;
  if (!pen.clipped) return;
  // The first offset is repeated as the last, so joining neighbours gives four strokes that close
  // the square.
  for (std::size_t n = 0; n + 1 < o.size(); ++n) {
    pen.clipped(u + size * o[n][0], v + size * o[n][1], u + size * o[n + 1][0], v + size * o[n + 1][1]);
  }
}

void draw_rotation_arrow_symbol(const stretch_pen& pen, float u, float v, float size, int32_t kind) {
  using namespace raster_symbol_detail;
  draw_offset_polyline(pen, u, v, size, rotation_arrow_arc);
  // The head is tested against the frame on its own, so it can still appear when the arc was cut
  // short.
  draw_offset_polyline(pen, u, v, size, kind == 1 ? std::span<const offset>(rotation_head_at_start)
                                                  : std::span<const offset>(rotation_head_at_end));
}

}  // namespace hf::graphics
