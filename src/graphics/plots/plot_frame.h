// The frame of the x-y plots: the data ranges and their mapping onto the
// plot square, the tick step of an axis, the framed and numbered axes, the
// caption and axis labels, and the polyline of a curve.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "graphics/graphics_state.h"

namespace hf::graphics {

// The plot square in picture coordinates (0 to 1).
inline constexpr float plot_x_low = 0.18f, plot_x_high = 0.98f;
inline constexpr float plot_y_low = 0.16f, plot_y_high = 0.96f;
inline constexpr float plot_extent = 0.8f;

// Frame modes: 0 squared data ranges, 1 a fixed window, 10 the ranges as
// given, 11 as 10 with the frame shortened for the node ticks above it.
inline constexpr int32_t plot_mode_squared = 0, plot_mode_fixed = 1, plot_mode_as_given = 10,
                         plot_mode_distribution = 11;

// The data ranges of the plot; empty (min above max) until widened.
struct plot_ranges {
  float x_min = huge_real, x_max = -huge_real, y_min = huge_real, y_max = -huge_real;
  void widen(float x, float y);
  // Picture coordinates of a data point; sx, sy as set by set_scales.
  float sx = 0, sy = 0;
  void set_scales();
  float map_x(float x) const { return (x - x_min) * sx + plot_x_low; }
  float map_y(float y) const { return (y - y_min) * sy + plot_y_low; }
};

// A range without extent gets one: about 0, -1 to 1; otherwise 0 to twice
// the value (or twice the value to 0). An empty range counts as 0 to 0.
void widen_zero_range(float& low, float& high);

// A round step for about count ticks over low to high: first and last are
// multiples of the step enclosing the range, count their number of steps
// (at least 1). The return value is the step.
float choose_tick_step(float low, float high, int32_t& count, float& first, float& last);

// What the frame draws with: the graphics state, the ranges and whether the
// frame, ticks and numbers are left out.
struct plot_frame_call {
  graphics_state& g;
  plot_ranges& ranges;
  bool frame_off = false;
};

// Adjusts the ranges for the mode, draws the axes and then the caption, the
// x label and the y label in white; sets the scales of the ranges.
void draw_plot_frame(plot_frame_call& call, int32_t mode, std::string_view caption, std::string_view x_label,
                     std::string_view y_label);
// The frame in red, with ticks and their numbers (white).
void draw_plot_axes(plot_frame_call& call, int32_t nx, int32_t ny, int32_t mode);
// The segments between successive points (x, y pairs) mapped into the plot.
void draw_xy_polyline(graphics_state& g, const plot_ranges& ranges, std::span<const float> points);

}  // namespace hf::graphics
