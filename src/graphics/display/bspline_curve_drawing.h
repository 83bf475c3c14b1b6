// B-spline curves drawn into the physical pane: each knot span sampled by
// bisection into a fixed 500-point buffer and drawn as one polyline through
// the polyline buffer, clipped to the pane.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/display/bspline_span_sampling.h"
#include "graphics/graphics_state.h"
#include "graphics/view/polyline_buffer.h"

namespace hf::graphics {

inline constexpr int32_t curve_span_points = 500;

// Model points to pane pixels: projected with the view's perspective and
// zoom, the screen shift taken off in shift mode, then scaled onto the pane.
struct fit_pane_mapping {
  const physical_view_state& view;
  const physical_view_matrix& matrix;
  window_pane pane;
  std::array<float, 2> to_pane(float x, float y, float z) const;
  // The clip box of the buffer becomes the pane.
  void clip_to_pane(polyline_buffer& b) const;
};

// Draws the knot spans lo .. hi - 1 (from 1; lo raised to nk - m, hi lowered
// to m + 1, and m + 1 when below lo: 0, 0 draws the whole curve). Spans of
// zero length draw nothing.
void draw_bspline_curve(const bspline_curve_view& curve, float tolerance, int32_t lo, int32_t hi,
                        const fit_pane_mapping& map, polyline_buffer& b);

}  // namespace hf::graphics
