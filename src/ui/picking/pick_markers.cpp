// Pick markers: the small cross and the cross-hairs drawn over the picture
// in exclusive-or, the hidden parts of marker lines, and the marker
// polyline buffer that turns marker lines of the software-rendered view
// into pixel lists tested against the image's depth.
#include "ui/picking/pick_markers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "graphics/display/pixel_buffer.h"
#include "graphics/display/view_driver.h"
#include "graphics/graphics_state.h"
#include "graphics/picture/feedback_drawing.h"
#include "merge/merge_loop.h"
#include "merge/merge_state.h"
#include "platform/draw/drawing.h"
#include "ui/picking/depth_raster_map.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/picking_state.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace pick_markers_detail {

namespace draw = platform::draw;

constexpr float deepest_value = 32762.0f;
constexpr float hidden_part_raise = 5.0f;
constexpr int32_t software_view_mode = 6;

void segment(float x1, float y1, float x2, float y2) { graphics::draw_feedback_line({x1, y1}, {x2, y2}); }

int32_t display_mode(const pick_context& pc) {
  merge::merge_session* s = pc.merge_phase();
  return s && pc.wi.interface_phase_word == 4 ? s->phase().display_mode_word : 0;
}

// The stored value at raster pixel (x, y), row 0 the top; 0 outside.
int32_t stored_at(std::span<const int16_t> raster, int32_t width, int32_t height, int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const int64_t at = int64_t{y} * width + x;
  return at < static_cast<int64_t>(raster.size()) ? raster[static_cast<std::size_t>(at)] : 0;
}

// Walks a segment in raster pixels (x right, y down from the top, z raster
// depth) and draws, in window units, the stretches that are hidden (the
// stored depth is greater than the segment's) or, with hidden false, the
// visible ones.
void draw_raster_stretches(pick_context& pc, std::span<const int16_t> raster, int32_t width, int32_t height, float x1,
                           float y1, float z1, float x2, float y2, float z2, bool hidden) {
  const float dx = x2 - x1, dy = y2 - y1;
  const float span = std::max(std::fabs(dx), std::fabs(dy));
  if (!std::isfinite(span) || width <= 0 || height <= 0) return;
  const int32_t steps = std::clamp(static_cast<int32_t>(std::ceil(span)), 1, 4 * std::max(width, height));
  const graphics::view_device_transform& t = pc.g.device;
  const auto to_window = [&](float x, float y) {
    const float u = x / static_cast<float>(width), v = 1.0f - y / static_cast<float>(height);
    return std::array<float, 2>{t.x_scale * u + t.x_offset, t.y_scale * v + t.y_offset};
  };
  int32_t run_start = -1;
  const auto close_run = [&](int32_t end) {
    if (run_start < 0) return;
    const float a = static_cast<float>(run_start) / steps, b = static_cast<float>(end) / steps;
    const auto p = to_window(x1 + a * dx, y1 + a * dy), q = to_window(x1 + b * dx, y1 + b * dy);
    segment(p[0], p[1], q[0], q[1]);
    run_start = -1;
  };
  for (int32_t s = 0; s <= steps; ++s) {
    const float f = static_cast<float>(s) / steps;
    const float x = x1 + f * dx, y = y1 + f * dy, z = z1 + f * (z2 - z1);
    const auto col = static_cast<int32_t>(std::floor(x)), row = static_cast<int32_t>(std::floor(y));
    const bool inside = col >= 2 && row >= 2 && col < width - 2 && row < height - 2;
    const bool behind = inside && static_cast<float>(stored_at(raster, width, height, col, row)) > z;
    const bool draw_it = inside && behind == hidden;
    if (draw_it && run_start < 0) run_start = s;
    if (!draw_it) close_run(s > 0 ? s - 1 : 0);
  }
  close_run(steps);
}

void draw_polyline_parts(pick_context& pc, std::span<const screen_point> points, std::span<const int16_t> raster,
                         float depth_base, float depth_scale, int32_t width, int32_t height, bool hidden) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  for (std::size_t k = 1; k < points.size(); ++k) {
    const screen_point& a = points[k - 1];
    const screen_point& b = points[k];
    const float x1 = a.u * w, x2 = b.u * w, y1 = (1.0f - a.v) * h, y2 = (1.0f - b.v) * h;
    if ((x1 < 2 && x2 < 2) || (x1 > w - 2 && x2 > w - 2) || (y1 < 2 && y2 < 2) || (y1 > h - 2 && y2 > h - 2))
      continue;
    float z1 = (a.depth - depth_base) * depth_scale, z2 = (b.depth - depth_base) * depth_scale;
    if (!(z1 <= deepest_value) || !(z2 <= deepest_value)) continue;
    if (hidden) {
      z1 = std::min(z1 + hidden_part_raise, deepest_value);
      z2 = std::min(z2 + hidden_part_raise, deepest_value);
    }
    draw_raster_stretches(pc, raster, width, height, x1, y1, z1, x2, y2, z2, hidden);
  }
}

// The pixel of window position (wx, wy) in the current image, and the
// screen point it shows.
screen_point pixel_screen_point(const pick_context& pc, int32_t x, int32_t y) {
  const graphics::view_device_transform& t = pc.g.device;
  screen_point s;
  s.u = t.x_scale != 0.0f ? (static_cast<float>(x) - t.x_offset) / t.x_scale : 0.0f;
  s.v = t.y_scale != 0.0f ? (static_cast<float>(y) - t.y_offset) / t.y_scale : 0.0f;
  return s;
}

// The view record of the software-rendered view in the merge phase; empty
// in any other picture.
std::span<const int32_t> view_record(const pick_context& pc) {
  const picked_point_collectors& c = pc.picks.core.collectors;
  if (display_mode(pc) != software_view_mode || !c.software_view_record) return {};
  const std::span<const int32_t> record = c.software_view_record();
  // A record whose window size is 0 keeps no picture of the window.
  if (record.size() <= static_cast<std::size_t>(graphics::view_record_header_words) || record[0] == 0) return {};
  return record;
}

// The screen depth of raster depth 0 and the raster units a screen unit:
// the pick raster's, else the view record's.
std::array<float, 2> depth_mapping(const pick_context& pc) {
  const depth_raster_map& r = pc.picks.core.raster;
  if (r.present != 0) return {r.depth_base, r.depth_scale};
  const std::span<const int32_t> record = view_record(pc);
  std::array<float, 2> m{};
  if (record.size() >= static_cast<std::size_t>(graphics::view_record_header_words)) {
    std::memcpy(&m[0], &record[8], sizeof(float));
    std::memcpy(&m[1], &record[9], sizeof(float));
  }
  return m;
}

// Keeps the pixels in front of (|V| = 2: not behind) or behind the image's
// depth in kept_x, kept_y: the depth the view record keeps at the pixel, or
// without one the pick raster's.
void filter_pixels_by_depth(pick_context& pc, marker_polyline_buffer& b, int32_t value) {
  const depth_raster_map& r = pc.picks.core.raster;
  const std::span<const int32_t> record = view_record(pc);
  b.kept_x.clear();
  b.kept_y.clear();
  for (std::size_t k = 0; k < b.pixel_x.size(); ++k) {
    int32_t stored = 0;
    if (!record.empty()) {
      stored = std::max(graphics::view_image_depth(record, b.pixel_x[k], b.pixel_y[k]), 0);
    } else {
      const screen_point s = pixel_screen_point(pc, b.pixel_x[k], b.pixel_y[k]);
      const raster_cell cell = depth_raster_cell(r, s.u, s.v);
      stored = cell.exists ? raster_value(r, cell) : 0;
    }
    const bool in_front = b.pixel_depth[k] >= stored;
    if (in_front == (value == 2 || value == -2)) {
      b.kept_x.push_back(b.pixel_x[k]);
      b.kept_y.push_back(b.pixel_y[k]);
    }
  }
}

// The image's colour of each kept pixel, as the view record holds it.
void read_back_pixel_colours(const pick_context& pc, std::span<const int32_t> record, marker_polyline_buffer& b) {
  graphics::image_lane_masks masks{};
  const std::array<int32_t, 8>& lanes = pc.g.render.image.pixel_position_masks;
  for (std::size_t k = 0; k < masks.size(); ++k) masks[k] = static_cast<uint32_t>(lanes[k]);
  // A 32-bit image is its own lane when the masks were never set up.
  if (record.size() > 3 && record[3] == 32 && masks[0] == 0) masks[0] = 0xFFFFFFFFu;
  b.colours.resize(b.kept_x.size());
  for (std::size_t k = 0; k < b.kept_x.size(); ++k)
    b.colours[k] = graphics::view_image_colour(record, masks, b.kept_x[k], b.kept_y[k]);
}

void draw_marker_pixels(pick_context& pc, marker_polyline_buffer& b) {
  const int32_t v = b.value;
  if (v == 1) {
    b.kept_x = b.pixel_x;
    b.kept_y = b.pixel_y;
    if (!b.kept_x.empty()) draw::draw_pixels(b.kept_x.data(), b.kept_y.data(), static_cast<int>(b.kept_x.size()));
    return;
  }
  if (v == -1) {
    b.kept_x = b.pixel_x;
    b.kept_y = b.pixel_y;
  } else {
    filter_pixels_by_depth(pc, b, v);
  }
  if (b.kept_x.empty()) return;
  if (v > 0) {
    draw::draw_pixels(b.kept_x.data(), b.kept_y.data(), static_cast<int>(b.kept_x.size()));
    return;
  }
  // Painted away in the image's own colours, where there is an image.
  const std::span<const int32_t> record = view_record(pc);
  if (record.empty()) return;
  read_back_pixel_colours(pc, record, b);
  draw::draw_pixels_rgb(b.kept_x.data(), b.kept_y.data(), b.colours.data(), static_cast<int>(b.kept_x.size()));
}

struct window_end {
  float x = 0, y = 0, depth = 0;
};

// The samples of one segment appended to the pixel lists (a sample on the
// pixel of the previous one is dropped).
void sample_segment(const pick_context& pc, marker_polyline_buffer& b, window_end a, window_end c) {
  const graphics::view_device_transform& t = pc.g.device;
  const std::array<float, 2> depth_map = depth_mapping(pc);
  // Clip to the view rectangle bx <= wx <= bx + ax, by <= wy <= by + ay.
  float x0 = std::min(t.x_offset, t.x_offset + t.x_scale), x1 = std::max(t.x_offset, t.x_offset + t.x_scale);
  float y0 = std::min(t.y_offset, t.y_offset + t.y_scale), y1 = std::max(t.y_offset, t.y_offset + t.y_scale);
  const bool swapped = c.x < a.x;
  if (swapped) std::swap(a, c);
  const auto cut = [](window_end& p, const window_end& q, float f) {
    p.x += f * (q.x - p.x);
    p.y += f * (q.y - p.y);
    p.depth += f * (q.depth - p.depth);
  };
  if (c.x < x0 || a.x > x1) return;
  if (a.x < x0) cut(a, c, (x0 - a.x) / (c.x - a.x));
  if (c.x > x1) cut(c, a, (c.x - x1) / (c.x - a.x));
  for (int pass = 0; pass < 2; ++pass) {
    window_end& lo = a.y <= c.y ? a : c;
    window_end& hi = a.y <= c.y ? c : a;
    if (hi.y < y0 || lo.y > y1) return;
    if (lo.y < y0) cut(lo, hi, (y0 - lo.y) / (hi.y - lo.y));
    if (hi.y > y1) cut(hi, lo, (hi.y - y1) / (hi.y - lo.y));
  }
  if (swapped) std::swap(a, c);
  const float big = std::max(std::fabs(c.x - a.x), std::fabs(c.y - a.y));
  int32_t n = 1;
  if (big > 0.0f && std::isfinite(big)) {
    const float s = 0.99f / big;
    n = static_cast<int32_t>(std::min(std::trunc(1.0f / s), 1.0e8f)) + 1;
  }
  for (int32_t k = 0; k <= n; ++k) {
    const float f = static_cast<float>(k) / static_cast<float>(n);
    const auto px = static_cast<int32_t>(std::lround(a.x + f * (c.x - a.x)));
    const auto py = static_cast<int32_t>(std::lround(a.y + f * (c.y - a.y)));
    if (!b.pixel_x.empty() && b.pixel_x.back() == px && b.pixel_y.back() == py) continue;
    const float depth = a.depth + f * (c.depth - a.depth);
    const float q = (depth - depth_map[0]) * depth_map[1];
    b.pixel_x.push_back(px);
    b.pixel_y.push_back(py);
    b.pixel_depth.push_back(static_cast<int32_t>(std::clamp(std::trunc(q), -2.0e9f, 2.0e9f)));
  }
}

window_end marker_point_to_window(const pick_context& pc, const marker_polyline_buffer& b, std::size_t k) {
  screen_point s{b.x[k], b.y[k], b.z[k]};
  if (b.point_type == 2) {
    const graphics::physical_view_state& view = pc.g.view;
    s = graphics::with_screen_shift(view, graphics::project_point_to_screen(view, pc.g.matrix, b.x[k], b.y[k], b.z[k],
                                                                            view.perspective_angle, view.zoom_factor));
  }
  const graphics::view_device_transform& t = pc.g.device;
  return {t.x_scale * s.u + t.x_offset, t.y_scale * s.v + t.y_offset, s.depth};
}

// Draws the chunk built so far and starts a new one.
void draw_chunk(pick_context& pc, marker_polyline_buffer& b) {
  if (b.pixel_x.empty()) return;
  draw_marker_pixels(pc, b);
  b.kept_pixel_count = static_cast<int32_t>(b.pixel_x.size());
  ++b.chunks_drawn;
}

// A marker line in the software-rendered view: two points through the
// marker buffer.
void buffered_line(pick_context& pc, const screen_point& a, const screen_point& b) {
  reset_marker_buffer(pc);
  append_marker_point(pc, a.u, a.v, a.depth);
  append_marker_point(pc, b.u, b.v, b.depth);
  flush_marker_buffer(pc);
}

}  // namespace pick_markers_detail

void set_marker_value(pick_context& pc, int32_t value) { pc.picks.core.markers.value = value; }

void reset_marker_buffer(pick_context& pc) {
  marker_polyline_buffer& b = pc.picks.core.markers;
  b.count = 0;
  b.point_type = 0;
}

void append_marker_point(pick_context& pc, float x, float y, float z, int32_t point_type) {
  marker_polyline_buffer& b = pc.picks.core.markers;
  const auto at = static_cast<std::size_t>(std::clamp(b.count, 0, marker_buffer_points - 1));
  b.x[at] = x, b.y[at] = y, b.z[at] = z;
  b.point_type = point_type == 2 ? 2 : 1;
  b.count = static_cast<int32_t>(at) + 1;
  if (b.count >= marker_buffer_points) {
    flush_marker_buffer(pc);
    b.count = 1;
  }
}

void flush_marker_buffer(pick_context& pc) {
  namespace d = pick_markers_detail;
  marker_polyline_buffer& b = pc.picks.core.markers;
  if (b.count <= 1) return;
  const std::size_t points = static_cast<std::size_t>(std::min(b.count, marker_buffer_points));
  b.pixel_x.clear();
  b.pixel_y.clear();
  b.pixel_depth.clear();
  b.pixel_x.reserve(marker_chunk_pixels);
  b.pixel_y.reserve(marker_chunk_pixels);
  b.pixel_depth.reserve(marker_chunk_pixels);
  // Segments are sampled into a scratch list, then moved into the chunk; a
  // chunk ends before a segment that would overflow it, and a segment of
  // more than a chunk's pixels is split into chunks of its own.
  marker_polyline_buffer seg;
  for (std::size_t k = 1; k < points; ++k) {
    seg.pixel_x.clear();
    seg.pixel_y.clear();
    seg.pixel_depth.clear();
    d::sample_segment(pc, seg, d::marker_point_to_window(pc, b, k - 1), d::marker_point_to_window(pc, b, k));
    // The joint of two segments is one pixel.
    std::size_t from = 0;
    if (!b.pixel_x.empty() && !seg.pixel_x.empty() && seg.pixel_x[0] == b.pixel_x.back() &&
        seg.pixel_y[0] == b.pixel_y.back())
      from = 1;
    while (from < seg.pixel_x.size()) {
      const std::size_t room = static_cast<std::size_t>(marker_chunk_pixels) - b.pixel_x.size();
      const std::size_t left = seg.pixel_x.size() - from;
      if (left > room && !b.pixel_x.empty()) {
        d::draw_chunk(pc, b);
        b.pixel_x.clear();
        b.pixel_y.clear();
        b.pixel_depth.clear();
        continue;
      }
      const std::size_t take = std::min(left, room);
      const auto first = static_cast<std::ptrdiff_t>(from), last = static_cast<std::ptrdiff_t>(from + take);
      b.pixel_x.insert(b.pixel_x.end(), seg.pixel_x.begin() + first, seg.pixel_x.begin() + last);
      b.pixel_y.insert(b.pixel_y.end(), seg.pixel_y.begin() + first, seg.pixel_y.begin() + last);
      b.pixel_depth.insert(b.pixel_depth.end(), seg.pixel_depth.begin() + first, seg.pixel_depth.begin() + last);
      from += take;
      if (b.pixel_x.size() >= static_cast<std::size_t>(marker_chunk_pixels) && from < seg.pixel_x.size()) {
        d::draw_chunk(pc, b);
        b.pixel_x.clear();
        b.pixel_y.clear();
        b.pixel_depth.clear();
      }
    }
  }
  d::draw_chunk(pc, b);
  b.x[0] = b.x[points - 1];
  b.y[0] = b.y[points - 1];
  b.z[0] = b.z[points - 1];
  b.count = 0;
}

void redraw_marker_pixels(pick_context& pc) {
  marker_polyline_buffer& b = pc.picks.core.markers;
  if (b.kept_pixel_count <= 0) return;
  pick_markers_detail::draw_marker_pixels(pc, b);
}

void draw_polyline_hidden_parts(pick_context& pc, std::span<const screen_point> points,
                                std::span<const int16_t> raster, float depth_base, float depth_scale, int32_t width,
                                int32_t height) {
  pick_markers_detail::draw_polyline_parts(pc, points, raster, depth_base, depth_scale, width, height, true);
}

void draw_line_hidden_parts(pick_context& pc, std::span<const int16_t> raster, int32_t width, int32_t height,
                            float x1, float y1, float z1, float x2, float y2, float z2) {
  pick_markers_detail::draw_raster_stretches(pc, raster, width, height, x1, y1, z1, x2, y2, z2, true);
}

void draw_picked_items(pick_context& pc, float wx, float wy, const screen_point& s, float hx, float hy, int32_t kind) {
  namespace d = pick_markers_detail;
  const bool present = setup_depth_raster_map(pc) != 0;
  const depth_raster_map& r = pc.picks.core.raster;
  float zd = s.depth;
  if (present && r.depth_scale != 0.0f) zd = std::min(zd, d::deepest_value / r.depth_scale + r.depth_base - 0.0001f);
  const screen_point h1{0, s.v, zd}, h2{1, s.v, zd}, v1{s.u, 1, zd}, v2{s.u, 0, zd};
  if (d::display_mode(pc) == d::software_view_mode && kind != 0) {
    if (present) {
      // Pixels are set as given, whatever the drawing mode: the plain
      // cross-hair, which takes the two-coloured one away, paints the
      // image's own colours back where the window keeps its image.
      const bool repaint = kind == -1 && !d::view_record(pc).empty();
      graphics::set_face_direction_colour(pc.g, kind == -1 ? -1 : 7);
      set_marker_value(pc, repaint ? -1 : kind == -1 ? 1 : 2);
      for (int line = 0; line < 2; ++line) {
        d::buffered_line(pc, line == 0 ? h1 : v1, line == 0 ? h2 : v2);
        if (kind == 1) {
          graphics::set_face_direction_colour(pc.g, 3);
          set_marker_value(pc, 3);
          redraw_marker_pixels(pc);
          graphics::set_face_direction_colour(pc.g, 7);
          set_marker_value(pc, 2);
        }
      }
    } else {
      graphics::set_xor_drawing(pc.g, 0);
      for (int line = 0; line < 2; ++line) {
        if (kind == -1) {
          set_marker_value(pc, -1);
        } else if (kind == 1) {
          graphics::set_face_direction_colour(pc.g, 7);  // the first basic colour
          set_marker_value(pc, 2);
        }
        d::buffered_line(pc, line == 0 ? h1 : v1, line == 0 ? h2 : v2);
        if (kind == 1) {
          graphics::set_face_direction_colour(pc.g, 3);
          set_marker_value(pc, 3);
          redraw_marker_pixels(pc);
        }
      }
      graphics::set_xor_drawing(pc.g, 1);
      graphics::set_face_direction_colour(pc.g, kind);
    }
    return;
  }
  if (kind != 0) graphics::set_face_direction_colour(pc.g, kind);
  if (kind == 0 || !present) {
    d::segment(wx - hx, wy, wx + hx, wy);
    d::segment(wx, wy - hy, wx, wy + hy);
    return;
  }
  if (kind != 1 && kind != -1) return;
  const std::array<screen_point, 2> horizontal{h1, h2}, vertical{v1, v2};
  for (const auto* line : {&horizontal, &vertical})
    d::draw_polyline_parts(pc, *line, r.values, r.depth_base, r.depth_scale, r.width, r.height, false);
  graphics::set_face_direction_colour(pc.g, 6 * kind);
  for (const auto* line : {&horizontal, &vertical})
    d::draw_polyline_parts(pc, *line, r.values, r.depth_base, r.depth_scale, r.width, r.height, true);
  graphics::set_face_direction_colour(pc.g, kind);
}

}  // namespace hf::ui
