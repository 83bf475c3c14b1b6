// The overlay passes of the view picture and the helpers the overlays share:
// blank locked rectangles, curves drawn just in front of the faces, the
// reference grid with its nearest box corner.
#include "graphics/raster/view_overlays.h"

#include <cmath>

#include "graphics/raster/depth_segment.h"
#include "graphics/raster/segment_scan.h"
#include "platform/draw/image_buffer.h"
#include "run/utilities/bit_fields.h"

namespace hf::graphics {

namespace view_overlays_detail {

constexpr float parallel_limit = 0.001f;
constexpr float curve_depth_offset = 5.0f;
constexpr float lowest_depth = -3.16e18f;

// Edge k of the box runs from corner box_from[k] to box_to[k].
constexpr std::array<int32_t, 12> box_from{1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4};
// Edges 0-3 go round corners 1-4, edges 4-7 round corners 5-8, and edges 8-11 join each of corners
// 1-4 to the corner numbered four higher. The first eight entries of box_from name every corner
// once, which view_reference_grid relies on when it looks for the nearest corner among the from
// ends alone.
constexpr std::array<int32_t, 12> box_to{2, 3, 4, 1, 6, 7, 8, 5, 5, 6, 7, 8};

int32_t current_image_mode() {
  int32_t mode = platform::draw::image_mode_query;
  platform::draw::set_image_mode(mode);
  return mode;
}

}  // namespace view_overlays_detail

screen_xyz to_screen(const raster_mapping& m, const overlay_point& p) {
  return {p.column / m.column_scale + m.column_origin, p.row / m.row_scale + m.row_origin,
          p.depth / m.depth_scale + m.depth_origin};
}

screen_xyz perspective_scale_3d(float perspective, const screen_xyz& p) {
  // Leaving here for small angles also keeps the tangent below from reaching zero as a divisor.
  if (perspective <= view_overlays_detail::parallel_limit) return {p.u + 0.5f, p.v + 0.5f, p.depth};
  const float d = 0.5f / std::tan(perspective / 2.0f);
  const float e = d + view_eye_offset;
  // The division needs a depth below e. For an angle of pi / 2, d is 0.5 and e is 2, so a point
  // with u = 1 and depth 0 gets k = 0.5 and lands at 0.5 x 0.5 x 1 + 0.5 = 0.75.
  if (e - 1e-15f * std::max({p.u, p.v, p.depth}) > p.depth) {
    const float k = 1.0f / (e - p.depth);
    return {d * k * p.u + 0.5f, d * k * p.v + 0.5f, k * p.depth};
  }
  // A point level with the eye or behind it has no projection, so it is pushed away from the
  // centre instead: u = 0.2 becomes 2.5, while u = 0 stays at 0.5.
  return {10.0f * p.u + 0.5f, 10.0f * p.v + 0.5f, 10.0f * p.depth};
}

screen_xyz perspective_scale_2d(float perspective, const screen_xyz& p) {
  if (perspective <= view_overlays_detail::parallel_limit) return {p.u - 0.5f, p.v - 0.5f, p.depth};
  const float d = 0.5f / std::tan(perspective / 2.0f);
  const float e = d + view_eye_offset;
  // The projected depth is z / (e - z).
  const float z = p.depth * e / (1.0f + p.depth);
  const float k = 1.0f / (e - z);
  // A projected depth of -1 makes z infinite and k zero, and one below -1 puts z beyond the eye:
  // -2 with e = 2 gives z = 4 and k = -0.5. Neither can be scaled back, so only the shift is
  // undone.
  if (!std::isfinite(k) || k <= 0.0f) return {p.u - 0.5f, p.v - 0.5f, z};
  return {(p.u - 0.5f) / (d * k), (p.v - 0.5f) / (d * k), z};
}

int32_t projected_nodes::merged_of(int32_t n) const {
  if (n < 1 || n > node_count()) return 0;
  const int32_t m = merged_numbers[static_cast<std::size_t>(n - 1)];
  // projected_nodes::at indexes without a check of its own, so a nonzero result from here is what
  // makes a number fit to pass to it.
  return m >= 1 && m <= merged_count() ? m : 0;
}

std::vector<int32_t> first_node_table(const projected_nodes& nodes) {
  std::vector<int32_t> first(static_cast<std::size_t>(nodes.merged_count()) + 1, 0);
  for (int32_t n = 1; n <= nodes.node_count(); ++n) {
    const int32_t m = nodes.merged_of(n);
    // Nodes are visited in rising order and an entry is set only while it is 0, so the lowest node
    // stays. Merged numbers {2, 1, 2} with two merged nodes give first = {0, 2, 1}; entry 0 is
    // unused.
    if (m != 0 && first[static_cast<std::size_t>(m)] == 0) first[static_cast<std::size_t>(m)] = n;
  }
  return first;
}

bool node_bit(std::span<const int32_t> bits, int32_t n) {
  // Bit n - 1 as the display marks store it (the first node in the top bit).
  if (n < 1 || static_cast<std::size_t>((n - 1) / 32) >= bits.size()) return false;
  return run::get_packed_bit(bits, n - 1) != 0;
}

void draw_stepped_segment(const view_raster& v, const render_image_state& im, const overlay_point& a,
                          const overlay_point& b) {
  line_step_values s;
  setup_line_steps(a.row, a.column, b.row, b.column, s);
  draw_depth_segment(v, im, a.row, a.column, a.depth, b.row, b.column, b.depth, s.step_case, s.step_ba, s.c, s.step_ab);
}

void draw_edge_segment(const view_raster& v, const render_image_state& im, const overlay_point& a,
                       const overlay_point& b) {
  view_edge e;
  setup_view_edge(a.row, a.column, b.row, b.column, e);
  draw_depth_segment(v, im, a.row, a.column, a.depth, b.row, b.column, b.depth, e.kind, e.column_slope, e.intercept,
                     e.row_slope);
}

void set_line_colour(render_image_state& im, int red, int green, int blue) {
  platform::draw::pack_pixel(red, green, blue, im.line_pixel_values);
}

void set_fill_colour(render_image_state& im, int red, int green, int blue) {
  platform::draw::pack_pixel(red, green, blue, im.fill_pixel_values);
}

void view_image_pass(render_image_state& im, const view_raster& v, int16_t lock_value, int32_t first_row,
                     int32_t last_row, int32_t first_column, int32_t last_column) {
  const int back = view_overlays_detail::current_image_mode() == 0 ? 0 : 255;
  // This replaces the fill colour held in im and does not restore it, so a caller that fills
  // afterwards must set its own again.
  set_fill_colour(im, back, back, back);
  for (int32_t c = first_column; c <= last_column; ++c) {
    for (int32_t r = first_row; r <= last_row; ++r) {
      // Without this test a row equal to the height would index the first depth entry of the next
      // column. It also drops rows outside the raster's band, so a rectangle may span several
      // bands.
      if (!v.inside(r, c)) continue;
      // The code is stored without a depth test, so the rectangle covers whatever was drawn
      // before. With locked_depth_code, pass_depth then refuses the pixel, because the stored
      // 32766 exceeds any code below the default limit of 32762.
      if (int16_t* d = v.depth_at(r, c)) *d = lock_value;
      put_placed_pixel(v, im, im.fill_pixel_values, r, c);
    }
  }
}

void view_render_pass(render_image_state& im, const view_raster& v, std::span<const overlay_point> points) {
  if (view_overlays_detail::current_image_mode() == 1) {
    set_line_colour(im, 0, 0, 0);
  } else {
    set_line_colour(im, 255, 255, 0);
  }
  const auto h = static_cast<float>(v.height), w = static_cast<float>(v.width);
  // Starting at 1 makes an empty list or a single point draw nothing.
  for (std::size_t i = 1; i < points.size(); ++i) {
    overlay_point a = points[i - 1], b = points[i];
    // Only a segment lying wholly beyond one side is skipped here; one that crosses the image is
    // passed on whole.
    if (std::max(a.row, b.row) < 0.0f || std::min(a.row, b.row) > h) continue;
    if (std::max(a.column, b.column) < 0.0f || std::min(a.column, b.column) > w) continue;
    // a and b are copies, so the caller's points keep their depths. Larger codes are nearer: a
    // curve lying on a face at 1200 is drawn at 1205 and is not lost to it.
    a.depth += view_overlays_detail::curve_depth_offset;
    b.depth += view_overlays_detail::curve_depth_offset;
    draw_stepped_segment(v, im, a, b);
  }
}

void view_reference_grid(render_image_state& im, const view_raster& v, std::span<const overlay_point> grid, int32_t n,
                         int32_t& nearest_corner) {
  const int line = view_overlays_detail::current_image_mode() == 0 ? 255 : 0;
  set_line_colour(im, line, line, line);
  // The line colour has already changed by this point, but nearest_corner keeps the caller's
  // value.
  if (grid.size() < 8) return;
  float best = view_overlays_detail::lowest_depth;
  for (std::size_t k = 0; k < 12; ++k) {
    const auto& f = grid[static_cast<std::size_t>(view_overlays_detail::box_from[k] - 1)];
    const auto& t = grid[static_cast<std::size_t>(view_overlays_detail::box_to[k] - 1)];
    // The comparison is strict, so of corners with equal depth the one met first in box_from is
    // kept.
    if (f.depth > best) {
      best = f.depth;
      nearest_corner = view_overlays_detail::box_from[k];
    }
    draw_stepped_segment(v, im, f, t);
  }
  // The 8 n segments use 16 n points after the eight corners: n = 2 gives last = 40, and the final
  // pair is points 39 and 40. A negative n counts as 0, and a shorter table lowers the limit.
  const int64_t last = std::min<int64_t>(16 * int64_t{std::max(n, 0)} + 8, static_cast<int64_t>(grid.size()));
  for (int64_t m = 9; m + 1 <= last; m += 2) {
    draw_stepped_segment(v, im, grid[static_cast<std::size_t>(m - 1)], grid[static_cast<std::size_t>(m)]);
  }
}

}  // namespace hf::graphics
