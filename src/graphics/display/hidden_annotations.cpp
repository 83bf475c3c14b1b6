// Axis triad and reference scale of the hidden-line pictures.
#include "graphics/display/hidden_annotations.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "graphics/display/raster_rectangles.h"
#include "graphics/display/reference_scale_layout.h"
#include "graphics/picture/picture_decorations.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/raster/hidden_line_segments.h"

namespace hf::graphics {
namespace hidden_annotations_detail {

// Draws the axis triad and the reference scale over a hidden-line picture. The triad first writes
// a reserved code into a corner of the depth buffer, while the scale only reads the raster to
// decide what is covered. The scale takes its points from the picture's grid, already in screen
// fractions, and goes from box and ticks to labels and then legend. If the raster buffers do not
// fit, the reservation, scale lines and labels are left out, but the triad and legend are still
// drawn.
constexpr float deepest_code = 32762.0f;

// The integer part of t, for values that may lie far outside the int range.
int32_t truncated(float t) {
  // The negated tests also catch NaN, which ends up here. Returning INT32_MIN + 1 leaves room for
  // the callers that subtract 1 from the result.
  if (!(t > -2147483520.0f)) return INT32_MIN + 1;
  if (!(t < 2147483520.0f)) return INT32_MAX;
  return static_cast<int32_t>(t);
}

std::string exponent_text(float v, int width, int decimals) {
  char text[40];
  std::snprintf(text, sizeof text, "%*.*E", width, decimals, static_cast<double>(v));
  return text;
}

}  // namespace hidden_annotations_detail

void draw_axis_triad_hidden(graphics_state& g, const run::common_settings& settings, const matrix3& rotation,
                            std::string_view first, std::string_view second, std::string_view third,
                            display_raster& d) {
  using namespace hidden_annotations_detail;
  const float cw = g.text.char_width, ch = g.text.char_height;
  if (raster_buffers_fit(d)) {
    const auto w1 = static_cast<float>(d.width - 1), h1 = static_cast<float>(d.height - 1);
    const std::span<int32_t> mask(reinterpret_cast<int32_t*>(d.mask.data()), d.mask.size());
    // The corner grows by two character cells in each direction. With a width of 1000 and cw =
    // 0.01 it covers columns 859 (0.86 * 999, cut) to 999.
    fill_raster_rectangle(mask, d.depth, reserved_depth_code, truncated((0.88f - 2.0f * cw) * w1), d.width - 1,
                          truncated((0.88f - 2.0f * ch) * h1), d.height - 1, 2, d.row_length, d.height);
  }
  draw_axis_triad(g, settings, rotation, first, second, third);
}

void draw_reference_grid_hidden(graphics_state& g, const stretch_pen& pen, const display_raster& d,
                                const raster_depth_scaling& scaling, const std::array<float, 3>& min,
                                const std::array<float, 3>& max) {
  using namespace hidden_annotations_detail;
  const reference_grid_table& grid = g.picture.grid;
  const auto w = static_cast<float>(d.width), h = static_cast<float>(d.height);
  const auto P = [&](int entry) { return reference_grid_point(grid, entry); };
  const auto end_of = [&](int entry) {
    const auto p = P(entry);
    // Rows count downwards while v counts upwards, hence 1 - v; the unscaled u and v travel along
    // with the raster position.
    return scan_end{w * p[0], (1.0f - p[1]) * h, (p[2] - scaling.depth_offset) * scaling.depth_scale, p[0], p[1]};
  };
  const bool raster = raster_buffers_fit(d);
  const auto segment = [&](int a, int b) {
    if (!raster) return;
    scan_end e1 = end_of(a), e2 = end_of(b);
    draw_line_hidden(pen, d, e1, e2);
  };
  for (const auto& e : reference_box_edges) segment(e[0], e[1]);
  const int n = grid.tick_group_count;
  // Points 1 to 8 are the box corners, and each tick group adds 16 points, taken in pairs. Two
  // groups give the strokes 9-10 up to 39-40.
  for (int i = 9; i < 8 + 16 * n; i += 2) segment(i, i + 1);

  // Label edges measured with the depths brought to the scale of u and v.
  const float divisor = g.picture.depth_scale != 0.0f ? g.picture.depth_scale : 1.0f;
  const std::array<int, 3> label = reference_label_edges(grid, reference_far_corner(grid), divisor);
  const std::array<int, 3> stroke = reference_label_strokes(grid, label);

  const float cw = g.text.char_width, ch = g.text.char_height;
  set_pen_colour(g, 1);
  int group = 0;
  for (std::size_t a = 0; a < 3; ++a) {
    // The group number advances in the loop header, so a skipped label still uses up its group and
    // later labels keep their own ticks.
    for (int t = 0; t < grid.tick_counts[a]; ++t, ++group) {
      if (label[a] == 0 || group >= n || !raster) continue;
      // Each of the four label edges owns four points of the group. Group 2 with edge 3 and stroke
      // 0 gives 8 + 32 + 8 + 1 = 49.
      const int anchor = 8 + 16 * group + 4 * (label[a] - 1) + 1 + stroke[a];
      const auto pa = P(anchor), pb = P(anchor + 1);
      // The anchor must lie on the raster and not behind what it holds there.
      int32_t code = truncated((pa[2] - scaling.depth_offset) * scaling.depth_scale);
      // A code beyond the limit becomes -1, so a stored value of 0 or more then hides the label.
      if (code > static_cast<int32_t>(deepest_code)) code = -1;
      // Adding 1 before the cut and taking it off afterwards makes this round down near zero: -0.3
      // gives pixel -1 and is rejected, where a plain cut would give 0.
      const int32_t px = truncated(w * pa[0] + 1.0f) - 1, py = truncated((1.0f - pa[1]) * h + 1.0f) - 1;
      if (px < 0 || px > d.width - 1 || py < 0 || py > d.height - 1) continue;
      if (stored_owner(d, px, py) > code) continue;
      const std::string text = std::to_string(grid.tick_values[a][static_cast<std::size_t>(t)]);
      const auto m = static_cast<float>(text.size());
      const auto [x, y] = tick_label_start(pa, pb, m, cw, ch);
      if (x >= 0.01f && y >= 0.01f && x + m * cw <= 0.99f && y + ch <= 0.99f) draw_text_at(g, x, y, text, 0);
    }
  }
  const char* names[3] = {"x ", "y ", "z "};
  for (std::size_t a = 0; a < 3; ++a) {
    const std::string line = names[a] + exponent_text(min[a], 10, 3) + " " + exponent_text(max[a], 10, 3);
    // The x line is the highest and z the lowest, one character height above the scale line at
    // 0.01.
    draw_text_at(g, 0.01f, static_cast<float>(3 - a) * ch + 0.01f, line, 0);
  }
  draw_text_at(g, 0.01f, 0.01f, "reference scale " + exponent_text(std::pow(10.0f, grid.tick_exponent), 7, 1), 0);
}

}  // namespace hf::graphics
