// Clipping and piecewise drawing of the buffered polyline: each segment is
// clipped in place, visible segments join into runs, and a run goes to the
// vertex list in pieces of at most the vertex limit less one.
#include "graphics/view/polyline_buffer.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/drawing.h"
#include "platform/graphics_services.h"

namespace hf::graphics {
namespace polyline_buffer_detail {

using point = std::array<float, 2>;

// Draws the start points of segments first .. last (0-based), then the end.
void draw_polyline_run(polyline_buffer& b, int32_t first, int32_t last, const point& end) {
  const polyline_sink& s = b.sink;
  if (!s.start || !s.add_vertex || !s.draw) return;
  const int32_t piece = std::max(b.polyline_vertex_limit - 1, 2);
  s.start();
  int32_t count = 0;
  for (int32_t i = first; i <= last; ++i) {
    const point& p = b.points[static_cast<std::size_t>(i)];
    s.add_vertex(p[0], p[1]);
    if (++count >= piece) {
      s.draw();
      s.start();
      s.add_vertex(p[0], p[1]);
      count = 1;
    }
  }
  s.add_vertex(end[0], end[1]);
  s.draw();
}

bool is_finite_point(const point& p) { return std::isfinite(p[0]) && std::isfinite(p[1]); }

// Clips the start of a segment in place; false when nothing of it is in the box.
bool clip_segment_start(const polyline_buffer& b, point& a, const point& e) {
  if (a[0] < b.x_low || a[0] > b.x_high) {
    const float edge = a[0] < b.x_low ? b.x_low : b.x_high;
    if ((a[0] < b.x_low && e[0] < b.x_low) || (a[0] > b.x_high && e[0] > b.x_high)) return false;
    const float t = (edge - a[0]) / (e[0] - a[0]);
    a[1] += (e[1] - a[1]) * t;
    a[0] = edge;
  }
  if (a[1] < b.y_low || a[1] > b.y_high) {
    const float edge = a[1] < b.y_low ? b.y_low : b.y_high;
    if ((a[1] < b.y_low && e[1] < b.y_low) || (a[1] > b.y_high && e[1] > b.y_high)) return false;
    const float t = (edge - a[1]) / (e[1] - a[1]);
    a[0] += (e[0] - a[0]) * t;
    a[1] = edge;
    if (a[0] < b.x_low || a[0] > b.x_high) return false;
  }
  return true;
}

// Clips the end of a segment toward its (clipped, inside) start; true when
// the end moved.
bool clip_segment_end(const polyline_buffer& b, const point& a, point& e) {
  bool moved = false;
  if (e[0] < b.x_low || e[0] > b.x_high) {
    const float edge = e[0] < b.x_low ? b.x_low : b.x_high;
    const float t = (edge - e[0]) / (a[0] - e[0]);
    e[1] += (a[1] - e[1]) * t;
    e[0] = edge;
    moved = true;
  }
  if (e[1] < b.y_low || e[1] > b.y_high) {
    const float edge = e[1] < b.y_low ? b.y_low : b.y_high;
    const float t = (edge - e[1]) / (a[1] - e[1]);
    e[0] += (a[0] - e[0]) * t;
    e[1] = edge;
    moved = true;
  }
  return moved;
}

}  // namespace polyline_buffer_detail

polyline_sink platform_polyline_sink() {
  polyline_sink s;
  s.vertex_capacity = [] {
    return static_cast<int32_t>(platform::get_graphics_value(static_cast<int>(platform::graphics_query::vertex_capacity)));
  };
  s.start = [] { platform::draw::start_polyline(); };
  s.add_vertex = [](float x, float y) { platform::draw::add_vertex({x, y}); };
  s.draw = [] { platform::draw::draw_polyline(); };
  return s;
}

void begin_polyline(polyline_buffer& b) {
  if (!b.started) {
    b.started = true;
    const int32_t capacity = b.sink.vertex_capacity ? b.sink.vertex_capacity() : polyline_buffer_points;
    b.polyline_vertex_limit = std::min(capacity, polyline_buffer_points);
  }
  b.count = 0;
}

void add_polyline_point(polyline_buffer& b, const std::array<float, 2>& point) {
  if (b.count < 0 || b.count >= polyline_buffer_points) b.count = 0;
  b.points[static_cast<std::size_t>(b.count++)] = point;
  if (b.count >= polyline_buffer_points) flush_polyline(b, 1);
}

void end_polyline(polyline_buffer& b) { flush_polyline(b, 0); }

void set_polyline_clip_box(polyline_buffer& b, float x_low, float y_low, float x_high, float y_high) {
  b.x_low = x_low;
  b.y_low = y_low;
  b.x_high = x_high;
  b.y_high = y_high;
}

void flush_polyline(polyline_buffer& b, int32_t mode) {
  using namespace polyline_buffer_detail;
  const int32_t n = std::clamp(b.count, 0, polyline_buffer_points);
  const point last = n > 0 ? b.points[static_cast<std::size_t>(n - 1)] : point{};
  int32_t first = 0;
  for (int32_t i = 0; i + 1 < n; ++i) {
    point& a = b.points[static_cast<std::size_t>(i)];
    point& e = b.points[static_cast<std::size_t>(i + 1)];
    auto& flag = b.run_flags[static_cast<std::size_t>(i)];
    // A point that is not a number ends the run before it and is not drawn.
    if (!is_finite_point(a) || !is_finite_point(e)) {
      flag = 0;
      if (first < i && b.run_flags[static_cast<std::size_t>(first)] == 1) draw_polyline_run(b, first, i - 1, a);
      first = i;
      continue;
    }
    flag = clip_segment_start(b, a, e) ? 1 : 0;
    if (flag == 0) continue;
    if (b.run_flags[static_cast<std::size_t>(first)] == 0) first = i;
    const point given = e;
    if (clip_segment_end(b, a, e)) {
      draw_polyline_run(b, first, i, e);
      e = given;
      first = i + 1;
      if (first < polyline_buffer_points) b.run_flags[static_cast<std::size_t>(first)] = 0;
    }
  }
  if (n > 1 && first < n - 1 && b.run_flags[static_cast<std::size_t>(first)] == 1) draw_polyline_run(b, first, n - 2, last);
  if (mode == 1 && n > 0) {
    b.points[0] = last;
    b.count = 1;
  } else {
    b.count = 0;
  }
}

}  // namespace hf::graphics
