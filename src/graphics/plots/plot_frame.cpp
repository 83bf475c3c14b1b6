// The frame of the x-y plots: ranges, tick steps, the framed axes with their
// ticks and numbers, the caption and labels, and the curve polylines.
#include "graphics/plots/plot_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "graphics/picture/picture_frame.h"

namespace hf::graphics {
namespace {

// Data ranges are turned into a framed plot in picture coordinates from 0 to 1. The caller widens
// a plot_ranges with its points; draw_plot_frame then adjusts the ranges for the mode, fixes the
// scales, and has draw_plot_axes draw the frame, ticks and numbers before it adds the texts.
// choose_tick_step supplies round steps that may begin and end outside the data, so the axes skip
// ticks that map outside the square. Curves go through the same ranges object, so draw_xy_polyline
// needs the scales to be set first.
constexpr float accept_margin = 0.0006f;
constexpr float tick_length = 0.0078f;
constexpr float shortened_top = plot_y_high * 0.75f;  // the frame of the distribution plot
constexpr int32_t max_tick_count = 1000;              // far above the 20 asked for

// INT() of a value, held inside the 32-bit range.
int32_t whole_part(double v) {
  // NaN is the one value unequal to itself; it becomes 0. The clamp below keeps the cast defined
  // for values beyond 32 bits.
  if (!(v == v)) return 0;
  const double limit = static_cast<double>(std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(std::trunc(std::clamp(v, -limit, limit)));
}

// The margin keeps ticks that rounding has pushed just past the edge of the frame.
bool inside(float v, float low, float high) { return v >= low - accept_margin && v <= high + accept_margin; }

// A tick value within a millionth of a step of 0 is 0.
float tick_value(float first, int32_t i, float step) {
  // Adding up steps can leave a tiny remainder where 0 is meant, which the exponent form would
  // print as a number of its own.
  const float v = first + static_cast<float>(i) * step;
  return std::fabs(v / step) < 1.0e-6f ? 0.0f : v;
}

// F8.2 when the values are small and the step not too fine, else the
// exponent form of the given width and decimals (1PEw.d).
std::string tick_number(float v, bool fixed, int width, int decimals) {
  char text[64];
  if (fixed) {
    std::snprintf(text, sizeof text, "%8.2f", static_cast<double>(v));
    // A number too wide for its field becomes eight asterisks: -12345.67 needs 9 characters.
    if (std::string(text).size() > 8) return std::string(8, '*');
  } else {
    std::snprintf(text, sizeof text, "%*.*E", width, decimals, static_cast<double>(v));
  }
  return text;
}

std::string without_leading_blanks(const std::string& s) {
  const std::size_t k = s.find_first_not_of(' ');
  return k == std::string::npos ? std::string() : s.substr(k);
}

void draw_text_centred(graphics_state& g, std::string_view text, float y) {
  const float x = 0.5f - 0.5f * g.text.char_width * static_cast<float>(text.size());
  draw_text_at(g, x, y, text, 0);
}

}  // namespace

// The first point replaces both huge starting limits. A NaN coordinate fails the comparisons and
// leaves the limits as they are.
void plot_ranges::widen(float x, float y) {
  x_min = std::min(x_min, x);
  x_max = std::max(x_max, x);
  y_min = std::min(y_min, y);
  y_max = std::max(y_max, y);
}

void plot_ranges::set_scales() {
  // Widening first guarantees a nonzero divisor for the scales.
  widen_zero_range(x_min, x_max);
  widen_zero_range(y_min, y_max);
  sx = plot_extent / (x_max - x_min);
  sy = plot_extent / (y_max - y_min);
}

void widen_zero_range(float& low, float& high) {
  // The negated comparison also catches NaN. An inverted or infinite range turns into 0 to 0 and
  // so ends as -1 to 1.
  if (!(low <= high) || !std::isfinite(low) || !std::isfinite(high)) low = high = 0.0f;
  if (high - low != 0.0f) return;
  // A single value of 5 gives 0 to 10, and -3 gives -6 to 0.
  if (high == 0.0f) {
    low = -1.0f;
    high = 1.0f;
  } else if (high > 0.0f) {
    low = 0.0f;
    high = 2.0f * high;
  } else {
    high = 0.0f;
    low = 2.0f * low;
  }
}

// The raw step is split into a power of ten and a factor, and the factor is rounded up to 1, 2,
// 2.5, 5 or 10. For 0 to 7 with count 20 the raw step is 0.35, that is 3.5 times 0.1; the factor
// becomes 5 and the step 0.5, so first is 0, last is 7 and count returns as 14. low and high are
// copies, so widening them here does not reach the caller.
float choose_tick_step(float low, float high, int32_t& count, float& first, float& last) {
  widen_zero_range(low, high);
  const float r = high - low;
  const float s = r / static_cast<float>(std::max(count, 1));
  float e = std::log10(s);
  // Truncation goes towards 0, so negative logarithms are shifted to round down: -0.456 becomes
  // -1.456 and then -1. The shift stays just under 1 so that an exact -1 is not taken to -2.
  if (e < 0.0f) e -= 0.99999f;
  float p = std::pow(10.0f, static_cast<float>(whole_part(e)));
  float f = s / p;
  float factor = 5.0f;
  if (f != 5.0f) {
    // Above 5 the next power of ten is used: a raw step of 0.7 is 7 times 0.1, becomes 0.7 times
    // 1, and yields the step 1.
    if (f > 5.0f) {
      p *= 10.0f;
      f = s / p;
    }
    factor = 10.0f;  // only when rounding left f above 5
    for (const float candidate : {1.0f, 2.0f, 2.5f, 5.0f}) {
      if (candidate >= f) {
        factor = candidate;
        break;
      }
    }
  }
  const float step = p * factor;
  // The same shift rounds the lower end down and, in the next line, the upper end up: -0.7 with
  // step 0.5 gives -2, so first is -1.
  const int32_t i1 = whole_part(static_cast<double>(low / step + (low < 0.0f ? -0.99999f : 0.0f)));
  const int32_t i2 = whole_part(static_cast<double>(high / step + (high >= 0.0f ? 0.99999f : 0.0f)));
  first = static_cast<float>(i1) * step;
  last = static_cast<float>(i2) * step;
  count = std::clamp(i2 - i1, 1, max_tick_count);
  return step;
}

void draw_plot_frame(plot_frame_call& call, int32_t mode, std::string_view caption, std::string_view x_label,
                     std::string_view y_label) {
  plot_ranges& r = call.ranges;
  widen_zero_range(r.x_min, r.x_max);
  widen_zero_range(r.y_min, r.y_max);
  if (mode < plot_mode_as_given && mode != plot_mode_fixed) {
    // Each side gets 0.6 percent of its extent, so extreme points do not lie on the frame.
    const float wx = (r.x_max - r.x_min) * 0.006f, wy = (r.y_max - r.y_min) * 0.006f;
    r.x_min -= wx;
    r.x_max += wx;
    r.y_min -= wy;
    r.y_max += wy;
    // Half the difference of the extents goes to both ends of the shorter axis, giving both the
    // same scale: with x extent 10 and y extent 4, d is -3 and y grows by 3 each way.
    const float d = ((r.y_max - r.y_min) - (r.x_max - r.x_min)) * 0.5f;
    if (d < 0.0f) {
      r.y_min += d;
      r.y_max -= d;
    } else if (d > 0.0f) {
      r.x_min -= d;
      r.x_max += d;
    }
    // x_min + d is the lower end from before the centring; if it was practically 0, x starts at 0
    // and the added width lies on the right.
    if (d >= 0.0f && std::fabs(r.x_min + d) < 1.0e-5f) {
      r.x_min = 0.0f;
      r.x_max = r.y_max - r.y_min;
    }
  }
  // The axes map their ticks with these scales, so they must be set after the last change to the
  // ranges.
  r.set_scales();
  draw_plot_axes(call, 20, 20, mode);
  graphics_state& g = call.g;
  set_pen_colour(g, 1);
  draw_text_centred(g, caption, 1.0f - g.text.char_height);
  draw_text_centred(g, x_label, 0.01f);
  draw_text_at(g, 0.01f, 1.0f - g.text.char_height, y_label, 0);
}

void draw_plot_axes(plot_frame_call& call, int32_t nx, int32_t ny, int32_t mode) {
  graphics_state& g = call.g;
  const plot_ranges& r = call.ranges;
  set_pen_colour(g, 2);
  if (call.frame_off) return;
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  (void)choose_tick_step(r.x_min, r.x_max, nx, x0, x1);
  (void)choose_tick_step(r.y_min, r.y_max, ny, y0, y1);
  // nx and ny now hold the step counts returned by choose_tick_step, not the numbers asked for.
  const float dx = (x1 - x0) / static_cast<float>(nx), dy = (y1 - y0) / static_cast<float>(ny);
  const bool shortened = mode == plot_mode_distribution;
  const float top = shortened ? shortened_top : plot_y_high;

  draw_clipped_segment(g, plot_x_low, plot_y_low, plot_x_high, plot_y_low);
  if (!shortened) draw_clipped_segment(g, plot_x_low, plot_y_high, plot_x_high, plot_y_high);
  draw_clipped_segment(g, plot_x_low, plot_y_low, plot_x_low, top);
  draw_clipped_segment(g, plot_x_high, plot_y_low, plot_x_high, top);

  // Left and right edges: long ticks across the left edge alternate with
  // short ones, counted over the ticks drawn; the right edge has short ones.
  const int32_t y_ticks = shortened ? static_cast<int32_t>(0.7f * static_cast<float>(ny)) : ny;
  bool long_tick = true;
  // The shortened edge ends at 0.72, which is 0.56 or 0.7 of the extent 0.8 above the bottom,
  // hence the factor 0.7 on the ticks: 20 become 14.
  for (int32_t i = 0; i < y_ticks; ++i) {
    const float y = r.map_y(tick_value(y0, i, dy));
    if (!inside(y, plot_y_low, plot_y_high)) continue;
    draw_clipped_segment(g, plot_x_low - (long_tick ? tick_length : 0.0f), y, plot_x_low + tick_length, y);
    draw_clipped_segment(g, plot_x_high - tick_length, y, plot_x_high, y);
    long_tick = !long_tick;
  }
  long_tick = true;
  for (int32_t i = 0; i <= nx; ++i) {
    const float x = r.map_x(tick_value(x0, i, dx));
    if (!inside(x, plot_x_low, plot_x_high)) continue;
    draw_clipped_segment(g, x, plot_y_low - (long_tick ? tick_length : 0.0f), x, plot_y_low + tick_length);
    if (!shortened) draw_clipped_segment(g, x, plot_y_high - tick_length, x, plot_y_high);
    long_tick = !long_tick;
  }

  set_pen_colour(g, 1);
  // Two decimals serve only values below 1000 with steps of at least 0.1; finer steps could print
  // neighbouring ticks alike.
  const bool x_fixed = std::max(std::fabs(x0), std::fabs(x1)) < 1000.0f && dx >= 0.1f;
  float yt = 0.115f;
  bool written = false;
  // The last three ticks, nx - 2 to nx, get no number.
  for (int32_t k = 0; k <= nx - 3; ++k) {
    const float v = tick_value(x0, k, dx);
    const float x = r.map_x(v);
    if (!inside(x, plot_x_low, plot_x_high)) continue;
    // The toggle starts and skips like long_tick above, so the numbers stand at the long ticks;
    // change both together.
    written = !written;
    if (written) draw_text_at(g, x, yt, without_leading_blanks(tick_number(v, x_fixed, 10, 3)), 0);
    // The height moves on at unnumbered ticks too, cycling through 0.115, 0.075 and 0.035.
    // Successive numbers therefore stand at 0.115, 0.035 and 0.075, which keeps neighbours from
    // overlapping.
    yt -= 0.04f;
    if (yt < 0.01f) yt = 0.115f;
  }
  const bool y_fixed = std::max(std::fabs(y0), std::fabs(y1)) < 1000.0f && dy >= 0.1f;
  written = false;
  for (int32_t i = 0; i < y_ticks; ++i) {
    const float v = tick_value(y0, i, dy);
    const float y = r.map_y(v);
    if (!inside(y, plot_y_low, plot_y_high)) continue;
    written = !written;
    if (!written) continue;
    std::string text = tick_number(v, y_fixed, 9, 2);
    // The fixed form is 8 characters wide and gets one blank, so both forms end in the same
    // column.
    if (text.size() < 9) text.insert(0, 9 - text.size(), ' ');
    draw_text_at(g, 0.002f, y, text, 0);
  }
}

void draw_xy_polyline(graphics_state& g, const plot_ranges& ranges, std::span<const float> points) {
  // Fewer than two points draw nothing, and an odd last value is ignored. Comparing k + 1 with n
  // avoids the unsigned wrap of n - 1 at 0.
  const std::size_t n = points.size() / 2;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    draw_clipped_segment(g, ranges.map_x(points[2 * k]), ranges.map_y(points[2 * k + 1]),
                         ranges.map_x(points[2 * k + 2]), ranges.map_y(points[2 * k + 3]));
  }
}

}  // namespace hf::graphics
