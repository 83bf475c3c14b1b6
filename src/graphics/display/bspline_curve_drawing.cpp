// Drawing of B-spline curves span by span; the bisection of a span is the
// one of sample_bspline_span with a capacity of 500 points.
#include "graphics/display/bspline_curve_drawing.h"

#include <algorithm>

#include "graphics/view/view_projection.h"

namespace hf::graphics {

// Turns B-spline curves into clipped polylines in the pane. draw_bspline_curve sets the clip box
// first, then samples the knot spans one by one into a reused buffer, sends the model points
// through to_pane and closes a polyline per span.
std::array<float, 2> fit_pane_mapping::to_pane(float x, float y, float z) const {
  screen_point s = project_point_to_screen(view, matrix, x, y, z, view.perspective_angle, view.zoom_factor);
  if (view.shift_mode == 1) {
    s.u -= view.screen_shift[0];
    s.v -= view.screen_shift[1];
  }
  return {pane.left + pane.width() * s.u, pane.bottom + pane.height() * s.v};
}

void fit_pane_mapping::clip_to_pane(polyline_buffer& b) const {
  set_polyline_clip_box(b, pane.left, pane.bottom, pane.left + pane.width(), pane.bottom + pane.height());
}

void draw_bspline_curve(const bspline_curve_view& curve, float tolerance, int32_t lo, int32_t hi,
                        const fit_pane_mapping& map, polyline_buffer& b) {
  map.clip_to_pane(b);
  const int32_t nk = static_cast<int32_t>(curve.knots.size());
  const int32_t m = curve.control_count();
  if (m < 1 || nk - m - 1 < 0) return;
  // Knots count from 1 and nk - m is the degree plus one. A cubic with 8 knots and 4 control
  // points turns lo = 0, hi = 0 into 4 and 5, which leaves the single span from knot 4 to knot 5.
  lo = std::max(lo, nk - m);
  if (hi > m + 1 || hi < lo) hi = m + 1;
  std::array<float, curve_span_points> u{};
  std::array<float, 3 * curve_span_points> p{};
  for (int32_t i = lo; i <= hi - 1; ++i) {
    if (curve.knots[std::size_t(i - 1)] == curve.knots[std::size_t(i)]) continue;
    const int32_t n = sample_bspline_span(curve, i, i + 1, tolerance, u, p);
    if (n < 1) continue;
    begin_polyline(b);
    for (int32_t k = 0; k < n; ++k) {
      const std::size_t a = std::size_t(k) * 3;
      add_polyline_point(b, map.to_pane(p[a], p[a + 1], p[a + 2]));
    }
    end_polyline(b);
  }
}

}  // namespace hf::graphics
