// Tick values and extent lines of the view picture's reference scale. The
// edge of each axis is offered by the first face of the nearest box corner
// that faces the viewer; each label sits beyond its tick on the longer of
// the tick's two strokes.
#include "graphics/raster/scale_labels_view.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "graphics/attributes/label_placement.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/raster/depth_segment.h"
#include "run/utilities/numeric_geometry.h"

namespace hf::graphics {
namespace scale_labels_view_detail {

constexpr float facing_threshold = 0.07f;
constexpr float margin_low = 0.01f, margin_high = 0.99f;
constexpr int32_t box_corner_count = 8;
constexpr int32_t points_per_tick = 16;

// The three faces meeting at each corner, as corner triples (p, q, r) with
// q the corner itself.
constexpr std::array<std::array<std::array<int32_t, 3>, 3>, 8> reference_box_faces{{
    {{{4, 1, 5}, {5, 1, 2}, {2, 1, 4}}},
    {{{1, 2, 6}, {6, 2, 3}, {3, 2, 1}}},
    {{{2, 3, 7}, {7, 3, 4}, {4, 3, 2}}},
    {{{3, 4, 8}, {8, 4, 1}, {1, 4, 3}}},
    {{{6, 5, 1}, {1, 5, 8}, {8, 5, 6}}},
    {{{7, 6, 2}, {2, 6, 5}, {5, 6, 7}}},
    {{{8, 7, 3}, {3, 7, 6}, {6, 7, 8}}},
    {{{5, 8, 4}, {4, 8, 7}, {7, 8, 5}}},
}};

// The edge slot (1 to 4, 0 none) each face offers the x, y and z labels.
constexpr std::array<std::array<std::array<int32_t, 3>, 3>, 8> reference_label_edges{{
    {{{3, 0, 1}, {2, 1, 0}, {0, 4, 4}}},
    {{{1, 1, 0}, {4, 0, 2}, {0, 4, 3}}},
    {{{2, 0, 2}, {3, 3, 0}, {0, 2, 3}}},
    {{{4, 3, 0}, {1, 0, 1}, {0, 2, 4}}},
    {{{2, 2, 0}, {3, 0, 3}, {0, 3, 2}}},
    {{{4, 0, 4}, {1, 2, 0}, {0, 3, 1}}},
    {{{3, 4, 0}, {2, 0, 4}, {0, 1, 1}}},
    {{{1, 0, 3}, {4, 4, 0}, {0, 1, 2}}},
}};

// Point k (from 1) of the table, or false when the table does not hold it.
bool has_point(int32_t k) { return k >= 1 && k <= grid_point_capacity; }

// The difference p - q in units of the normalisation scales, made a unit
// vector; false for a zero vector.
bool unit_difference(const reference_grid_table& grid, const view_raster_mapping& norm, int32_t p, int32_t q,
                     run::vector3& u) {
  const auto pi = static_cast<std::size_t>(p - 1), qi = static_cast<std::size_t>(q - 1);
  u = {(grid.x[pi] - grid.x[qi]) / norm.column_scale, (grid.y[pi] - grid.y[qi]) / norm.row_scale,
       (grid.z[pi] - grid.z[qi]) / norm.depth_scale};
  const float len = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  if (len == 0.0f) return false;
  for (float& c : u) c /= len;
  return true;
}

// The edge slot of each axis from the faces of the corner that face the
// viewer.
std::array<int32_t, 3> choose_edge_slots(const reference_grid_table& grid, const view_raster_mapping& norm,
                                         int32_t corner) {
  std::array<int32_t, 3> slots{};
  if (corner < 1 || corner > box_corner_count) return slots;
  // A zero scale leaves no direction to measure a face by.
  if (norm.column_scale == 0.0f || norm.row_scale == 0.0f || norm.depth_scale == 0.0f) return slots;
  const auto c = static_cast<std::size_t>(corner - 1);
  for (std::size_t f = 0; f < 3; ++f) {
    const auto& [p, q, r] = reference_box_faces[c][f];
    run::vector3 u{}, w{};
    if (!unit_difference(grid, norm, p, q, u) || !unit_difference(grid, norm, r, q, w)) continue;
    if (run::cross_product_3(u, w)[2] <= facing_threshold) continue;
    for (std::size_t m = 0; m < 3; ++m) {
      if (slots[m] == 0) slots[m] = reference_label_edges[c][f][m];
    }
  }
  return slots;
}

// The first point of stroke 1 of tick t's group for slot s.
int32_t group_first_point(int32_t t, int32_t slot) {
  return box_corner_count + points_per_tick * (t - 1) + 4 * (slot - 1) + 1;
}

float squared_screen_length(const reference_grid_table& grid, int32_t a, int32_t b) {
  const float dc = grid.x[static_cast<std::size_t>(b - 1)] - grid.x[static_cast<std::size_t>(a - 1)];
  const float dr = grid.y[static_cast<std::size_t>(b - 1)] - grid.y[static_cast<std::size_t>(a - 1)];
  return dc * dc + dr * dr;
}

// Stroke offset (0 stroke 1, 2 stroke 2) of each labelled axis: the stroke
// of its middle tick that looks longer on the screen.
std::array<int32_t, 3> choose_stroke_offsets(const reference_grid_table& grid, const std::array<int32_t, 3>& slots) {
  std::array<int32_t, 3> offsets{};
  int32_t passed = 0;
  for (std::size_t m = 0; m < 3; ++m) {
    const int32_t count = grid.tick_counts[m];
    if (slots[m] != 0 && count > 0) {
      const int32_t g = group_first_point(passed + count / 2 + 1, slots[m]);
      if (has_point(g) && has_point(g + 3)) {
        const float d1 = squared_screen_length(grid, g, g + 1);
        const float d2 = squared_screen_length(grid, g + 2, g + 3);
        offsets[m] = d2 >= d1 ? 2 : 0;
      }
    }
    passed += count;
  }
  return offsets;
}

// "sign d.dddE+dd": 10 characters, a blank for a positive value.
std::string extent_text(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%10.3E", static_cast<double>(value));
  return buffer;
}

void add_extent_lines(std::vector<picture_text>& out, const std::array<float, 3>& low,
                      const std::array<float, 3>& high, float exponent, float ch) {
  constexpr std::array<const char*, 3> axis_names{"x ", "y ", "z "};
  for (std::size_t m = 0; m < 3; ++m) {
    const std::string line = std::string(axis_names[m]) + extent_text(low[m]) + " " + extent_text(high[m]);
    out.push_back({margin_low, static_cast<float>(3 - m) * ch + margin_low, line});
  }
  char scale[32];
  std::snprintf(scale, sizeof scale, "%7.1E", static_cast<double>(std::pow(10.0f, exponent)));
  out.push_back({margin_low, margin_low, std::string("reference scale ") + scale});
}

}  // namespace scale_labels_view_detail

std::vector<picture_text> reference_scale_texts(const reference_scale_input& in, const view_raster& v,
                                                const view_raster_mapping& norm) {
  using namespace scale_labels_view_detail;
  const reference_grid_table& grid = in.grid;
  const int32_t n = in.tick_count;
  const std::array<int32_t, 3> slots = choose_edge_slots(grid, norm, in.nearest_corner);
  const std::array<int32_t, 3> offsets = choose_stroke_offsets(grid, slots);
  const float vw = in.viewport_width, vh = in.viewport_height;
  const float cw = in.char_width, ch = in.char_height;
  std::vector<picture_text> out;
  // Without a viewport size (or a scale) no screen point maps back to the
  // picture: the ticks stay unlabelled, the extent lines are written.
  const bool can_map = vw > 0.0f && vh > 0.0f && norm.column_scale != 0.0f && norm.row_scale != 0.0f;
  const float sx = can_map ? (std::fabs(norm.column_scale) + 1.0f) / vw : 0.0f;
  const float ox = can_map ? ((std::fabs(norm.column_scale) + 1.0f) - vw) * 0.5f / vw : 0.0f;
  const float sy = can_map ? (std::fabs(norm.row_scale) + 1.0f) / vh : 0.0f;
  const float oy = can_map ? ((std::fabs(norm.row_scale) + 1.0f) - vh) * 0.5f / vh : 0.0f;
  const auto picture_x = [&](float column) { return (column / norm.column_scale + norm.column_origin) * sx - ox; };
  const auto picture_y = [&](float row) { return (row / norm.row_scale + norm.row_origin) * sy - oy; };

  int32_t axis = 0, first_of_axis = 1;
  for (int32_t t = 1; t <= n && can_map; ++t) {
    while (axis < 3 && t >= first_of_axis + grid.tick_counts[static_cast<std::size_t>(axis)]) {
      first_of_axis += grid.tick_counts[static_cast<std::size_t>(axis)];
      ++axis;
    }
    if (axis >= 3) break;  // more ticks than the counts name
    const auto m = static_cast<std::size_t>(axis);
    const int32_t i = t - first_of_axis + 1;
    if (slots[m] == 0 || i > max_ticks_per_axis) continue;
    const int32_t p = group_first_point(t, slots[m]) + offsets[m];
    if (!has_point(p) || !has_point(p + 1)) break;
    const auto pi = static_cast<std::size_t>(p - 1), qi = static_cast<std::size_t>(p);
    if (grid.z[pi] > static_cast<float>(max_depth_code) || grid.z[qi] > static_cast<float>(max_depth_code)) continue;
    const int32_t column = truncate_code(grid.x[pi]), row = truncate_code(grid.y[pi]);
    if (!v.inside(row, column)) continue;
    const int16_t* stored = v.depth_at(row, column);
    if (stored == nullptr || *stored > truncate_code(grid.z[pi])) continue;

    const float px = picture_x(grid.x[pi]), py = picture_y(grid.y[pi]);
    const float dx = picture_x(grid.x[qi]) - px, dy = picture_y(grid.y[qi]) - py;
    const int32_t value = grid.tick_values[m][static_cast<std::size_t>(i - 1)];
    const std::string text = std::to_string(value);
    const auto k = static_cast<float>(integer_text_width(value));
    float x = 0, y = 0;
    if (dy < 0 && std::fabs(dx) <= -dy) {
      x = px - k * cw / 2;
      y = py;
    } else if (dy > 0 && std::fabs(dx) <= dy) {
      x = px - k * cw / 2;
      y = py - ch;
    } else if (dx < 0 && std::fabs(dy) < -dx) {
      x = px;
      y = py - ch / 2;
    } else {
      x = px - k * cw;
      y = py - ch / 2;
    }
    if (x >= margin_low && y >= margin_low && x + k * cw <= margin_high && y + ch <= margin_high) {
      out.push_back({x, y, text});
    }
  }
  add_extent_lines(out, in.extent_low, in.extent_high, grid.tick_exponent, ch);
  return out;
}

void view_reference_scale(graphics_state& g, const reference_grid_table& grid, int32_t n, const view_raster& v,
                          const view_raster_mapping& norm, const std::array<float, 3>& extent_low,
                          const std::array<float, 3>& extent_high, int32_t nearest_corner) {
  const reference_scale_input in{grid,         n, nearest_corner, extent_low, extent_high, g.viewports[0].width,
                                 g.viewports[0].height, g.text.char_width, g.text.char_height};
  const std::vector<picture_text> texts = reference_scale_texts(in, v, norm);
  set_pen_colour(g, 1);
  for (const picture_text& t : texts) draw_text_at(g, t.x, t.y, t.text, 0);
}

}  // namespace hf::graphics
