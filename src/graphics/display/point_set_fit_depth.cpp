// Sampling and projection of the fitted boundary curves, and the depth range
// of the point-set fit. The projected grid is held in arrays sized from the
// grid itself, so no grid is too large for them.
#include "graphics/display/point_set_fit_depth.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "graphics/display/bspline_span_sampling.h"
#include "graphics/view/view_projection.h"

namespace hf::graphics {
namespace point_set_fit_depth_detail {

constexpr int32_t span_capacity = 500;

std::vector<float> reals(std::span<const int32_t> w, int64_t first, int64_t count) {  // first from 1
  std::vector<float> out(static_cast<std::size_t>(count));
  for (int64_t k = 0; k < count; ++k) out[std::size_t(k)] = std::bit_cast<float>(w[std::size_t(first - 1 + k)]);
  return out;
}

}  // namespace point_set_fit_depth_detail

float fit_curve_tolerance(const physical_view_state& view, const std::array<float, 3>& axis_scales, float pane_width) {
  const float largest = std::max({axis_scales[0], axis_scales[1], axis_scales[2]});
  const float d = largest * pane_width * view.zoom_factor * view.model_to_view_scale;
  return d > 0.0f ? 0.2f / d : 0.0f;
}

void for_each_boundary_span_chain(const point_set_words& sets, const point_set_fit_source& source,
                                  const physical_view_state& view, const physical_view_matrix& matrix,
                                  float tolerance,
                                  const std::function<void(std::span<const float> points, int32_t n)>& chain) {
  namespace d = point_set_fit_depth_detail;
  const int64_t p = find_boundary_fit(sets, source);
  if (p == 0) return;
  const std::span<const int32_t> w = sets.words;
  const int32_t k = w[std::size_t(p - 1)];
  std::array<int32_t, 4> nk{};
  int64_t s = 0;
  for (std::size_t j = 0; j < 4; ++j) {
    nk[j] = w[std::size_t(p + int64_t(j))];
    if (nk[j] < 2 * (k + 1) || k < 0) return;  // a curve needs a span
    s += nk[j];
  }
  // The block: knots from p + 5, then the control points; every curve must
  // lie inside the array.
  const int64_t first_point = p + 5 + s;
  std::vector<float> u(d::span_capacity), samples(3 * d::span_capacity), projected(3 * d::span_capacity);
  int64_t knot_at = p + 5, point_offset = 0;
  for (std::size_t j = 0; j < 4; ++j) {
    const int32_t m = nk[j] - k - 1;
    const int64_t control_at = first_point + 3 * point_offset;
    if (control_at - 1 + 3 * int64_t{m} > static_cast<int64_t>(w.size())) return;
    const std::vector<float> knots = d::reals(w, knot_at, nk[j]);
    const std::vector<float> control = d::reals(w, control_at, 3 * int64_t{m});
    const bspline_curve_view curve{knots, control};
    for (int32_t span = k + 1; span <= nk[j] - k - 1; ++span) {
      const int32_t n = sample_bspline_span(curve, span, span + 1, tolerance, u, samples);
      for (int32_t i = 0; i < n; ++i) {
        const std::size_t a = std::size_t(i) * 3;
        const screen_point sp = project_point_to_screen(view, matrix, samples[a], samples[a + 1], samples[a + 2],
                                                        view.perspective_angle, view.zoom_factor);
        projected[a] = sp.u;
        projected[a + 1] = sp.v;
        projected[a + 2] = sp.depth;
      }
      if (n > 0) chain(projected, n);
    }
    knot_at += nk[j];
    point_offset += m - 1;
  }
}

void depth_range_point_set_fit(const point_set_words& sets, const point_set_fit_source& source,
                               const physical_view_state& view, const physical_view_matrix& matrix, float tolerance,
                               depth_range& range) {
  const screen_window whole;
  fitted_surface_grid grid;
  const int64_t g = find_fitted_surface_grid(sets, source);
  if (g != 0 && read_fitted_surface_grid(sets, g, grid)) {
    const std::size_t np = std::size_t(grid.n1) * std::size_t(grid.n2);
    std::vector<float> sx(np), sy(np), sd(np);
    for (std::size_t k = 0; k < np; ++k) {
      const std::array<float, 3> q = grid.point(int64_t(k));
      const screen_point sp =
          project_point_to_screen(view, matrix, q[0], q[1], q[2], view.perspective_angle, view.zoom_factor);
      sx[k] = sp.u;
      sy[k] = sp.v;
      sd[k] = sp.depth;
    }
    depth_range_surface_grid(sx, sy, sd, grid.n1, grid.n2, whole, range, 0);
    return;
  }
  for_each_boundary_span_chain(sets, source, view, matrix, tolerance,
                               [&](std::span<const float> points, int32_t n) {
                                 depth_range_point_chain(points, n, whole, range);
                               });
}

}  // namespace hf::graphics
