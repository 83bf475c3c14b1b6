// Reference grid of the model: box, tick crosses and the projection of the
// merged nodes for the pictures of the physical window.
#include "graphics/view/reference_grid.h"

#include <algorithm>
#include <cmath>

#include "graphics/view/view_projection.h"

namespace hf::graphics {
namespace {

// Relative bound below which a difference is treated as zero before it is used as a divisor.
constexpr float negligible_ratio = 3.16e-18f;

// Step 2, 5, 10, 20 or 30 from the larger of the base and the axis count.
float tick_step(float c) {
  if (c == 3.0f || c == 4.0f) return 5.0f;
  if (c >= 6.0f && c <= 9.0f) return 10.0f;
  if (c >= 21.0f) return 30.0f;
  if (c >= 11.0f && c <= 20.0f) return 20.0f;
  // Both arguments were truncated to whole numbers, so the gaps between the ranges matter only for
  // values such as 2, 5 and 10, which are already usable steps.
  return c;
}

// Ticks are whole multiples of the step, counted in units of p. For an axis 0 .. 100 with p = 1
// and a = 7, b is 11, the step becomes 20 and the ticks are 0, 20, 40, 60, 80; a tick equal to the
// high end is left out.
void axis_ticks(float low, float high, float p, float a, std::array<int32_t, max_ticks_per_axis>& ticks,
                int32_t& count) {
  count = 0;
  const float d = high - low;
  const float b = std::trunc(0.1f * d / p + 1.000001f);
  const float c = tick_step(std::max(a, b));
  float t = 0.0f;
  // Zero is the starting tick when the axis contains it; otherwise the start is a multiple of the
  // step near the middle, so ticks stay on round values.
  if (!(low <= 0.0f && 0.0f <= high)) {
    const float m = std::trunc((low + high) * 0.5f / p);
    t = m + c - std::fmod(m, c);
  }
  if (t < low / p) return;
  // The floor relative to the bound keeps the step large enough to change a float of that size;
  // without it t - st could equal t and the walk down would not end.
  float st = std::max(c, std::fabs(low / p) * 1.0e-7f);
  while (t - st > low / p) t -= st;
  st = std::max(c, std::fabs(high / p) * 1.0e-7f);
  while (t < high / p && count < max_ticks_per_axis) {
    ticks[static_cast<std::size_t>(count++)] = static_cast<int32_t>(std::lround(t));
    t += st;
  }
}

}  // namespace

namespace reference_grid_detail {

// The ticks of each of the given axes from the step estimate s: its power
// of ten and its leading digit give the tick step.
template <std::size_t N>
void choose_axis_ticks(const std::array<float, N>& low, const std::array<float, N>& high, float s,
                       reference_grid_table& grid) {
  float e = 0.0f;
  // Adding 5000 before truncation makes it round down for negative logarithms too: s = 0.05 has
  // logarithm -1.3 and gives -2, not -1.
  if (s > 0.0f && std::isfinite(s)) e = std::trunc(std::log10(s) + 5000.0f) - 5000.0f;
  const float p = std::pow(10.0f, e);
  const float a = s > 0.0f ? std::trunc(s / p + 1.000001f) : 2.0f;
  grid.tick_exponent = e;
  for (std::size_t k = 0; k < N; ++k) axis_ticks(low[k], high[k], p, a, grid.tick_values[k], grid.tick_counts[k]);
}

}  // namespace reference_grid_detail

void choose_grid_tick_spacing(const std::array<float, 3>& low, const std::array<float, 3>& high,
                              reference_grid_table& grid) {
  // A ninth of the mean axis range: three ranges of 90 give 10.
  const float s = ((high[0] - low[0]) + (high[1] - low[1]) + (high[2] - low[2])) / 27.0f;
  reference_grid_detail::choose_axis_ticks(low, high, s, grid);
}

void choose_grid_tick_spacing_2d(const std::array<float, 2>& low, const std::array<float, 2>& high,
                                 reference_grid_table& grid) {
  // Here the sum itself is divided by 9, so two ranges of 90 give 20.
  const float s = ((high[0] - low[0]) + (high[1] - low[1])) / 9.0f;
  reference_grid_detail::choose_axis_ticks(low, high, s, grid);
}

// Grid points are first laid out in model coordinates and later overwritten in place by their
// screen positions, so the tick and box work must precede the projection. The axis scales, view
// scale and zoom are divisors and must not be zero.
void build_reference_grid(const physical_view_state& view, physical_view_matrix& matrix, prepared_picture& picture,
                          std::span<const float> x, std::span<const float> y, std::span<const float> z,
                          std::span<const int32_t> merged_numbers) {
  reference_grid_table& g = picture.grid;
  const std::array<float, 3> low{view.model_extent[0], view.model_extent[1], view.model_extent[2]};
  const std::array<float, 3> high{view.model_extent[3], view.model_extent[4], view.model_extent[5]};
  choose_grid_tick_spacing(low, high, g);

  // The box and its margin; a flat axis has none.
  const float range = std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]});
  // The margin is capped: a range of 1 gives 0.004, a range of 10 gives 0.02.
  const float margin = 0.004f * range >= 0.02f ? 0.02f : 0.004f * range;
  std::array<float, 3> lo{}, hi{}, half{};
  for (std::size_t a = 0; a < 3; ++a) {
    const bool flat = !(std::fabs(high[a] - low[a]) > 1e-6f * (std::fabs(low[a]) + std::fabs(high[a])));
    const float o = flat ? 0.0f : margin / view.axis_scales[a];
    lo[a] = low[a] - o;
    hi[a] = high[a] + o;
    // Dividing by the scales and the zoom offsets their enlargement, so doubling the zoom halves
    // the arm in model units.
    half[a] = 0.01f / (view.axis_scales[a] * view.model_to_view_scale * view.zoom_factor);
  }
  int n = 0;
  // The grid arrays need room for 8 corners and 16 points per tick.
  const auto put = [&](float px, float py, float pz) {
    g.x[static_cast<std::size_t>(n)] = px;
    g.y[static_cast<std::size_t>(n)] = py;
    g.z[static_cast<std::size_t>(n)] = pz;
    ++n;
  };
  // Corner i and corner i + 4 differ only in x.
  put(hi[0], lo[1], lo[2]); put(hi[0], hi[1], lo[2]); put(hi[0], hi[1], hi[2]); put(hi[0], lo[1], hi[2]);
  put(lo[0], lo[1], lo[2]); put(lo[0], hi[1], lo[2]); put(lo[0], hi[1], hi[2]); put(lo[0], lo[1], hi[2]);
  g.tick_group_count = 0;
  const float unit = std::pow(10.0f, g.tick_exponent);
  constexpr std::array<std::array<std::size_t, 2>, 3> companions{{{1, 2}, {0, 2}, {1, 0}}};
  for (std::size_t a = 0; a < 3; ++a) {
    const std::size_t b = companions[a][0], c = companions[a][1];
    for (int32_t k = 0; k < g.tick_counts[a]; ++k) {
      const float t = static_cast<float>(g.tick_values[a][static_cast<std::size_t>(k)]) * unit;
      // The four box edges parallel to axis a, as low or high choices for b and c.
      const std::array<std::array<bool, 2>, 4> edges{{{false, false}, {true, false}, {false, true}, {true, true}}};
      for (const auto& edge : edges) {
        std::array<float, 3> point{};
        point[a] = t;
        point[b] = edge[0] ? hi[b] : lo[b];
        point[c] = edge[1] ? hi[c] : lo[c];
        for (const std::size_t along : {b, c}) {
          const bool high_face = along == b ? edge[0] : edge[1];
          std::array<float, 3> from = point, to = point;
          // Each stroke starts outside the box and ends inside it, centred on the edge.
          from[along] = high_face ? hi[along] + half[along] : lo[along] - half[along];
          to[along] = high_face ? hi[along] - half[along] : lo[along] + half[along];
          put(from[0], from[1], from[2]);
          put(to[0], to[1], to[2]);
        }
      }
      ++g.tick_group_count;
    }
  }

  // The projector below reads this matrix, so it is rebuilt first.
  rebuild_view_matrix(view, view.axis_scales, matrix);
  const float perspective = view.perspective_angle;
  const float zoom = view.zoom_factor;
  const std::size_t count = std::min({x.size(), y.size(), z.size(), merged_numbers.size()});
  picture.u.assign(count, 0.0f);
  picture.v.assign(count, 0.0f);
  picture.w.assign(count, far_depth);
  int32_t k = 0;
  const screen_projector project(view, matrix, perspective, zoom);
  for (std::size_t i = 0; i < count; ++i) {
    const int32_t merged = merged_numbers[i];
    // Only the first appearance of a merged number is projected: 1, 2, 1, 3 fills entries 0, 1 and
    // 2 and skips the second 1. This relies on new numbers appearing in ascending order without
    // gaps, since the entry is k.
    if (merged <= k || merged > static_cast<int32_t>(count)) continue;
    const screen_point p = project(x[i], y[i], z[i]);
    picture.u[static_cast<std::size_t>(k)] = p.u;
    picture.v[static_cast<std::size_t>(k)] = p.v;
    picture.w[static_cast<std::size_t>(k)] = p.depth;
    ++k;
  }
  picture.projected_count = k;
  for (int i = 0; i < n; ++i) {
    const auto s = static_cast<std::size_t>(i);
    const screen_point p = project_point_to_screen(view, matrix, g.x[s], g.y[s], g.z[s], perspective, zoom);
    g.x[s] = p.u;
    g.y[s] = p.v;
    g.z[s] = p.depth;
  }

  float depth_max = 0.5f;
  if (perspective <= 0.001f) {
    picture.depth_minimum = -0.5f;
    picture.front_clip_depth = view.object_distance - view.slice_distance;
  } else {
    const float f = 0.5f / std::tan(perspective / 2.0f);
    const float eye = f + view.object_distance;
    // Perspective depth has the form z / (eye - z), taken at z = -0.5 and 0.5; with eye = 1.5 the
    // limits are -0.25 and 0.5.
    picture.depth_minimum = -0.5f / (eye + 0.5f);
    depth_max = 0.5f / (eye - 0.5f);
    const float c0 = view.object_distance - view.slice_distance;
    // A slice plane at or beyond the eye would make the quotient below negative or divide by zero,
    // so the cap is used instead.
    if (c0 >= eye || std::fabs(eye - c0) <= negligible_ratio * std::fabs(c0)) {
      picture.front_clip_depth = far_depth - 1.0f;
    } else {
      picture.front_clip_depth = std::min(c0 / (eye - c0), far_depth - 1.0f);
    }
  }
  const float spread = depth_max - picture.depth_minimum;
  picture.depth_scale = std::fabs(spread) <= negligible_ratio ? 1.0f : 1.0f / spread;

  // The shift comes after projection and moves u and v only; depths and the unused entries past k
  // keep their values.
  if (view.shift_mode == 1) {
    for (int32_t i = 0; i < k; ++i) {
      picture.u[static_cast<std::size_t>(i)] -= view.screen_shift[0];
      picture.v[static_cast<std::size_t>(i)] -= view.screen_shift[1];
    }
    for (int i = 0; i < n; ++i) {
      g.x[static_cast<std::size_t>(i)] -= view.screen_shift[0];
      g.y[static_cast<std::size_t>(i)] -= view.screen_shift[1];
    }
  }
}

}  // namespace hf::graphics
