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

// Samples the fit's boundary curves into projected points and widens a depth range by the fitted
// grid or, without one, by those curves. A readable grid is projected point by point and ends the
// work; otherwise the span chains feed the range one at a time. The pictures of the fit take their
// curve points from the same chain routine, so ranges and pictures rest on the same samples.
constexpr int32_t span_capacity = 500;

}  // namespace point_set_fit_depth_detail

// The largest axis scale gives the finest tolerance. With scales of 1, a pane of 800, zoom 1 and a
// model scale of 0.01, d is 8 and the result 0.025, which maps back to 0.025 * 8 = 0.2 pixel.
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
  // These buffers are reused for every span, so a callback must copy what it wants to keep. The
  // span it receives has the full capacity; only the first 3 n values belong to the call.
  std::vector<float> u(d::span_capacity), samples(3 * d::span_capacity), projected(3 * d::span_capacity);
  for_each_fitted_boundary_curve(sets, source, [&](const std::vector<float>& knots, const std::vector<float>& control) {
    const auto nk = static_cast<int32_t>(knots.size());
    // The degree follows from the counts: 8 knots and 4 control points give k = 3, and the loop
    // then runs over the single span 4, counting knots from 1.
    const int32_t k = nk - static_cast<int32_t>(control.size() / 3) - 1;
    const bspline_curve_view curve{knots, control};
    for (int32_t span = k + 1; span <= nk - k - 1; ++span) {
      const int32_t n = sample_bspline_span(curve, span, span + 1, tolerance, u, samples);
      for (int32_t i = 0; i < n; ++i) {
        const std::size_t a = std::size_t(i) * 3;
        // The screen shift is not taken off here; a caller that draws in shift mode subtracts it.
        const screen_point sp = project_point_to_screen(view, matrix, samples[a], samples[a + 1], samples[a + 2],
                                                        view.perspective_angle, view.zoom_factor);
        projected[a] = sp.u;
        projected[a + 1] = sp.v;
        projected[a + 2] = sp.depth;
      }
      if (n > 0) chain(projected, n);
    }
  });
}

void depth_range_point_set_fit(const point_set_words& sets, const point_set_fit_source& source,
                               const physical_view_state& view, const physical_view_matrix& matrix, float tolerance,
                               depth_range& range) {
  const screen_window whole;
  fitted_surface_grid grid;
  const int64_t g = find_fitted_surface_grid(sets, source);
  // A grid that is found but cannot be read falls through to the curves.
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
