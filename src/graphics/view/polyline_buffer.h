// The polyline buffer: long lines in window pixels are clipped to a box,
// joined into visible runs and handed to the platform's small vertex list in
// pieces that share their joining points, 256 points at a time.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace hf::graphics {

inline constexpr int32_t polyline_buffer_points = 256;

// What the buffer draws through; platform_polyline_sink() binds the
// platform's vertex list of the current window.
struct polyline_sink {
  std::function<int32_t()> vertex_capacity;  // get_graphics_value(39)
  std::function<void()> start;               // start_polyline
  std::function<void(float x, float y)> add_vertex;
  std::function<void()> draw;                // draw_polyline
};
polyline_sink platform_polyline_sink();

struct polyline_buffer {
  int32_t count = 0;
  int32_t polyline_vertex_limit = 0;
  std::array<std::array<float, 2>, polyline_buffer_points> points{};
  std::array<int32_t, polyline_buffer_points> run_flags{};
  float x_low = 0, x_high = 0, y_low = 0, y_high = 0;  // kept between lines
  bool started = false;                                 // first begin_polyline done
  polyline_sink sink;
};

// The first call fixes polyline_vertex_limit = min(capacity, 256); every
// call empties the buffer.
void begin_polyline(polyline_buffer& b);
// Appends a point; at 256 points the buffer is drawn and the line goes on
// from its last point.
void add_polyline_point(polyline_buffer& b, const std::array<float, 2>& point);
void end_polyline(polyline_buffer& b);
// Lows first, then highs.
void set_polyline_clip_box(polyline_buffer& b, float x_low, float y_low, float x_high, float y_high);
// Mode 0 ends the line, mode 1 keeps the last point as the next first one.
void flush_polyline(polyline_buffer& b, int32_t mode);

}  // namespace hf::graphics
